#pragma once
// The main window: two file name boxes with their histories, the "Compare"
// command, the two synchronised line lists with the overview bar between
// them, the status bar, and the export. It owns the controls and wires the
// parts together; the parts themselves (the list pair, the row painter, the
// overview) know nothing of it. The comparison itself is a document
// (document/CompareDocument.h) that the window shows and answers for.
//
// The controls keep their designer names. What they are:
//   ComboBox1, ComboBox2        the left and right file name boxes (with histories)
//   SpeedButton1, SpeedButton2  "..." beside each box: pick a file
//   SpeedButton3                "Compare"
//   ListBox1, ListBox2          the left and right line lists
//   ScrollBox1, PaintTable1     the overview column and the bar painted in it
//   StatusBar1                  file names, counts and the identical/different mark
//   Image1                      the hatch of filler rows; ImageList1 the two marks
//   StringComp1, StringComp2    the left and right files' lines, then their rows
//   PopupMenu1, Export1         the lists' and the overview's menu, "Export..."
//   SaveAsPatch1, SaveDialog2   "Save as patch..." and its dialog (MainFormPatch)
//   NextDifference1, PreviousDifference1  the menu's steps between differences
//   IgnoreTrailingSpace1, IgnoreSpaceChange1, IgnoreAllSpace1, IgnoreCase1,
//   IgnoreBlankLines1           the menu's switches for how lines match
//   PlaceAsGit1                 the menu's switch for how matching lines pair
//   TabWidth1, ShowWhitespace1  the menu's switches for how lines are drawn
//   OpenDialog1, SaveDialog1    picking a file to compare, naming the export
//   FormManager1                the window placement in the registry
//   emL, emR                    the hooks that report the lists' scrolling

#include "app/Commands.h"
#include "app/ComparisonTab_win.h"
#include "app/FileWatch_win.h"
#include "document/CompareDocument.h"
#include "look/DrawnText.h"
#include "compare/Find.h"
#include "compare/RowSource.h"
#include "look/Palette.h"
#include "ui/StringComp.h"
#include "engine/MatchOptions.h"
#include "text/FileAccess.h"
#include "text/TextCodec.h"
#include "base/Dpi.h"
#include "ui/Forms_win.h"
#include "view/DocumentView_win.h"
#include "view/ScrollControl_win.h"

#include <shellapi.h>
#include <commdlg.h>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zw {

class TComboBox;
class TSpeedButton;
class TScrollBox;
class TPaintTable;
class TStatusBar;
class TStatusPanel;
class TLabel;
class TImage;
class TImageList;
class TOpenDialog;
class TSaveDialog;
class TPopupMenu;
class TMenuItem;
class TFormManager;
class TEventManager;
class TCharMarkCache;
class TComparison;
class TCompareJob;
class TTextMeasurer;
class TEditSession;
class TLineEditor;
class TListPair;
class TOverview;
class TRowPainter;
class TFileWatch;
class TListAccessibility;
class TAnnouncer;
class TFolderView;
class TComApartment;
class TMoves;
class TMovesJob;
struct TLayoutInput;

// --readonly-left, --readonly-right: the sides whose files the window must
// leave as they are.
struct TReadOnlySides {
    bool Left = false, Right = false;
};

class TTabStrip;

class TMainForm : public TForm, public TDocumentHost {
public:
    // args: the command line's names; startDir: where the histories live
    // (the working directory the process started in); options: the match
    // switches of the command line, which then hold for this run instead of
    // the stored ones.
    // labels: the names to show for the left and the right file of args
    // (git difftool's temporary copies); a labelled run keeps no histories.
    TMainForm(TComponent* AOwner, std::vector<std::u16string> args, std::u16string startDir,
              std::optional<TMatchOptions> options = std::nullopt, std::vector<std::u16string> labels = {},
              TReadOnlySides readOnly = {});
    ~TMainForm() override;

