#pragma once

#include <algorithm>
// Standard controls: the editable combo box, the speed button (paints itself,
// never takes the focus), the push button and the label.

#include "ui/Controls_win.h"
#include "base/Strings.h"

#include <windows.h>

#include <memory>
#include <string>

namespace zw {

class TComboBox;

// The combo box's item list: kept here and mirrored into the window, so it
// survives the window being recreated. Lines carry no objects. The window
// holds only the last kShown items (the newest, as items are added at the
// end): a list of any length is held whole and opens the box at once, while
// a system list box takes a good part of a millisecond an item.
class TComboBoxStrings : public TStrings {
public:
    static constexpr int kShown = 500;
    explicit TComboBoxStrings(TComboBox& owner) : FOwner(owner) {}
    // The item of the window's first entry.
    int Shown() const { return std::max(0, Count() - kShown); }

    int Count() const override { return FList.Count(); }
    const std::u16string& Get(int index) const override { return FList.Get(index); }
    void Put(int index, std::u16string s) override;
    void Insert(int index, std::u16string s) override;
    void Delete(int index) override;
    void Clear() override;

protected:
    void SetUpdateState(bool updating) override;

private:
    friend class TComboBox;
    HWND Window() const;
    // The window's entries made again from the items (the edit field's text kept).
    void Mirror();
    TComboBox& FOwner;
    TStringList FList;
};

// An editable combo box (drop-down list with an edit field). Keys typed in
// the edit field reach OnKeyDown, OnKeyPress and OnKeyUp first; setting the
// key to 0 consumes it, so no character and no beep reach the field.
class TComboBox : public TWinControl {
public:
    explicit TComboBox(TComponent* AOwner);
    ~TComboBox() override;

    std::u16string Text() const;
    void SetText(std::u16string text);
    TStrings& Items() { return FItems; }
    const TStrings& Items() const { return FItems; }
    // The selected item, -1 for none. Setting it puts the item into the edit field.
    int ItemIndex() const;
    void SetItemIndex(int index);
    int DropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(int n);

    // The edit field's window, once the combo box has one.
    HWND EditHandle() const { return FEdit; }

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

    // The user changed the text (typing or choosing from the list).
    TNotifyEvent OnChange;

    void WndProc(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void FontChanged() override;
    void ColorChanged() override;
    virtual void Change();

private:
    friend class TComboBoxStrings;
    static LRESULT CALLBACK EditProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR data);
    void HookEdit();
    void UnhookEdit();
    // The closed box is as high as Height asks, whatever its font.
    void ApplyHeight();
    int DroppedHeight() const;

    TComboBoxStrings FItems;
    HWND FEdit = nullptr;
    int FItemIndex = -1;
    int FDropDownCount = 8;
    int FRequestedHeight;
    // The field's and the list's background in a colour of the program's
    // own (dark mode); the system's colours otherwise.
    TBrushHandle FBackground;
};

// A flat button that paints itself; OnClick fires when the left button is
// released over it. It takes no focus unless it is made a tab stop: then Tab
// reaches it, a dotted rectangle shows the focus, and Space or Enter click it.
class TSpeedButton : public TCustomControl {
public:
    explicit TSpeedButton(TComponent* AOwner);
    ~TSpeedButton() override;

    const std::u16string& Caption() const { return CaptionText(); }
    void SetCaption(std::u16string caption);
    bool Flat() const { return FFlat; }
    void SetFlat(bool v);
    // The button is held down (the pointer pressed it and is over it).
    bool Pressed() const { return FPressed && FOver; }

    void WndProc(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void EnabledChanged() override;
    void FontChanged() override;
    void KeyDown(WORD& Key, TShiftState Shift) override;

private:
    bool FFlat = true;
    bool FPressed = false;
    bool FOver = false;
    bool FHot = false; // the pointer is over the button (flat frame shown)
};

// A native push button.
class TButton : public TWinControl {
public:
    explicit TButton(TComponent* AOwner);
    ~TButton() override;

    const std::u16string& Caption() const { return CaptionText(); }
    void SetCaption(std::u16string caption) { SetCaptionText(std::move(caption)); }

    void WndProc(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
};

// A static text. With AutoSize (the default) it takes the size of its caption.
class TLabel : public TWinControl {
public:
    explicit TLabel(TComponent* AOwner);
    ~TLabel() override;

    const std::u16string& Caption() const { return CaptionText(); }
    void SetCaption(std::u16string caption);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment a);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool v);

    void WndProc(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void FontChanged() override;
    void ColorChanged() override;

private:
    void AdjustSize();
    TAlignment FAlignment = taLeftJustify;
    bool FAutoSize = true;
    TBrushHandle FBackground;
};

} // namespace zw
