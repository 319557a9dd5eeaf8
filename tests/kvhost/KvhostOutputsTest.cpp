// What kvhost's options do to what it writes, run by run: the mono signal
// on both channels, the codes the module sends its host logged one for one,
// the editor written every few buffers, and the response drawn with and
// without its bands. The module seeds its dither from the calendar time,
// held still here so that runs can be compared sample for sample.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/soft/PngFile.h"

namespace {

// The running test's own folder (ctest runs the tests side by side).
std::string kWork;

// Runs kvhost with `args` in the work folder; its stdout lands in out.txt,
// its stderr in err.txt.
int RunKvhost(const std::string& args) {
  const std::string command = "cd '" + kWork + "' && LD_PRELOAD='" KV_FIXED_TIME "' '" KVHOST "' " + args +
                              " >out.txt 2>err.txt";
  return std::system(command.c_str());
}

std::string Text(const std::string& name) {
  std::ifstream f(kWork + "/" + name);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& start) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(start, 0) == 0) lines.push_back(line);
  return lines;
}

// 24-bit samples of `channels` channels at 48 kHz, interleaved.
void WriteWav(const std::string& name, int channels, const std::vector<int>& samples) {
  SF_INFO info{};
  info.samplerate = 48000;
  info.channels = channels;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_24;
  SNDFILE* f = sf_open((kWork + "/" + name).c_str(), SFM_WRITE, &info);
  ASSERT_NE(f, nullptr) << name;
  sf_writef_int(f, samples.data(), static_cast<sf_count_t>(samples.size() / channels));
  sf_close(f);
}

std::vector<int> ReadStereoWav(const std::string& name) {
  SF_INFO info{};
  SNDFILE* f = sf_open((kWork + "/" + name).c_str(), SFM_READ, &info);
  EXPECT_NE(f, nullptr) << name;
  if (f == nullptr) return {};
  EXPECT_EQ(info.channels, 2) << name;
  std::vector<int> samples(static_cast<size_t>(info.frames * info.channels));
  sf_readf_int(f, samples.data(), info.frames);
  sf_close(f);
  return samples;
}

// A 997 Hz sine at -6 dBFS as 32-bit words of 24-bit samples.
std::vector<int> Sine(size_t frames) {
  std::vector<int> v(frames);
  for (size_t i = 0; i < frames; ++i)
    v[i] = static_cast<int>(std::lround(4194304.0 * std::sin(2 * 3.14159265358979 * 997.0 * i / 48000.0))) * 256;
  return v;
}

kv::platform::SoftBitmap Png(const std::string& name) {
  kv::platform::SoftBitmap b;
  EXPECT_TRUE(kv::platform::ReadPng((kWork + "/" + name).c_str(), b)) << name;
  return b;
}

class Kvhost : public ::testing::Test {
 protected:
  void SetUp() override {
    kWork = std::string(KV_TEST_WORK) + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    ASSERT_EQ(std::system(("rm -rf '" + kWork + "' && mkdir -p '" + kWork + "'").c_str()), 0);
  }
};

// The mono file's samples reach both channels: the output is the one of a
// stereo file with the same samples on both, with a band on the left only,
// so the two channels come out different.
TEST_F(Kvhost, MonoToStereoProcessesTheMonoSignalOnBothChannels) {
  const std::vector<int> mono = Sine(9600);
  std::vector<int> twin;
  for (int s : mono) twin.insert(twin.end(), {s, s});
  WriteWav("mono.wav", 1, mono);
  WriteWav("twin.wav", 2, twin);
  const std::string eq = " --set b4Mode=L --set b4Gain=6.00 --set b4Freq=1k0";
  ASSERT_EQ(RunKvhost("process mono.wav from_mono.wav --mono-to-stereo" + eq), 0) << Text("err.txt");
  ASSERT_EQ(RunKvhost("process twin.wav from_twin.wav" + eq), 0) << Text("err.txt");
  const std::vector<int> fromMono = ReadStereoWav("from_mono.wav"), fromTwin = ReadStereoWav("from_twin.wav");
  ASSERT_EQ(fromMono.size(), twin.size());
  EXPECT_EQ(fromMono, fromTwin);
  double left = 0, right = 0;
  for (size_t i = 4800 * 2; i < fromMono.size(); i += 2) {
    left = std::fmax(left, std::abs(fromMono[i] / 256.0));
    right = std::fmax(right, std::abs(fromMono[i + 1] / 256.0));
  }
  EXPECT_NEAR(20 * std::log10(left / right), 6.0, 0.1) << "the peak on the left only";
}

