// The 36-word parameter block of one assignment.
//
// Every word holds a table index, a slider position or a small enumeration,
// never a physical value; its number is the parameter number everywhere
// (automation, notifications, the settings chunk). Words are whole 32-bit
// atomics because the audio thread reads the live block while the window
// thread (the host's commands and the editor) or the drag thread write it;
// each copy says its threads where it is kept (Assignment).
#pragma once

#include <atomic>
#include <cstdint>

namespace kv {

constexpr int kParamCount = 36;
constexpr int kBandCount = 7;

// Parameter numbers, named as the host and the settings chunk know them.
enum Param : int {
  bypass = 0, trim = 1,
  b1Freq = 2, b1Slope = 3,
  b2Gain = 4, b2Freq = 5, b2Width = 6,
  b3Gain = 7, b3Freq = 8, b3Width = 9,
  b4Gain = 10, b4Freq = 11, b4Width = 12,
  b5Gain = 13, b5Freq = 14, b5Width = 15,
  b6Gain = 16, b6Freq = 17, b6Width = 18,
  b7Freq = 19, b7Slope = 20,
  b1Mode = 21, b2Mode = 22, b3Mode = 23, b4Mode = 24, b5Mode = 25, b6Mode = 26, b7Mode = 27,
  b2Type = 28, b3Type = 29, b5Type = 30, b6Type = 31,
  graphRange = 32, monitor = 33, hq = 34, abSelect = 35,
};

// Words 1..33 are what the A/B memories hold.
constexpr int kFirstMemoryWord = 1;
constexpr int kLastMemoryWord = 33;

class ParamBlock {
 public:
  int32_t Get(int p) const { return words_[p].load(std::memory_order_relaxed); }
  void Set(int p, int32_t v) { words_[p].store(v, std::memory_order_relaxed); }

  void CopyFrom(const ParamBlock& o, int first = 0, int last = kParamCount - 1) {
    for (int p = first; p <= last; ++p) Set(p, o.Get(p));
  }
  void CopyMemoryWordsFrom(const ParamBlock& o) { CopyFrom(o, kFirstMemoryWord, kLastMemoryWord); }

 private:
  std::atomic<int32_t> words_[kParamCount] = {};
};

// Channel modes of a band (words 21..27).
enum ChannelMode : int32_t { modeOff = 0, modeLR = 1, modeL = 2, modeR = 3, modeM = 4, modeS = 5 };

// The parameter number of band b's words (bands 1..7); -1 where the band has none.
int GainParam(int band);
int FreqParam(int band);
int WidthParam(int band);
int TypeParam(int band);
inline int ModeParam(int band) { return b1Mode + band - 1; }
// The band a word belongs to (1..7), or 0 for words of no band.
int BandOfParam(int p);

}  // namespace kv
