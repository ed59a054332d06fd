/*
 * Checks how one line of text becomes a registry entry. SplitRegistryFields cuts the line at tabs,
 * ParseResID cleans and converts the number text, and ParseRegistryLine joins both steps and turns
 * the level's name into a number. Each layer is tested alone first, so a failure in whole lines
 * points to the joining.
 */
#include "formmanager/RegistryLines.h"

#include <gtest/gtest.h>

#include <string>

namespace zw {
namespace {

std::string Narrow(std::u16string_view s) { return std::string(s.begin(), s.end()); }

TEST(RegistryLines, FieldsAtTabs)
{
    using V = std::vector<std::u16string>;
    EXPECT_EQ(SplitRegistryFields(u"a\tb\tc"), (V{u"a", u"b", u"c"}));
    EXPECT_EQ(SplitRegistryFields(u"a\t\tc"), (V{u"a", u"", u"c"}));
    // A tab at the very end closes the last field and opens no empty one, whereas a leading or
    // doubled tab does give an empty field.
    EXPECT_EQ(SplitRegistryFields(u"a\tb\t"), (V{u"a", u"b"}));
    EXPECT_EQ(SplitRegistryFields(u"a\tb\tc\t"), (V{u"a", u"b", u"c"}));
    EXPECT_EQ(SplitRegistryFields(u"\tb\tc"), (V{u"", u"b", u"c"}));
    EXPECT_EQ(SplitRegistryFields(u"abc"), (V{u"abc"}));
}

TEST(RegistryLines, NumberCleaning)
{
    struct Case {
        std::u16string_view In;
        std::int32_t Out;
    };
    // A minus counts only before the first digit: "x-7" gives -7, but "5-3" gives 53. Text without
    // digits gives 0.
    const Case cases[] = {
        {u" 12a3 ", 123}, {u"-7", -7},   {u"x-7", -7},    {u"5-3", 53},   {u"", 0},
        {u"+", 0},        {u"-", 0},     {u"  ", 0},      {u"+42", 42},   {u"\t\x01 9 \r", 9},
        {u"--7", -7},     {u"abc", 0},   {u"007", 7},     {u"2147483647", 2147483647},
        {u"-2147483648", -2147483647 - 1},               {u"0000000000000000000012", 12},
    };
    for (const Case& c : cases) {
        const auto v = ParseResID(c.In);
        ASSERT_TRUE(v.has_value()) << Narrow(c.In);
        EXPECT_EQ(*v, c.Out) << Narrow(c.In);
    }
    EXPECT_EQ(CleanNumberText(u" 1-2 "), u"12");
    EXPECT_EQ(CleanNumberText(u"-"), u"0");
}

TEST(RegistryLines, NumbersBeyondThirtyTwoBitsDoNotParse)
{
    // One past either end of the range gives no value; 4294967296 would become 0 if it were cut to
    // 32 bits.
    EXPECT_FALSE(ParseResID(u"2147483648"));
    EXPECT_FALSE(ParseResID(u"-2147483649"));
    EXPECT_FALSE(ParseResID(u"99999999999999999999999"));
    EXPECT_FALSE(ParseRegistryLine(u"Button1\t4294967296\tAdmin"));
}

TEST(RegistryLines, WholeLines)
{
    auto e = ParseRegistryLine(u"Button1\t120\tStandardUser");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Name, u"Button1");
    EXPECT_EQ(e->ResID, 120);
    EXPECT_EQ(e->LevelID, 3);

    e = ParseRegistryLine(u"Button1\t120\tAdmin");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->LevelID, 0);

    // Empty middle field: three fields, number 0. The name is kept as it is.
    e = ParseRegistryLine(u" Label 1 \t\tSimpleUser");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Name, u" Label 1 ");
    EXPECT_EQ(e->ResID, 0);
    EXPECT_EQ(e->LevelID, 4);

    // Level names are case-sensitive; a wrong one reads as Admin.
    e = ParseRegistryLine(u"Edit1\t5\tstandarduser");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->LevelID, 0);

    // Exactly three fields are required; the third case has only two, because its last tab adds
    // none.
    for (std::u16string_view bad : {u"Button1", u"Button1\t120", u"Button1\t120\t", u"a\tb\tc\td", u""})
        EXPECT_FALSE(ParseRegistryLine(bad)) << Narrow(bad);
}

} // namespace
} // namespace zw
