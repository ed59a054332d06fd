#include "ui/Graphics_win.h"

#include "base/Exception.h"
#include "base/WinString_win.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <vector>

namespace zw {

namespace {


int Len(std::u16string_view s) { return static_cast<int>(std::min<size_t>(s.size(), INT_MAX)); }

// One counter serves all bitmaps, so no two changes share a number, even on different bitmaps. The
// first number is 1.
std::uint64_t NextGeneration()
{
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

int Rop2(TPenMode mode)
{
    switch (mode) {
    case pmNotXor: return R2_NOTXORPEN;
    case pmXor: return R2_XORPEN;
    case pmNot: return R2_NOT;
    case pmCopy: break;
    }
    return R2_COPYPEN;
}

} // namespace

COLORREF ColorToRGB(TColor color)
{
    // A system colour carries its GetSysColor index in the low byte: 0x0F there asks for index 15.
    if (IsSystemColor(color))
        return ::GetSysColor(static_cast<int>(static_cast<unsigned>(color) & 0xFF));
    return static_cast<COLORREF>(color) & 0x00FFFFFFu;
}

// --- TGraphicsObject -------------------------------------------------------

void TGraphicsObject::Changed(bool handleChanged)
{
    // The old handle lives until the change handlers have moved their users
    // (a control's WM_SETFONT) to the new one.
    TGdiHandle<HGDIOBJ> old;
    if (handleChanged && FHandle) {
        if (FCanvas)
            FCanvas->Deselect(FHandle.get());
        old = std::move(FHandle);
    }
    if (OnChange)
        OnChange(this);
}

// Drops the object without calling OnChange, since the attributes are the same. Deselect comes
// first because GDI does not delete a pen or brush that a DC still holds.
void TGraphicsObject::DropHandle()
{
    if (FCanvas)
        FCanvas->Deselect(FHandle.get());
    FHandle.reset();
}

// --- TFont -------------------------------------------------------------------

TFont::~TFont() = default;

void TFont::SetName(std::u16string name)
{
    // An equal value stops here, so it neither costs a new font nor calls OnChange. The other
    // setters follow the same rule.
    if (name == FName)
        return;
    FName = std::move(name);
    Changed(true);
}

void TFont::SetHeight(int height)
{
    if (height == FHeight)
        return;
    FHeight = height;
    Changed(true);
}

void TFont::SetColor(TColor color)
{
    if (color == FColor)
        return;
    FColor = color;
    // The colour is a DC setting that RequireFont applies, so the font object stays.
    Changed(false);
}

void TFont::SetStyle(TFontStyles style)
{
    if (style == FStyle)
        return;
    FStyle = style;
    Changed(true);
}

void TFont::SetPitch(TFontPitch pitch)
{
    if (pitch == FPitch)
        return;
    FPitch = pitch;
    Changed(true);
}

void TFont::Assign(const TFont& source)
{
    if (&source == this)
        return;
    // One Changed call covers all the attributes. If only the colour differs, shape is false and
    // the font object is kept.
    bool shape = source.FName != FName || source.FHeight != FHeight || source.FStyle != FStyle ||
                 source.FPitch != FPitch;
    if (!shape && source.FColor == FColor)
        return;
    FName = source.FName;
    FHeight = source.FHeight;
    FStyle = source.FStyle;
    FPitch = source.FPitch;
    FColor = source.FColor;
    Changed(shape);
}

HFONT TFont::Handle()
{
    if (!CachedHandle()) {
        LOGFONTW lf{};
        // LOGFONT reads a negative height as character height without internal leading and a
        // positive one as cell height, so FHeight 13 asks for characters of 13 units and FHeight
        // -13 for a cell of 13.
        lf.lfHeight = -FHeight;
        lf.lfWeight = (FStyle & fsBold) ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = (FStyle & fsItalic) ? TRUE : FALSE;
        lf.lfUnderline = (FStyle & fsUnderline) ? TRUE : FALSE;
        lf.lfStrikeOut = (FStyle & fsStrikeOut) ? TRUE : FALSE;
        lf.lfCharSet = DEFAULT_CHARSET;
        lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
        lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
        lf.lfQuality = DEFAULT_QUALITY;
        lf.lfPitchAndFamily = FPitch == TFontPitch::Fixed ? FIXED_PITCH | FF_MODERN : DEFAULT_PITCH | FF_DONTCARE;
        // LF_FACESIZE is 32, so at most 31 characters are copied and the terminator always fits.
        size_t n = std::min<size_t>(FName.size(), LF_FACESIZE - 1);
        std::copy_n(FName.data(), n, reinterpret_cast<char16_t*>(lf.lfFaceName));
        lf.lfFaceName[n] = 0;
        HFONT h = ::CreateFontIndirectW(&lf);
        if (!h)
            throw EOutOfMemory();
        SetCachedHandle(h);
    }
    return static_cast<HFONT>(CachedHandle());
}

// --- TBrush ------------------------------------------------------------------

TBrush::~TBrush() = default;

void TBrush::SetColor(TColor color)
{
    if (color == FColor)
        return;
    FColor = color;
    // A pattern brush ignores the colour; its handle stays.
    Changed(FBitmap == nullptr);
}

void TBrush::SetStyle(TBrushStyle style)
{
    if (style == FStyle)
        return;
    FStyle = style;
    Changed(true);
}

void TBrush::SetBitmap(TBitmap* bitmap)
{
    if (bitmap == FBitmap)
        return;
    // The brush keeps just the pointer, so the bitmap must live as long as the brush uses it.
    FBitmap = bitmap;
    Changed(true);
}

void TBrush::Assign(const TBrush& source)
{
    if (&source == this)
        return;
    if (source.FColor == FColor && source.FStyle == FStyle && source.FBitmap == FBitmap)
        return;
    FColor = source.FColor;
    FStyle = source.FStyle;
    FBitmap = source.FBitmap;
    Changed(true);
}

HBRUSH TBrush::Handle()
{
    // The stock brush is returned without being cached, since the system owns it. A bitmap wins
    // over bsClear.
    if (FStyle == bsClear && !FBitmap)
        return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    // A pattern brush holds the picture as it was when the brush was made, so a newer generation
    // calls for a new brush.
    if (CachedHandle() && FBitmap && FBitmap->Generation() != FBitmapGeneration)
        DropHandle();
    if (!CachedHandle()) {
        HBRUSH h = nullptr;
        // Handle also takes the bitmap out of its canvas's DC. An empty bitmap gives null, and the
        // brush falls back to its plain colour.
        if (FBitmap && FBitmap->Handle()) {
            h = ::CreatePatternBrush(FBitmap->Handle());
            FBitmapGeneration = FBitmap->Generation();
        } else {
            h = ::CreateSolidBrush(ColorToRGB(FColor));
        }
        if (!h)
            throw EOutOfMemory();
        SetCachedHandle(h);
    }
    return static_cast<HBRUSH>(CachedHandle());
}

// --- TPen ----------------------------------------------------------------------

TPen::~TPen() = default;

void TPen::SetColor(TColor color)
{
    if (color == FColor)
        return;
    FColor = color;
    Changed(true);
}

void TPen::SetStyle(TPenStyle style)
{
    if (style == FStyle)
        return;
    FStyle = style;
    Changed(true);
}

void TPen::SetMode(TPenMode mode)
{
    if (mode == FMode)
        return;
    FMode = mode;
    // The mode is a DC setting (ROP2), not part of the pen object.
    Changed(false);
}

void TPen::SetWidth(int width)
{
    if (width == FWidth)
        return;
    FWidth = width;
    Changed(true);
}

void TPen::Assign(const TPen& source)
{
    if (&source == this)
        return;
    bool shape = source.FColor != FColor || source.FStyle != FStyle || source.FWidth != FWidth;
    if (!shape && source.FMode == FMode)
        return;
    FColor = source.FColor;
    FStyle = source.FStyle;
    FWidth = source.FWidth;
    FMode = source.FMode;
    Changed(shape);
}

HPEN TPen::Handle()
{
    if (!CachedHandle()) {
        int style = PS_SOLID;
        switch (FStyle) {
        case psDash: style = PS_DASH; break;
        case psDot: style = PS_DOT; break;
        case psClear: style = PS_NULL; break;
        case psSolid: break;
        }
        HPEN h = ::CreatePen(style, FWidth, ColorToRGB(FColor));
        if (!h)
            throw EOutOfMemory();
        SetCachedHandle(h);
    }
    return static_cast<HPEN>(CachedHandle());
}

// --- TCanvas -------------------------------------------------------------------

TCanvas::TCanvas()
{
    FFont.FCanvas = this;
    FBrush.FCanvas = this;
    FPen.FCanvas = this;
}

TCanvas::~TCanvas()
{
    FreeHandle();
}

HDC TCanvas::Handle()
{
    if (!FHandle)
        CreateHandle();
    return FHandle;
}

void TCanvas::SetHandle(HDC dc)
{
    if (dc == FHandle)
        return;
    FreeHandle();
    if (dc)
        AttachOwned(dc);
}

void TCanvas::AttachOwned(HDC dc)
{
    FHandle = dc;
    // The DC's state and its objects are recorded before anything is selected, so that FreeHandle
    // can hand the DC back as it came.
    FSavedState = ::SaveDC(dc);
    FOrigFont = FSelFont = ::GetCurrentObject(dc, OBJ_FONT);
    FOrigBrush = FSelBrush = ::GetCurrentObject(dc, OBJ_BRUSH);
    FOrigPen = FSelPen = ::GetCurrentObject(dc, OBJ_PEN);
}

void TCanvas::FreeHandle()
{
    if (!FHandle)
        return;
    // The DC's own objects go back in first, so none of the canvas's tools stays selected and each
    // can be deleted later. The DC itself is not deleted here; that is left to its owner.
    if (FSelFont != FOrigFont)
        ::SelectObject(FHandle, FOrigFont);
    if (FSelBrush != FOrigBrush)
        ::SelectObject(FHandle, FOrigBrush);
    if (FSelPen != FOrigPen)
        ::SelectObject(FHandle, FOrigPen);
    if (FSavedState)
        ::RestoreDC(FHandle, FSavedState);
    FHandle = nullptr;
    FSavedState = 0;
    FOrigFont = FOrigBrush = FOrigPen = nullptr;
    FSelFont = FSelBrush = FSelPen = nullptr;
}

void TCanvas::Deselect(HGDIOBJ h)
{
    if (!FHandle || !h)
        return;
    if (h == FSelFont) {
        ::SelectObject(FHandle, FOrigFont);
        // Recording the original makes the next Require call select again; a new object may reuse
        // the old handle value, which would otherwise pass for selected.
        FSelFont = FOrigFont;
    }
    if (h == FSelBrush) {
        ::SelectObject(FHandle, FOrigBrush);
        FSelBrush = FOrigBrush;
    }
    if (h == FSelPen) {
        ::SelectObject(FHandle, FOrigPen);
        FSelPen = FOrigPen;
    }
}

HDC TCanvas::RequireHandle()
{
    HDC dc = Handle();
    if (!dc)
        throw std::logic_error("a canvas drawn on without a device context");
    return dc;
}

void TCanvas::RequireFont()
{
    HDC dc = RequireHandle();
    HGDIOBJ h = FFont.Handle();
    // The font is selected only when its handle differs, but the text colour is set each time, as
    // it can change without a new handle.
    if (h != FSelFont) {
        ::SelectObject(dc, h);
        FSelFont = h;
    }
    ::SetTextColor(dc, ColorToRGB(FFont.Color()));
}

void TCanvas::RequireBrush()
{
    HDC dc = RequireHandle();
    HGDIOBJ h = FBrush.Handle();
    // The background colour and mode set below fill the cells behind text and the gaps in dashed
    // lines; bsClear leaves both open.
    if (h != FSelBrush) {
        ::SelectObject(dc, h);
        FSelBrush = h;
    }
    ::SetBkColor(dc, ColorToRGB(FBrush.Color()));
    ::SetBkMode(dc, FBrush.Style() == bsClear ? TRANSPARENT : OPAQUE);
}

void TCanvas::RequirePen()
{
    HDC dc = RequireHandle();
    HGDIOBJ h = FPen.Handle();
    if (h != FSelPen) {
        ::SelectObject(dc, h);
        FSelPen = h;
    }
    ::SetROP2(dc, Rop2(FPen.Mode()));
}

void TCanvas::FillRect(const TRect& r)
{
    RequireBrush();
    RECT rc = ToRECT(r);
    ::FillRect(FHandle, &rc, FBrush.Handle());
}

void TCanvas::FrameRect(const TRect& r)
{
    RequireBrush();
    RECT rc = ToRECT(r);
    ::FrameRect(FHandle, &rc, FBrush.Handle());
}

void TCanvas::TextRect(const TRect& r, int x, int y, std::u16string_view text)
{
    RequireFont();
    RequireBrush();
    RECT rc = ToRECT(r);
    // Three backgrounds: a bitmap brush paints the rectangle with its pattern, a plain one lets
    // ETO_OPAQUE fill it, and bsClear leaves what is there. The text is clipped to the rectangle
    // in all three.
    UINT options = ETO_CLIPPED;
    if (FBrush.Bitmap()) {
        // ETO_OPAQUE would fill with the plain background colour, not the pattern.
        ::FillRect(FHandle, &rc, FBrush.Handle());
        ::SetBkMode(FHandle, TRANSPARENT);
    } else if (FBrush.Style() != bsClear) {
        options |= ETO_OPAQUE;
    }
    ::ExtTextOutW(FHandle, x, y, options, &rc, W(text), static_cast<UINT>(Len(text)), nullptr);
}

void TCanvas::TextOut(int x, int y, std::u16string_view text)
{
    RequireFont();
    RequireBrush();
    ::ExtTextOutW(FHandle, x, y, 0, nullptr, W(text), static_cast<UINT>(Len(text)), nullptr);
}

void TCanvas::DrawText(const TRect& r, std::u16string_view text, UINT format)
{
    RequireFont();
    RequireBrush();
    RECT rc = ToRECT(r);
    ::DrawTextW(FHandle, W(text), Len(text), &rc, format);
}

TPoint TCanvas::TextExtent(std::u16string_view text)
{
    RequireFont();
    SIZE size{};
    ::GetTextExtentPoint32W(FHandle, W(text), Len(text), &size);
    return TPoint{size.cx, size.cy};
}

int TCanvas::TextWidth(std::u16string_view text) { return TextExtent(text).X; }

int TCanvas::TextHeight(std::u16string_view text) { return TextExtent(text).Y; }

void TCanvas::Rectangle(int left, int top, int right, int bottom)
{
    // The pen draws the outline and the brush fills it; right and bottom are exclusive, so 0, 0,
    // 10, 10 covers pixels 0 to 9.
    RequirePen();
    RequireBrush();
    ::Rectangle(FHandle, left, top, right, bottom);
}

void TCanvas::Ellipse(int left, int top, int right, int bottom)
{
    RequirePen();
    RequireBrush();
    ::Ellipse(FHandle, left, top, right, bottom);
}

void TCanvas::Polygon(const TPoint* points, int count)
{
    RequirePen();
    RequireBrush();
    std::vector<POINT> pts(static_cast<size_t>(std::max(count, 0)));
    for (size_t i = 0; i < pts.size(); ++i)
        pts[i] = POINT{points[i].X, points[i].Y};
    ::Polygon(FHandle, pts.data(), count);
}

void TCanvas::Polyline(const TPoint* points, int count)
{
    RequirePen();
    std::vector<POINT> pts(static_cast<size_t>(std::max(count, 0)));
    for (size_t i = 0; i < pts.size(); ++i)
        pts[i] = POINT{points[i].X, points[i].Y};
    ::Polyline(FHandle, pts.data(), count);
}

void TCanvas::MoveTo(int x, int y)
{
    ::MoveToEx(RequireHandle(), x, y, nullptr);
}

void TCanvas::LineTo(int x, int y)
{
    // Draws from the DC's current position and leaves out the end pixel. That position lives in
    // the DC, so it is lost when the canvas gives the DC up.
    RequirePen();
    ::LineTo(FHandle, x, y);
}

TPoint TCanvas::PenPos()
{
    POINT p{};
    ::GetCurrentPositionEx(RequireHandle(), &p);
    return TPoint{p.x, p.y};
}

void TCanvas::DrawFocusRect(const TRect& r)
{
    HDC dc = RequireHandle();
    // The dotted pattern maps to the text and background colours: black on
    // white makes it a pure inversion whatever the canvas last drew with.
    COLORREF text = ::SetTextColor(dc, RGB(0, 0, 0));
    COLORREF back = ::SetBkColor(dc, RGB(255, 255, 255));
    RECT rc = ToRECT(r);
    ::DrawFocusRect(dc, &rc);
    ::SetTextColor(dc, text);
    ::SetBkColor(dc, back);
}

void TCanvas::Draw(int x, int y, TBitmap& bitmap)
{
    // A bitmap is not copied onto itself, and an empty one has nothing to copy. Asking for its
    // canvas raises its generation, so a brush with this bitmap is rebuilt at its next use.
    if (&bitmap.Canvas() == this || bitmap.Width() <= 0 || bitmap.Height() <= 0)
        return;
    HDC dc = RequireHandle();
    ::BitBlt(dc, x, y, bitmap.Width(), bitmap.Height(), bitmap.Canvas().Handle(), 0, 0, SRCCOPY);
}

TRect TCanvas::ClipRect()
{
    RECT rc{};
    ::GetClipBox(RequireHandle(), &rc);
    return FromRECT(rc);
}

TColor TCanvas::Pixels(int x, int y)
{
    return static_cast<TColor>(::GetPixel(RequireHandle(), x, y));
}

void TCanvas::SetPixel(int x, int y, TColor color)
{
    ::SetPixelV(RequireHandle(), x, y, ColorToRGB(color));
}

// --- TBitmap -----------------------------------------------------------------

class TBitmap::TBitmapCanvas : public TCanvas {
public:
    explicit TBitmapCanvas(TBitmap& owner) : FOwner(owner) {}
    // Released here because FDc is gone by the time the base destructor runs, and FreeHandle needs
    // a live DC.
    ~TBitmapCanvas() override { Release(); }

