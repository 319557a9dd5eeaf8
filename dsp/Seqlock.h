// A value handed from writers on other threads to a reader (the audio
// thread, the editor's two threads) whole, without a lock: a writer makes the counter odd, stores the words and makes
// it even again; a reader copies the words between two reads of the counter
// and has a torn copy when they differ or a writer was inside.
//
// Every word is an atomic with release stores and acquire loads, the standard
// form of the protocol in the C++ memory model: a reader that loads any word
// of a newer write has synchronised with it, so its second read of the
// counter sees that write's odd value or later and it knows the copy is torn.
// ThreadSanitizer sees the hand-off in these operations (it does not model
// fences). On x86 they are the plain loads and stores that relaxed ones are.
//
// Writers serialise among themselves on the counter: only an even counter can
// be made odd, so a second writer waits for the first.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace kv {

template <class T>
class Seqlock {
  static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % sizeof(uint64_t) == 0,
                "the value travels as whole 64-bit words");
  // Of an aligned word (what std::atomic's is_always_lock_free says of
  // 64-bit integers on i386 differs between compilers).
  static_assert(__atomic_always_lock_free(sizeof(uint64_t), 0), "values must hand over without locks");
  static constexpr int kWords = sizeof(T) / sizeof(uint64_t);

 public:
  // Replaces the value; `alongside` runs while this writer is the only one,
  // for what the writers keep beside the value.
  template <class Alongside>
  void Store(const T& value, Alongside alongside) {
    const uint32_t seq = BeginWrite();
    alongside();
    EndWrite(value, seq);
  }
  void Store(const T& value) {
    Store(value, [] {});
  }
  // Changes the value in place: `change` edits the newest value while this
  // writer is the only one, so writers changing different parts of it at
  // once lose nothing.
  template <class Change>
  void Update(Change change) {
    const uint32_t seq = BeginWrite();
    // The acquire that made this writer the only one ordered the last
    // writer's words before these loads.
    uint64_t words[kWords];
    for (int k = 0; k < kWords; ++k) words[k] = words_[k].load(std::memory_order_relaxed);
    T value;
    std::memcpy(&value, words, sizeof value);
    change(value);
    EndWrite(value, seq);
  }

  // One copy; false when a writer overlapped it (`out` is then torn).
  // `version` tells the writes apart: it moves with every completed one.
  bool TryLoad(T& out, uint32_t& version) const {
    const uint32_t before = sequence_.load(std::memory_order_acquire);
    uint64_t words[kWords];
    for (int k = 0; k < kWords; ++k) words[k] = words_[k].load(std::memory_order_acquire);
    const uint32_t after = sequence_.load(std::memory_order_relaxed);
    std::memcpy(&out, words, sizeof out);
    version = before;
    return (before & 1u) == 0 && before == after;
  }
  // Copies until a copy is whole; a writer is inside for a few stores only.
  T Load() const {
    T out;
    uint32_t version;
    while (!TryLoad(out, version)) {
    }
    return out;
  }
  // The version of the newest completed write, or an odd one while a writer
  // is inside.
  uint32_t Version() const { return sequence_.load(std::memory_order_acquire); }

 private:
  // Makes the counter odd once no other writer is inside; returns it even.
  uint32_t BeginWrite() {
    uint32_t seq = sequence_.load(std::memory_order_relaxed);
    while ((seq & 1u) != 0 ||
           !sequence_.compare_exchange_weak(seq, seq + 1, std::memory_order_acquire, std::memory_order_relaxed)) {
      seq = sequence_.load(std::memory_order_relaxed);
    }
    return seq;
  }
  void EndWrite(const T& value, uint32_t seq) {
    uint64_t words[kWords];
    std::memcpy(words, &value, sizeof value);
    for (int k = 0; k < kWords; ++k) words_[k].store(words[k], std::memory_order_release);
    sequence_.store(seq + 2, std::memory_order_release);
  }

  std::atomic<uint32_t> sequence_{0};
  std::atomic<uint64_t> words_[kWords] = {};
};

}  // namespace kv
