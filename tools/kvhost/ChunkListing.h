// The readable listing of an assignment's settings that "chunk dump" and
// "preset show" print: one "name = text" line per word the record holds,
// in parameter order, memory B after "[B]", with a note on every word the
// reader mended.
#pragma once

#include "settings/SettingsChunk.h"

namespace kvhost {

void PrintRecordWords(const kv::AssignmentRecord& record);

}  // namespace kvhost
