#pragma once
// The blocks of a comparison: runs of consecutive rows that differ, in row
// order, found once when the rows are made. Stepping between differences,
// "difference k of n", copying every difference, the patch's hunks and the
// overview look blocks up here by binary search instead of walking rows.

#include <cstddef>
#include <optional>
#include <vector>

namespace zw {

// Rows First to Last - 1.
struct TRowRange {
    size_t First = 0, Last = 0;
    friend bool operator==(const TRowRange&, const TRowRange&) = default;
};

class TDifferenceBlocks {
public:
    // Rows that differ, offered in rising order: each extends the last
    // block or opens the next.
    void Add(size_t row);
    void Shrink() { FBlocks.shrink_to_fit(); }
    // The blocks of rows 0 to count - 1 where differs(row) holds.
    template <class F>
    static TDifferenceBlocks Of(size_t count, F&& differs)
    {
        TDifferenceBlocks blocks;
        for (size_t row = 0; row < count; ++row)
            if (differs(row))
                blocks.Add(row);
        blocks.Shrink();
        return blocks;
    }

    size_t Count() const { return FBlocks.size(); }
    bool Empty() const { return FBlocks.empty(); }
    const TRowRange& operator[](size_t block) const { return FBlocks[block]; }
    const std::vector<TRowRange>& All() const { return FBlocks; }

    // The block that holds row; none when the row does not differ.
    std::optional<size_t> Holding(size_t row) const;
    // The first block that ends after row: the one holding it, else the next.
    std::optional<size_t> FirstFrom(size_t row) const;
    // The first block that starts after row `from` (-1: before the first row).
    std::optional<size_t> StartingAfter(std::ptrdiff_t from) const;
    // The last block that starts before row `from` (any row past the end
    // counts as after the last row).
    std::optional<size_t> StartingBefore(std::ptrdiff_t from) const;
    // How many blocks start at or before row: the k of "difference k of n"
    // for a row in or after the k-th block.
    size_t StartedBy(size_t row) const;

private:
    std::vector<TRowRange> FBlocks;
};

} // namespace zw
