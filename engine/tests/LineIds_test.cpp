#include "TestLists.h"
#include "engine/LineComparer.h"
#include "engine/LineIds.h"
#include "base/Cancel.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <random>
#include <set>
#include <unordered_map>

namespace zw {
namespace {

// "id" and a digit below digits, then fewer than most letters, pairs of
// them a case apart (pair: one more such pair), with whitespace of every
// kind around and between them.
std::u16string RandomLine(std::mt19937& rng, const std::array<std::u16string, 2>& pair, unsigned digits,
                          unsigned most)
{
    const std::u16string spaces[] = {u"", u" ", u"\t", u"  ", u"\u3000"};
    const std::u16string letters[] = {u"x", u"X", u"\u00E4", u"\u00C4", pair[0], pair[1]};
    std::u16string s = spaces[rng() % 5] + u"id" + std::u16string(1, char16_t(u'0' + rng() % digits));
    for (unsigned k = rng() % most; k > 0; --k)
        s += spaces[rng() % 5] + letters[rng() % 6];
    return s + spaces[rng() % 5];
}

// Equal ids exactly for equal lines, across both lists, with enough distinct
// lines to make the table grow several times.
TEST(LineIds, EqualIdsExactlyForEqualLines)
{
    std::mt19937 rng(31);
    std::vector<std::u16string> a, b;
    const std::u16string near[] = {u"x", u"x ", u" x", u"X", u"", u"xx", u"x\u00A0", u"\U0001F600"};
    for (int i = 0; i < 6000; ++i) {
        a.push_back(std::u16string(u"line ") + char16_t(u'0' + rng() % 10) + std::u16string(rng() % 40, u'a'));
        b.push_back(rng() % 3 ? a[rng() % a.size()] : near[rng() % 8]);
        if (i % 7 == 0)
            a.push_back(near[rng() % 8]);
    }
    const LineIds ids = InternLines(*test::MakeList(a), *test::MakeList(b));
    ASSERT_EQ(ids.First.size(), a.size());
    ASSERT_EQ(ids.Second.size(), b.size());
    std::map<std::u16string, std::uint32_t> seen;
    std::map<std::uint32_t, std::u16string> owner;
    auto check = [&](const std::u16string& s, std::uint32_t id) {
        const auto [it, added] = seen.try_emplace(s, id);
        EXPECT_EQ(it->second, id) << "equal lines, different ids";
        const auto [o, fresh] = owner.try_emplace(id, s);
        EXPECT_EQ(o->second, s) << "different lines, one id";
    };
    for (size_t i = 0; i < a.size(); ++i) check(a[i], ids.First[i]);
    for (size_t j = 0; j < b.size(); ++j) check(b[j], ids.Second[j]);
}

TLineStore MakeStore(const std::vector<std::u16string>& lines)
{
    TLineStore store;
    for (const auto& s : lines)
        store.Add(s);
    return store;
}

// Lines read into line stores compare exactly as the same lines in lists:
// the same ids, and the steps behind the records of the list comparison.
TEST(LineIds, StoresCompareLikeLists)
{
    std::mt19937 rng(7);
    const std::u16string pool[] = {u"{", u"}", u"", u"  return x;", u"int a = 0;", u"\U0001F600", u"a\u0301"};
    for (int round = 0; round < 20; ++round) {
        std::vector<std::u16string> a, b;
        for (int i = 0; i < 300; ++i) {
            a.push_back(rng() % 4 ? pool[rng() % 7] : u"line " + std::u16string(rng() % 9, u'q'));
            b.push_back(rng() % 5 ? a.back() : pool[rng() % 7]);
        }
        const auto listA = test::MakeList(a), listB = test::MakeList(b);
        const TLineStore storeA = MakeStore(a), storeB = MakeStore(b);
        const LineIds fromLists = InternLines(*listA, *listB), fromStores = InternLines(storeA, storeB);
        EXPECT_EQ(fromStores.First, fromLists.First);
        EXPECT_EQ(fromStores.Second, fromLists.Second);

        const TLineDiffList records = TLineComparer::Compare(*listA, *listB);
        const EditScript steps = AlignLines(storeA, storeB);
        ASSERT_EQ(steps.size(), records.size());
        for (size_t k = 0; k < steps.size(); ++k) {
            const char16_t status = steps[k] == EditOp::Equal     ? csEqual
                                    : steps[k] == EditOp::Changed ? csChanged
                                    : steps[k] == EditOp::Added   ? csAdded
                                                                  : csRemoved;
            EXPECT_EQ(status, records[k].LineStatus) << "step " << k;
        }
    }
}

// Under match options: equal ids exactly for lines whose keys are equal,
// with enough distinct keys to make the table grow, lines held as bytes and
// as UTF-16, and many lines whose keys are equal while their texts differ.
TEST(LineIds, EqualIdsExactlyForEqualKeys)
{
    std::mt19937 rng(41);
    auto line = [&] { return RandomLine(rng, {u"\u03C2", u"\u03A3"}, 10, 6); };
    for (const TMatchOptions options : {TMatchOptions{TWhitespaceRule::IgnoreAll, true},
                                        TMatchOptions{TWhitespaceRule::IgnoreChange},
                                        TMatchOptions{TWhitespaceRule::IgnoreTrailing, true}}) {
        std::vector<std::u16string> a, b;
        for (int i = 0; i < 5000; ++i) {
            a.push_back(line());
            b.push_back(line());
        }
        const LineIds ids = InternLines(MakeStore(a), MakeStore(b), options);
        std::map<std::u16string, std::uint32_t> seen;
        std::map<std::uint32_t, std::u16string> owner;
        auto check = [&](const std::u16string& s, std::uint32_t id) {
            std::u16string key;
            AppendMatchKey(s, options, key);
            EXPECT_EQ(seen.try_emplace(key, id).first->second, id) << "equal keys, different ids";
            EXPECT_EQ(owner.try_emplace(id, key).first->second, key) << "different keys, one id";
        };
        for (size_t i = 0; i < a.size(); ++i) check(a[i], ids.First[i]);
        for (size_t j = 0; j < b.size(); ++j) check(b[j], ids.Second[j]);
        EXPECT_GT(seen.size(), 1000u);
        EXPECT_LT(seen.size(), 9000u);
    }
}

// Every key against every other: KeyIsFiner says exactly whether the keys
// of the finer one decide those of the other (the key's own text is the
// oracle), and interning through the finer key's ids gives the very ids of
// interning afresh, and says whether any two of its ids became one.
TEST(LineIds, ThroughTheIdsOfAFinerKey)
{
    std::mt19937 rng(43);
    auto line = [&] { return RandomLine(rng, {u"\U00010400", u"\U00010428"}, 4, 3); };
    std::vector<std::u16string> a, b;
    for (int i = 0; i < 3000; ++i) {
        a.push_back(line());
        b.push_back(rng() % 2 ? a[rng() % a.size()] : line());
    }
    const TLineStore first = MakeStore(a), second = MakeStore(b);
    std::vector<TMatchOptions> keys;
    for (const TWhitespaceRule rule : {TWhitespaceRule::Compare, TWhitespaceRule::IgnoreTrailing,
                                       TWhitespaceRule::IgnoreChange, TWhitespaceRule::IgnoreAll})
        for (const bool fold : {false, true})
            keys.push_back(TMatchOptions{rule, fold});
    const auto distinct = [](const LineIds& ids) {
        std::set<std::uint32_t> all(ids.First.begin(), ids.First.end());
        all.insert(ids.Second.begin(), ids.Second.end());
        return all.size();
    };
    for (const TMatchOptions& finer : keys)
        for (const TMatchOptions& options : keys) {
            SCOPED_TRACE(testing::Message() << int(finer.Whitespace) << finer.IgnoreCase << " -> "
                                            << int(options.Whitespace) << options.IgnoreCase);
            std::map<std::u16string, std::u16string> decides;
            bool decided = true;
            for (const std::vector<std::u16string>* lines : {&a, &b})
                for (const std::u16string& s : *lines) {
                    std::u16string fine, coarse;
                    AppendMatchKey(s, finer, fine);
                    AppendMatchKey(s, options, coarse);
                    decided = decided && decides.try_emplace(fine, coarse).first->second == coarse;
                }
            ASSERT_EQ(KeyIsFiner(finer, options), decided);
            if (!decided)
                continue;
            const LineIds fine = InternLines(first, second, finer);
            const LineIds direct = InternLines(first, second, options);
            bool merged = false;
            const LineIds through = InternLines(fine, first, second, options, nullptr, &merged);
            EXPECT_EQ(through.First, direct.First);
            EXPECT_EQ(through.Second, direct.Second);
            EXPECT_EQ(merged, distinct(direct) < distinct(fine));
        }
}

// Pairs interned by several threads, each over a part of the lines (as
// pairs of millions of lines are): still equal ids exactly for equal keys, across the parts and
// both files; a cancel stops every thread.
TEST(LineIds, LargePairsKeepTheirEqualities)
{
    std::mt19937 rng(53);
    const std::u16string forms[] = {u"Item ", u"item ", u"item  ", u" item "};
    std::vector<std::u16string> a, b;
    for (int i = 0; i < 160000; ++i) {
        a.push_back(forms[rng() % 4] + std::u16string(1, char16_t(u'a' + rng() % 26)) +
                    std::u16string(rng() % 3, u'x') + u"." + std::u16string(1, char16_t(u'0' + rng() % 10)));
        b.push_back(rng() % 2 ? a[rng() % a.size()] : forms[rng() % 4] + u"b." + char16_t(u'0' + rng() % 10));
    }
    const TLineStore first = MakeStore(a), second = MakeStore(b);
    for (const TMatchOptions options : {TMatchOptions{}, TMatchOptions{TWhitespaceRule::IgnoreAll, true}}) {
        const LineIds ids = InternLines(first, second, options, nullptr, 1 << 16);
        std::unordered_map<std::u16string, std::uint32_t> seen;
        std::unordered_map<std::uint32_t, std::u16string> owner;
        size_t wrong = 0;
        auto check = [&](const std::u16string& s, std::uint32_t id) {
            std::u16string key;
            AppendMatchKey(s, options, key);
            wrong += seen.try_emplace(key, id).first->second != id;
            wrong += owner.try_emplace(id, key).first->second != key;
        };
        for (size_t i = 0; i < a.size(); ++i) check(a[i], ids.First[i]);
        for (size_t j = 0; j < b.size(); ++j) check(b[j], ids.Second[j]);
        EXPECT_EQ(wrong, 0u);
        EXPECT_GT(seen.size(), 100u);
    }
    TCancelToken cancelled;
    cancelled.Cancel();
    EXPECT_THROW(InternLines(first, second, TMatchOptions{}, &cancelled, 1 << 16), ECancelled);
}

// Stores of empty lines hold no text at all: their lines are views without
// storage, and still all one line.
TEST(LineIds, EmptyLinesWithoutTextAreOneLine)
{
    const TLineStore a = MakeStore({u"", u""}), b = MakeStore({u""});
    const LineIds ids = InternLines(a, b);
    EXPECT_EQ(ids.First, std::vector<std::uint32_t>({0, 0}));
    EXPECT_EQ(ids.Second, std::vector<std::uint32_t>({0}));
    EXPECT_EQ(AlignLines(a, b), EditScript({EditOp::Removed, EditOp::Equal}));
}

} // namespace
} // namespace zw

