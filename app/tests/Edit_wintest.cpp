// Changing the compared files in the window under Wine: a difference copied
// across and saved in the file's own format, a line edited in place, undo,
// and the questions that keep changes from being lost or written wrongly.

#include <gtest/gtest.h>

#include "MainFormFixture_win.h"

#include "base/Unicode.h"
#include "compare/Comparison.h"
#include "formmanager/FormManager_win.h"
#include "ui/Forms_win.h"
#include "view/ScrollControl_win.h"

#include <filesystem>
#include <vector>

namespace zw::test {
namespace {

// How the system words an error, as a message quotes it: without the
// closing full stop.
std::u16string SystemWords(DWORD error)
{
    wchar_t* text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::u16string words(text ? reinterpret_cast<const char16_t*>(text) : u"(no text)");
    LocalFree(text);
    while (!words.empty() && (words.back() <= u' ' || words.back() == u'.'))
        words.pop_back();
    return words;
}

// Drives an open form through a whole edit: two files are written and compared, the form's methods
// change the text, and the checks read both the rows in memory and the bytes on disk. Questions
// the form asks go to a callback that records the text in Asked and returns Answer, so a test sets
// Answer before the step that may ask. The form's settings go to a registry key of the test's own,
// which is set before the form opens and deleted after it has closed.
class EditTest : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        // The last eight characters of the test folder's path set this key apart from those of
        // other runs. The path must have at least eight: with fewer, the unsigned subtraction
        // wraps and substr throws.
        TFormManager::SetRegistryKey(u"Software\\ZwilixTest\\Edit" + Path("").substr(Path("").size() - 8));
        Open();
        Form->SetClientWidth(999);
        Form->SetClientHeight(434);
        // Answer is read when the question comes, not when the callback is set, so one test can
        // answer the same question differently on successive tries.
        Form->SetAsk([this](const std::u16string& text, UINT) {
            Asked.push_back(text);
            return Answer;
        });
    }
    void TearDown() override
    {
        // The form is closed while its key is still set, and the key is deleted before the name is
        // reset, because RegistryKey() must still return the test's key for the deletion.
        Close();
        RegDeleteTreeW(HKEY_CURRENT_USER, reinterpret_cast<const wchar_t*>(TFormManager::RegistryKey().c_str()));
        TFormManager::SetRegistryKey(u"");
        MainFormTest::TearDown();
    }
    std::u16string Row(TSide side, size_t row) const
    {
        // Reads the comparison itself, not the list box. A row without a line on this side gives
        // "(filler)", which keeps it apart from a line that is present but empty.
        const TRowLine line = Form->Comparison()->Rows().Line(side, row);
        return line.Present ? line.Text.Str() : u"(filler)";
    }
    std::vector<std::u16string> Asked;
    // A question that a test did not prepare for is cancelled.
    int Answer = IDCANCEL;
};

TEST_F(EditTest, ACopiedDifferenceIsSavedInTheFilesOwnFormatAndTheOtherFileStays)
{
    const std::string left = "one\ntwo\nthree\nfour\nfive\n";
    // UTF-16 LE with a mark and CR LF ends: "one", "TWO", "three", "FOUR", "five".
    std::string right = "\xFF\xFE";
    for (const char* line : {"one", "TWO", "three", "FOUR", "five"}) {
        // Each ASCII character becomes two bytes, itself and a zero, so "T" is 54 00. The line end
        // needs its explicit length of 4, as a plain literal would stop at the first zero.
        for (const char* c = line; *c; ++c)
            right += std::string{*c, '\0'};
        right += std::string("\r\0\n\0", 4);
    }
    const std::u16string l = Write("left.txt", left), r = Write("right.txt", right);
    Compare(l, r);
    Form->GoToDifference(true);
    Form->CopyDifference(TSide::Right);
    EXPECT_EQ(Row(TSide::Right, 1), u"two");
    // The next difference is selected, so the same key takes it next.
    EXPECT_EQ(Form->ListBox1->ItemIndex(), 3);
    EXPECT_TRUE(Form->Modified(TSide::Right));
    EXPECT_FALSE(Form->Modified(TSide::Left));
    EXPECT_NE(Form->Caption().find(u"right file changed"), std::u16string::npos);
    ASSERT_TRUE(Form->SaveChanges());
    std::string expected = right;
    // Only the six bytes of "TWO" may change. The mark, the CR LF ends and the uncopied "FOUR"
    // must come out as they were, although the copied text came from a file of single bytes with
    // LF ends.
    expected.replace(expected.find(std::string("T\0W\0O\0", 6)), 6, std::string("t\0w\0o\0", 6));
    EXPECT_EQ(Read(r), expected);
    EXPECT_EQ(Read(l), left);
    EXPECT_FALSE(Form->Modified(TSide::Right));
    EXPECT_TRUE(Asked.empty());
    // Undo goes back past the save: the window's text differs from the file again.
    Form->Undo();
    EXPECT_EQ(Row(TSide::Right, 1), u"TWO");
    EXPECT_TRUE(Form->Modified(TSide::Right));
    Form->Redo();
    // Redo arrives at the text that was saved, so the side counts as unchanged again: the flag
    // follows the saved state, not the number of steps taken.
    EXPECT_FALSE(Form->Modified(TSide::Right));
}

