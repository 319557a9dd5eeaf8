/*
 * Sorts a command line into positional words and option pairs in one pass of the constructor; the
 * other methods only read those two lists. A word that starts with "--" has to be among the valued
 * options or the flags its command names, or the constructor reports a usage error. Repeated
 * options are kept in the order given, which is what lets Value take the last and Values return
 * them all.
 */
#include "tools/kvhost/Args.h"

#include <algorithm>
#include <cstdlib>

#include "tools/kvhost/Failure.h"
#include "tools/kvhost/NearestWords.h"

namespace kvhost {

Args::Args(int argc, char** argv, int first, const std::vector<std::string>& valued,
           const std::vector<std::string>& flags) {
  auto among = [](const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
  };
  for (int i = first; i < argc; ++i) {
    std::string a = argv[i];
    if (a.rfind("--", 0) != 0) {
      positional_.push_back(a);
      continue;
    }
    std::string value;
    // The split is at the first '=', so "--set=b4Gain=6.00" gives "--set" and "b4Gain=6.00". A
    // flag written with '=' is not split and ends as an unknown option.
    if (auto eq = a.find('='); eq != std::string::npos && among(valued, a.substr(0, eq))) {
      value = a.substr(eq + 1);
      a = a.substr(0, eq);
    } else if (among(valued, a)) {
      if (i + 1 >= argc) FailUsage("option " + a + " needs a value");
      // The next word is taken whatever it looks like, even if it starts with "--".
      value = argv[++i];
    } else if (!among(flags, a)) {
      std::vector<std::string> known = valued;
      known.insert(known.end(), flags.begin(), flags.end());
      const std::vector<std::string> close = CloseWords(a, known, 3);
      FailUsage("unknown option " + a + (close.empty() ? "" : "; nearest: " + QuotedList(close)));
    }
    options_.emplace_back(a, value);
  }
}

void Args::ExpectPositional(size_t count, const std::string& usage) const {
  if (positional_.size() != count) FailArgument("usage: kvhost " + usage);
}

bool Args::Has(const std::string& option) const {
  return std::any_of(options_.begin(), options_.end(), [&](const auto& o) { return o.first == option; });
}

std::string Args::Value(const std::string& option, const std::string& fallback) const {
  std::string v = fallback;
  for (const auto& o : options_)
    if (o.first == option) v = o.second;
  return v;
}

std::vector<std::string> Args::Values(const std::string& option) const {
  std::vector<std::string> v;
  for (const auto& o : options_)
    if (o.first == option) v.push_back(o.second);
  return v;
}

long Args::Number(const std::string& option, long fallback, long lo, long hi) const {
  // The fallback is returned as it is, without the range check.
  if (!Has(option)) return fallback;
  const std::string text = Value(option);
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  // strtol stops at the first character it cannot use, so "512k" leaves `end` at the 'k' and is
  // refused.
  if (text.empty() || *end != 0 || v < lo || v > hi)
    FailArgument("option " + option + " wants a whole number from " + std::to_string(lo) + " to " +
         std::to_string(hi) + ", not \"" + text + "\"");
  return v;
}

}  // namespace kvhost
