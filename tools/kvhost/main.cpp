// kvhost: hosts Karvelo Equalizer on Linux through its four entry points,
// exactly as the real host does, and does real work with it.
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "tools/kvhost/Commands.h"
#include "tools/kvhost/Failure.h"
#include "tools/kvhost/Printable.h"

namespace {

// `run` receives the whole command line, so argv[1] is still the command's name and its own
// arguments start at argv[2]. `usage` is printed after "kvhost ", which is why its further lines
// carry their own indent or repeat the program name.
struct CommandRow {
  const char* name;
  int (*run)(int, char**);
  const char* usage;
};

// The general help lists the rows in this order. Names must differ, since the lookup takes the
// first match, and a row named "help" could never be reached because main tests for that word
// earlier.
const CommandRow kCommands[] = {
    {"info", kvhost::InfoCommand, "info                      the module, its exports and its name"},
    {"process", kvhost::ProcessCommand,
     "process IN OUT [--set NAME=TEXT]... [--preset FILE | --chunk FILE] [--buffer FRAMES]\n"
     "                 [--editor-frames DIR [--frame-every BUFFERS]] [--mono-to-stereo] [--strict]\n"
     "                 [--quiet] [--verbose]\n"
     "                 equalise an audio file into 24-bit PCM (a progress line on a terminal;\n"
     "                 --strict refuses a truncated input)"},
    {"params", kvhost::ParamsCommand, "params                    every parameter --set takes: values, default, meaning"},
    {"demo", kvhost::DemoCommand, "demo [DIR]                a generated signal through a demo setting"},
    {"bench", kvhost::BenchCommand,
     "bench [--buffer FRAMES] [--runs N]\n"
     "                 the real-time factor of each benchmark configuration"},
    {"chunk", kvhost::ChunkCommand,
     "chunk write OUT [--set NAME=TEXT]... [--preset FILE] [--chunk FILE] [--rate HZ]\n"
     "  kvhost chunk dump FILE           a readable listing of any settings chunk"},
    {"preset", kvhost::PresetCommand,
     "preset save FILE [--set NAME=TEXT]... [--preset FILE] [--chunk FILE] [--rate HZ]\n"
     "  kvhost preset show FILE          what a .kvq or .kvt preset holds\n"
     "  kvhost preset factory DIR        the factory presets, each as NAME.kvq and NAME.kvt"},
    {"editor", kvhost::EditorCommand,
     "editor OUT.png [--set NAME=TEXT]... [--preset FILE] [--chunk FILE] [--screen WxH]\n"
     "  kvhost editor --script FILE [--out DIR] [--log] [--set NAME=TEXT]...\n"
     "                 mouse input played at the editor; prints the stored words"},
    {"response", kvhost::ResponseCommand,
     "response OUT.png [--set NAME=TEXT]... [--preset FILE] [--chunk FILE] [--width W] [--bands]"},
};

void PrintUsage(std::FILE* to) {
  std::fprintf(to, "usage: kvhost COMMAND ...\n");
  for (const CommandRow& c : kCommands) std::fprintf(to, "  kvhost %s\n", c.usage);
  std::fprintf(to,
               "  kvhost help                      this text; kvhost COMMAND --help shows one command\n"
               "Every command takes --help. Exit status: 0 done, 1 the run failed, 2 a command line\n"
               "kvhost cannot act on. KV_MODULE names another module library to host.\n");
}

// Used for the first word only. Run accepts just the two dashed forms, so that a later plain
// "help" can still be an argument, as in "kvhost demo help".
bool AsksForHelp(const char* word) {
  return std::strcmp(word, "--help") == 0 || std::strcmp(word, "-h") == 0 || std::strcmp(word, "help") == 0;
}

// Returns the exit status for the process. The scan covers every argument before the command
// starts, so "kvhost process a.wav b.wav --help" prints the usage and processes nothing. It also
// matches where an option's value would stand.
int Run(const CommandRow& c, int argc, char** argv) {
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::printf("usage: kvhost %s\n", c.usage);
      return 0;
    }
  }
  // Exceptions from a command end here as a message and a status. Failure comes first because it
  // brings its own status and decides whether the usage is shown. bad_alloc must precede
  // std::exception, its base class, or its handler would never run.
  try {
    return c.run(argc, argv);
  } catch (const kvhost::Failure& f) {
    kvhost::Warn(f.message);
    if (f.showUsage) std::fprintf(stderr, "usage: kvhost %s\n", c.usage);
    return f.status;
  } catch (const std::bad_alloc&) {
    kvhost::Warn(std::string(c.name) + ": out of memory");
  } catch (const std::exception& e) {
    kvhost::Warn(std::string(c.name) + ": " + e.what());
  } catch (...) {
    kvhost::Warn(std::string(c.name) + ": an unexpected error");
  }
  // Reached only from the handlers after Failure, which print their message and fall through to
  // the general failure status.
  return 1;
}

}  // namespace

// Help that was asked for goes to stdout with status 0. A missing command prints the same text to
// stderr with status 2, which keeps it out of piped output.
int main(int argc, char** argv) {
  if (argc < 2) {
    PrintUsage(stderr);
    return 2;
  }
  if (AsksForHelp(argv[1])) {
    PrintUsage(stdout);
    return 0;
  }
  // The match is exact and case-sensitive: "proc" or "Process" falls through to the
  // unknown-command message.
  for (const CommandRow& c : kCommands)
    if (std::strcmp(argv[1], c.name) == 0) return Run(c, argc, argv);
  kvhost::Warn(std::string("unknown command \"") + argv[1] + "\" (kvhost help lists the commands)");
  return 2;
}
