/*
 * Builds the main window and routes what Windows sends it. The constructor makes the first tab,
 * then the controls, then the parts that work on them, and then applies the scale; the destructor
 * takes them down in an order that lets OnDestroy still use them. Sizes are kept for 96 DPI and
 * turned into pixels through FScale, which ApplyScale renews when the DPI changes. The ends of
 * background jobs arrive as messages, which WndProc matches to a tab before acting on them. FShown
 * must point at a comparison even while a view is active.
 */
#include "MainForm_win.h"

#include "app/LineEditor_win.h"
#include "compare/EditSession.h"

#include "compare/ComparisonModel.h"
#include "text/History.h"
#include "app/Layout.h"
#include "text/FileAccess.h"
#include "text/TextFile.h"
#include "jobs/CompareJob.h"
#include "compare/Comparison.h"
#include "jobs/MovesJob.h"
#include "engine/CharMarkCache.h"
#include "engine/LineComparer.h"
#include "formmanager/FormManager_win.h"
#include "overview/PaintTable_win.h"
#include "ui/ComCtrls_win.h"
#include "ui/Accessible_win.h"
#include "ui/Dialogs_win.h"
#include "ui/Dpi_win.h"
#include "ui/ExtCtrls_win.h"
#include "ui/Menus_win.h"
#include "ui/StdCtrls_win.h"
#include "ui/TabStrip_win.h"
#include "view/EventManager_win.h"
#include "overview/Overview_win.h"
#include "view/ListAccessible_win.h"
#include "view/ListPair_win.h"
#include "view/RowPainter_win.h"
#include "view/ScrollControl_win.h"

#include <algorithm>
#include <string>
#include <initializer_list>
#include <type_traits>

