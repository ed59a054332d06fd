#include "base/LineStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace zw {
namespace {

std::vector<std::u16string> Lines(const TLineStore& s)
{
    std::vector<std::u16string> out;
    for (size_t i = 0; i < s.Count(); ++i)
        out.push_back(s[i].Str());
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
    EXPECT_EQ(s.TextBytes(), 70003u);  // a byte a unit: no unit here needs two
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
        // Lines held a byte a unit and lines held as UTF-16, side by side,
        // after text of odd and even length, a line turning wide in its middle.
        {u"a\nbc\xFF\x20AC\r\n\xE9\n\x0100\nxyz\x20AC\xFF\n\n\xFF",
         {u"a", u"bc\xFF\x20AC", u"\xE9", u"\x0100", u"xyz\x20AC\xFF", u"", u"\xFF"}},
    };
    // The first piece also arrives as bytes where it can (as a decoder
    // hands over plain ASCII), the second always as UTF-16.
    for (const Case& c : cases) {
        for (size_t cut = 0; cut <= c.Text.size(); ++cut) {
            const std::u16string_view first = std::u16string_view(c.Text).substr(0, cut);
            const bool bytes = std::all_of(first.begin(), first.end(), [](char16_t u) { return u < 0x100; });
            for (const bool asBytes : {false, bytes}) {
                TLineStore s;
                if (asBytes)
                    s.AppendText(std::string(first.begin(), first.end()));
                else
                    s.AppendText(first);
                s.AppendText(std::u16string_view(c.Text).substr(cut));
                s.Close();
                EXPECT_EQ(Lines(s), c.Expected) << "cut at " << cut << (asBytes ? " as bytes" : "");
            }
        }
    }
}

// Text is held a byte a unit unless a unit of its line needs two; a line
// is equal to its text however either is held.
TEST(LineStore, HoldsEachLineInItsNarrowestForm)
{
    TLineStore s;
    s.Add(u"plain \xE9");
    s.Add(u"euro \x20AC");
    EXPECT_FALSE(s[0].Wide());
    EXPECT_TRUE(s[1].Wide());
    EXPECT_EQ(s[0], u"plain \xE9");
    EXPECT_EQ(s[1], u"euro \x20AC");
    EXPECT_NE(s[0], u"plain \xE8");
    EXPECT_EQ(TLineText(u"plain \xE9"), s[0]);
    EXPECT_EQ(s.TextBytes(), 7u + 1 + 2 * 6);  // one byte of padding puts the wide line on an even offset
}

// Each line keeps the end it was cut at wherever the pieces split the text
// (a CR LF pair too, with an empty piece between its halves); the last line
// has none unless the text ends in a break.
TEST(LineStore, LinesCopiedFromAnotherStoreReadAsThere)
{
    // Narrow and wide lines of odd and even lengths, so that the copies
    // start at both parities of offset, after lines of either kind.
    const std::u16string lines[] = {u"ab", u"\u0100x", u"abc", u"", u"\u0101", u"caf\u00E9", u"\u4E2D\u6587!", u"z"};
    const TLineEnd ends[] = {TLineEnd::CrLf, TLineEnd::Lf, TLineEnd::Cr, TLineEnd::Lf, TLineEnd::CrLf, TLineEnd::Lf,
                             TLineEnd::Lf, TLineEnd::None};
    TLineStore from;
    for (size_t i = 0; i < std::size(lines); ++i)
        from.Add(lines[i], ends[i]);
    for (const std::u16string head : {u"", u"x", u"xy", u"\u0100", u"\u0100z"}) {
        for (size_t first = 0; first < from.Count(); ++first) {
            for (size_t count = 0; first + count <= from.Count(); ++count) {
                TLineStore to;
                if (!head.empty())
                    to.Add(head, TLineEnd::Lf);
                to.AddLines(from, first, count);
                to.Add(u"tail\u0100", TLineEnd::None);
                const size_t base = head.empty() ? 0 : 1;
                ASSERT_EQ(to.Count(), base + count + 1);
                for (size_t k = 0; k < count; ++k) {
                    EXPECT_EQ(to[base + k].Str(), lines[first + k]) << first << "+" << k << " after '" << head.size() << "'";
                    EXPECT_EQ(to[base + k].Wide(), from[first + k].Wide());
                    EXPECT_EQ(to.End(base + k), ends[first + k]);
                }
                EXPECT_EQ(to[base + count].Str(), u"tail\u0100");
            }
        }
    }
}

