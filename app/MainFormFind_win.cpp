// Finding text and going to a line: the find box (the system's own, kept
// open beside the window), F3 and Shift+F3, and Ctrl+G's line number.

#include "app/MainForm_win.h"

#include "base/Decimal.h"
#include "compare/Comparison.h"
#include "compare/Find.h"
#include "ui/Forms_win.h"
#include "view/ListPair_win.h"
#include "view/RowPainter_win.h"
#include "view/ScrollControl_win.h"

#include <commdlg.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zw {

namespace {

const UINT kFindMessage = RegisterWindowMessageW(FINDMSGSTRINGW);

} // namespace

bool TMainForm::IsFindMessage(UINT message) const { return message == kFindMessage; }

void TMainForm::ShowFind()
{
    if (FFindDialog) {
        ::SetFocus(FFindDialog);
        return;
    }
    FFindBox = FINDREPLACEW{};
    FFindBox.lStructSize = sizeof FFindBox;
    FFindBox.hwndOwner = Handle();
    FFindBox.Flags = FR_DOWN | (FFindQuery.MatchCase ? FR_MATCHCASE : 0) | (FFindQuery.WholeWord ? FR_WHOLEWORD : 0);
    // The box keeps the last text: it starts with it.
    const size_t n = std::min(FFindQuery.Text.size(), std::size(FFindText) - 1);
    std::copy_n(FFindQuery.Text.data(), n, FFindText);
    FFindText[n] = 0;
    FFindBox.lpstrFindWhat = reinterpret_cast<LPWSTR>(FFindText);
    FFindBox.wFindWhatLen = static_cast<WORD>(std::size(FFindText) * sizeof(wchar_t));
    FFindDialog = FindTextW(&FFindBox);
    if (FFindDialog)
        Application().AddModelessDialog(FFindDialog);
}

void TMainForm::FindBoxMessage(const FINDREPLACEW& box)
{
    if (box.Flags & FR_DIALOGTERM) {
        Application().RemoveModelessDialog(FFindDialog);
        FFindDialog = nullptr;
        return;
    }
    if (!(box.Flags & FR_FINDNEXT))
        return;
    FFindQuery.Text = FFindText;
    FFindQuery.MatchCase = (box.Flags & FR_MATCHCASE) != 0;
    FFindQuery.WholeWord = (box.Flags & FR_WHOLEWORD) != 0;
    FindNext((box.Flags & FR_DOWN) != 0);
}

void TMainForm::SetFindQuery(const TFindQuery& query) { FFindQuery = query; }

void TMainForm::FindNext(bool forward)
{
    if (FFindQuery.Text.empty()) {
        ShowFind();
        return;
    }
    if (!FComparison || FComparison->Binary())
        return;
    const TComparisonRows& rows = FComparison->Rows();
    const int selected = ListBox2->Focused() ? ListBox2->ItemIndex() : ListBox1->ItemIndex();
    const size_t from = selected >= 0 ? static_cast<size_t>(selected) : kNoRow;
    const std::u16string quoted = u"\"" + FFindQuery.Text + u"\"";
    const auto hit = FindRow(rows, FFindQuery, from, forward);
    if (!hit) {
        FRowPainter->SetFound(std::nullopt);
        ListBox1->Invalidate();
        ListBox2->Invalidate();
        SetNote(quoted + u" not found");
        return;
    }
    FRowPainter->SetFound(TRowPainter::TFoundText{hit->Row, hit->Side, hit->Start, hit->Length});
    const int row = static_cast<int>(hit->Row);
    FLists->GoToRow(row);
    KeepFoundRowClear(row);
    ListBox1->Invalidate();
    ListBox2->Invalidate();
    std::u16string note = quoted + u" in line " + Decimal(rows.Line(hit->Side, hit->Row).Number) +
                          (hit->Side == TSide::Left ? u" of the left file" : u" of the right file");
    if (hit->Wrapped)
        note += forward ? u", went on from the top" : u", went on from the bottom";
    SetNote(note);
}

