// Times the steps around the comparer for large files:
//   compare_bench [LINES]
// Reading a file into a list, building the display rows, encoding an export.
#include "compare/ComparisonModel.h"
#include "compare/FileAccess.h"
#include "compare/TextFile.h"
#include "engine/LineComparer.h"
#include "ui/Strings.h"
#include "ui/Unicode.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Milliseconds since start, from a clock that a change of the system time does not disturb.
double Since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    // atoi turns an argument that is no number into 0, and the run then times an empty file.
    const int lines = argc > 1 ? std::atoi(argv[1]) : 1000000;
    std::string bytes;
    for (int i = 0; i < lines; ++i)
        bytes += "line number " + std::to_string(i) + " with some ordinary text of a source file\r\n";
    const auto file = std::filesystem::temp_directory_path() / "zw-compare-bench.txt";
    const std::u16string name = file.u16string();
    zw::WriteFileSafely(name, bytes);

    // Started after the file is written, so the figure covers reading, decoding and filling the
    // list.
    auto t = std::chrono::steady_clock::now();
    zw::TStringList left;
    zw::LoadStringsFromFile(left, name);
    std::printf("read %d lines (%zu bytes): %.1f ms\n", left.Count(), bytes.size(), Since(t));

    zw::TLineDiffList diffs;
    diffs.reserve(static_cast<size_t>(left.Count()));
    // Record 0 and every tenth after it are changed pairs with an x added on the right: 100 of
    // 1000 lines. The clock restarts once they are built.
    for (int i = 0; i < left.Count(); ++i)
        diffs.push_back({left[i], i % 10 ? left[i] : left[i] + u"x", i % 10 ? zw::csEqual : zw::csChanged});
    t = std::chrono::steady_clock::now();
    // A plain multiplication, so the time holds no font measuring.
    const auto width = [](std::u16string_view s) { return static_cast<int>(s.size() * 8); };
    const zw::TComparison c = zw::BuildComparison(diffs, width, width);
    std::printf("rows for %zu records: %.1f ms\n", diffs.size(), Since(t));

    std::filesystem::remove(file);
    // Unless each record has given one left row, the exit code is 1.
    return c.LeftRows.size() == diffs.size() ? 0 : 1;
}
