// Changing the compared files: differences copied across, lines edited in
// place, inserted and deleted, undo and redo, and saving each file in the
// format it was read in. The steps themselves are the edit session's; this
// is where the keys, the menu, the questions and the view meet them.

#include "app/MainForm_win.h"

#include "app/FileWatch_win.h"
#include "app/LineEditor_win.h"
#include "base/Decimal.h"
#include "base/Exception.h"
#include "jobs/CompareJob.h"
#include "compare/Comparison.h"
#include "compare/EditSession.h"
#include "overview/PaintTable_win.h"
#include "text/FileAccess.h"
#include "text/FileEncoder.h"
#include "text/TextFile.h"
#include "ui/ComCtrls_win.h"
#include "ui/Dialogs_win.h"
#include "ui/Menus_win.h"
#include "ui/StdCtrls_win.h"
#include "ui/TextMeasure_win.h"
#include "view/RowPainter_win.h"
#include "view/ListPair_win.h"
#include "view/ScrollControl_win.h"

#include <algorithm>

namespace zw {


// Carries out edits to the two compared files through the shown document's edit session. Copies,
// insertions, deletions, undo, redo and a finished line edit all pass through Step, which refuses
// while the line editor is open. ShowEdited puts the resulting comparison into the lists and
// chooses the row to show. StartEdit records the side and row being edited, and EndEdit must close
// the box before it steps. Questions to the user go through Answer and Ask.
bool TMainForm::Modified(TSide side) const { return FShown->Document->Modified(side); }

void TMainForm::SetReadOnly(TSide side, bool readOnly) { FShown->Document->SetReadOnly(side, readOnly); }

// FAsk, when set, answers in place of the message box. The cast works because char16_t and wchar_t
// are both 16 bits wide on Windows.
int TMainForm::Ask(const std::u16string& text, UINT flags) const
{
    if (FAsk)
        return FAsk(text, flags);
    return MessageBoxW(Handle(), reinterpret_cast<const wchar_t*>(text.c_str()), L"Zwilix", flags);
}

// Kind picks the buttons and Tone the icon: YesNo with Warning gives MB_YESNO | MB_ICONWARNING.
// Any result other than Yes, No or OK counts as Cancel, including the 0 of a box that could not be
// shown.
TAnswer TMainForm::Answer(const TQuestion& question) const
{
    UINT flags = 0;
    switch (question.Kind) {
    case TQuestion::Tell: flags = MB_OK; break;
    case TQuestion::YesNo: flags = MB_YESNO; break;
    case TQuestion::OkCancel: flags = MB_OKCANCEL; break;
    case TQuestion::YesNoCancel: flags = MB_YESNOCANCEL; break;
    }
    switch (question.Tone) {
    case TQuestion::Ask: flags |= MB_ICONQUESTION; break;
    case TQuestion::Warning: flags |= MB_ICONWARNING; break;
    case TQuestion::Error: flags |= MB_ICONERROR; break;
    }
    switch (Ask(question.Text, flags)) {
    case IDYES: return TAnswer::Yes;
    case IDNO: return TAnswer::No;
    case IDOK: return TAnswer::Ok;
    default: return TAnswer::Cancel;
    }
}

// Uses the left list unless the right one has the focus. Callers take a negative result as no
// selection.
int TMainForm::SelectedRow() const
{
    const TScrollControl& focused = ListBox2->Focused() ? *ListBox2 : *ListBox1;
    return focused.ItemIndex();
}

// Tries the selected row, then the row last stepped to, then the first block from the top visible
// line down. The result is -1 when none fits or the comparison is missing or binary.
int TMainForm::CurrentDifferenceRow() const
{
    if (!FShown->Comparison || FShown->Comparison->Binary())
        return -1;
    const TDifferenceBlocks& blocks = FShown->Comparison->Rows().Blocks();
    // The sign is tested first, since -1 cast to size_t would become a huge row number.
    const auto differs = [&blocks](int row) { return row >= 0 && blocks.Holding(static_cast<size_t>(row)); };
    if (const int selected = SelectedRow(); differs(selected))
        return selected;
    if (differs(FShown->SteppedRow))
        return FShown->SteppedRow;
    const std::optional<size_t> next = blocks.StartingAfter(FLists->TopLine() - 1);
    return next ? static_cast<int>(blocks[*next].First) : -1;
}

void TMainForm::ShowEdited(std::optional<size_t> row, bool nextDifference)
{
    // Read before the rows are detached, so the scroll position can be put back on the new rows.
    const int top = ListBox1->TopIndex();
    DetachRows(false);
    FShown->Comparison = FShown->Document->Comparison();
    // The stepped row was a number in the old rows and may mean another line now.
    FShown->SteppedRow = -1;
    // What the caption said of the last step or find described the rows
    // before this step.
    SetNote({});
    // Only the lines a step put in are measured: a million rows' widths
    // take far longer than the step.
    AttachRows(false);
    MeasurePutLines();
    const int count = static_cast<int>(FShown->Comparison->Rows().Count());
    if (count > 0) {
        // The step may have shortened the lists: an old top of 500 with 480 rows left becomes 479.
        const int keep = std::clamp(top, 0, count - 1);
        FLists->ShowRow(keep, keep);
    }
    if (row && count > 0) {
        int target = std::min(static_cast<int>(*row), count - 1);
        if (nextDifference) {
            const TDifferenceBlocks& blocks = FShown->Comparison->Rows().Blocks();
            // Searching from one row earlier lets a block that starts at the row itself be chosen.
            // If none follows, the target stays at the row.
            if (const auto next = blocks.StartingAfter(static_cast<std::ptrdiff_t>(*row) - 1))
                target = static_cast<int>(blocks[*next].First);
        }
        const int shown = std::max(1, ListBox1->ShowItems());
        // A target already in view is selected where it stands; otherwise GoToRow is given a fifth
        // of the visible rows, 8 when 40 fit.
        if (target >= FLists->TopLine() && target < FLists->TopLine() + shown)
            FLists->SelectRow(target, false);
        else
            FLists->GoToRow(target, shown / 5);
    }
    UpdateCaption();
    // The overview repainted what changed when the rows were attached.
}

// Needs the new comparison in FShown, because the put ranges index its lines. Ranges exclude their
// Last and are also cut off at the line count.
void TMainForm::MeasurePutLines()
{
    const TComparisonRows& rows = FShown->Comparison->Rows();
    const TTextLayout layout = FRowPainter->Layout();
    for (TScrollControl* list : {ListBox1, ListBox2}) {
        const TSide side = list == ListBox1 ? TSide::Left : TSide::Right;
        TTextMeasurer font(list->Font());
        const TLineStore& lines = rows.Lines(side);
        int widest = 0;
        for (const TRowRange& put : FShown->Document->Edits()->PutLines(side))
            for (size_t i = put.First; i < put.Last && i < lines.Count(); ++i)
                widest = std::max(widest, DrawnWidth(font, lines[i].Str(), layout));
        // A list never narrows for a step: a line that went may come back.
        const int extent = FRowPainter->RowExtent(*list, widest);
        if (extent > list->CharCount())
            list->SetCharCount(extent);
    }
}

void TMainForm::WaitForSettled() { FShown->Document->WaitForSettled(); }

// False when the line editor is open or the document refuses the step. The open editor holds a row
// number, which a step could make point at another line.
bool TMainForm::Step(const TCompareDocument::TStepWork& work, bool nextDifference)
{
    return !Editing() && FShown->Document->Step(work, nextDifference);
}

void TMainForm::CopyDifference(TSide to)
{
    if (Editing() || !FShown->Document->CanStep())
        return;
    const int row = CurrentDifferenceRow();
    if (row < 0)
        return;
    // The true asks for the view to move on to the next difference afterwards. The row is captured
    // by reference, so the work has to run before Step returns.
    Step([&](TEditSession& edits) { return edits.CopyDifference(static_cast<size_t>(row), to); }, true);
}

void TMainForm::CopyAllDifferences(TSide to)
{
    Step([to](TEditSession& edits) { return edits.CopyAllDifferences(to); });
}

void TMainForm::Undo()
{
    Step([](TEditSession& edits) { return edits.Undo(); });
}

void TMainForm::Redo()
{
    Step([](TEditSession& edits) { return edits.Redo(); });
}

HWND TMainForm::EditorHandle() const { return FEditor ? FEditor->Handle() : nullptr; }

void TMainForm::StartEdit(TSide side)
{
    // The read-only test comes last because it needs the edit session, which CanStep vouches for.
    if (Editing() || !FShown->Document->CanStep() || FShown->Document->Edits()->ReadOnly(side))
        return;
    // Both lists share row numbers, so the focused list's selection serves for either side.
    const int row = SelectedRow();
    const TComparisonRows& rows = FShown->Comparison->Rows();
    if (row < 0 || static_cast<size_t>(row) >= rows.Count())
        return;
    TScrollControl& list = side == TSide::Left ? *ListBox1 : *ListBox2;
    const int shown = std::max(1, list.ShowItems());
    // The box is placed relative to TopIndex, so a row out of sight must be brought into view
    // first.
    if (row < list.TopIndex() || row >= list.TopIndex() + shown)
        FLists->SelectRow(row, false);
    // With row 52, top row 50 and 16-pixel rows, the area runs from 32 to 48 in the list, before
    // it is mapped to the form.
    RECT area{0, (row - list.TopIndex()) * list.ItemHeight(), list.ClientWidth(),
              (row - list.TopIndex() + 1) * list.ItemHeight()};
    MapWindowPoints(list.Handle(), Handle(), reinterpret_cast<POINT*>(&area), 2);
    // A little taller than a row, so the box's border does not cut the text.
    InflateRect(&area, 0, 2);
    // A row may have no line on this side; the box then starts empty.
    const TRowLine line = rows.Line(side, static_cast<size_t>(row));
    FEditSide = side;
    FEditRow = row;
    FEditor = std::make_unique<TLineEditor>(Handle(), area, list.Font().Handle(), line.Present ? line.Text.Str() : u"");
}

// Does nothing without an open editor, so a second call for the same edit is harmless.
void TMainForm::EndEdit(bool keep)
{
    if (!FEditor)
        return;
    // The text must be read while the box still exists.
    const std::u16string text = FEditor->Text();
    TScrollControl& list = FEditSide == TSide::Left ? *ListBox1 : *ListBox2;
    // The box goes first: the focus it gives up returns to its list.
    std::unique_ptr<TLineEditor> editor = std::move(FEditor);
    // FEditor is already empty here, so if the loss of focus leads back into EndEdit, that call
    // returns at once.
    list.SetFocus();
    editor.reset();
    if (!keep)
        return;
    // Comes after FEditor is emptied, since Step refuses while an edit is open.
    Step([this, &text](TEditSession& edits) {
        return edits.ReplaceLine(FEditSide, static_cast<size_t>(FEditRow), text);
    });
}

void TMainForm::InsertLineAfter(TSide side)
{
    if (Editing() || !FShown->Document->CanStep())
        return;
    const int row = SelectedRow();
    // With rows but no selection there is no place to insert. In an empty comparison -1 becomes
    // row 0, which lets a first line be added.
    if (row < 0 && FShown->Comparison->Rows().Count() > 0)
        return;
    // StartEdit works on the selected row, so the step must have left the selection on the new
    // line.
    if (Step([&](TEditSession& edits) { return edits.InsertLine(side, static_cast<size_t>(std::max(row, 0)), u""); }))
        StartEdit(side);
}

// Needs no test for an open editor or a running comparison, as Step refuses in those cases.
void TMainForm::DeleteLine(TSide side)
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    Step([&](TEditSession& edits) { return edits.DeleteLine(side, static_cast<size_t>(row)); });
}

