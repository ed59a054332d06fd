/*
 * Runs tables of pattern, path and expected answer first through GlobMatches, then through the
 * rules of a TNameFilter. A filter is filled by Exclude, ExcludeLines and Include, and Excluded is
 * then asked with a relative path and whether it names a folder. The cases fix where a pattern
 * applies: on a name at any depth, on a path from the top, or on folders only.
 */
#include "folders/NameFilter.h"

#include <gtest/gtest.h>

namespace zw {
namespace {

struct TGlobCase {
    const char16_t* Pattern;
    const char16_t* Text;
    bool Matches;
};

TEST(GlobMatches, ShellPatternsWithFoldersApart)
{
    const TGlobCase cases[] = {
        {u"*.obj", u"main.obj", true},        {u"*.obj", u"main.obj.txt", false},
        {u"*.obj", u"src/main.obj", false},   {u"?.c", u"a.c", true},
        {u"?.c", u"ab.c", false},             {u"[a-c]x", u"bx", true},
        {u"[!a-c]x", u"bx", false},           {u"[!a-c]x", u"dx", true},
        {u"[]]", u"]", true},                 {u"[ab", u"[ab", true},
        {u"\\*", u"*", true},                 {u"\\*", u"a", false},
        {u"**/node_modules", u"node_modules", true},
        {u"**/node_modules", u"a/b/node_modules", true},
        {u"**/node_modules", u"a/node_modules_x", false},
        {u"a/**/z", u"a/z", true},            {u"a/**/z", u"a/b/c/z", true},
        {u"a/**", u"a/b/c", true},            {u"a/*", u"a/b/c", false},
        {u"doc/*.html", u"doc/x.html", true}, {u"doc/*.html", u"doc/sub/x.html", false},
        {u"", u"", true},                     {u"*", u"", true},
    };
    for (const TGlobCase& c : cases)
        EXPECT_EQ(GlobMatches(c.Pattern, c.Text, false), c.Matches)
            << std::string(c.Pattern, c.Pattern + std::char_traits<char16_t>::length(c.Pattern));
    // The third argument makes letter case not matter.
    EXPECT_TRUE(GlobMatches(u"*.OBJ", u"x.obj", true));
    EXPECT_FALSE(GlobMatches(u"*.OBJ", u"x.obj", false));
}

struct TFilterCase {
    const char16_t* Relative;
    bool Folder;
    bool Excluded;
};

TEST(NameFilter, RulesOnNamesAndPaths)
{
    TNameFilter filter;
    filter.Exclude(u"*.obj");
    // A trailing slash limits the rule to folders, at any depth.
    filter.Exclude(u"build/");
    filter.Exclude(u"**/node_modules");
    // A slash at the start or in the middle ties the pattern to the top, so "sub/top.txt" and
    // "other/doc/i.html" stay.
    filter.Exclude(u"/top.txt");
    filter.Exclude(u"doc/*.html");
    const TFilterCase cases[] = {
        {u"x.obj", false, true},          {u"src/deep/x.obj", false, true},
        {u"x.obj.c", false, false},       {u"build", true, true},
        {u"src/build", true, true},       {u"build", false, false},  // a file named build
        {u"node_modules", true, true},    {u"a/b/node_modules", true, true},
        {u"top.txt", false, true},        {u"sub/top.txt", false, false},
        {u"doc/i.html", false, true},     {u"other/doc/i.html", false, false},
        {u"src/main.c", false, false},
    };
    for (const TFilterCase& c : cases) {
        const std::u16string rel = c.Relative;
        EXPECT_EQ(filter.Excluded(rel, c.Folder), c.Excluded) << std::string(rel.begin(), rel.end());
    }
}

TEST(NameFilter, GitignoreLinesWithCommentsAndTakingBack)
{
    TNameFilter filter;
    filter.ExcludeLines("# build output\r\n*.log\n\n!keep.log\nout/   \n\\#hash\nsp\\ \n");
    EXPECT_TRUE(filter.Excluded(u"a.log", false));
    EXPECT_FALSE(filter.Excluded(u"keep.log", false));
    EXPECT_FALSE(filter.Excluded(u"sub/keep.log", false));
    EXPECT_TRUE(filter.Excluded(u"out", true));
    EXPECT_TRUE(filter.Excluded(u"#hash", false));
    EXPECT_FALSE(filter.Excluded(u"# build output", false));
    EXPECT_TRUE(filter.Excluded(u"sp ", false));
    EXPECT_FALSE(filter.Excluded(u"sp", false));
}

TEST(NameFilter, IncludeKeepsOnlyMatchingFilesAndEveryFolder)
{
    TNameFilter filter;
    filter.Include(u"*.c");
    filter.Exclude(u"gen/");
    EXPECT_FALSE(filter.Excluded(u"src/a.c", false));
    EXPECT_TRUE(filter.Excluded(u"src/a.h", false));
    // An include pattern is not asked of folders, or a walk could never reach src/a.c.
    EXPECT_FALSE(filter.Excluded(u"src", true));
    EXPECT_TRUE(filter.Excluded(u"gen", true));
    EXPECT_TRUE(TNameFilter().Empty());
    EXPECT_FALSE(filter.Empty());
}

} // namespace
} // namespace zw
