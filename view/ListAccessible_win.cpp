/*
 * Answers screen readers' IAccessible calls for a scrolling list, working out replies from the
 * list's present scroll position, selection and row count instead of keeping an object per row.
 * TListAccessibility creates the one TListAccessible, offers it through the list's OnGetObject and
 * passes rows, moves and namer on to it. Readers name a row by child id, which Row() checks and
 * turns into a zero-based index. COM clients may keep references, so the object can outlive the
 * list.
 */
#include "view/ListAccessible_win.h"

#include "compare/RowSpeech.h"
#include "view/ScrollControl_win.h"

#include <algorithm>

namespace zw {

class TListAccessible final : public TAccessible {
public:
    TListAccessible(TScrollControl& list, TSide side, std::u16string name)
        : FList(list), FSide(side), FName(std::move(name))
    {
    }

    void SetRows(const IRowSource* rows) { FRows = rows; }
    void SetMoves(const TMoves* moves) { FMoves = moves; }
    void SetRowNamer(TListAccessibility::TRowNamer namer) { FNamer = std::move(namer); }
    // A list of the owner's rows (named by the namer alone) has as many as its items.
    void CountItems() { FItems = true; }
    void Gone()
    {
        FRows = nullptr;
        FMoves = nullptr;
        FNamer = nullptr;
        Disconnect();
    }

    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override;
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override;

private:
    long Count() const
    {
        if (FItems)
            return FList.Items().Count();
        return FRows ? static_cast<long>(FRows->RowCount()) : 0;
    }
    // The row a child id names (child id = row + 1); -1 for the list itself,
    // -2 for no child of this list.
    long Row(const VARIANT& child) const
    {
        const long id = ChildId(child);
        if (id == CHILDID_SELF)
            return -1;
        // With 10 rows, id 1 gives row 0 and id 10 gives row 9; id 11 gives -2.
        return id >= 1 && id <= Count() ? id - 1 : -2;
    }
    // A row is in view when its top edge is, even if its bottom is cut off. With top row 10, row
    // height 16 and client height 100, row 16 starts at 96 and is in, row 17 at 112 is out. The
    // product is taken in 64 bits because long has 32 on Windows and a far row could overflow it.
    bool InView(long row) const
    {
        const long top = FList.TopIndex();
        return row >= top && static_cast<long long>(row - top) * FList.ItemHeight() < FList.ClientHeight();
    }
    // GetFocus looks only at the calling thread's message queue, so this has to run on the list's
    // own thread to be true.
    bool HasFocus() const { return GetFocus() == Window(); }

    TScrollControl& FList;
    TSide FSide;
    std::u16string FName;
    const IRowSource* FRows = nullptr;
    const TMoves* FMoves = nullptr;
    TListAccessibility::TRowNamer FNamer;
    bool FItems = false;
};

HRESULT TListAccessible::get_accChildCount(long* count)
{
    if (!count)
        return E_POINTER;
    *count = Count();
    return Connected() ? S_OK : kAccessibleGone;
}

HRESULT TListAccessible::get_accChild(VARIANT child, IDispatch** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!Connected())
        return kAccessibleGone;
    // Rows are simple elements: their parent answers for them.
    return Row(child) >= 0 ? S_FALSE : E_INVALIDARG;
}

HRESULT TListAccessible::get_accName(VARIANT child, BSTR* name)
{
    if (!Connected())
        return kAccessibleGone;
    const long row = Row(child);
    if (row == -1)
        return Text(FName, name);
    if (row < 0)
        return E_INVALIDARG;
    const auto at = static_cast<size_t>(row);
    // Outside item mode FRows cannot be null here: without rows Count() is 0 and Row() has already
    // given -2. A namer, when set, replaces RowName entirely, so side and moves then play no part.
    return Text(FNamer ? FNamer(at) : RowName(*FRows, FSide, at, FMoves), name);
}

HRESULT TListAccessible::get_accRole(VARIANT child, VARIANT* role)
{
    if (!role)
        return E_POINTER;
    if (!Connected())
        return kAccessibleGone;
    const long row = Row(child);
    if (row == -2)
        return E_INVALIDARG;
    SetId(role, row == -1 ? ROLE_SYSTEM_LIST : ROLE_SYSTEM_LISTITEM);
    return S_OK;
}

