// A large, labelled picture of an assignment's response: the per-mode totals
// of the graph's columns, and optionally each band, drawn on the soft
// desktop and written as PNG.
#pragma once

#include <string>

#include "graph/BandResponse.h"
#include "params/ParamBlock.h"

namespace kvhost {

struct ResponsePicture {
  const kv::BandResponse& bands;
  const kv::ModeTotals& totals;
  int32_t modes[8];  // channel mode of bands 1..7
  bool showBands;
  int width;  // pixels; the height follows
};

// Writes the picture to `path` (through a temporary file); a Failure names it.
void WriteResponsePng(const ResponsePicture& picture, const std::string& path);

struct Session;
// The picture of the session's assignment as the module holds its settings,
// computed by the same response code as the editor's graph.
void WriteSessionResponsePng(Session& session, const std::string& path, int width, bool showBands);

}  // namespace kvhost