bool TMainForm::EditorShortCut(WORD key, TShiftState mods)
{
    if (Editing()) {
        // Inside the line editor only its own keys count.
        if (GetFocus() != FEditor->Handle())
            return false;
        // Only the bare keys count: Enter keeps the text and Esc drops it, while Ctrl+Enter is not
        // taken.
        if ((key == VK_RETURN || key == VK_ESCAPE) && mods == 0) {
            EndEdit(key == VK_RETURN);
            return true;
        }
        return false;
    }
    return false;
}

// Refused during a line edit, whose text is not yet part of the document and would be missing from
// the saved file.
bool TMainForm::SaveChanges() { return !Editing() && FShown->Document->SaveChanges(); }

bool TMainForm::SaveSideAs(TSide side, const std::u16string& path)
{
    return !Editing() && FShown->Document->SaveSideAs(side, path);
}

// An empty name means the dialog was cancelled. The dialog itself asks before an existing file is
// chosen.
std::u16string TMainForm::AskSaveName(TSide side, const std::u16string& current)
{
    TSaveDialog dialog(nullptr);
    dialog.SetFilter(u"All files (*.*)|*.*");
    dialog.SetOptions(ofOverwritePrompt | ofHideReadOnly | ofEnableSizing);
    StartInFolderOf(dialog, side, current);
    return dialog.Execute() ? dialog.FileName() : std::u16string();
}

bool TMainForm::MayDiscardChanges()
{
    // An open line edit is kept first, so its text counts among the changes the document asks
    // about.
    if (Editing())
        EndEdit(true);
    return FShown->Document->MayDiscardChanges();
}

} // namespace zw