// The caption's note of a step or a find ends with the state it describes.
TEST_F(EditTest, TheCaptionNeverTellsAStateThatHasEnded)
{
    Compare(Write("left.txt", "one\ntwo\nthree\n"), Write("right.txt", "one\nTWO\nthree\n"));
    const auto says = [&](const char16_t* text) { return Form->Caption().find(text) != std::u16string::npos; };
    Form->GoToDifference(true);
    ASSERT_TRUE(says(u"Difference 1 of 1"));
    Form->CopyDifference(TSide::Right);
    ASSERT_TRUE(Form->SaveChanges());
    EXPECT_EQ(Form->State().LChange, 0);
    EXPECT_FALSE(says(u"Difference")) << "the only difference is gone: " << std::string(Form->Caption().begin(), Form->Caption().end());
    Form->SetFindQuery(TFindQuery{u"three"});
    Form->FindNext(true);
    ASSERT_TRUE(says(u"\"three\" in line 3"));
    Form->GoToLine(TSide::Left, 1);
    EXPECT_FALSE(says(u"three")) << "Ctrl+G went elsewhere";
}

TEST_F(EditTest, ALineIsEditedInPlaceEnterKeepsAndEscDrops)
{
    const std::u16string l = Write("left.txt", "alpha\r\nbeta\r\n"), r = Write("right.txt", "alpha\r\nbeta\r\n");
    Compare(l, r);
    Form->ListBox1->SetFocus();
    Form->ListBox1->SetItemIndex(1);
    Form->StartEdit(TSide::Left);
    ASSERT_TRUE(Form->Editing());
    SetWindowTextW(Form->EditorHandle(), L"gamma");
    Form->EndEdit(false);
    EXPECT_EQ(Row(TSide::Left, 1), u"beta");
    Form->StartEdit(TSide::Left);
    SetWindowTextW(Form->EditorHandle(), L"gamma");
    Form->EndEdit(true);
    EXPECT_FALSE(Form->Editing());
    EXPECT_EQ(Row(TSide::Left, 1), u"gamma");
    // Only row 1 differs now, "gamma" against "beta". The dropped edit before it left no trace.
    EXPECT_EQ(Form->Comparison()->Counts().LChange, 1);
    ASSERT_TRUE(Form->SaveChanges());
    EXPECT_EQ(Read(l), "alpha\r\ngamma\r\n");
}

TEST_F(EditTest, ClosingWithChangesAsksAndCancelKeepsTheWindow)
{
    const std::u16string l = Write("left.txt", "a\n"), r = Write("right.txt", "b\n");
    Compare(l, r);
    Form->Show();
    // The side named is the one written to: the left "a" becomes "b" in the window, while left.txt
    // still holds "a".
    Form->CopyDifference(TSide::Left);
    Answer = IDCANCEL;
    Form->Perform(WM_CLOSE);
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_NE(Asked[0].find(u"left.txt"), std::u16string::npos);
    EXPECT_TRUE(Form->Visible());
    // Compare and F5 ask too; "don't save" lets the files be read again.
    Answer = IDNO;
    Form->Compare();
    Form->WaitForComparison();
    EXPECT_EQ(Asked.size(), 2u);
    EXPECT_FALSE(Form->Modified(TSide::Left));
    EXPECT_EQ(Read(l), "a\n");
}

