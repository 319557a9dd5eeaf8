/*
 * Supplies the cases, the input signal and the files by which renderings of different plug-in
 * formats are compared bit for bit. CaseWords turns a case's text into parameter words, and
 * CaseSignal computes the same input on each call. Renderings travel as raw floats without a
 * header, so writer and reader must agree on kCaseFrames. SameAsLv2 builds on FirstDifference and
 * prints where two renderings part.
 */
#include "tests/formats/FormatCases.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "instance/HostParameters.h"
#include "params/ParamTable.h"

namespace kv::test {

// laterFrame must stay below kCaseFrames, as the rest is rendered after the change: 10007 leaves
// 13993 of 24000. Where a string is joined from several literals, the space ending each piece
// keeps two settings from running together.
const FormatCase kFormatCases[] = {
    {"peaks_then_gain",
     "b2Mode=LR b2Type=peak b2Freq=100 b2Gain=6.00 b2Width=1.0 b3Mode=LR b3Freq=500 b3Gain=-4.00 "
     "b4Mode=LR b4Freq=2k0 b4Gain=3.00 b4Width=1.0 b5Mode=LR b5Freq=8k0 b5Gain=-5.00 trim=-2.00 hq=off",
     "b4Gain=-6.00 b2Freq=200", 10007},
    {"cuts_mid_side_then_bypass",
     "b1Mode=M b1Freq=30 b1Slope=48 b2Mode=LR b2Type=shelf b2Freq=80 b2Gain=3.00 b3Mode=S b3Freq=1k2 "
     "b3Gain=-6.00 b4Mode=L b4Gain=9.00 b6Mode=R b6Type=shelf b6Freq=12k0 b6Gain=-3.00 b7Mode=LR b7Freq=18k0 "
     "b7Slope=24 trim=1.50 hq=off",
     "bypass=on", 9001},
    {"hq_monitor_then_mode",
     "hq=on b1Mode=LR b1Slope=24 b1Freq=40 b4Mode=S b4Gain=-9.00 b4Freq=3k0 b7Mode=L b7Freq=10k0 b7Slope=6 "
     "b5Mode=M b5Type=shelf b5Gain=4.00 monitor=M trim=3.00",
     "b4Mode=LR monitor=All", 12345},
    {"quality_switch", "b4Mode=LR b4Freq=1k0 b4Gain=6.00 hq=off", "hq=on", 4800},
};
const int kFormatCaseCount = sizeof kFormatCases / sizeof kFormatCases[0];

std::vector<std::pair<int, int32_t>> CaseWords(const char* words) {
  std::vector<std::pair<int, int32_t>> out;
  std::istringstream in(words);
  for (std::string pair; in >> pair;) {
    const NamedValue v = ParseNamedValue(pair);
    if (v.param < 0 || !v.value) {
      std::fprintf(stderr, "not a word value: %s\n", pair.c_str());
      std::exit(2);
    }
    out.emplace_back(v.param, *v.value);
  }
  return out;
}

StereoSignal CaseSignal() {
  StereoSignal s;
  s.left.resize(kCaseFrames);
  s.right.resize(kCaseFrames);
  uint32_t noise = 12345;
  auto next = [&noise] {
    noise = noise * 1664525u + 1013904223u;
    // The unsigned arithmetic wraps at 32 bits. The upper 24 bits over 2^24 give a value from 0 up
    // to but not including 1, shifted to -0.5 up to 0.5: 0x80000000 gives 8388608 / 16777216 - 0.5
    // = 0.
    return static_cast<double>(noise >> 8) / 16777216.0 - 0.5;
  };
  for (uint32_t i = 0; i < kCaseFrames; ++i) {
    const double t = static_cast<double>(i) / kCaseRate;
    const double tones = 0.08 * std::sin(6.28318530717958 * 97.0 * t) + 0.05 * std::sin(6.28318530717958 * 3100.0 * t);
    // Left and right draw in turn from one sequence, so swapping these lines would change the
    // signal.
    s.left[i] = static_cast<float>(tones + 0.1 * next());
    s.right[i] = static_cast<float>(0.7 * tones + 0.1 * next());
  }
  return s;
}

std::string InputPath(const std::string& folder) { return folder + "/input.f32"; }

std::string PortsPath(const std::string& folder) { return folder + "/ports.txt"; }

std::vector<Lv2Control> ReadPorts(const std::string& path) {
  std::vector<Lv2Control> ports;
  FILE* f = std::fopen(path.c_str(), "r");
  if (f == nullptr) return ports;
  Lv2Control c;
  char name[256];
  // 255 leaves room for the terminator in name, and [^\n] lets a name hold spaces. Reading stops
  // at the first line that does not give five fields.
  while (std::fscanf(f, "%u %g %g %g %255[^\n]", &c.index, &c.minimum, &c.maximum, &c.defaultValue, name) == 5) {
    c.name = name;
    ports.push_back(c);
  }
  std::fclose(f);
  return ports;
}

std::string ReferencePath(const std::string& folder, const FormatCase& c) { return folder + "/" + c.name + ".f32"; }

bool WriteRendering(const std::string& path, const StereoSignal& s) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(s.left.data(), sizeof(float), s.left.size(), f) == s.left.size() &&
                  std::fwrite(s.right.data(), sizeof(float), s.right.size(), f) == s.right.size();
  // fclose comes first so that the file is closed even after a failed write; it also reports
  // errors in flushing what was still buffered.
  return std::fclose(f) == 0 && ok;
}

bool ReadRendering(const std::string& path, StereoSignal& s) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  s.left.resize(kCaseFrames);
  s.right.resize(kCaseFrames);
  // The file must hold exactly two channels of 24000 floats, 192000 bytes at 4 each: a short one
  // fails a read, a longer one fails the test for EOF. On failure s is already resized and may be
  // partly filled.
  const bool ok = std::fread(s.left.data(), sizeof(float), kCaseFrames, f) == kCaseFrames &&
                  std::fread(s.right.data(), sizeof(float), kCaseFrames, f) == kCaseFrames && std::fgetc(f) == EOF;
  std::fclose(f);
  return ok;
}

long FirstDifference(const StereoSignal& a, const StereoSignal& b) {
  if (a.left.size() != b.left.size() || a.right.size() != b.right.size()) return 0;
  // Bytes are compared, not values: 0.0 and -0.0 differ, while two NaNs with the same bits are
  // equal.
  for (size_t i = 0; i < a.left.size(); ++i)
    if (std::memcmp(&a.left[i], &b.left[i], sizeof(float)) != 0 ||
        std::memcmp(&a.right[i], &b.right[i], sizeof(float)) != 0)
      return static_cast<long>(i);
  return -1;
}

bool SameAsLv2(const char* caseName, const StereoSignal& out, const StereoSignal& lv2) {
  const long at = FirstDifference(out, lv2);
  if (at < 0) return true;
  // Unequal lengths also come back as frame 0, so they are ruled out before any sample is indexed:
  // a rendering may be empty.
  if (out.left.size() != lv2.left.size() || out.right.size() != lv2.right.size())
    std::printf("  %s: %zu frames, LV2 %zu\n", caseName, out.left.size(), lv2.left.size());
  else
    std::printf("  %s: first differs at frame %ld: %.9g %.9g, LV2 %.9g %.9g\n", caseName, at, out.left[at],
                out.right[at], lv2.left[at], lv2.right[at]);
  return false;
}

int DitherParameter() {
  // The search has no end of its own and relies on the list holding a Dither parameter.
  int i = 0;
  while (HostParameterAt(i).kind != HostParameterKind::Dither) ++i;
  return i;
}

}  // namespace kv::test
