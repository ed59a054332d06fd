#pragma once
// What one comparison tab of the main window holds beside its document:
// the comparison as its view last showed it, the boxes' texts, where its
// view stood, what its caption and panels said, the watch on its files and
// its moved blocks. The form's controls show one of them at a time; a tab
// keeps all of this while another is shown, so switching back is only
// showing again.

#include "app/FileWatch_win.h"
#include "app/HandOver_win.h"
#include "document/CompareDocument.h"
#include "look/DrawnText.h"
#include "jobs/MovesJob.h"

#include <memory>
#include <string>

namespace zw {

struct TComparisonTab {
    TComparisonTab() = default;
    TComparisonTab(const TComparisonTab&) = delete;
    TComparisonTab& operator=(const TComparisonTab&) = delete;

    // Told when the tab goes: the program that handed it over and waits.
    std::unique_ptr<TClosedSignal> Closed;

    // The comparison as the view last showed it: what the lists, the
    // overview, the status bar and the export read (the one before stays
    // until the view has taken its place from it).
    std::shared_ptr<const TComparison> Comparison;
    // The file name boxes' texts while the tab is not shown.
    std::u16string BoxTexts[2];
    // Where the view stood when the tab was last hidden: the top row, the
    // selected one (-1 none), and each list's first column shown (the
    // narrower side may stop before the other).
    int TopRow = 0, Selected = -1;
    int LeftColumns[2] = {0, 0};
    // The lists' widths in characters as measured for the rows, the
    // layout and the scale they were measured with (measuring a million rows
    // again on every switch would take longer than the switch may).
    int CharCounts[2] = {0, 0};
    TTextLayout MeasuredLayout;
    int MeasuredDpi = 0;
    bool Measured = false;
    // The row F7 or Shift+F7 last went to; -1 when none since the last change.
    int SteppedRow = -1;
    std::u16string ProgressText;
    // What the last step did, shown in the caption until the next one.
    std::u16string NoteText;
    // Per side (left, right): what its name panel last said of a file
    // problem, so that a screen reader hears when that changes.
    std::u16string ProblemsShown[2];
    int LAdd = -1, LChange = -1, RAdd = -1, RChange = -1;
    int LNumber = 0, RNumber = 0;
    // The watch on the compared files' folders.
    std::unique_ptr<TFileWatch> Watch;
    // The search for the shown rows' moves, and what it found.
    std::unique_ptr<TMovesJob> MovesJob;
    std::shared_ptr<const TMoves> Moves;
    // Declared last, so gone first: its jobs stop before the rest goes; the
    // window finds the tab of a job's message by it.
    std::unique_ptr<TCompareDocument> Document;
};

} // namespace zw
