// The export from the window against the headless export of the same files.

#include <gtest/gtest.h>

#include "MainFormFixture_win.h"

#include "base/Exception.h"
#include "export/Headless.h"
#include "ui/StdCtrls_win.h"

#include <filesystem>

namespace zw::test {
namespace {

std::string WithoutFirstLine(const std::string& s) { return s.substr(s.find("\r\n") + 2); }

int Headless(const std::vector<std::u16string>& args, std::u16string& error)
{
    return RunHeadlessExport(ParseCommandLine(args, TProgram::WithWindow), error);
}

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
    EXPECT_EQ(Headless({u"--export", headless, left, right}, error), 1);
    EXPECT_EQ(WithoutFirstLine(Read(fromWindow)), WithoutFirstLine(Read(headless)));
    EXPECT_NE(Read(fromWindow).find("0003\"two\"#\r\n"), std::string::npos);
    EXPECT_NE(Read(fromWindow).find("0008\"say \"hi\"\"=0008\"say \"hi\"\"\r\n"), std::string::npos);
    EXPECT_EQ(Headless({u"--export", headless, left, left}, error), 0);
    EXPECT_EQ(Headless({u"--export", headless, left, Path("missing.txt")}, error), 2);
    EXPECT_FALSE(error.empty());
}

// The export may not replace a file it was made from: the error takes the
// way of every failed command, to the message box, and nothing is written.
TEST_F(MainFormTest, ExportRefusesToReplaceAComparedFile)
{
    const auto left = Write("left.txt", "one\r\n");
    const auto right = Write("right.txt", "two\r\n");
    const auto other = Write("other.txt", "other\r\n");
    std::filesystem::create_hard_link(Dir / "right.txt", Dir / "hard.txt");
    Open();
    Compare(left, right);
    // The texts the message box would show, collected while the test runs.
    struct TShown : std::vector<std::u16string> {
        TShown() { Application().OnException = [this](TObject*, const std::exception& e) { push_back(ExceptionText(e)); }; }
        ~TShown() { Application().OnException = nullptr; }
    } shown;
    auto exportTo = [&](const std::u16string& target) { return RunHandler([&] { Form->ExportTo(target); }); };

    for (const auto& target : {left, Path("RIGHT.TXT"), Path("hard.txt")}) {
        shown.clear();
        EXPECT_FALSE(exportTo(target));
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown.back().rfind(u"Datei \"" + target + u"\" kann nicht erstellt werden. Das ist dieselbe Datei", 0),
                  0u);
    }
    // A box edited since: neither the file compared nor the one now named.
    Form->ComboBox1->SetText(other);
    EXPECT_FALSE(exportTo(left));
    EXPECT_FALSE(exportTo(other));
    EXPECT_EQ(shown.size(), 3u);

    EXPECT_EQ(Read(left), "one\r\n");
    EXPECT_EQ(Read(right), "two\r\n");
    EXPECT_EQ(Read(other), "other\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir), {}), 4);
    EXPECT_TRUE(exportTo(Path("export.txt")));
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
