// Times the steps of changing a large comparison and saving it:
//   edit_bench [LINES] [RUNS]
// On a source-like file of LINES lines (a million by default) and a copy with
// 1% of its lines edited: copying one difference across, editing, inserting
// and deleting a line, undoing and redoing; then the same for a block of a
// tenth of the lines copied across; then all differences copied across at
// once; then saving a side against reading it.
// Each time is the median of RUNS runs (5), wall and processor time in ms:
// on a shared machine only the processor time means much.
#include "SourceGen.h"
#include "Timing.h"
#include "compare/EditSession.h"
#include "engine/LineIds.h"
#include "text/FileAccess.h"
#include "text/FileEncoder.h"
#include "text/TextFile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace zw;

using bench::Time;
using bench::TTimes;

void Report(const char* what, const std::vector<TTimes>& times)
{
    const TTimes t = bench::Median(times);
    std::printf("%-34s %9.1f %9.1f\n", what, t.Wall, t.Cpu);
}

std::u16string Write(const std::filesystem::path& path, const bench::Lines& lines)
{
    bench::WriteLines(path.string(), lines);
    return path.u16string();
}

// The first difference at or below row.
size_t DifferenceFrom(const IRowSource& rows, size_t row)
{
    const std::optional<size_t> block = rows.Blocks().FirstFrom(row);
    return block ? std::max(row, rows.Blocks()[*block].First) : rows.RowCount();
}

} // namespace

int main(int argc, char** argv)
{
    const size_t count = argc > 1 ? static_cast<size_t>(std::atoll(argv[1])) : 1000000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    bench::Rng rng(42);
    const bench::Lines left = bench::SourceLike(rng, count);
    const bench::Lines right = bench::EditLines(rng, left, 1);
    bench::Lines cut = left;  // a tenth of the lines gone from the middle
    cut.erase(cut.begin() + static_cast<std::ptrdiff_t>(count * 4 / 10),
              cut.begin() + static_cast<std::ptrdiff_t>(count / 2));
    // Its own folder: others may run the bench on the same machine at once.
    const auto dir = std::filesystem::temp_directory_path() / ("zw-edit-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::u16string l = Write(dir / "left.txt", left), r = Write(dir / "right.txt", right),
                         c = Write(dir / "cut.txt", cut), out = (dir / "saved.txt").u16string();

    std::printf("%zu lines; medians of %d runs          wall ms    cpu ms\n", count, runs);
    auto loaded = std::make_shared<const TComparison>(CompareFiles(l, r, {}));
    std::printf("rows: %zu, differing lines left %d right %d\n", loaded->Rows().Count(),
                loaded->Counts().LAdd + loaded->Counts().LChange, loaded->Counts().RAdd + loaded->Counts().RChange);
    const size_t middle = DifferenceFrom(loaded->Rows(), loaded->Rows().Count() / 2);

    std::vector<TTimes> copy, undo, redo, edit, insert, remove;
    for (int i = 0; i < runs; ++i) {
        TEditSession session(loaded);
        copy.push_back(Time([&] { session.CopyDifference(middle, TSide::Right); }));
        undo.push_back(Time([&] { session.Undo(); }));
        redo.push_back(Time([&] { session.Redo(); }));
        edit.push_back(Time([&] { session.ReplaceLine(TSide::Left, middle, u"an edited line"); }));
        insert.push_back(Time([&] { session.InsertLine(TSide::Left, middle, u"a new line"); }));
        remove.push_back(Time([&] { session.DeleteLine(TSide::Left, middle); }));
    }
    // Where a step's time goes: a side's lines copied, both sides' lines
    // interned, the interned lines aligned.
    std::vector<TTimes> lines, intern, align;
    for (int i = 0; i < runs; ++i) {
        const TLineStore& from = loaded->Rows().Lines(TSide::Left);
        lines.push_back(Time([&] {
            TLineStore to;
            to.Reserve(from.Count(), from.TextBytes());
            for (size_t k = 0; k < from.Count(); ++k)
                to.AddLine(from[k], from.End(k));
        }));
        LineIds ids;
        intern.push_back(Time([&] { ids = InternLines(from, loaded->Rows().Lines(TSide::Right)); }));
        align.push_back(Time([&] { AlignSequences(ids.First, ids.Second); }));
    }
    Report("  of which: a side's lines copied", lines);
    Report("  of which: both sides interned", intern);
    Report("  of which: interned lines aligned", align);
    Report("copy one difference across", copy);
    Report("undo", undo);
    Report("redo", redo);
    Report("edit a line", edit);
    Report("insert a line", insert);
    Report("delete a line", remove);

    auto block = std::make_shared<const TComparison>(CompareFiles(l, c, {}));
    const size_t gap = DifferenceFrom(block->Rows(), 0);
    std::vector<TTimes> bigCopy, bigUndo, bigRedo;
    for (int i = 0; i < runs; ++i) {
        TEditSession session(block);
        bigCopy.push_back(Time([&] { session.CopyDifference(gap, TSide::Right); }));
        bigUndo.push_back(Time([&] { session.Undo(); }));
        bigRedo.push_back(Time([&] { session.Redo(); }));
    }
    Report("copy a block of a tenth across", bigCopy);
    Report("undo it", bigUndo);
    Report("redo it", bigRedo);

    // Every block at once: each side's lines copied once, however many blocks.
    std::vector<TTimes> allCopy, allUndo, allRedo;
    for (int i = 0; i < runs; ++i) {
        TEditSession session(loaded);
        allCopy.push_back(Time([&] { session.CopyAllDifferences(TSide::Right); }));
        allUndo.push_back(Time([&] { session.Undo(); }));
        allRedo.push_back(Time([&] { session.Redo(); }));
    }
    std::printf("blocks: %zu\n", loaded->Rows().Blocks().Count());
    Report("copy all differences across", allCopy);
    Report("undo it", allUndo);
    Report("redo it", allRedo);

    std::vector<TTimes> read, save;
    for (int i = 0; i < runs; ++i) {
        read.push_back(Time([&] { LoadTextLines(l); }));
        save.push_back(Time([&] {
            SaveTextLines(out, TLineSource(loaded->Rows().Lines(TSide::Left)), loaded->File(TSide::Left).Format);
        }));
    }
    Report("read the left file", read);
    Report("save the left file", save);
    std::filesystem::remove_all(dir);
}