    // Controls and components, by their designer names.
    TTabStrip* TabStrip1 = nullptr;  // the tabs, above the file name boxes
    TComboBox* ComboBox1 = nullptr;
    TSpeedButton* SpeedButton1 = nullptr;
    TSpeedButton* SpeedButton3 = nullptr;
    TComboBox* ComboBox2 = nullptr;
    TSpeedButton* SpeedButton2 = nullptr;
    zw::TLabel* FormatLabel1 = nullptr;  // each file's encoding and line ends
    zw::TLabel* FormatLabel2 = nullptr;
    TScrollControl* ListBox1 = nullptr;
    TScrollControl* ListBox2 = nullptr;
    TScrollBox* ScrollBox1 = nullptr;
    TPaintTable* PaintTable1 = nullptr;
    TStatusBar* StatusBar1 = nullptr;
    TImage* Image1 = nullptr;
    TImageList* ImageList1 = nullptr;
    TStringComp* StringComp1 = nullptr;
    TStringComp* StringComp2 = nullptr;
    TOpenDialog* OpenDialog1 = nullptr;
    TSaveDialog* SaveDialog1 = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;
    TMenuItem* Export1 = nullptr;
    TMenuItem* SaveAsPatch1 = nullptr;
    TSaveDialog* SaveDialog2 = nullptr;
    TMenuItem* NextDifference1 = nullptr;
    TMenuItem* PreviousDifference1 = nullptr;
    TMenuItem* IgnoreTrailingSpace1 = nullptr;
    TMenuItem* IgnoreSpaceChange1 = nullptr;
    TMenuItem* IgnoreAllSpace1 = nullptr;
    TMenuItem* IgnoreCase1 = nullptr;
    TMenuItem* IgnoreBlankLines1 = nullptr;
    TMenuItem* PlaceAsGit1 = nullptr;
    TMenuItem* TabWidth1 = nullptr;      // "Tab width", a submenu of the widths
    std::vector<TMenuItem*> TabWidths;   // its entries, one a width
    TMenuItem* ShowWhitespace1 = nullptr;
    // Changing the files: copies across, undo, saving.
    TMenuItem* CopyToRight1 = nullptr;
    TMenuItem* CopyToLeft1 = nullptr;
    TMenuItem* CopyAllToRight1 = nullptr;
    TMenuItem* CopyAllToLeft1 = nullptr;
    TMenuItem* Undo1 = nullptr;
    TMenuItem* Redo1 = nullptr;
    TMenuItem* Save1 = nullptr;
    TMenuItem* SaveLeftAs1 = nullptr;
    TMenuItem* SaveRightAs1 = nullptr;
    // Moved blocks (MainFormMoves_win.cpp).
    TMenuItem* ShowMoves1 = nullptr;  // "Show moved blocks", kept in the registry
    TMenuItem* OtherEnd1 = nullptr;   // "Other end of the move", Ctrl+Shift+M
    TFormManager* FormManager1 = nullptr;

    // Handlers.
    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormResize(TObject* Sender);
    void SpeedButton1Click(TObject* Sender);
    void SpeedButton2Click(TObject* Sender);
    void SpeedButton3Click(TObject* Sender);
    void ComboBox1KeyPress(TObject* Sender, char16_t& Key);
    void ComboBox2KeyPress(TObject* Sender, char16_t& Key);
    void ListBox1DrawItem(TWinControl* Control, int Index, const TRect& Rect, TOwnerDrawState State);
    void ListBox2DrawItem(TWinControl* Control, int Index, const TRect& Rect, TOwnerDrawState State);
    void ListBox1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ListBox2MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void StatusBar1DrawPanel(TStatusBar* StatusBar, TStatusPanel* Panel, const TRect& Rect);
    void PaintTable1Paint(TObject* Sender);
    void PaintTable1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void PaintTable1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void PaintTable1MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void PaintTable1MouseWheel(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled);
    void emLMessage(TObject* Sender, TMessage Msg);
    void emRMessage(TObject* Sender, TMessage Msg);
    void Export1Click(TObject* Sender);
    void SaveAsPatch1Click(TObject* Sender);
    void NextDifference1Click(TObject* Sender);
    void PreviousDifference1Click(TObject* Sender);
    void FormShortCut(TObject* Sender, WORD& Key, TShiftState Shift);
    void ListBox1KeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void ListBox2KeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void ListKeyDown(TScrollControl& list, WORD& Key, TShiftState Shift);
    // Ctrl+C in a list: the side's lines of the selected rows on the
    // clipboard as Unicode text, CR LF between them (fillers give nothing).
    void CopySelection(TSide side);

