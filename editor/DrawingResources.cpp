/*
 * Maps the skin's bitmap and pen numbers to resource names and colours, and creates and deletes
 * the shared drawing objects. Create fills the handle arrays by index, so a name or colour must
 * stand at its enumerator's position. The cursor is loaded separately but goes with the brush,
 * pens and font in DeleteObjects. A deleted handle is set to 0.
 */
#include "editor/DrawingResources.h"

namespace kv {
namespace {

const char* const kBitmapNames[kSkinBitmapCount] = {
    "PlugIn_Main_Bit",
    "PlugIn_Bypass_Btn_Bit",
    "PlugIn_Options_Btn_Bit",
    "PlugIn_Meter_Bit",
    "PlugIn_B2_6_LR_Button_Bit",
    "PlugIn_B2_6_M_Button_Bit",
    "PlugIn_B2_6_S_Button_Bit",
    "PlugIn_B2_6_L_Button_Bit",
    "PlugIn_B2_6_R_Button_Bit",
    "PlugIn_B2_6_Type_Button_Bit",
    "PlugIn_HQ_On_Button_Bit",
    "PlugIn_B_Button_Bit",
    "PlugIn_Tracklink_Btn_Bit",
    "PlugIn_Back_6_Bit",
    "PlugIn_Back_12_Bit",
    "PlugIn_Back_24_Bit",
};

// 0x00BBGGRR.
constexpr platform::Color kPenColors[kSkinPenCount] = {
    0x89F6FF,                                                  // trim handle
    0xFF00FF, 0x0080FF, 0x00FFFF, 0x00FF00, 0xFF0000, 0x800080, 0xFF80FF,  // bands 1..7
    0x8C8C8C,                                                  // a band that is off
    0x0000FF, 0xFF0000, 0xFF00FF, 0x00FFFF, 0x00FF00,          // LR, L, R, M, S totals
};

}  // namespace

const char* SkinBitmapName(int bitmap) { return kBitmapNames[bitmap]; }
platform::Color SkinPenColor(int pen) { return kPenColors[pen]; }

int ModeButtonBitmap(int mode) {
  // Modes run LR, L, R, M, S but the bitmaps run LR, M, S, L, R, hence a table: mode 2 gives
  // kLButtonBit (7), where counting on from kLRButtonBit would give kMButtonBit (5).
  constexpr int kByMode[6] = {-1, kLRButtonBit, kLButtonBit, kRButtonBit, kMButtonBit, kSButtonBit};
  return mode >= 1 && mode <= 5 ? kByMode[mode] : -1;
}

// The total pens do follow mode order, so mode 4 gives 9 + 4 - 1 = 12, kMCurvePen. The mode is not
// checked: 0 would give the band-off pen.
int CurvePen(int mode) { return kLRCurvePen + mode - 1; }

void DrawingResources::Create(platform::Platform& p) {
  for (int i = 0; i < kSkinBitmapCount; ++i) bitmaps[i] = p.LoadBitmapResource(kBitmapNames[i]);
  for (int i = 0; i < kSkinBitmapCount; ++i) bitmapSizes[i] = p.BitmapSize(bitmaps[i]);
  blackBrush = p.CreateSolidBrush(0x000000);
  for (int i = 0; i < kSkinPenCount; ++i) pens[i] = p.CreatePen(kPenColors[i]);
  trimFont = p.CreateTextFont("Times Roman", 12, 500);
}

void DrawingResources::LoadCursor(platform::Platform& p) {
  plusMinusCursor = p.LoadCursorResource("Plus_Minus_Cursor");
}

void DrawingResources::DeleteBitmaps(platform::Platform& p) {
  for (platform::BitmapHandle& b : bitmaps) {
    p.DeleteObject(b);
    b = 0;
  }
}

void DrawingResources::DeleteObjects(platform::Platform& p) {
  p.DeleteObject(blackBrush);
  blackBrush = 0;
  for (platform::PenHandle& pen : pens) {
    p.DeleteObject(pen);
    pen = 0;
  }
  p.DeleteObject(trimFont);
  trimFont = 0;
  p.DestroyCursor(plusMinusCursor);
  plusMinusCursor = 0;
}

}  // namespace kv