TEST_F(EditTest, SavingAsksBeforeReplacingAFileThatChangedOnDisk)
{
    const std::u16string l = Write("left.txt", "a\nb\n"), r = Write("right.txt", "a\nc\n");
    Compare(l, r);
    Form->ListBox1->SetFocus();
    Form->ListBox1->SetItemIndex(1);
    Form->DeleteLine(TSide::Left);
    // Another program writes the file meanwhile.
    std::filesystem::last_write_time(Dir / "left.txt",
                                     std::filesystem::last_write_time(Dir / "left.txt") + std::chrono::seconds(5));
    Write("left.txt", "a\nb\nnewer\n");
    Answer = IDNO;
    // A refused overwrite makes the whole save fail, and the change stays pending, so the second
    // try below still has something to write.
    EXPECT_FALSE(Form->SaveChanges());
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_NE(Asked[0].find(u"changed on disk"), std::u16string::npos);
    EXPECT_EQ(Read(l), "a\nb\nnewer\n");
    EXPECT_TRUE(Form->Modified(TSide::Left));
    Answer = IDYES;
    EXPECT_TRUE(Form->SaveChanges());
    // The window's text replaces the file as a whole: "b" was deleted in the window, and "newer"
    // was never read into it.
    EXPECT_EQ(Read(l), "a\n");
}

TEST_F(EditTest, ACharacterTheCodePageLacksIsNeverWrittenAsAQuestionMark)
{
    const std::u16string l = Write("left.txt", "caf\xE9\r\n"), r = Write("right.txt", "x\r\n");
    Compare(l, r);
    Form->ListBox1->SetFocus();
    Form->ListBox1->SetItemIndex(0);
    Form->StartEdit(TSide::Left);
    SetWindowTextW(Form->EditorHandle(), L"caf\u00E9 \u6F22");
    Form->EndEdit(true);
    Answer = IDCANCEL;
    EXPECT_FALSE(Form->SaveChanges());
    EXPECT_EQ(Read(l), "caf\xE9\r\n");
    Answer = IDOK;
    EXPECT_TRUE(Form->SaveChanges());
    // The file becomes UTF-8 with a mark: the single byte E9 turns into C3 A9, and U+6F22 into E6
    // BC A2. The literal is split after BF because the letters of "caf" are hex digits and would
    // be taken into the escape.
    EXPECT_EQ(Read(l), "\xEF\xBB\xBF" "caf\xC3\xA9 \xE6\xBC\xA2\r\n");
}

TEST_F(EditTest, AReadOnlyTargetLosesNothingAndAReadOnlySideTakesNoCopy)
{
    const std::u16string l = Write("left.txt", "a\n"), r = Write("right.txt", "b\n");
    Compare(l, r);
    Form->SetReadOnly(TSide::Right, true);
    Form->CopyDifference(TSide::Right);
    EXPECT_FALSE(Form->Modified(TSide::Right));
    // Only the target's read-only state counts, so copying from the read-only right side is still
    // allowed.
    Form->CopyDifference(TSide::Left);
    ASSERT_TRUE(Form->Modified(TSide::Left));
    SetFileAttributesW(reinterpret_cast<const wchar_t*>(l.c_str()), FILE_ATTRIBUTE_READONLY);
    Answer = IDNO;  // not under another name
    EXPECT_FALSE(Form->SaveChanges());
    EXPECT_EQ(Read(l), "a\n");
    EXPECT_TRUE(Form->Modified(TSide::Left));
    SetFileAttributesW(reinterpret_cast<const wchar_t*>(l.c_str()), FILE_ATTRIBUTE_NORMAL);
    // Saved under another name, the side is that file from then on.
    const std::u16string copy = Path("copy.txt");
    EXPECT_TRUE(Form->SaveSideAs(TSide::Left, copy));
    EXPECT_EQ(Read(copy), "b\n");
    EXPECT_EQ(Form->Comparison()->File(TSide::Left).Name, copy);
    EXPECT_FALSE(Form->Modified(TSide::Left));
    EXPECT_FALSE(Form->SaveSideAs(TSide::Left, r));  // never over the other side's file
    EXPECT_EQ(Read(r), "b\n");
}

TEST_F(EditTest, AFolderThatVanishedLosesNoChange)
{
    const std::u16string l = Write("left.txt", "a\n"), r = Write("right.txt", "b\n");
    Compare(l, r);
    Form->CopyDifference(TSide::Left);
    // A folder chosen to save in, gone by the time of writing. (A compared
    // file's own folder cannot go while the window watches it.)
    std::filesystem::create_directories(Dir / "gone");
    const std::u16string target = Path("gone/left.txt");
    std::filesystem::remove_all(Dir / "gone");
    EXPECT_FALSE(Form->SaveSideAs(TSide::Left, target));
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_NE(Asked[0].find(u"was not saved"), std::u16string::npos);
    EXPECT_NE(Asked[0].find(SystemWords(ERROR_PATH_NOT_FOUND)), std::u16string::npos)
        << "the system's reason: " << Utf16ToUtf8(Asked[0]);
    EXPECT_FALSE(std::filesystem::exists(Dir / "gone"));
    EXPECT_TRUE(Form->Modified(TSide::Left));
    EXPECT_EQ(Form->Comparison()->File(TSide::Left).Name, l);
    EXPECT_EQ(Row(TSide::Left, 0), u"b");
    EXPECT_EQ(Read(l), "a\n");
}

