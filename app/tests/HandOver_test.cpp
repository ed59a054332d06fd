#include "app/HandOver.h"

#include <gtest/gtest.h>

namespace zw {
namespace {

TEST(HandOver, ReadsBackWhatWasSent)
{
    const THandOver cases[] = {
        {{{u"C:\\a.txt", u"C:\\b.txt", {}}}, {}},
        // Labels, names with zeros' neighbours and spaces, and a wait a pair.
        {{{u"C:\\x y\\l", u"\\\\server\\r", {u"a/f.c", u"b/f.c"}}, {u"L", u"R", {u"only left"}}},
         {u"Local\\zw.1.0", u"Local\\zw.1.1"}},
        {{{u"", u"", {}}}, {}},
    };
    for (const THandOver& sent : cases) {
        const std::optional<THandOver> got = DecodeHandOver(EncodeHandOver(sent));
        ASSERT_TRUE(got);
        EXPECT_EQ(*got, sent);
    }
}

TEST(HandOver, RefusesWhatIsNotWhole)
{
    const std::u16string whole = EncodeHandOver({{{u"l", u"r", {u"a", u"b"}}}, {u"e"}});
    // Every text cut short, and one with more after it.
    for (size_t n = 0; n < whole.size(); ++n)
        EXPECT_FALSE(DecodeHandOver(std::u16string_view(whole).substr(0, n))) << n;
    EXPECT_FALSE(DecodeHandOver(whole + u"x"));
    using namespace std::string_literals;
    const std::u16string others[] = {
        u"zwilix-tabs-2\0" u"0\0" u"0\0"s,
        // A wait for some pairs only, a third label, a count not a number.
        u"zwilix-tabs-1\0" u"2\0l\0r\0" u"0\0l\0r\0" u"0\0" u"1\0e\0"s,
        u"zwilix-tabs-1\0" u"1\0l\0r\0" u"3\0a\0b\0c\0" u"0\0"s,
        u"zwilix-tabs-1\0" u"x\0"s,
    };
    for (const std::u16string& text : others)
        EXPECT_FALSE(DecodeHandOver(text));
    // The same shapes made right are taken.
    EXPECT_TRUE(DecodeHandOver(u"zwilix-tabs-1\0" u"2\0l\0r\0" u"0\0l\0r\0" u"0\0" u"2\0e\0f\0"s));
    EXPECT_TRUE(DecodeHandOver(u"zwilix-tabs-1\0" u"1\0l\0r\0" u"2\0a\0b\0" u"0\0"s));
}

} // namespace
} // namespace zw
