// The desktop's own programs the UI hands prompts to: zenity or kdialog for
// file dialogs and boxes, xdg-open for documents.
#pragma once

#include <string>
#include <vector>

namespace kv {

// Whether a program of that name lies on PATH.
bool ProgramOnPath(const std::string& name);

// Runs the program (looked up on PATH) and waits for it; its standard output
// without the final newline. false when it could not run, did not exit 0
// (the user cancelled) or wrote more than an answer takes.
bool RunProgram(const std::vector<std::string>& argv, std::string& output);

// Starts the program and leaves it running; false when it could not start.
bool StartProgram(const std::vector<std::string>& argv);

}  // namespace kv