    // "Compare": compares the files named in the boxes, on a thread of its
    // own; the button, Enter, F5, a drop and the command line all come here.
    // Files that do not exist are not compared. A comparison still running
    // is cancelled first.
    void Compare();
    // What is wrong with the file a side names, as its name panel shows it
    // since the last "Compare" ("Not found: C:\\a.txt"); empty when nothing.
    std::u16string FileProblemText(TSide side) const;
    // Whether a comparison is running; Esc cancels it and the shown one stays.
    bool Comparing() const { return FShown->Document->Comparing(); }
    void CancelComparison();
    // Waits for the running comparison and shows it (tests, the probe).
    void WaitForComparison();
    // The shown comparison; null before the first.
    const std::shared_ptr<const TComparison>& Comparison() const { return FShown->Comparison; }
    // Whether the command line asked to leave the side's file as it is.
    bool ReadOnly(TSide side) const { return FShown->Document->ReadOnly(side); }

    // How lines match. Setting them stores them and compares again.
    const TMatchOptions& Options() const { return FShown->Document->Options(); }
    void SetOptions(const TMatchOptions& options);
    // How lines are drawn (tab stops, whitespace shown). Setting it stores it
    // and draws the lists again.
    const TTextLayout& TextLayout() const;
    // The rows the lists have painted, a side of a row each (benchmarks).
    std::uint64_t RowsPainted() const;
    void SetTextLayout(const TTextLayout& layout);

    // Ctrl+F: opens the find box (or brings it back to the front).
    void ShowFind();
    // Enter in the find box, F3 and Shift+F3: the next or the previous row
    // from the selected one whose left or right line holds the text; its
    // row goes to the top of both lists, selected, the text marked. The
    // caption says when the search went round the end or found nothing.
    void FindNext(bool forward);
    // What the find box and F3 look for (tests set it without the box).
    const TFindQuery& FindQuery() const { return FFindQuery; }
    void SetFindQuery(const TFindQuery& query);
    // Ctrl+G: asks for a line number of one side and goes to it.
    void AskGoToLine();
    // "Reopen as...": asks for an encoding and the side it is for (the
    // focused list's at first), and reads that side's file again in it.
    void AskReopenAs();
    void ReopenAs(TSide side, TTextEncoding encoding);
    // Brings the row of the side's line to the top of both lists, selected
    // (the last row for a number past the end).
    void GoToLine(TSide side, std::uint32_t line);
    // Brings the next or the previous block of differing rows to the top of
    // both lists and selects its first row; nothing moves when there is none.
    void GoToDifference(bool forward);
    // Keeps the window's normal placement inside its monitor's work area,
    // smaller if need be: after the stored placement is restored.
    void KeepOnScreen();
    // What was last said to screen readers (the steps between differences).
    std::u16string Announced() const;
    // Changing the compared files (MainFormEdit_win.cpp). Each change is a
    // step of its own that Undo takes back; nothing is written before Save.
    //
    // Alt+Right / Alt+Left: the current difference (the block holding the
    // selected row, else the one F7 last reached, else the first at or
    // below the top row) is made the same on the side `to`; the next
    // difference is then selected.
    void CopyDifference(TSide to);
    void CopyAllDifferences(TSide to);
    // F2, Enter, a double click: edits the side's line at the selected row
    // in place (Enter keeps, Esc drops). Ctrl+Enter inserts an empty line
    // after it and edits that; Delete removes it.
    void StartEdit(TSide side);
    bool Editing() const { return FEditor != nullptr; }
    void EndEdit(bool keep);
    // The line editor's text while it is open (tests type into it).
    HWND EditorHandle() const;
    void InsertLineAfter(TSide side);
    void DeleteLine(TSide side);
    void Undo();
    void Redo();
    // Ctrl+S: every changed side to its own file; Save as: a side to another
    // file, which it is from then on. False when something was not saved
    // (the user cancelled, or writing failed: the message said why and the
    // changes stay in the window).
    bool SaveChanges();
    bool SaveSideAs(TSide side, const std::u16string& path);
    // Whether a side holds changes not yet saved.
    bool Modified(TSide side) const;
    // Sides that take no change (--readonly-left / --readonly-right).
    void SetReadOnly(TSide side, bool readOnly);
    // Before the changed comparison is replaced or the window closes: asks
    // whether to save. False when the user cancelled (nothing may go).
    bool MayDiscardChanges();
    // What the window asks the user (MessageBox's flags and answer); tests
    // answer in its place.
    // After a step on a long comparison the rows around it are aligned at
    // once and the whole texts on a thread of their own, whose rows then
    // replace the first ones where they differ. Waits for that (tests).
    bool Settling() const { return FShown->Document->Settling(); }
    void WaitForSettled();
    using TAsk = std::function<int(const std::u16string& text, UINT flags)>;
    void SetAsk(TAsk ask) { FAsk = std::move(ask); }

