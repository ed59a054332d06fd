#include "MainForm_win.h"

#include "compare/ComparisonModel.h"
#include "text/History.h"
#include "app/Layout.h"
#include "text/FileAccess.h"
#include "text/TextFile.h"
#include "engine/CharDiffCache.h"
#include "engine/LineComparer.h"
#include "formmanager/FormManager_win.h"
#include "overview/PaintTable_win.h"
#include "ui/ComCtrls_win.h"
#include "ui/Dialogs_win.h"
#include "ui/ExtCtrls_win.h"
#include "ui/Menus_win.h"
#include "ui/StdCtrls_win.h"
#include "view/EventManager_win.h"
#include "overview/Overview_win.h"
#include "view/ListPair_win.h"
#include "view/RowPainter_win.h"
#include "view/ScrollControl_win.h"

#include <type_traits>

namespace zw {

namespace {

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

void SetUiFont(TControl& c, const char16_t* name, int height)
{
    c.SetParentFont(false);
    c.Font().SetName(name);
    c.Font().SetHeight(height);
}

} // namespace

TMainForm::TMainForm(TComponent* AOwner, std::vector<std::u16string> args, std::u16string startDir)
    : TForm(AOwner), FArgs(std::move(args)), FStartDir(std::move(startDir)),
      FCharDiffs(std::make_unique<TCharDiffCache>())
{
    SetName(u"MainForm");
    SetCaption(u"Zwilix 1.0");
    SetColor(clBtnFace);
    Font().SetName(u"Tahoma");
    Font().SetHeight(11);
    SetClientWidth(999);
    SetClientHeight(693);
    BuildControls();
    // The user cannot make the window smaller than its layout allows.
    const TPoint minimum = MinimumClientSize(TLayoutInput{});
    RECT frame{0, 0, minimum.X, minimum.Y};
    AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
    Constraints().MinWidth = frame.right - frame.left;
    Constraints().MinHeight = frame.bottom - frame.top;
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnDestroy = [this](TObject* s) { FormDestroy(s); };
    OnResize = [this](TObject* s) { FormResize(s); };
}

TMainForm::~TMainForm()
{
    // OnDestroy uses the controls: run it while they all still exist.
    DestroyHandle();
}

void TMainForm::BuildControls()
{
    PopupMenu1 = Make<TPopupMenu>(this, nullptr, u"PopupMenu1");
    Export1 = Make<TMenuItem>(this, nullptr, u"Export1");
    Export1->SetCaption(u"Export...");
    PopupMenu1->Items().Add(Export1);
    Export1->OnClick = [this](TObject* s) { Export1Click(s); };

    ComboBox1 = Make<TComboBox>(this, this, u"ComboBox1");
    ComboBox1->SetBounds(8, 8, 409, 23);
    SetUiFont(*ComboBox1, u"Segoe UI", 12);
    ComboBox1->SetTabOrder(0);
    ComboBox1->OnKeyPress = [this](TObject* s, char16_t& k) { ComboBox1KeyPress(s, k); };

    SpeedButton1 = Make<TSpeedButton>(this, this, u"SpeedButton1");
    SpeedButton1->SetBounds(423, 7, 23, 23);
    SpeedButton1->SetCaption(u"...");
    SetUiFont(*SpeedButton1, u"Segoe UI", 12);
    SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };

    SpeedButton3 = Make<TSpeedButton>(this, this, u"SpeedButton3");
    SpeedButton3->SetBounds(452, 7, 69, 23);
    SpeedButton3->SetCaption(u"Compare");
    SetUiFont(*SpeedButton3, u"Segoe UI", 12);
    SpeedButton3->OnClick = [this](TObject* s) { SpeedButton3Click(s); };

    ComboBox2 = Make<TComboBox>(this, this, u"ComboBox2");
    ComboBox2->SetBounds(535, 8, 409, 23);
    SetUiFont(*ComboBox2, u"Segoe UI", 12);
    ComboBox2->SetTabOrder(1);
    ComboBox2->OnKeyPress = [this](TObject* s, char16_t& k) { ComboBox2KeyPress(s, k); };

    SpeedButton2 = Make<TSpeedButton>(this, this, u"SpeedButton2");
    SpeedButton2->SetBounds(950, 7, 23, 23);
    SpeedButton2->SetCaption(u"...");
    SpeedButton2->OnClick = [this](TObject* s) { SpeedButton2Click(s); };

