// Runs the fuzzer's checks once on every file in the folders named, without
// the fuzzer: the test run replays the kept corpus and the seeds with the
// objects the build already has (and so under the sanitizers in their
// trees). A failed check stops the program on a trap; the file's name is
// printed first, so the input that failed is the last name shown.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

bool ReadAll(const fs::path& path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: kv_settings_replay DIR...\n");
    return 2;
  }
  int replayed = 0;
  for (int i = 1; i < argc; ++i) {
    std::error_code error;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(argv[i], error))
      if (entry.is_regular_file()) files.push_back(entry.path());
    if (error) {
      std::fprintf(stderr, "kv_settings_replay: %s: %s\n", argv[i], error.message().c_str());
      return 1;
    }
    if (files.empty()) {
      std::fprintf(stderr, "kv_settings_replay: %s: no inputs\n", argv[i]);
      return 1;
    }
    std::sort(files.begin(), files.end());
    std::vector<uint8_t> bytes;
    for (const fs::path& file : files) {
      if (!ReadAll(file, bytes)) {
        std::fprintf(stderr, "kv_settings_replay: %s: cannot read\n", file.c_str());
        return 1;
      }
      std::fprintf(stderr, "%s\n", file.c_str());
      LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
      ++replayed;
    }
  }
  std::printf("kv_settings_replay: %d inputs passed\n", replayed);
  return 0;
}
