// kvhost: hosts Karvelo Equalizer on Linux through its four entry points,
// exactly as the real host does, and does real work with it.
#include <cstdio>
#include <cstring>

#include "tools/kvhost/Commands.h"
#include "tools/kvhost/Failure.h"

namespace {

struct CommandRow {
  const char* name;
  int (*run)(int, char**);
  const char* usage;
};

const CommandRow kCommands[] = {
    {"info", kvhost::InfoCommand, "info                      the module, its exports and its name"},
    {"process", kvhost::ProcessCommand,
     "process IN OUT [--set NAME=TEXT]... [--buffer FRAMES] [--mono-to-stereo] [--verbose]"},
    {"demo", kvhost::DemoCommand, "demo [DIR]                a generated signal through a demo setting"},
};

int Usage() {
  std::fprintf(stderr, "usage: kvhost COMMAND ...\n");
  for (const CommandRow& c : kCommands) std::fprintf(stderr, "  kvhost %s\n", c.usage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  for (const CommandRow& c : kCommands) {
    if (std::strcmp(argv[1], c.name) != 0) continue;
    try {
      return c.run(argc, argv);
    } catch (const kvhost::Failure& f) {
      std::fprintf(stderr, "kvhost: %s\n", f.message.c_str());
      return 1;
    }
  }
  std::fprintf(stderr, "kvhost: unknown command \"%s\"\n", argv[1]);
  return Usage();
}
