#include "base/LruCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <random>
#include <vector>

namespace zw {
namespace {

struct TItem {
    int Id;
};

// The cache as a list in order of use, most recent first, evicted from the
// back: what the cache must agree with after every step.
struct TModel {
    struct TKept {
        std::uint64_t Key;
        int Id;
        std::size_t Bytes;
    };
    std::vector<TKept> Kept;
    std::size_t MaxBytes;

    std::size_t Bytes() const
    {
        std::size_t sum = 0;
        for (const TKept& k : Kept)
            sum += k.Bytes;
        return sum;
    }
    void Evict(std::size_t keep)
    {
        while (Bytes() > MaxBytes && Kept.size() > keep)
            Kept.pop_back();
    }
    std::vector<TKept>::iterator Find(int id)
    {
        return std::find_if(Kept.begin(), Kept.end(), [id](const TKept& k) { return k.Id == id; });
    }
};

// Random steps over few keys, so that keys collide and entries must be told
// apart by id: the cache keeps what the model keeps, in the same order of
// eviction, and an entry stays at its address while it is kept.
TEST(LruCache, AgreesWithAListInOrderOfUse)
{
    std::mt19937 random(7);
    TLruCache<TItem> cache(1000);
    TModel model{{}, 1000};
    std::vector<const TItem*> address(64, nullptr);
    const auto keyOf = [](int id) { return std::uint64_t(id % 5); };
    const auto same = [](int id) { return [id](const TItem& item) { return item.Id == id; }; };
    for (int step = 0; step < 5000; ++step) {
        const int id = int(random() % 64);
        switch (random() % 8) {
        case 0:
        case 1:
        case 2: {  // use, or make when not kept
            const auto kept = model.Find(id);
            TItem* found = cache.Use(keyOf(id), same(id));
            ASSERT_EQ(found != nullptr, kept != model.Kept.end()) << "step " << step;
            if (found) {
                EXPECT_EQ(found, address[id]);
                std::rotate(model.Kept.begin(), kept, kept + 1);
            } else {
                const std::size_t bytes = 50 + random() % 300;
                address[id] = &cache.Insert(keyOf(id), bytes, [id] { return TItem{id}; });
                model.Kept.insert(model.Kept.begin(), {keyOf(id), id, bytes});
                model.Evict(1);
            }
            break;
        }
        case 3: {  // look without using
            const TItem* found = cache.Peek(keyOf(id), same(id));
            ASSERT_EQ(found != nullptr, model.Find(id) != model.Kept.end()) << "step " << step;
            if (found) {
                EXPECT_EQ(found->Id, id);
            }
            break;
        }
        case 4:
            if (random() % 50 == 0) {
                cache.Clear();
                model.Kept.clear();
            }
            break;
        default:
            if (random() % 20 == 0) {
                model.MaxBytes = random() % 1500;
                cache.SetMaxBytes(model.MaxBytes);
                model.Evict(0);
            }
            break;
        }
        ASSERT_EQ(cache.Count(), model.Kept.size()) << "step " << step;
        ASSERT_EQ(cache.Bytes(), model.Bytes()) << "step " << step;
    }
    // Every entry the model keeps is found, and nothing else.
    for (int id = 0; id < 64; ++id)
        EXPECT_EQ(cache.Peek(keyOf(id), same(id)) != nullptr, model.Find(id) != model.Kept.end()) << id;
}

TEST(LruCache, KeepsTheEntryJustMadeAndIsUnchangedWhenOneCannotBeMade)
{
    TLruCache<TItem> cache(100);
    cache.Insert(1, 60, [] { return TItem{1}; });
    EXPECT_EQ(cache.Insert(2, 500, [] { return TItem{2}; }).Id, 2);  // alone beyond the budget: it stays
    EXPECT_EQ(cache.Count(), 1u);
    EXPECT_EQ(cache.Peek(1, [](const TItem&) { return true; }), nullptr);

    EXPECT_THROW(cache.Insert(3, 10, []() -> TItem { throw std::bad_alloc(); }), EOutOfMemory);
    EXPECT_EQ(cache.Count(), 1u);
    EXPECT_EQ(cache.Bytes(), 500u);
    EXPECT_NE(cache.Use(2, [](const TItem& item) { return item.Id == 2; }), nullptr);
}

} // namespace
} // namespace zw
