// The window's colours under Wine follow the user's choice: dark apps give
// dark rows, ticks and background; the light choice keeps the documented
// colours exactly; a change of the choice takes effect without a restart;
// high contrast shows each status without colour.

#include <gtest/gtest.h>

#include "MainFormFixture_win.h"

#include "compare/Comparison.h"
#include "formmanager/FormManager_win.h"
#include "overview/PaintTable_win.h"
#include "ui/ComCtrls_win.h"
#include "ui/StdCtrls_win.h"
#include "view/ScrollControl_win.h"

#include <optional>

namespace zw::test {
namespace {

constexpr wchar_t kPersonalize[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

std::optional<DWORD> AppsUseLightTheme()
{
    DWORD value = 0, size = sizeof value;
    if (RegGetValueW(HKEY_CURRENT_USER, kPersonalize, L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value,
                     &size) != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

void SetAppsUseLightTheme(std::optional<DWORD> value)
{
    if (value)
        RegSetKeyValueW(HKEY_CURRENT_USER, kPersonalize, L"AppsUseLightTheme", REG_DWORD, &*value, sizeof *value);
    else
        RegDeleteKeyValueW(HKEY_CURRENT_USER, kPersonalize, L"AppsUseLightTheme");
}

class ThemeTest : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        FSaved = AppsUseLightTheme();
    }
    void TearDown() override
    {
        MainFormTest::TearDown();
        SetAppsUseLightTheme(FSaved);
    }
    // Rows: equal, changed, removed, added.
    void CompareAllKinds()
    {
        Open();
        Compare(Write("l.txt", "same\r\nold text\r\ngone\r\nsame too\r\n"),
                Write("r.txt", "same\r\nnew text\r\nsame too\r\nadded\r\n"));
    }
    int RowOf(EditOp step) const
    {
        const TComparisonRows& rows = Form->Comparison()->Rows();
        for (size_t r = 0; r < rows.RowCount(); ++r)
            if (rows.Step(r) == step)
                return static_cast<int>(r);
        return -1;
    }
    // The background of a row, right of its text.
    COLORREF Background(TScrollControl& list, int row) const
    {
        auto picture = Picture(list);
        return picture->At(picture->Width() - 3, row * list.ItemHeight() + 1);
    }
    // Tells the window that the user changed the colour setting.
    void ColourSettingChanged(WPARAM what = 0, const wchar_t* area = L"ImmersiveColorSet")
    {
        SendMessageW(Form->Handle(), WM_SETTINGCHANGE, what, reinterpret_cast<LPARAM>(area));
    }

private:
    std::optional<DWORD> FSaved;
};

TEST_F(ThemeTest, DarkAppsGiveDarkRowsAndTheChoiceSwitchesWithoutARestart)
{
    SetAppsUseLightTheme(0);
    CompareAllKinds();
    TScrollControl& left = *Form->ListBox1;
    TScrollControl& right = *Form->ListBox2;
    const int equal = RowOf(EditOp::Equal), changed = RowOf(EditOp::Changed);
    const int removed = RowOf(EditOp::Removed), added = RowOf(EditOp::Added);
    ASSERT_GE(std::min({equal, changed, removed, added}), 0);

    EXPECT_EQ(Background(left, equal), RGB(30, 30, 30));
    EXPECT_EQ(Background(left, changed), RGB(110, 40, 40));
    EXPECT_EQ(Background(left, removed), RGB(30, 70, 120));
    EXPECT_EQ(Background(right, added), RGB(30, 90, 40));
    EXPECT_EQ(Background(left, 6), RGB(30, 30, 30)) << "an empty slot below the rows";
    {
        auto text = Picture(left);
        EXPECT_TRUE(text->Has(TRect{0, equal * left.ItemHeight(), text->Width(), (equal + 1) * left.ItemHeight()},
                              RGB(230, 230, 230)))
            << "light text on the dark equal row";
        // A row per pixel on the bar: the changed row's tick on the left half.
        auto bar = Picture(*Form->PaintTable1);
        EXPECT_EQ(bar->At(2, changed), RGB(230, 110, 110));
        EXPECT_EQ(bar->At(2, equal), RGB(30, 30, 30));
    }

    // The user chooses light apps: the documented colours at once.
    SetAppsUseLightTheme(1);
    ColourSettingChanged();
    EXPECT_EQ(Background(left, equal), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(Background(left, changed), RGB(255, 185, 185));
    EXPECT_EQ(Background(left, removed), RGB(154, 214, 250));
    EXPECT_EQ(Background(right, added), RGB(138, 255, 138));
    EXPECT_EQ(Picture(left)->At(1, 1), GetSysColor(COLOR_INFOBK));
    EXPECT_EQ(Picture(*Form->PaintTable1)->At(2, changed), RGB(255, 185, 185));

    // Other settings changing leave the palette; dark again switches back.
    SetAppsUseLightTheme(0);
    ColourSettingChanged(SPI_SETWORKAREA, L"intl");
    EXPECT_EQ(Background(left, changed), RGB(255, 185, 185));
    ColourSettingChanged();
    EXPECT_EQ(Background(left, changed), RGB(110, 40, 40));
}

TEST_F(ThemeTest, WithoutTheSettingTheDocumentedColoursStay)
{
    SetAppsUseLightTheme(std::nullopt);
    CompareAllKinds();
    EXPECT_EQ(Background(*Form->ListBox1, RowOf(EditOp::Equal)), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(Background(*Form->ListBox1, RowOf(EditOp::Changed)), RGB(255, 185, 185));
    EXPECT_EQ(Form->Palette().Kind, TPaletteKind::Light);
}

// High contrast for the time of a test, without making it the prefix's.
class THighContrast {
public:
    THighContrast()
    {
        FBefore.cbSize = sizeof FBefore;
        SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof FBefore, &FBefore, 0);
        HIGHCONTRASTW on = FBefore;
        on.dwFlags |= HCF_HIGHCONTRASTON;
        SystemParametersInfoW(SPI_SETHIGHCONTRAST, sizeof on, &on, 0);
        HIGHCONTRASTW now{sizeof now};
        FOn = SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof now, &now, 0) && (now.dwFlags & HCF_HIGHCONTRASTON);
    }
    ~THighContrast() { SystemParametersInfoW(SPI_SETHIGHCONTRAST, sizeof FBefore, &FBefore, 0); }
    THighContrast(const THighContrast&) = delete;
    THighContrast& operator=(const THighContrast&) = delete;
    bool On() const { return FOn; }

private:
    HIGHCONTRASTW FBefore{};
    bool FOn = false;
};

TEST_F(ThemeTest, HighContrastShowsEachStatusWithoutColour)
{
    CompareAllKinds();
    THighContrast hc;
    if (!hc.On())
        GTEST_SKIP() << "this Wine keeps high contrast off";
    ColourSettingChanged(SPI_SETHIGHCONTRAST, nullptr);
    ASSERT_EQ(Form->Palette().Kind, TPaletteKind::HighContrast);
    TScrollControl& left = *Form->ListBox1;
    const int h = left.ItemHeight();
    const int equal = RowOf(EditOp::Equal), changed = RowOf(EditOp::Changed), removed = RowOf(EditOp::Removed);
    auto picture = Picture(left);
    const COLORREF window = GetSysColor(COLOR_WINDOW), text = GetSysColor(COLOR_WINDOWTEXT);
    const int w = picture->Width();
    // Rows keep the window's colour; a frame in the text colour tells a
    // difference, and only a difference.
    EXPECT_EQ(picture->At(w / 2, changed * h + 5), window);
    EXPECT_EQ(picture->At(w - 3, changed * h + 1), text) << "the changed row's frame";
    EXPECT_TRUE(picture->Has(TRect{w / 2, removed * h + 1, w - 2, removed * h + 2}, text)) << "the removed row's dots";
    EXPECT_FALSE(picture->Has(TRect{w / 2, equal * h, w, (equal + 1) * h}, text)) << "nothing on an equal row's end";
    // The gutter carries a mark left of the numbers on a changed row, none
    // on an equal one.
    const auto leftInk = [&](int row) {
        for (int x = 0; x < w; ++x)
            for (int y = row * h + 2; y < (row + 1) * h - 2; ++y)
                if (picture->At(x, y) == text)
                    return x;
        return w;
    };
    EXPECT_LT(leftInk(changed), leftInk(equal));
}

// Dark apps: the name boxes (their field and their list) and the status
// bar are dark with light text too; the light choice leaves them as the
// system draws them.
TEST_F(ThemeTest, DarkModeReachesTheNameBoxesAndTheStatusBar)
{
    for (const DWORD light : {DWORD(0), DWORD(1)}) {
        SCOPED_TRACE(light ? "light" : "dark");
        SetAppsUseLightTheme(light);
        CompareAllKinds();
        const TPalette& p = Form->Palette();
        ASSERT_EQ(p.Kind, light ? TPaletteKind::Light : TPaletteKind::Dark);
        // What the field and the dropped list are given to paint with.
        for (const UINT message : {UINT(WM_CTLCOLOREDIT), UINT(WM_CTLCOLORLISTBOX)}) {
            TPicture dc(4, 4);
            const auto brush = reinterpret_cast<HBRUSH>(
                SendMessageW(Form->ComboBox1->Handle(), message, reinterpret_cast<WPARAM>(dc.DC()),
                             reinterpret_cast<LPARAM>(Form->ComboBox1->EditHandle())));
            LOGBRUSH b{};
            ASSERT_TRUE(brush && GetObjectW(brush, sizeof b, &b));
            EXPECT_EQ(b.lbColor, light ? GetSysColor(COLOR_WINDOW) : ColorToRGB(p.Window)) << message;
            EXPECT_EQ(GetTextColor(dc.DC()), light ? GetSysColor(COLOR_WINDOWTEXT) : ColorToRGB(p.Text)) << message;
        }
        // The field as it paints itself, asking the box for its colours.
        {
            const HWND edit = Form->ComboBox1->EditHandle();
            RECT r;
            GetClientRect(edit, &r);
            TPicture field(r.right, r.bottom);
            SendMessageW(edit, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(field.DC()), PRF_CLIENT | PRF_ERASEBKGND);
            EXPECT_EQ(field.At(r.right - 2, r.bottom / 2), light ? GetSysColor(COLOR_WINDOW) : ColorToRGB(p.Window));
        }
        // The status bar's pixels: the counters' panel and the name panel.
        TStatusBar& bar = *Form->StatusBar1;
        TPicture picture(bar.Width(), bar.Height());
        bar.PaintTo(picture.DC());
        const TRect counter = bar.PanelRect(1), name = bar.PanelRect(0);
        if (light) {
            // The system's own look: nothing of the dark face.
            EXPECT_EQ(bar.BackColor(), clBtnFace);
            EXPECT_FALSE(picture.Has(TRect{0, 0, bar.Width(), bar.Height()}, ColorToRGB(kDarkPalette.Face)));
        } else {
            EXPECT_EQ(picture.At(counter.Right - 3, counter.Top + 2), ColorToRGB(p.Face));
            EXPECT_EQ(picture.At(name.Right - 3, name.Top + 2), ColorToRGB(p.Face));
            EXPECT_TRUE(picture.Has(counter, ColorToRGB(p.FaceText))) << "the counter's text";
            EXPECT_TRUE(picture.Has(name, ColorToRGB(p.FaceText))) << "the file's name";
            const TRect mark = bar.PanelRect(3);
            EXPECT_EQ(picture.At(mark.Left + 2, mark.Top + 2), ColorToRGB(p.Face)) << "around the mark";
        }
        Close();
    }
}

// A difference in whitespace draws nothing in the font: a cell of the
// differing colour (muted when ignored) shows where it is, in every palette.
TEST_F(ThemeTest, AChangedSpaceOrTabShowsAsACellOfItsMarksColour)
{
    struct TCase {
        const char* What;
        std::string Left, Right;
    };
    const TCase cases[] = {
        {"a space left out", "foo(a, b);", "foo(a,b);"},
        {"a tab against four spaces", "\tx = 1;", "    x = 1;"},
        {"a no-break space against a space", "a\xc2\xa0" "b", "a b"},
    };
    for (const std::optional<DWORD> light : {std::optional<DWORD>(1), std::optional<DWORD>(0)}) {
        SetAppsUseLightTheme(light);
        for (const TCase& c : cases) {
            SCOPED_TRACE(std::string(c.What) + (*light ? ", light" : ", dark"));
            Close();
            Open();
            Form->SetOptions(TMatchOptions{});
            Compare(Write("l.txt", c.Left + "\r\nsame\r\n"), Write("r.txt", c.Right + "\r\nsame\r\n"));
            const TPalette& p = Form->Palette();
            ASSERT_EQ(Form->Comparison()->Rows().Step(0), EditOp::Changed);
            TScrollControl& list = *Form->ListBox1;
            const int h = list.ItemHeight();
            auto picture = Picture(list);
            EXPECT_TRUE(picture->Has(TRect{0, 0, picture->Width(), h}, ColorToRGB(p.DifferingChar)));
            EXPECT_FALSE(picture->Has(TRect{0, h, picture->Width(), 2 * h}, ColorToRGB(p.DifferingChar)))
                << "nothing on the equal row";
            // Ignoring all whitespace, the rows are equal and the cell muted.
            Form->SetOptions(TMatchOptions{TWhitespaceRule::IgnoreAll, false, false});
            Form->WaitForComparison();
            ASSERT_EQ(Form->Comparison()->Rows().Step(0), EditOp::Equal);
            picture = Picture(list);
            EXPECT_TRUE(picture->Has(TRect{0, 0, picture->Width(), h}, ColorToRGB(p.IgnoredChar)));
            EXPECT_FALSE(picture->Has(TRect{0, 0, picture->Width(), h}, ColorToRGB(p.DifferingChar)));
        }
    }
    Form->SetOptions(TMatchOptions{});
}

TEST_F(ThemeTest, MovedLinesHaveTheirOwnLookInTheDarkAndTheHighContrastPalettes)
{
    // The switch is kept below a key of this test's own.
    TFormManager::SetRegistryKey(u"Software\\ZwilixTest\\ThemeMoves" + Path("").substr(Path("").size() - 8));
    struct TKeyGone {
        ~TKeyGone()
        {
            RegDeleteTreeW(HKEY_CURRENT_USER, reinterpret_cast<const wchar_t*>(TFormManager::RegistryKey().c_str()));
            TFormManager::SetRegistryKey(u"");
        }
    } keyGone;
    SetAppsUseLightTheme(0);
    Open();
    // Rows 0 to 3 moved to rows 9 to 12; row 4 removed for good.
    const std::string block = "int scale(int x)\r\n{\r\n    return x * scale_factor;\r\n";
    const std::string kept = "kept 1\r\nkept 2\r\nkept 3\r\nkept 4\r\n";
    Compare(Write("l.txt", block + "gone\r\n" + kept), Write("r.txt", kept + block));
    Form->SetShowMoves(true);
    Form->WaitForMoves();
    ASSERT_TRUE(Form->Moves());
    TScrollControl& left = *Form->ListBox1;
    EXPECT_EQ(Background(left, 0), RGB(100, 80, 25));
    EXPECT_EQ(Background(left, 3), RGB(30, 70, 120)) << "removed, not moved";
    EXPECT_EQ(Picture(*Form->PaintTable1)->At(2, 0), RGB(235, 190, 70));

    THighContrast hc;
    if (!hc.On())
        GTEST_SKIP() << "this Wine keeps high contrast off";
    ColourSettingChanged(SPI_SETHIGHCONTRAST, nullptr);
    ASSERT_EQ(Form->Palette().Kind, TPaletteKind::HighContrast);
    const COLORREF window = GetSysColor(COLOR_WINDOW), text = GetSysColor(COLOR_WINDOWTEXT);
    const int h = left.ItemHeight();
    // The gutter's mark of a moved line is not the removed one's: the
    // pixels left of the numbers differ between the two rows.
    auto picture = Picture(left);
    const int markWidth = h / 2;
    int differing = 0;
    for (int x = 0; x < markWidth; ++x)
        for (int y = 2; y < h - 2; ++y)
            differing += (picture->At(x, y) == text) != (picture->At(x, 3 * h + y) == text);
    EXPECT_GT(differing, 3);
    EXPECT_EQ(picture->At(picture->Width() / 2, h / 2), window) << "no tint in high contrast";
    EXPECT_EQ(Picture(*Form->PaintTable1)->At(2, 0), text) << "the moved tick in the text colour";
}

} // namespace
} // namespace zw::test
