#pragma once
// Containers and pictures: the scroll box that holds other controls and the
// image control that holds a bitmap (often hidden, as a store for a pattern).

#include "ui/Controls_win.h"
#include "ui/Graphics_win.h"

namespace zw {

// A container window for child controls; BorderStyle bsNone leaves it
// without a frame. Its children are clipped from its painting.
class TScrollBox : public TWinControl {
public:
    explicit TScrollBox(TComponent* AOwner);
    ~TScrollBox() override;

    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle style);

protected:
    void CreateParams(TCreateParams& Params) override;

private:
    TBorderStyle FBorderStyle = TBorderStyle::bsSingle;
};

// Shows its picture at its top-left corner; with AutoSize it takes the
// picture's size when the picture is assigned through SetPicture.
class TImage : public TCustomControl {
public:
    explicit TImage(TComponent* AOwner);
    ~TImage() override;

    TBitmap& Picture() { return FPicture; }
    // Copies the bitmap into the picture.
    void SetPicture(TBitmap& source);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool v);

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;

private:
    TBitmap FPicture;
    bool FAutoSize = false;
};

} // namespace zw
