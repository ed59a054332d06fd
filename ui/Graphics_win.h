#pragma once
// Drawing on Windows device contexts: fonts, brushes, pens, the canvas that
// selects them lazily, memory bitmaps and image lists.
//
// Ownership: every GDI object is held by an owner whose deleter matches the
// call that made it. A canvas selects its font, brush and pen only when an
// operation needs them and puts the DC's own objects back before one of them
// is destroyed or the canvas lets go of the DC, so painting leaks nothing.

#include "base/Component.h"
#include "base/Object.h"
#include "base/Types.h"

#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace zw {

// Owned GDI handles. DeleteObject for objects from Create*; DeleteDC for DCs
// from CreateCompatibleDC; ReleaseDC pairs with GetDC and needs the window, so
// it is a class of its own.
struct GdiObjectDeleter {
    void operator()(HGDIOBJ h) const noexcept { ::DeleteObject(h); }
};
template <class H>
using TGdiHandle = std::unique_ptr<std::remove_pointer_t<H>, GdiObjectDeleter>;
using TFontHandle = TGdiHandle<HFONT>;
using TBrushHandle = TGdiHandle<HBRUSH>;
using TPenHandle = TGdiHandle<HPEN>;
using TBitmapHandle = TGdiHandle<HBITMAP>;
using TRegionHandle = TGdiHandle<HRGN>;

struct MemoryDcDeleter {
    void operator()(HDC dc) const noexcept { ::DeleteDC(dc); }
};
using TMemoryDc = std::unique_ptr<std::remove_pointer_t<HDC>, MemoryDcDeleter>;

// A window's DC from GetDC, released with ReleaseDC.
class TWindowDc {
public:
    explicit TWindowDc(HWND wnd) : FWnd(wnd), FDc(::GetDC(wnd)) {}
    ~TWindowDc()
    {
        if (FDc)
            ::ReleaseDC(FWnd, FDc);
    }
    TWindowDc(const TWindowDc&) = delete;
    TWindowDc& operator=(const TWindowDc&) = delete;
    HDC Get() const { return FDc; }

private:
    HWND FWnd;
    HDC FDc;
};

// An object selected into a DC for a scope; the previous one comes back.
class TSelectObject {
public:
    TSelectObject(HDC dc, HGDIOBJ object) : FDc(dc), FOld(::SelectObject(dc, object)) {}
    ~TSelectObject()
    {
        if (FOld)
            ::SelectObject(FDc, FOld);
    }
    TSelectObject(const TSelectObject&) = delete;
    TSelectObject& operator=(const TSelectObject&) = delete;

private:
    HDC FDc;
    HGDIOBJ FOld;
};

// A DC's state (clip, objects, modes) saved for a scope and restored after it.
class TSavedDc {
public:
    explicit TSavedDc(HDC dc) : FDc(dc), FSaved(::SaveDC(dc)) {}
    ~TSavedDc()
    {
        if (FSaved)
            ::RestoreDC(FDc, FSaved);
    }
    TSavedDc(const TSavedDc&) = delete;
    TSavedDc& operator=(const TSavedDc&) = delete;

private:
    HDC FDc;
    int FSaved;
};

inline RECT ToRECT(const TRect& r) { return RECT{r.Left, r.Top, r.Right, r.Bottom}; }
inline TRect FromRECT(const RECT& r) { return TRect{r.left, r.top, r.right, r.bottom}; }

// Resolves system colours through GetSysColor; fixed colours pass unchanged.
COLORREF ColorToRGB(TColor color);

class TCanvas;
class TBitmap;

// Base of fonts, brushes and pens: a lazily made, owned handle that is
// dropped (after the canvas using it has let go of it) whenever a property
// that shapes it changes.
class TGraphicsObject : public TObject {
public:
    TNotifyEvent OnChange;

protected:
    // The property changed; handleChanged: the GDI object must be made anew.
    void Changed(bool handleChanged);
    HGDIOBJ CachedHandle() const { return FHandle.get(); }
    void SetCachedHandle(HGDIOBJ h) { FHandle.reset(h); }
    // Lets the canvas deselect the handle, then deletes it.
    void DropHandle();

private:
    friend class TCanvas;
    TGdiHandle<HGDIOBJ> FHandle;
    TCanvas* FCanvas = nullptr; // canvas that may have the handle selected
};

