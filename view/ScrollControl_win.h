#pragma once
// The owner-drawn scrolling line list: rows of one height from an owned
// string list, one selectable row, its own scroll bars (ranges above 32767
// scaled down), and OnDrawItem for painting each visible row.

#include "ui/Controls_win.h"
#include "base/Strings.h"

#include <algorithm>
#include <utility>
#include <functional>
#include <memory>

namespace zw {

using TOwnerDrawState = unsigned;
inline constexpr TOwnerDrawState odSelected = 1u << 0;
inline constexpr TOwnerDrawState odFocused = 1u << 4;

using TDrawItemEvent = std::function<void(TWinControl* Control, int Index, const TRect& Rect, TOwnerDrawState State)>;

class TScrollControl : public TCustomControl {
public:
    explicit TScrollControl(TComponent* AOwner);
    ~TScrollControl() override;

    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle v);
    // The rows: the list's own strings, or made on demand by a provider (a
    // comparison's rows are never copied into the list).
    TProvidedStrings& Items() { return *FItems; }
    const TProvidedStrings& Items() const { return *FItems; }
    // Copies the lines into the owned list (one change notification).
    void SetItems(const TStrings& v);
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int v);
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int v);
    // The other end of a selection of several rows (Shift with a click or a
    // key), -1 for the selected row alone; the selection runs from SelFirst
    // to SelLast, empty (-1, -1) when no row is selected.
    int SelAnchor() const { return FSelAnchor; }
    void SetSelAnchor(int v);
    int SelFirst() const { return FSelAnchor < 0 ? FItemIndex : std::min(FSelAnchor, FItemIndex); }
    int SelLast() const { return FSelAnchor < 0 ? FItemIndex : std::max(FSelAnchor, FItemIndex); }
    int LeftIndex() const { return FLeftIndex; }
    void SetLeftIndex(int v);
    int TopIndex() const { return FTopIndex; }
    void SetTopIndex(int v);
    int CharCount() const { return FCharCount; }
    void SetCharCount(int v);
    // Whole rows and horizontal units that fit in the client area.
    int ShowItems() const { return FShowItems; }
    int ShowChars() const { return FShowChars; }

    TNotifyEvent OnChange;
    TDrawItemEvent OnDrawItem;
    // The answer to WM_GETOBJECT (the list's accessible object); unassigned
    // or 0: the system's own.
    std::function<LRESULT(WPARAM wParam, LPARAM lParam)> OnGetObject;

    // One flag for all lists: the last press was with the left button.
    static bool LeftButtonPressed;

    void WndProc(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void Resize() override;

private:
    void UpdateScrollBars();
    void UpdateScrollInfo();
    void ItemsChanging(TObject* Sender);
    void ItemsChanged(TObject* Sender);
    void PaintRow(int Index);
    void ScrollVert(int newTop);
    void ScrollHorz(int newLeft);
    // Tells screen readers that the selected row is another one.
    void SelectionMoved();
    // Paints again the rows in view of both spans (first and last row, -1
    // for none): a move of the selection changes no other row.
    void InvalidateSpans(std::pair<int, int> before, std::pair<int, int> after);

    TBorderStyle FBorderStyle = TBorderStyle::bsSingle;
    std::unique_ptr<TProvidedStrings> FItems;
    int FLeftIndex = 0;
    int FTopIndex = 0;
    int FCharWidth = 1;
    int FItemHeight = 17;
    int FShowChars = 0;
    int FShowItems = 0;
    int FCharCount = 0;
    int FItemIndex = -1;
    int FSelAnchor = -1;
    int FToldIndex = -1;  // the selection screen readers last heard of
};

} // namespace zw
