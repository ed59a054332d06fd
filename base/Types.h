#pragma once
// Geometry, input and colour types shared by the portable core and the
// Windows controls. No <windows.h> here: the layout and scroll arithmetic use
// these types in native builds too.

#include <cstdint>

namespace zw {

struct TPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Right and bottom are exclusive, as in the Windows rectangle convention.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    bool Contains(TPoint p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

constexpr TRect Rect(int left, int top, int right, int bottom) { return TRect{left, top, right, bottom}; }
constexpr TRect Bounds(int left, int top, int width, int height) { return TRect{left, top, left + width, top + height}; }

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

using TShiftState = unsigned;
constexpr TShiftState ssShift = 1u << 0;
constexpr TShiftState ssAlt = 1u << 1;
constexpr TShiftState ssCtrl = 1u << 2;
constexpr TShiftState ssLeft = 1u << 3;
constexpr TShiftState ssRight = 1u << 4;
constexpr TShiftState ssMiddle = 1u << 5;
constexpr TShiftState ssDouble = 1u << 6;

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// 0x00BBGGRR for a fixed colour; 0x80000000 | index for a system colour that
// follows the user's colour scheme (index as for GetSysColor).
using TColor = std::int32_t;

constexpr TColor RGBColor(int r, int g, int b)
{
    return static_cast<TColor>((static_cast<unsigned>(b & 0xFF) << 16) | (static_cast<unsigned>(g & 0xFF) << 8) |
                               static_cast<unsigned>(r & 0xFF));
}
constexpr int GetRed(TColor c) { return static_cast<int>(static_cast<unsigned>(c) & 0xFF); }
constexpr int GetGreen(TColor c) { return static_cast<int>((static_cast<unsigned>(c) >> 8) & 0xFF); }
constexpr int GetBlue(TColor c) { return static_cast<int>((static_cast<unsigned>(c) >> 16) & 0xFF); }

constexpr unsigned clSystemColorFlag = 0x80000000u;
constexpr TColor SystemColor(int index) { return static_cast<TColor>(clSystemColorFlag | static_cast<unsigned>(index)); }
constexpr bool IsSystemColor(TColor c) { return (static_cast<unsigned>(c) & clSystemColorFlag) != 0; }

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
// "No colour": transparent where a colour may be omitted.
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

// System colours (indices of GetSysColor).
constexpr TColor clScrollBar = SystemColor(0);
constexpr TColor clBackground = SystemColor(1);
constexpr TColor clActiveCaption = SystemColor(2);
constexpr TColor clInactiveCaption = SystemColor(3);
constexpr TColor clMenu = SystemColor(4);
constexpr TColor clWindow = SystemColor(5);
constexpr TColor clWindowFrame = SystemColor(6);
constexpr TColor clMenuText = SystemColor(7);
constexpr TColor clWindowText = SystemColor(8);
constexpr TColor clCaptionText = SystemColor(9);
constexpr TColor clHighlight = SystemColor(13);
constexpr TColor clHighlightText = SystemColor(14);
constexpr TColor clBtnFace = SystemColor(15);
constexpr TColor clBtnShadow = SystemColor(16);
constexpr TColor clGrayText = SystemColor(17);
constexpr TColor clBtnText = SystemColor(18);
constexpr TColor clBtnHighlight = SystemColor(20);
constexpr TColor cl3DDkShadow = SystemColor(21);
constexpr TColor cl3DLight = SystemColor(22);
constexpr TColor clInfoText = SystemColor(23);
constexpr TColor clInfoBk = SystemColor(24);

// Font styles, combined as bit flags.
using TFontStyles = unsigned;
constexpr TFontStyles fsBold = 1u << 0;
constexpr TFontStyles fsItalic = 1u << 1;
constexpr TFontStyles fsUnderline = 1u << 2;
constexpr TFontStyles fsStrikeOut = 1u << 3;

enum TBrushStyle { bsSolid, bsClear };
enum TPenStyle { psSolid, psDash, psDot, psClear };
// pmNotXor: each pixel becomes NOT (pen XOR screen); with a black pen every
// pixel is inverted and a second identical drawing restores it.
enum TPenMode { pmCopy, pmNotXor, pmXor, pmNot };

} // namespace zw
