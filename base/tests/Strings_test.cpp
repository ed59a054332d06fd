#include "base/Strings.h"

#include <gtest/gtest.h>

namespace zw {
namespace {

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
