/*
 * Covers the dialog helpers that need no window: turning a bar-separated filter into the
 * NUL-separated list the system reads, deriving the final flag word, and cutting a path down to
 * its folder. The tests call free functions with literal values, so they share no state and may
 * run in any order.
 */
#include "ui/Dialogs.h"

#include <gtest/gtest.h>

using namespace zw;
using namespace std::string_literals;

TEST(DialogFilter, BuildsTheSystemsNulSeparatedForm)
{
    struct Case {
        std::u16string filter;
        std::u16string expected;
    };
    // The s suffix matters: the expected texts hold embedded NULs, and a plain literal would be
    // cut at the first one.
    const Case cases[] = {
        {u"All files (*.*)|*.*", u"All files (*.*)\0*.*\0\0"s},
        {u"ZWLX Export file (*.txt)|*.txt", u"ZWLX Export file (*.txt)\0*.txt\0\0"s},
        {u"Text|*.txt;*.log|All|*.*", u"Text\0*.txt;*.log\0All\0*.*\0\0"s},
        {u"Text|*.txt|Dangling", u"Text\0*.txt\0\0"s}, // a description without a pattern is dropped
        {u"", u""},
        {u"Only a description", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DialogFilter(c.filter), c.expected) << std::string(c.filter.begin(), c.filter.end());
}

TEST(DialogFlags, ExplorerStyleSingleFileAndExistingPaths)
{
    EXPECT_EQ(DialogFlags(ofHideReadOnly | ofEnableSizing), ofHideReadOnly | ofEnableSizing | kOfnExplorer);
    EXPECT_EQ(DialogFlags(ofFileMustExist), ofFileMustExist | ofPathMustExist | kOfnExplorer);
    EXPECT_EQ(DialogFlags(ofOverwritePrompt | ofAllowMultiSelect), ofOverwritePrompt | kOfnExplorer);
    // The values are the system's own flag bits.
    EXPECT_EQ(ofOverwritePrompt, 0x2u);
    EXPECT_EQ(ofHideReadOnly, 0x4u);
    EXPECT_EQ(ofFileMustExist, 0x1000u);
    EXPECT_EQ(ofEnableSizing, 0x800000u);
}

TEST(ExtractFilePath, KeepsTheFolderWithItsLastSeparator)
{
    EXPECT_EQ(ExtractFilePath(u"C:\\data\\old.txt"), u"C:\\data\\");
    // With no backslash present, the colon of the drive counts as the separator.
    EXPECT_EQ(ExtractFilePath(u"C:old.txt"), u"C:");
    EXPECT_EQ(ExtractFilePath(u"\\\\server\\share\\a.txt"), u"\\\\server\\share\\");
    EXPECT_EQ(ExtractFilePath(u"old.txt"), u"");
}