TEST(LineStore, EachLineKeepsItsOwnEnd)
{
    using enum TLineEnd;
    const std::u16string text = u"a\r\nb\nc\rd\r\r\n\n\re";
    const std::vector<TLineEnd> expected{CrLf, Lf, Cr, Cr, CrLf, Lf, Cr, None};
    for (const bool finalCr : {false, true}) {
        const std::u16string whole = finalCr ? text + u"\r" : text;
        std::vector<TLineEnd> ends = expected;
        if (finalCr)
            ends.back() = Cr;
        for (size_t cut = 0; cut <= whole.size(); ++cut) {
            TLineStore s;
            s.AppendText(std::u16string_view(whole).substr(0, cut));
            s.AppendText(u"");
            s.AppendText(std::string(whole.begin() + static_cast<std::ptrdiff_t>(cut), whole.end()));
            s.Close();
            std::vector<TLineEnd> got;
            for (size_t i = 0; i < s.Count(); ++i)
                got.push_back(s.End(i));
            EXPECT_EQ(got, ends) << "cut at " << cut;
            EXPECT_EQ(s.EndCount(Cr), finalCr ? 4u : 3u);
            EXPECT_EQ(s.EndCount(None), finalCr ? 0u : 1u);
        }
    }
    TLineStore added;
    added.Add(u"x", Lf);
    added.Add(u"y");
    EXPECT_EQ(added.End(0), Lf);
    EXPECT_EQ(added.End(1), None);
}

// Ends in long runs, changing every line, and turning from the one to the
// other part-way: each line's end is the one it was given.
TEST(LineStore, EndsAreKeptHoweverOftenTheyChange)
{
    const auto kinds = [](size_t k) { return static_cast<TLineEnd>(1 + k % 3); };
    for (int pattern = 0; pattern < 3; ++pattern) {
        TLineStore s;
        std::vector<TLineEnd> expected;
        for (size_t i = 0; i < 20000; ++i) {
            const TLineEnd end = pattern == 0   ? kinds(i / 3000)
                                 : pattern == 1 ? kinds(i)
                                 : i < 10000    ? TLineEnd::Lf
                                                : kinds(i * 7 / 2);
            s.Add(u"", end);
            expected.push_back(end);
        }
        s.Trim();
        size_t lf = 0;
        for (size_t i = 0; i < expected.size(); ++i) {
            ASSERT_EQ(s.End(i), expected[i]) << pattern << " " << i;
            lf += expected[i] == TLineEnd::Lf;
        }
        EXPECT_EQ(s.EndCount(TLineEnd::Lf), lf);
    }
}

