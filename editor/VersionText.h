// The product's version as the About box shows it and kvhost --version
// prints it: a string literal, so that it joins other literals.
#pragma once

#define KV_VERSION_TEXT "Version 2.2 (SSE2 optimized)"
