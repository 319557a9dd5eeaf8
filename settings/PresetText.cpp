/*
 * Turns the text form of a preset into a record and back. ParsePresetText splits the bytes into
 * lines, checks the first against the header and hands the others to a Parser, which remembers the
 * section, the names already given and whether the closing line has come. After the last line
 * Parser::Whole decides whether the text is complete, and only then is the working copy stored in
 * the caller's record. FormatPresetText writes the words in a fixed order, closing line last, and
 * returns 0 if the buffer runs out.
 */
#include "settings/PresetText.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "params/ParamTable.h"

namespace kv {

namespace {

// Names and value texts are at most 15 characters; anything longer names
// nothing (and is never copied into a string).
constexpr size_t kLongestToken = 15;
constexpr size_t kShownChars = 40;  // of a refused name or text in a message

// The carriage return is dropped at the back only: splitting at '\n' leaves it there in files with
// CR LF line ends.
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

int ParamNamed(std::string_view name) {
  return name.size() <= kLongestToken ? ParamByName(std::string(name)) : -1;
}

bool IsMemoryWord(int p) { return p >= kFirstMemoryWord && p <= kLastMemoryWord; }

constexpr char kClosingLine[] = "end";

// Writes each value into the record at once, so a refusal can leave earlier lines applied; the
// caller therefore passes a working copy. Both references must outlive the parser.
class Parser {
 public:
  Parser(AssignmentRecord& record, PresetStatus& status) : record_(record), status_(status) {}

  // One line after the header; false when it is refused.
  bool Line(int number, std::string_view line) {
    line = Trimmed(line);
    // Tested before `closed_`, so blank lines and comments may follow the closing line.
    if (line.empty() || line.front() == '#') return true;
    if (closed_) return Refuse(number, "nothing may follow the closing line \"end\"");
    if (line == kClosingLine) {
      closed_ = true;
      return true;
    }
    if (line == "[B]") {
      if (inB_) return Refuse(number, "a second [B] section");
      inB_ = true;
      return true;
    }
    if (line.front() == '[') return Refuse(number, "the only section is [B]");
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) return Refuse(number, "expected NAME = TEXT");
    const std::string_view name = Trimmed(line.substr(0, eq)), text = Trimmed(line.substr(eq + 1));
    const int p = ParamNamed(name);
    if (p < 0) return Refuse(number, "no word is called \"%.*s\"", name);
    if (inB_ && !IsMemoryWord(p)) return Refuse(number, "%.*s belongs before [B]", name);
    // Each section has its own flags, so trim may stand once before [B] and once after it.
    bool& seen = inB_ ? seenB_[p] : seenA_[p];
    if (seen) return Refuse(number, "%.*s is given twice", name);
    seen = true;
    const auto value = text.size() <= kLongestToken ? TextToValue(p, std::string(text)) : std::nullopt;
    if (!value) {
      // The doubled percent sign survives this first formatting: for b1Freq the result is "%.*s"
      // is not a value of b1Freq, which Refuse then fills with the text. Parameter names must
      // therefore hold no percent sign.
      char format[64];
      std::snprintf(format, sizeof format, "\"%%.*s\" is not a value of %s", Info(p).name);
      return Refuse(number, format, text);
    }
    Word(p) = *value;
    return true;
  }

  // After the last line: a text without its closing line is taken only
  // when it names every word, as builds before the closing line wrote it.
  bool Whole() {
    if (closed_ || NamesEveryWord()) return true;
    return Refuse(0, "the closing line \"end\" is missing: the file is cut short, or names only some words "
                     "and lacks it");
  }

 private:
  // bypass, hq and abSelect are needed only before [B]; memory words must have been seen in both
  // sections.
  bool NamesEveryWord() const {
    for (int p = 0; p < kParamCount; ++p)
      if (!seenA_[p] || (IsMemoryWord(p) && !seenB_[p])) return false;
    return true;
  }

  // bypass, hq and abSelect have fields of their own outside the memory arrays. In [B] no such
  // word arrives, because Line has refused it.
  int32_t& Word(int p) {
    if (inB_) return record_.memoryB[p];
    switch (p) {
      case bypass: return record_.bypass;
      case hq: return record_.hq;
      case abSelect: return record_.abSelect;
      default: return record_.memoryA[p];
    }
  }

