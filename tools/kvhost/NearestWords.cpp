/*
 * Ranks candidate words by edit distance from a mistyped one and words the suggestion for an error
 * message. NearestWords only orders and cuts the list, CloseWords then drops what is too far off,
 * and NearestForm turns the rest into text. Leading dashes are stripped before words are compared,
 * but suggestions keep them.
 */
#include "tools/kvhost/NearestWords.h"

#include <algorithm>
#include <cctype>
#include <numeric>

namespace kvhost {

namespace {

// Optimal string alignment distance.
size_t Distance(const std::string& a, const std::string& b) {
  auto same = [&](size_t i, size_t j) {
    return std::tolower(static_cast<unsigned char>(a[i])) == std::tolower(static_cast<unsigned char>(b[j]));
  };
  // d[i][j] is the cost of turning the first i letters of a into the first j of b; the extra row
  // and column stand for the empty prefix.
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (same(i - 1, j - 1) ? 0 : 1)});
      // Two neighbours swapped: "ab" to "ba" costs 2 by single-letter edits, but d[0][0] + 1 = 1
      // here.
      if (i > 1 && j > 1 && same(i - 1, j - 2) && same(i - 2, j - 1)) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

// Option dashes are no letters of the name.
std::string Bare(const std::string& word) { return word.substr(std::min(word.find_first_not_of('-'), word.size())); }

}  // namespace

std::vector<std::string> NearestWords(const std::string& word, const std::vector<std::string>& candidates,
                                      size_t count) {
  std::vector<size_t> order(candidates.size());
  std::iota(order.begin(), order.end(), 0);
  std::vector<size_t> distance(candidates.size());
  for (size_t i = 0; i < candidates.size(); ++i) distance[i] = Distance(Bare(word), Bare(candidates[i]));
  // Sorts indexes rather than words, so distances stay matched to their candidates; the stable
  // sort keeps ties in the order given.
  std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) { return distance[x] < distance[y]; });
  std::vector<std::string> nearest;
  for (size_t i = 0; i < order.size() && i < count; ++i) nearest.push_back(candidates[order[i]]);
  return nearest;
}

std::vector<std::string> CloseWords(const std::string& word, const std::vector<std::string>& candidates, size_t count) {
  // Integer division: up to 3 letters allow one edit, 4 to 7 allow two, 8 to 11 three.
  const size_t allowed = 1 + Bare(word).size() / 4;
  std::vector<std::string> close;
  // Cutting to count before filtering loses nothing, because the list comes nearest first and the
  // filter can only drop its tail.
  for (const std::string& c : NearestWords(word, candidates, count))
    if (Distance(Bare(word), Bare(c)) <= allowed) close.push_back(c);
  return close;
}

std::string NearestForm(int argc, char** argv, const std::vector<std::string>& forms) {
  // Without a second word there is nothing to compare, and argv[2] must not be read as one.
  if (argc < 3) return "";
  const std::vector<std::string> close = CloseWords(argv[2], forms, 2);
  return close.empty() ? "" : "; nearest: " + QuotedList(close);
}

std::string QuotedList(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "\"" : ", \"") + w + "\"";
  return out;
}

}  // namespace kvhost
