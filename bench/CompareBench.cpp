// Times the steps around the comparer for large files:
//   compare_bench [LINES]
// Reading a file into a list, building the display rows, encoding an export.
#include "compare/ComparisonModel.h"
#include "compare/tests/RowStrings.h"
#include "text/FileAccess.h"
#include "text/TextFile.h"
#include "engine/LineComparer.h"
#include "base/Strings.h"
#include "base/Unicode.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

namespace {

// Wall time and processor time in ms: on a busy machine only the second means much.
struct TStopwatch {
    std::chrono::steady_clock::time_point Wall = std::chrono::steady_clock::now();
    std::clock_t Cpu = std::clock();
    void Print(const char* what) const
    {
        const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Wall).count();
        const double cpu = 1000.0 * static_cast<double>(std::clock() - Cpu) / CLOCKS_PER_SEC;
        std::printf("%s: %.1f ms (processor %.1f ms)\n", what, wall, cpu);
    }
};

} // namespace

int main(int argc, char** argv)
{
    const int lines = argc > 1 ? std::atoi(argv[1]) : 1000000;
    std::string bytes;
    for (int i = 0; i < lines; ++i)
        bytes += "line number " + std::to_string(i) + " with some ordinary text of a source file\r\n";
    const auto file = std::filesystem::temp_directory_path() / "zw-compare-bench.txt";
    const std::u16string name = file.u16string();
    zw::WriteFileSafely(name, bytes);

    TStopwatch read;
    zw::TStringList left;
    zw::LoadStringsFromFile(left, name);
    std::printf("%d lines, %zu bytes\n", left.Count(), bytes.size());
    read.Print("read");

    zw::TLineDiffList diffs;
    diffs.reserve(static_cast<size_t>(left.Count()));
    for (int i = 0; i < left.Count(); ++i)
        diffs.push_back({left[i], i % 10 ? left[i] : left[i] + u"x", i % 10 ? zw::csEqual : zw::csChanged});
    TStopwatch build;
    const auto width = [](std::u16string_view s) { return static_cast<int>(s.size() * 8); };
    const zw::TRowStrings c = zw::BuildComparison(diffs, width, width);
    build.Print("rows, both lists");

    std::filesystem::remove(file);
    return c.LeftRows.size() == diffs.size() ? 0 : 1;
}
