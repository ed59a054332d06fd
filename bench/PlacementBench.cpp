// What the readable placement costs against the documented one:
//   placement_bench [RUNS]
// On source-like pairs of 100,000 and 1,000,000 lines with 1% and 20% of the
// lines edited, each round aligns the same line stores in both placements
// (in turn, so that a busy machine weighs on both alike) and runs
// `git diff --no-index` (the indent heuristic, git's default) on the same
// files for scale. Prints medians; the target is readable <= 1.1x documented
// in processor time.

#include "SourceGen.h"
#include "engine/LineComparer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace zw::bench {
namespace {

double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

TLineStore Store(const Lines& lines)
{
    TLineStore store;
    for (const std::string& line : lines)
        store.AddLine(TLineText::Bytes(reinterpret_cast<const unsigned char*>(line.data()), line.size()),
                      TLineEnd::Lf);
    return store;
}

struct Timing {
    double Wall = 0, Cpu = 0;
    size_t Rows = 0, Equal = 0;
};

Timing Align(const TLineStore& a, const TLineStore& b, TPlacement placement)
{
    TMatchOptions match;
    match.Placement = placement;
    const auto wall = std::chrono::steady_clock::now();
    const double cpu = CpuSeconds();
    const TLineAlignment rows = AlignLines(a, b, match);
    Timing t;
    t.Cpu = CpuSeconds() - cpu;
    t.Wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
    t.Rows = rows.Steps.size();
    t.Equal = static_cast<size_t>(std::count(rows.Steps.begin(), rows.Steps.end(), EditOp::Equal));
    return t;
}

int Main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    struct Pair {
        const char* Name;
        std::size_t Lines;
        unsigned Percent;
    };
    const Pair pairs[] = {
        {"100k 1%", 100000, 1}, {"100k 20%", 100000, 20}, {"1M 1%", 1000000, 1}, {"1M 20%", 1000000, 20}};
    const auto dir = std::filesystem::temp_directory_path() / ("zw-placement-bench-" + std::to_string(std::rand()));
    std::filesystem::create_directories(dir);
    std::printf("%d rounds; each aligns one pair in both placements, then git diff runs on it.\n"
                "cpu s: processor time of AlignLines (interning, alignment, placement), median; x doc: readable\n"
                "over documented; equal: equal rows of each; git s: wall time of git diff --no-index.\n\n",
                runs);
    std::printf("%-9s %10s %10s %7s %10s %10s %8s  %s\n", "pair", "doc cpu s", "read cpu s", "x doc", "doc equal",
                "read equal", "git s", "target");
    std::printf("%s\n", std::string(86, '-').c_str());
    int code = 0;
    for (const Pair& p : pairs) {
        // The seeds of zwbench's tables: the same pairs.
        Rng rng(0x5A17 + p.Lines * 100 + p.Percent);
        const Lines left = SourceLike(rng, p.Lines), right = EditLines(rng, left, p.Percent);
        const std::string l = (dir / "left.txt").string(), r = (dir / "right.txt").string();
        if (!WriteLines(l, left) || !WriteLines(r, right)) {
            std::fprintf(stderr, "cannot write the pair in %s\n", dir.string().c_str());
            return 1;
        }
        const TLineStore a = Store(left), b = Store(right);
        std::vector<double> doc, readable, git;
        Timing d, rd;
        for (int k = 0; k < runs; ++k) {
            d = Align(a, b, TPlacement::Documented);
            rd = Align(a, b, TPlacement::Readable);
            doc.push_back(d.Cpu);
            readable.push_back(rd.Cpu);
            const auto t = std::chrono::steady_clock::now();
            const std::string command = "git diff --no-index --no-color '" + l + "' '" + r + "' > /dev/null";
            if (std::system(command.c_str()) == -1)
                code = 1;
            git.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count());
        }
        const double ratio = Median(readable) / Median(doc);
        std::printf("%-9s %10.3f %10.3f %7.2f %10zu %10zu %8.3f  %s\n", p.Name, Median(doc), Median(readable), ratio,
                    d.Equal, rd.Equal, Median(git), ratio <= 1.1 ? "met" : "MISSED");
        std::fflush(stdout);
        if (rd.Equal < d.Equal)
            code = 1;  // a longest common subsequence keeps at least as many
    }
    std::filesystem::remove_all(dir);
    return code;
}

} // namespace
} // namespace zw::bench

int main(int argc, char** argv) { return zw::bench::Main(argc, argv); }