    // Files dropped on the window at a point of its client area.
    void DropFiles(const std::vector<std::u16string>& names, TPoint at);

    // The tabs: each a comparison of two files or a view of another
    // document (a merge, a folder comparison), one of them active. The strip
    // shows from the second tab on, or always when the user chose so.
    size_t TabCount() const { return FTabs.size(); }
    size_t ActiveTab() const { return FActive; }
    void SelectTab(size_t index);
    // The next (1) or the previous (-1) tab, round the ends.
    void StepTab(int step);
    // Ctrl+T: a new empty comparison, its left name box focused.
    void NewComparison();
    // Ctrl+W, a middle click: asks about changes not saved, cancels a running
    // comparison; false when the user kept it. The last tab closes the window.
    bool CloseTab(size_t index);
    // A new comparison tab on two files, compared at once (the command
    // line's pairs, a pair handed over by another process); it replaces the
    // window's only tab while that is an empty comparison.
    void OpenPair(const std::u16string& left, const std::u16string& right, const std::vector<std::u16string>& labels,
                  TReadOnlySides readOnly);
    // A view of another document as a new active tab; it replaces the
    // window's only tab while that is an empty comparison.
    void OpenView(std::unique_ptr<TDocumentView> view);
    bool AlwaysShowTabs() const { return FAlwaysShowTabs; }
    void SetAlwaysShowTabs(bool always);
    // Before the window closes: one question for all documents with changes
    // not saved; false when the user cancelled.
    bool MayCloseAll();
    // What the program returns once the window is closed.
    int ExitCode() const { return FExitCode; }

    // What the window offers the views it holds.
    TWinControl& Parent() override { return *this; }
    void OpenComparison(const std::u16string& left, const std::u16string& right,
                        const std::vector<std::u16string>& labels = {}, bool leftReadOnly = false,
                        bool rightReadOnly = false) override;
    void ViewChanged(TDocumentView& view) override;
    TAnswer Ask(const TQuestion& question) override { return Answer(question); }
    TScale Scale() const override { return FScale; }
    void SetExitCode(int code) override { FExitCode = code; }
    void Say(const std::u16string& text) override;

    void WndProc(TMessage& Message) override;
    // Posted by a document's job when it has ended: the job in WParam
    // (TCompareDocument::TJob), the document in LParam.
    static constexpr UINT kJobEnded = WM_APP + 1;
    static constexpr UINT_PTR kProgressTimer = 1;
    // While a comparison runs, the caption tells its progress.
    void FollowProgress();
    // Posted by the file watch when a compared file's folder changed.
    static constexpr UINT kFolderChanged = WM_APP + 2;
    // Posted when the line editor lost the focus: its text is kept.
    static constexpr UINT kEditorLeft = WM_APP + 3;
    // A burst of changes (a file written in pieces) is followed once, this
    // long after its last notice.
    static constexpr UINT_PTR kFollowTimer = 2;
    // Long enough to take a file written in a few pieces as one change,
    // short enough that the new comparison shows within a second.
    static constexpr UINT kFollowSettleMs = 300;

    // Loads or saves the history of a box as the file name says (relative
    // names resolve against the start directory).
    void LoadHistory(TComboBox& box, const std::u16string& fileName);
    void SaveHistory(TComboBox& box, const std::u16string& fileName);

    // Writes the export of the current rows to path as given.
    void ExportTo(const std::u16string& path);
    // Writes the unified diff of the shown comparison to path as given.
    void SavePatchTo(const std::u16string& path);
    // Whether there is a comparison that a patch can be made of.
    bool CanSavePatch() const;