enum class TFontPitch { Default, Fixed };

class TFont : public TGraphicsObject {
public:
    TFont() = default;
    ~TFont() override;

    const std::u16string& Name() const { return FName; }
    void SetName(std::u16string name);
    // Character height in pixels (LOGFONT lfHeight = -Height).
    int Height() const { return FHeight; }
    void SetHeight(int height);
    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles style);
    // Fixed: where the named font is missing, the system picks another
    // fixed-pitch one instead of any font at all.
    TFontPitch Pitch() const { return FPitch; }
    void SetPitch(TFontPitch pitch);

    void Assign(const TFont& source);
    HFONT Handle();

private:
    std::u16string FName = u"Tahoma";
    int FHeight = 11;
    TColor FColor = clWindowText;
    TFontStyles FStyle = 0;
    TFontPitch FPitch = TFontPitch::Default;
};

class TBrush : public TGraphicsObject {
public:
    TBrush() = default;
    ~TBrush() override;

    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    TBrushStyle Style() const { return FStyle; }
    void SetStyle(TBrushStyle style);
    // Pattern bitmap that the brush tiles (from the DC's origin); nullptr
    // clears it. Not owned: the bitmap must outlive its use in the brush.
    TBitmap* Bitmap() const { return FBitmap; }
    void SetBitmap(TBitmap* bitmap);

    void Assign(const TBrush& source);
    HBRUSH Handle();

private:
    TColor FColor = clWhite;
    TBrushStyle FStyle = bsSolid;
    TBitmap* FBitmap = nullptr;
    std::uint64_t FBitmapGeneration = 0;
};

class TPen : public TGraphicsObject {
public:
    TPen() = default;
    ~TPen() override;

    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    TPenStyle Style() const { return FStyle; }
    void SetStyle(TPenStyle style);
    TPenMode Mode() const { return FMode; }
    void SetMode(TPenMode mode);
    int Width() const { return FWidth; }
    void SetWidth(int width);

    void Assign(const TPen& source);
    HPEN Handle();

private:
    TColor FColor = clBlack;
    TPenStyle FStyle = psSolid;
    TPenMode FMode = pmCopy;
    int FWidth = 1;
};

// Drawing surface on a DC. SetHandle attaches a DC the canvas does not own
// (a paint DC, a status bar's WM_DRAWITEM DC); the DC's state is saved on
// attach and restored when the canvas lets go of it. Subclasses that own a
// DC make it in CreateHandle.
class TCanvas : public TObject {
public:
    TCanvas();
    ~TCanvas() override;

    TFont& Font() { return FFont; }
    TBrush& Brush() { return FBrush; }
    TPen& Pen() { return FPen; }

    // The DC, made on demand by subclasses that own one; nullptr if none.
    HDC Handle();
    bool HandleAllocated() const { return FHandle != nullptr; }
    // Attaches dc (nullptr detaches), restoring the previous DC's state first.
    void SetHandle(HDC dc);

    void FillRect(const TRect& r);
    void FrameRect(const TRect& r);
    // Fills r with the brush (unless clear) and draws text at x,y clipped to r.
    void TextRect(const TRect& r, int x, int y, std::u16string_view text);
    // Text cells are painted in the brush colour unless the brush is clear.
    void TextOut(int x, int y, std::u16string_view text);
    // Text laid out in r as DrawText's format says (DT_CENTER, DT_END_ELLIPSIS...),
    // in the canvas's font and colour, its cells in the brush colour unless clear.
    void DrawText(const TRect& r, std::u16string_view text, UINT format);
    int TextWidth(std::u16string_view text);
    int TextHeight(std::u16string_view text);
    TPoint TextExtent(std::u16string_view text);
    void Rectangle(int left, int top, int right, int bottom);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    void Ellipse(int left, int top, int right, int bottom);
    void Polygon(const TPoint* points, int count);
    void Polyline(const TPoint* points, int count);
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    TPoint PenPos();
    // The system focus rectangle: a dotted frame that inverts what is under
    // it, so a second call erases it.
    void DrawFocusRect(const TRect& r);
    // Copies the whole bitmap with its top-left corner at x,y.
    void Draw(int x, int y, TBitmap& bitmap);
    TRect ClipRect();
    TColor Pixels(int x, int y);
    void SetPixel(int x, int y, TColor color);

protected:
    // Subclasses owning a DC make it here and attach it with AttachOwned.
    virtual void CreateHandle() {}
    // Restores the DC's state and forgets it; owners then destroy the DC.
    void FreeHandle();
    void AttachOwned(HDC dc);

private:
    friend class TGraphicsObject;
    HDC RequireHandle();
    void RequireFont();
    void RequireBrush();
    void RequirePen();
    // An object's handle is about to be destroyed: put the DC's own back.
    void Deselect(HGDIOBJ h);

