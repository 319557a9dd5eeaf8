// Counts the allocations a thread makes while it has counting on, in any
// code of the test host's process. On Linux the plug-in's calls to operator new resolve
// to this program's, so a process call that allocates is seen; a Windows
// plug-in carries its own runtime, so there only the host's would be.
#pragma once

namespace kv::test {

#ifdef _WIN32
constexpr bool kSeesPluginAllocations = false;
#else
constexpr bool kSeesPluginAllocations = true;
#endif

void CountAllocations(bool on);
long AllocationsCounted();

}  // namespace kv::test
