#include "LineIds.h"

#include "MatchKey.h"
#include "base/Cancel.h"
#include "base/Exception.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <future>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <type_traits>
#include <utility>

namespace zw {

namespace {

std::uint64_t Mix(std::uint64_t h, std::uint64_t chunk)
{
    return ((h << 5 | h >> 59) ^ chunk) * 0x517CC1B727220A95ull;
}

static_assert(std::endian::native == std::endian::little, "a chunk of bytes is read as the units it packs");

// Eight units below 256 as the eight bytes they are held in a byte each;
// false when one is not below 256.
bool PackUnits(const char16_t* p, size_t n, std::uint64_t& chunk)
{
    chunk = 0;
    for (size_t k = 0; k < n; ++k) {
        if (p[k] >= 0x100)
            return false;
        chunk |= std::uint64_t(p[k]) << (8 * k);
    }
    return true;
}

// The last one to seven bytes of a line, zero above: two loads that may
// overlap, or three bytes, where a copy of n bytes would go byte by byte.
std::uint64_t TailBytes(const unsigned char* p, size_t n)
{
    if (n >= 4) {
        std::uint32_t lo, hi;
        std::memcpy(&lo, p, 4);
        std::memcpy(&hi, p + n - 4, 4);
        return lo | std::uint64_t(hi) << (8 * (n - 4));
    }
    return p[0] | std::uint64_t(p[n / 2]) << (8 * (n / 2)) | std::uint64_t(p[n - 1]) << (8 * (n - 1));
}

// Eight units at a time, multiply and rotate. Equal lines always hash alike,
// however each is held: eight units that all lie below 256 are taken as the
// eight bytes a line held a byte a unit has for them, others (only in lines
// held as UTF-16 on both sides) as their sixteen bytes. The table compares
// the lines themselves.
std::uint32_t HashLine(TLineText s)
{
    size_t n = s.size();
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ (n * sizeof(char16_t));
    if (s.Wide()) {
        const char16_t* p = s.Units();
        for (; n > 0; p += std::min<size_t>(n, 8), n -= std::min<size_t>(n, 8)) {
            const size_t k = std::min<size_t>(n, 8);
            std::uint64_t chunk;
            if (PackUnits(p, k, chunk)) {
                h = Mix(h, chunk);
                continue;
            }
            std::uint64_t halves[2] = {0, 0};
            std::memcpy(halves, p, k * sizeof(char16_t));
            h = Mix(Mix(h, halves[0]) ^ 0xFF51AFD7ED558CCDull, halves[1]);
        }
    } else {
        const unsigned char* p = s.Bytes();
        for (; n >= 8; n -= 8, p += 8) {
            std::uint64_t chunk;
            std::memcpy(&chunk, p, 8);
            h = Mix(h, chunk);
        }
        if (n > 0)
            h = Mix(h, TailBytes(p, n));
    }
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    return static_cast<std::uint32_t>(h);
}

// Lines are the same when their code units are.
struct ExactKeys {
    std::uint32_t Hash(TLineText line) const { return HashLine(line); }
    bool Equal(TLineText a, TLineText b) const { return a == b; }
};

// Lines are the same when their match keys are; the keys are read from the
// lines as they are hashed and compared, never built.
struct MatchKeys {
    const TMatchOptions& Options;
    std::uint32_t Hash(TLineText line) const { return matchkey::HashKey(line, Options); }
    bool Equal(TLineText a, TLineText b) const { return matchkey::KeysEqual(a, b, Options); }
};

// Open addressing over (hash, id + 1); 0 marks a free slot. An id is known
// by where its first line is, four bytes an id, not by a view of that line:
// a file of distinct lines has as many ids as lines.
template <class Lines, class Keys>
class LineTable {
public:
    LineTable(const Lines& first, size_t m, const Lines& second, size_t expected, Keys keys)
        : FFirst(first), FSecond(second), FM(m), FKeys(keys)
    {
        size_t capacity = 1024;
        while (capacity < expected * 2)
            capacity *= 2;
        FSlots.assign(capacity, {0, 0});
    }

