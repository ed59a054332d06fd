// Times F7 on a long comparison: the step to the next block of differences
// and its place among them ("Difference k of n"), read from the block index,
// side by side with walking the rows as the window did before it had one.
//   step_bench [ROWS] [RUNS]
// Prints the medians per step and whether ours stays within 2 ms.
#include "compare/Comparison.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace zw;

struct TPlace {
    size_t Row = 0, Index = 0, Count = 0;
};

// The walk as the window made it: each row asked through a function
// whether it is equal, on to the next row that starts a block, then every
// row read to count the blocks.
TPlace Walked(const IRowSource& rows, size_t from)
{
    const std::function<bool(int)> equal = [&rows](int r) { return !rows.Differs(static_cast<size_t>(r)); };
    const auto starts = [&](size_t r) {
        return !equal(static_cast<int>(r)) && (r == 0 || equal(static_cast<int>(r) - 1));
    };
    TPlace place;
    size_t row = from + 1;
    while (row < rows.RowCount() && !starts(row))
        ++row;
    place.Row = row;
    for (size_t r = 0; r < rows.RowCount(); ++r)
        if (starts(r)) {
            ++place.Count;
            place.Index += r <= row;
        }
    return place;
}

TPlace Indexed(const IRowSource& rows, size_t from)
{
    const TDifferenceBlocks& blocks = rows.Blocks();
    const auto block = blocks.StartingAfter(static_cast<std::ptrdiff_t>(from));
    if (!block)
        return {rows.RowCount(), blocks.Count(), blocks.Count()};
    return {blocks[*block].First, *block + 1, blocks.Count()};
}

template <class F>
double MedianMs(int runs, const std::vector<size_t>& starts, F&& step, std::vector<TPlace>& out)
{
    std::vector<double> perStep;
    for (int r = 0; r < runs; ++r) {
        out.clear();
        const auto start = std::chrono::steady_clock::now();
        for (size_t from : starts)
            out.push_back(step(from));
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        perStep.push_back(ms / static_cast<double>(starts.size()));
    }
    std::sort(perStep.begin(), perStep.end());
    return perStep[perStep.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    TLineStore left, right;
    for (int i = 0; i < rows; ++i) {
        const std::string n = std::to_string(i);
        const std::u16string line = u"    int value_" + std::u16string(n.begin(), n.end()) + u" = compute(flags);";
        left.Add(line);
        right.Add(i % 100 ? line : line + u" // changed");
    }
    const TComparisonRows comparison = CompareLines(std::move(left), std::move(right), {});
    // Steps from rows spread over the whole comparison.
    std::vector<size_t> starts;
    for (size_t k = 0; k < 50; ++k)
        starts.push_back(k * comparison.RowCount() / 50 + 7);
    std::vector<TPlace> walked, indexed;
    const double walk = MedianMs(runs, starts, [&](size_t f) { return Walked(comparison, f); }, walked);
    const double ours = MedianMs(runs * 200, starts, [&](size_t f) { return Indexed(comparison, f); }, indexed);
    for (size_t k = 0; k < starts.size(); ++k)
        if (walked[k].Row != indexed[k].Row || walked[k].Index != indexed[k].Index ||
            walked[k].Count != indexed[k].Count)
            return 2;  // the two ways must find the same block
    std::printf("%zu rows, %zu blocks; F7 with \"Difference k of n\", median ms per step of %d runs\n",
                comparison.RowCount(), comparison.Blocks().Count(), runs);
    std::printf("block index %.6f ms, row walk %.3f ms, ratio %.0fx: %s\n", ours, walk, walk / ours,
                ours <= 2 ? "within 2 ms" : "OVER 2 ms");
    return ours <= 2 ? 0 : 1;
}
