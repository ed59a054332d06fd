#pragma once
// Results kept while they stay useful, within a budget of bytes: the least
// recently used go first once the total passes it, but the entry just made
// always stays, however large, since its maker is about to hand it out.
// Entries are found by a 64-bit key and told apart, where keys collide, by
// what the caller compares; an entry's address stays put until it is
// evicted or cleared.

#include "base/Exception.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <new>
#include <unordered_map>

namespace zw {

template <class TEntry>
class TLruCache {
public:
    explicit TLruCache(std::size_t maxBytes) : FMaxBytes(maxBytes) {}
    TLruCache(const TLruCache&) = delete;
    TLruCache& operator=(const TLruCache&) = delete;

    // The entry under key that same(entry) accepts, or null. Use makes it
    // the most recently used; Peek leaves the order as it is.
    template <class TSame>
    TEntry* Use(std::uint64_t key, const TSame& same)
    {
        const auto it = Find(key, same);
        if (it == FNodes.end())
            return nullptr;
        FNodes.splice(FNodes.begin(), FNodes, it);
        return &it->Entry;
    }
    template <class TSame>
    TEntry* Peek(std::uint64_t key, const TSame& same)
    {
        const auto it = Find(key, same);
        return it == FNodes.end() ? nullptr : &it->Entry;
    }

    // Keeps make()'s entry as the most recently used, counted as bytes, and
    // lets older ones go beyond the budget. Throws EOutOfMemory when it
    // cannot be kept; the cache is unchanged then.
    template <class TMake>
    TEntry& Insert(std::uint64_t key, std::size_t bytes, TMake&& make)
    {
        try {
            FNodes.push_front(TNode{key, bytes, make()});
            try {
                FIndex.emplace(key, FNodes.begin());
            } catch (...) {
                FNodes.pop_front();
                throw;
            }
        } catch (const std::bad_alloc&) {
            throw EOutOfMemory();
        }
        FBytes += bytes;
        Evict(1);
        return FNodes.front().Entry;
    }

    void Clear()
    {
        FIndex.clear();
        FNodes.clear();
        FBytes = 0;
    }

    // A lower budget lets entries go at once, the most recent too.
    void SetMaxBytes(std::size_t maxBytes)
    {
        FMaxBytes = maxBytes;
        Evict(0);
    }
    std::size_t MaxBytes() const { return FMaxBytes; }
    std::size_t Bytes() const { return FBytes; }
    std::size_t Count() const { return FNodes.size(); }

private:
    struct TNode {
        std::uint64_t Key;
        std::size_t Bytes;
        TEntry Entry;
    };
    using TNodes = std::list<TNode>;

    template <class TSame>
    typename TNodes::iterator Find(std::uint64_t key, const TSame& same)
    {
        const auto [from, to] = FIndex.equal_range(key);
        for (auto it = from; it != to; ++it)
            if (same(static_cast<const TEntry&>(it->second->Entry)))
                return it->second;
        return FNodes.end();
    }

    void Evict(std::size_t keep)
    {
        while (FBytes > FMaxBytes && FNodes.size() > keep) {
            TNode& last = FNodes.back();
            const auto [from, to] = FIndex.equal_range(last.Key);
            for (auto it = from; it != to; ++it)
                if (&*it->second == &last) {
                    FIndex.erase(it);
                    break;
                }
            FBytes -= last.Bytes;
            FNodes.pop_back();
        }
    }

    std::size_t FMaxBytes;
    std::size_t FBytes = 0;
    TNodes FNodes;  // most recently used first
    std::unordered_multimap<std::uint64_t, typename TNodes::iterator> FIndex;
};

} // namespace zw
