// The editor's response graph of one assignment: the totals of its latest
// response computation drawn with the editor's skin, grids and pens, in the
// assignment's range and monitor, with its band markers.
#pragma once

#include "editor/Editor.h"
#include "graph/BandResponse.h"

namespace kv {

// Into the open window; the caller holds the drawing lock and has checked
// that the window shows `shown`.
void DrawResponseGraph(Editor& editor, const Assignment& shown, const ModeTotals& totals);

}  // namespace kv