namespace {

bool Overlap(const RECT& a, const RECT& b)
{
    RECT both;
    return IntersectRect(&both, &a, &b) != FALSE;
}

bool Inside(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

RECT Moved(const RECT& r, LONG x, LONG y) { return RECT{x, y, x + r.right - r.left, y + r.bottom - r.top}; }

} // namespace

RECT TMainForm::RowOnScreen(int row) const
{
    // Across both lists: the row is found in either.
    RECT left, right;
    GetWindowRect(ListBox1->Handle(), &left);
    GetWindowRect(ListBox2->Handle(), &right);
    POINT top{0, (row - ListBox1->TopIndex()) * ListBox1->ItemHeight()};
    ClientToScreen(ListBox1->Handle(), &top);
    return RECT{left.left, top.y, right.right, top.y + ListBox1->ItemHeight()};
}

void TMainForm::KeepFoundRowClear(int row)
{
    // The find box stays open over the window; the row it found must not
    // lie under it.
    if (!FFindDialog || !IsWindowVisible(FFindDialog))
        return;
    RECT box;
    GetWindowRect(FFindDialog, &box);
    if (!Overlap(box, RowOnScreen(row)))
        return;
    MONITORINFO monitor{sizeof monitor};
    GetMonitorInfoW(MonitorFromWindow(Handle(), MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT work = monitor.rcWork;
    RECT window;
    GetWindowRect(Handle(), &window);
    const auto place = [&](const RECT& at) {
        SetWindowPos(FFindDialog, nullptr, at.left, at.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    };
    // Beside the window where the screen has room: then it covers nothing.
    const LONG width = box.right - box.left, height = box.bottom - box.top;
    const LONG y = std::clamp(box.top, work.top, std::max(work.top, work.bottom - height));
    for (const RECT& at : {Moved(box, window.right, y), Moved(box, window.left - width, y)})
        if (Inside(at, work)) {
            place(at);
            return;
        }
    // Otherwise the row goes just below the box, or above it when the box
    // reaches down to the lists' end, as F7 places a block when the box
    // covers their whole height.
    RECT lists;
    GetWindowRect(ListBox1->Handle(), &lists);
    const int h = std::max(1, ListBox1->ItemHeight());
    const int rows = std::max(1, ListBox1->ShowItems());
    const int below = static_cast<int>((box.bottom - lists.top + h - 1) / h);
    const int above = static_cast<int>((box.top - lists.top) / h) - 1;
    const int context = below < rows ? below : above >= 0 ? above : rows / 5;
    FLists->GoToRow(row, context);
    // Near the first rows the lists cannot scroll far enough: the box moves
    // off the row instead, below it or above it.
    const RECT at = RowOnScreen(row);
    if (!Overlap(box, at))
        return;
    for (const RECT& moved : {Moved(box, box.left, at.bottom), Moved(box, box.left, at.top - height)})
        if (Inside(moved, work)) {
            place(moved);
            return;
        }
}

void TMainForm::GoToLine(TSide side, std::uint32_t line)
{
    if (!FComparison || FComparison->Binary() || FComparison->Rows().Count() == 0 || line == 0)
        return;
    const int row = static_cast<int>(FComparison->Rows().RowOfLine(side, line));
    FRowPainter->SetFound(std::nullopt);
    // The view is no longer where a find or a step put it.
    SetNote({});
    FLists->GoToRow(row);
    ListBox1->Invalidate();
    ListBox2->Invalidate();
}

namespace {

// The "Go to line" box, made from a template in memory: a number, the side
// it counts in, OK and Cancel.
constexpr WORD kLineEdit = 100, kLeftRadio = 101, kRightRadio = 102;

struct TGoToLineInput {
    std::uint32_t Line = 0;
    TSide Side = TSide::Left;
};

class TDialogTemplate {
public:
    TDialogTemplate(const wchar_t* title, short cx, short cy)
    {
        DLGTEMPLATE t{};
        t.style = DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU;
        t.cx = cx;
        t.cy = cy;
        Put(&t, sizeof t);
        Word(0);  // no menu
        Word(0);  // the standard class
        Text(title);
        Word(9);
        Text(L"Segoe UI");
    }
    void Item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD atom, const wchar_t* text)
    {
        Align(4);
        DLGITEMTEMPLATE i{};
        i.style = style | WS_CHILD | WS_VISIBLE;
        i.x = x;
        i.y = y;
        i.cx = cx;
        i.cy = cy;
        i.id = id;
        Put(&i, sizeof i);
        Word(0xFFFF);
        Word(atom);
        Text(text);
        Word(0);  // no creation data
        ++reinterpret_cast<DLGTEMPLATE*>(FBytes.data())->cdit;
    }
    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(FBytes.data()); }

private:
    void Put(const void* p, size_t n)
    {
        const auto* b = static_cast<const unsigned char*>(p);
        FBytes.insert(FBytes.end(), b, b + n);
    }
    void Word(WORD w) { Put(&w, sizeof w); }
    void Text(const wchar_t* s) { Put(s, (wcslen(s) + 1) * sizeof(wchar_t)); }
    void Align(size_t n)
    {
        while (FBytes.size() % n)
            FBytes.push_back(0);
    }
    // Kept DWORD-aligned by its allocator's alignment.
    std::vector<unsigned char> FBytes;
};

INT_PTR CALLBACK GoToLineProc(HWND dialog, UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case WM_INITDIALOG: {
        SetWindowLongPtrW(dialog, DWLP_USER, lp);
        const auto* in = reinterpret_cast<const TGoToLineInput*>(lp);
        if (in->Line > 0)
            SetDlgItemInt(dialog, kLineEdit, in->Line, FALSE);
        CheckRadioButton(dialog, kLeftRadio, kRightRadio, in->Side == TSide::Left ? kLeftRadio : kRightRadio);
        SendDlgItemMessageW(dialog, kLineEdit, EM_SETSEL, 0, -1);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK) {
            auto* in = reinterpret_cast<TGoToLineInput*>(GetWindowLongPtrW(dialog, DWLP_USER));
            BOOL ok = FALSE;
            const UINT line = GetDlgItemInt(dialog, kLineEdit, &ok, FALSE);
            if (!ok || line == 0) {
                MessageBeep(MB_OK);
                SetFocus(GetDlgItem(dialog, kLineEdit));
                return TRUE;
            }
            in->Line = line;
            in->Side = IsDlgButtonChecked(dialog, kRightRadio) == BST_CHECKED ? TSide::Right : TSide::Left;
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (LOWORD(wp) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        break;
    default: break;
    }
    return FALSE;
}

} // namespace

void TMainForm::AskGoToLine()
{
    if (!FComparison || FComparison->Binary())
        return;
    TDialogTemplate t(L"Go to line", 160, 74);
    t.Item(SS_LEFT, 7, 9, 60, 9, 0xFFFF, 0x0082, L"&Line number:");
    t.Item(ES_NUMBER | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 70, 7, 83, 12, kLineEdit, 0x0081, L"");
    t.Item(BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 7, 26, 70, 10, kLeftRadio, 0x0080, L"of the l&eft file");
    t.Item(BS_AUTORADIOBUTTON, 83, 26, 70, 10, kRightRadio, 0x0080, L"of the &right file");
    t.Item(BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 49, 52, 50, 14, IDOK, 0x0080, L"OK");
    t.Item(BS_PUSHBUTTON | WS_TABSTOP, 103, 52, 50, 14, IDCANCEL, 0x0080, L"Cancel");
    // The selected row's line of the focused side is where the box starts.
    TGoToLineInput in;
    in.Side = ListBox2->Focused() ? TSide::Right : TSide::Left;
    const int selected = (in.Side == TSide::Right ? ListBox2 : ListBox1)->ItemIndex();
    if (selected >= 0 && static_cast<size_t>(selected) < FComparison->Rows().Count())
        in.Line = FComparison->Rows().Line(in.Side, static_cast<size_t>(selected)).Number;
    if (DialogBoxIndirectParamW(GetModuleHandleW(nullptr), t.Get(), Handle(), GoToLineProc,
                                reinterpret_cast<LPARAM>(&in)) == IDOK)
        GoToLine(in.Side, in.Line);
}

} // namespace zw
