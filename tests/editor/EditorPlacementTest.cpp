// Which stored placements the editor opens at as they stand.
#include <gtest/gtest.h>

#include <climits>

#include "editor/EditorPlacement.h"

namespace kv {
namespace {

TEST(EditorPlacement, OnlyTheEditorsSizeMeetingTheScreenIsPlausible) {
  const platform::Size editor = {642, 370}, screen = {1024, 768};
  // The window's edges are half-open: at left -641 its right edge is -641 + 642 = 1, so pixel
  // column 0 still shows, while at -642 it ends at 0 and shows nothing. In the rows with INT_MAX,
  // position plus size no longer fits an int, so the check must not rest on that sum.
  struct Case {
    EditorPlacement placement;
    bool plausible;
  } cases[] = {
      {{100, 80, 642, 370}, true},
      {{-641, -369, 642, 370}, true},  // one pixel on the screen
      {{1023, 767, 642, 370}, true},
      {{0, 0, 0, 0}, false},  // nothing placed yet
      {{-642, 80, 642, 370}, false},
      {{100, -370, 642, 370}, false},
      {{1024, 80, 642, 370}, false},
      {{100, 768, 642, 370}, false},
      {{100, 80, 643, 370}, false},
      {{100, 80, 642, 369}, false},
      {{100, 80, INT_MAX, 370}, false},
      {{0, 0, 100000, 100000}, false},
      {{100, 80, -642, -370}, false},
      {{INT_MAX, INT_MAX, 642, 370}, false},
      {{INT_MIN, INT_MIN, 642, 370}, false},
  };
  for (const Case& c : cases) {
    const EditorPlacement& p = c.placement;
    // An EXPECT lets the loop go on after a failure, so the message names the row.
    EXPECT_EQ(IsPlausiblePlacement(p, editor, screen), c.plausible) << p.left << ',' << p.top << ' ' << p.width
                                                                     << 'x' << p.height;
  }
}

}  // namespace
}  // namespace kv
