// The module's resources by name: the sixteen skin bitmaps in the order they
// are loaded, with the sizes the layout is built on, and the drag cursor.
// The generator draws exactly these, the resource script names them, and
// start-up loads them in this order.
#pragma once

namespace kv::resources {

struct BitmapResource {
  const char* name;
  int width;
  int height;
};

inline constexpr int kBitmapResourceCount = 16;

inline constexpr BitmapResource kBitmapResources[kBitmapResourceCount] = {
    {"PlugIn_Main_Bit", 642, 370},
    {"PlugIn_Bypass_Btn_Bit", 52, 28},
    {"PlugIn_Options_Btn_Bit", 52, 28},
    {"PlugIn_Meter_Bit", 3, 118},
    {"PlugIn_B2_6_LR_Button_Bit", 28, 21},
    {"PlugIn_B2_6_M_Button_Bit", 28, 21},
    {"PlugIn_B2_6_S_Button_Bit", 28, 21},
    {"PlugIn_B2_6_L_Button_Bit", 28, 21},
    {"PlugIn_B2_6_R_Button_Bit", 28, 21},
    {"PlugIn_B2_6_Type_Button_Bit", 27, 20},
    {"PlugIn_HQ_On_Button_Bit", 41, 16},
    {"PlugIn_B_Button_Bit", 35, 17},
    {"PlugIn_Tracklink_Btn_Bit", 66, 26},
    {"PlugIn_Back_6_Bit", 537, 150},
    {"PlugIn_Back_12_Bit", 537, 150},
    {"PlugIn_Back_24_Bit", 537, 150},
};

// The meter strip's rows: the clip mark from row 1, the bar of level L on
// rows 116 - L .. 115; the editor copies them where the layout puts them.
inline constexpr int kMeterStripClipRow = 1;
inline constexpr int kMeterStripRowBelowBar = 116;

inline constexpr const char* kCursorResourceName = "Plus_Minus_Cursor";
inline constexpr int kCursorSize = 32;
inline constexpr int kCursorHotSpotX = 15;
inline constexpr int kCursorHotSpotY = 15;

}  // namespace kv::resources
