// PNG output of soft surfaces: a known framebuffer survives a round trip and
// the same pixels always give the same file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/soft/PngFile.h"
#include "platform/soft/SoftPlatform.h"

namespace kv::platform {
namespace {

// Named per process too, so two runs of the tests never share a file.
std::string TempPath(const char* name) { return ::testing::TempDir() + std::to_string(getpid()) + "_" + name; }

// A file that cannot be opened gives an empty vector, so two missing files would compare equal;
// the caller first asserts that both writes succeeded.
std::vector<char> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PngFile, KnownFramebufferSurvivesARoundTrip) {
  SoftBitmap known(7, 5);
  // Unequal sides and a different formula for each colour make swapped axes or channels visible.
  // The mask matters only for blue: at x = 6, y = 4 the product 312 wraps to 56.
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) known.SetPixel(x, y, Rgb(x * 36, y * 60, (x * y * 13) & 0xFF));
  const std::string first = TempPath("kv_png_1.png"), second = TempPath("kv_png_2.png");
  ASSERT_TRUE(WritePng(known, first.c_str()));
  SoftBitmap read;
  ASSERT_TRUE(ReadPng(first.c_str(), read));
  EXPECT_EQ(read.width, 7);
  EXPECT_EQ(read.height, 5);
  EXPECT_EQ(read.rgb, known.rgb);
  // Writing the picture that was read back shows that the file depends on the pixels alone, not on
  // which bitmap object holds them.
  ASSERT_TRUE(WritePng(read, second.c_str()));
  EXPECT_EQ(Bytes(first), Bytes(second));
  std::remove(first.c_str());
  std::remove(second.c_str());
}

TEST(PngFile, FailuresAreReported) {
  SoftBitmap b;
  EXPECT_FALSE(ReadPng(TempPath("kv_png_missing.png").c_str(), b));
  EXPECT_FALSE(WritePng(SoftBitmap(2, 2), "/nonexistent-folder/x.png"));
  // A bitmap without pixels is refused even though the path itself could be written.
  EXPECT_FALSE(WritePng(SoftBitmap(), TempPath("kv_png_empty.png").c_str()));
}

TEST(PngFile, AWindowIsWrittenAsItsClientArea) {
  SoftPlatform soft;
  WindowClass c;
  c.name = "PNG_TEST";
  // Handles no message and paints nothing, which is enough here because only the picture's size is
  // checked.
  c.procedure = [](void*, WindowHandle, uint32_t, std::uintptr_t, std::intptr_t) -> std::intptr_t {
    return 0;
  };
  // The class has to be registered under the same name before a window can be created from it.
  ASSERT_TRUE(soft.RegisterWindowClass(c));
  WindowDescription d;
  d.className = "PNG_TEST";
  d.width = 30;
  d.height = 20;
  const WindowHandle w = soft.CreatePopupWindow(d);
  const std::string path = TempPath("kv_png_window.png");
  ASSERT_TRUE(soft.WriteWindowPng(w, path.c_str()));
  SoftBitmap read;
  ASSERT_TRUE(ReadPng(path.c_str(), read));
  // The file has exactly the size asked for in the description, with no frame or caption added.
  EXPECT_EQ(read.width, 30);
  EXPECT_EQ(read.height, 20);
  std::remove(path.c_str());
}

}  // namespace
}  // namespace kv::platform
