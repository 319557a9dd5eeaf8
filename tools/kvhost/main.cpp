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
     "process IN OUT [--set NAME=TEXT]... [--preset FILE | --chunk FILE] [--buffer FRAMES]\n"
     "                 [--editor-frames DIR [--frame-every BUFFERS]] [--mono-to-stereo] [--verbose]"},
    {"demo", kvhost::DemoCommand, "demo [DIR]                a generated signal through a demo setting"},
    {"bench", kvhost::BenchCommand,
     "bench [--buffer FRAMES] [--runs N]\n"
     "                 the real-time factor of each benchmark configuration"},
    {"chunk", kvhost::ChunkCommand,
     "chunk write OUT [--set NAME=TEXT]... [--preset FILE] [--chunk FILE] [--rate HZ]\n"
     "  kvhost chunk dump FILE           a readable listing of any settings chunk"},
    {"preset", kvhost::PresetCommand,
     "preset save FILE [--set NAME=TEXT]... [--preset FILE] [--chunk FILE] [--rate HZ]\n"
     "  kvhost preset show FILE          what a .kvq or .kvt preset holds"},
    {"editor", kvhost::EditorCommand,
     "editor OUT.png [--set NAME=TEXT]... [--preset FILE] [--chunk FILE] [--screen WxH]\n"
     "  kvhost editor --script FILE [--out DIR] [--log] [--set NAME=TEXT]...\n"
     "                 mouse input played at the editor; prints the stored words"},
    {"response", kvhost::ResponseCommand,
     "response OUT.png [--set NAME=TEXT]... [--preset FILE] [--chunk FILE] [--width W] [--bands]"},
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
      return f.exitStatus;
    }
  }
  std::fprintf(stderr, "kvhost: unknown command \"%s\"\n", argv[1]);
  return Usage();
}
