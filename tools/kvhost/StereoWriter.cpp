/*
 * Writes 24-bit stereo either through libsndfile or, for an output that cannot seek, as raw WAV
 * bytes behind a header built here. The constructor picks the route, and a null file_ marks the
 * raw one from then on. Each Write clips its samples and checks the running total against the
 * container's limit. Finish must follow the last Write, because errors in completing the file are
 * reported there and not by the destructor.
 */
#include "tools/kvhost/StereoWriter.h"

#include <algorithm>

#include "tools/kvhost/Failure.h"

namespace kvhost {

namespace {

constexpr int32_t kFullScale = 8388607;
constexpr uint32_t kBytesPerFrame = 6;
constexpr uint32_t kWavHeaderBytes = 44;

std::string Extension(const std::string& path) {
  auto dot = path.rfind('.');
  auto slash = path.rfind('/');
  // A dot before the last slash belongs to a directory: "out.d/take" has no extension, while
  // "Take.WAV" gives "wav".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string e = path.substr(dot + 1);
  std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return std::tolower(c); });
  return e;
}

// Lowest byte first. Negative samples keep their two's complement form: -2 in three bytes is FE FF
// FF.
void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

int ContainerOf(const std::string& path) {
  const std::string e = Extension(path);
  if (e == "wav") return SF_FORMAT_WAV;
  if (e == "flac") return SF_FORMAT_FLAC;
  if (e == "aiff" || e == "aif") return SF_FORMAT_AIFF;
  if (e == "w64") return SF_FORMAT_W64;
  if (e == "caf") return SF_FORMAT_CAF;
  FailArgument(path + ": unknown output type \"." + e + "\" (use .wav, .flac, .aiff, .w64 or .caf)");
}

StereoWriter::StereoWriter(OutputFile& output, uint32_t sampleRate, std::optional<int64_t> plannedFrames)
    : output_(output) {
  SF_INFO info{};
  info.samplerate = static_cast<int>(sampleRate);
  info.channels = 2;
  info.format = ContainerOf(output.Path()) | SF_FORMAT_PCM_24;
  if (!sf_format_check(&info)) Fail(output.Path() + ": this container cannot hold 24-bit stereo at this rate");
  const int container = info.format & SF_FORMAT_TYPEMASK;
  sizesAre32Bit_ = container == SF_FORMAT_WAV || container == SF_FORMAT_AIFF;
  // A known length is checked before the first byte goes out, which also keeps the 32-bit sizes in
  // the stream header from wrapping.
  if (plannedFrames) CheckFits(*plannedFrames);
  if (!output.Seekable()) {
    StartWavStream(sampleRate, plannedFrames);
    return;
  }
  // SF_FALSE leaves the descriptor open when the library closes its handle, since it belongs to
  // the output.
  file_ = sf_open_fd(output.Descriptor(), SFM_WRITE, &info, SF_FALSE);
  if (file_ == nullptr) output.FailWriting(sf_strerror(nullptr));
}

StereoWriter::~StereoWriter() {
  if (file_ != nullptr) sf_close(file_);
}

void StereoWriter::CheckFits(int64_t frames) const {
  // The limit is (4294967295 - 44) / 6 = 715827875 frames; one more is refused.
  if (sizesAre32Bit_ && frames > (0xFFFFFFFFll - kWavHeaderBytes) / kBytesPerFrame)
    Fail(output_.Path() + ": " + std::to_string(frames) +
         " frames are more than this container holds (4 GB); use .w64 or .caf");
}

// The canonical 44-byte header of 24-bit PCM stereo, as the audio library
// writes it for a file.
void StereoWriter::StartWavStream(uint32_t sampleRate, std::optional<int64_t> plannedFrames) {
  if (ContainerOf(output_.Path()) != SF_FORMAT_WAV)
    Fail(output_.Path() + ": not a regular file, so only .wav can be streamed into it");
  const uint32_t dataBytes = plannedFrames ? static_cast<uint32_t>(*plannedFrames * kBytesPerFrame) : 0xFFFFFFFF;
  // The RIFF size leaves out its own tag and size field, 8 bytes: 1000 frames give 6000 data bytes
  // and 6036 here.
  const uint32_t riffBytes = plannedFrames ? kWavHeaderBytes - 8 + dataBytes : 0xFFFFFFFF;
  std::vector<uint8_t> header;
  const auto tag = [&](const char* fourBytes) { header.insert(header.end(), fourBytes, fourBytes + 4); };
  tag("RIFF");
  PutLe(header, riffBytes, 4);
  tag("WAVE");
  tag("fmt ");
  PutLe(header, 16, 4);  // the format chunk's size
  PutLe(header, 1, 2);   // integer PCM
  PutLe(header, 2, 2);   // channels
  PutLe(header, sampleRate, 4);
  PutLe(header, sampleRate * kBytesPerFrame, 4);
  PutLe(header, kBytesPerFrame, 2);
  PutLe(header, 24, 2);  // bits per sample
  tag("data");
  PutLe(header, dataBytes, 4);
  output_.Write(header);
}

void StereoWriter::Write(const int32_t* interleaved, size_t frames) {
  // Counted before the check, so a block that would cross the limit fails before any of it is
  // written. With no planned length this is the only size check.
  framesWritten_ += static_cast<int64_t>(frames);
  CheckFits(framesWritten_);
  block_.resize(2 * frames);
  // The file holds 24 bits; the module's samples are not limited to them.
  for (size_t i = 0; i < 2 * frames; ++i) block_[i] = std::clamp(interleaved[i], -kFullScale - 1, kFullScale);
  if (file_ == nullptr) {
    bytes_.clear();
    for (int sample : block_) PutLe(bytes_, static_cast<uint32_t>(sample), 3);
    output_.Write(bytes_);
    return;
  }
  // The library takes samples at 32-bit scale, so the 24 bits move to the top. After clipping, the
  // largest is 8388607 * 256 = 2147483392, which still fits an int.
  for (int& sample : block_) sample *= 256;
  const auto count = static_cast<sf_count_t>(frames);
  if (sf_writef_int(file_, block_.data(), count) != count) output_.FailWriting(sf_strerror(file_));
}

void StereoWriter::Finish() {
  if (file_ == nullptr) return;
  SNDFILE* file = file_;
  // Cleared before closing, so the destructor cannot close the handle again if the failure below
  // is raised; a second Finish does nothing.
  file_ = nullptr;
  if (const int closed = sf_close(file); closed != 0) output_.FailWriting(sf_error_number(closed));
}

}  // namespace kvhost
