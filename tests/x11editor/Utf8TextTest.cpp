// Names as bytes: decoded for drawing with every ill-formed part shown as
// one replacement mark, and cut a whole character at a time.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include "x11editor/Utf8Text.h"
#include "x11editor/X11KeyText.h"

namespace kv {
namespace {

constexpr char32_t R = kReplacementCharacter;

TEST(Utf8Text, DecodesWellFormedTextAndMarksEachIllFormedPart) {
  const struct {
    const char* bytes;
    std::u32string characters;
  } cases[] = {
      {"warm.kvq", U"warm.kvq"},
      {"caf\xC3\xA9", U"caf\u00E9"},
      {"\xE2\x82\xAC \xF0\x9F\x8E\xB8", U"\u20AC \U0001F3B8"},
      {"\xED\x9F\xBF", U"\uD7FF"},           // the last before the surrogates
      {"\xF4\x8F\xBF\xBF", U"\U0010FFFF"},   // the last code point
      {"a\xFF" "b", {U'a', R, U'b'}},        // never a UTF-8 byte
      {"\x80\xBF", {R, R}},                  // stray continuation bytes
      {"\xC3", {R}},                         // cut short at the end
      {"\xE2\x82" "A", {R, U'A'}},           // cut short: one mark for the beginning
      {"\xC0\xAF", {R, R}},                  // an overlong '/'
      {"\xE0\x80\xAF", {R, R, R}},           // overlong
      {"\xED\xA0\x80", {R, R, R}},           // a surrogate
      {"\xF4\x90\x80\x80", {R, R, R, R}},    // past U+10FFFF
      {"\xF0\x9F\x8E", {R}},                 // four bytes cut short
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeUtf8(c.bytes), c.characters) << c.bytes;
}

TEST(Utf8Text, EncodesEveryLengthAndTheLastCharacterIsWhole) {
  std::string out;
  for (char32_t c : {U'a', U'\u00E9', U'\u20AC', U'\U0001F3B8'}) AppendUtf8(out, c);
  EXPECT_EQ(out, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB8");
  std::string surrogate;
  AppendUtf8(surrogate, 0xD800);
  EXPECT_EQ(surrogate, "\xEF\xBF\xBD") << "no ill-formed bytes are made";

  const struct {
    const char* bytes;
    size_t start;
  } cases[] = {
      {"", 0},          {"ab", 1},           {"caf\xC3\xA9", 3}, {"\xE2\x82\xAC", 0},
      {"x\xF0\x9F\x8E\xB8", 1},              {"a\xFF", 1},        // an ill-formed byte goes alone
      {"a\xC3", 1},     {"a\xE2\x82", 2},    {"\xC3\xA9\xA9", 2},  // one continuation too many
  };
  for (const auto& c : cases) EXPECT_EQ(LastCharacterStart(c.bytes), c.start) << c.bytes;
}

TEST(X11KeyText, KeySymbolsTypeLatin1AndUnicodeCharacters) {
  const struct {
    KeySym sym;
    char32_t character;
  } cases[] = {
      {XK_a, U'a'},          {XK_eacute, U'\u00E9'}, {XK_ssharp, U'\u00DF'}, {0x10020AC, U'\u20AC'},
      {XK_Return, 0},        {XK_BackSpace, 0},      {XK_Left, 0},           {0x7F, 0},
      {XK_Cyrillic_a, 0},    // a legacy symbol: the input method's business
  };
  for (const auto& c : cases) EXPECT_EQ(KeySymCharacter(c.sym), c.character) << std::hex << c.sym;
}

}  // namespace
}  // namespace kv
