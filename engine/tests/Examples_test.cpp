/*
 * Pins down the exact records of the line and character comparers on small inputs worked out by
 * hand. The Describe overloads turn each result into short text, so a case states its expected
 * records in a readable form and a failure prints them that way. The remaining tests check record
 * fields that this text leaves out, and how surrogate pairs are split.
 */
#include "TestLists.h"
#include "engine/CharComparer.h"
#include "engine/LineComparer.h"

#include <gtest/gtest.h>

namespace zw {
namespace {

using test::MakeList;

// Records written compactly: "=a" equal a, "*b/x" changed b to x, "+y", "-x".
std::vector<std::u16string> Describe(const TLineDiffList& diffs)
{
    std::vector<std::u16string> out;
    for (const auto& d : diffs) {
        // The status is itself a character, so it serves directly as the prefix.
        std::u16string s(1, d.LineStatus);
        s += d.Line;
        // Only a changed record shows its second line, so a stray partner in another record would
        // go unseen here.
        if (d.LineStatus == csChanged)
            s += u"/" + d.Line_;
        out.push_back(s);
    }
    return out;
}

// Gives one string with a space between records, not a list as for lines.
std::u16string Describe(const TCharDiffList& diffs)
{
    std::u16string out;
    for (const auto& d : diffs) {
        if (!out.empty())
            out += u' ';
        out += d.CharStatus;
        out += d.Character;
        if (d.CharStatus == csChanged) {
            out += u'/';
            out += d.Character_;
        }
    }
    return out;
}

struct LineCase {
    std::vector<std::u16string> First, Second, Records;
};

TEST(LineComparer, WorkedExamples)
{
    // Where a gap holds more lines on one side, the surplus comes first and the rest are paired:
    // b, c against x gives -b, then *c/x. A repeated line matches at its last place, so a, b, a
    // against a removes the first a. Swapped lines become two changes, although one of them could
    // have been kept as equal.
    const LineCase cases[] = {
        {{u"a", u"b", u"c"}, {u"a", u"x", u"c"}, {u"=a", u"*b/x", u"=c"}},
        {{u"one", u"two", u"three"}, {u"one", u"three", u"four"}, {u"=one", u"-two", u"=three", u"+four"}},
        {{u"x", u"a", u"b"}, {u"a", u"b", u"y"}, {u"-x", u"=a", u"=b", u"+y"}},
        {{u"a", u"b", u"c", u"d"}, {u"a", u"x", u"y", u"d"}, {u"=a", u"*b/x", u"*c/y", u"=d"}},
        {{u"a", u"b", u"c", u"d"}, {u"a", u"x", u"d"}, {u"=a", u"-b", u"*c/x", u"=d"}},
        {{u"a", u"b"}, {u"b", u"a"}, {u"*a/b", u"*b/a"}},
        {{u"a", u"b", u"c"}, {u"c", u"b", u"a"}, {u"*a/c", u"=b", u"*c/a"}},
        {{u"a", u"b", u"a"}, {u"a"}, {u"-a", u"-b", u"=a"}},
        // Surplus additions come before the changed pairs at the same place.
        {{u"a", u"b", u"d"}, {u"a", u"x", u"y", u"d"}, {u"=a", u"+x", u"*b/y", u"=d"}},
        {{}, {}, {}},
        {{}, {u"p", u"q"}, {u"+p", u"+q"}},
        {{u"p", u"q"}, {}, {u"-p", u"-q"}},
        {{u"Alpha", u"x"}, {u"alpha", u"x "}, {u"*Alpha/alpha", u"*x/x "}},
        {{u"", u""}, {u""}, {u"-", u"="}},
    };
    for (const auto& c : cases) {
        const auto diffs = TLineComparer::Compare(*MakeList(c.First), *MakeList(c.Second));
        EXPECT_EQ(Describe(diffs), c.Records);
    }
}

TEST(LineComparer, AddedAndRemovedRecordsLeaveTheSecondLineEmpty)
{
    // After the equal line, two faces new and more: new is the surplus addition and two pairs with
    // more, which makes three records.
    const auto diffs = TLineComparer::Compare(*MakeList({u"one", u"two"}), *MakeList({u"one", u"new", u"more"}));
    // Stops the test here on a wrong count, as the next check indexes into the list.
    ASSERT_EQ(diffs.size(), 3u);
    EXPECT_EQ(diffs[1], (TLineDiff{u"new", u"", csAdded})) << "surplus additions come first";
    const auto removed = TLineComparer::Compare(*MakeList({u"gone"}), *MakeList({}));
    EXPECT_EQ(removed[0], (TLineDiff{u"gone", u"", csRemoved}));
}

TEST(CharComparer, WorkedExamples)
{
    // The same order holds for characters: in paper against pepper, the gap between the outer
    // matches has a facing e and p, so e is added first and a changes to p.
    const struct {
        std::u16string First, Second, Records;
    } cases[] = {
        {u"abc", u"abd", u"=a =b *c/d"},
        {u"abcd", u"acd", u"=a -b =c =d"},
        {u"abc", u"xabc", u"+x =a =b =c"},
        {u"Hello", u"hello", u"*H/h =e =l =l =o"},
        {u"paper", u"pepper", u"=p +e *a/p =p =e =r"},
        {u"color", u"colour", u"=c =o =l =o +u =r"},
        {u"stone", u"tones", u"-s =t =o =n =e +s"},
        {u"ab", u"ba", u"*a/b *b/a"},
        {u"", u"", u""},
        {u"", u"xy", u"+x +y"},
        {u"xy", u"", u"-x -y"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Describe(TCharComparer::Compare(c.First, c.Second)), c.Records) << "first: " << c.First.size();
}

TEST(CharComparer, AddedCharacterSitsInCharacterWithZeroPartner)
{
    const auto diffs = TCharComparer::Compare(u"", u"x");
    ASSERT_EQ(diffs.size(), 1u);
    EXPECT_EQ(diffs[0], (TCharDiff{u'x', 0, csAdded}));
}

TEST(CharComparer, SurrogatePairsAreTwoCodeUnits)
{
    const std::u16string first = u"a\U0001F600";    // a, D83D, DE00
    const std::u16string second = u"a\U0001F601";   // a, D83D, DE01
    const auto diffs = TCharComparer::Compare(first, second);
    ASSERT_EQ(diffs.size(), 3u);
    // The high halves agree and only the low halves differ, so one visible character yields an
    // equal record and a changed one.
    EXPECT_EQ(diffs[1].CharStatus, csEqual);
    EXPECT_EQ(diffs[2].CharStatus, csChanged);
}

} // namespace
} // namespace zw