namespace zw {

namespace {

// Gives back a plain pointer: the component is created with the form as its owner, so callers do
// not delete it. Only types derived from TControl get a parent, and if constexpr keeps SetParent
// out of the code for the others, such as menus and dialogs.
template <class T>
T* Make(TMainForm* form, TWinControl* parent, const char16_t* name)
{
    T* c = TComponent::Create<T>(form);
    c->SetName(name);
    if constexpr (std::is_base_of_v<TControl, T>) {
        if (parent)
            c->SetParent(parent);
    }
    return c;
}

void SetUiFont(TControl& c, const char16_t* name)
{
    c.SetParentFont(false);
    c.Font().SetName(name);
}

// Design sizes at 96 DPI, scaled to the window's DPI wherever they are used.
constexpr int kFormFontHeight = 11;
constexpr int kBoxFontHeight = 12;
constexpr int kListFontHeight = 13;
constexpr int kRowHeight = 19;
constexpr int kStatusBarHeight = 19;
constexpr int kBrowseWidth = 23;
constexpr int kCompareWidth = 69;
// One width for each status panel; ApplyScale reads index 0 to 6, so the count must match the
// panels BuildControls adds.
constexpr int kPanelWidths[7] = {50, 150, 150, 50, 150, 150, 50};
constexpr int kHatchSize = 8;
constexpr int kTabStripHeight = 25;
// Tab goes along the top row left to right, then through the lists.
enum : int { kTabStrip, kTabBox1, kTabBrowse1, kTabCompare, kTabBox2, kTabBrowse2, kTabList1, kTabOverview, kTabList2 };

} // namespace

// The steps depend on one another: BuildControls gives the strip one entry for the tab made here,
// BuildParts is given the finished controls, and ApplyScale works on both.
TMainForm::TMainForm(TComponent* AOwner, std::vector<std::u16string> args, std::u16string startDir,
                     std::optional<TMatchOptions> options, std::vector<std::u16string> labels,
                     TReadOnlySides readOnly)
    : TForm(AOwner), FArgs(std::move(args)), FArgOptions(options), FStartDir(std::move(startDir)),
      FScale{SystemDpi()}, FCharMarks(std::make_unique<TCharMarkCache>())
{
    // The first tab: the command line's pair (a tool's run keeps no
    // histories when it labels its files).
    FKeepHistories = labels.empty();
    // The labels are moved away here, so whether there were any has to be read before.
    FTabs.push_back(TTab{MakeComparisonTab(std::move(labels), FArgs, readOnly), nullptr});
    FShown = FTabs.front().Compare.get();
    SetName(u"MainForm");
    SetCaption(u"Zwilix 1.0");
    SetColor(clBtnFace);
    Font().SetName(u"Tahoma");
    SetClientWidth(FScale(999));
    SetClientHeight(FScale(693));
    BuildControls();
    BuildParts();
    ApplyScale(FScale.Dpi);
    // Hooked up last, so that sizing the form while it is built does not run FormResize on
    // controls not yet made.
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnDestroy = [this](TObject* s) { FormDestroy(s); };
    OnResize = [this](TObject* s) { FormResize(s); };
    OnShortCut = [this](TObject* s, WORD& k, TShiftState sh) { FormShortCut(s, k, sh); };
}

TMainForm::~TMainForm()
{
    // Views first: their controls are the form's children.
    for (TTab& tab : FTabs)
        tab.View.reset();
    // Only the searches for moves end here; the documents and their results stay for OnDestroy.
    for (TTab& tab : FTabs)
        if (tab.Compare)
            tab.Compare->MovesJob.reset();
    // OnDestroy uses the controls and the documents: run it while they all
    // still exist.
    DestroyHandle();
    // Their jobs end here; what they still post finds no window.
    FTabs.clear();
    // Not in FTabs, so clearing the tabs does not take it along.
    FNoComparison.reset();
}

void TMainForm::BuildControls()
{
    const TScale S = FScale;
    // Made before the other controls because the lists, ScrollBox1 and PaintTable1 are given it
    // further down.
    PopupMenu1 = Make<TPopupMenu>(this, nullptr, u"PopupMenu1");
    BindCommands();
    BuildListsMenu();
    BuildPatchDialog();

    TabStrip1 = Make<TTabStrip>(this, this, u"TabStrip1");
    TabStrip1->SetVisible(false);
    TabStrip1->SetTabStop(true);
    TabStrip1->SetTabOrder(kTabStrip);
    // The strip's entry for the tab the constructor has already put in FTabs; from here on AddTab
    // and RemoveTab keep the two in step.
    TabStrip1->Add(u"", u"");
    TabStrip1->OnChange = [this](int index) { SelectTab(static_cast<size_t>(index)); };
    TabStrip1->OnCloseTab = [this](int index) { CloseTab(static_cast<size_t>(index)); };
    // Exactly two names make a pair, the first as left and the second as right; any other number
    // is ignored.
    TabStrip1->OnDropFiles = [this](const std::vector<std::u16string>& names) {
        if (names.size() == 2)
            OpenPair(names[0], names[1], {}, {});
    };

    ComboBox1 = Make<TComboBox>(this, this, u"ComboBox1");
    ComboBox1->SetBounds(S(8), S(8), S(409), S(23));
    SetUiFont(*ComboBox1, u"Segoe UI");
    SetUiFont(*TabStrip1, u"Segoe UI");
    ComboBox1->SetTabOrder(kTabBox1);
    ComboBox1->OnKeyPress = [this](TObject* s, char16_t& k) { ComboBox1KeyPress(s, k); };

    SpeedButton1 = Make<TSpeedButton>(this, this, u"SpeedButton1");
    SpeedButton1->SetBounds(S(423), S(7), S(23), S(23));
    SpeedButton1->SetCaption(u"...");
    SetUiFont(*SpeedButton1, u"Segoe UI");
    SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
    SpeedButton1->SetTabStop(true);
    SpeedButton1->SetTabOrder(kTabBrowse1);

    SpeedButton3 = Make<TSpeedButton>(this, this, u"SpeedButton3");
    SpeedButton3->SetBounds(S(452), S(7), S(69), S(23));
    SpeedButton3->SetCaption(u"Compare");
    SetUiFont(*SpeedButton3, u"Segoe UI");
    SpeedButton3->OnClick = [this](TObject* s) { SpeedButton3Click(s); };
    SpeedButton3->SetTabStop(true);
    SpeedButton3->SetTabOrder(kTabCompare);

    ComboBox2 = Make<TComboBox>(this, this, u"ComboBox2");
    ComboBox2->SetBounds(S(535), S(8), S(409), S(23));
    SetUiFont(*ComboBox2, u"Segoe UI");
    ComboBox2->SetTabOrder(kTabBox2);
    ComboBox2->OnKeyPress = [this](TObject* s, char16_t& k) { ComboBox2KeyPress(s, k); };
    BuildFormatLabels();

    SpeedButton2 = Make<TSpeedButton>(this, this, u"SpeedButton2");
    SpeedButton2->SetBounds(S(950), S(7), S(23), S(23));
    SpeedButton2->SetCaption(u"...");
    SpeedButton2->OnClick = [this](TObject* s) { SpeedButton2Click(s); };
    SpeedButton2->SetTabStop(true);
    SpeedButton2->SetTabOrder(kTabBrowse2);

    // Both lists get their common settings here, so that their rows line up; the events are tied
    // below, as each list has its own side's handlers.
    auto makeList = [this, S](const char16_t* name, int left, int tabOrder) {
        auto* list = Make<TScrollControl>(this, this, name);
        list->SetBounds(S(left), S(35), S(233), S(321));
        list->SetCtl3D(false);
        list->SetBorderStyle(TBorderStyle::bsSingle);
        SetUiFont(*list, u"Courier New");
        list->Font().SetPitch(TFontPitch::Fixed);
        list->SetDoubleBuffered(true);
        list->SetTabStop(true);
        list->SetTabOrder(tabOrder);
        list->SetPopupMenu(PopupMenu1);
        return list;
    };
    ListBox1 = makeList(u"ListBox1", 8, kTabList1);
    ListBox1->OnDrawItem = [this](TWinControl* c, int i, const TRect& r, TOwnerDrawState st) {
        ListBox1DrawItem(c, i, r, st);
    };
    ListBox1->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        ListBox1MouseDown(s, b, sh, x, y);
    };
    ListBox1->OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { ListBox1KeyDown(s, k, sh); };
    ListBox1->OnDblClick = [this](TObject*) { ListDblClick(TSide::Left); };
    ListBox2 = makeList(u"ListBox2", 535, kTabList2);
    ListBox2->OnDrawItem = [this](TWinControl* c, int i, const TRect& r, TOwnerDrawState st) {
        ListBox2DrawItem(c, i, r, st);
    };
    ListBox2->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        ListBox2MouseDown(s, b, sh, x, y);
    };
    ListBox2->OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { ListBox2KeyDown(s, k, sh); };
    ListBox2->OnDblClick = [this](TObject*) { ListDblClick(TSide::Right); };

    ScrollBox1 = Make<TScrollBox>(this, this, u"ScrollBox1");
    ScrollBox1->SetBounds(S(423), S(35), S(74), S(534));
    ScrollBox1->SetBorderStyle(TBorderStyle::bsNone);
    ScrollBox1->SetPopupMenu(PopupMenu1);
    ScrollBox1->SetTabOrder(kTabOverview);
    ScrollBox1->OnResize = [this](TObject* s) { FormResize(s); };

    // A child of ScrollBox1, not of the form: when ShowComparisonControls hides the box for a
    // view, the table goes out of sight with it.
    PaintTable1 = Make<TPaintTable>(this, ScrollBox1, u"PaintTable1");
    PaintTable1->SetBounds(S(0), S(0), S(30), S(30));
    PaintTable1->SetColor(clBtnFace);
    PaintTable1->SetPopupMenu(PopupMenu1);
    PaintTable1->OnPaint = [this](TObject* s) { PaintTable1Paint(s); };
    PaintTable1->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        PaintTable1MouseDown(s, b, sh, x, y);
    };
    PaintTable1->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { PaintTable1MouseMove(s, sh, x, y); };
    PaintTable1->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        PaintTable1MouseUp(s, b, sh, x, y);
    };
    PaintTable1->OnMouseWheel = [this](TObject* s, TShiftState sh, int d, TPoint p, bool& h) {
        PaintTable1MouseWheel(s, sh, d, p, h);
    };

    StatusBar1 = Make<TStatusBar>(this, this, u"StatusBar1");
    // Panels 0, 3 and 6 are painted by StatusBar1DrawPanel; the other four show centred text.
    // ShowPanels and ApplyScale count on seven panels too.
    for (int i = 0; i < 7; ++i) {
        TStatusPanel* p = StatusBar1->Panels().Add();
        if (i == 0 || i == 3 || i == 6)
            p->SetStyle(psOwnerDraw);
        else
            p->SetAlignment(taCenter);
    }
    StatusBar1->OnDrawPanel = [this](TStatusBar* sb, TStatusPanel* p, const TRect& r) { StatusBar1DrawPanel(sb, p, r); };
    StatusBar1->OnPanelName = [this](int index) { return StatusPanelName(index); };

    Image1 = Make<TImage>(this, this, u"Image1");
    Image1->SetBounds(S(312), S(306), S(8), S(8));
    // Hidden because it only holds a picture: MakeHatch draws the hatch pattern into it, and
    // FRowPainter is given it.
    Image1->SetVisible(false);

    ImageList1 = Make<TImageList>(this, nullptr, u"ImageList1");

    StringComp1 = Make<TStringComp>(this, nullptr, u"StringComp1");
    StringComp2 = Make<TStringComp>(this, nullptr, u"StringComp2");

    OpenDialog1 = Make<TOpenDialog>(this, nullptr, u"OpenDialog1");
    OpenDialog1->SetFilter(u"All files (*.*)|*.*");
    OpenDialog1->SetOptions(ofHideReadOnly | ofFileMustExist | ofEnableSizing);
    // Either box takes two folders as well as two files.
    OpenDialog1->SetFolderButton(u"Choose this &folder");

    SaveDialog1 = Make<TSaveDialog>(this, nullptr, u"SaveDialog1");
    SaveDialog1->SetFilter(u"ZWLX Export file (*.txt)|*.txt");
    SaveDialog1->SetOptions(ofOverwritePrompt | ofHideReadOnly | ofEnableSizing);

    FormManager1 = Make<TFormManager>(this, nullptr, u"FormManager1");
}

