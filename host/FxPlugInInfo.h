// The host's record: every argument the host passes and every answer the
// plug-in gives goes through it. The host owns it and keeps it valid from
// FxInit until unloading. Little-endian 32-bit words at fixed offsets; the
// offsets not named here are the host's and are never touched.
//
// Threads: each field belongs to the call that uses it, and the host fills
// a call's in fields on the thread that makes the call.
// - Window thread (FxInit, FxMainHandler): the host's window and font, the
//   cmd fields, the chunk buffer, the channel numbering, the rate, the aux
//   setting, the plug-in name, the instance id, newSlot and runState.
// - Audio thread (FxProcessBuffer): bufferBytes (written back), channelCount,
//   bytesPerSample, bufferPosition.
// - Position thread (FxChangePosition): playPosition.
// - The thread of an editor change (window or drag thread): the note fields,
//   written just before code 100 is sent, and notifyChanges, read there.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/HostCodes.h"

namespace kv {

struct FxPlugInInfo {
  uint32_t hostWindow;          //   0 in: target of "SawFxExecuteFunction"
  uint32_t hostFont;            //   4 in: font for the editor's texts
  uint32_t reserved8;           //   8 in: read once, unused
  int32_t cmdSlot;              //  12 in: first argument of a command
  int32_t cmdChannel;           //  16 in/out
  int32_t cmdIndex;             //  20 in/out
  int32_t cmdTag;               //  24 in
  int32_t cmdValue;             //  28 in
  uint8_t host32[12];           //  32
  uint32_t chunkBuffer;         //  44 in: the host's 20004-byte settings buffer
  uint8_t host48[12];           //  48
  int32_t noteInstance;         //  60 out: change notification
  int32_t noteSlot;             //  64 out
  int32_t noteChannel;          //  68 out
  int32_t noteParam;            //  72 out
  int32_t noteValue;            //  76 out
  int32_t noteMin;              //  80 out
  int32_t noteMax;              //  84 out
  uint8_t host88[20];           //  88
  uint32_t firstReturnChannel;  // 108 in
  uint32_t firstOutputChannel;  // 112 in
  uint8_t host116[16];          // 116
  uint32_t sampleRate;          // 132 in: Hz
  uint32_t auxSetting;          // 136 in
  uint8_t host140[16];          // 140
  char pluginName[48];          // 156 out
  int32_t instanceId;           // 204 in
  int32_t newSlot;              // 208 out
  uint8_t host212[20];          // 212
  int32_t runState;             // 232 in
  uint32_t bufferBytes;         // 236 in/out
  int32_t channelCount;         // 240 in
  int32_t bytesPerSample;       // 244 in
  uint32_t reserved248;         // 248 in: read once, unused
  uint32_t bufferPosition;      // 252 in
  uint32_t playPosition;        // 256 in
  uint8_t host260[192];         // 260
  int32_t notifyChanges;        // 452 in
};

static_assert(offsetof(FxPlugInInfo, hostWindow) == 0);
static_assert(offsetof(FxPlugInInfo, hostFont) == 4);
static_assert(offsetof(FxPlugInInfo, reserved8) == 8);
static_assert(offsetof(FxPlugInInfo, cmdSlot) == 12);
static_assert(offsetof(FxPlugInInfo, cmdChannel) == 16);
static_assert(offsetof(FxPlugInInfo, cmdIndex) == 20);
static_assert(offsetof(FxPlugInInfo, cmdTag) == 24);
static_assert(offsetof(FxPlugInInfo, cmdValue) == 28);
static_assert(offsetof(FxPlugInInfo, chunkBuffer) == 44);
static_assert(offsetof(FxPlugInInfo, noteInstance) == 60);
static_assert(offsetof(FxPlugInInfo, noteSlot) == 64);
static_assert(offsetof(FxPlugInInfo, noteChannel) == 68);
static_assert(offsetof(FxPlugInInfo, noteParam) == 72);
static_assert(offsetof(FxPlugInInfo, noteValue) == 76);
static_assert(offsetof(FxPlugInInfo, noteMin) == 80);
static_assert(offsetof(FxPlugInInfo, noteMax) == 84);
static_assert(offsetof(FxPlugInInfo, firstReturnChannel) == 108);
static_assert(offsetof(FxPlugInInfo, firstOutputChannel) == 112);
static_assert(offsetof(FxPlugInInfo, sampleRate) == 132);
static_assert(offsetof(FxPlugInInfo, auxSetting) == 136);
static_assert(offsetof(FxPlugInInfo, pluginName) == 156);
static_assert(offsetof(FxPlugInInfo, instanceId) == 204);
static_assert(offsetof(FxPlugInInfo, newSlot) == 208);
static_assert(offsetof(FxPlugInInfo, runState) == 232);
static_assert(offsetof(FxPlugInInfo, bufferBytes) == 236);
static_assert(offsetof(FxPlugInInfo, channelCount) == 240);
static_assert(offsetof(FxPlugInInfo, bytesPerSample) == 244);
static_assert(offsetof(FxPlugInInfo, reserved248) == 248);
static_assert(offsetof(FxPlugInInfo, bufferPosition) == 252);
static_assert(offsetof(FxPlugInInfo, playPosition) == 256);
static_assert(offsetof(FxPlugInInfo, notifyChanges) == 452);
static_assert(sizeof(FxPlugInInfo) == 456, "the record is at least 456 bytes");

constexpr std::size_t kChunkBufferBytes = 20004;

// The commands the host passes to FxMainHandler; their arguments are the
// record's cmd fields. 4, 5, 16, 17 and 18 are accepted and do nothing. The
// automation commands (from commandReloadLive on) act on cmdSlot, or -1 where
// allowed, when its host channel is cmdChannel.
enum HostCommand : int32_t {
  commandShutdown = 1,            // before unloading
  commandStart = 2,               // cmdSlot, with the transport's runState
  commandStop = 3,                // cmdSlot
  commandOpenEditor = 6,          // cmdSlot on cmdChannel, anchored at window cmdIndex
  commandCloseEditor = 7,         // whichever assignment it shows
  commandCreate = 8,              // host tag cmdSlot on cmdChannel; answers newSlot
  commandRemove = 9,              // cmdSlot
  commandRestoreSettings = 10,    // from the chunk buffer, for cmdSlot or -1 (all)
  commandWriteSettings = 11,      // into the chunk buffer, for cmdSlot or -1 (all)
  commandApplyAll = 12,           // every word of cmdSlot again
  commandSampleRateChanged = 13,  // the new rate in cmdSlot
  commandAuxSettingChanged = 14,  // the new auxSetting in cmdSlot
  commandChannelSelected = 15,    // host channel cmdSlot
  commandReloadLive = 100,        // previous = live, live = stored
  commandSetWord = 101,           // live word cmdIndex = cmdValue, not applied
  commandRefreshEditor = 102,     // draw and apply the words changed since the reload, if shown
  commandApplyChanges = 103,      // apply the words changed since the reload, drawing if shown
  commandSetAndApplyWord = 104,   // live word cmdIndex = cmdValue, applied
  commandRedrawWord = 105,        // draw word cmdIndex as cmdValue, applying nothing
};

}  // namespace kv
