// What the VST3 and CLAP test hosts play and compare with the LV2 plug-in:
// settings given as words, each with a change part-way through, a test
// signal, and the LV2 plug-in's renderings of them as files.
//
// Plain C++ without a test framework, so that the Windows test hosts build
// it too and run it under Wine.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kv::test {

constexpr uint32_t kCaseRate = 48000;
constexpr uint32_t kCaseFrames = 24000;

struct FormatCase {
  const char* name;
  const char* words;       // "name=text ..." from the start; hq always, as its default depends on the rate
  const char* laterWords;  // set at laterFrame
  uint32_t laterFrame;
};

extern const FormatCase kFormatCases[];
extern const int kFormatCaseCount;

// "name=text ..." as (word, value) pairs; an unknown name or text ends the
// program with a message, as it is a fault of the test itself.
std::vector<std::pair<int, int32_t>> CaseWords(const char* words);

struct StereoSignal {
  std::vector<float> left, right;
};
// Decorrelated noise and two sines at about -12 dBFS. The hosts read it
// from the references' folder: another system's sine may differ in a bit.
StereoSignal CaseSignal();

// The files in a references' folder: the input signal and the LV2
// plug-in's rendering of each case (left then right), and the LV2
// plug-in's control inputs.
std::string InputPath(const std::string& folder);
std::string PortsPath(const std::string& folder);

// A control input as the LV2 bundle describes it.
struct Lv2Control {
  unsigned index = 0;
  float minimum = 0, maximum = 0, defaultValue = 0;
  std::string name;
};
std::vector<Lv2Control> ReadPorts(const std::string& path);
std::string ReferencePath(const std::string& folder, const FormatCase& c);
bool WriteRendering(const std::string& path, const StereoSignal& s);
bool ReadRendering(const std::string& path, StereoSignal& s);

// The host parameter of the dither switch, which no word holds.
int DitherParameter();

// The first frame at which two renderings differ in any bit, or -1.
long FirstDifference(const StereoSignal& a, const StereoSignal& b);

// Whether a case's rendering is the LV2 plug-in's bit for bit; where not,
// prints where they part.
bool SameAsLv2(const char* caseName, const StereoSignal& out, const StereoSignal& lv2);

}  // namespace kv::test
