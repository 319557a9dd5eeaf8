/*
 * Serves the host's calls for initialization, buffers and positions. Initialization keeps the
 * host's record, copies what other threads need, then starts up and frees all slots. A buffer call
 * takes a pending start and the latest designs, processes the samples and measures the result.
 * Position calls later draw the measured levels while the transport runs.
 */
#include "host/Module.h"

#include <cstring>

#include "dsp/BufferProcessor.h"
#include "params/BufferDesigns.h"
#include "params/ParamTable.h"

namespace kv {

namespace {
constexpr char kProductName[] = "Karvelo Equalizer";
}  // namespace

// The parameter p goes to the editor instead of the member platform, which is declared after
// editorInstance and so is not bound yet.
Module::Module(platform::Platform& p)
    : editorInstance(p, supplies.resources, slots, responses, *this, *this), platform(p) {
  for (Assignment& a : slots)
    for (int w = 0; w < kParamCount; ++w) {
      a.live.Set(w, Info(w).defaultValue);
      a.stored.Set(w, Info(w).defaultValue);
    }
}

void Module::TakeSampleRate(uint32_t rate) {
  if (rate >= 8000 && rate <= 768000) sampleRate.store(rate, std::memory_order_relaxed);
}

char* Module::FxInit(FxPlugInInfo* record) {
  // Only the pointer is kept: later calls read and write the record through it, so it must outlive
  // them.
  info = record;
  hostWindow = record->hostWindow;
  hostFont = record->hostFont;
  firstReturnChannel = record->firstReturnChannel;
  firstOutputChannel = record->firstOutputChannel;
  TakeSampleRate(record->sampleRate);
  auxSetting = record->auxSetting;
  instanceId = record->instanceId;
  StartUp();
  ResetSlots(-1);
  currentSlot.store(0, std::memory_order_relaxed);
  transportState.store(0, std::memory_order_relaxed);
  std::memcpy(record->pluginName, kProductName, sizeof kProductName);
  return record->pluginName;
}

void Module::SendToHost(uint32_t code, std::intptr_t value) {
  platform.SendMessage(hostWindow, registeredMessage, code, value);
}

void Module::ParameterChanged(int slot, int p, int32_t value) {
  info->noteInstance = instanceId;
  info->noteSlot = slot;
  info->noteChannel = slots[slot].hostChannel;
  info->noteParam = p;
  info->noteValue = value;
  info->noteMin = Info(p).minimum;
  info->noteMax = Info(p).maximum;
  // The fields must be filled before the message goes out, because the message itself carries only
  // the code and a zero.
  SendToHost(codeParameterChanged, 0);
}

void Module::FxProcessBuffer(int32_t slot, int32_t* buffer) {
  currentSlot.store(slot, std::memory_order_relaxed);
  // A slot outside the table is the host's fault; its buffer passes unchanged.
  if (!IsSlot(slot)) return;
  Assignment& a = slots[slot];
  const uint32_t bytes = info->bufferBytes;
  const uint32_t position = info->bufferPosition;
  // Anything but stereo at 4 bytes per sample passes unchanged, as does a bypassed slot, and a
  // waiting start request stays for the next buffer that is processed.
  if (info->channelCount != 2 || a.live.Get(bypass) != 0 || info->bytesPerSample != 4) return;
  if (bytes == 0 || buffer == nullptr) return;

  if (TakeStartRequest(a.process)) a.meter.Reset();
  BufferSettings& settings = a.kept.settings;
  // Written only where they changed: the band layout's check reads the words
  // four at a time, which would wait for seven fresh stores.
  for (int band = 1; band <= 7; ++band) {
    const int32_t word = LiveWord(a.live, ModeParam(band));
    if (settings.mode[band] != word) settings.mode[band] = word;
  }
  settings.monitor = LiveWord(a.live, monitor);
  TakeBufferDesigns(a.Params(), a.kept);
  settings.trimCoefficient = trimCoefficient.load(std::memory_order_relaxed);
  settings.fadeLength = fadeLength.load(std::memory_order_relaxed);

  const uint32_t delivered = FastProcessBuffer(a.process, settings, dither, buffer, bytes);
  // Two channels of 4 bytes make 8 bytes a frame, so 4096 delivered bytes are measured as 512
  // frames.
  a.meter.Measure(buffer, delivered / 8, position,
                  a.derived.meterDecay.load(std::memory_order_relaxed));
  info->bufferBytes = delivered;
}

void Module::FxChangePosition() {
  playPosition = info->playPosition;
  DrawMeters(playPosition);
}

void Module::DrawMeters(uint32_t position) {
  if (assignmentCount == 0 || TransportState() != 1) return;
  editorInstance.DrawDueMeters(position);
}

}  // namespace kv