// The order matters: FOverview is built on FLists, which is built on the two lists. The COM
// apartment comes first, so that it is there before the accessibility objects are made.
void TMainForm::BuildParts()
{
    FCom = std::make_unique<TComApartment>();
    FLeftAccess = std::make_unique<TListAccessibility>(*ListBox1, TSide::Left, u"Left file");
    FRightAccess = std::make_unique<TListAccessibility>(*ListBox2, TSide::Right, u"Right file");
    FLists = std::make_unique<TListPair>(*ListBox1, *ListBox2);
    FOverview = std::make_unique<TOverview>(*PaintTable1, *FLists);
    FRowPainter = std::make_unique<TRowPainter>(Image1->Picture(), *FCharMarks);
}

// Works from the 96 DPI constants and not from the present sizes, so that repeated DPI changes do
// not add up rounding errors. At 144 DPI the box font of 12 becomes 18.
void TMainForm::ApplyScale(int dpi)
{
    FScale = TScale{dpi};
    const TScale S = FScale;
    Font().SetHeight(S(kFormFontHeight));
    for (TControl* c : std::initializer_list<TControl*>{ComboBox1, SpeedButton1, SpeedButton3, ComboBox2})
        c->Font().SetHeight(S(kBoxFontHeight));
    for (TControl* c : std::initializer_list<TControl*>{FormatLabel1, FormatLabel2})
        c->Font().SetHeight(S(kFormFontHeight));
    for (TScrollControl* list : {ListBox1, ListBox2}) {
        list->Font().SetHeight(S(kListFontHeight));
        list->SetItemHeight(S(kRowHeight));
    }
    SpeedButton1->SetWidth(S(kBrowseWidth));
    SpeedButton2->SetWidth(S(kBrowseWidth));
    SpeedButton3->SetWidth(S(kCompareWidth));
    TabStrip1->Font().SetHeight(S(kBoxFontHeight));
    TabStrip1->SetScale(S);
    TabStrip1->SetHeight(S(kTabStripHeight));
    StatusBar1->Font().SetHeight(StatusFontHeightForDpi(dpi));
    StatusBar1->SetHeight(S(kStatusBarHeight));
    for (int i = 0; i < 7; ++i)
        StatusBar1->Panels()[i]->SetWidth(S(kPanelWidths[i]));

    MakeHatch();
    CreateMarks();
    FRowPainter->SetScale(S);
    FOverview->SetScale(S);
    for (TTab& tab : FTabs)
        if (tab.View)
            tab.View->ScaleChanged();

    // The user cannot make the window smaller than its layout allows.
    TLayoutInput design = DesignLayoutInput(dpi);
    SetLayoutMinimums(design);
    const TPoint minimum = MinimumClientSize(design);
    // The constraints are for the whole window, the minimum for its client area. The call moves
    // left and top below zero, so the outer size is the difference: a client width of 800 with
    // frame edges of 8 runs from -8 to 808, which is 816.
    RECT frame{0, 0, minimum.X, minimum.Y};
    AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
    Constraints().MinWidth = frame.right - frame.left;
    Constraints().MinHeight = frame.bottom - frame.top;
}

