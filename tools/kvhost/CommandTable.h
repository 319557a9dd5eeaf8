// kvhost's commands, each with its help: the forms it takes, one line of
// what each does (kvhost help), and for COMMAND --help what it does at
// length, every option with its default, and examples.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace kvhost {

struct CommandForm {
  const char* synopsis;  // without the leading "kvhost "
  const char* summary;
};

struct OptionHelp {
  const char* option;   // as typed, with its value's name: "--buffer FRAMES"
  const char* meaning;  // what it does and its default
};

struct CommandRow {
  const char* name;
  int (*run)(int, char**);
  std::vector<CommandForm> forms;
  const char* description;
  std::vector<OptionHelp> options;
  std::vector<const char*> examples;
};

const std::vector<CommandRow>& CommandTable();
// The row of a command's name, or nothing.
const CommandRow* FindCommand(const std::string& name);

// kvhost help: every form on one line.
void PrintCommandList(std::FILE* to);
// COMMAND --help.
void PrintCommandHelp(const CommandRow& command, std::FILE* to);
// After a command line of the wrong shape: its forms and where the help is.
void PrintUsage(const CommandRow& command, std::FILE* to);

}  // namespace kvhost