HRESULT TListAccessible::get_accState(VARIANT child, VARIANT* state)
{
    if (!state)
        return E_POINTER;
    if (!Connected())
        return kAccessibleGone;
    const long row = Row(child);
    if (row == -1)
        return TAccessible::get_accState(child, state);
    if (row < 0)
        return E_INVALIDARG;
    long s = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE;
    // ItemIndex is the one selected row; it is also focused only while the list's window has the
    // focus, which keeps this in step with get_accFocus.
    if (row == FList.ItemIndex()) {
        s |= STATE_SYSTEM_SELECTED;
        if (HasFocus())
            s |= STATE_SYSTEM_FOCUSED;
    }
    if (!InView(row))
        s |= STATE_SYSTEM_OFFSCREEN;
    SetId(state, s);
    return S_OK;
}

HRESULT TListAccessible::get_accValue(VARIANT child, BSTR* value)
{
    if (value)
        *value = nullptr;
    if (!Connected())
        return kAccessibleGone;
    return Row(child) == -2 ? E_INVALIDARG : DISP_E_MEMBERNOTFOUND;
}

HRESULT TListAccessible::get_accFocus(VARIANT* focus)
{
    if (!focus)
        return E_POINTER;
    VariantInit(focus);
    if (!Connected())
        return kAccessibleGone;
    if (!HasFocus())
        return S_FALSE;
    const int selected = FList.ItemIndex();
    // With the focus but no usable selection, the list itself is the answer. ItemIndex comes from
    // the control and Count() may come from FRows, hence the check. Index 4 is reported as child
    // 5.
    SetId(focus, selected >= 0 && selected < Count() ? selected + 1 : CHILDID_SELF);
    return S_OK;
}

HRESULT TListAccessible::get_accSelection(VARIANT* selection)
{
    if (!selection)
        return E_POINTER;
    VariantInit(selection);
    if (!Connected())
        return kAccessibleGone;
    const int selected = FList.ItemIndex();
    if (selected < 0 || selected >= Count())
        return S_FALSE;
    SetId(selection, selected + 1);
    return S_OK;
}

HRESULT TListAccessible::accSelect(long flags, VARIANT child)
{
    if (!Connected())
        return kAccessibleGone;
    const long row = Row(child);
    if (row < 0)
        return E_INVALIDARG;
    if (flags & SELFLAG_TAKEFOCUS)
        SetFocus(Window());
    // The list has one ItemIndex, so adding to the selection moves it just as taking it does.
    if (flags & (SELFLAG_TAKESELECTION | SELFLAG_ADDSELECTION))
        FList.SetItemIndex(static_cast<int>(row));
    return S_OK;
}

HRESULT TListAccessible::accLocation(long* left, long* top, long* width, long* height, VARIANT child)
{
    if (!left || !top || !width || !height)
        return E_POINTER;
    *left = *top = *width = *height = 0;
    if (!Connected())
        return kAccessibleGone;
    const long row = Row(child);
    if (row == -1)
        return TAccessible::accLocation(left, top, width, height, child);
    if (row < 0)
        return E_INVALIDARG;
    if (!InView(row))
        return S_FALSE;
    // With top row 10, row height 16 and client height 100, row 16 lies at y = 96 and is reported
    // 4 high, not 16. InView() has passed, so some client height is left for it.
    POINT origin{0, (row - FList.TopIndex()) * FList.ItemHeight()};
    ClientToScreen(Window(), &origin);
    *left = origin.x;
    *top = origin.y;
    *width = FList.ClientWidth();
    // A partly visible last row ends where the list does.
    *height = std::min<long>(FList.ItemHeight(), FList.ClientHeight() - (row - FList.TopIndex()) * FList.ItemHeight());
    return S_OK;
}

