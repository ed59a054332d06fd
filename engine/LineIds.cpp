#include "LineIds.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace zw {

namespace {

std::uint64_t Mix(std::uint64_t h, std::uint64_t chunk)
{
    return ((h << 5 | h >> 59) ^ chunk) * 0x517CC1B727220A95ull;
}

// Four units held a byte each, spread to the eight bytes they take as UTF-16.
std::uint64_t Spread(std::uint32_t four)
{
    std::uint64_t x = four;
    x = (x | x << 16) & 0x0000FFFF0000FFFFull;
    return (x | x << 8) & 0x00FF00FF00FF00FFull;
}

// Four units at a time, multiply and rotate; equal lines always hash alike,
// however each is held, and the table compares the lines themselves.
std::uint32_t HashLine(TLineText s)
{
    size_t n = s.size();
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ (n * sizeof(char16_t));
    if (s.Wide()) {
        const char* p = reinterpret_cast<const char*>(s.Units());
        for (; n >= 4; n -= 4, p += 8) {
            std::uint64_t chunk;
            std::memcpy(&chunk, p, 8);
            h = Mix(h, chunk);
        }
        if (n > 0) {
            std::uint64_t chunk = 0;
            std::memcpy(&chunk, p, n * sizeof(char16_t));
            h = Mix(h, chunk);
        }
    } else {
        const unsigned char* p = s.Bytes();
        for (; n >= 4; n -= 4, p += 4) {
            std::uint32_t four;
            std::memcpy(&four, p, 4);
            h = Mix(h, Spread(four));
        }
        if (n > 0) {
            std::uint32_t four = 0;
            std::memcpy(&four, p, n);
            h = Mix(h, Spread(four));
        }
    }
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    return static_cast<std::uint32_t>(h);
}

// Open addressing over (hash, id + 1); 0 marks a free slot.
class LineTable {
public:
    explicit LineTable(size_t expected)
    {
        size_t capacity = 1024;
        while (capacity < expected * 2)
            capacity *= 2;
        FSlots.assign(capacity, {0, 0});
    }

    void Prefetch(std::uint32_t hash) const { __builtin_prefetch(&FSlots[hash & (FSlots.size() - 1)]); }

    std::uint32_t Intern(std::uint32_t hash, TLineText line)
    {
        const size_t mask = FSlots.size() - 1;
        for (size_t at = hash & mask;; at = (at + 1) & mask) {
            Slot& slot = FSlots[at];
            if (slot.Id == 0) {
                FLines.push_back(line);
                slot = {hash, static_cast<std::uint32_t>(FLines.size())};
                if (FLines.size() * 2 > FSlots.size())
                    Grow();
                return static_cast<std::uint32_t>(FLines.size() - 1);
            }
            if (slot.Hash == hash && FLines[slot.Id - 1] == line)
                return slot.Id - 1;
        }
    }

private:
    struct Slot {
        std::uint32_t Hash, Id;
    };

    void Grow()
    {
        std::vector<Slot> old(FSlots.size() * 2, Slot{0, 0});
        old.swap(FSlots);
        const size_t mask = FSlots.size() - 1;
        for (const Slot& s : old) {
            if (s.Id == 0)
                continue;
            size_t at = s.Hash & mask;
            while (FSlots[at].Id != 0)
                at = (at + 1) & mask;
            FSlots[at] = s;
        }
    }

    std::vector<Slot> FSlots;
    std::vector<TLineText> FLines;  // the first line of each id
};

// The hashes go into the id vectors first, which the ids then replace.
template <class Lines>
void HashAll(const Lines& lines, size_t count, std::vector<std::uint32_t>& out)
{
    out.resize(count);
    for (size_t i = 0; i < count; ++i)
        out[i] = HashLine(lines[i]);
}

template <class Lines>
LineIds Intern(const Lines& first, size_t m, const Lines& second, size_t n)
{
    LineIds ids;
    HashAll(first, m, ids.First);
    HashAll(second, n, ids.Second);
    // Distinct lines are usually far fewer than all lines; the table grows
    // when they are not.
    LineTable table((m + n) / 4);
    // Both files in step: a line usually meets its equal from the other
    // file while that one is still in the cache.
    constexpr size_t kAhead = 16;
    for (size_t i = 0; i < std::max(m, n); ++i) {
        if (i + kAhead < m)
            table.Prefetch(ids.First[i + kAhead]);
        if (i + kAhead < n)
            table.Prefetch(ids.Second[i + kAhead]);
        if (i < m)
            ids.First[i] = table.Intern(ids.First[i], first[i]);
        if (i < n)
            ids.Second[i] = table.Intern(ids.Second[i], second[i]);
    }
    return ids;
}

struct TStringsLines {
    const TStrings& List;
    TLineText operator[](size_t i) const { return std::u16string_view(List.Get(static_cast<int>(i))); }
};

} // namespace

LineIds InternLines(const TStrings& first, const TStrings& second)
{
    return Intern(TStringsLines{first}, static_cast<size_t>(first.Count()), TStringsLines{second},
                  static_cast<size_t>(second.Count()));
}

LineIds InternLines(const TLineStore& first, const TLineStore& second)
{
    return Intern(first, first.Count(), second, second.Count());
}

} // namespace zw
