/*
 * Checks the layout of drawn lines and the classification of invisible whitespace. One table of
 * lines drives LayOutText, DrawnText and NeedsLayout together, so the three cannot drift apart
 * unnoticed.
 */
#include <gtest/gtest.h>

#include "look/DrawnText.h"

#include <string>
#include <vector>

namespace zw {
namespace {

// One row of the table; Source needs one entry per UTF-16 unit of Drawn, not per visible
// character.
struct LayoutCase {
    const char* Name;
    std::u16string Line;
    TTextLayout Layout;
    std::u16string Drawn;
    std::vector<std::uint32_t> Source;
};

TEST(DrawnText, TabsGoToTheirStopsAndEveryCharacterKeepsItsSource)
{
    const TTextLayout four{4, false}, eight{8, false}, shown{4, true};
    // In the shown whitespace case the tab stands at column 3, so its stop at 4 leaves room for
    // the arrow alone. After the surrogate pair the tab starts at column 1 and fills three cells,
    // all with source 2.
    const LayoutCase cases[] = {
        {"no tab", u"a b", four, u"a b", {0, 1, 2}},
        {"tab at the start", u"\tx", four, u"    x", {0, 0, 0, 0, 1}},
        {"tab after two columns", u"ab\tc", four, u"ab  c", {0, 1, 2, 2, 3}},
        {"tab on a stop takes a whole step", u"abcd\te", four, u"abcd    e", {0, 1, 2, 3, 4, 4, 4, 4, 5}},
        {"two tabs", u"\t\t", four, u"        ", {0, 0, 0, 0, 1, 1, 1, 1}},
        {"width eight", u"a\tb", eight, u"a       b", {0, 1, 1, 1, 1, 1, 1, 1, 2}},
        {"width one", u"a\tb", TTextLayout{1, false}, u"a b", {0, 1, 2}},
        {"a width below one counts as one", u"\t", TTextLayout{0, false}, u" ", {0}},
        {"a surrogate pair is one column", u"\U0001F600\tx", four, u"\U0001F600   x", {0, 1, 2, 2, 2, 3}},
        {"shown whitespace", u"a b\tc", shown, u"a\u00B7b\u2192c", {0, 1, 2, 3, 4}},
        {"shown tab at the start", u"\tc", shown, u"\u2192   c", {0, 0, 0, 0, 1}},
        {"empty", u"", four, u"", {}},
    };
    for (const LayoutCase& c : cases) {
        TDrawnText drawn;
        LayOutText(c.Line, c.Layout, drawn);
        EXPECT_EQ(drawn.Text, c.Drawn) << c.Name;
        EXPECT_EQ(drawn.Source, c.Source) << c.Name;
        EXPECT_EQ(DrawnText(c.Line, c.Layout), c.Drawn) << c.Name;
        // Ties the shortcut to the result: a layout is needed exactly when the drawn text differs
        // from the line.
        EXPECT_EQ(NeedsLayout(c.Line, c.Layout), c.Drawn != c.Line) << c.Name;
    }
}

TEST(DrawnText, WhitespaceThatDrawsAsNothingIsKnownAndVisibleCharactersAreNot)
{
    // The cast makes a failure print the code number of a character that could not be seen.
    for (const char16_t c : {u'\t', u' ', u'\u00A0', u'\u1680', u'\u2000', u'\u2007', u'\u200A', u'\u202F', u'\u205F',
                             u'\u3000', u'\v', u'\f', u'\u0085', u'\u2028'})
        EXPECT_TRUE(DrawnAsNothing(c)) << static_cast<int>(c);
    // Includes near misses such as U+00A1 and U+3001, just past listed spaces, and the two
    // characters that stand in for shown whitespace.
    for (const char16_t c : {u'a', u'_', u'.', u'\u00B7', u'\u2192', u'\u00A1', u'\u2010', u'\u3001', u'\u0000'})
        EXPECT_FALSE(DrawnAsNothing(c)) << static_cast<int>(c);
}

} // namespace
} // namespace zw
