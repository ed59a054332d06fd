#include "base/LineStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zw {
namespace {

std::vector<std::u16string> Lines(const TLineStore& s)
{
    std::vector<std::u16string> out;
    for (size_t i = 0; i < s.Count(); ++i)
        out.emplace_back(s[i]);
    return out;
}

using L = std::vector<std::u16string>;

TEST(LineStore, AddKeepsEveryLineWhole)
{
    TLineStore s;
    EXPECT_TRUE(s.Empty());
    s.Add(u"");
    s.Add(u"abc");
    s.Add(std::u16string(70000, u'x'));
    s.Add(u"");
    ASSERT_EQ(s.Count(), 4u);
    EXPECT_EQ(s[0], u"");
    EXPECT_EQ(s[1], u"abc");
    EXPECT_EQ(s[2].size(), 70000u);
    EXPECT_EQ(s[3], u"");
    EXPECT_EQ(s.TextSize(), 70003u);
}

// Text arriving in pieces is cut exactly as a whole text would be, wherever
// the pieces split it (inside a CR LF pair too).
TEST(LineStore, PiecesSplitLikeTheWholeText)
{
    struct Case {
        std::u16string Text;
        L Expected;
    } cases[] = {
        {u"", {}},
        {u"a", {u"a"}},
        {u"a\n", {u"a"}},
        {u"a\r\n", {u"a"}},
        {u"\n", {u""}},
        {u"\r\r\n\n", {u"", u"", u""}},
        {u"one\r\ntwo\rthree\nfour", {u"one", u"two", u"three", u"four"}},
        {u"x\n\ny\r\n\r\n", {u"x", u"", u"y", u""}},
        {u"\xD83D\xDE00 \x0301\r", {u"\xD83D\xDE00 \x0301"}},
    };
    for (const Case& c : cases) {
        for (size_t cut = 0; cut <= c.Text.size(); ++cut) {
            TLineStore s;
            s.AppendText(std::u16string_view(c.Text).substr(0, cut));
            s.AppendText(std::u16string_view(c.Text).substr(cut));
            s.Close();
            EXPECT_EQ(Lines(s), c.Expected) << "cut at " << cut;
        }
    }
}

TEST(LineStore, MovesWithoutCopying)
{
    TLineStore a;
    a.Add(u"kept");
    const char16_t* data = a[0].data();
    TLineStore b = std::move(a);
    EXPECT_EQ(b[0].data(), data);
    EXPECT_EQ(b[0], u"kept");
}

} // namespace
} // namespace zw
