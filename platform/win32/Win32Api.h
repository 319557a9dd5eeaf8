// The Windows headers, without the macros that would rename the platform
// interface's own operations (SendMessage would become SendMessageA).
#pragma once

#include <windows.h>

#undef SendMessage