  bool Refuse(int line, const char* reason) {
    RefusePreset(status_, line, reason);
    return false;
  }
  // `format` must hold exactly one "%.*s", which uses up both the length and the pointer.
  bool Refuse(int line, const char* format, std::string_view name) {
    char reason[128];
    // Views are not zero-terminated: the precision is what bounds the read.
    const int shown = name.size() < kShownChars ? static_cast<int>(name.size()) : static_cast<int>(kShownChars);
    std::snprintf(reason, sizeof reason, format, shown, name.data());
    return Refuse(line, reason);
  }

  AssignmentRecord& record_;
  PresetStatus& status_;
  bool inB_ = false;
  bool closed_ = false;
  bool seenA_[kParamCount] = {};
  bool seenB_[kParamCount] = {};
};

bool IsHeaderLine(std::string_view line) {
  constexpr std::string_view kBom = "\xEF\xBB\xBF";  // some editors start a file with it
  if (line.substr(0, kBom.size()) == kBom) line.remove_prefix(kBom.size());
  return Trimmed(line) == Trimmed(ChunkHeaderText(kNewestChunkVersion));
}

}  // namespace

void RefusePreset(PresetStatus& status, int line, const char* reason) {
  status.ok = false;
  status.line = line;
  if (line > 0) {
    std::snprintf(status.message, sizeof status.message, "%s (line %d: %s)", kImproperPresetFormat, line, reason);
  } else {
    std::snprintf(status.message, sizeof status.message, "%s (%s)", kImproperPresetFormat, reason);
  }
}

bool ParsePresetText(std::span<const uint8_t> bytes, AssignmentRecord& record, PresetStatus& status) {
  status = PresetStatus{};
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (text.find('\0') != std::string_view::npos) {
    RefusePreset(status, 0, "neither a text preset nor a settings chunk");
    return false;
  }
  // Starting from the caller's values is what lets a word left out keep its old one.
  AssignmentRecord parsed = record;
  Parser parser(parsed, status);
  size_t start = 0;
  // The test for number 1 lets an empty text run through once, so it is refused for its missing
  // header.
  for (int number = 1; start < text.size() || number == 1; ++number) {
    const size_t end = text.find('\n', start);
    const std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
    start = end == std::string_view::npos ? text.size() : end + 1;
    if (number == 1 && !IsHeaderLine(line)) {
      RefusePreset(status, 1, "the first line must be \"KARVELO EQUALIZER PRESET 003\"");
      return false;
    }
    // A file cut inside its last line would be read with that line's value
    // cut short ("420" as "42"), so every line must end with a line end.
    if (end == std::string_view::npos && !Trimmed(line).empty()) {
      RefusePreset(status, number, "the last line has no line end, as in a file cut short");
      return false;
    }
    if (number > 1 && !parser.Line(number, line)) return false;
  }
  if (!parser.Whole()) return false;
  parsed.positions = kChunkPositions;
  parsed.hasMemoryB = true;
  // The marks of an earlier chunk reading would otherwise be copied along with the record.
  parsed.clampedA = parsed.clampedB = parsed.convertedWidths = 0;
  record = parsed;
  return true;
}

size_t FormatPresetText(const AssignmentRecord& record, std::span<char> out) {
  size_t length = 0;
  bool fits = true;
  auto put = [&](const char* format, const char* a, const char* b) {
    const size_t room = out.size() - length;
    // snprintf also needs room for a zero byte, so a text of 4096 characters does not fit into
    // 4096 bytes. After a failure `room` is 0 and later calls write nothing.
    const int n = std::snprintf(out.data() + length, room, format, a, b);
    if (n < 0 || static_cast<size_t>(n) >= room) {
      fits = false;
      length = out.size();  // nothing more is tried
      return;
    }
    length += static_cast<size_t>(n);
  };
  auto word = [&](int p, int32_t v) { put("%s = %s\n", Info(p).name, ValueToText(p, v).c_str()); };
  put("%s%s\n", ChunkHeaderText(kNewestChunkVersion), "");
  word(bypass, record.bypass);
  for (int p = kFirstMemoryWord; p <= kLastMemoryWord; ++p) word(p, record.memoryA[p]);
  word(hq, record.hq);
  word(abSelect, record.abSelect);
  put("%s%s\n", "[B]", "");
  for (int p = kFirstMemoryWord; p <= kLastMemoryWord; ++p) word(p, record.memoryB[p]);
  put("%s%s\n", kClosingLine, "");
  return fits ? length : 0;
}

}  // namespace kv
