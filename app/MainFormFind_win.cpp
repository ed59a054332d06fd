// Finding text and going to a line: the find box (the system's own, kept
// open beside the window), F3 and Shift+F3, and Ctrl+G's line number.

#include "app/MainForm_win.h"

#include "app/SideDialog_win.h"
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

// Searches the compared rows for text and jumps to a line by number, both ending in a row selected
// through FLists. The system's find box reports to its owner through a registered message:
// IsFindMessage recognises it, FindBoxMessage copies the box's state into FFindQuery, and FindNext
// searches and marks the hit. FindNext opens the box itself while there is no text to look for.
// For line numbers, AskGoToLine builds a dialog in memory, GoToLineProc fills a TGoToLineInput,
// and GoToLine maps that line to its row.
const UINT kFindMessage = RegisterWindowMessageW(FINDMSGSTRINGW);

} // namespace

bool TMainForm::IsFindMessage(UINT message) const { return message == kFindMessage; }

void TMainForm::ShowFind()
{
    // One box at a time: FFindBox and FFindText belong to the open box, so they must not be reset
    // under it.
    if (FFindDialog) {
        ::SetFocus(FFindDialog);
        return;
    }
    // The box is modeless and keeps using this structure and the text buffer after ShowFind
    // returns, which is why both are members and not locals.
    FFindBox = FINDREPLACEW{};
    FFindBox.lStructSize = sizeof FFindBox;
    FFindBox.hwndOwner = Handle();
    FFindBox.Flags = FR_DOWN | (FFindQuery.MatchCase ? FR_MATCHCASE : 0) | (FFindQuery.WholeWord ? FR_WHOLEWORD : 0);
    // The box keeps the last text: it starts with it.
    const size_t n = std::min(FFindQuery.Text.size(), std::size(FFindText) - 1);
    std::copy_n(FFindQuery.Text.data(), n, FFindText);
    // Text longer than the buffer is cut to leave room for this terminator.
    FFindText[n] = 0;
    FFindBox.lpstrFindWhat = reinterpret_cast<LPWSTR>(FFindText);
    FFindBox.wFindWhatLen = static_cast<WORD>(std::size(FFindText) * sizeof(wchar_t));
    FFindDialog = FindTextW(&FFindBox);
    if (FFindDialog)
        Application().AddModelessDialog(FFindDialog);
}

void TMainForm::FindBoxMessage(const FINDREPLACEW& box)
{
    // The box is going away and its handle with it. Clearing FFindDialog is what lets the next
    // ShowFind create a new one.
    if (box.Flags & FR_DIALOGTERM) {
        Application().RemoveModelessDialog(FFindDialog);
        FFindDialog = nullptr;
        return;
    }
    if (!(box.Flags & FR_FINDNEXT))
        return;
    // The system has written the typed text into FFindText, the buffer handed over in ShowFind.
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
    if (!FShown->Comparison || FShown->Comparison->Binary())
        return;
    const TComparisonRows& rows = FShown->Comparison->Rows();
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
    if (!FShown->Comparison || FShown->Comparison->Binary() || FShown->Comparison->Rows().Count() == 0 || line == 0)
        return;
    const int row = static_cast<int>(FShown->Comparison->Rows().RowOfLine(side, line));
    FRowPainter->SetFound(std::nullopt);
    // The view is no longer where a find or a step put it.
    SetNote({});
    FLists->GoToRow(row);
    ListBox1->Invalidate();
    ListBox2->Invalidate();
}

void TMainForm::AskGoToLine()
{
    if (!FShown->Comparison || FShown->Comparison->Binary())
        return;
    // A number, the side it counts in, OK and Cancel.
    TDialogTemplate t(L"Go to line", 160, 74);
    t.Item(SS_LEFT, 7, 9, 60, 9, 0xFFFF, 0x0082, L"&Line number:");
    t.Item(ES_NUMBER | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 70, 7, 83, 12, kSideDialogValue, 0x0081, L"");
    t.Item(BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 7, 26, 70, 10, kSideDialogLeft, 0x0080, L"of the l&eft file");
    t.Item(BS_AUTORADIOBUTTON, 83, 26, 70, 10, kSideDialogRight, 0x0080, L"of the &right file");
    t.Item(BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 49, 52, 50, 14, IDOK, 0x0080, L"OK");
    t.Item(BS_PUSHBUTTON | WS_TABSTOP, 103, 52, 50, 14, IDCANCEL, 0x0080, L"Cancel");
    // The selected row's line of the focused side is where the box starts.
    TSideQuestion question;
    question.Side = ListBox2->Focused() ? TSide::Right : TSide::Left;
    std::uint32_t line = 0;
    const int selected = (question.Side == TSide::Right ? ListBox2 : ListBox1)->ItemIndex();
    if (selected >= 0 && static_cast<size_t>(selected) < FShown->Comparison->Rows().Count())
        line = FShown->Comparison->Rows().Line(question.Side, static_cast<size_t>(selected)).Number;
    question.Init = [line](HWND edit) {
        if (line > 0)
            SetWindowTextW(edit, std::to_wstring(line).c_str());
        SendMessageW(edit, EM_SETSEL, 0, -1);
    };
    question.Take = [&line](HWND edit) {
        wchar_t text[16] = {};
        GetWindowTextW(edit, text, 16);
        line = static_cast<std::uint32_t>(wcstoul(text, nullptr, 10));
        return line > 0;
    };
    if (AskWithSide(Handle(), t, question))
        GoToLine(question.Side, line);
}

} // namespace zw
