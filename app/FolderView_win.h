#pragma once
// A folder comparison in a tab: the filters above, one list of the pairs as
// a tree below its column heads (name, status, each side's size and time;
// a click on a head sorts by it), rows coloured by status as a comparison's
// rows are. Its commands (folding, opening a pair, the steps between pairs
// that differ, copying and removing a side, comparing again, stopping the
// walk, the filters) are the command table's, with their keys; the window's
// menu runs them here too.

#include "app/Commands.h"
#include "view/DocumentView_win.h"

#include "folders/FolderDocument.h"

#include <memory>
#include <string>
#include <vector>

namespace zw {

class TComboBox;
class TFolderHeads;
class TFolderList;
class TLabel;
class TListAccessibility;
class TScrollControl;
class TSpeedButton;

class TFolderView final : public TDocumentView {
public:
    // labels: the names to show for the two folders (git's dir-diff names
    // its temporary ones so); none: the folders' own.
    TFolderView(TDocumentHost& host, std::u16string left, std::u16string right,
                std::vector<std::u16string> labels = {});
    ~TFolderView() override;
    TFolderView(const TFolderView&) = delete;
    TFolderView& operator=(const TFolderView&) = delete;

    std::u16string TabText() const override;
    std::u16string TabTip() const override;
    std::u16string Caption() const override;
    std::u16string StatusText() const override;
    void SetBounds(const RECT& area) override;
    void Show(bool shown) override;
    void Focus() override;
    bool Key(WORD key, std::uint8_t mods) override;
    bool MayClose() override { return true; }
    bool Modified() const override { return false; }
    void PaletteChanged() override;
    void ScaleChanged() override;

    // The folder commands of the command table.
    bool Enabled(TCommandId id) const;
    bool Checked(TCommandId id) const;
    void Run(TCommandId id);

    TFolderDocument& Document() { return *FDocument; }
    // The selected row, -1 for none.
    int Selected() const;
    // The list of the rows, for probes that time it.
    TScrollControl& List();
    // The document's rows changed (also from outside: a probe unfolding
    // them); the row of keep, when it shows, stays selected.
    void RowsChanged(std::optional<std::uint32_t> keep);

private:
    void Absorbed();
    void Select(size_t row);
    void Open(size_t row);
    void Step(bool backward);
    void Unfold(size_t row);
    void Fold(size_t row);
    void Stop();
    void CopyAcross(int from);
    void RemoveSide(int side);
    void ApplyFilters();
    void SetFilters(const TFolderFilters& filters);
    // The selected pair, to be selected again once the trees are walked again.
    void KeepSelected();
    // Scrolled so that the row shows.
    void InView(int row);
    void DrawRow(int index, const TRect& rect, bool selected);
    void SortBy(TFolderColumn column);
    void TellProblem();
    void Layout();

    TDocumentHost& FHost;
    std::vector<std::u16string> FLabels;
    std::unique_ptr<TFolderDocument> FDocument;
    std::unique_ptr<TLabel> FIncludeLabel, FExcludeLabel;
    std::unique_ptr<TComboBox> FInclude, FExclude;
    std::unique_ptr<TSpeedButton> FHideIdentical, FGitIgnore;
    std::unique_ptr<TFolderHeads> FHeads;
    std::unique_ptr<TFolderList> FList;
    std::unique_ptr<TListAccessibility> FAccess;
    RECT FArea{};
    bool FTimer = false;
    bool FMoved = false;  // the user chose a row (a key, a click)
};

} // namespace zw
