/*
 * Finds an embedded file by kind and name in a linear scan of the generated table, folding only
 * ASCII letters, and returns a pointer into that table.
 */
#include "resources/EmbeddedResources.h"

namespace kv::resources {
namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(const char* a, const char* b) {
  for (; *a != 0 && *b != 0; ++a, ++b)
    if (Lower(*a) != Lower(*b)) return false;
  // Equal only if both names ended together, so a prefix fails.
  return *a == *b;
}

}  // namespace

const EmbeddedResource* FindEmbeddedResource(const char* name, ResourceKind kind) {
  if (name == nullptr) return nullptr;
  for (int i = 0; i < kEmbeddedResourceCount; ++i)
    if (kEmbeddedResources[i].kind == kind && SameName(kEmbeddedResources[i].name, name))
      return &kEmbeddedResources[i];
  return nullptr;
}

}  // namespace kv::resources
