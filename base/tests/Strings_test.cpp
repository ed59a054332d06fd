/*
 * Checks that a string list notifies once for a change, frees the objects it holds, ignores case
 * in searches and throws on a bad index, and then that a list fed by a callback makes its lines
 * only when they are read. Counters raised by the callbacks and by a destructor record these
 * effects. An edit of a provided list first turns it into one that holds its own lines.
 */
#include "base/Strings.h"

#include <gtest/gtest.h>

namespace zw {
namespace {

// Raises the caller's int when destroyed, so that int must outlive the list that owns the object.
struct Counter : TObject {
    int* Freed;
    explicit Counter(int* f) : Freed(f) {}
    ~Counter() override { ++*Freed; }
};

TEST(StringList, ChangeNotifications)
{
    TStringList list, other;
    int changes = 0;
    list.OnChange = [&](TObject*) { ++changes; };
    list.Clear();
    EXPECT_EQ(changes, 0) << "clearing an empty list notifies nothing";
    list.Add(u"a");
    list.Add(u"b");
    EXPECT_EQ(changes, 2);
    other.Add(u"x");
    other.Add(u"y");
    other.Add(u"z");
    // Three lines come in, yet the count goes from 2 to 3 only.
    list.Assign(other);
    EXPECT_EQ(changes, 3) << "an assignment notifies once";
    EXPECT_EQ(list.Count(), 3);
    list.Clear();
    EXPECT_EQ(changes, 4);
}

TEST(StringList, OwnsAttachedObjects)
{
    int freed = 0;
    {
        // The inner block ends the list before the last check: Delete frees one object, the list's
        // destructor the other.
        TStringList list;
        list.AddObject(u"a", std::make_unique<Counter>(&freed));
        list.AddObject(u"b", std::make_unique<Counter>(&freed));
        list.Delete(0);
        EXPECT_EQ(freed, 1);
    }
    EXPECT_EQ(freed, 2);
}

TEST(StringList, IndexOfIgnoresCase)
{
    TStringList list;
    list.Add(u"C:\\A.txt");
    // The ü must match Ü below, so the comparison folds case beyond ASCII.
    list.Add(u"Gr\u00fc\u00dfe");
    EXPECT_EQ(list.IndexOf(u"c:\\a.TXT"), 0);
    EXPECT_EQ(list.IndexOf(u"GR\u00dc\u00dfE"), 1);
    EXPECT_EQ(list.IndexOf(u"c:\\a.txt "), -1);
}

TEST(StringList, OutOfRangeIndexThrows)
{
    TStringList list;
    EXPECT_THROW(list.Get(0), std::out_of_range);
    EXPECT_THROW(list.Insert(1, u"x"), std::out_of_range);
}

} // namespace
} // namespace zw

namespace zw {
namespace {

// Row 7 is "row xx7". The texts repeat every ten rows, so a search for row 3's text must stop at
// the first match.
std::u16string Made(int i) { return u"row " + std::u16string(static_cast<size_t>(i % 5), u'x') + char16_t(u'0' + i % 10); }

TEST(ProvidedStrings, LinesAreMadeWhenReadAndNotifyLikeAnAssignment)
{
    TProvidedStrings list;
    list.Add(u"own");
    int changes = 0, made = 0;
    list.OnChange = [&](TObject*) { ++changes; };
    list.Provide(1000000, [&](int i, std::u16string& out) {
        ++made;
        out = Made(i);
    });
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(made, 0) << "nothing is made until it is read";
    EXPECT_EQ(list.Count(), 1000000);
    const std::u16string& first = list.Get(7);
    // Reads kCacheSize - 1 rows after row 7, which fills the cache without pushing row 7 out.
    for (int i = 8; i < 7 + TProvidedStrings::kCacheSize; ++i)
        EXPECT_EQ(list[i], Made(i));
    EXPECT_EQ(first, Made(7)) << "a line read stays valid while fewer than kCacheSize others are read";
    EXPECT_EQ(list.Get(7), Made(7));
    EXPECT_EQ(made, TProvidedStrings::kCacheSize);
    EXPECT_EQ(list.Made(), static_cast<std::uint64_t>(made)) << "the count is of lines made, not of reads";
    EXPECT_EQ(list.Objects(999999), nullptr);
    EXPECT_THROW(list.Get(1000000), std::out_of_range);
    EXPECT_THROW(list.Get(-1), std::out_of_range);
    EXPECT_EQ(list.IndexOf(u"ROW XXX3"), 3);
}

TEST(ProvidedStrings, EditsTakeTheLinesOverFirst)
{
    TProvidedStrings list;
    int changes = 0;
    list.OnChange = [&](TObject*) { ++changes; };
    list.Provide(4, [](int i, std::u16string& out) { out = Made(i); });
    // Providing gave the first notification; taking over the four lines before the add gives none.
    list.Add(u"added");
    EXPECT_EQ(changes, 2) << "the add alone notifies";
    EXPECT_FALSE(list.Provided());
    ASSERT_EQ(list.Count(), 5);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(list[i], Made(i));
    EXPECT_EQ(list[4], u"added");

    list.Provide(3, [](int i, std::u16string& out) { out = Made(i); });
    list.Delete(0);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list[0], Made(1));
    changes = 0;
    list.Provide(2, [](int i, std::u16string& out) { out = Made(i); });
    list.Clear();
    EXPECT_EQ(changes, 2) << "providing and clearing notify once each";
    list.Clear();
    EXPECT_EQ(changes, 2) << "clearing an empty list notifies nothing";
    EXPECT_EQ(list.Count(), 0);

    TStringList copy;
    list.Provide(3, [](int i, std::u16string& out) { out = Made(i); });
    copy.Assign(list);
    EXPECT_EQ(copy.Count(), 3);
    EXPECT_EQ(copy[2], Made(2));
}

} // namespace
} // namespace zw
