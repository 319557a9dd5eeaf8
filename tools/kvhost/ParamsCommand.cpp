// kvhost params: every parameter --set takes, with its values as --set
// takes them, its default and what it does.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "params/ParamTable.h"
#include "tools/kvhost/Args.h"
#include "tools/kvhost/Commands.h"

namespace kvhost {
namespace {

constexpr int kLongestListed = 8;  // more values than this are shown as a range

// The order of the tests matters. The global parameters return before the band number is used, and
// the band 1 and band 7 cut frequencies get their own wording before the general frequency test
// could claim them. A parameter that no test matches is described by its own name.
std::string Meaning(int p) {
  const int band = kv::BandOfParam(p);
  const std::string b = "band " + std::to_string(band);
  const char* name = kv::Info(p).name;
  const auto is = [&](int q) { return q == p; };
  if (is(kv::bypass)) return "on passes the audio through unprocessed";
  if (is(kv::trim)) return "input trim in dB";
  if (is(kv::graphRange)) return "the editor graph's range in dB (+-6, +-12, +-24)";
  if (is(kv::monitor)) return "what the outputs carry: All or LR the stereo pair, L, R, M or S on both";
  if (is(kv::hq)) return "on runs the bands at twice the sample rate";
  if (is(kv::abSelect)) return "the A/B memory the band settings belong to";
  if (is(kv::b1Freq)) return "band 1 high-pass frequency in Hz";
  if (is(kv::b7Freq)) return "band 7 low-pass frequency in Hz";
  if (is(kv::b1Slope) || is(kv::b7Slope)) return b + " slope in dB per octave (24 and 48 with hq on)";
  if (is(kv::GainParam(band))) return b + " gain in dB";
  if (is(kv::FreqParam(band))) return b + " frequency in Hz";
  if (is(kv::WidthParam(band)))
    return band == 4 ? "band 4 bandwidth in octaves" : b + " bandwidth in octaves (peak) or shelf slope (shelf)";
  if (is(kv::ModeParam(band))) return b + " filters both channels (LR), L, R, mid (M), side (S) or nothing";
  if (is(kv::TypeParam(band))) return b + (band < 4 ? " is a low shelf or a peak" : " is a high shelf or a peak");
  return name;
}

// Counts the characters after the point, "18.00" giving 2 and "16" giving 0, so that a step can be
// printed as finely as the values it separates.
int Decimals(const std::string& text) {
  const size_t dot = text.find('.');
  return dot == std::string::npos ? 0 : static_cast<int>(text.size() - dot - 1);
}

// "off LR L R M S", "-18.00 .. 18.00 in 0.25" or "16 .. 20k0 (365 steps)".
std::string Values(int p) {
  const kv::ParamInfo& info = kv::Info(p);
  std::vector<std::pair<double, std::string>> values;
  bool numeric = true;
  for (int32_t v = info.minimum; v <= info.maximum; ++v) {
    const std::string text = kv::ValueToText(p, v);
    std::string number = text;
    // A k stands where the decimal point would be: "20k0" is parsed as 20.0 and stored as 20000.
    // Only the copy is changed, so the text shown keeps its k.
    if (auto k = number.find('k'); k != std::string::npos) number[k] = '.';
    char* end = nullptr;
    const double x = std::strtod(number.c_str(), &end);
    // The whole text must parse as a number. One word such as "LR" makes the parameter non-numeric
    // for good, and its values are then listed however many there are.
    numeric = numeric && end != number.c_str() && *end == 0;
    values.emplace_back(text.find('k') != std::string::npos ? x * 1000 : x, text);
  }
  // Returning here for short lists also guarantees that at least nine values remain below, so
  // values[1] exists.
  if (values.size() <= kLongestListed || !numeric) {
    std::string list;
    for (const auto& [x, text] : values) list += (list.empty() ? "" : " ") + text;
    return list;
  }
  // Sorted by number, so the range runs from lowest to highest even where the raw values do not
  // follow that order.
  std::stable_sort(values.begin(), values.end());
  // The first gap is the candidate step and every later gap is compared with it. The small
  // tolerance is needed because decimal steps such as 0.1 are not exact in binary. Values from
  // -18.00 to 18.00 with equal gaps end in "in 0.25"; uneven ones, such as rounded frequencies,
  // show their count instead.
  const double step = values[1].first - values[0].first;
  bool even = true;
  for (size_t i = 1; i < values.size(); ++i)
    even = even && std::fabs(values[i].first - values[i - 1].first - step) < 1e-9;
  std::string range = values.front().second + " .. " + values.back().second;
  char tail[48];
  if (even)
    std::snprintf(tail, sizeof tail, " in %.*f", Decimals(values.front().second), step);
  else
    std::snprintf(tail, sizeof tail, " (%zu steps)", values.size());
  return range + tail;
}

}  // namespace

// Works from the parameter table linked into kvhost and loads no module. Each default goes through
// ValueToText, as the listed values do, so it appears in a form that --set takes.
int ParamsCommand(int argc, char** argv) {
  Args args(argc, argv, 2, {}, {});
  args.ExpectPositional(0, "params");
  std::printf("%-11s %-26s %-8s %s\n", "NAME", "VALUES (--set NAME=TEXT)", "DEFAULT", "WHAT IT DOES");
  for (int p = 0; p < kv::kParamCount; ++p) {
    const kv::ParamInfo& info = kv::Info(p);
    std::printf("%-11s %-26s %-8s %s\n", info.name, Values(p).c_str(), kv::ValueToText(p, info.defaultValue).c_str(),
                Meaning(p).c_str());
  }
  std::printf("Numbers may be written without the table's decimals (6 for 6.00, 1000 for 1k0).\n");
  return 0;
}

}  // namespace kvhost