    void Release()
    {
        // The order matters: the canvas restores the DC, the old bitmap goes back in, and only
        // then is the DC deleted. The canvas object stays usable; the next drawing call makes a
        // new DC.
        FreeHandle();
        if (FDc) {
            if (FOldBitmap)
                ::SelectObject(FDc.get(), FOldBitmap);
            FOldBitmap = nullptr;
            FDc.reset();
        }
    }

protected:
    void CreateHandle() override
    {
        TMemoryDc dc(::CreateCompatibleDC(nullptr));
        if (!dc)
            throw EOutOfMemory();
        // Selected before AttachOwned saves the DC's state, so RestoreDC leaves this bitmap in
        // place and Release takes it out itself.
        FOldBitmap = FOwner.FBitmap ? ::SelectObject(dc.get(), FOwner.FBitmap.get()) : nullptr;
        FDc = std::move(dc);
        AttachOwned(FDc.get());
        // A caller may have kept the canvas reference and draw again after Handle released the DC,
        // without going through Canvas(), so a new DC counts as a change too.
        FOwner.FGeneration = NextGeneration();
    }

private:
    TBitmap& FOwner;
    TMemoryDc FDc;
    HGDIOBJ FOldBitmap = nullptr;
};

TBitmap::TBitmap() : FGeneration(NextGeneration()) {}

TBitmap::~TBitmap()
{
    // The canvas's DC must let go of the bitmap before the bitmap is deleted.
    FCanvas.reset();
}

TCanvas& TBitmap::Canvas()
{
    if (!FCanvas)
        FCanvas = std::make_unique<TBitmapCanvas>(*this);
    // Whoever takes the canvas may draw on it.
    FGeneration = NextGeneration();
    return *FCanvas;
}

HBITMAP TBitmap::Handle()
{
    // A bitmap can be selected into only one DC at a time, so it is freed for the caller's use.
    // The handle still belongs to this object and is null while the size is empty.
    if (FCanvas)
        FCanvas->Release();
    return FBitmap.get();
}

void TBitmap::SetSize(int width, int height)
{
    // Negative sizes count as 0. A changed size throws the old picture away; nothing is copied
    // over.
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == FWidth && height == FHeight)
        return;
    if (FCanvas)
        FCanvas->Release();
    FBitmap.reset();
    FWidth = FHeight = 0;
    FGeneration = NextGeneration();
    if (width == 0 || height == 0)
        return;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height; // top-down
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP h = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!h)
        throw EOutOfMemory();
    FBitmap.reset(h);
    FWidth = width;
    FHeight = height;
}

