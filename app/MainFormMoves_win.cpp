// Moved blocks in the window: the switch "Show moved blocks" kept in the
// registry, the moves looked for on a thread of their own whenever the
// shown rows change, and the jump between a move's two ends (the command
// "Other end of the move", a double click on the line numbers).

#include "MainForm_win.h"

#include "base/Decimal.h"
#include "compare/Comparison.h"
#include "jobs/MovesJob.h"
#include "compare/RowSpeech.h"
#include "formmanager/FormManager_win.h"
#include "overview/Overview_win.h"
#include "overview/PaintTable_win.h"
#include "ui/Accessible_win.h"
#include "ui/Menus_win.h"
#include "view/ListAccessible_win.h"
#include "view/ListPair_win.h"
#include "view/RowPainter_win.h"
#include "view/ScrollControl_win.h"

namespace zw {

namespace {

constexpr std::u16string_view kShowMovesValue = u"ShowMoves";  // below Options
// Moves found within this long are shown with the rows, without the rows
// being drawn once untinted.
constexpr int kMovesAtOnceMs = 50;

} // namespace

void TMainForm::ReadMovesOption() { FShowMoves = FormManager1->ReadOption(kShowMovesValue, false); }

void TMainForm::SetShowMoves(bool show)
{
    FormManager1->WriteOption(kShowMovesValue, show);
    if (show == FShowMoves)
        return;
    FShowMoves = show;
    UpdateCommandItems();
    FindMovesAgain();
}

void TMainForm::DropMoves()
{
    FShown->MovesJob.reset();
    FShown->Moves.reset();
    FRowPainter->SetMoves(nullptr);
    FOverview->SetMoves(nullptr);
    FLeftAccess->SetMoves(nullptr);
    FRightAccess->SetMoves(nullptr);
}

void TMainForm::FindMovesAgain()
{
    const bool shown = FShown->Moves != nullptr;
    DropMoves();
    if (shown) {
        ListBox1->Invalidate();
        ListBox2->Invalidate();
        PaintTable1->Invalidate();
    }
    if (!FShowMoves || !FShown->Comparison || FShown->Comparison->Binary())
        return;
    // The message names the tab: one hidden since takes its moves when it
    // is shown again.
    const HWND window = Handle();
    const LPARAM tab = reinterpret_cast<LPARAM>(FShown);
    FShown->MovesJob = std::make_unique<TMovesJob>(FShown->Comparison,
                                                   [window, tab] { PostMessageW(window, kMovesFound, 0, tab); });
    if (FShown->MovesJob->WaitFor(kMovesAtOnceMs))
        MovesFound();
}

void TMainForm::MovesFound()
{
    // A message from a job that was replaced or already shown.
    if (!FShown->MovesJob || !FShown->MovesJob->WaitFor(0) || FShown->MovesJob->Comparison() != FShown->Comparison)
        return;
    FShown->Moves = FShown->MovesJob->Result();
    FShown->MovesJob.reset();
    ShowMoves();
}

void TMainForm::ShowMoves()
{
    if (!FShown->Moves)
        return;
    FRowPainter->SetMoves(FShown->Moves.get());
    FOverview->SetMoves(FShown->Moves.get());
    FLeftAccess->SetMoves(FShown->Moves.get());
    FRightAccess->SetMoves(FShown->Moves.get());
    ListBox1->Invalidate();
    ListBox2->Invalidate();
    PaintTable1->Invalidate();
}

void TMainForm::WaitForMoves()
{
    if (FShown->MovesJob && FShown->MovesJob->WaitFor(24 * 60 * 60 * 1000))
        MovesFound();
}

void TMainForm::GoToOtherEnd(TSide side)
{
    const TScrollControl& list = side == TSide::Left ? *ListBox1 : *ListBox2;
    const int row = list.ItemIndex();
    if (!FShown->Moves || !FShown->Comparison || row < 0)
        return;
    // The focused list's line first; on a filler, the line beside it.
    TSide from = side;
    std::optional<size_t> other = FShown->Moves->OtherEnd(from, static_cast<size_t>(row));
    if (!other) {
        from = Opposite(side);
        other = FShown->Moves->OtherEnd(from, static_cast<size_t>(row));
    }
    if (!other)
        return;
    const TSide to = Opposite(from);
    const TComparisonRows& rows = FShown->Comparison->Rows();
    FLists->GoToRow(static_cast<int>(*other), ListBox1->ShowItems() / 5);
    (to == TSide::Left ? ListBox1 : ListBox2)->SetFocus();
    const std::uint32_t line = rows.Line(to, *other).Number, was = rows.Line(from, static_cast<size_t>(row)).Number;
    SetNote(u"line " + Grouped(line) + (to == TSide::Left ? u" of the left file, moved to line "
                                                                 : u" of the right file, moved from line ") +
            Grouped(was));
    if (FAnnouncer)
        FAnnouncer->Say(RowName(rows, to, *other, FShown->Moves.get()));
}

void TMainForm::ListDblClick(TSide side)
{
    // On the line numbers of a moved line: to its other end; elsewhere the
    // line is edited.
    TScrollControl& list = side == TSide::Left ? *ListBox1 : *ListBox2;
    POINT at{};
    GetCursorPos(&at);
    ScreenToClient(list.Handle(), &at);
    const int row = list.ItemIndex();
    if (FShown->Moves && row >= 0 && at.x < FRowPainter->GutterWidth(list) &&
        FShown->Moves->OtherEnd(side, static_cast<size_t>(row))) {
        GoToOtherEnd(side);
        return;
    }
    StartEdit(side);
}

} // namespace zw
