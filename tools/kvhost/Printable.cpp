/*
 * Copies text while replacing whatever a terminal might act on. Printable walks the bytes, keeps
 * plain ASCII, asks PrintableSequence about bytes from 0x80 up, and escapes the rest singly; Warn
 * sends its message through the same path.
 */
#include "tools/kvhost/Printable.h"

#include <cstdint>
#include <cstdio>

namespace kvhost {
namespace {

// The length of the valid, printable UTF-8 sequence starting at `s`, or 0.
size_t PrintableSequence(std::string_view s) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
  const uint8_t lead = byte(0);
  size_t length = 0;
  uint32_t code = 0;
  // 0xC0 and 0xC1 could only begin overlong forms, and leads above 0xF4 would pass U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07;
  } else {
    return 0;
  }
  if (s.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = code << 6 | (byte(i) & 0x3F);
  }
  const uint32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
  // Refuses overlong forms and surrogates: E0 80 AF decodes to 0x2F, below the 0x800 that three
  // bytes must reach.
  if (code < shortest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return code < 0xA0 ? 0 : length;  // 0x80..0x9F are the C1 controls
}

}  // namespace

std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F) {
      // Doubled so that a backslash in the text cannot be mistaken for the start of an escape.
      if (c == '\\') out += '\\';
      out += static_cast<char>(c);
      ++i;
    } else if (size_t n = c >= 0x80 ? PrintableSequence(text.substr(i)) : 0; n > 0) {
      out.append(text.substr(i, n));
      i += n;
    } else {
      char escape[8];
      if (c == '\n' || c == '\t' || c == '\r')
        std::snprintf(escape, sizeof escape, "\\%c", c == '\n' ? 'n' : c == '\t' ? 't' : 'r');
      else
        std::snprintf(escape, sizeof escape, "\\x%02x", c);
      out += escape;
      // Only one byte is skipped after a malformed sequence, so a valid character right behind it
      // is still recognised.
      ++i;
    }
  }
  return out;
}

void Warn(std::string_view message) { std::fprintf(stderr, "kvhost: %s\n", Printable(message).c_str()); }

}  // namespace kvhost
