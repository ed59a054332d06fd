/*
 * Checks the path-shortening helpers against tables of inputs and exact results. Widths are
 * counted in characters through Chars, so the outcome depends on no font. FitPath swaps folder
 * names for ".." from the left and stops as soon as the text fits, while FitPathToName goes one
 * step further and drops the folders when even that is too wide. The last two tests pin the edge
 * cases of trimming and searching.
 */
#include "app/PathFit.h"

#include <gtest/gtest.h>

namespace zw {
namespace {

// One unit of width per character: the full readme.txt path below is 35 wide, and "Projekte"
// becoming ".." saves 6, which gives exactly the 29 of the second case.
int Chars(std::u16string_view s) { return static_cast<int>(s.size()); }

struct FitCase {
    const char16_t* Path;
    int MaxWidth;
    const char16_t* Expected;
};

TEST(PathFit, ReplacesFolderNamesFromTheLeftUntilTheTextFits)
{
    // The limit is inclusive, and a result may still exceed it once no folder is left to replace:
    // at 20, "C:/../../../../main.c" stays 21 wide. Each separator keeps its own kind, and a
    // trailing backslash goes even when there is room.
    const FitCase cases[] = {
        {u"C:\\Projekte\\alt\\Version2\\readme.txt", 100, u"C:\\Projekte\\alt\\Version2\\readme.txt"},
        {u"C:\\Projekte\\alt\\Version2\\readme.txt", 29, u"C:\\..\\alt\\Version2\\readme.txt"},
        {u"C:\\Projekte\\alt\\Version2\\readme.txt", 28, u"C:\\..\\..\\Version2\\readme.txt"},
        {u"C:\\Projekte\\alt\\Version2\\readme.txt", 22, u"C:\\..\\..\\..\\readme.txt"},
        {u"C:\\Projekte\\alt\\Version2\\readme.txt", 1, u"C:\\..\\..\\..\\readme.txt"},
        {u"C:\\a\\b.txt", 5, u"C:\\..\\b.txt"},
        {u"\\\\server\\share\\docs\\a.txt", 25, u"\\\\server\\share\\docs\\a.txt"},
        // The first pass makes it longer ("\..\server\share\docs\a.txt"); the second fits.
        {u"\\\\server\\share\\docs\\a.txt", 24, u"\\..\\..\\share\\docs\\a.txt"},
        {u"\\\\server\\share\\docs\\a.txt", 19, u"\\..\\..\\..\\..\\a.txt"},
        {u"C:\\dir\\", 100, u"C:\\dir"},
        {u"C:\\", 100, u"C:\\"},
        {u"\\\\", 100, u"\\\\"},
        {u"readme-without-folders.txt", 3, u"readme-without-folders.txt"},
        // Forward slashes, as git hands names over, are folders too: the file
        // name itself is never cut.
        {u"C:/Users/ana/repo/src/main.c", 20, u"C:/../../../../main.c"},
        {u"/tmp/git-blob-a1b2c3/main.c", 26, u"/../git-blob-a1b2c3/main.c"},
        {u"/tmp/git-blob-a1b2c3/main.c", 12, u"/../../main.c"},
        {u"C:\\repo/src\\x.c", 12, u"C:\\../..\\x.c"},
        {u"", 0, u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitPath(Chars, c.Path, c.MaxWidth), c.Expected) << c.MaxWidth;
}

// Where even every folder as ".." is too wide, the name alone keeps the
// room; where FitPath's text fits, it stays.
TEST(PathFit, TooNarrowForTheFoldersTheFileNameAloneIsShown)
{
    // 22 and 21 straddle the width of the fully shortened text. A bare root has no file name to
    // fall back on, so it stays whole.
    const FitCase cases[] = {
        {u"C:\\Projekte\\alt\\Version2\\readme.txt", 22, u"C:\\..\\..\\..\\readme.txt"},
        {u"C:\\Projekte\\alt\\Version2\\readme.txt", 21, u"readme.txt"},
        {u"C:\\Projekte\\alt\\Version2\\readme.txt", 3, u"readme.txt"},
        {u"C:/Users/ana/repo/src/main.c", 19, u"main.c"},
        {u"readme-without-folders.txt", 3, u"readme-without-folders.txt"},
        {u"C:\\", 1, u"C:\\"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitPathToName(Chars, c.Path, c.MaxWidth), c.Expected) << c.MaxWidth;
}

TEST(PathFit, TrimsOneTrailingBackslashExceptForRoots)
{
    EXPECT_EQ(TrimTrailingBackslash(u"C:\\dir\\"), u"C:\\dir");
    EXPECT_EQ(TrimTrailingBackslash(u"C:\\dir\\\\"), u"C:\\dir\\");
    EXPECT_EQ(TrimTrailingBackslash(u"C:\\"), u"C:\\");
    EXPECT_EQ(TrimTrailingBackslash(u"\\\\"), u"\\\\");
    EXPECT_EQ(TrimTrailingBackslash(u"\\"), u"");
    EXPECT_EQ(TrimTrailingBackslash(u"abc"), u"abc");
    EXPECT_EQ(TrimTrailingBackslash(u""), u"");
}

TEST(PathFit, PosFromCountsFromOne)
{
    // The start position is itself searched, and 0 means not found, also for a start beyond the
    // end.
    EXPECT_EQ(PosFrom(1, u"a\\b\\c", u"\\"), 2u);
    EXPECT_EQ(PosFrom(2, u"a\\b\\c", u"\\"), 2u);
    EXPECT_EQ(PosFrom(3, u"a\\b\\c", u"\\"), 4u);
    EXPECT_EQ(PosFrom(5, u"a\\b\\c", u"\\"), 0u);
    EXPECT_EQ(PosFrom(9, u"a\\b\\c", u"\\"), 0u);
    EXPECT_EQ(PosFrom(1, u"", u"\\"), 0u);
}

} // namespace
} // namespace zw
