// Colour values and screen units shared by the grids, text boxes and
// pictures of the windows.  Colours are whole numbers: a plain value is
// 0x00BBGGRR (so 0xFF0000 is blue), a value with the top bit set
// names a system colour that follows the user's colour scheme.
#pragma once

#include <cstdint>

namespace qsr {

// Screen geometry is kept in twips; the program counts 15 twips a pixel.
inline constexpr int32_t kTwipsPerPixel = 15;

inline constexpr uint32_t kColorSystemFlag = 0x80000000u;

inline constexpr uint32_t kColorActiveCaption = 0x80000002u;
inline constexpr uint32_t kColorWindowBackground = 0x80000005u;
inline constexpr uint32_t kColorWindowText = 0x80000008u;
inline constexpr uint32_t kColorAppWorkspace = 0x8000000Cu;
inline constexpr uint32_t kColorHighlight = 0x8000000Du;
inline constexpr uint32_t kColorHighlightText = 0x8000000Eu;
inline constexpr uint32_t kColorButtonFace = 0x8000000Fu;
inline constexpr uint32_t kColorButtonShadow = 0x80000010u;
inline constexpr uint32_t kColorGrayText = 0x80000011u;
inline constexpr uint32_t kColorButtonText = 0x80000012u;

inline constexpr uint32_t kColorWhite = 0xFFFFFFu;
inline constexpr uint32_t kColorRed = 0x0000FFu;
inline constexpr uint32_t kColorBlue = 0xFF0000u;
// Background of a box that must be filled in.
inline constexpr uint32_t kColorRequired = 0xC0FFFFu;

inline constexpr bool IsSystemColor(uint32_t color) { return (color & kColorSystemFlag) != 0; }

}  // namespace qsr
