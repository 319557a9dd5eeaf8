/*
 * Sends a signal held in memory through a StereoWriter to an OutputFile, committed last, so an
 * exception on the way skips the commit.
 */
#include "tools/kvhost/AudioFile.h"

#include "tools/kvhost/OutputFile.h"
#include "tools/kvhost/StereoWriter.h"

namespace kvhost {

void WriteStereo24(const std::string& path, const StereoAudio& audio) {
  ContainerOf(path);
  OutputFile output(path);
  StereoWriter writer(output, audio.sampleRate, static_cast<int64_t>(audio.Frames()));
  writer.Write(audio.samples.data(), audio.Frames());
  writer.Finish();
  output.Commit();
}

}  // namespace kvhost