TEST_F(EditTest, AFileThatWentIsSavedWithoutAskingToReplaceIt)
{
    // Nothing is there to replace: no question whether to replace a file
    // changed on disk. (Its folder cannot go while the window watches it
    // under Windows and Wine; one gone from under a network share makes the
    // write fail with the system's reason, as Save As into a gone folder.)
    const std::u16string l = Write("left.txt", "a\n"), r = Write("right.txt", "b\n");
    Compare(l, r);
    Form->CopyDifference(TSide::Left);
    std::filesystem::remove(Dir / "left.txt");
    Answer = IDNO;  // a question would keep the file from being written
    EXPECT_TRUE(Form->SaveChanges());
    EXPECT_TRUE(Asked.empty()) << Utf16ToUtf8(Asked.empty() ? u"" : Asked[0]);
    EXPECT_EQ(Read(l), "b\n");
    EXPECT_FALSE(Form->Modified(TSide::Left));
}

TEST_F(EditTest, OnALongComparisonAStepShowsAtOnceAndTheWholeAlignmentFollows)
{
    std::string left, right;
    for (int i = 0; i < 30000; ++i) {
        left += "line " + std::to_string(i) + "\n";
        right += (i % 1000 == 500 ? "LINE " : "line ") + std::to_string(i) + "\n";
    }
    Compare(Write("left.txt", left), Write("right.txt", right));
    Form->GoToDifference(true);
    Form->CopyDifference(TSide::Right);
    EXPECT_EQ(Row(TSide::Right, 500), u"line 500");
    EXPECT_EQ(Form->ListBox1->ItemIndex(), 1500);
    // The copied row and the new selection are checked before this point, while the alignment is
    // still outstanding. The total counts are read only after the wait.
    EXPECT_TRUE(Form->Settling());
    Form->WaitForSettled();
    EXPECT_FALSE(Form->Settling());
    EXPECT_EQ(Form->Comparison()->Counts().LChange, 29);
    EXPECT_EQ(Form->Comparison()->Rows().Count(), 30000u);
}

// Copying every difference of a long comparison of many blocks is one step
// in the window: both files the same after it, undone and redone whole, and
// the list wide enough for the widest line it put in.
TEST_F(EditTest, CopyingAllOfManyBlocksIsOneStepBackAndForth)
{
    std::string left, right;
    for (int i = 0; i < 200000; ++i) {
        const std::string n = std::to_string(i);
        left += "line " + n + "\n";
        if (i % 50 == 7)
            right += "changed " + n + (i == 100007 ? std::string(300, 'w') : "") + "\n";
        else if (i % 50 != 30)
            right += "line " + n + "\n";
    }
    const std::u16string l = Write("left.txt", left), r = Write("right.txt", right);
    Compare(l, r);
    const size_t blocks = Form->Comparison()->Rows().Blocks().Count();
    ASSERT_EQ(blocks, 8000u);
    const int width = Form->ListBox1->CharCount();
    Form->CopyAllDifferences(TSide::Left);
    const TComparison& copied = *Form->Comparison();
    EXPECT_EQ(copied.Rows().Blocks().Count(), 0u);
    EXPECT_EQ(copied.Rows().Lines(TSide::Left).Count(), copied.Rows().Lines(TSide::Right).Count());
    EXPECT_TRUE(Form->Modified(TSide::Left));
    EXPECT_FALSE(Form->Modified(TSide::Right));
    EXPECT_GT(Form->ListBox1->CharCount(), width) << "the long line put in is measured";
    Form->Undo();
    EXPECT_EQ(Form->Comparison()->Rows().Blocks().Count(), blocks);
    EXPECT_FALSE(Form->Modified(TSide::Left));
    EXPECT_EQ(Row(TSide::Left, 7), u"line 7");
    Form->Redo();
    EXPECT_EQ(Form->Comparison()->Rows().Blocks().Count(), 0u);
    EXPECT_TRUE(Form->SaveChanges());
    EXPECT_EQ(Read(l), right);
    EXPECT_EQ(Read(r), right);
}

} // namespace
} // namespace zw::test
