// Moved-block detection beside the comparison it follows:
//   moves_bench [LINES] [RUNS]
// On a source-like file of LINES lines (a million by default) and copies
// with 1% and 20% of their lines edited (changed, deleted, inserted, blocks
// moved): the comparison of the lines already read (aligning them and
// making the rows), then the detection of moved blocks on its rows. Each
// time is the median of RUNS runs (5), wall and processor time in ms, and
// the ratio of the detection's processor time to the comparison's.
#include "SourceGen.h"
#include "Timing.h"
#include "compare/Comparison.h"
#include "compare/Moves.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace zw;

using bench::Median;
using bench::Time;
using bench::TTimes;

TLineStore Store(const bench::Lines& lines)
{
    TLineStore store;
    for (const std::string& line : lines)
        store.Add(std::u16string(line.begin(), line.end()));
    return store;
}

} // namespace

int main(int argc, char** argv)
{
    const size_t count = argc > 1 ? static_cast<size_t>(std::atoll(argv[1])) : 1000000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    std::printf("%zu lines; medians of %d runs     wall ms    cpu ms   moved lines   detection / comparison (cpu)\n",
                count, runs);
    for (unsigned percent : {1u, 20u}) {
        bench::Rng rng(42);
        const bench::Lines left = bench::SourceLike(rng, count);
        const bench::Lines right = bench::EditLines(rng, left, percent);
        std::vector<TTimes> compare, detect;
        size_t moved = 0;
        for (int i = 0; i < runs; ++i) {
            TLineStore l = Store(left), r = Store(right);
            TComparisonRows rows;
            compare.push_back(Time([&] { rows = CompareLines(std::move(l), std::move(r), {}); }));
            detect.push_back(Time([&] { moved = FindMoves(rows).Lines().size(); }));
        }
        const TTimes c = Median(compare), d = Median(detect);
        std::printf("%2u%% edited: comparison          %9.1f %9.1f\n", percent, c.Wall, c.Cpu);
        std::printf("%2u%% edited: moved blocks found  %9.1f %9.1f %13zu   %.3f\n", percent, d.Wall, d.Cpu, moved,
                    d.Cpu / c.Cpu);
    }
}
