#pragma once
// The merge window's document: LOCAL | result | REMOTE side by side (and
// BASE at the right on demand), kept on the same row as a comparison's two
// lists are, each row coloured by where its line came from and marked
// character by character against BASE; a bar of marks for the changes and
// conflicts; keys to step between changes (F7) and open conflicts (F8), to
// take a side for the current conflict, to edit the result in place, undo,
// redo and save. Screen readers hear each row's origin and each step.

#include "document/MergeDocument.h"
#include "compare/MergeRows.h"
#include "view/DocumentView_win.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zw {

class TMergeList;
class TMergeMarks;
class TMergeColumnRows;
class TListAccessibility;
class TAnnouncer;
class TRowPainter;
class TBitmap;
class TCharMarkCache;
class TLabel;

// What the view keeps between runs, which its host stores: whether BASE is
// shown, and what to do when the user changes it.
struct TMergeViewSettings {
    bool ShowBase = false;
    std::function<void(bool showBase)> ShowBaseChanged;
};

class TMergeView final : public TDocumentView {
public:
    TMergeView(TDocumentHost& host, TMergeViewSettings settings);
    ~TMergeView() override;
    TMergeView(const TMergeView&) = delete;
    TMergeView& operator=(const TMergeView&) = delete;

    // Starts the merge (TMergeDocument::Open, OpenMarked); a merge that
    // ends within a moment is shown before these return.
    void Open(const std::array<std::u16string, 3>& names, const std::vector<std::u16string>& labels,
              std::u16string output, const TMatchOptions& options = {});
    void OpenMarked(std::u16string merged);

    TMergeDocument& Document() { return FDoc; }
    const TMergeRows& Rows() const { return FRows; }
    // The row selected in every list; -1 for none.
    int SelectedRow() const;
    bool BaseShown() const { return FSettings.ShowBase; }
    void SetBaseShown(bool shown);
    // The window of a column's list (for probes and tests).
    HWND ListHandle(TMergeColumn column) const;
    // What screen readers were told last.
    std::u16string Announced() const;

    std::u16string TabText() const override;
    std::u16string TabTip() const override;
    std::u16string Caption() const override;
    std::u16string StatusText() const override;
    void SetBounds(const RECT& area) override;
    void Show(bool shown) override;
    void Focus() override;
    bool Key(WORD key, std::uint8_t mods) override;
    bool MayClose() override;
    bool Modified() const override { return FDoc.Modified(); }
    void PaletteChanged() override;
    void ScaleChanged() override;

private:
    friend class TMergeList;
    friend class TMergeMarks;
    static constexpr size_t kColumns = 4;  // LOCAL, result, REMOTE, BASE in the order shown
    TMergeColumn ColumnOf(size_t list) const;
    TMergeList& ResultList() const { return *FLists[1]; }

    void Changed(const TDocumentChange& change);
    void RowsChanged(std::optional<size_t> resultLine);
    void Layout();
    void Scrolled(TMergeList& source);
    void Selected(TMergeList& source);
    void SelectRow(int row, bool toTop);
    void Say(const std::u16string& text);
    std::u16string RowName(size_t list, size_t row) const;
    std::optional<size_t> SelectedChunk() const;
    // Keys with the modifiers as the host gives them (Ctrl 1, Shift 2, Alt 4).
    bool Command(WORD key, std::uint8_t mods);
    void StepChange(bool forward);
    // fromStart: the first (or last) open conflict of all.
    void StepConflict(bool forward, bool fromStart = false);
    void Take(TConflictChoice choice);
    void Edited(std::optional<size_t> line);
    // The edit box over the selected result row: its line (Replace) or a
    // new line after it (Insert).
    void StartEdit(bool insert);
    void EndEdit(bool keep);
    void DeleteSelected();
    void Palette();

    TDocumentHost& FHost;
    TMergeViewSettings FSettings;
    TMergeDocument FDoc;
    TMergeRows FRows;
    std::unique_ptr<TBitmap> FHatch;
    std::unique_ptr<TCharMarkCache> FMarkCache;
    std::unique_ptr<TRowPainter> FPainter;
    std::array<std::unique_ptr<TMergeColumnRows>, kColumns> FColumnRows;
    std::array<std::unique_ptr<TLabel>, kColumns> FCaptions;
    std::array<std::unique_ptr<TMergeList>, kColumns> FLists;
    std::array<std::unique_ptr<TListAccessibility>, kColumns> FAccess;
    std::unique_ptr<TMergeMarks> FMarks;
    std::unique_ptr<TAnnouncer> FAnnouncer;
    RECT FArea{};
    bool FShown = true;
    bool FSyncing = false;
    // The edit box and what it edits.
    HWND FEditor = nullptr;
    WNDPROC FEditorProc = nullptr;
    size_t FEditLine = 0;
    bool FEditInsert = false;
    static LRESULT CALLBACK EditorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

} // namespace zw
