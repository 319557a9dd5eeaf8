// How many frames a RIFF WAV file's data chunk says it holds. The audio
// library reads a file that ends early only as far as it goes, without
// saying so; comparing with this claim tells a truncated file apart.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kvhost {

// Nothing for anything but a readable RIFF WAV file with a format and a data
// chunk header (a stream of unknown length included).
std::optional<int64_t> WavDataClaim(const std::string& path);

}  // namespace kvhost