    void Prefetch(std::uint32_t hash) const { __builtin_prefetch(&FSlots[hash & (FSlots.size() - 1)]); }

    // at: the line's place, a line of the first file or FM + one of the second.
    std::uint32_t Intern(std::uint32_t hash, size_t at)
    {
        const auto line = Line(at);
        const size_t mask = FSlots.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& slot = FSlots[i];
            if (slot.Id == 0) {
                FFirstAt.push_back(static_cast<std::uint32_t>(at));
                slot = {hash, static_cast<std::uint32_t>(FFirstAt.size())};
                if (FFirstAt.size() * 2 > FSlots.size())
                    Grow();
                return static_cast<std::uint32_t>(FFirstAt.size() - 1);
            }
            if (slot.Hash == hash && FKeys.Equal(Line(FFirstAt[slot.Id - 1]), line))
                return slot.Id - 1;
        }
    }

private:
    struct Slot {
        std::uint32_t Hash, Id;
    };

    using Line_t = std::decay_t<decltype(std::declval<const Lines&>()[size_t{}])>;
    Line_t Line(size_t at) const { return at < FM ? Line_t(FFirst[at]) : Line_t(FSecond[at - FM]); }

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

    const Lines& FFirst;
    const Lines& FSecond;
    const size_t FM;
    const Keys FKeys;
    std::vector<Slot> FSlots;
    std::vector<std::uint32_t> FFirstAt;  // where the first line of each id is
};

void PrefetchText(TLineText line)
{
    __builtin_prefetch(line.Bytes());
}

// Lines between two looks at the cancel token: a few milliseconds' work.
constexpr size_t kCancelLines = 16384;

// The hashes go into the id vectors first, which the ids then replace.
template <class Lines, class Keys>
void HashAll(const Lines& lines, size_t count, std::vector<std::uint32_t>& out, const Keys& keys,
             const TCancelToken* cancel)
{
    out.resize(count);
    for (size_t i = 0; i < count; ++i) {
        if (i % kCancelLines == 0)
            CheckCancel(cancel);
        out[i] = keys.Hash(lines[i]);
    }
}

// Below this many lines in both files a second thread costs about what it
// saves.
constexpr size_t kHashAtOnceLines = 65536;

// How many threads intern a pair of that many lines: a power of two, at
// most four (the table's work is bound by memory, which more do not speed).
unsigned InternParts(size_t lines, size_t apartFrom)
{
    // A part's ids are spread by the number of parts: they must still fit.
    if (lines < apartFrom || lines > std::numeric_limits<std::uint32_t>::max() / 4)
        return 1;
    const unsigned cores = std::thread::hardware_concurrency();
    return cores >= 4 ? 4 : cores >= 2 ? 2 : 1;
}

// The lines fall into parts by the top bits of their hashes, which the
// table does not use for its slots, and each part is interned by a thread
// into a table of its own: equal lines hash alike, so they meet in one
// part. A part's k-th id is k * parts + part, so ids of different parts
// never meet and stay about as small as the distinct lines are many. Each
// line's part is noted first: the hashes in ids are replaced by ids while
// the other threads still look at which lines are theirs.
template <class Lines, class Keys>
void InternApart(const Lines& first, size_t m, const Lines& second, size_t n, const Keys& keys,
                 const TCancelToken* cancel, unsigned parts, LineIds& ids)
{
    const unsigned shift = 32 - static_cast<unsigned>(std::countr_zero(parts));
    std::vector<std::uint8_t> partOf(m + n);
    for (size_t i = 0; i < m; ++i)
        partOf[i] = static_cast<std::uint8_t>(ids.First[i] >> shift);
    for (size_t j = 0; j < n; ++j)
        partOf[m + j] = static_cast<std::uint8_t>(ids.Second[j] >> shift);
    // A thread that fails stops the others through a token of its own.
    TCancelToken stop;
    const auto run = [&](unsigned part) {
        LineTable<Lines, Keys> table(first, m, second, (m + n) / 4 / parts, keys);
        constexpr size_t kAhead = 16;
        for (size_t i = 0; i < std::max(m, n); ++i) {
            if (i % kCancelLines == 0) {
                CheckCancel(cancel);
                CheckCancel(&stop);
            }
            if (i + kAhead < m && partOf[i + kAhead] == part)
                table.Prefetch(ids.First[i + kAhead]);
            if (i + kAhead < n && partOf[m + i + kAhead] == part)
                table.Prefetch(ids.Second[i + kAhead]);
            if (i < m && partOf[i] == part)
                ids.First[i] = table.Intern(ids.First[i], i) * parts + part;
            if (i < n && partOf[m + i] == part)
                ids.Second[i] = table.Intern(ids.Second[i], m + i) * parts + part;
        }
    };
    const auto guarded = [&](unsigned part) {
        try {
            run(part);
        } catch (...) {
            stop.Cancel();
            throw;
        }
    };
    std::vector<std::future<void>> others;
    for (unsigned part = 1; part < parts; ++part)
        others.push_back(std::async(std::launch::async, guarded, part));
    // The error of the thread that failed, not the others' stop.
    std::exception_ptr failed;
    bool cancelled = false;
    const auto take = [&](const std::function<void()>& f) {
        try {
            f();
        } catch (const ECancelled&) {
            cancelled = true;
        } catch (...) {
            if (!failed)
                failed = std::current_exception();
        }
    };
    take([&] { guarded(0); });
    for (std::future<void>& other : others)
        take([&] { other.get(); });
    if (failed)
        std::rethrow_exception(failed);
    if (cancelled)
        throw ECancelled();
}

template <class Lines, class Keys>
LineIds Intern(const Lines& first, size_t m, const Lines& second, size_t n, Keys keys, const TCancelToken* cancel,
               size_t apartFrom = kInternApartLines)
{
    LineIds ids;
    if (m + n < kHashAtOnceLines) {
        HashAll(first, m, ids.First, keys, cancel);
        HashAll(second, n, ids.Second, keys, cancel);
    } else {
        // The second file's lines on a second thread; the first's here.
        auto other = std::async(std::launch::async, [&] { HashAll(second, n, ids.Second, keys, cancel); });
        try {
            HashAll(first, m, ids.First, keys, cancel);
        } catch (...) {
            other.wait();
            throw;
        }
        other.get();
    }
    // Ids and places are 32-bit; a pair with more lines could not be held anyway.
    if (m + n > std::numeric_limits<std::uint32_t>::max())
        throw EOutOfMemory();
    const unsigned parts = InternParts(m + n, apartFrom);
    if (parts > 1) {
        InternApart(first, m, second, n, keys, cancel, parts, ids);
        return ids;
    }
    // Distinct lines are usually far fewer than all lines; the table grows
    // when they are not.
    LineTable<Lines, Keys> table(first, m, second, (m + n) / 4, keys);
    // Both files in step: a line usually meets its equal from the other
    // file while that one is still in the cache.
    constexpr size_t kAhead = 16;
    for (size_t i = 0; i < std::max(m, n); ++i) {
        if (i % kCancelLines == 0)
            CheckCancel(cancel);
        if (i + kAhead < m)
            table.Prefetch(ids.First[i + kAhead]);
        if (i + kAhead < n)
            table.Prefetch(ids.Second[i + kAhead]);
        // A line of the second file is compared with the first line of its
        // kind, in similar files mostly the line of the first one as far in.
        if (i + kAhead / 2 < std::min(m, n)) {
            PrefetchText(first[i + kAhead / 2]);
            PrefetchText(second[i + kAhead / 2]);
        }
        if (i < m)
            ids.First[i] = table.Intern(ids.First[i], i);
        if (i < n)
            ids.Second[i] = table.Intern(ids.Second[i], m + i);
    }
    return ids;
}

struct TStringsLines {
    const TStrings& List;
    TLineText operator[](size_t i) const { return std::u16string_view(List.Get(static_cast<int>(i))); }
};

} // namespace

