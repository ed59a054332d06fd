// Changing the compared files: differences copied across, lines edited in
// place, inserted and deleted, undo and redo, and saving each file in the
// format it was read in. The steps themselves are the edit session's; this
// is where the keys, the menu, the questions and the view meet them.

#include "app/MainForm_win.h"

#include "app/FileWatch_win.h"
#include "app/LineEditor_win.h"
#include "base/Decimal.h"
#include "base/Exception.h"
#include "compare/CompareJob.h"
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

namespace {

const char16_t* SideName(TSide side) { return side == TSide::Left ? u"left" : u"right"; }

std::u16string EncodingName(TTextEncoding encoding)
{
    switch (encoding) {
    case TTextEncoding::Ansi: return u"the ANSI code page";
    case TTextEncoding::Utf8: return u"UTF-8";
    case TTextEncoding::Utf16LE: return u"UTF-16 LE";
    case TTextEncoding::Utf16BE: return u"UTF-16 BE";
    }
    return u"its encoding";
}

} // namespace

bool TMainForm::Modified(TSide side) const { return FEdits && FEdits->Modified(side); }

void TMainForm::SetReadOnly(TSide side, bool readOnly)
{
    (side == TSide::Left ? FReadOnly.Left : FReadOnly.Right) = readOnly;
    if (FEdits)
        FEdits->SetReadOnly(side, readOnly);
}

int TMainForm::Ask(const std::u16string& text, UINT flags) const
{
    if (FAsk)
        return FAsk(text, flags);
    return MessageBoxW(Handle(), reinterpret_cast<const wchar_t*>(text.c_str()), L"Zwilix", flags);
}

int TMainForm::SelectedRow() const
{
    const TScrollControl& focused = ListBox2->Focused() ? *ListBox2 : *ListBox1;
    return focused.ItemIndex();
}

int TMainForm::CurrentDifferenceRow() const
{
    if (!FComparison || FComparison->Binary())
        return -1;
    const TDifferenceBlocks& blocks = FComparison->Rows().Blocks();
    const auto differs = [&blocks](int row) { return row >= 0 && blocks.Holding(static_cast<size_t>(row)); };
    if (const int selected = SelectedRow(); differs(selected))
        return selected;
    if (differs(FSteppedRow))
        return FSteppedRow;
    const std::optional<size_t> next = blocks.StartingAfter(FLists->TopLine() - 1);
    return next ? static_cast<int>(blocks[*next].First) : -1;
}

void TMainForm::ShowEdited(std::optional<size_t> row, bool nextDifference)
{
    const int top = ListBox1->TopIndex();
    DetachRows(false);
    FComparison = FEdits->Comparison();
    FSteppedRow = -1;
    // What the caption said of the last step or find described the rows
    // before this step.
    SetNote({});
    // Only the lines a step put in are measured: a million rows' widths
    // take far longer than the step.
    AttachRows(false);
    MeasurePutLines();
    const int count = static_cast<int>(FComparison->Rows().Count());
    if (count > 0) {
        const int keep = std::clamp(top, 0, count - 1);
        FLists->ShowRow(keep, keep);
    }
    if (row && count > 0) {
        int target = std::min(static_cast<int>(*row), count - 1);
        if (nextDifference) {
            const TDifferenceBlocks& blocks = FComparison->Rows().Blocks();
            if (const auto next = blocks.StartingAfter(static_cast<std::ptrdiff_t>(*row) - 1))
                target = static_cast<int>(blocks[*next].First);
        }
        const int shown = std::max(1, ListBox1->ShowItems());
        if (target >= FLists->TopLine() && target < FLists->TopLine() + shown)
            FLists->SelectRow(target, false);
        else
            FLists->GoToRow(target, shown / 5);
    }
    UpdateCaption();
    // The overview repainted what changed when the rows were attached.
    // The whole texts aligned behind the window; a step before it ends
    // cancels it.
    FSettleJob.reset();
    if (FEdits->Provisional()) {
        const HWND window = Handle();
        FSettleJob = std::make_unique<TCompareJob>(FEdits->FullAlignment(),
                                                   [window] { PostMessageW(window, kSettled, 0, 0); });
    }
}

void TMainForm::MeasurePutLines()
{
    const TComparisonRows& rows = FComparison->Rows();
    const TTextLayout layout = FRowPainter->Layout();
    for (TScrollControl* list : {ListBox1, ListBox2}) {
        const TSide side = list == ListBox1 ? TSide::Left : TSide::Right;
        TTextMeasurer font(list->Font());
        const TLineStore& lines = rows.Lines(side);
        int widest = 0;
        for (const TRowRange& put : FEdits->PutLines(side))
            for (size_t i = put.First; i < put.Last && i < lines.Count(); ++i)
                widest = std::max(widest, DrawnWidth(font, lines[i].Str(), layout));
        // A list never narrows for a step: a line that went may come back.
        const int extent = FRowPainter->RowExtent(*list, widest);
        if (extent > list->CharCount())
            list->SetCharCount(extent);
    }
}

