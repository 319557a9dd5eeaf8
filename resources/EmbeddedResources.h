// The resource files built into the Linux module, for the soft window
// system: the same bytes the Windows build compiles with its resource script.
#pragma once

#include <cstddef>

namespace kv::resources {

enum class ResourceKind { Bitmap, Cursor };

struct EmbeddedResource {
  const char* name;
  ResourceKind kind;
  const unsigned char* bytes;  // a BMP file or a CUR file
  size_t size;
};

// Resource names are matched without regard to case; null when there is none.
const EmbeddedResource* FindEmbeddedResource(const char* name, ResourceKind kind);

// Generated: every resource file, from the generator's output.
extern const EmbeddedResource kEmbeddedResources[];
extern const int kEmbeddedResourceCount;

}  // namespace kv::resources