namespace zw {
namespace {

// Three files over one table: a line end counts as git counts it, except
// under a whitespace rule, which takes it for trailing whitespace.
TEST(LineIds, ThreeFilesWithEnds)
{
    TLineStore a, b, c;
    a.Add(u"x", TLineEnd::Lf), a.Add(u"x", TLineEnd::CrLf), a.Add(u"X", TLineEnd::Lf);
    b.Add(u"x", TLineEnd::None), b.Add(u"x ", TLineEnd::Lf);
    c.Add(u"x", TLineEnd::Lf);
    const TLineStore* files[] = {&a, &b, &c};
    struct {
        TMatchOptions Options;
        // which of a0 a1 a2 b0 b1 share a0's id (c0 is a0 itself)
        bool Same[5];
    } const cases[] = {
        {{}, {true, false, false, false, false}},
        {{TWhitespaceRule::Compare, true}, {true, false, true, false, false}},
        {{TWhitespaceRule::IgnoreTrailing}, {true, true, false, true, true}},
        {{TWhitespaceRule::IgnoreAll, true}, {true, true, true, true, true}},
    };
    for (const auto& k : cases) {
        const auto ids = InternLinesWithEnds(files, k.Options);
        ASSERT_EQ(ids.size(), 3u);
        const std::uint32_t got[] = {ids[0][0], ids[0][1], ids[0][2], ids[1][0], ids[1][1]};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(got[i] == ids[0][0], k.Same[i]) << i;
        EXPECT_EQ(ids[2][0], ids[0][0]);
    }
}

} // namespace
} // namespace zw