void TMainForm::Settled()
{
    if (!FSettleJob || !FSettleJob->Ended())
        return;
    const std::unique_ptr<TCompareJob> job = std::move(FSettleJob);
    if (!FEdits || !FEdits->Settle(job->Result()))
        return;
    // Rows paired otherwise than around the step: shown, the view kept.
    const int selected = SelectedRow();
    ShowEdited(selected >= 0 ? std::optional<size_t>(static_cast<size_t>(selected)) : std::nullopt, false);
}

void TMainForm::WaitForSettled()
{
    if (FSettleJob && FSettleJob->WaitFor(24 * 60 * 60 * 1000))
        Settled();
}

bool TMainForm::BeginStep()
{
    if (!FEdits || Editing() || Comparing())
        return false;
    // The whole alignment of the texts before this step is of no more use;
    // it would only take a processor from the step.
    FSettleJob.reset();
    return true;
}

void TMainForm::CopyDifference(TSide to)
{
    if (!BeginStep())
        return;
    const int row = CurrentDifferenceRow();
    if (row < 0)
        return;
    if (const auto changed = FEdits->CopyDifference(static_cast<size_t>(row), to))
        ShowEdited(changed, true);
}

void TMainForm::CopyAllDifferences(TSide to)
{
    if (!BeginStep())
        return;
    if (const auto changed = FEdits->CopyAllDifferences(to))
        ShowEdited(changed, false);
}

void TMainForm::Undo()
{
    if (!BeginStep())
        return;
    if (const auto changed = FEdits->Undo())
        ShowEdited(changed, false);
}

void TMainForm::Redo()
{
    if (!BeginStep())
        return;
    if (const auto changed = FEdits->Redo())
        ShowEdited(changed, false);
}

HWND TMainForm::EditorHandle() const { return FEditor ? FEditor->Handle() : nullptr; }

void TMainForm::StartEdit(TSide side)
{
    if (!FEdits || Editing() || Comparing() || FEdits->ReadOnly(side))
        return;
    const int row = SelectedRow();
    const TComparisonRows& rows = FComparison->Rows();
    if (row < 0 || static_cast<size_t>(row) >= rows.Count())
        return;
    TScrollControl& list = side == TSide::Left ? *ListBox1 : *ListBox2;
    const int shown = std::max(1, list.ShowItems());
    if (row < list.TopIndex() || row >= list.TopIndex() + shown)
        FLists->SelectRow(row, false);
    RECT area{0, (row - list.TopIndex()) * list.ItemHeight(), list.ClientWidth(),
              (row - list.TopIndex() + 1) * list.ItemHeight()};
    MapWindowPoints(list.Handle(), Handle(), reinterpret_cast<POINT*>(&area), 2);
    // A little taller than a row, so the box's border does not cut the text.
    InflateRect(&area, 0, 2);
    const TRowLine line = rows.Line(side, static_cast<size_t>(row));
    FEditSide = side;
    FEditRow = row;
    FEditor = std::make_unique<TLineEditor>(Handle(), area, list.Font().Handle(), line.Present ? line.Text.Str() : u"");
}

void TMainForm::EndEdit(bool keep)
{
    if (!FEditor)
        return;
    const std::u16string text = FEditor->Text();
    TScrollControl& list = FEditSide == TSide::Left ? *ListBox1 : *ListBox2;
    // The box goes first: the focus it gives up returns to its list.
    std::unique_ptr<TLineEditor> editor = std::move(FEditor);
    list.SetFocus();
    editor.reset();
    if (!keep || !BeginStep())
        return;
    if (const auto changed = FEdits->ReplaceLine(FEditSide, static_cast<size_t>(FEditRow), text))
        ShowEdited(changed, false);
}

void TMainForm::InsertLineAfter(TSide side)
{
    if (!BeginStep())
        return;
    const int row = SelectedRow();
    if (row < 0 && FComparison->Rows().Count() > 0)
        return;
    if (const auto inserted = FEdits->InsertLine(side, static_cast<size_t>(std::max(row, 0)), u"")) {
        ShowEdited(inserted, false);
        StartEdit(side);
    }
}

void TMainForm::DeleteLine(TSide side)
{
    if (!BeginStep())
        return;
    const int row = SelectedRow();
    if (row < 0)
        return;
    if (const auto changed = FEdits->DeleteLine(side, static_cast<size_t>(row)))
        ShowEdited(changed, false);
}

