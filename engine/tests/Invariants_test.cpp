/*
 * Feeds random line lists and strings to the two comparers and replays the returned records to
 * rebuild both inputs, so a lost, repeated or misplaced element shows as a mismatch. Lines go
 * through a shared checking function, while characters are checked inside their own test. The
 * generators use fixed seeds, so a failing round comes back on the next run. A last test compares
 * record counts for one pair in both argument orders.
 */
#include "TestLists.h"
#include "engine/CharComparer.h"
#include "engine/LineComparer.h"

#include <gtest/gtest.h>

#include <random>

namespace zw {
namespace {

// Checks the record invariants: each side rebuilds its input, "=" pairs are
// identical, "*" pairs differ, and the list length is within [max, m + n].
void ExpectRecordInvariants(const std::vector<std::u16string>& a, const std::vector<std::u16string>& b,
                            const TLineDiffList& diffs)
{
    std::vector<std::u16string> first, second;
    for (const auto& d : diffs) {
        switch (d.LineStatus) {
        case csEqual:
            EXPECT_EQ(d.Line, d.Line_);
            first.push_back(d.Line);
            second.push_back(d.Line_);
            break;
        case csChanged:
            EXPECT_NE(d.Line, d.Line_);
            first.push_back(d.Line);
            second.push_back(d.Line_);
            break;
        // An added record carries its text in Line, not Line_, so the second side is rebuilt from
        // the first field.
        case csAdded:
            EXPECT_TRUE(d.Line_.empty());
            second.push_back(d.Line);
            break;
        case csRemoved:
            EXPECT_TRUE(d.Line_.empty());
            first.push_back(d.Line);
            break;
        default:
            ADD_FAILURE() << "unknown status " << int(d.LineStatus);
        }
    }
    EXPECT_EQ(first, a);
    EXPECT_EQ(second, b);
    // A pair uses up one line from each side, other records just one: sizes 3 and 5 give 5 to 8
    // records.
    EXPECT_GE(diffs.size(), std::max(a.size(), b.size()));
    EXPECT_LE(diffs.size(), a.size() + b.size());
}

TEST(Invariants, RandomLineListsRebuildBothSides)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 300; ++round) {
        std::vector<std::u16string> a(rng() % 30), b(rng() % 30);
        // Four possible one-letter lines make repeats frequent, so many alignments tie.
        for (auto& s : a) s = std::u16string(1, char16_t(u'a' + rng() % 4));
        for (auto& s : b) s = std::u16string(1, char16_t(u'a' + rng() % 4));
        ExpectRecordInvariants(a, b, TLineComparer::Compare(*test::MakeList(a), *test::MakeList(b)));
    }
}

TEST(Invariants, CharRecordsRebuildBothStrings)
{
    std::mt19937 rng(11);
    for (int round = 0; round < 300; ++round) {
        std::u16string a(rng() % 40, u' '), b(rng() % 40, u' ');
        for (auto& c : a) c = char16_t(u'a' + rng() % 3);
        for (auto& c : b) c = char16_t(u'a' + rng() % 3);
        std::u16string first, second;
        for (const auto& d : TCharComparer::Compare(a, b)) {
            if (d.CharStatus == csAdded) {
                EXPECT_EQ(d.Character_, 0);
                second += d.Character;
                continue;
            }
            first += d.Character;
            if (d.CharStatus == csRemoved) {
                EXPECT_EQ(d.Character_, 0);
                continue;
            }
            second += d.Character_;
            // Checked both ways: an equal pair must match and a changed pair must differ.
            EXPECT_EQ(d.CharStatus == csEqual, d.Character == d.Character_);
        }
        EXPECT_EQ(first, a);
        EXPECT_EQ(second, b);
    }
}

TEST(Invariants, SwappingArgumentsSwapsAddedAndRemoved)
{
    const auto ab = TCharComparer::Compare(u"stone", u"tones");
    const auto ba = TCharComparer::Compare(u"tones", u"stone");
    int addedAb = 0, removedBa = 0;
    // Only totals are compared, not the positions of the records.
    for (const auto& d : ab) addedAb += d.CharStatus == csAdded;
    for (const auto& d : ba) removedBa += d.CharStatus == csRemoved;
    EXPECT_EQ(addedAb, removedBa);
}

} // namespace
} // namespace zw
