// The command line of one kvhost command: positional words and --options.
#pragma once

#include <string>
#include <vector>

namespace kvhost {

class Args {
 public:
  // `valued` lists the options that take a value ("--set", "--buffer", ...).
  Args(int argc, char** argv, int first, const std::vector<std::string>& valued,
       const std::vector<std::string>& flags);

  const std::vector<std::string>& Positional() const { return positional_; }
  // Exactly `count` positional words, or a usage error naming `usage`.
  void ExpectPositional(size_t count, const std::string& usage) const;
  bool Has(const std::string& option) const;
  std::string Value(const std::string& option, const std::string& fallback = "") const;
  std::vector<std::string> Values(const std::string& option) const;
  // A whole number option within [lo, hi].
  long Number(const std::string& option, long fallback, long lo, long hi) const;

 private:
  std::vector<std::string> positional_;
  std::vector<std::pair<std::string, std::string>> options_;
};

}  // namespace kvhost
