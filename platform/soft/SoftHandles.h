// Handle tables of the soft window system.
//
// A handle is its kind in bits 12..15 and its slot + 1 in bits 0..11, so every
// soft handle lies below 0x10000. No code or data is ever mapped there, so a
// soft window handle can never be mistaken for a foreign window, whose handle
// is the address of its procedure (see SoftMessages.h). Free slots are reused
// lowest first, which keeps handles the same from run to run.
#pragma once

#include <array>
#include <memory>

#include "platform/platform.h"

namespace kv::platform {

enum class SoftKind : unsigned {
  Window = 1, Context, Bitmap, Pen, Brush, Font, Cursor, Lock, Thread, Menu
};

constexpr SoftKind KindOf(Handle h) { return static_cast<SoftKind>(h >> 12 & 0xF); }

template <class T, SoftKind kKind, int kCapacity>
class HandleTable {
  static_assert(kCapacity < 4096);

 public:
  // 0 when the table is full.
  Handle Add(std::unique_ptr<T> object) {
    for (int i = 0; i < kCapacity; ++i) {
      if (slots_[i] != nullptr) continue;
      slots_[i] = std::move(object);
      return static_cast<Handle>(kKind) << 12 | static_cast<Handle>(i + 1);
    }
    return 0;
  }
  T* Find(Handle h) const {
    const int i = Index(h);
    return i < 0 ? nullptr : slots_[i].get();
  }
  std::unique_ptr<T> Remove(Handle h) {
    const int i = Index(h);
    return i < 0 ? nullptr : std::move(slots_[i]);
  }
  template <class F>
  void ForEach(F f) const {
    for (int i = 0; i < kCapacity; ++i)
      if (slots_[i] != nullptr) f(static_cast<Handle>(kKind) << 12 | static_cast<Handle>(i + 1),
                                  *slots_[i]);
  }

 private:
  static int Index(Handle h) {
    if (h >= 0x10000 || KindOf(h) != kKind) return -1;
    const int i = static_cast<int>(h & 0xFFF) - 1;
    return i >= 0 && i < kCapacity ? i : -1;
  }
  std::array<std::unique_ptr<T>, kCapacity> slots_;
};

}  // namespace kv::platform
