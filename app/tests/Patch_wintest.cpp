// "Save as patch..." and the window's read-only switches.

#include <gtest/gtest.h>

#include "MainFormFixture_win.h"

#include "base/Exception.h"
#include "ui/Dialogs_win.h"
#include "ui/Menus_win.h"

#include <filesystem>

namespace zw::test {
namespace {

// The hunks are diff -u's for the same bytes: each line keeps its own CR LF.
TEST_F(MainFormTest, PatchOfTheShownComparisonWithItsSwitchesAndLabels)
{
    const auto left = Write("git-blob-1.c", "int a;\r\nint b;\r\nint c;\r\n");
    const auto right = Write("git-blob-2.c", "int a;\r\nINT B;\r\nint c;");
    Form = std::make_unique<TMainForm>(nullptr, std::vector<std::u16string>{left, right}, Path(""), std::nullopt,
                                       std::vector<std::u16string>{u"a/src/main.c", u"b/src/main.c"},
                                       TReadOnlySides{false, true});
    Form->DoCreate();
    Form->WaitForComparison();
    EXPECT_FALSE(Form->ReadOnly(TSide::Left));
    EXPECT_TRUE(Form->ReadOnly(TSide::Right));

    const auto out = Path("main.patch");
    Form->SavePatchTo(out);
    EXPECT_EQ(Read(out), "--- a/src/main.c\n+++ b/src/main.c\n@@ -1,3 +1,3 @@\n int a;\r\n-int b;\r\n-int c;\r\n"
                         "+INT B;\r\n+int c;\n\\ No newline at end of file\n");

    // With the window's switches: case aside, only the last line differs.
    TMatchOptions ignoreCase;
    ignoreCase.IgnoreCase = true;
    Form->SetOptions(ignoreCase);
    Form->WaitForComparison();
    Form->SavePatchTo(out);
    EXPECT_EQ(Read(out), "--- a/src/main.c\n+++ b/src/main.c\n@@ -1,3 +1,3 @@\n int a;\r\n int b;\r\n-int c;\r\n"
                         "+int c;\n\\ No newline at end of file\n");
    Form->SetOptions({});
}

// Names from the folder the patch is saved into, so that patch run there
// finds the files; a file outside it keeps its full name.
TEST_F(MainFormTest, APatchNamesTheFilesFromTheFolderItIsSavedInto)
{
    Open();
    std::filesystem::create_directories(Dir / "sub");
    std::filesystem::create_directories(Dir / "other");
    const auto left = Write("sub/a.txt", "one\r\n"), right = Write("b.txt", "two\r\n");
    Compare(left, right);
    const auto header = [&](const std::u16string& out) {
        Form->SavePatchTo(out);
        const std::string bytes = Read(out);
        const auto name = [&](size_t at) { return bytes.substr(at + 4, bytes.find('\t', at) - at - 4); };
        return std::pair{name(0), name(bytes.find("\n+++ ") + 1)};
    };
    EXPECT_EQ(header(Path("x.patch")), (std::pair<std::string, std::string>{"sub/a.txt", "b.txt"}));
    const std::string full(right.begin(), right.end());
    EXPECT_EQ(header(Path("sub/x.patch")), (std::pair<std::string, std::string>{"a.txt", full}));
}

TEST_F(MainFormTest, PatchItemFollowsTheComparisonAndKeepsTheComparedFiles)
{
    Open();
    // Below "Export...", and not offered before there is a comparison.
    ASSERT_EQ(Form->PopupMenu1->Items().Items(1), Form->SaveAsPatch1);
    EXPECT_EQ(Form->SaveAsPatch1->Caption(), u"Save as patch...");
    EXPECT_EQ(Form->SaveDialog2->Filter(), u"Patch files (*.patch;*.diff)|*.patch;*.diff");
    const auto offered = [&] {
        Form->PopupMenu1->OnPopup(Form->PopupMenu1);
        return Form->SaveAsPatch1->Enabled();
    };
    EXPECT_FALSE(offered());

    const auto left = Write("left.txt", "one\r\n");
    const auto right = Write("right.txt", "two\r\n");
    Compare(left, right);
    EXPECT_TRUE(offered());

    // Never onto a compared file, by any name: the message box, nothing written.
    std::vector<std::u16string> shown;
    Application().OnException = [&](TObject*, const std::exception& e) { shown.push_back(ExceptionText(e)); };
    EXPECT_FALSE(RunHandler([&] { Form->SavePatchTo(Path("LEFT.TXT")); }));
    Application().OnException = nullptr;
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find(u"kann nicht erstellt werden"), std::u16string::npos);
    EXPECT_EQ(Read(left), "one\r\n");

    // A binary pair has no lines to patch.
    Compare(Write("a.bin", std::string("a\0b", 3)), Write("b.bin", std::string("a\0c", 3)));
    EXPECT_FALSE(offered());
}

} // namespace
} // namespace zw::test
