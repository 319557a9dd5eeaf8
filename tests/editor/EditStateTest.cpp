// The edit state between the window thread and the drag thread: a reader
// gets one gesture's state whole, and changes made on both threads at once
// all land.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "editor/EditState.h"

namespace kv::test {
namespace {

// Two states that differ in every field, so any mix of them is neither.
constexpr EditGesture kFieldDragOnSlot3{
    10, 20, 3, 7, 40, 0, 120, 64, Gesture::FieldDrag, DragStep::Field, MarkerRule::Gain, 185, 0, 0};
constexpr EditGesture kWidthDragOnSlot9{
    311, 97, 9, 12, 5, 2, 30, 16, Gesture::WidthDrag, DragStep::Width, MarkerRule::Frequency, 0, 140, 1};
constexpr int kWrites = 100000;  // by each writing thread

TEST(EditState, AReaderSeesOnlyWholeStatesWhileAnotherThreadReplacesThem) {
  EditState s;
  s.Update([](EditGesture& g) { g = kFieldDragOnSlot3; });
  // Each write waits for a copy to end, so the next write falls in the
  // reader's next copy (a writer that never paused would starve it).
  std::atomic<int> copies{0};
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (int k = 0; k < kWrites; ++k) {
      s.Update([k](EditGesture& g) { g = k % 2 ? kFieldDragOnSlot3 : kWidthDragOnSlot9; });
      for (const int c = copies; copies == c;) {}
    }
    done = true;
  });
  int mixed = 0, seen[2] = {0, 0};
  while (!done) {
    const EditGesture g = s.Load();
    if (g == kFieldDragOnSlot3 || g == kWidthDragOnSlot9) ++seen[g == kWidthDragOnSlot9];
    else ++mixed;
    ++copies;
  }
  writer.join();
  EXPECT_EQ(mixed, 0) << "copies with fields of both gestures";
  EXPECT_GT(seen[1], 0) << "the writer's states never reached the reader";
}

// The drag thread steps the value and records the cursor while the window
// thread changes the same state: neither change may undo the other.
TEST(EditState, ChangesOnTwoThreadsAtOnceAreAllKept) {
  EditState s;
  auto stepper = [&](int32_t EditGesture::*position) {
    for (int k = 0; k < kWrites; ++k) {
      s.Update([&](EditGesture& g) {
        g.editValue += 1;
        g.*position += 1;
      });
    }
  };
  std::thread window(stepper, &EditGesture::mouseX);
  std::thread drag(stepper, &EditGesture::mouseY);
  window.join();
  drag.join();
  const EditGesture g = s.Load();
  EXPECT_EQ(g.editValue, 2 * kWrites);
  EXPECT_EQ(g.mouseX, kWrites);
  EXPECT_EQ(g.mouseY, kWrites);
}

}  // namespace
}  // namespace kv::test
