// The export from the window against the headless export of the same files.

#include <gtest/gtest.h>

#include "MainFormFixture_win.h"

#include "export/Headless.h"
#include "ui/StdCtrls_win.h"

namespace zw::test {
namespace {

std::string WithoutFirstLine(const std::string& s) { return s.substr(s.find("\r\n") + 2); }

TEST_F(MainFormTest, WindowExportEqualsHeadlessExport)
{
    const auto left = Write("left.txt", "one\r\ntwo\r\nthree\r\nabc\r\nsay \"hi\"\r\n");
    const auto right = Write("right.txt", "one\r\nthree\r\nfour\r\nabd\r\nsay \"hi\"\r\n");
    Open();
    Compare(left, right);
    const auto fromWindow = Path("window.txt");
    Form->ExportTo(fromWindow);

    std::u16string error;
    const auto headless = Path("headless.txt");
    EXPECT_EQ(RunHeadlessExport({u"--export", headless, left, right}, error), 1);
    EXPECT_EQ(WithoutFirstLine(Read(fromWindow)), WithoutFirstLine(Read(headless)));
    EXPECT_NE(Read(fromWindow).find("0003\"two\"#\r\n"), std::string::npos);
    EXPECT_NE(Read(fromWindow).find("0008\"say \"hi\"\"=0008\"say \"hi\"\"\r\n"), std::string::npos);
    EXPECT_EQ(RunHeadlessExport({u"--export", headless, left, left}, error), 0);
    EXPECT_EQ(RunHeadlessExport({u"--export", headless, left, Path("missing.txt")}, error), 2);
    EXPECT_FALSE(error.empty());
}

TEST_F(MainFormTest, ExportWithoutComparisonHasTheHeaderOnly)
{
    Open();
    Form->ComboBox1->SetText(u"L");
    Form->ComboBox2->SetText(u"R");
    const auto out = Path("empty.txt");
    Form->ExportTo(out);
    EXPECT_EQ(WithoutFirstLine(Read(out)), "---\r\nFile Left: L\r\nFile Right: R\r\n---\r\n");
}

} // namespace
} // namespace zw::test
