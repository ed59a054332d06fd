#include "Moves.h"

#include "ComparisonRows.h"
#include "base/Cancel.h"
#include "engine/MatchOptions.h"

#include <algorithm>
#include <string>
#include <utility>

namespace zw {

TMoves::TMoves(std::vector<TMovedLine> lines, std::vector<std::uint32_t> blockStarts)
    : FLines(std::move(lines)), FBlockStarts(std::move(blockStarts))
{
    FByRight.resize(FLines.size());
    for (size_t i = 0; i < FByRight.size(); ++i)
        FByRight[i] = static_cast<std::uint32_t>(i);
    std::sort(FByRight.begin(), FByRight.end(),
              [this](std::uint32_t a, std::uint32_t b) { return FLines[a].RightRow < FLines[b].RightRow; });
}

size_t TMoves::BlockSize(size_t b) const
{
    const size_t end = b + 1 < FBlockStarts.size() ? FBlockStarts[b + 1] : FLines.size();
    return end - FBlockStarts[b];
}

size_t TMoves::LowerBound(TSide side, size_t row) const
{
    size_t lo = 0, hi = FLines.size();
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        if (RowAt(side, mid) < row)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

std::optional<size_t> TMoves::OtherEnd(TSide side, size_t row) const
{
    const size_t i = LowerBound(side, row);
    if (i == FLines.size() || RowAt(side, i) != row)
        return std::nullopt;
    const TMovedLine& m = At(side, i);
    return side == TSide::Left ? m.RightRow : m.LeftRow;
}

namespace {

// The removed or the added lines of one side, in order.
struct TCandidates {
    std::vector<std::uint64_t> Key;     // a hash of the line's move key and its length
    std::vector<std::uint32_t> Letters; // letters and digits in the key
    std::vector<std::uint32_t> Block;   // equal rows before the line: lines with the same number form a run
    std::vector<std::uint32_t> Row;
    size_t Size() const { return Key.size(); }
};

bool IsLetterOrDigit(char16_t c)
{
    if (c < 0x80)
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    // A supplementary character counts once, by its high surrogate.
    return !(c >= 0xDC00 && c <= 0xDFFF) && !IsMatchSpace(c);
}

class TKeyMaker {
public:
    explicit TKeyMaker(const TMatchOptions& options) : FOptions(options) {}

    void Add(TLineText line, std::uint32_t block, size_t row, TCandidates& to)
    {
        FKey.clear();
        AppendMatchKey(line, FOptions, FKey);
        // A block moved into or out of a nesting level changes its
        // indentation: under a whitespace switch that is no difference.
        size_t from = 0;
        if (FOptions.Whitespace != TWhitespaceRule::Compare)
            while (from < FKey.size() && IsMatchSpace(FKey[from]))
                ++from;
        std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
        std::uint32_t letters = 0;
        for (size_t i = from; i < FKey.size(); ++i) {
            hash = (hash ^ FKey[i]) * 1099511628211ull;
            letters += IsLetterOrDigit(FKey[i]);
        }
        to.Key.push_back(hash ^ (FKey.size() - from) * 0x9E3779B97F4A7C15ull);
        to.Letters.push_back(letters);
        to.Block.push_back(block);
        to.Row.push_back(static_cast<std::uint32_t>(row));
    }

private:
    const TMatchOptions& FOptions;
    std::u16string FKey;
};

// At most this many runs of added lines are followed from one removed line:
// a line that repeats everywhere (a brace, a blank line) costs no more than
// a rare one, and the lines after it start runs of their own.
constexpr size_t kMaxFollowed = 16;
// And at most this many added lines of its key are looked at for them.
constexpr size_t kMaxLooked = 4 * kMaxFollowed;

} // namespace

TMoves FindMoves(const TComparisonRows& rows, const TCancelToken* cancel)
{
    TCandidates left, right;
    {
        TKeyMaker keys(rows.Options());
        std::uint32_t block = 0;
        size_t row = 0;
        rows.ForEachRow([&](TEntry l, TEntry r) {
            if ((row & 0xFFFF) == 0)
                CheckCancel(cancel);
            if (!rows.Blank(row)) {
                if (l.Status == csEqual)
                    ++block;
                else {
                    if (l.Status != csFiller)
                        keys.Add(l.Text, block, row, left);
                    if (r.Status != csFiller)
                        keys.Add(r.Text, block, row, right);
                }
            }
            ++row;
        });
    }

    // The added lines by key, in file order within a key.
    std::vector<std::pair<std::uint64_t, std::uint32_t>> byKey(right.Size());
    for (size_t j = 0; j < right.Size(); ++j)
        byKey[j] = {right.Key[j], static_cast<std::uint32_t>(j)};
    std::sort(byKey.begin(), byKey.end());
    CheckCancel(cancel);

    std::vector<bool> taken(right.Size(), false);
    // The removed line that an added line was last followed from: a run
    // followed from an earlier removed line through this pair was longer
    // and was not taken, so this shorter part of it is not tried again.
    constexpr std::uint32_t kNone = ~std::uint32_t(0);
    std::vector<std::uint32_t> followedFrom(right.Size(), kNone);

    std::vector<TMovedLine> moved;
    std::vector<std::uint32_t> starts;
    const size_t n = left.Size(), m = right.Size();
    for (size_t i = 0; i < n;) {
        if ((i & 0xFFF) == 0)
            CheckCancel(cancel);
        const auto first = std::lower_bound(byKey.begin(), byKey.end(), std::pair{left.Key[i], std::uint32_t(0)});
        size_t bestLength = 0, bestStart = 0;
        size_t followed = 0, looked = 0;
        for (auto it = first; it != byKey.end() && it->first == left.Key[i] && followed < kMaxFollowed &&
                              looked < kMaxLooked;
             ++it, ++looked) {
            const size_t j = it->second;
            if (taken[j] || followedFrom[j] == i || right.Block[j] == left.Block[i])
                continue;
            ++followed;
            size_t length = 0;
            while (i + length < n && j + length < m && left.Block[i + length] == left.Block[i] &&
                   right.Block[j + length] == right.Block[j] && !taken[j + length] &&
                   left.Key[i + length] == right.Key[j + length]) {
                followedFrom[j + length] = static_cast<std::uint32_t>(i + length);
                ++length;
            }
            if (length > bestLength) {
                bestLength = length;
                bestStart = j;
            }
        }
        size_t letters = 0;
        for (size_t k = 0; k < bestLength && letters < kMinMoveLetters; ++k)
            letters += left.Letters[i + k];
        if (bestLength < kMinMoveLines || letters < kMinMoveLetters) {
            ++i;
            continue;
        }
        starts.push_back(static_cast<std::uint32_t>(moved.size()));
        for (size_t k = 0; k < bestLength; ++k) {
            taken[bestStart + k] = true;
            moved.push_back({left.Row[i + k], right.Row[bestStart + k]});
        }
        i += bestLength;
    }
    return TMoves(std::move(moved), std::move(starts));
}

} // namespace zw