// --verbose writes one line for each code the module sends its host's
// window, with its value, in order: the same codes the editor script's log
// shows. Without it nothing is written.
TEST_F(Kvhost, VerboseLogsEachCodeTheModuleSends) {
  std::ofstream(kWork + "/clicks.kvs") << "click left 140 220\nclick left 140 243\nclick left 140 243\n";
  ASSERT_EQ(RunKvhost("editor --script clicks.kvs --log --verbose"), 0) << Text("err.txt");
  std::vector<std::string> wanted;
  for (const std::string& line : LinesStartingWith(Text("out.txt"), "host ")) {
    unsigned code = 0;
    long value = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "host %u %ld", &code, &value), 2) << line;
    wanted.push_back("kvhost: SawFxExecuteFunction code " + std::to_string(code) + " value " + std::to_string(value));
  }
  ASSERT_GE(wanted.size(), 4u) << "code 16, then code 23 for each click";
  EXPECT_EQ(LinesStartingWith(Text("err.txt"), "kvhost: SawFxExecuteFunction"), wanted);

  ASSERT_EQ(RunKvhost("editor --script clicks.kvs --log"), 0) << Text("err.txt");
  EXPECT_EQ(Text("err.txt"), "");
  WriteWav("twin.wav", 2, std::vector<int>(2 * 4800));
  ASSERT_EQ(RunKvhost("process twin.wav out.wav --verbose"), 0);
  EXPECT_EQ(LinesStartingWith(Text("err.txt"), "kvhost: SawFxExecuteFunction"),
            std::vector<std::string>{"kvhost: SawFxExecuteFunction code 16 value 1"});
}

// Buffers 0, 3, 6, ... of a loud file show in numbered pictures of the
// editor with the run's settings: outside its meters each is the editor
// kvhost draws for the same settings, and the meters light with the sound.
TEST_F(Kvhost, EditorFramesShowTheEditorEveryFewBuffers) {
  std::vector<int> loud;
  for (int s : Sine(4800)) loud.insert(loud.end(), {s, s});
  WriteWav("loud.wav", 2, loud);
  const std::string eq = " --set b4Mode=LR --set b4Gain=6.00";
  ASSERT_EQ(RunKvhost("process loud.wav out.wav --buffer 480 --editor-frames frames --frame-every 3" + eq), 0)
      << Text("err.txt");
  ASSERT_EQ(RunKvhost("editor still.png" + eq), 0) << Text("err.txt");
  const kv::platform::SoftBitmap still = Png("still.png");
  // Ten buffers: 0, 3, 6 and 9.
  for (int n = 0; n < 4; ++n) {
    char name[64];
    std::snprintf(name, sizeof name, "frames/editor-%06d.png", n);
    SCOPED_TRACE(name);
    const kv::platform::SoftBitmap frame = Png(name);
    ASSERT_EQ(frame.width, 642);
    ASSERT_EQ(frame.height, 370);
    int lit = 0;
    for (int y = 0; y < 370; ++y)
      for (int x = 0; x < 642; ++x) {
        const bool meter = x >= 616 && x < 625 && y >= 239 && y < 342;
        if (meter) lit += frame.Pixel(x, y) != still.Pixel(x, y);
        else ASSERT_EQ(frame.Pixel(x, y), still.Pixel(x, y)) << x << ", " << y;
      }
    EXPECT_GT(lit, 100) << "the meters show the sound";
  }
  struct stat st;
  EXPECT_NE(stat((kWork + "/frames/editor-000004.png").c_str(), &st), 0) << "a fifth picture";
}

