// Suggestions for a mistyped word on kvhost's command line: the candidates
// nearest it in edit distance, letters compared without case and a swap of
// two neighbours counted as one edit ("b4gian" is one from "b4Gain").
#pragma once

#include <string>
#include <vector>

namespace kvhost {

// Up to `count` candidates, nearest first (ties in the candidates' order).
std::vector<std::string> NearestWords(const std::string& word, const std::vector<std::string>& candidates,
                                      size_t count);
// Only those near enough to be what was meant: a slip of one letter in a
// short word, a few in a long one.
std::vector<std::string> CloseWords(const std::string& word, const std::vector<std::string>& candidates, size_t count);
// For a command's second word (argv[2]) that is none of `forms`: "; nearest:
// \"save\"" when one is close, else nothing.
std::string NearestForm(int argc, char** argv, const std::vector<std::string>& forms);
// "\"b2Gain\", \"b3Gain\"".
std::string QuotedList(const std::vector<std::string>& words);

}  // namespace kvhost
