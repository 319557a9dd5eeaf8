/*
 * Prints one record: bypass, the held words of memory A, hq, and then abSelect and memory B if the
 * record has one.
 */
#include "tools/kvhost/ChunkListing.h"

#include <cstdio>

#include "params/ParamTable.h"

namespace kvhost {

namespace {

// A record holds the words named by the first r.positions entries of kChunkOrder. A record with
// fewer positions therefore lists fewer words, instead of showing values it never carried.
bool Held(const kv::AssignmentRecord& r, int p) {
  for (int i = 0; i < r.positions; ++i)
    if (kv::kChunkOrder[i] == p) return true;
  return false;
}

// The shift binds tighter than the "&"; p must stay below 64.
bool Bit(uint64_t mask, int p) { return (mask >> p & 1) != 0; }

void PrintWord(int p, int32_t v, bool clamped, bool converted) {
  std::printf("  %-10s = %s%s%s\n", kv::Info(p).name, kv::ValueToText(p, v).c_str(),
              clamped ? "   (out of range in the chunk; clamped)" : "",
              converted ? "   (old width scale; converted)" : "");
}

}  // namespace

void PrintRecordWords(const kv::AssignmentRecord& r) {
  PrintWord(kv::bypass, r.bypass, Bit(r.clampedA, kv::bypass), false);
  for (int p = kv::kFirstMemoryWord; p <= kv::kLastMemoryWord; ++p)
    if (Held(r, p)) PrintWord(p, r.memoryA[p], Bit(r.clampedA, p), Bit(r.convertedWidths, p));
  PrintWord(kv::hq, r.hq, Bit(r.clampedA, kv::hq), false);
  if (!r.hasMemoryB) return;
  PrintWord(kv::abSelect, r.abSelect, Bit(r.clampedA, kv::abSelect), false);
  std::printf("  [B]\n");
  for (int p = kv::kFirstMemoryWord; p <= kv::kLastMemoryWord; ++p)
    if (Held(r, p)) PrintWord(p, r.memoryB[p], Bit(r.clampedB, p), false);
}

}  // namespace kvhost
