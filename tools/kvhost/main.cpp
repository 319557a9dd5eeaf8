// kvhost: hosts Karvelo Equalizer on Linux through its four entry points,
// exactly as the real host does, and does real work with it.
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "editor/VersionText.h"
#include "tools/kvhost/CommandTable.h"
#include "tools/kvhost/Failure.h"
#include "tools/kvhost/NearestWords.h"
#include "tools/kvhost/Printable.h"

namespace {

using kvhost::CommandRow;

bool AsksForHelp(const char* word) { return std::strcmp(word, "--help") == 0 || std::strcmp(word, "-h") == 0; }

// The exit status is the command's own, the Failure's, or 1 for other exceptions. A help word
// anywhere after the command wins over running it, so nothing is read or written then.
int Run(const CommandRow& c, int argc, char** argv) {
  for (int i = 2; i < argc; ++i) {
    if (AsksForHelp(argv[i])) {
      kvhost::PrintCommandHelp(c, stdout);
      return 0;
    }
  }
  try {
    return c.run(argc, argv);
  } catch (const kvhost::Failure& f) {
    kvhost::Warn(f.message);
    // Usage goes to stderr, unlike requested help, which goes to stdout.
    if (f.showUsage) {
      kvhost::PrintUsage(c, stderr);
      std::fprintf(stderr, "kvhost %s --help explains every option\n", c.name);
    }
    // The thrower picks this status; the handlers below fall through to 1.
    return f.status;
  } catch (const std::bad_alloc&) {
    kvhost::Warn(std::string(c.name) + ": out of memory");
  } catch (const std::exception& e) {
    kvhost::Warn(std::string(c.name) + ": " + e.what());
  } catch (...) {
    kvhost::Warn(std::string(c.name) + ": an unexpected error");
  }
  return 1;
}

// A word no command has, with the commands it may have meant.
int UnknownCommand(const std::string& word) {
  // The word help is answered in main, so it is added to the table's names to be suggested too.
  std::vector<std::string> names = {"help"};
  for (const CommandRow& c : kvhost::CommandTable()) names.emplace_back(c.name);
  const std::vector<std::string> close = kvhost::CloseWords(word, names, 3);
  kvhost::Warn("unknown command \"" + word + "\"" + (close.empty() ? "" : "; nearest: " + kvhost::QuotedList(close)) +
               " (kvhost help lists the commands)");
  return 2;
}

}  // namespace

// Checks go from fixed words to table commands to guesses, and the order matters: a leading dash
// is reported as an unknown option only after the table has had its chance. Bad usage gives 2.
int main(int argc, char** argv) {
  if (argc < 2) {
    kvhost::PrintCommandList(stderr);
    return 2;
  }
  const std::string first = argv[1];
  if (first == "--version") {
    std::printf("kvhost: Karvelo Equalizer, " KV_VERSION_TEXT "\n");
    return 0;
  }
  if (first == "help" || AsksForHelp(argv[1])) {
    if (argc == 2) {
      kvhost::PrintCommandList(stdout);
      return 0;
    }
    // For "kvhost help x", argv[2] is the command asked about; words after it are ignored.
    const CommandRow* c = kvhost::FindCommand(argv[2]);
    if (c == nullptr) return UnknownCommand(argv[2]);
    kvhost::PrintCommandHelp(*c, stdout);
    return 0;
  }
  if (const CommandRow* c = kvhost::FindCommand(first)) return Run(*c, argc, argv);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  if (first.rfind("-", 0) == 0) {
    const std::vector<std::string> close = kvhost::CloseWords(first, {"--help", "--version"}, 2);
    kvhost::Warn("unknown option " + first + (close.empty() ? "" : "; nearest: " + kvhost::QuotedList(close)) +
                 " (kvhost help lists the commands)");
    return 2;
  }
  return UnknownCommand(first);
}
