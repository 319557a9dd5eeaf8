#include "x11editor/Utf8Text.h"

namespace kv {

namespace {

// A well-formed sequence's length from its lead byte, and the range its
// second byte must lie in (narrower than 80..BF after E0, ED, F0 and F4,
// which rules out overlong forms, surrogates and code points past U+10FFFF).
struct Lead {
  int length = 0;  // 0: not a lead byte
  unsigned char secondLow = 0x80, secondHigh = 0xBF;
};

Lead LeadOf(unsigned char b) {
  if (b < 0x80) return {1};
  if (b >= 0xC2 && b <= 0xDF) return {2};
  if (b == 0xE0) return {3, 0xA0, 0xBF};
  if (b == 0xED) return {3, 0x80, 0x9F};
  if (b >= 0xE1 && b <= 0xEF) return {3};
  if (b == 0xF0) return {4, 0x90, 0xBF};
  if (b >= 0xF1 && b <= 0xF3) return {4};
  if (b == 0xF4) return {4, 0x80, 0x8F};
  return {};
}

// The well-formed sequence at `at`, or its longest well-formed beginning
// (at least one byte) with `complete` false.
size_t SequenceAt(std::string_view bytes, size_t at, char32_t& codePoint, bool& complete) {
  const auto b = static_cast<unsigned char>(bytes[at]);
  const Lead lead = LeadOf(b);
  complete = false;
  if (lead.length == 0) return 1;
  if (lead.length == 1) {
    codePoint = b;
    complete = true;
    return 1;
  }
  char32_t cp = b & (0x7F >> lead.length);
  for (int k = 1; k < lead.length; ++k) {
    if (at + k >= bytes.size()) return k;
    const auto c = static_cast<unsigned char>(bytes[at + k]);
    const unsigned char low = k == 1 ? lead.secondLow : 0x80, high = k == 1 ? lead.secondHigh : 0xBF;
    if (c < low || c > high) return k;
    cp = (cp << 6) | (c & 0x3F);
  }
  codePoint = cp;
  complete = true;
  return static_cast<size_t>(lead.length);
}

}  // namespace

std::u32string DecodeUtf8(std::string_view bytes) {
  std::u32string out;
  for (size_t at = 0; at < bytes.size();) {
    char32_t cp = 0;
    bool complete = false;
    at += SequenceAt(bytes, at, cp, complete);
    out.push_back(complete ? cp : kReplacementCharacter);
  }
  return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementCharacter;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

size_t LastCharacterStart(std::string_view bytes) {
  if (bytes.empty()) return 0;
  // A sequence is at most four bytes: try each start that could end here.
  for (size_t length = 1; length <= 4 && length <= bytes.size(); ++length) {
    const size_t at = bytes.size() - length;
    char32_t cp = 0;
    bool complete = false;
    if (SequenceAt(bytes, at, cp, complete) == length && complete) return at;
  }
  return bytes.size() - 1;
}

}  // namespace kv