// Stores spliced from stores spliced before, long enough to share their
// runs, read line for line (text, narrowest form, end) and end for end as
// the list of lines the same splices make; copies from them too. Some
// rounds splice so many runs at once that the store is copied instead.
TEST(LineStore, SplicedStoresReadAsTheirLines)
{
    using TLine = std::pair<std::u16string, TLineEnd>;
    std::mt19937 random(20270102);
    const std::u16string texts[] = {u"", u"a", u"ab", u"abc", u"caf\u00E9", u"\u0100", u"\u4E2D\u6587!", u"x\u0101yz"};
    const auto someLines = [&](size_t n) {
        std::vector<TLine> lines;
        for (size_t i = 0; i < n; ++i)
            lines.emplace_back(texts[random() % std::size(texts)] + std::u16string(random() % 3, u'z'),
                               static_cast<TLineEnd>(random() % 5 == 0 ? random() % 4 : 1));
        return lines;
    };
    const auto storeOf = [](const std::vector<TLine>& lines) {
        auto store = std::make_shared<TLineStore>();
        for (const TLine& l : lines)
            store->Add(l.first, l.second);
        return std::shared_ptr<const TLineStore>(std::move(store));
    };
    const auto expectLines = [](const TLineStore& s, const std::vector<TLine>& lines) {
        ASSERT_EQ(s.Count(), lines.size());
        size_t ends[4] = {};
        for (size_t i = 0; i < lines.size(); ++i) {
            ASSERT_EQ(s[i].Str(), lines[i].first) << "line " << i;
            ASSERT_EQ(s[i].Wide(), std::any_of(lines[i].first.begin(), lines[i].first.end(),
                                               [](char16_t c) { return c >= 0x100; }))
                << "line " << i;
            ASSERT_EQ(s.End(i), lines[i].second) << "line " << i;
            ++ends[static_cast<size_t>(lines[i].second)];
        }
        for (size_t e = 0; e < 4; ++e)
            ASSERT_EQ(s.EndCount(static_cast<TLineEnd>(e)), ends[e]) << "end " << e;
    };

    std::vector<TLine> expected = someLines(6000);
    std::shared_ptr<const TLineStore> store = storeOf(expected);
    int shared = 0, copied = 0;
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(::testing::Message() << "round " << round);
        const size_t count = expected.size();
        const size_t n = round % 50 == 49 ? 400 : 1 + random() % 3;
        std::vector<size_t> cuts;
        for (size_t k = 0; k < 2 * n; ++k)
            cuts.push_back(random() % (count + 1));
        std::sort(cuts.begin(), cuts.end());
        std::vector<TLineSplice> splices;
        std::vector<TLine> next;
        size_t at = 0;
        for (size_t k = 0; k < n; ++k) {
            // Mostly a line or a few, now and then a long run or none.
            const size_t first = cuts[2 * k], removed = random() % 4 == 0 ? cuts[2 * k + 1] - first
                                                                           : std::min<size_t>(cuts[2 * k + 1] - first,
                                                                                              random() % 3);
            const size_t added = random() % 8 == 0 ? random() % 3000 : random() % 3;
            const std::vector<TLine> inserted = someLines(added);
            next.insert(next.end(), expected.begin() + at, expected.begin() + first);
            next.insert(next.end(), inserted.begin(), inserted.end());
            splices.push_back({first, removed, added || random() % 2 ? storeOf(inserted) : nullptr});
            at = first + removed;
        }
        next.insert(next.end(), expected.begin() + at, expected.end());
        store = TLineStore::Spliced(store, splices);
        expected = std::move(next);
        (store->Shares() ? shared : copied) += 1;
        expectLines(*store, expected);
        const size_t first = random() % (expected.size() + 1), part = random() % (expected.size() - first + 1);
        TLineStore copy;
        copy.Add(u"\u0100", TLineEnd::Cr);  // so that runs land at an odd offset, after a wide line
        copy.AddLines(*store, first, part);
        std::vector<TLine> lines{{u"\u0100", TLineEnd::Cr}};
        lines.insert(lines.end(), expected.begin() + first, expected.begin() + first + part);
        expectLines(copy, lines);
        if (HasFatalFailure())
            return;
    }
    EXPECT_GT(shared, 50);
    EXPECT_GT(copied, 1);

    const std::shared_ptr<const TLineStore> one = storeOf(someLines(3));
    EXPECT_THROW(TLineStore::Spliced(store, std::vector<TLineSplice>{{store->Count(), 1, one}}), std::logic_error);
    EXPECT_THROW(TLineStore::Spliced(store, std::vector<TLineSplice>{{10, 5, one}, {12, 0, one}}), std::logic_error);
}

TEST(LineStore, MovesWithoutCopying)
{
    TLineStore a;
    a.Add(u"kept");
    const unsigned char* data = a[0].Bytes();
    TLineStore b = std::move(a);
    EXPECT_EQ(b[0].Bytes(), data);
    EXPECT_EQ(b[0], u"kept");
}

} // namespace
} // namespace zw