    TFont FFont;
    TBrush FBrush;
    TPen FPen;
    HDC FHandle = nullptr;
    int FSavedState = 0;
    HGDIOBJ FOrigFont = nullptr;
    HGDIOBJ FOrigBrush = nullptr;
    HGDIOBJ FOrigPen = nullptr;
    HGDIOBJ FSelFont = nullptr;
    HGDIOBJ FSelBrush = nullptr;
    HGDIOBJ FSelPen = nullptr;
};

// A canvas on a borrowed DC for one scope: it lets go of the DC, and so
// restores the DC's state, when the scope ends, also on a throw.
class TCanvasOnDc {
public:
    TCanvasOnDc(TCanvas& canvas, HDC dc) : FCanvas(canvas) { FCanvas.SetHandle(dc); }
    ~TCanvasOnDc() { FCanvas.SetHandle(nullptr); }
    TCanvasOnDc(const TCanvasOnDc&) = delete;
    TCanvasOnDc& operator=(const TCanvasOnDc&) = delete;

private:
    TCanvas& FCanvas;
};

// A 32-bit top-down DIB section with a canvas on a memory DC of its own. The
// DC is made when the canvas is first used and dropped when Handle() is asked
// for, so the bitmap is free to be selected elsewhere (image lists, brushes).
class TBitmap : public TObject {
public:
    TBitmap();
    ~TBitmap() override;

    void SetSize(int width, int height);
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    TCanvas& Canvas();
    // The bitmap, not selected into any DC; nullptr while empty.
    HBITMAP Handle();
    void SetPixel(int x, int y, TColor color) { Canvas().SetPixel(x, y, color); }
    TColor Pixel(int x, int y) { return Canvas().Pixels(x, y); }
    // Changes whenever the pixels may have changed (brushes remake patterns).
    std::uint64_t Generation() const { return FGeneration; }

private:
    class TBitmapCanvas;
    friend class TBitmapCanvas;
    void SelectInto(HDC dc);
    void Deselect();

    int FWidth = 0;
    int FHeight = 0;
    TBitmapHandle FBitmap;
    std::unique_ptr<TBitmapCanvas> FCanvas;
    std::uint64_t FGeneration;
};

// A list of equally sized images drawn with transparency (native image list).
class TImageList : public TComponent {
public:
    explicit TImageList(TComponent* AOwner, int width = 16, int height = 16);
    ~TImageList() override;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // Changing the size clears the list.
    void SetSize(int width, int height);
    int Count() const;
    // mask: white pixels transparent, black opaque; nullptr draws it opaque.
    // Returns the new image's index.
    int Add(TBitmap& image, TBitmap* mask = nullptr);
    // Pixels of maskColor become transparent.
    int AddMasked(TBitmap& image, TColor maskColor);
    void Clear();
    void Draw(TCanvas& canvas, int x, int y, int index);
    HIMAGELIST Handle() const { return FHandle.get(); }

private:
    struct Deleter {
        void operator()(HIMAGELIST h) const noexcept;
    };
    void Recreate();
    int FWidth;
    int FHeight;
    std::unique_ptr<std::remove_pointer_t<HIMAGELIST>, Deleter> FHandle;
};

} // namespace zw