LineIds InternLines(const TStrings& first, const TStrings& second, const TCancelToken* cancel)
{
    return Intern(TStringsLines{first}, static_cast<size_t>(first.Count()), TStringsLines{second},
                  static_cast<size_t>(second.Count()), ExactKeys{}, cancel);
}

LineIds InternLines(const TLineStore& first, const TLineStore& second, const TCancelToken* cancel)
{
    return Intern(first, first.Count(), second, second.Count(), ExactKeys{}, cancel);
}

LineIds InternLines(const TLineStore& first, const TLineStore& second, const TMatchOptions& options,
                    const TCancelToken* cancel, size_t apartFrom)
{
    if (options.Whitespace == TWhitespaceRule::Compare && !options.IgnoreCase)
        return Intern(first, first.Count(), second, second.Count(), ExactKeys{}, cancel, apartFrom);
    return Intern(first, first.Count(), second, second.Count(), MatchKeys{options}, cancel, apartFrom);
}

LineIds InternLines(const LineIds& finer, const TLineStore& first, const TLineStore& second,
                    const TMatchOptions& options, const TCancelToken* cancel, bool* merged)
{
    const size_t m = first.Count(), n = second.Count();
    if (finer.First.size() != m || finer.Second.size() != n)
        throw std::logic_error("ids of other lines");
    // Split over threads the table numbers its ids otherwise.
    if (InternParts(m + n, kInternApartLines) > 1) {
        if (merged)
            *merged = true;
        return InternLines(first, second, options, cancel);
    }
    std::uint32_t distinct = 0;
    for (const std::vector<std::uint32_t>* ids : {&finer.First, &finer.Second})
        for (const std::uint32_t id : *ids)
            distinct = std::max(distinct, id + 1);
    // The first line of each finer id, in the order the table meets the
    // lines when it interns them all: interned in that order, each gets the
    // id it would get there. rep: each finer id's place among them.
    constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t> rep(distinct, kNone), at;
    for (size_t i = 0; i < std::max(m, n); ++i) {
        if (i % kCancelLines == 0)
            CheckCancel(cancel);
        if (i < m && rep[finer.First[i]] == kNone) {
            rep[finer.First[i]] = static_cast<std::uint32_t>(at.size());
            at.push_back(static_cast<std::uint32_t>(i));
        }
        if (i < n && rep[finer.Second[i]] == kNone) {
            rep[finer.Second[i]] = static_cast<std::uint32_t>(at.size());
            at.push_back(static_cast<std::uint32_t>(m + i));
        }
    }
    const auto intern = [&](auto keys) {
        const auto line = [&](std::uint32_t place) { return place < m ? first[place] : second[place - m]; };
        // The first lines' hashes, then their ids in their place.
        std::vector<std::uint32_t> made(at.size());
        const auto hash = [&](size_t from, size_t to) {
            for (size_t k = from; k < to; ++k) {
                if (k % kCancelLines == 0)
                    CheckCancel(cancel);
                made[k] = keys.Hash(line(at[k]));
            }
        };
        if (at.size() < kHashAtOnceLines) {
            hash(0, at.size());
        } else {
            auto other = std::async(std::launch::async, hash, at.size() / 2, at.size());
            try {
                hash(0, at.size() / 2);
            } catch (...) {
                other.wait();
                throw;
            }
            other.get();
        }
        LineTable<TLineStore, decltype(keys)> table(first, m, second, at.size(), keys);
        constexpr size_t kAhead = 16;
        std::uint32_t ids = 0;
        for (size_t k = 0; k < at.size(); ++k) {
            if (k % kCancelLines == 0)
                CheckCancel(cancel);
            if (k + kAhead < at.size())
                table.Prefetch(made[k + kAhead]);
            made[k] = table.Intern(made[k], at[k]);
            ids = std::max(ids, made[k] + 1);
        }
        if (merged)
            *merged = ids < at.size();
        LineIds out;
        out.First.resize(m);
        out.Second.resize(n);
        for (size_t i = 0; i < m; ++i)
            out.First[i] = made[rep[finer.First[i]]];
        for (size_t j = 0; j < n; ++j)
            out.Second[j] = made[rep[finer.Second[j]]];
        return out;
    };
    if (options.Whitespace == TWhitespaceRule::Compare && !options.IgnoreCase)
        return intern(ExactKeys{});
    return intern(MatchKeys{options});
}