    const TPalette& Palette() const override { return FPalette; }

    // The named commands (app/Commands.h) as the window does them: menus
    // and keys built from the table come here.
    bool CommandEnabled(TCommandId id) const;
    bool CommandChecked(TCommandId id) const;
    // Does nothing while the command is not enabled.
    void RunCommand(TCommandId id);

    // Moved blocks shown or not; setting it stores it and looks for the
    // shown rows' moves (on a thread of their own) or drops them.
    bool ShowingMoves() const { return FShowMoves; }
    void SetShowMoves(bool show);
    // The shown rows' moves; null while they are not shown or not found yet.
    const TMoves* Moves() const { return FShown->Moves.get(); }
    void WaitForMoves();
    // Ctrl+Shift+M: the selected row's moved line (the side's, else the
    // other side's) to its other end, selected in the other list, which
    // takes the focus; said aloud. Nothing happens on a row that moved not.
    void GoToOtherEnd(TSide side);
    static constexpr UINT kMovesFound = WM_APP + 5;

    // For tests: a read-only look at the window's state.
    struct TState {
        bool CanScroll;
        int TopLine, ShowCount;
        long double TopLineEx, Factor;
        int LAdd, LChange, RAdd, RChange, LNumber, RNumber;
        bool OverviewDragging;
    };
    TState State() const;

protected:
    void CreateParams(TCreateParams& Params) override;

private:
    struct TCommandBinding {
        std::function<void()> Run;
        std::function<bool()> Enabled;  // none: always
        std::function<bool()> Checked;  // none: never
    };
    std::array<TCommandBinding, kCommandCount> FCommands;
    // The lists' menu items of the commands on it, by identifier.
    std::array<TMenuItem*, kCommandCount> FCommandItems{};
    void BindCommands();
    // The menu bar of the command table (MainFormMenuBar); its messages,
    // true when taken.
    void BuildMenuBar();
    bool MenuBarMessage(TMessage& m);
    // A command ran on an Alt chord (Alt+Right): releasing Alt then opens
    // no menu.
    bool FAltChordTaken = false;
    void BuildPatchDialog();  // "Save as patch..."'s dialog
    void BuildListsMenu();
    // The menu items' enabled and checked states as the commands' are now.
    void UpdateCommandItems();
    // A key pressed where scope says (in list, for a list's key): runs its
    // command; true when taken.
    bool RunCommandKey(WORD key, TShiftState shift, TCommandScope scope, bool inNameBox,
                       std::optional<TSide> list = std::nullopt);
    // The side a command acts on: the list a key was pressed in, else the
    // one with the focus (the left one when neither has it).
    TSide FocusedSide() const;
    std::optional<TSide> FKeyList;
    void BuildControls();
    void BuildFormatLabels();
    void ShowFormats();  // the files' formats beside their names
    void CreateMarks();
    // What a screen reader hears of a status bar panel: its text, or for the
    // mark whether the files are identical.
    std::u16string StatusPanelName(int index) const;
    void BuildParts();
    // Sizes everything the window sizes itself for a display scale: fonts,
    // rows, buttons, panels, the hatch and the marks, the minimum size.
    void ApplyScale(int dpi);
    // The window moved to a display of another scale: it takes the size the
    // system suggests and keeps its rows in view.
    void DpiChanged(int dpi, const RECT& suggested);
    void FilesDropped(HDROP drop);
    // At its smallest the window still shows three rows of each list and
    // some of each file name.
    void SetLayoutMinimums(TLayoutInput& in) const;
    // A comparison that ends within this long is shown at once, without the
    // window drawing a half state in between; a longer one goes on behind a
    // window that keeps answering.
    static constexpr int kAtOnceMs = 80;
    // What the document says changed, shown.
    // A tab: a comparison (its document and what its view holds) or a view
    // of another document.
    struct TTab {
        std::unique_ptr<TComparisonTab> Compare;
        std::unique_ptr<TDocumentView> View;
    };
    void DocumentChanged(TComparisonTab& tab, const TDocumentChange& change);
    // The same for a tab not shown: what it holds follows, its strip text too.
    void HiddenDocumentChanged(TComparisonTab& tab, const TDocumentChange& change);
    std::unique_ptr<TComparisonTab> MakeComparisonTab(std::vector<std::u16string> labels,
                                                      const std::vector<std::u16string>& files, TReadOnlySides readOnly);
    TComparisonTab* TabOf(const TCompareDocument* document) const;
    TDocumentView* ActiveView() const;
    // The active tab's folder comparison; null when it is none.
    TFolderView* ActiveFolder() const;
    // The kind of the active tab, for the commands that are for it.
    TCommandTabs ActiveTabs() const;
    // Whether the shown comparison is the active tab (no view is).
    bool ShownIsActive() const;
    void AddTab(TTab tab);
    // Whether the window's only tab is a comparison of nothing yet, which
    // a pair or a view opened then takes the place of.
    bool OnlyTabEmpty() const;
    // Takes a tab away without asking.
    void RemoveTab(size_t index);
    // The active tab's controls hidden, what they show kept in the tab; and
    // the active tab shown as it was kept.
    void HideActive();
    void ShowActive();
    // The status bar without a comparison: empty panels (a view's status in the first).
    void ShowPanels();
    void ShowComparisonControls(bool shown);
    // Where a view goes: below the strip, above the status bar.
    RECT ViewArea() const;
    void UpdateStripShown();
    void UpdateTabText(size_t index);
    void UpdateTabTexts();
    void TakeCounts(TComparisonTab& tab);
    void ReadTabsOption();
    void WriteTabsOption() const;
    // Pairs handed over by another start of the program (--tab): opened
    // as tabs, each told to the waiting program when it closes.
    bool TakeHandOver(const COPYDATASTRUCT& data);
    bool FAlwaysShowTabs = false;
    // Whether the box histories are read and written (not in a run whose
    // first pair is a tool's labelled copies).
    bool FKeepHistories = true;
    // The last tab's close asked already: the window's close asks no more.
    bool FClosingAsked = false;
    int FExitCode = 0;
    static constexpr UINT kProgressTick = 100;
    void ShowComparison(std::shared_ptr<const TComparison> comparison, const bool changedOnDisk[2]);
    // The rows of the shown comparison into the lists, the overview and the panels,
    // and out of them again.
    // measure: every row's width (otherwise the lists keep theirs).
    // findMoves: their moves looked for anew (a tab shown again keeps its own).
    void AttachRows(bool measure = true, bool findMoves = true);
    void DetachRows(bool clearLists = true);
    // The lists made wide enough for the lines a step put in.
    void MeasurePutLines();
    // After a step: the session's comparison shown, the view where it was,
    // row selected (or, with nextDifference, the next difference from it).
    void ShowEdited(std::optional<size_t> row, bool nextDifference);
    // The row of the current difference (see CopyDifference); -1 for none.
    int CurrentDifferenceRow() const;
    int SelectedRow() const;
    // A step on the document, none while a line is edited; true when taken.
    bool Step(const TCompareDocument::TStepWork& work, bool nextDifference = false);
    // The name to save a side as, from the save dialog; empty when cancelled.
    std::u16string AskSaveName(TSide side, const std::u16string& current);
    int Ask(const std::u16string& text, UINT flags) const;
    TAnswer Answer(const TQuestion& question) const;
    // Keys of the line editor while it is open; true when taken.
    bool EditorShortCut(WORD key, TShiftState mods);
    // Compares two named files (the boxes', or the shown ones again); false
    // when a name cannot be compared, which its name panel then says.
    bool CompareNames(const std::u16string& left, const std::u16string& right);
    // Watches the shown comparison's files; a change on disk compares them
    // again (the document's FilesChanged).
    void FollowFiles(TComparisonTab& tab);
    void ShowProgress();
    // The caption: the program's name, then what the user should know at a
    // glance (the match options in force, a comparison's progress).
    void UpdateCaption();
    // What the last step did, shown in the caption until the next step or
    // comparison: where a step between differences went ("Difference 3 of
    // 611"), what a search found or did not.
    void SetNote(std::u16string text);
    // The find box's message, and what it asks for.
    bool IsFindMessage(UINT message) const;
    // Where a row of the lists lies on the screen, across both lists.
    RECT RowOnScreen(int row) const;
    // The found row is never left under the open find box: the box moves
    // beside the window where the screen allows, else the row below it.
    void KeepFoundRowClear(int row);
    void FindBoxMessage(const FINDREPLACEW& box);
    void ReadOptions();
    void ReadTextLayout();
    void WriteOptions() const;
    void ToggleOption(TCommandId id);
    void UpdateViewMetrics();
    // What the lists can scroll across: their widest rows as drawn.
    void UpdateContentWidths();
    // The width a line takes in a list's font, laid out as drawn.
    static int DrawnWidth(TTextMeasurer& font, std::u16string_view line, const TTextLayout& layout);
    // The palette the user's settings call for (high contrast, dark apps or
    // light), applied to the window, the lists, the overview and the rows.
    static TPalette ChosenPalette();
    void ApplyPalette();
    void MakeHatch();
    static bool ColorSettingChanged(const TMessage& message);
    void BrowseFile(TComboBox& box);
    std::u16string HistoryPath(const std::u16string& fileName) const;

