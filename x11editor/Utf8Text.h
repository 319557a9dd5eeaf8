// File names are bytes, usually UTF-8: these turn them into code points for
// drawing and edit typed names a whole character at a time. Bytes that are
// not UTF-8 stay as they are in the name; only their drawing changes.
#pragma once

#include <string>
#include <string_view>

namespace kv {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// Every character of the bytes; each ill-formed part (a stray continuation
// byte, a sequence cut short, an overlong form, a surrogate, past U+10FFFF)
// becomes one U+FFFD, as the Unicode standard recommends.
std::u32string DecodeUtf8(std::string_view bytes);

void AppendUtf8(std::string& out, char32_t codePoint);

// Where the last character begins: the last whole sequence, or the last
// byte when the bytes end ill-formed. 0 for no bytes.
size_t LastCharacterStart(std::string_view bytes);

}  // namespace kv
