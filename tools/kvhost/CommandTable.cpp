/*
 * Keeps what kvhost knows of its commands in one constant table and prints its help from it. A row
 * ties a command's name to the function that runs it and to its synopses, description, options and
 * examples. FindCommand picks a row by name, PrintCommandList goes through them all for the short
 * list, and PrintCommandHelp prints one row in full, starting with PrintUsage. Long texts pass
 * through PrintWrapped, which sets their line breaks anew, so the breaks written in the table do
 * not show.
 */
#include "tools/kvhost/CommandTable.h"

#include "tools/kvhost/Commands.h"

namespace kvhost {

namespace {

// The options that several commands share are written once here and copied into each row that
// takes them, so their wording cannot drift apart between commands.
const OptionHelp kSet{"--set NAME=TEXT",
                      "one parameter by its code name, with its value as the editor shows it\n"
                      "(b4Gain=6.00, b4Freq=1k0, b4Mode=LR, hq=off); give it once per parameter.\n"
                      "Applied after --preset or --chunk; kvhost params lists every name, its values\n"
                      "and its default. Default: none, the assignment as the module creates it\n"
                      "(every word at its default, hq on at 50 kHz and below)"};
const OptionHelp kPreset{"--preset FILE",
                         "start from a preset file, .kvq or .kvt (a .kvt changes only the words it\n"
                         "names). Default: none"};
const OptionHelp kChunk{"--chunk FILE",
                        "start from a settings chunk a host stored (version 001, 002 or 003; of an\n"
                        "all-assignments chunk the first assignment). Not with --preset. Default: none"};
// Listed only for chunk and preset. The range and default repeat in words what WriteChunk passes
// to Args::Number (48000, 8000 to 768000), so a change there has to be made here too.
const OptionHelp kRate{"--rate HZ",
                       "the sample rate the assignment is made at, 8000 to 768000 (it decides\n"
                       "whether hq starts on). Default: 48000"};
const OptionHelp kVerbose{"--verbose", "log each message the module sends its host. Default: off"};

// The rows stand in the order PrintCommandList shows them. The texts are help only: a command
// checks its options against its own lists, as BenchCommand does with "--buffer" and "--runs", so
// a new option has to be added in both places. An empty option list, as for info, still gets the
// --help line when printed.
const std::vector<CommandRow> kTable = {
    {"info",
     InfoCommand,
     {{"info", "the module, its exports and its name"}},
     "Loads the module through its four exports, as the host does, and prints its file,\n"
     "its exports and the name it gives the host.",
     {},
     {"kvhost info", "KV_MODULE=other/libkarvelo_equalizer.so kvhost info"}},
    {"process",
     ProcessCommand,
     {{"process IN OUT [OPTIONS]", "equalise an audio file into 24-bit PCM"}},
     "Reads IN (any stereo file libsndfile reads: WAV, FLAC, AIFF; integer or float) and\n"
     "writes OUT as 24-bit PCM in the container its extension names (.wav, .flac, .aiff),\n"
     "streaming, so a file of any length takes the same memory. OUT is replaced only once\n"
     "it is complete. On a terminal a progress line shows how far it has come. A WAV file\n"
     "that ends before its header says is processed as far as it goes, with a warning.",
     {kSet,
      kPreset,
      kChunk,
      {"--buffer FRAMES", "frames per buffer the module is given, 1 to 65536. Default: 512"},
      {"--editor-frames DIR",
       "also open the editor and write what it shows (meters moving) as\n"
       "DIR/editor-NNNNNN.png; DIR is made when missing. Default: none"},
      {"--frame-every BUFFERS", "with --editor-frames, one picture every BUFFERS buffers, 1 to 1000000.\nDefault: 8"},
      {"--mono-to-stereo", "accept a mono IN, fed to both channels. Default: off (mono is refused)"},
      {"--strict", "refuse an IN that ends before its header says. Default: off (a warning)"},
      {"--quiet", "no progress line. Default: off"},
      kVerbose},
     {"kvhost process in.wav out.wav --set b4Mode=LR --set b4Gain=6.00",
      "kvhost process mix.flac eq.flac --preset telephone.kvt --buffer 1024"}},
    {"params",
     ParamsCommand,
     {{"params", "every parameter: values, default, meaning"}},
     "Lists every parameter by the code name --set takes, with its values as --set\n"
     "takes them, its default and what it does.",
     {},
     {"kvhost params", "kvhost params | grep b4"}},
    {"demo",
     DemoCommand,
     {{"demo [DIR]", "a generated signal through a demo setting"}},
     "Runs a generated signal (pink noise, then a sine sweep) through a demo setting and\n"
     "writes DIR/input.wav, DIR/output.wav, DIR/editor.png (the editor during the sweep)\n"
     "and DIR/response.png (the setting's response). DIR defaults to out and is made when\n"
     "missing.",
     {kVerbose},
     {"kvhost demo", "kvhost demo /tmp/kv-demo"}},
    {"bench",
     BenchCommand,
     {{"bench [OPTIONS]", "how fast each benchmark setting runs"}},
     "Times the module through its exports on one minute of generated audio for each\n"
     "benchmark configuration, with hq off and on, and prints ns per frame and the\n"
     "real-time factor.",
     {{"--buffer FRAMES", "frames per buffer, 1 to 65536. Default: 512"},
      {"--runs N", "runs per configuration, the best one shown, 1 to 100. Default: 3"}},
     {"kvhost bench", "kvhost bench --buffer 64 --runs 5"}},
    {"chunk",
     ChunkCommand,
     {{"chunk write OUT [OPTIONS]", "the settings chunk a host project stores"},
      {"chunk dump FILE", "a readable listing of any settings chunk"}},
     "chunk write makes an assignment with the settings given and writes the chunk the\n"
     "host stores for it (version 003, all assignments). chunk dump lists what any chunk\n"
     "holds, of either form and any version, told apart by its length. The options are\n"
     "those of chunk write.",
     {kSet, kPreset, kChunk, kRate, kVerbose},
     {"kvhost chunk write project.bin --preset mine.kvt", "kvhost chunk dump project.bin"}},
    {"preset",
     PresetCommand,
     {{"preset save FILE [OPTIONS]", "a preset file, .kvt text or binary .kvq"},
      {"preset show FILE", "what a .kvq or .kvt preset holds"},
      {"preset factory DIR", "the factory presets as .kvq and .kvt"}},
     "preset save makes an assignment with the settings given and writes it as a preset:\n"
     "text (.kvt) when FILE ends in .kvt, the binary .kvq otherwise. preset show prints\n"
     "every word a preset holds. preset factory writes the factory presets into DIR,\n"
     "made with its parents when missing. The options are those of preset save.",
     {kSet, kPreset, kChunk, kRate, kVerbose},
     {"kvhost preset save mine.kvt --set b2Mode=M --set b2Gain=-3.00", "kvhost preset show mine.kvt",
      "kvhost preset factory ~/presets/karvelo"}},
    {"editor",
     EditorCommand,
     {{"editor OUT.png [OPTIONS]", "the editor as a picture"},
      {"editor --script FILE [--out DIR] [--log] [OPTIONS]", "play mouse input at it, print the words"}},
     "Opens the module's editor on an assignment with the settings given and writes what\n"
     "it shows as a PNG picture. With --script it plays a script of mouse input at the\n"
     "editor on a virtual clock instead (move X Y, click left X Y, down/up left|right,\n"
     "wheel N, key shift|ctrl down|up, wait MS, set NAME=TEXT, transport 0|1,\n"
     "snapshot FILE.png, expect NAME=TEXT, menu K|none, dialog PATH|cancel, box OK;\n"
     "# starts a comment) and then prints every word of the stored settings.",
     {kSet,
      kPreset,
      kChunk,
      {"--screen WxH", "the desktop's size in pixels, at least 642x370, at most 16384x16384.\nDefault: 1024x768"},
      {"--script FILE", "play the mouse input of FILE at the editor. Default: none (a picture)"},
      {"--out DIR",
       "with --script, the folder a snapshot's relative name is written in.\n"
       "Default: the current folder"},
      {"--log",
       "with --script, print each host code (host CODE VALUE), message box (box TEXT)\n"
       "and opened document (open PATH). Default: off"},
      kVerbose},
     {"kvhost editor editor.png --set b4Mode=LR --set b4Gain=6.00",
      "kvhost editor --script drag.kvs --out shots --log"}},
    {"response",
     ResponseCommand,
     {{"response OUT.png [OPTIONS]", "the response of a setting, drawn large"}},
     "Draws the response of an assignment with the settings given as a PNG picture: the\n"
     "sum of the bands on each channel mode, named in its legend.",
     {kSet,
      kPreset,
      kChunk,
      {"--width W", "the picture's width in pixels, 400 to 8000. Default: 1600"},
      {"--bands", "draw each band dashed besides the sums. Default: off"},
      kVerbose},
     {"kvhost response response.png --set b4Mode=LR --set b4Gain=6.00 --bands",
      "kvhost response telephone.png --preset telephone.kvt --width 800"}},
};

// Words of `text` (its line ends taken as spaces) in lines of at most
// kWidth columns, each after `indent` spaces but the first, which goes on
// from column `column`.
constexpr size_t kWidth = 80;
// Gathers characters into `word` and prints the word at each space or line end. `column` is how
// many columns of the current line are already filled, so a caller that has printed something
// first must pass its width. A word longer than a line is not broken; it stands on a line of its
// own and runs over.
void PrintWrapped(std::FILE* to, const std::string& text, size_t indent, size_t column) {
  std::string word;
  bool lineEmpty = true;
  auto flush = [&] {
    // Several spaces or line ends in a row come here with no word and print nothing, so they count
    // as one space.
    if (word.empty()) return;
    // The 1 is the space before the word. At column 74 a word of 5 makes 74 + 1 + 5 = 80 and
    // stays; a word of 6 makes 81 and moves down. The first word of a line is never moved, or a
    // word too long for any line would leave empty lines behind.
    if (!lineEmpty && column + 1 + word.size() > kWidth) {
      // An empty string padded to `indent` prints just that many spaces, and none for an indent of
      // 0.
      std::fprintf(to, "\n%*s", static_cast<int>(indent), "");
      column = indent;
      lineEmpty = true;
    }
    if (!lineEmpty) {
      std::fputc(' ', to);
      ++column;
    }
    std::fputs(word.c_str(), to);
    column += word.size();
    lineEmpty = false;
    word.clear();
  };
  for (char c : text) {
    if (c == ' ' || c == '\n') {
      flush();
    } else {
      word += c;
    }
  }
  // The last word has no space after it to print it, so it is flushed here.
  flush();
  std::fputc('\n', to);
}

// The columns where the summaries of the command list and the meanings of the options begin,
// counted from 0.
constexpr size_t kSynopsisColumn = 37, kOptionColumn = 25;

}  // namespace

const std::vector<CommandRow>& CommandTable() { return kTable; }

// The name has to match exactly. Null is returned for an unknown name, and also for "help" and
// "--version", which have no row. The pointer leads into the constant table, so it stays good
// while the program runs and is not the caller's to free.
const CommandRow* FindCommand(const std::string& name) {
  for (const CommandRow& c : kTable)
    if (name == c.name) return &c;
  return nullptr;
}

// Prints one line per form, not per command, so chunk has two lines and preset three. The caller
// picks the stream.
void PrintCommandList(std::FILE* to) {
  std::fprintf(to, "usage: kvhost COMMAND ...   (kvhost COMMAND --help explains one)\n");
  // A synopsis too long for its column has its summary on the next line.
  auto line = [&](const std::string& synopsis, const char* summary) {
    const std::string start = "  kvhost " + synopsis;
    // Strictly less, so that at least one space parts the synopsis from its summary. "  kvhost "
    // takes 9 columns, which leaves a synopsis 27 characters at most.
    const bool fits = start.size() < kSynopsisColumn;
    // "demo [DIR]" makes a start of 19 characters and gets 18 spaces, which puts its summary at
    // column 37. The form of editor with --script is too long, so a line end comes first and then
    // the full 37 spaces.
    std::fprintf(to, "%s%s%*s%s\n", start.c_str(), fits ? "" : "\n",
                 static_cast<int>(fits ? kSynopsisColumn - start.size() : kSynopsisColumn), "", summary);
  };
  for (const CommandRow& c : kTable)
    for (const CommandForm& f : c.forms) line(f.synopsis, f.summary);
  // These two have no row in the table, so their lines are written out here.
  line("help [COMMAND]", "this list, or one command's help");
  line("--version", "kvhost's and the module's version");
  std::fprintf(to,
               "Exit status: 0 done, 1 the run failed, 2 a command line kvhost cannot act on.\n"
               "KV_MODULE names another module library to host.\n");
}

// Only the first form has "usage:" before it; the others get six spaces, the same width, so the
// forms of a command line up.
void PrintUsage(const CommandRow& command, std::FILE* to) {
  for (size_t i = 0; i < command.forms.size(); ++i)
    std::fprintf(to, "%s kvhost %s\n", i == 0 ? "usage:" : "      ", command.forms[i].synopsis);
}

void PrintCommandHelp(const CommandRow& command, std::FILE* to) {
  PrintUsage(command, to);
  std::fputc('\n', to);
  // Indent and column 0: the description fills the whole width from the left edge.
  PrintWrapped(to, command.description, 0, 0);
  // Printed without a check for an empty list, since --help below is always there to follow it.
  std::fprintf(to, "\nOptions:\n");
  auto option = [&](const char* name, const char* meaning) {
    // Two spaces and the name padded to 23 end at column 25, where the meaning starts. The longest
    // name now, "--frame-every BUFFERS", has 21 characters; one of 23 or more would touch its
    // meaning, as nothing here moves the text to a new line.
    std::fprintf(to, "  %-*s", static_cast<int>(kOptionColumn - 2), name);
    // The column is passed as well as the indent because the name already fills the line up to
    // there; the lines that follow are indented to the same place.
    PrintWrapped(to, meaning, kOptionColumn, kOptionColumn);
  };
  for (const OptionHelp& o : command.options) option(o.option, o.meaning);
  // Added for every command here, so the rows do not list it.
  option("--help", "this help");
  std::fprintf(to, "\nExamples:\n");
  // Examples are not wrapped, so each stays one line that can be copied into a shell, even past 80
  // columns.
  for (const char* e : command.examples) std::fprintf(to, "  %s\n", e);
}

}  // namespace kvhost