    std::unique_ptr<TEventManager> emL;
    std::unique_ptr<TEventManager> emR;

    TPalette FPalette = kLightPalette;
    // The view's parts: the lists kept in step (the scroll guard, the top
    // row, the frame), the overview bar's navigation, the rows' painting.
    std::unique_ptr<TListPair> FLists;
    std::unique_ptr<TOverview> FOverview;
    std::unique_ptr<TRowPainter> FRowPainter;
    // What screen readers are told: the lists' rows, and the steps between
    // differences said aloud.
    std::unique_ptr<TListAccessibility> FLeftAccess;
    std::unique_ptr<TListAccessibility> FRightAccess;
    std::unique_ptr<TAnnouncer> FAnnouncer;

    std::vector<std::u16string> FArgs;
    std::optional<TMatchOptions> FArgOptions;
    // The tabs in the strip's order, and the active one.
    std::vector<TTab> FTabs;
    size_t FActive = 0;
    // The comparison the controls show: the active tab's, or while a view
    // is active the one shown before it (an empty one when there is none).
    TComparisonTab* FShown = nullptr;
    std::unique_ptr<TComparisonTab> FNoComparison;
    // The window its jobs' ends are posted to: set once it exists, before
    // any job starts, and read on the jobs' threads.
    HWND FJobWindow = nullptr;
    // A save dialog starts in the folder of the side's file, with the name
    // part of fileName.
    void StartInFolderOf(TSaveDialog& dialog, TSide side, const std::u16string& fileName) const;
    // The file a box's text names: the real file behind a label.
    std::u16string FileOf(int side, const std::u16string& boxText) const;
    // The name shown for a compared file.
    std::u16string ShownNameOf(int side, const std::u16string& fileName) const;
    // The line being edited in place: its editor, side and row.
    std::unique_ptr<TLineEditor> FEditor;
    TSide FEditSide = TSide::Left;
    int FEditRow = -1;
    TAsk FAsk;
    // The find box while it is open, what it was last asked, and its text.
    HWND FFindDialog = nullptr;
    FINDREPLACEW FFindBox{};
    char16_t FFindText[256] = {};
    TFindQuery FFindQuery;
    std::u16string FStartDir;
    // The encodings the histories were read in, written back at the end.
    TTextEncoding FLeftHistoryEncoding = TTextEncoding::Ansi;
    TTextEncoding FRightHistoryEncoding = TTextEncoding::Ansi;
    // COM for the accessible objects, from the window's start to its end.
    std::unique_ptr<TComApartment> FCom;
    // Every design size (96 DPI) is scaled by it.
    TScale FScale;
    // The filler hatch's tile at 96 DPI.
    static constexpr int kHatchSize = 8;
    std::unique_ptr<TCharMarkCache> FCharMarks;
    // Moved blocks shown or not (each tab holds its own).
    bool FShowMoves = false;
    void ReadMovesOption();
    // After the shown rows changed: their moves looked for anew.
    void FindMovesAgain();
    void DropMoves();
    void MovesFound();
    // The shown tab's moves into the painter, the overview and the readers.
    void ShowMoves();
    // A double click in a list: the jump on a moved line's number, else an edit.
    void ListDblClick(TSide side);
};

} // namespace zw
