// kv_skin_generator OUT_DIR [--preview PREVIEW_DIR]
//
// Draws the module's sixteen bitmaps and its cursor, checks every size
// against the resource table, and writes the BMP and CUR files, the resource
// script for the Windows build and the embedded table for the Linux build
// into OUT_DIR. With --preview it also writes PNG views of every bitmap and
// of the face with its controls switched, for looking at the skin.
#include <cstdio>
#include <cstring>
#include <string>

#include "resources/SkinGenerator.h"
#include "resources/SkinGeneratorFiles.h"
#include "resources/SkinGeneratorPreview.h"
#include "resources/SkinResources.h"

namespace {

using namespace kv;

skin::Canvas Draw(const char* name) {
  if (std::strcmp(name, "PlugIn_Main_Bit") == 0) return skin::DrawMainSkin();
  if (std::strcmp(name, "PlugIn_Back_6_Bit") == 0) return skin::DrawGraphBackground(0);
  if (std::strcmp(name, "PlugIn_Back_12_Bit") == 0) return skin::DrawGraphBackground(1);
  if (std::strcmp(name, "PlugIn_Back_24_Bit") == 0) return skin::DrawGraphBackground(2);
  return skin::DrawStateBitmap(name);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && !(argc == 4 && std::strcmp(argv[2], "--preview") == 0)) {
    std::fprintf(stderr, "usage: kv_skin_generator OUT_DIR [--preview PREVIEW_DIR]\n");
    return 2;
  }
  const std::string out = std::string(argv[1]) + "/";
  std::vector<skin::ResourceFile> files;
  skin::PreviewSet previews;
  for (const resources::BitmapResource& r : resources::kBitmapResources) {
    skin::Canvas canvas = Draw(r.name);
    if (canvas.Width() != r.width || canvas.Height() != r.height) {
      std::fprintf(stderr, "kv_skin_generator: %s is %d x %d, not %d x %d\n", r.name,
                   canvas.Width(), canvas.Height(), r.width, r.height);
      return 1;
    }
    files.push_back({r.name, false, std::string(r.name) + ".bmp", skin::BmpFileBytes(canvas.Bits())});
    previews.bitmaps.emplace_back(r.name, canvas.Bits());
  }
  const skin::CursorMasks cursor = skin::DrawPlusMinusCursor();
  files.push_back({resources::kCursorResourceName, true,
                   std::string(resources::kCursorResourceName) + ".cur",
                   skin::CurFileBytes(cursor, resources::kCursorHotSpotX, resources::kCursorHotSpotY)});
  previews.cursor = cursor;

  bool ok = true;
  for (const skin::ResourceFile& f : files) ok = skin::WriteFile(out + f.fileName, f.bytes) && ok;
  ok = skin::WriteFile(out + "KarveloEqualizer.rc",
                       skin::ResourceScript(files, "KarveloEqualizer.manifest")) && ok;
  ok = skin::WriteFile(out + "EmbeddedResourceData.cpp", skin::EmbeddedSource(files)) && ok;
  if (argc == 4) ok = skin::WritePreviews(previews, argv[3]) && ok;
  if (!ok) {
    std::fprintf(stderr, "kv_skin_generator: cannot write into %s\n", out.c_str());
    return 1;
  }
  return 0;
}
