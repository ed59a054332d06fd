// Times matching a pair again under each match switch without reading it:
//   rematch_bench LEFT RIGHT [RUNS]
// First the document as the window drives it: the pair opened, then each
// switch turned on (its first time: a new match key over the lines already
// read), turned off again (the comparison kept) and F5 on the files as they
// are. Then the parts of a switch turned on, each alone on the same lines:
// the ids under the switch (afresh, and through those of no switch), the
// alignment with those ids, the rows and their blocks. Medians of RUNS runs (3), wall and processor time in ms.
#include "Timing.h"
#include "compare/ComparisonRows.h"
#include "document/CompareDocument.h"
#include "engine/LineIds.h"
#include "engine/LineComparer.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace zw;

using bench::Time;
using bench::TTimes;

struct TSwitch {
    const char* Name;
    TMatchOptions Options;
};

std::vector<TSwitch> Switches()
{
    std::vector<TSwitch> all;
    const auto with = [&](const char* name, auto set) {
        TMatchOptions o;
        set(o);
        all.push_back({name, o});
    };
    with("-i", [](TMatchOptions& o) { o.IgnoreCase = true; });
    with("-B", [](TMatchOptions& o) { o.IgnoreBlankLines = true; });
    with("trailing", [](TMatchOptions& o) { o.Whitespace = TWhitespaceRule::IgnoreTrailing; });
    with("-b", [](TMatchOptions& o) { o.Whitespace = TWhitespaceRule::IgnoreChange; });
    with("-w", [](TMatchOptions& o) { o.Whitespace = TWhitespaceRule::IgnoreAll; });
    with("readable", [](TMatchOptions& o) { o.Placement = TPlacement::Readable; });
    return all;
}

void Row(const char* what, const char* sw, const std::vector<TTimes>& times)
{
    const TTimes t = bench::Median(times);
    std::printf("%-22s %-9s %9.1f %9.1f\n", what, sw, t.Wall, t.Cpu);
}

void Compare(TCompareDocument& doc, const std::u16string& l, const std::u16string& r)
{
    if (!doc.Compare(l, r))
        throw std::runtime_error("the pair cannot be compared");
    doc.WaitForComparison();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: rematch_bench LEFT RIGHT [RUNS]\n");
        return 2;
    }
    const std::u16string left = std::filesystem::path(argv[1]).u16string();
    const std::u16string right = std::filesystem::path(argv[2]).u16string();
    const int runs = argc > 3 ? std::atoi(argv[3]) : 3;
    const std::vector<TSwitch> switches = Switches();

    std::printf("%-22s %-9s %9s %9s\n", "step", "switch", "wall ms", "cpu ms");
    std::vector<TTimes> open;
    std::vector<std::vector<TTimes>> on(switches.size()), off(switches.size()), again(switches.size());
    for (int run = 0; run < runs; ++run) {
        TCompareDocument doc;
        open.push_back(Time([&] { Compare(doc, left, right); }));
        for (size_t k = 0; k < switches.size(); ++k) {
            on[k].push_back(Time([&] {
                doc.SetOptions(switches[k].Options);
                Compare(doc, left, right);
            }));
            off[k].push_back(Time([&] {
                doc.SetOptions({});
                Compare(doc, left, right);
            }));
            again[k].push_back(Time([&] { Compare(doc, left, right); }));
        }
    }
    Row("open the pair", "", open);
    for (size_t k = 0; k < switches.size(); ++k) {
        Row("switch on, first time", switches[k].Name, on[k]);
        Row("switch back off", switches[k].Name, off[k]);
        Row("F5, files unchanged", switches[k].Name, again[k]);
    }

    // The parts, on the lines the document read.
    TCompareDocument doc;
    Compare(doc, left, right);
    const TComparisonRows& read = doc.Comparison()->Rows();
    const auto l = read.SharedLines(TSide::Left), r = read.SharedLines(TSide::Right);
    std::printf("\nparts of a switch turned on, %zu and %zu lines\n", l->Count(), r->Count());
    const LineIds exact = InternLines(*l, *r);
    std::vector<TSwitch> parts{{"none", {}}};
    parts.insert(parts.end(), switches.begin(), switches.end());
    for (const TSwitch& s : parts) {
        std::vector<TTimes> intern, through, align, rows;
        for (int run = 0; run < runs; ++run) {
            intern.push_back(Time([&] {
                (void)(s.Options.Exact() ? InternLines(*l, *r) : InternLines(*l, *r, s.Options));
            }));
            through.push_back(Time([&] { (void)InternLines(exact, *l, *r, s.Options); }));
            TLineAlignment alignment;
            align.push_back(Time([&] { alignment = AlignLines(*l, *r, s.Options); }));
            rows.push_back(Time([&] { TComparisonRows made(l, r, std::move(alignment), s.Options); }));
        }
        Row("  ids under it", s.Name, intern);
        Row("  ids through exact ids", s.Name, through);
        Row("  aligned (with ids)", s.Name, align);
        Row("  rows and blocks", s.Name, rows);
    }
    return 0;
}