namespace {

// A line with its own end, for interning where ends count.
struct TLineWithEnd {
    TLineText Text;
    TLineEnd End;
};

// Several files' lines as one sequence.
struct TFilesLines {
    std::span<const TLineStore* const> Files;
    std::vector<size_t> Starts;  // of each file, then the total

    explicit TFilesLines(std::span<const TLineStore* const> files) : Files(files), Starts{0}
    {
        for (const TLineStore* f : files)
            Starts.push_back(Starts.back() + f->Count());
    }
    TLineWithEnd operator[](size_t at) const
    {
        size_t f = 0;
        while (at >= Starts[f + 1])
            ++f;
        const TLineStore& lines = *Files[f];
        return {lines[at - Starts[f]], lines.End(at - Starts[f])};
    }
};

template <class Keys>
struct EndKeys {
    Keys Inner;
    bool EndsCount;
    std::uint32_t Hash(const TLineWithEnd& line) const
    {
        const std::uint32_t h = Inner.Hash(line.Text);
        return EndsCount ? (h ^ static_cast<std::uint32_t>(line.End)) * 0x9E3779B1u : h;
    }
    bool Equal(const TLineWithEnd& a, const TLineWithEnd& b) const
    {
        return (!EndsCount || a.End == b.End) && Inner.Equal(a.Text, b.Text);
    }
};

template <class Keys>
std::vector<std::vector<std::uint32_t>> InternFiles(std::span<const TLineStore* const> files, Keys keys,
                                                    const TCancelToken* cancel)
{
    const TFilesLines lines(files);
    const size_t total = lines.Starts.back();
    if (total > std::numeric_limits<std::uint32_t>::max())
        throw EOutOfMemory();
    std::vector<std::vector<std::uint32_t>> ids(files.size());
    for (size_t f = 0; f < files.size(); ++f) {
        ids[f].resize(files[f]->Count());
        for (size_t i = 0; i < ids[f].size(); ++i) {
            if (i % kCancelLines == 0)
                CheckCancel(cancel);
            ids[f][i] = keys.Hash({(*files[f])[i], files[f]->End(i)});
        }
    }
    LineTable<TFilesLines, Keys> table(lines, total, lines, total / 4, keys);
    constexpr size_t kAhead = 16;
    for (size_t f = 0; f < files.size(); ++f) {
        std::vector<std::uint32_t>& out = ids[f];
        for (size_t i = 0; i < out.size(); ++i) {
            if (i % kCancelLines == 0)
                CheckCancel(cancel);
            if (i + kAhead < out.size())
                table.Prefetch(out[i + kAhead]);
            out[i] = table.Intern(out[i], lines.Starts[f] + i);
        }
    }
    return ids;
}

} // namespace

std::vector<std::vector<std::uint32_t>> InternLinesWithEnds(std::span<const TLineStore* const> files,
                                                            const TMatchOptions& options, const TCancelToken* cancel)
{
    // A whitespace rule takes a line end for whitespace at the line's end.
    const bool endsCount = options.Whitespace == TWhitespaceRule::Compare;
    if (options.Whitespace == TWhitespaceRule::Compare && !options.IgnoreCase)
        return InternFiles(files, EndKeys<ExactKeys>{{}, endsCount}, cancel);
    return InternFiles(files, EndKeys<MatchKeys>{{options}, endsCount}, cancel);
}

} // namespace zw
