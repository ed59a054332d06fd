// Times one search step over a million rows, the worst case: no line holds
// the text, so every line of both sides is read and the search goes round.
//   find_bench [ROWS] [RUNS]
// Prints the median and the largest wall and processor times per kind of
// query and whether the largest processor time stays within 100 ms.
#include "compare/Comparison.h"
#include "compare/Find.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    using namespace zw;
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    TLineStore left, right;
    for (int i = 0; i < rows; ++i) {
        const std::string n = std::to_string(i);
        const std::u16string number(n.begin(), n.end());
        const std::u16string line = u"    int value_" + number + u" = compute(table[" + number + u"], flags);";
        left.Add(line);
        right.Add(i % 100 ? line : line + u" // changed");
    }
    const TComparisonRows comparison = CompareLines(std::move(left), std::move(right), {});
    std::printf("%zu rows\n", comparison.RowCount());
    const struct {
        const char* Name;
        TFindQuery Query;
    } queries[] = {
        {"match case", TFindQuery{u"missing_name", true, false}},
        {"ignoring case", TFindQuery{u"Missing_Name", false, false}},
        {"whole word, ignoring case", TFindQuery{u"value", false, true}},
    };
    bool ok = true;
    for (const auto& q : queries) {
        std::vector<double> times, cpu;
        for (int r = 0; r < runs; ++r) {
            const auto start = std::chrono::steady_clock::now();
            const std::clock_t startCpu = std::clock();
            const auto hit = FindRow(comparison, q.Query, comparison.RowCount() / 2, true);
            cpu.push_back(1000.0 * static_cast<double>(std::clock() - startCpu) / CLOCKS_PER_SEC);
            times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            if (hit)
                return 2;  // the table's texts are in no line
        }
        std::sort(times.begin(), times.end());
        std::sort(cpu.begin(), cpu.end());
        // On a shared machine the wall time waits for other work too: the
        // processor time is what the search itself took.
        const double worst = cpu.back();
        ok = ok && worst <= 100;
        std::printf("%-28s wall median %.1f ms, largest %.1f ms; processor median %.1f ms, largest %.1f ms: %s\n",
                    q.Name, times[times.size() / 2], times.back(), cpu[cpu.size() / 2], worst,
                    worst <= 100 ? "within 100 ms" : "OVER 100 ms");
    }
    return ok ? 0 : 1;
}