// The response at its default width: the plot runs from +6 dB at row 34 to
// -6 dB at row 849 and from 10 Hz at column 68 over 1498 columns to the
// graph's last. The totals are drawn in their modes' colours where the
// bands put them; --bands adds each band in its own colour, and only then.
TEST_F(Kvhost, ResponseDrawsTheTotalsAndWithBandsEachBand) {
  constexpr kv::platform::Color kLrTotal = 0x3C3CFF, kMTotal = 0x30FFFF, kB2 = 0x0080FF, kB4 = 0x00FF00;
  constexpr kv::platform::Color kOthers[] = {0xFF7830, 0xFF50FF, 0x40FF40, 0xFF00FF, 0x00FFFF, 0xFF0000, 0x800080,
                                             0xFF80FF};
  auto row = [](double db) { return 34 + (6 - db) * 815 / 12; };
  auto column = [](double hz) { return 68 + (std::log10(hz) - 1.0) / 0.0065 * 1498 / 508; };
  // Whether a pixel of `color` lies within `reach` pixels of (x, y).
  auto near = [](const kv::platform::SoftBitmap& b, kv::platform::Color color, double x, double y, int reach) {
    for (int dy = -reach; dy <= reach; ++dy)
      for (int dx = -reach; dx <= reach; ++dx)
        if (b.Pixel(static_cast<int>(std::lround(x)) + dx, static_cast<int>(std::lround(y)) + dy) == color) return true;
    return false;
  };
  auto count = [](const kv::platform::SoftBitmap& b, kv::platform::Color color) {
    int n = 0;
    for (int y = 0; y < b.height; ++y)
      for (int x = 0; x < b.width; ++x) n += b.Pixel(x, y) == color;
    return n;
  };
  const std::string eq = " --set b4Mode=LR --set b4Gain=4.00 --set b4Freq=1k0 --set b2Mode=M --set b2Gain=-3.00";
  ASSERT_EQ(RunKvhost("response plain.png" + eq), 0) << Text("err.txt");
  ASSERT_EQ(RunKvhost("response bands.png --bands" + eq), 0) << Text("err.txt");
  const kv::platform::SoftBitmap plain = Png("plain.png"), bands = Png("bands.png");
  ASSERT_EQ(plain.width, 1600);
  ASSERT_EQ(plain.height, 900);
  // +4 dB at 1 kHz on LR, the shelf's -3 dB at 20 Hz on M, 0 dB far from both.
  EXPECT_TRUE(near(plain, kLrTotal, column(1000), row(4), 2));
  EXPECT_TRUE(near(plain, kLrTotal, column(50), row(0), 2));
  EXPECT_TRUE(near(plain, kMTotal, column(20), row(-3), 8));
  EXPECT_TRUE(near(plain, kMTotal, column(5000), row(0), 2));
  EXPECT_FALSE(near(plain, kLrTotal, column(1000), row(0), 4));
  EXPECT_EQ(count(plain, kB2), 0);
  EXPECT_EQ(count(plain, kB4), 0);
  for (kv::platform::Color c : kOthers) EXPECT_EQ(count(plain, c), 0) << std::hex << c;
  // Dashed over their totals: a dash lies within 20 pixels of any column.
  EXPECT_TRUE(near(bands, kB4, column(1000), row(4), 20));
  EXPECT_TRUE(near(bands, kB2, column(20), row(-3), 20));
  EXPECT_GT(count(bands, kLrTotal), count(plain, kLrTotal) / 3);
  for (kv::platform::Color c : kOthers) EXPECT_EQ(count(bands, c), 0) << std::hex << c;
}

}  // namespace