    auto makeList = [this](const char16_t* name, int left, int tabOrder) {
        auto* list = Make<TScrollControl>(this, this, name);
        list->SetBounds(left, 35, 233, 321);
        list->SetCtl3D(false);
        list->SetBorderStyle(TBorderStyle::bsSingle);
        list->SetItemHeight(19);
        SetUiFont(*list, u"Courier New", 13);
        list->SetDoubleBuffered(true);
        list->SetTabStop(true);
        list->SetTabOrder(tabOrder);
        list->SetPopupMenu(PopupMenu1);
        return list;
    };
    ListBox1 = makeList(u"ListBox1", 8, 2);
    ListBox1->OnDrawItem = [this](TWinControl* c, int i, const TRect& r, TOwnerDrawState st) {
        ListBox1DrawItem(c, i, r, st);
    };
    ListBox1->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        ListBox1MouseDown(s, b, sh, x, y);
    };
    ListBox2 = makeList(u"ListBox2", 535, 4);
    ListBox2->OnDrawItem = [this](TWinControl* c, int i, const TRect& r, TOwnerDrawState st) {
        ListBox2DrawItem(c, i, r, st);
    };
    ListBox2->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        ListBox2MouseDown(s, b, sh, x, y);
    };

    ScrollBox1 = Make<TScrollBox>(this, this, u"ScrollBox1");
    ScrollBox1->SetBounds(423, 35, 74, 534);
    ScrollBox1->SetBorderStyle(TBorderStyle::bsNone);
    ScrollBox1->SetPopupMenu(PopupMenu1);
    ScrollBox1->SetTabOrder(3);
    ScrollBox1->OnResize = [this](TObject* s) { FormResize(s); };

    PaintTable1 = Make<TPaintTable>(this, ScrollBox1, u"PaintTable1");
    PaintTable1->SetBounds(0, 0, 30, 30);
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
    const int widths[7] = {50, 150, 150, 50, 150, 150, 50};
    for (int i = 0; i < 7; ++i) {
        TStatusPanel* p = StatusBar1->Panels().Add();
        p->SetWidth(widths[i]);
        if (i == 0 || i == 3 || i == 6)
            p->SetStyle(psOwnerDraw);
        else
            p->SetAlignment(taCenter);
    }
    StatusBar1->OnDrawPanel = [this](TStatusBar* sb, TStatusPanel* p, const TRect& r) { StatusBar1DrawPanel(sb, p, r); };

    Image1 = Make<TImage>(this, this, u"Image1");
    Image1->SetBounds(312, 306, 8, 8);
    Image1->SetVisible(false);
    TBitmap& hatch = Image1->Picture();
    hatch.SetSize(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            hatch.SetPixel(x, y, x == y ? RGBColor(192, 192, 192) : RGBColor(255, 255, 255));

    ImageList1 = Make<TImageList>(this, nullptr, u"ImageList1");
    CreateMarks();

    StringComp1 = Make<TStringComp>(this, nullptr, u"StringComp1");
    StringComp2 = Make<TStringComp>(this, nullptr, u"StringComp2");

    OpenDialog1 = Make<TOpenDialog>(this, nullptr, u"OpenDialog1");
    OpenDialog1->SetFilter(u"All files (*.*)|*.*");
    OpenDialog1->SetOptions(ofHideReadOnly | ofFileMustExist | ofEnableSizing);

    SaveDialog1 = Make<TSaveDialog>(this, nullptr, u"SaveDialog1");
    SaveDialog1->SetFilter(u"ZWLX Export file (*.txt)|*.txt");
    SaveDialog1->SetOptions(ofOverwritePrompt | ofHideReadOnly | ofEnableSizing);

    FormManager1 = Make<TFormManager>(this, nullptr, u"FormManager1");
    BuildParts();
}

void TMainForm::BuildParts()
{
    FLists = std::make_unique<TListPair>(*ListBox1, *ListBox2);
    FOverview = std::make_unique<TOverview>(*PaintTable1, *FLists);
    FRowPainter = std::make_unique<TRowPainter>(Image1->Picture(), *FCharDiffs);
}

TMainForm::TState TMainForm::State() const
{
    return TState{FLists->CanScroll(), FLists->TopLine(),    FOverview->ShowCount(), FLists->TopLineEx(),
                  FOverview->Factor(), LAdd,                 LChange,                RAdd,
                  RChange,             LNumber,              RNumber,                FOverview->Dragging()};
}

} // namespace zw
