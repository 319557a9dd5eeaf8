// kvhost info: what the module is and what it exports.
#include <cstdio>

#include "tools/kvhost/Args.h"
#include "tools/kvhost/Commands.h"
#include "tools/kvhost/HostedModule.h"
#include "tools/kvhost/Failure.h"
#include "tools/kvhost/Printable.h"

namespace kvhost {

// The export names are fixed text, printed only once Load has succeeded. The name is the one line
// that needs the module to run, so Init is called at 48000 Hz and Shutdown follows it.
int InfoCommand(int argc, char** argv) {
  Args args(argc, argv, 2, {}, {});
  args.ExpectPositional(0, "info");
  HostedModule module;
  std::string error;
  if (!module.Load(DefaultModulePath(argv[0]), error)) Fail(error);
  std::printf("module:  %s\n", Printable(module.Path()).c_str());
  std::printf("exports: FxInit FxMainHandler FxProcessBuffer FxChangePosition\n");
  std::printf("name:    %s\n", Printable(module.Init(48000)).c_str());
  module.Shutdown();
  return 0;
}

}  // namespace kvhost