bool TMainForm::EditorShortCut(WORD key, TShiftState mods)
{
    if (Editing()) {
        // Inside the line editor only its own keys count.
        if (GetFocus() != FEditor->Handle())
            return false;
        if ((key == VK_RETURN || key == VK_ESCAPE) && mods == 0) {
            EndEdit(key == VK_RETURN);
            return true;
        }
        return false;
    }
    return false;
}

bool TMainForm::SaveSide(TSide side, std::u16string path, bool askIfChangedOnDisk)
{
    const size_t s = side == TSide::Left ? 0 : 1;
    const TComparedFile& file = FComparison->File(side);
    if (path.empty())
        path = file.Name;
    const std::u16string shown = ShownNameOf(static_cast<int>(s), path);
    // A file that is gone (its folder with it, perhaps) has nothing to
    // replace: the write says what the system finds.
    if (askIfChangedOnDisk && FileKind(path) != TFileKind::Missing && !(FileStamp(path) == FStamps[s]) &&
        Ask(shown + u" was changed on disk since it was read.\n\nReplace it with the " + SideName(side) +
                u" side as it is in the window?",
            MB_YESNO | MB_ICONWARNING) != IDYES)
        return false;
    const TLineStore& lines = FComparison->Rows().Lines(side);
    TTextFormat format = file.Format;
    const std::vector<TUnencodable> lost = FindUnencodable(TLineSource(lines), format.Encoding, 1);
    if (!lost.empty()) {
        const std::u16string where = u"line " + Decimal(lost[0].Line + 1);
        if (Ask(shown + u" holds characters that " + EncodingName(format.Encoding) + u" cannot hold (first in " +
                    where + u").\n\nSave it as UTF-8 with a byte-order mark instead?",
                MB_OKCANCEL | MB_ICONWARNING) != IDOK)
            return false;
        format.Encoding = TTextEncoding::Utf8;
        format.Mark = true;
        format.OddLastByte = false;
    }
    try {
        SaveTextLines(path, TLineSource(lines), format);
    } catch (const Exception& e) {
        if (IsReadOnlyFile(path) && Ask(shown + u" is read-only.\n\nSave the " + SideName(side) +
                                            u" side under another name?",
                                        MB_YESNO | MB_ICONWARNING) == IDYES) {
            SaveSideAsAsked(side);
            return !Modified(side);
        }
        Ask(u"The " + std::u16string(SideName(side)) + u" side was not saved; the changes are still in the window.\n\n" +
                e.Message(),
            MB_OK | MB_ICONERROR);
        return false;
    }
    FEdits->Saved(side, TComparedFile{path, format, false});
    // What was just written is no change to follow.
    FStamps[s] = FJobStamps[s] = FileStamp(path);
    if (path != file.Name) {
        (side == TSide::Left ? ComboBox1 : ComboBox2)->SetText(path);
        FollowFiles();
    }
    ShowEdited(std::nullopt, false);
    return true;
}

bool TMainForm::SaveChanges()
{
    if (!FEdits || Editing())
        return false;
    for (TSide side : {TSide::Left, TSide::Right})
        if (Modified(side) && !SaveSide(side, {}, true))
            return false;
    return true;
}

bool TMainForm::SaveSideAs(TSide side, const std::u16string& path)
{
    if (!FEdits || Editing() || path.empty())
        return false;
    // The other side's file is not replaced by this one's text.
    const TComparedFile& other = FComparison->File(Opposite(side));
    if (SameFile(path, other.Name)) {
        Ask(u"That is the file of the other side; choose another name.", MB_OK | MB_ICONWARNING);
        return false;
    }
    const bool own = SameFile(path, FComparison->File(side).Name);
    return SaveSide(side, path, own);
}

void TMainForm::SaveSideAsAsked(TSide side)
{
    if (!FEdits)
        return;
    TSaveDialog dialog(nullptr);
    dialog.SetFilter(u"All files (*.*)|*.*");
    dialog.SetOptions(ofOverwritePrompt | ofHideReadOnly | ofEnableSizing);
    StartInFolderOf(dialog, side, FComparison->File(side).Name);
    if (dialog.Execute())
        SaveSideAs(side, dialog.FileName());
}

bool TMainForm::MayDiscardChanges()
{
    if (Editing())
        EndEdit(true);
    if (!Modified(TSide::Left) && !Modified(TSide::Right))
        return true;
    std::u16string which;
    for (TSide side : {TSide::Left, TSide::Right})
        if (Modified(side))
            which += u"\n" + ShownNameOf(side == TSide::Left ? 0 : 1, FComparison->File(side).Name);
    switch (Ask(u"Save the changes to" + which + u"?", MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES: return SaveChanges();
    case IDNO: return true;
    default: return false;
    }
}

} // namespace zw
