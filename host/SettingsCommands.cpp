// Commands 10 and 11: the settings chunk the host keeps in its projects.
#include "host/Module.h"

namespace kv {

void Module::RestoreSettings() { info->cmdIndex = 1; }
void Module::WriteSettings() { info->cmdChannel = 0; }

}  // namespace kv
