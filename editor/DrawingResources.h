// The window-system objects the editor, the graph and the meters draw with:
// created once at start-up, deleted once at shutdown, never per drawing.
#pragma once

#include "platform/platform.h"

namespace kv {

// The sixteen skin bitmaps, in the order they are loaded.
enum SkinBitmap : int {
  kMainBit, kBypassBtnBit, kOptionsBtnBit, kMeterBit,
  kLRButtonBit, kMButtonBit, kSButtonBit, kLButtonBit, kRButtonBit,
  kTypeButtonBit, kHQOnButtonBit, kBButtonBit, kTracklinkBtnBit,
  kBack6Bit, kBack12Bit, kBack24Bit,
  kSkinBitmapCount,
};

const char* SkinBitmapName(int bitmap);

// The fourteen pens, in the order they are created.
enum SkinPen : int {
  kTrimHandlePen,
  kBand1Pen, kBand2Pen, kBand3Pen, kBand4Pen, kBand5Pen, kBand6Pen, kBand7Pen,
  kBandOffPen,
  kLRCurvePen, kLCurvePen, kRCurvePen, kMCurvePen, kSCurvePen,
  kSkinPenCount,
};

platform::Color SkinPenColor(int pen);

constexpr platform::Color kValueTextColor = 0x000000;
constexpr platform::Color kTrimTextColor = 0xB8CBBE;

struct DrawingResources {
  platform::BitmapHandle bitmaps[kSkinBitmapCount] = {};
  platform::Size bitmapSizes[kSkinBitmapCount] = {};
  platform::BrushHandle blackBrush = 0;
  platform::PenHandle pens[kSkinPenCount] = {};
  platform::FontHandle trimFont = 0;
  platform::CursorHandle plusMinusCursor = 0;

  // Loads the bitmaps (then reads their sizes), the brush, the pens and the
  // font; a failure leaves a null handle that every drawing survives.
  void Create(platform::Platform& p);
  void LoadCursor(platform::Platform& p);
  // The bitmaps, then the brush, pens, font and cursor, as shutdown wants them.
  void DeleteBitmaps(platform::Platform& p);
  void DeleteObjects(platform::Platform& p);
};

// The mode button bitmap of channel mode 1..5 (LR, L, R, M, S).
int ModeButtonBitmap(int mode);
// The pen of a channel mode's total (1..5).
int CurvePen(int mode);

}  // namespace kv
