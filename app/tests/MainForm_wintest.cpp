// The main window under Wine: real windows, real messages, real pixels.

#include <gtest/gtest.h>

#include <chrono>

#include "base/Decimal.h"

#include "MainFormFixture_win.h"

#include "compare/DisplayRow.h"
#include "look/Palette.h"
#include "look/StatusColors.h"
#include "compare/RowSource.h"
#include "ui/TextMeasure_win.h"
#include "formmanager/FormManager_win.h"
#include "overview/PaintTable_win.h"
#include "ui/ComCtrls_win.h"
#include "base/Exception.h"
#include "ui/ExtCtrls_win.h"
#include "ui/StdCtrls_win.h"

namespace zw::test {
namespace {

// The two demo files have eleven lines each. The right one gains an #include and lacks the puts
// line, and the loop bound and the printf text differ, so a single comparison yields equal,
// changed, removed, added and filler rows: twelve rows in each list.
const std::string kDemoLeft =
    "#include <stdio.h>\r\nint main(void)\r\n{\r\n    int total = 0;\r\n    for (int i = 0; i < 10; i++)\r\n"
    "        total += i;\r\n    printf(\"total %d\\n\", total);\r\n    puts(\"old line\");\r\n    return 0;\r\n}\r\n"
    "/* end of demo */\r\n";
const std::string kDemoRight =
    "#include <stdio.h>\r\n#include <stdlib.h>\r\nint main(void)\r\n{\r\n    int total = 0;\r\n"
    "    for (int i = 0; i < 20; i++)\r\n        total += i;\r\n    printf(\"total: %d\\n\", total);\r\n"
    "    return 0;\r\n}\r\n/* end of demo */\r\n";

// Panels count from the left: 0 and 6 show the two file names, 1 and 2 the left side's added and
// changed lines, and 4 the right side's added lines. Panel 3 reads 0 when nothing differs.
std::u16string PanelText(TMainForm& f, int i) { return f.StatusBar1->Panels()[i]->Text(); }

// Returns the first row whose own side has the status, or -1. Callers must check for -1 before
// they turn the row into a pixel position.
int RowWith(TScrollControl& list, char16_t status)
{
    for (int i = 0; i < list.Items().Count(); ++i)
        if (DecodeRow(list.Items()[i]).Own.Status() == status)
            return i;
    return -1;
}

TEST_F(MainFormTest, CompareByButtonClickAndByEnter)
{
    Open();
    const auto left = Write("old.txt", "one\r\ntwo\r\nthree\r\n");
    const auto right = Write("new.txt", "one\nthree\nfour");
    Form->ComboBox1->SetText(left);
    Form->ComboBox2->SetText(right);
    HWND button = Form->SpeedButton3->Handle();
    SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    // The click only starts the comparison, so the rows and panels may be read only after this
    // wait.
    Form->WaitForComparison();

    ASSERT_EQ(Form->ListBox1->Items().Count(), 4);
    EXPECT_EQ(Form->ListBox1->Items()[1], u"000000020004-two000000010001#");
    EXPECT_EQ(Form->ListBox2->Items()[1], u"000000010001#000000020004-two");
    EXPECT_EQ(PanelText(*Form, 0), left);
    EXPECT_EQ(PanelText(*Form, 1), u"1 Zeile(n) hinzugef\u00fcgt");
    EXPECT_EQ(PanelText(*Form, 2), u"0 Zeile(n) ge\u00e4ndert");
    EXPECT_EQ(PanelText(*Form, 3), u"1");
    EXPECT_EQ(PanelText(*Form, 4), u"1 Zeile(n) hinzugef\u00fcgt");
    EXPECT_EQ(PanelText(*Form, 6), right);
    EXPECT_EQ(Form->ComboBox1->Items().IndexOf(left), 0);

    const auto same = Write("same.txt", "one\r\ntwo\r\nthree\r\n");
    Form->ComboBox2->SetText(same);
    // The character goes to the edit field inside the combo box, where a typed Enter would arrive.
    SendMessageW(Form->ComboBox2->EditHandle(), WM_CHAR, 13, 0);
    Form->WaitForComparison();
    EXPECT_EQ(PanelText(*Form, 3), u"0") << "Enter ran the comparison";
    EXPECT_EQ(Form->ComboBox2->Text(), same) << "Enter is consumed, not typed";
    const auto s = Form->State();
    EXPECT_EQ(s.LAdd + s.LChange + s.RAdd + s.RChange, 0);
}

TEST_F(MainFormTest, MissingFileChangesNothing)
{
    Open();
    Compare(Write("a.txt", "x\r\n"), Write("b.txt", "y\r\n"));
    Compare(Path("a.txt"), Path("nowhere.txt"));
    EXPECT_EQ(Form->ListBox1->Items().Count(), 1);
    EXPECT_EQ(Form->ComboBox2->Items().Count(), 1) << "no history entry for a missing file";
    // An empty name makes Path give the scratch folder itself, which exists but cannot be
    // compared.
    Compare(Path("a.txt"), Path(""));
    EXPECT_EQ(Form->ComboBox2->Items().Count(), 1) << "a directory is not a file";
}

TEST_F(MainFormTest, EdgeCasesOfTheRun)
{
    Open();
    Compare(Write("e1.txt", ""), Write("e2.txt", ""));
    EXPECT_EQ(Form->ListBox1->Items().Count(), 0);
    EXPECT_EQ(PanelText(*Form, 1), u"0 Zeile(n) hinzugef\u00fcgt");
    EXPECT_EQ(PanelText(*Form, 3), u"0");
    // The factor is the overview's height divided by the number of rows (see 631 / 2000 in the
    // layout test below), so with no rows it needs a fixed value in place of a division by zero.
    EXPECT_EQ(Form->State().Factor, 1.0L);
    EXPECT_EQ(Form->PaintTable1->Height(), 0);

    // These lines begin with characters that also serve as row statuses. The status stands before
    // the text, so "-=a" must be read as a removed line "=a", not as an equal one. The right file
    // is empty, hence fillers numbered 0.
    Compare(Write("three.txt", "=a\r\n#b\r\n*c\r\n"), Path("e2.txt"));
    ASSERT_EQ(Form->ListBox2->Items().Count(), 3);
    EXPECT_EQ(Form->ListBox1->Items()[0], u"000000010003-=a000000000001#");
    EXPECT_EQ(Form->ListBox2->Items()[2], u"000000000001#000000030003-*c");
    const auto s = Form->State();
    EXPECT_EQ(s.LAdd, 3);
    EXPECT_EQ(s.RAdd, 0);
    EXPECT_EQ(s.LNumber, 3);
    EXPECT_EQ(s.RNumber, 0);
}

TEST_F(MainFormTest, UnreadableFileIsReportedAndKeepsThePreviousResult)
{
    Open();
    Compare(Write("a.txt", "x\r\n"), Write("b.txt", "y\r\n"));
    const auto locked = Write("locked.txt", "z\r\n");
    // A share mode of 0 makes every other attempt to open the file fail while this handle is open.
    // The file does exist, so this is a failed read and not a missing name. The handle must stay
    // open until the comparison has ended, or the read could succeed.
    HANDLE h = CreateFileW(reinterpret_cast<const wchar_t*>(locked.c_str()), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                           0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    Form->ComboBox1->SetText(locked);
    // Said in the side's name panel, not in a message box.
    EXPECT_NO_THROW({
        Form->SpeedButton3Click(nullptr);
        Form->WaitForComparison();
    });
    EXPECT_EQ(Form->FileProblemText(TSide::Left),
              u"Cannot be read: " + locked + u" - the rows are of the earlier comparison");
    CloseHandle(h);
    EXPECT_EQ(Form->ListBox1->Items().Count(), 1);
    // The panel names the file the rows came from, not the one now in the box, so the old result
    // is never shown under the name of the file that failed.
    EXPECT_EQ(PanelText(*Form, 0), Path("a.txt"));
}

TEST_F(MainFormTest, CommandLineShapes)
{
    const auto a = Write("a.txt", "1\r\n");
    const auto b = Write("b.txt", "2\r\n");
    // Only exactly two names are taken as files to compare. With none, one or three, the boxes
    // stay empty and LAdd keeps -1, its value before any comparison.
    const std::vector<std::vector<std::u16string>> ignored = {{}, {a}, {a, b, a}};
    for (const auto& args : ignored) {
        Open(args);
        EXPECT_EQ(Form->ListBox1->Items().Count(), 0);
        EXPECT_TRUE(Form->ComboBox1->Text().empty());
        EXPECT_EQ(Form->State().LAdd, -1);
        Close();
    }
    // Two names of which one cannot be compared: nothing compared, both
    // names kept in their boxes to be corrected.
    for (const std::u16string& other : {Path("missing.txt"), std::u16string()}) {
        Open({a, other});
        EXPECT_EQ(Form->ListBox1->Items().Count(), 0);
        EXPECT_EQ(Form->ComboBox1->Text(), a);
        EXPECT_EQ(Form->ComboBox2->Text(), other);
        EXPECT_EQ(Form->State().LAdd, -1);
        EXPECT_FALSE(Form->FileProblemText(TSide::Right).empty());
        Close();
    }
    Open({a, b});
    EXPECT_EQ(Form->ListBox1->Items().Count(), 1);
    EXPECT_EQ(Form->ComboBox1->Text(), a);
    EXPECT_EQ(Form->ComboBox2->Items()[0], b);
}

TEST_F(MainFormTest, RowPixels)
{
    Open();
    Compare(Write("l.c", kDemoLeft), Write("r.c", kDemoRight));
    TScrollControl& left = *Form->ListBox1;
    TScrollControl& right = *Form->ListBox2;
    const int h = left.ItemHeight();
    const int w = left.ClientWidth();
    auto lp = Picture(left);
    auto rp = Picture(right);
    // Samples a row's background 3 pixels from the right edge and 1 below the row's top, where the
    // short demo lines leave no ink.
    auto background = [&](TPicture& p, int row) { return p.At(w - 3, row * h + 1); };

    EXPECT_EQ(background(*lp, 0), GetSysColor(COLOR_WINDOW)) << "equal";
    const int changed = RowWith(left, u'*');
    const int removed = RowWith(left, u'-');
    const int added = RowWith(right, u'+');
    const int filler = RowWith(left, u'#');
    ASSERT_GE(changed, 0);
    ASSERT_GE(removed, 0);
    ASSERT_GE(added, 0);
    // The lists are aligned row by row, so the line added on the right must face a filler at the
    // same index on the left. This also rules out -1 for the filler.
    ASSERT_EQ(filler, added);
    EXPECT_EQ(background(*lp, changed), RGB(255, 185, 185));
    EXPECT_EQ(background(*lp, removed), RGB(154, 214, 250));
    EXPECT_EQ(background(*rp, added), RGB(138, 255, 138));

    // The hatch tiles from the list's corner: silver where x and y agree modulo 8.
    const int y = filler * h + 3;
    // Finds the x within the 8 pixels from w - 16 on that equals y modulo 8. The + 8 is needed
    // because % keeps the sign of a negative dividend: with w - 16 = 419 and y = 20, -399 % 8 is
    // -7, which becomes 1, and x = 420 leaves 4 just as 20 does. The next check moves one pixel
    // off the diagonal.
    EXPECT_EQ(lp->At(w - 16 + ((y - (w - 16)) % 8 + 8) % 8, y), RGB(192, 192, 192));
    EXPECT_EQ(lp->At(w - 16 + ((y + 1 - (w - 16)) % 8 + 8) % 8, y), RGB(255, 255, 255));

    // Red characters on the changed row: "10" against "20" differs in one digit.
    const TRect changedRow{0, changed * h, w, (changed + 1) * h};
    EXPECT_TRUE(lp->Has(changedRow, RGB(255, 0, 0)));
    EXPECT_FALSE(lp->Has(TRect{0, 0, w, h}, RGB(255, 0, 0))) << "no red on an equal row";

    // The gutter: info background, the number right-aligned 2 pixels from its edge.
    TTextMeasurer measure(left.Font());
    // Twelve rows need two digits, so the gutter is as wide as "11" plus 4 pixels. If a digit is 7
    // wide, that makes 18: the last ink must lie left of x = 16 and no further left than 9.
    const int gutter = measure.Width(std::to_string(left.Items().Count()).size() == 2 ? u"11" : u"1") + 4;
    EXPECT_EQ(lp->At(1, 1), GetSysColor(COLOR_INFOBK));
    // Stays -1 when no black pixel turns up, so a gutter without a number fails the lower bound.
    int rightmostInk = -1;
    for (int x = 0; x < gutter; ++x)
        for (int yy = 0; yy < h; ++yy)
            if (lp->At(x, yy) == RGB(0, 0, 0))
                rightmostInk = std::max(rightmostInk, x);
    EXPECT_LT(rightmostInk, gutter - 2);
    EXPECT_GE(rightmostInk, gutter - 2 - measure.Width(u"1"));
}

TEST_F(MainFormTest, ClickSelectsTheSameRowInBothListsWithAFocusRectangle)
{
    Open();
    Compare(Write("l.c", kDemoLeft), Write("r.c", kDemoRight));
    auto before = Picture(*Form->ListBox2);
    const int h = Form->ListBox1->ItemHeight();
    // The y of 2 * h + 5 falls inside row 2, counted from 0. Only the left list gets the click;
    // the right one must follow by itself, and it is the one pictured before and after.
    SendMessageW(Form->ListBox1->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 2 * h + 5));
    SendMessageW(Form->ListBox1->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(60, 2 * h + 5));
    EXPECT_EQ(Form->ListBox1->ItemIndex(), 2);
    EXPECT_EQ(Form->ListBox2->ItemIndex(), 2);
    auto after = Picture(*Form->ListBox2);
    int changedPixels = 0;
    for (int x = 0; x < after->Width(); ++x)
        changedPixels += after->At(x, 2 * h) != before->At(x, 2 * h);
    // A dotted line changes only some of the pixels along the edge, so a quarter of the width is
    // asked for, not all of it.
    EXPECT_GT(changedPixels, after->Width() / 4) << "dotted frame along the row's top edge";
    EXPECT_EQ(after->At(after->Width() - 3, 2 * h + 5), before->At(after->Width() - 3, 2 * h + 5))
        << "the row keeps its colours";
}

TEST_F(MainFormTest, StatusMark)
{
    Open();
    auto markPixels = [&](COLORREF colour) {
        TStatusBar& bar = *Form->StatusBar1;
        TPicture p(bar.Width(), bar.Height());
        bar.PaintTo(p.DC());
        // Only panel 3 is searched, so colours elsewhere in the bar cannot pass for the mark.
        return p.Has(bar.PanelRect(3), colour);
    };
    const COLORREF red = RGB(220, 0, 0), green = RGB(0, 160, 0);
    EXPECT_FALSE(markPixels(red) || markPixels(green)) << "no mark before the first comparison";
    Compare(Write("a.txt", "x\r\n"), Write("b.txt", "y\r\n"));
    EXPECT_TRUE(markPixels(red));
    // A file compared with itself has no differences, so the green mark must replace the red one.
    Compare(Path("a.txt"), Path("a.txt"));
    EXPECT_TRUE(markPixels(green));
    EXPECT_FALSE(markPixels(red));
}

TEST_F(MainFormTest, LayoutAtDesignSizeAndOneWider)
{
    Open();
    Form->SetClientWidth(999);
    Form->SetClientHeight(693);
    // The heights below rest on this: 693 - 19 for the bar - 8 for the margin - 35 above the lists
    // = 631. With another bar height they would all fail for that one reason, so the test stops
    // here.
    ASSERT_EQ(Form->StatusBar1->Height(), 19);
    // The box and its file's format beside it share the design's width.
    EXPECT_EQ(Form->FormatLabel1->Left() + Form->FormatLabel1->Width() - Form->ComboBox1->Left(), 424);
    EXPECT_GT(Form->FormatLabel1->Left(), Form->ComboBox1->Left() + Form->ComboBox1->Width());
    EXPECT_EQ(Form->ListBox1->BoundsRect(), Bounds(8, 35, 451, 631));
    EXPECT_EQ(Form->ListBox2->BoundsRect(), Bounds(540, 35, 451, 631));
    EXPECT_EQ(Form->ScrollBox1->BoundsRect(), Bounds(463, 35, 73, 631));
    EXPECT_EQ(Form->SpeedButton1->Left(), 436);
    EXPECT_EQ(Form->SpeedButton3->Left(), 465);
    EXPECT_EQ(Form->SpeedButton2->Left(), 968);
    EXPECT_EQ(Form->ComboBox2->Left(), 540);
    EXPECT_EQ(Form->SpeedButton3->Height(), Form->ComboBox1->Height() + 2);
    const int panels[7] = {136, 150, 150, 127, 150, 150, 136};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(Form->StatusBar1->Panels()[i]->Width(), panels[i]) << "panel " << i;

    std::string many;
    for (int i = 0; i < 2000; ++i)
        many += "line " + std::to_string(i) + "\r\n";
    Compare(Write("many.txt", many), Write("many2.txt", many));
    // All 2000 rows are squeezed into the overview's 631 pixels, about 0.32 of a pixel a row, and
    // the painted table therefore stays exactly as high as the box around it.
    EXPECT_DOUBLE_EQ(static_cast<double>(Form->State().Factor), 631.0 / 2000.0);
    EXPECT_EQ(Form->State().ShowCount, 34);
    EXPECT_EQ(Form->PaintTable1->Height(), 631);

    Form->SetClientWidth(1000);
    EXPECT_EQ(Form->ListBox1->Width(), 452);
    EXPECT_EQ(Form->ListBox2->Left(), 540);
    EXPECT_EQ(Form->ScrollBox1->Left(), 464);
    EXPECT_EQ(Form->ScrollBox1->Width(), 72);

    // Far below the minimum, where ComputeLayout can give negative sizes; none of them may reach a
    // control.
    Form->SetClientWidth(60);
    Form->SetClientHeight(20);
    for (TControl* c : std::initializer_list<TControl*>{Form->ComboBox1, Form->ListBox1, Form->ListBox2,
                                                         Form->ScrollBox1, Form->PaintTable1})
        EXPECT_GE(std::min(c->Width(), c->Height()), 0) << "no negative size: " << c->Name().size();
}

// Two long lines that have little in common: the rows paint at once, wholly
// changed, and the exact marks of a pair that can be marked follow from a
// thread of their own; a pair too long for that stays wholly changed.
TEST_F(MainFormTest, LongUnlikeLinesNeverKeepTheWindowWaiting)
{
    // Makes letters that look random but are the same in every run, since the seed is fixed. The
    // product wraps at 32 bits, and the top byte is used because the low bits of such a generator
    // repeat after short periods.
    const auto unlike = [](size_t n, unsigned seed) {
        std::string s(n, 'a');
        std::uint32_t x = seed;
        for (char& c : s) {
            x = x * 1664525u + 1013904223u;
            c = static_cast<char>('a' + (x >> 24) % 26);
        }
        return s;
    };
    const std::u16string l = Write("l.txt", unlike(10000000, 1) + "\n" + unlike(20000, 3) + "\n");
    const std::u16string r = Write("r.txt", unlike(10000000, 2) + "\n" + unlike(20000, 4) + "\n");
    Open();
    Form->SetClientWidth(999);
    Form->SetClientHeight(434);
    Compare(l, r);
    // Both pairs must be matched up as changed lines; if they were shown as removed and added,
    // there would be no marks within the lines to test.
    ASSERT_EQ(Form->State().LChange, 2);
    const int h = Form->ListBox1->ItemHeight(), w = Form->ListBox1->ClientWidth();
    // Only the right half of each row is examined, which keeps the line numbers in the gutter out
    // of the colour search.
    const TRect first{w / 2, 0, w, h}, second{w / 2, h, w, 2 * h};
    for (TScrollControl* list : {Form->ListBox1, Form->ListBox2}) {
        const auto start = std::chrono::steady_clock::now();
        const auto picture = Picture(*list);
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_LT(took, std::chrono::milliseconds(500)) << "painting two rows of unlike lines";
        for (const TRect& row : {first, second}) {
            // Wholly changed means that the differing colour is there and the ordinary text colour
            // is not. The ordinary colour turning up later is the sign that exact marks have
            // arrived.
            EXPECT_TRUE(picture->Has(row, kDifferingCharColor));
            // (The shorter pair's marks may be there by the second list.)
            if (list == Form->ListBox1 || row == first)
                EXPECT_FALSE(picture->Has(row, kLightPalette.Text)) << "wholly changed at first";
        }
    }
    // The shorter pair's marks come: some of its letters are the same.
    bool marked = false;
    // Waits at most 200 times 25 ms, 5 seconds. Messages are processed on each round so that the
    // window can handle what reaches it, and a new picture is taken because the marks show only in
    // a fresh painting.
    for (int i = 0; i < 200 && !marked; ++i) {
        Sleep(25);
        Application().ProcessMessages();
        marked = Picture(*Form->ListBox1)->Has(second, kLightPalette.Text);
    }
    EXPECT_TRUE(marked) << "the exact marks of the shorter pair";
    const auto picture = Picture(*Form->ListBox2);
    EXPECT_TRUE(picture->Has(second, kLightPalette.Text)) << "both sides of the pair";
    EXPECT_FALSE(picture->Has(first, kLightPalette.Text)) << "the long pair stays wholly changed";
}

// A history of any length: the box's list holds the newest names, so the
// window opens at once; every name is kept and written back, and a name
// compared joins the list at its end.
TEST_F(MainFormTest, AHistoryOfAHundredThousandNamesLosesNothing)
{
    std::string names;
    for (int i = 0; i < 100000; ++i)
        names += "C:\\data\\file " + std::to_string(i) + ".txt\r\n";
    // The history has to be in place before Open, which reads it.
    Write("left.dat", names);
    Open();
    const TComboBox& box = *Form->ComboBox1;
    ASSERT_EQ(box.Items().Count(), 100000);
    // Asks the Windows control itself how many entries it lists, whereas box.Items() counts every
    // name kept.
    const auto entries = [&box] { return static_cast<int>(SendMessageW(box.Handle(), CB_GETCOUNT, 0, 0)); };
    // CB_GETLBTEXT is told no buffer size, so the buffer must be longer than any name read through
    // it.
    const auto entry = [&box](int i) {
        wchar_t text[256] = {};
        SendMessageW(box.Handle(), CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        return std::u16string(reinterpret_cast<const char16_t*>(text));
    };
    ASSERT_EQ(entries(), TComboBoxStrings::kShown);
    EXPECT_EQ(entry(entries() - 1), u"C:\\data\\file 99999.txt") << "the newest name last";
    // The control's entry 0 is item 100000 - kShown: if kShown were 1000, that would be file
    // 99000.
    EXPECT_EQ(entry(0), u"C:\\data\\file " + Decimal(100000 - TComboBoxStrings::kShown) + u".txt");

    // Choosing the last entry puts its name in the field.
    Form->ComboBox1->SetItemIndex(99999);
    EXPECT_EQ(box.Text(), u"C:\\data\\file 99999.txt");
    EXPECT_EQ(box.ItemIndex(), 99999);

    const std::u16string a = Write("a.txt", "x\r\n"), b = Write("b.txt", "y\r\n");
    Compare(a, b);
    ASSERT_EQ(box.Items().Count(), 100001);
    // The new name goes in at the end and the list keeps its length, so its oldest entry has to
    // leave it while staying in the history.
    EXPECT_EQ(entries(), TComboBoxStrings::kShown);
    EXPECT_EQ(entry(entries() - 1), a);
    Close();
    // Copies each UTF-16 unit into one byte, which gives the right text only while the path is
    // plain ASCII.
    std::string upper(a.begin(), a.end());
    EXPECT_EQ(Read(Path("left.dat")), names + upper + "\r\n") << "every name written back";
}

TEST_F(MainFormTest, HistoriesRoundTrip)
{
    const auto data = Write("Data.txt", "d\r\n");
    std::string upper(data.begin(), data.end());
    // Four entries: the name, an empty line, and X twice. Neither the empty line nor the duplicate
    // may be dropped, and the last X counts though no line end follows it. Writing back keeps the
    // byte order mark and ends that last line too.
    Write("left.dat", "\xEF\xBB\xBF" + upper + "\r\n\r\nX\r\nX");
    Open();
    ASSERT_EQ(Form->ComboBox1->Items().Count(), 4);
    EXPECT_EQ(Form->ComboBox1->Items()[3], u"X");

    std::u16string lower = data;
    for (auto& c : lower)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c + 32);
    // On the left the name is already in the history in its original case; on the right the
    // history is empty, so there the name is added.
    Compare(lower, data);
    EXPECT_EQ(Form->ComboBox1->Items().Count(), 4) << "the same name in other case is not added again";
    EXPECT_EQ(Form->ComboBox2->Items().Count(), 1);

    // A dialog may have moved the current directory: the histories stay where the program started.
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    SetCurrentDirectoryW(temp);
    Close();
    EXPECT_EQ(Read(Path("left.dat")), "\xEF\xBB\xBF" + upper + "\r\n\r\nX\r\nX\r\n");
    EXPECT_EQ(Read(Path("right.dat")), upper + "\r\n") << "written for the first time: no mark";

    Write("right.dat", "");
    Open();
    Form->ComboBox2->Items().Clear();
    Close();
    EXPECT_EQ(Read(Path("right.dat")), "") << "an empty history is an empty file";
}

TEST_F(MainFormTest, PlacementRoundTrip)
{
    // The key ends in the last eight characters of the scratch folder's path, which ties it to
    // this test's folder.
    TFormManager::SetRegistryKey(u"Software\\ZwilixTest\\MainForm" + Path("").substr(Path("").size() - 8));
    Open();
    // A left edge of -30 lies off the screen's edge; the position must come back as it was, not
    // moved into view.
    SetWindowPos(Form->Handle(), nullptr, -30, 40, 700, 500, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT before;
    GetWindowRect(Form->Handle(), &before);
    Form->FormManager1->WritePlacement(*Form);
    Close();
    Open();
    Form->FormManager1->ReadPlacement(*Form);
    RECT after;
    GetWindowRect(Form->Handle(), &after);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.right, before.right);
    RegDeleteTreeW(HKEY_CURRENT_USER, reinterpret_cast<const wchar_t*>(TFormManager::RegistryKey().c_str()));
    // The key is shared by all forms of the process, so it is reset for the tests that follow.
    TFormManager::SetRegistryKey(u"");
}

// git difftool's temporary copies: the labels are shown, the real files are
// read (also by F5), and the histories are neither read nor written.
TEST_F(MainFormTest, LabelsShowForTemporaryCopiesAndKeepNoHistory)
{
    Write("left.dat", "C:\\kept.txt\r\n");
    const auto left = Write("git-blob-1.c", "int a;\r\n"), right = Write("git-blob-2.c", "int b;\r\n");
    // Built by hand because Open passes no labels: the files, the folder for the histories and the
    // labels go to the constructor, and DoCreate then sets off the comparison.
    Form = std::make_unique<TMainForm>(nullptr, std::vector<std::u16string>{left, right}, Path(""), std::nullopt,
                                       std::vector<std::u16string>{u"a/src/main.c", u"b/src/main.c"});
    Form->DoCreate();
    Form->WaitForComparison();
    EXPECT_EQ(Form->ComboBox1->Text(), u"a/src/main.c");
    EXPECT_EQ(PanelText(*Form, 0), u"a/src/main.c");
    EXPECT_EQ(PanelText(*Form, 6), u"b/src/main.c");
    EXPECT_EQ(Form->State().LChange, 1);
    EXPECT_EQ(Form->ComboBox1->Items().Count(), 0) << "no history read";
    // Makes the right file equal to the left one. The boxes hold labels that name no file here, so
    // LChange can fall to 0 only if the real paths were kept and read again.
    Write("git-blob-2.c", "int a;\r\n");
    Form->Compare();
    Form->WaitForComparison();
    EXPECT_EQ(Form->State().LChange, 0) << "compared again from the real files";
    Close();
    EXPECT_EQ(Read(Path("left.dat")), "C:\\kept.txt\r\n") << "no history written";
    EXPECT_FALSE(std::filesystem::exists(Dir / "right.dat"));
}

TEST_F(MainFormTest, LineOfAHundredThousandCharacters)
{
    Open();
    // A length of 100000 does not fit the four digits seen in the short rows above, so this checks
    // that a long entry is still decoded whole and that the row after it is found.
    std::string longLine(100000, 'a');
    std::string changed = longLine;
    changed[50000] = 'b';
    Compare(Write("long1.txt", "x\r\n" + longLine + "\r\ny\r\n"), Write("long2.txt", "x\r\n" + changed + "\r\ny\r\n"));
    ASSERT_EQ(Form->ListBox1->Items().Count(), 3);
    const TDisplayRow row = DecodeRow(Form->ListBox1->Items()[1]);
    EXPECT_EQ(row.Own.Status(), u'*');
    EXPECT_EQ(row.Own.Text().size(), 100000u);
    EXPECT_EQ(row.Other.Text()[50000], u'b');
    EXPECT_EQ(DecodeRow(Form->ListBox1->Items()[2]).Own.Entry, u"=y") << "the rows after it are intact";
    auto picture = Picture(*Form->ListBox1);
    // The text runs past the right edge here, but 1 pixel below the row's top lies above the ink
    // of these small letters, so the background shows.
    EXPECT_EQ(picture->At(picture->Width() - 3, Form->ListBox1->ItemHeight() + 1), RGB(255, 185, 185));
}

} // namespace
} // namespace zw::test
