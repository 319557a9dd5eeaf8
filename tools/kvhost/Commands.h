// kvhost's commands. Each takes the whole command line (argv[1] is the
// command's name) and returns the exit status; errors are thrown as Failure.
#pragma once

namespace kvhost {

int InfoCommand(int argc, char** argv);
int ProcessCommand(int argc, char** argv);
int DemoCommand(int argc, char** argv);
int BenchCommand(int argc, char** argv);
int ChunkCommand(int argc, char** argv);
int PresetCommand(int argc, char** argv);
int EditorCommand(int argc, char** argv);
int ResponseCommand(int argc, char** argv);
int ParamsCommand(int argc, char** argv);

}  // namespace kvhost
