/*
 * Fixes the layout of each chunk version: header text, word order and byte sizes, plus the
 * defaults a record starts from. The sizes must agree with the order table and with the constants
 * in the header.
 */
#include "settings/SettingsChunk.h"

#include "params/ParamTable.h"

namespace kv {

namespace {
const char* const kHeaderTexts[kChunkVersionCount] = {
    "KARVELO EQUALIZER PRESET 001   ",
    "KARVELO EQUALIZER PRESET 002   ",
    "KARVELO EQUALIZER PRESET 003   ",
};
}  // namespace

// trim, the band words 1..20, monitor, the channel modes, b2Type, b6Type;
// then what version 003 added: b3Type, b5Type, graphRange.
const int kChunkOrder[kChunkPositions] = {
    trim,   b1Freq, b1Slope, b2Gain, b2Freq, b2Width, b3Gain, b3Freq, b3Width, b4Gain, b4Freq,
    b4Width, b5Gain, b5Freq, b5Width, b6Gain, b6Freq, b6Width, b7Freq, b7Slope, monitor, b1Mode,
    b2Mode, b3Mode, b4Mode, b5Mode, b6Mode, b7Mode, b2Type, b6Type, b3Type, b5Type, graphRange,
};

const char* ChunkHeaderText(int version) { return kHeaderTexts[version - 1]; }

// Version 2 adds 30 words of memory B and abSelect (41 + 31 = 72); version 3 adds three positions
// to both memories (72 + 6 = 78).
size_t RecordBytes(int version) {
  switch (version) {
    case 1: return 41 * 4;
    case 2: return 72 * 4;
    default: return 78 * 4;
  }
}

size_t SingleAssignmentReadBytes(int version) {
  switch (version) {
    case 1: return 168;  // up to hq
    case 2: return 292;  // up to abSelect
    default: return 316;
  }
}

size_t SingleAssignmentBytes(int version) {
  return version >= 3 ? kSingleAssignmentBytes : SingleAssignmentReadBytes(version);
}

AssignmentRecord::AssignmentRecord() {
  for (int p = kFirstMemoryWord; p <= kLastMemoryWord; ++p) memoryA[p] = memoryB[p] = Info(p).defaultValue;
  // The kv:: prefix is needed: inside the constructor, plain bypass names the member, not the
  // parameter number.
  bypass = Info(kv::bypass).defaultValue;
  hq = Info(kv::hq).defaultValue;
  abSelect = Info(kv::abSelect).defaultValue;
}

}  // namespace kv