// The scale comes first, then the frame Windows suggests, then layout and content widths. The top
// row is set again after these, when item height and list sizes are those of the new DPI.
void TMainForm::DpiChanged(int dpi, const RECT& suggested)
{
    // The same rows stay in view at the new scale.
    const int top = ListBox1->TopIndex();
    ApplyScale(dpi);
    SetWindowPos(Handle(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    FormResize(this);
    UpdateContentWidths();
    ListBox1->SetTopIndex(top);
    ListBox2->SetTopIndex(top);
    UpdateViewMetrics();
    Invalidate();
}

// Messages of the menu bar and the Find box are dealt with before the switch. A case that handles
// its message itself sets Result and returns; the rest goes on to TForm.
void TMainForm::WndProc(TMessage& Message)
{
    if (MenuBarMessage(Message))
        return;
    if (IsFindMessage(Message.Msg)) {
        RunHandler([this, &Message] { FindBoxMessage(*reinterpret_cast<const FINDREPLACEW*>(Message.LParam)); });
        Message.Result = 0;
        return;
    }
    switch (Message.Msg) {
    case WM_DROPFILES:
        FilesDropped(reinterpret_cast<HDROP>(Message.WParam));
        Message.Result = 0;
        return;
    case WM_CLOSE:
        // Changes not saved are not lost by closing: Cancel keeps the window.
        {
            bool close = true;
            // CloseTab has set the flag if the user was already asked about the last tab;
            // MayCloseAll is then left out.
            if (!FClosingAsked)
                RunHandler([this, &close] { close = MayCloseAll(); });
            // Used up by one WM_CLOSE, so that the next attempt to close asks again.
            FClosingAsked = false;
            if (!close) {
                Message.Result = 0;
                return;
            }
        }
        TForm::WndProc(Message);
        return;
    case WM_COMMAND:
        // The low word is the control's id and the high word the notice code. The edit is ended
        // through a posted message and not on the spot, because the focus is still moving and the
        // editor is still inside its own notification.
        if (LOWORD(Message.WParam) == TLineEditor::kId && HIWORD(Message.WParam) == EN_KILLFOCUS) {
            PostMessageW(Handle(), kEditorLeft, 0, 0);
            Message.Result = 0;
            return;
        }
        TForm::WndProc(Message);
        return;
    case kEditorLeft:
        // Still open once the focus went elsewhere (a click on another
        // control): the text is kept, as leaving a cell keeps it.
        if (Editing() && GetFocus() != EditorHandle())
            RunHandler([this] { EndEdit(true); });
        Message.Result = 0;
        return;
    // The address in LParam is used only after TabOf has found it among the tabs' documents;
    // WParam says which job ended.
    case kJobEnded:
        // A message of a document that is gone is nobody's; one of a hidden
        // tab's updates that tab.
        if (TComparisonTab* tab = TabOf(reinterpret_cast<TCompareDocument*>(Message.LParam)))
            RunHandler([tab, job = static_cast<TCompareDocument::TJob>(Message.WParam)] {
                tab->Document->JobEnded(job);
            });
        Message.Result = 0;
        return;
    case kMovesFound:
        // The address is only compared. A hidden tab keeps its job, and ShowActive calls
        // MovesFound for it when the tab is shown.
        if (reinterpret_cast<TComparisonTab*>(Message.LParam) == FShown)
            RunHandler([this] { MovesFound(); });
        Message.Result = 0;
        return;
    // Setting a timer that exists starts it over, so ten notices in quick succession lead to one
    // look at the files, kFollowSettleMs after the last.
    case kFolderChanged:
        // Restarted by every notice: the files are looked at once they settle.
        SetTimer(Handle(), kFollowTimer, kFollowSettleMs, nullptr);
        Message.Result = 0;
        return;
    case WM_TIMER:
        if (Message.WParam == kProgressTimer) {
            ShowProgress();
            Message.Result = 0;
            return;
        }
        if (Message.WParam == kFollowTimer) {
            RunHandler([this] {
                // A Windows timer repeats until it is killed, so this makes it fire once for each
                // burst of notices. FilesChanged then gets kAtOnceMs for the comparison in FShown
                // and 0 for the others.
                KillTimer(Handle(), kFollowTimer);
                // Each document looks at its own files' stamps.
                for (TTab& tab : FTabs)
                    if (tab.Compare)
                        tab.Compare->Document->FilesChanged(tab.Compare.get() == FShown ? kAtOnceMs : 0);
            });
            Message.Result = 0;
            return;
        }
        TForm::WndProc(Message);
        return;
    case WM_SETTINGCHANGE:
    case WM_SYSCOLORCHANGE:
        // TForm gets the message before the colours are chosen again, so its own handling is over
        // when ApplyPalette repaints.
        TForm::WndProc(Message);
        if (ColorSettingChanged(Message))
            ApplyPalette();
        return;
    case WM_COPYDATA:
    {
        // Stays false unless TakeHandOver accepts the data, so the sender can tell from the result
        // that its pairs were not opened. What WM_COPYDATA points at is valid only while the
        // message is handled, so it is read here and not posted on.
        bool taken = false;
        RunHandler([this, &Message, &taken] {
            taken = TakeHandOver(*reinterpret_cast<const COPYDATASTRUCT*>(Message.LParam));
        });
        Message.Result = taken ? TRUE : FALSE;
        return;
    }
    case WM_DPICHANGED:
        DpiChanged(HIWORD(Message.WParam), *reinterpret_cast<const RECT*>(Message.LParam));
        Message.Result = 0;
        return;
    default:
        TForm::WndProc(Message);
    }
}

// A copy of the values at the moment of the call. Scroll position and factor come from the list
// pair and the overview, the counts from FShown, which therefore must not be null.
TMainForm::TState TMainForm::State() const
{
    return TState{FLists->CanScroll(), FLists->TopLine(),    FOverview->ShowCount(), FLists->TopLineEx(),
                  FOverview->Factor(), FShown->LAdd,                 FShown->LChange,                FShown->RAdd,
                  FShown->RChange,             FShown->LNumber,              FShown->RNumber,                FOverview->Dragging()};
}

} // namespace zw