HRESULT TListAccessible::accNavigate(long direction, VARIANT start, VARIANT* end)
{
    if (!end)
        return E_POINTER;
    VariantInit(end);
    if (!Connected())
        return kAccessibleGone;
    const long row = Row(start);
    if (row == -2)
        return E_INVALIDARG;
    // Stays -1 for directions a row has no answer to, such as left, right or its children, and
    // ends in S_FALSE below. So do steps before the first row and after the last.
    long target = -1;
    if (row == -1) {
        if (direction == NAVDIR_FIRSTCHILD && Count() > 0)
            target = 0;
        else if (direction == NAVDIR_LASTCHILD && Count() > 0)
            target = Count() - 1;
        else if (direction == NAVDIR_FIRSTCHILD || direction == NAVDIR_LASTCHILD)
            return S_FALSE;
        else
            return TAccessible::accNavigate(direction, start, end);
    } else if (direction == NAVDIR_NEXT || direction == NAVDIR_DOWN) {
        target = row + 1;
    } else if (direction == NAVDIR_PREVIOUS || direction == NAVDIR_UP) {
        target = row - 1;
    }
    if (target < 0 || target >= Count())
        return S_FALSE;
    SetId(end, target + 1);
    return S_OK;
}

HRESULT TListAccessible::accHitTest(long x, long y, VARIANT* child)
{
    if (!child)
        return E_POINTER;
    VariantInit(child);
    if (!Connected())
        return kAccessibleGone;
    POINT p{x, y};
    ScreenToClient(Window(), &p);
    if (p.x < 0 || p.y < 0 || p.x >= FList.ClientWidth() || p.y >= FList.ClientHeight())
        return S_FALSE;
    // Whole rows above the point are added to the top row: top row 10, row height 16 and y = 40
    // give row 12, child 13. Below the last row the point belongs to the list itself.
    const long row = FList.TopIndex() + p.y / FList.ItemHeight();
    SetId(child, row < Count() ? row + 1 : CHILDID_SELF);
    return S_OK;
}

TListAccessibility::TListAccessibility(TScrollControl& list, TSide side, std::u16string name) : FList(list)
{
    FObject = new TListAccessible(list, side, std::move(name));
    FList.OnGetObject = [this](WPARAM wParam, LPARAM lParam) -> LRESULT {
        // Object ids are negative 32-bit numbers that may arrive in a 64-bit lParam without sign
        // extension. Cutting to DWORD and then to LONG makes 0x00000000FFFFFFFC equal
        // OBJID_CLIENT, which is -4, either way.
        if (static_cast<LONG>(static_cast<DWORD>(lParam)) != OBJID_CLIENT)
            return 0;
        return FObject->Answer(FList.Handle(), wParam);
    };
}

TListAccessibility::~TListAccessibility()
{
    // The handler captures this, so it goes first; then the object drops what it borrows, and last
    // the reference held since new is released. A reader's own reference can keep the object alive
    // past that.
    FList.OnGetObject = nullptr;
    FObject->Gone();
    FObject->Release();
}

void TListAccessibility::SetMoves(const TMoves* moves)
{
    FObject->SetMoves(moves);
    // Moved rows are named anew.
    if (moves && FList.HandleAllocated())
        NotifyWinEvent(EVENT_OBJECT_REORDER, FList.Handle(), OBJID_CLIENT, CHILDID_SELF);
}

// Raises no event by itself; RowsChanged() tells readers that kept the old names.
void TListAccessibility::SetRowNamer(TRowNamer namer) { FObject->SetRowNamer(std::move(namer)); }

// TSide::Left has no effect while a namer is set, since the side is only handed to RowName.
TListAccessibility::TListAccessibility(TScrollControl& list, std::u16string name, TRowNamer namer)
    : TListAccessibility(list, TSide::Left, std::move(name))
{
    FObject->SetRowNamer(std::move(namer));
    FObject->CountItems();
}

void TListAccessibility::RowsChanged()
{
    if (FList.HandleAllocated())
        NotifyWinEvent(EVENT_OBJECT_REORDER, FList.Handle(), OBJID_CLIENT, CHILDID_SELF);
}

void TListAccessibility::SetRows(const IRowSource* rows)
{
    FObject->SetRows(rows);
    // Readers that keep the list's children read them again.
    if (rows && FList.HandleAllocated())
        NotifyWinEvent(EVENT_OBJECT_REORDER, FList.Handle(), OBJID_CLIENT, CHILDID_SELF);
}

} // namespace zw