// --- TImageList --------------------------------------------------------------

void TImageList::Deleter::operator()(HIMAGELIST h) const noexcept
{
    ::ImageList_Destroy(h);
}

TImageList::TImageList(TComponent* AOwner, int width, int height)
    : TComponent(AOwner), FWidth(width), FHeight(height)
{
    Recreate();
}

TImageList::~TImageList() = default;

void TImageList::Recreate()
{
    // 24-bit colour with a mask: GDI leaves the alpha bytes of 32-bit DIBs at
    // zero, which a 32-bit image list would take as fully transparent.
    HIMAGELIST h = ::ImageList_Create(FWidth, FHeight, ILC_COLOR24 | ILC_MASK, 4, 4);
    if (!h)
        throw EOutOfMemory();
    FHandle.reset(h);
}

void TImageList::SetSize(int width, int height)
{
    if (width == FWidth && height == FHeight)
        return;
    FWidth = width;
    FHeight = height;
    // An image list has one fixed image size, so the change starts an empty list and the images
    // must be added again.
    Recreate();
}

int TImageList::Count() const
{
    return ::ImageList_GetImageCount(FHandle.get());
}

int TImageList::Add(TBitmap& image, TBitmap* mask)
{
    HBITMAP maskHandle = mask ? mask->Handle() : nullptr;
    // The image count follows from the bitmap's width: a bitmap 48 pixels wide adds three images
    // to a list 16 wide, and index is that of the first. The list copies the pixels.
    int index = ::ImageList_Add(FHandle.get(), image.Handle(), maskHandle);
    if (index < 0)
        throw EOutOfMemory();
    return index;
}

int TImageList::AddMasked(TBitmap& image, TColor maskColor)
{
    // ImageList_AddMasked blackens the masked pixels of the bitmap it is
    // given; it works on a copy so the caller's picture stays as it was.
    TBitmap copy;
    copy.SetSize(image.Width(), image.Height());
    copy.Canvas().Draw(0, 0, image);
    // Handle takes the copy out of the DC that Draw used, which ImageList_AddMasked needs.
    int index = ::ImageList_AddMasked(FHandle.get(), copy.Handle(), ColorToRGB(maskColor));
    if (index < 0)
        throw EOutOfMemory();
    return index;
}

void TImageList::Clear()
{
    ::ImageList_Remove(FHandle.get(), -1);
}

void TImageList::Draw(TCanvas& canvas, int x, int y, int index)
{
    // An index out of range draws nothing, so -1 can stand for no image.
    if (index < 0 || index >= Count())
        return;
    ::ImageList_Draw(FHandle.get(), index, canvas.Handle(), x, y, ILD_NORMAL);
}

} // namespace zw
