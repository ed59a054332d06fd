// Benchmarks of the comparison engine against `diff --minimal` on the same
// generated file pairs. Each measurement runs in a child process so its peak
// resident memory (getrusage) is its own; inside the child the heap is also
// counted, which gives the engine's own working memory.
//
//   zwbench [--full] [--keep DIR] [--zwilix PATH]
//   zwbench --export-table [--runs N] [--keep DIR] [--zwilix PATH]
//   zwbench --pairs-only --keep DIR
//   zwbench --options-table [--runs N] [--keep DIR]
//   zwbench --merge-table [--runs N] [--keep DIR] [--zwilix PATH]
//
// --full adds the 1,000,000-line pair with 20% edited (diff --minimal needs
// minutes there); --keep writes the files to DIR and leaves them; --zwilix
// names the headless program to time end to end (zwilix --export OUT L R).
// --export-table times the headless program, its export and its unified
// diff, against its peers (diff, diff -u, git diff --no-index, diff
// --minimal) side by side in one run, on generated pairs of 100,000, 1M and
// 4M lines with 1% edited, 1M with 20% and a real history pair (the test
// fixtures' earlier versions against their later ones): each round runs
// every program once, in an order reversed every other round, and the table
// gives medians of the rounds (wall time), the largest peak resident memory,
// the ratios the program must stay within and the machine's load. With
// --full, diff --minimal is timed on the 20% pair too (minutes).
// --huge-pair DIR MB writes a pair of about MB megabytes each (bench/huge.sh).
// --pairs-only writes that table's pairs and a pair of 10-line files to DIR
// and stops (for timing the window, bench/wine-start.sh).
// --options-table times the aligning of lines read into line stores
// (interning and alignment) under -w, -b and -i beside no switch, on the
// 1,000,000-line pairs, with `diff` under the same switch for memory.
// --merge-table times zwilix --merge against git merge-file -p on three
// versions of 1,000,000 lines (1% edited on each side), side by side.

#include "SourceGen.h"
#include "engine/CharComparer.h"
#include "engine/CharDiffCache.h"
#include "engine/LineComparer.h"
#include "engine/LineIds.h"
#include "engine/MatchOptions.h"
#include "base/LineStore.h"
#include "base/Strings.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <ctime>
#include <new>
#include <string>
#include <vector>

// ---- heap accounting -------------------------------------------------------

namespace {
// Bytes now held through the replaced operators below, and the highest value seen. A measurement
// copies gHeapNow into a local base, sets gHeapPeak to that base, runs its work and reports
// gHeapPeak - base, so blocks that were live beforehand do not count.
std::size_t gHeapNow = 0;
std::size_t gHeapPeak = 0;

// Common body of the replaced operator new forms. Memory that library code takes straight from
// malloc, such as stdio buffers, does not pass through here and is not counted.
void* Allocate(std::size_t size)
{
    // operator new must return a distinct non-null pointer even for size 0, while malloc(0) may
    // return null, so 0 becomes 1.
    void* p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    // The usable size, not the requested one, is added. Release can ask malloc for the same figure
    // from the pointer alone, so what is added for a block is exactly what is subtracted later,
    // with no size header of our own.
    gHeapNow += malloc_usable_size(p);
    gHeapPeak = std::max(gHeapPeak, gHeapNow);
    return p;
}

// Counterpart of Allocate. The size has to be read before free, since the block may not be queried
// afterwards; null is accepted because deleting a null pointer is allowed.
void Release(void* p) noexcept
{
    if (!p)
        return;
    gHeapNow -= malloc_usable_size(p);
    std::free(p);
}
} // namespace

// These replace the global operators for the whole program, so the containers of the engine and of
// the benchmark are counted alike. The new and delete forms must stay replaced together: Release
// subtracts a size that Allocate must have added. The over-aligned forms are not replaced, so such
// blocks are not counted.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        // Allocate signals failure by throwing, but this form is noexcept and must report it as
        // null; letting the exception out would end the program.
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept { return operator new(size, t); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
// The size the compiler passes is ignored: it is the requested size, which can be smaller than the
// usable size that was added to the counter.
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }

namespace zw::bench {
namespace {

using Clock = std::chrono::steady_clock;

// Wall time since from, on the steady clock, so an adjustment of the system time during a run
// cannot distort it.
double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }
// Binary megabytes, to match ru_maxrss / 1024 in RunChild: 1,572,864 bytes give 1.5.
double Mb(std::size_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

// ---- the child: one method on one pair -------------------------------------

// The generated files are ASCII with LF line ends.
std::unique_ptr<TStringList> ReadLines(const std::string& path)
{
    std::string text;
    // A file that cannot be opened is not reported; the result is then an empty list.
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[1 << 16];
        std::size_t got;
        while ((got = std::fread(buf, 1, sizeof buf, f)) > 0)
            text.append(buf, got);
        std::fclose(f);
    }
    auto list = std::make_unique<TStringList>();
    // One slot per LF plus one for a last line without an LF, so that growing the list does not
    // add to the heap figures or the reading time.
    list->Reserve(static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        // Each byte is widened to one UTF-16 unit without decoding, which is right only because
        // the files are ASCII.
        list->Add(std::u16string(text.begin() + static_cast<std::ptrdiff_t>(start),
                                 text.begin() + static_cast<std::ptrdiff_t>(end)));
        // Steps over the LF. For "a\nb\n" the starts are 0, 2 and 4; 4 equals the size and ends
        // the loop, so a final LF does not add an empty line.
        start = end + 1;
    }
    return list;
}

// Processor time of the whole process, summed over its threads. It can therefore exceed the wall
// time of the same stretch when work runs in parallel.
double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// These names travel in both directions between parent and child: as an argument that ParseMethod
// reads back, and in the child's result line. There the parent reads the name with %31s, so it
// must contain no spaces and at most 31 characters.
const char* MethodName(AlignMethod m)
{
    switch (m) {
    case AlignMethod::Auto: return "auto";
    case AlignMethod::Table: return "table";
    case AlignMethod::Levels: return "levels";
    case AlignMethod::Banded: return "banded";
    case AlignMethod::FullWidth: return "fullwidth";
    }
    return "?";
}

AlignMethod ParseMethod(const std::string& s)
{
    // Searches by MethodName, so the spellings exist in one place. A new method needs an entry in
    // this list as well as a case in the switch; an unknown name falls back to Auto, which would
    // quietly measure the wrong method.
    for (AlignMethod m : {AlignMethod::Auto, AlignMethod::Table, AlignMethod::Levels, AlignMethod::Banded,
                          AlignMethod::FullWidth})
        if (s == MethodName(m))
            return m;
    return AlignMethod::Auto;
}

// Prints: read intern align compare alignHeap compareHeap method distance
// records compareCpu.
int ChildLines(const std::string& method, const std::string& left, const std::string& right)
{
    // Runs inside a process of its own, started by MeasureCase. Reading is timed apart, because
    // the comparison figures are meant to start from lines already in memory.
    auto t = Clock::now();
    const auto a = ReadLines(left);
    const auto b = ReadLines(right);
    const double read = Seconds(t);
    const AlignOptions options{ParseMethod(method)};
    AlignReport report;

    // Taken after reading, so the two input lists are left out of the working memory. The peak is
    // lowered to the base because reading may have pushed it higher.
    std::size_t base = gHeapNow;
    gHeapPeak = base;
    t = Clock::now();
    double intern = 0;
    {
        // The ids live in this inner scope so that they are freed before the second measurement
        // begins. The clock and the heap base were set before interning, so align and alignHeap
        // include it, and intern is the part of align spent on it.
        const LineIds ids = InternLines(*a, *b);
        intern = Seconds(t);
        // The steps themselves are dropped; what is kept is the report, with the method that
        // actually ran (of interest for Auto) and the distance.
        AlignSequences(ids.First, ids.Second, options, &report);
    }
    const double align = Seconds(t);
    const std::size_t alignHeap = gHeapPeak - base;

    // Second measurement, with a new base: CompareLines starts again from the lines and does not
    // use the ids computed above, so its time and memory stand for a complete comparison.
    base = gHeapNow;
    gHeapPeak = base;
    t = Clock::now();
    const double cpu = CpuSeconds();
    std::size_t records = 0;
    {
        const TLineDiffList diffs = CompareLines(*a, *b, options);
        // The count is taken inside the scope, so the measured time also covers freeing the
        // records.
        records = diffs.size();
    }
    const double compare = Seconds(t), compareCpu = CpuSeconds() - cpu;
    const std::size_t compareHeap = gHeapPeak - base;
    // One line of ten fields separated by blanks. MeasureCase reads them back with sscanf in this
    // order and demands exactly ten, so a change here needs the same change there.
    std::printf("%.4f %.4f %.4f %.4f %.1f %.1f %s %lld %zu %.4f\n", read, intern, align, compare, Mb(alignHeap),
                Mb(compareHeap), MethodName(report.Method), static_cast<long long>(report.Distance), records,
                compareCpu);
    return 0;
}

TLineStore ReadStore(const std::string& path)
{
    TLineStore store;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[1 << 16];
        std::size_t got;
        // Pieces end every 65,536 bytes wherever that falls, so a line may be split over two
        // calls. The store is closed only after the last piece.
        while ((got = std::fread(buf, 1, sizeof buf, f)) > 0)
            store.AppendText(std::string_view(buf, got));
        std::fclose(f);
    }
    store.Close();
    store.Trim();
    return store;
}

TMatchOptions ParseSwitch(const std::string& s)
{
    // The default options stand for no switch. OptionsTable passes the word "none" for that, which
    // matches no branch, as does any other unknown text.
    TMatchOptions options;
    if (s == "-w")
        options.Whitespace = TWhitespaceRule::IgnoreAll;
    else if (s == "-b")
        options.Whitespace = TWhitespaceRule::IgnoreChange;
    else if (s == "-Z")
        options.Whitespace = TWhitespaceRule::IgnoreTrailing;
    else if (s == "-i")
        options.IgnoreCase = true;
    return options;
}

// Prints: read align alignHeap steps alignCpu intern.
int ChildOptions(const std::string& flag, const std::string& left, const std::string& right)
{
    auto t = Clock::now();
    const TLineStore a = ReadStore(left), b = ReadStore(right);
    const double read = Seconds(t);
    const TMatchOptions options = ParseSwitch(flag);
    t = Clock::now();
    // Run for its time alone: the result is a temporary that dies at the end of the statement. It
    // comes before the heap base is taken, so it does not appear in the memory figure, and
    // AlignLines below is timed from the line stores again.
    InternLines(a, b, options);
    const double intern = Seconds(t);
    const std::size_t base = gHeapNow;
    gHeapPeak = base;
    t = Clock::now();
    const double cpu = CpuSeconds();
    const TLineAlignment steps = AlignLines(a, b, options);
    const double align = Seconds(t), alignCpu = CpuSeconds() - cpu;
    // The steps are still alive here, but the peak is what counts, not the current heap. The six
    // fields must keep the order of the sscanf in OptionsTable.
    std::printf("%.4f %.4f %.1f %zu %.4f %.4f\n", read, align, Mb(gHeapPeak - base), steps.Steps.size(), alignCpu,
                intern);
    return 0;
}

// ---- the parent ------------------------------------------------------------

struct Run {
    bool Ok = false;
    double Wall = 0;
    double Cpu = 0;
    double MaxRssMb = 0;
    int Code = -1;  // the exit code, when the child exited
    std::string Out;
};

// Starts args[0] with the arguments that follow, waits for it and returns its times, peak memory
// and exit code. With keepOutput its standard output is collected in Out and its standard error
// still reaches the terminal; without it both go to /dev/null, so that printing to a terminal is
// not part of the time.
Run RunChild(const std::vector<std::string>& args, bool keepOutput)
{
    Run r;
    int pipeFd[2];
    if (pipe(pipeFd) != 0)
        return r;
    // The wall time starts before fork and stops after wait4, so it includes starting the program
    // and its exit.
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeFd[0]);
        if (keepOutput) {
            // Descriptor 1 now refers to the pipe; the original descriptor is closed below, since
            // the program to be run has no use for it.
            dup2(pipeFd[1], 1);
        } else {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
        }
        close(pipeFd[1]);
        std::vector<char*> argv;
        // execv wants mutable pointers. They point into args, which the child has in its own copy
        // of memory until execv replaces it, and the array must end with a null pointer.
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        // execv does not search PATH, which is why the callers give full paths such as
        // /usr/bin/diff and the path of this program itself.
        execv(argv[0], argv.data());
        // Reached only when execv failed. _exit rather than exit, because the child holds a copy
        // of the parent's unflushed stdio buffers and would print them a second time; 127 then
        // counts as not Ok.
        _exit(127);
    }
    // The parent must give up its own write end: while it stays open, read never sees the end of
    // the pipe and the loop below would hang.
    close(pipeFd[1]);
    char buf[4096];
    ssize_t got;
    // The pipe is emptied before waiting. A child that prints more than the pipe holds blocks
    // until someone reads, so waiting first could wait for ever. Without keepOutput the child
    // closes its end at once and this loop ends immediately.
    while ((got = read(pipeFd[0], buf, sizeof buf)) > 0)
        r.Out.append(buf, static_cast<std::size_t>(got));
    close(pipeFd[0]);
    int status = 0;
    struct rusage usage {};
    // wait4 gives the usage of this one child. getrusage with RUSAGE_CHILDREN would give the
    // largest peak of the children so far, so a small program measured after a large one would
    // show the large one's memory.
    wait4(pid, &status, 0, &usage);
    r.Wall = Seconds(start);
    r.Cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
            static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    // Linux reports ru_maxrss in kilobytes, so 204,800 becomes 200 MB.
    r.MaxRssMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    // diff exits with 1 when the files differ.
    r.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.Ok = r.Code == 0 || r.Code == 1;
    return r;
}

// The path under which this program starts itself again for the child modes; FindZwilix also
// searches relative to it.
std::string SelfPath()
{
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    // readlink does not end the text with a zero, so the string is built from the returned length.
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string("zwbench");
}

// One file pair of the main table, with the methods to run on it in order. EndToEnd adds a row for
// the headless program.
struct Case {
    std::string Name;
    std::string Left, Right;
    std::vector<AlignMethod> Methods;
    bool EndToEnd = false;
};

void PrintHeader()
{
    std::printf("%-15s %-18s %8s %8s %7s %7s %8s %8s  %s\n", "pair", "program", "wall s", "cpu s", "x diff",
                "x diff", "peak MB", "work MB", "notes");
    std::printf("%-15s %-18s %8s %8s %7s %7s %8s %8s\n", "", "", "", "", "(wall)", "(cpu)", "", "");
    std::printf("%s\n", std::string(118, '-').c_str());
}

// Prints the rows of one pair. diff runs first because the ratios of the later rows divide by its
// times.
void MeasureCase(const Case& c, const std::string& self, const std::string& zwilix, const std::string& dir)
{
    const Run diff = RunChild({"/usr/bin/diff", "--minimal", c.Left, c.Right}, false);
    std::printf("%-15s %-18s %8.3f %8.3f %7s %7s %8.1f %8s  %s\n", c.Name.c_str(), "diff --minimal", diff.Wall,
                diff.Cpu, "1.00", "1.00", diff.MaxRssMb, "-", diff.Ok ? "reads, compares, prints" : "FAILED");
    std::fflush(stdout);
    for (AlignMethod m : c.Methods) {
        // The engine is measured by starting this same program in its child-lines mode, so that
        // each method gets a process, and thus a peak resident memory, of its own.
        const Run r = RunChild({self, "child-lines", MethodName(m), c.Left, c.Right}, true);
        double read = 0, intern = 0, align = 0, compare = 0, alignMb = 0, compareMb = 0, cpu = 0;
        char chosen[32] = "?";
        long long distance = 0;
        std::size_t records = 0;
        // A child that ended badly or printed a partial line leaves some of the values unset; such
        // a method gets a FAILED row and the others still run.
        if (!r.Ok || std::sscanf(r.Out.c_str(), "%lf %lf %lf %lf %lf %lf %31s %lld %zu %lf", &read, &intern, &align,
                                 &compare, &alignMb, &compareMb, chosen, &distance, &records, &cpu) != 10) {
            std::printf("%-15s %-18s FAILED\n", c.Name.c_str(), MethodName(m));
            continue;
        }
        char program[64];
        std::snprintf(program, sizeof program, "Compare %s", MethodName(m));
        char notes[200];
        std::snprintf(notes, sizeof notes, "%s D=%lld; align %.3f s (intern %.3f) %.1f MB; read %.2f s", chosen,
                      distance, align, intern, alignMb, read);
        // The times are the child's own, of CompareLines alone, not the Run's, which would include
        // reading and the separate alignment pass. The peak MB column is of the whole child
        // process.
        std::printf("%-15s %-18s %8.3f %8.3f %7.2f %7.2f %8.1f %8.1f  %s\n", c.Name.c_str(), program, compare, cpu,
                    compare / diff.Wall, cpu / diff.Cpu, r.MaxRssMb, compareMb, notes);
        std::fflush(stdout);
    }
    if (c.EndToEnd) {
        if (zwilix.empty()) {
            std::printf("%-15s %-18s (no headless zwilix program found)\n", c.Name.c_str(), "zwilix --export");
        } else {
            const Run r = RunChild({zwilix, "--export", dir + "/export.out", c.Left, c.Right}, false);
            std::printf("%-15s %-18s %8.3f %8.3f %7.2f %7.2f %8.1f %8s  %s\n", c.Name.c_str(), "zwilix --export",
                        r.Wall, r.Cpu, r.Wall / diff.Wall, r.Cpu / diff.Cpu, r.MaxRssMb, "-",
                        r.Ok ? "read, compare, rows, widths, export" : "FAILED");
        }
        std::fflush(stdout);
    }
}

// Processor time, the best of some runs: the machine may be shared.
template <class F>
double BestOf(int runs, F f)
{
    // Larger than any real run, so the first result replaces it. The minimum is kept because other
    // load on the machine can add to a run's time but hardly take from it.
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        const double t = CpuSeconds();
        f();
        best = std::min(best, CpuSeconds() - t);
    }
    return best;
}

// Compares single long lines. Unlike the line measurements this runs in the benchmark process
// itself and uses its heap counters directly; the fixed seed gives the same texts on every run.
void MeasureCharacters()
{
    Rng rng(65534);
    const std::string base = LongLine(rng, 65534);
    std::string edited = EditChars(rng, base, 10);
    // Editing can lengthen the text, so it is cut back to the 65,534 units that the heading
    // states; a shorter result stays as it is.
    edited.resize(std::min<std::size_t>(edited.size(), 65534));
    const std::string other = LongLine(rng, 65534);
    const std::u16string a(base.begin(), base.end()), b(edited.begin(), edited.end()), c(other.begin(), other.end());

    std::printf("\n%-36s %-12s %10s %10s  %s\n", "character pair (65,534 units each)", "method", "cpu ms", "work MB",
                "notes");
    std::printf("%s\n", std::string(100, '-').c_str());
    struct Pair {
        const char* Name;
        const std::u16string* First;
        const std::u16string* Second;
    } pairs[] = {{"1% of characters edited", &a, &b}, {"unrelated text", &a, &c}};
    for (const Pair& p : pairs) {
        for (AlignMethod m : {AlignMethod::Auto, AlignMethod::Levels, AlignMethod::Banded, AlignMethod::FullWidth}) {
            // Both pairs have different texts, so it is the address test that decides: Levels is
            // skipped for the second pair only. The loop variable has to remain a reference, since
            // a copy would never have the address of pairs[0].
            if (m == AlignMethod::Levels && p.First != p.Second && &p != &pairs[0])
                continue;  // quadratic in a distance of 76,000: about 20 s
            AlignReport report;
            const std::size_t base = gHeapNow;
            gHeapPeak = base;
            // Five runs, of which the smallest time is shown; the heap peak is the highest of the
            // five and the report is that of the last.
            const double t = BestOf(5, [&] { CompareChars(*p.First, *p.Second, {m}, &report); });
            std::printf("%-36s %-12s %10.2f %10.1f  ran %s, D=%lld\n", p.Name, MethodName(m), t * 1000,
                        Mb(gHeapPeak - base), MethodName(report.Method), static_cast<long long>(report.Distance));
        }
    }
    TCharDiffCache cache;
    // An untimed first call, so that the five timed ones below ask again for a pair already
    // requested.
    cache.Get(a, c);
    const double hit = BestOf(5, [&] { cache.Get(a, c); });
    // Timed once only: a repeat could be answered from what the first call left in the cache, and
    // the minimum would then hide the cost of deriving the other direction.
    const double mirrored = BestOf(1, [&] { cache.Get(c, a); });
    std::printf("%-36s %-12s %10.2f %10s  the painter's second side of the row\n", "unrelated text, cached", "hit",
                hit * 1000, "-");
    std::printf("%-36s %-12s %10.2f %10s  other direction, derived once\n", "unrelated text, cached", "mirrored",
                mirrored * 1000, "-");
}

std::string FindZwilix(const std::string& self)
{
    // Beside the benchmark in the same build tree.
    const std::string dir = self.substr(0, self.rfind('/'));
    for (const std::string& candidate : {dir + "/../export/zwilix", dir + "/../app/zwilix"}) {
        // The first candidate that exists and has its owner's execute bit wins. An empty result
        // makes the callers print that no program was found, unless --zwilix names one.
        struct stat st {};
        if (stat(candidate.c_str(), &st) == 0 && (st.st_mode & S_IXUSR))
            return candidate;
    }
    return {};
}

// Writes files in a child, so that the children forked later for the
// measurements do not start out with the generator's memory. False, with a
// message, when write fails.
bool WriteInChild(const std::string& dir, const std::function<bool()>& write)
{
    // write runs in the child's copy of memory, so nothing it assigns reaches the caller: success
    // travels only through the exit code. _exit keeps the child from running on into the
    // measurements and from printing the parent's buffered text again.
    if (const pid_t pid = fork(); pid == 0)
        _exit(write() ? 0 : 1);
    else if (pid > 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
            return true;
    }
    std::fprintf(stderr, "cannot write the pairs in %s\n", dir.c_str());
    return false;
}

// Takes the values by copy, so sorting leaves the caller's rounds in their order. Of an even count
// the two middle values are averaged: 1, 2, 3, 4 give 2.5. An empty list gives 0.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// A real history pair: every earlier version among the fixtures' files
// against its later version, each side one file in the same order.
bool WriteHistoryPair(const std::string& fixtures, const std::string& left, const std::string& right)
{
    namespace fs = std::filesystem;
    std::vector<std::string> firsts;
    std::error_code ec;
    // With the error code given, a directory that cannot be opened yields no entries instead of an
    // exception; ec is tested after the loop.
    for (const auto& entry : fs::directory_iterator(fixtures, ec)) {
        const std::string name = entry.path().filename().string();
        // The suffix has six characters, and the length test asks for at least one more in front
        // of it.
        if (name.size() > 6 && name.compare(name.size() - 6, 6, "-1.txt") == 0)
            firsts.push_back(entry.path().string());
    }
    // A directory is listed in no fixed order. Sorting makes the joined files the same on every
    // machine.
    std::sort(firsts.begin(), firsts.end());
    if (ec || firsts.empty())
        return false;
    std::string a, b;
    for (const std::string& first : firsts) {
        // Swaps the suffix: "name-1.txt" becomes "name-2.txt". If that later version cannot be
        // opened, the whole pair fails, since the two sides must cover the same files.
        const std::string second = first.substr(0, first.size() - 6) + "-2.txt";
        std::string x, y;
        for (auto [path, out] : {std::pair{&first, &x}, std::pair{&second, &y}}) {
            std::FILE* f = std::fopen(path->c_str(), "rb");
            if (!f)
                return false;
            char buf[1 << 16];
            std::size_t got;
            while ((got = std::fread(buf, 1, sizeof buf, f)) > 0)
                out->append(buf, got);
            std::fclose(f);
        }
        // Added only once both versions have been read, so the two sides stay in step file by
        // file.
        a += x;
        b += y;
    }
    for (auto [path, text] : {std::pair{&left, &a}, std::pair{&right, &b}}) {
        std::FILE* f = std::fopen(path->c_str(), "wb");
        if (!f || std::fwrite(text->data(), 1, text->size(), f) != text->size()) {
            if (f)
                std::fclose(f);
            return false;
        }
        // Writes are buffered, so a full disk may show only when the file is closed.
        if (std::fclose(f) != 0)
            return false;
    }
    return true;
}

// The text of /proc/loadavg without its line end, so that it fits inside a sentence; empty where
// that file cannot be read.
std::string LoadAverage()
{
    std::string text;
    if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
        char buf[128] = {};
        if (std::fgets(buf, sizeof buf, f))
            text = buf;
        std::fclose(f);
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

// One program of the export table: its command line over a pair, and what
// a round measured of it.
struct Contender {
    std::string Name;
    std::vector<std::string> Args;  // the pair's names come after these
    std::vector<double> Wall, Cpu;
    double Peak = 0;
    bool Ok = true;
};

// 0 stands for "no ratio" when the divisor is 0, which keeps infinities out of the table.
double Ratio(double a, double b) { return b > 0 ? a / b : 0; }

// Generates the pairs, times the programs on each in rounds, then prints one row for each peer.
// Returns 1 when the program is missing or the pairs cannot be written; a missed target or a
// failed contender shows in the table but still returns 0.
int ExportTable(const std::string& dir, const std::string& zwilix, int runs, bool pairsOnly, bool full,
                const std::string& fixtures)
{
    if (zwilix.empty() && !pairsOnly) {
        std::fprintf(stderr, "no headless zwilix program found (--zwilix PATH)\n");
        return 1;
    }
    struct Pair {
        const char* Name;
        std::size_t Lines;  // 0: the history pair
        unsigned Percent;
        bool Switches;      // also timed under -w, -b and -i
    };
    // The order matters: --pairs-only takes the first two. The names "1M 1%" and "4M 1%" are also
    // the keys by which the growth at the end is looked up.
    std::vector<Pair> pairs = {{"100k 1%", 100000, 1, true},
                               {"1M 1%", 1000000, 1, true},
                               {"4M 1%", 4000000, 1, false},
                               {"1M 20%", 1000000, 20, true},
                               {"history", 0, 0, false}};
    if (pairsOnly)  // what the window's benchmarks open
        pairs = {pairs[0], pairs[1]};
    std::printf("generating pairs in %s ...\n", dir.c_str());
    std::fflush(stdout);
    std::vector<std::pair<std::string, std::string>> files;
    for (const Pair& p : pairs) {
        // The base name comes from size and percentage, for example 1000000-1-left.txt. The other
        // tables name their files the same way, so a kept directory can be shared between them.
        const std::string base = dir + "/" + (p.Lines ? std::to_string(p.Lines) + "-" + std::to_string(p.Percent)
                                                      : std::string("history"));
        files.emplace_back(base + "-left.txt", base + "-right.txt");
    }
    if (!WriteInChild(dir, [&] {
            bool ok = true;
            for (size_t i = 0; i < files.size(); ++i) {
                struct stat st {};
                // The right file is the one tested because it is written after the left. When the
                // generator changes, files kept in the directory have to be deleted for the change
                // to show.
                if (stat(files[i].second.c_str(), &st) == 0)
                    continue;  // kept from an earlier run: the same seeds make the same pair
                if (pairs[i].Lines == 0) {
                    ok = ok && WriteHistoryPair(fixtures, files[i].first, files[i].second);
                    continue;
                }
                // The same seeds as the main table: the same pairs.
                Rng rng(0x5A17 + pairs[i].Lines * 100 + pairs[i].Percent);
                const Lines left = SourceLike(rng, pairs[i].Lines);
                ok = ok && WriteLines(files[i].first, left) &&
                     WriteLines(files[i].second, EditLines(rng, left, pairs[i].Percent));
            }
            Rng rng(10);
            const Lines small = SourceLike(rng, 10);
            ok = ok && WriteLines(dir + "/10-1-left.txt", small) && WriteLines(dir + "/10-1-right.txt", EditLines(rng, small, 10));
            return ok;
        }))
        return 1;
    if (pairsOnly)
        return 0;
    const long cores = sysconf(_SC_NPROCESSORS_ONLN);
    const std::string loadBefore = LoadAverage();
    std::printf("%d rounds on %ld cores; load average (1, 5, 15 min) at the start: %s.\n"
                "Each round runs every program once on the pair, in turn, the order reversed every other round.\n"
                "s: median wall time of the rounds; MB: largest peak resident memory of a round (getrusage);\n"
                "cpu/wall: zwilix's processor time over its wall time (above 1: more than one core at work).\n"
                "x: zwilix's median over the peer's. targets: --export and -u <= 1.0x diff (diff -u) on the 1%%\n"
                "pairs, <= 1.0x git diff --no-index on every pair, memory <= 1.0x diff's; under a switch\n"
                "<= 1.2x zwilix's own plain run; from 1M to 4M lines at 1%% at most 4.4x the time.\n\n",
                runs, cores, loadBefore.c_str());
    std::printf("%-8s %-20s %8s %8s %8s  %-20s %8s %8s %7s %7s  %s\n", "pair", "zwilix", "s", "MB", "cpu/wall",
                "peer", "peer s", "peer MB", "x time", "x MB", "targets");
    std::printf("%s\n", std::string(128, '-').c_str());
    // Filled on each pair's pass without a switch, which comes first in switches, and read on the
    // -w, -b and -i passes.
    std::map<std::string, double> plain;  // zwilix --export's median by pair
    const std::string out = dir + "/export.out";
    for (size_t i = 0; i < files.size(); ++i) {
        const Pair& p = pairs[i];
        const bool heavy = p.Percent >= 20;
        std::vector<const char*> switches{""};
        if (p.Switches)
            switches.insert(switches.end(), {"-w", "-b", "-i"});
        for (const char* sw : switches) {
            std::vector<Contender> all;
            // Adds a contender, putting the current switch into both its name and its command. It
            // goes directly after the program, giving zwilix -w --export OUT, because anything
            // later could separate --export from its file name or follow the pair's names.
            const auto add = [&](std::string name, std::vector<std::string> args) {
                if (*sw) {
                    name += std::string(" ") + sw;
                    args.insert(args.begin() + 1, sw);
                }
                all.push_back({std::move(name), std::move(args)});
            };
            add("zwilix --export", {zwilix, "--export", out});
            if (!*sw)
                add("zwilix -u", {zwilix, "-u"});
            add("diff", {"/usr/bin/diff"});
            if (!*sw) {
                add("diff -u", {"/usr/bin/diff", "-u"});
                add("git diff --no-index", {"/usr/bin/git", "diff", "--no-index", "--no-color", "--no-ext-diff"});
                // Minutes on the heavily edited pair: only when asked for.
                if (!heavy || full)
                    add("diff --minimal", {"/usr/bin/diff", "--minimal"});
            }
            for (int k = 0; k < runs; ++k) {
                for (size_t j = 0; j < all.size(); ++j) {
                    // Odd rounds walk the list backwards: with six programs, j = 0 is the sixth. A
                    // slow drift in the machine's load then does not always favour the same
                    // position.
                    Contender& c = all[k % 2 ? all.size() - 1 - j : j];
                    std::vector<std::string> args = c.Args;
                    args.push_back(files[i].first);
                    args.push_back(files[i].second);
                    const Run r = RunChild(args, false);
                    // One failed round marks the contender as failed for good; its numbers are
                    // still collected and the verdict is overwritten below.
                    c.Ok = c.Ok && r.Ok;
                    c.Wall.push_back(r.Wall);
                    c.Cpu.push_back(r.Cpu);
                    c.Peak = std::max(c.Peak, r.MaxRssMb);
                }
            }
            // Looks a contender up by the name that add built, switch included. The pointers stay
            // valid because nothing is added to all after the rounds have begun.
            const auto find = [&](const std::string& name) -> const Contender* {
                for (const Contender& c : all)
                    if (c.Name == name + (*sw ? std::string(" ") + sw : std::string()))
                        return &c;
                return nullptr;
            };
            for (const std::string zwName : {"zwilix --export", "zwilix -u"}) {
                const Contender* zw = find(zwName);
                // Under a switch zwilix -u was not added, so only the export is reported there.
                if (!zw)
                    continue;
                const double zwWall = Median(zw->Wall);
                const double cpuWall = Ratio(Median(zw->Cpu), zwWall);
                if (!*sw && zwName == "zwilix --export")
                    plain[p.Name] = zwWall;
                const bool unified = zwName == "zwilix -u";
                std::vector<std::string> peers;
                if (*sw)
                    peers = {"diff"};
                else if (unified)
                    peers = {"diff -u", "git diff --no-index", "diff --minimal"};
                else
                    peers = {"diff", "git diff --no-index", "diff --minimal"};
                bool first = true;
                for (const std::string& peerName : peers) {
                    const Contender* peer = find(peerName);
                    std::string verdict;
                    // diff --minimal is the peer that can be missing: it is left out on the 20%
                    // pair unless --full is given. Its row then shows dashes.
                    if (!peer) {
                        verdict = "(--full)";
                    } else {
                        const double x = Ratio(zwWall, Median(peer->Wall));
                        const double xMb = Ratio(zw->Peak, peer->Peak);
                        if (*sw) {
                            // Under a switch the target is relative to zwilix itself: 0.33 s
                            // against 0.30 s plain is 1.10x and met, 0.39 s is 1.30x and missed.
                            // The ratio to diff is still printed in its column.
                            const double own = Ratio(zwWall, plain[p.Name]);
                            char buf[80];
                            std::snprintf(buf, sizeof buf, "%.2fx plain: %s", own, own <= 1.2 ? "met" : "MISSED");
                            verdict = buf;
                        } else if (peerName == "git diff --no-index") {
                            verdict = x <= 1.0 ? "met" : "MISSED";
                        } else if (peerName != "diff --minimal" && !heavy) {
                            verdict = x <= 1.0 ? "met" : "MISSED";
                            if (peerName == "diff")
                                verdict += xMb <= 1.0 ? ", memory met" : ", memory MISSED";
                        }
                        // Comes last so that it replaces a target verdict, which means nothing
                        // when either program failed.
                        if (!zw->Ok || !peer->Ok)
                            verdict = "FAILED";
                    }
                    char zwCols[64] = "", peerCols[80] = "";
                    // zwilix's own figures appear in the first of its rows only; the blanks in the
                    // others have the same widths, so the peer columns stay aligned.
                    if (first)
                        std::snprintf(zwCols, sizeof zwCols, "%8.3f %8.1f %8.2f", zwWall, zw->Peak, cpuWall);
                    else
                        std::snprintf(zwCols, sizeof zwCols, "%8s %8s %8s", "", "", "");
                    if (peer)
                        std::snprintf(peerCols, sizeof peerCols, "%8.3f %8.1f %7.2f %7.2f", Median(peer->Wall),
                                      peer->Peak, Ratio(zwWall, Median(peer->Wall)), Ratio(zw->Peak, peer->Peak));
                    else
                        std::snprintf(peerCols, sizeof peerCols, "%8s %8s %7s %7s", "-", "-", "-", "-");
                    std::printf("%-8s %-20s %s  %-20s %s  %s\n", first ? p.Name : "", first ? zw->Name.c_str() : "",
                                zwCols, peer ? peer->Name.c_str() : peerName.c_str(), peerCols, verdict.c_str());
                    first = false;
                }
            }
            std::fflush(stdout);
        }
    }
    if (plain.count("1M 1%") && plain.count("4M 1%")) {
        // The exponent is the power of the line count by which time grows: 4.0x gives 1.00, the
        // limit of 4.4x gives about 1.07, and a quadratic program would show 16x and 2.00.
        const double growth = Ratio(plain["4M 1%"], plain["1M 1%"]);
        std::printf("\nzwilix --export from 1M to 4M lines at 1%%: %.2fx the time (exponent %.2f): %s\n", growth,
                    std::log(growth) / std::log(4.0), growth <= 4.4 ? "met (<= 4.4x)" : "MISSED (<= 4.4x)");
    }
    std::printf("load average at the end: %s\n", LoadAverage().c_str());
    return 0;
}

// zwilix --merge against git merge-file -p on three versions of 1,000,000
// lines: BASE, and LOCAL and REMOTE each with 1% edited independently (so
// some edits overlap and conflict). Both write to standard output.
int MergeTable(const std::string& dir, const std::string& zwilix, int runs)
{
    if (zwilix.empty()) {
        std::fprintf(stderr, "no headless zwilix program found (--zwilix PATH)\n");
        return 1;
    }
    const std::string base = dir + "/merge-base.txt", local = dir + "/merge-local.txt",
                      remote = dir + "/merge-remote.txt";
    std::printf("generating three versions of 1,000,000 lines in %s ...\n", dir.c_str());
    std::fflush(stdout);
    if (!WriteInChild(dir, [&] {
            Rng rng(0x3E76E);
            const Lines lines = SourceLike(rng, 1000000);
            // Each side has a generator of its own, so the edits of one do not depend on the
            // other, and both start from the same unchanged lines.
            Rng l(1), r(2);
            return WriteLines(base, lines) && WriteLines(local, EditLines(l, lines, 1)) &&
                   WriteLines(remote, EditLines(r, lines, 1));
        }))
        return 1;
    // Both programs take the files in the order local, base, remote. With -p git writes the result
    // to standard output; without it git would overwrite the local file and the next round would
    // merge something else.
    const std::vector<std::string> peerArgs{"/usr/bin/git", "merge-file", "-p", local, base, remote};
    const std::vector<std::string> zwArgs{zwilix, "--merge", local, base, remote};
    std::printf("%d rounds; each round runs git merge-file -p, then zwilix --merge, on the same files.\n"
                "wall: median of the rounds; peak: the largest peak resident memory of a round (getrusage).\n"
                "targets: wall <= 1.0x git's, peak <= 1.5x git's.\n\n",
                runs);
    std::vector<double> peerWall, zwWall, peerCpu, zwCpu;
    double peerPeak = 0, zwPeak = 0;
    bool ok = true;
    for (int k = 0; k < runs; ++k) {
        const Run peer = RunChild(peerArgs, false);
        const Run zw = RunChild(zwArgs, false);
        // git merge-file returns the number of conflicts, at most 127, and a value of 128 or more
        // for an error, so Ok, which accepts 0 and 1, does not suit it. A child ended by a signal
        // has code -1.
        ok = ok && peer.Code >= 0 && peer.Code < 128 && zw.Ok;
        peerWall.push_back(peer.Wall);
        zwWall.push_back(zw.Wall);
        peerCpu.push_back(peer.Cpu);
        zwCpu.push_back(zw.Cpu);
        peerPeak = std::max(peerPeak, peer.MaxRssMb);
        zwPeak = std::max(zwPeak, zw.MaxRssMb);
    }
    // Once more with the results kept: how alike they are.
    const Run peer = RunChild(peerArgs, true), zw = RunChild(zwArgs, true);
    const auto conflicts = [](const std::string& out) {
        size_t n = 0;
        // Counts opening conflict markers at the start of a line. Moving one past each hit keeps
        // the search from finding the same marker again.
        for (size_t at = 0; (at = out.find("\n<<<<<<< ", at)) != std::string::npos; ++at)
            ++n;
        return n;
    };
    const double pw = Median(peerWall), zww = Median(zwWall);
    std::printf("%-22s %9s %9s %9s %9s %8s %8s  %s\n", "files", "git s", "zwilix s", "x wall", "git MB", "zw MB",
                "x peak", "targets");
    std::printf("%s\n", std::string(100, '-').c_str());
    const double pc = Median(peerCpu), zc = Median(zwCpu);
    char verdict[80];
    // With wall medians of 0.9 s against git's 1.0 s and peaks of 280 MB against 200 MB, both are
    // met, as the limit for the peak is 1.5 x 200 = 300 MB.
    std::snprintf(verdict, sizeof verdict, "%s, %s", zww <= pw ? "wall met" : "wall MISSED",
                  zwPeak <= 1.5 * peerPeak ? "peak met" : "peak MISSED");
    std::printf("%-22s %9.3f %9.3f %9.2f %9.1f %8.1f %8.2f  %s\n", "1M lines, 1% each side", pw, zww, zww / pw,
                peerPeak, zwPeak, zwPeak / peerPeak, ok ? verdict : "FAILED");
    // zwilix reads the three files and aligns the two sides on threads of
    // their own: its processor time, for what the wall time costs.
    std::printf("%-22s %9.3f %9.3f %9.2f  (processor seconds, medians)\n", "", pc, zc, zc / pc);
    std::printf("\nconflicts: git %zu, zwilix %zu; results %s (%zu and %zu bytes)\n", conflicts(peer.Out),
                conflicts(zw.Out), peer.Out == zw.Out ? "byte for byte the same" : "differ", peer.Out.size(),
                zw.Out.size());
    return ok ? 0 : 1;
}

// Measures each pair under each switch with this program's child-options mode and with diff in
// turn. It returns 0 whatever the verdicts; 1 means the pairs could not be written.
int OptionsTable(const std::string& dir, int runs)
{
    struct Pair {
        const char* Name;
        std::size_t Lines;
        unsigned Percent;
    };
    const Pair pairs[] = {{"1M 1%", 1000000, 1}, {"1M 20%", 1000000, 20}};
    std::printf("generating pairs in %s ...\n", dir.c_str());
    std::fflush(stdout);
    std::vector<std::pair<std::string, std::string>> files;
    for (const Pair& p : pairs) {
        const std::string base = dir + "/" + std::to_string(p.Lines) + "-" + std::to_string(p.Percent);
        files.emplace_back(base + "-left.txt", base + "-right.txt");
    }
    if (!WriteInChild(dir, [&] {
            bool ok = true;
            for (size_t i = 0; i < files.size(); ++i) {
                // The same seeds as the other tables: the same pairs.
                Rng rng(0x5A17 + pairs[i].Lines * 100 + pairs[i].Percent);
                const Lines left = SourceLike(rng, pairs[i].Lines);
                ok = ok && WriteLines(files[i].first, left) &&
                     WriteLines(files[i].second, EditLines(rng, left, pairs[i].Percent));
            }
            return ok;
        }))
        return 1;
    std::printf("%d rounds. align: lines in line stores to rows (interning and alignment), median wall time,\n"
                "and processor time (cpu s; x none compares these, steadier on a shared machine); intern: the\n"
                "interning alone; x none: over the same pair without a switch; peak: largest peak resident memory\n"
                "of a round (the process reads both files into line stores, then aligns); diff: `diff` with the\n"
                "same switch. targets: align <= 1.2x none, peak <= 1.5x diff's.\n\n",
                runs);
    std::printf("%-7s %-6s %8s %8s %8s %7s %8s %8s %8s %7s  %s\n", "pair", "switch", "align s", "cpu s", "intern",
                "x none", "zw MB", "diff s", "diff MB", "x peak", "targets");
    std::printf("%s\n", std::string(108, '-').c_str());
    const std::string self = SelfPath();
    for (size_t i = 0; i < files.size(); ++i) {
        double none = 0;
        // "none" has to come first: its processor time is the divisor for the three switches after
        // it.
        for (const char* flag : {"none", "-w", "-b", "-i"}) {
            std::vector<double> align, alignCpu, interning, diffWall;
            double zwPeak = 0, diffPeak = 0;
            bool ok = true;
            for (int k = 0; k < runs; ++k) {
                const Run zw = RunChild({self, "child-options", flag, files[i].first, files[i].second}, true);
                double read = 0, seconds = 0, heap = 0, cpu = 0, intern = 0;
                std::size_t steps = 0;
                // All six fields must arrive. After a failure the zeros are pushed all the same,
                // and the row ends in FAILED instead of a verdict.
                ok = ok && zw.Ok &&
                     std::sscanf(zw.Out.c_str(), "%lf %lf %lf %zu %lf %lf", &read, &seconds, &heap, &steps, &cpu,
                                 &intern) == 6;
                align.push_back(seconds);
                alignCpu.push_back(cpu);
                interning.push_back(intern);
                zwPeak = std::max(zwPeak, zw.MaxRssMb);
                std::vector<std::string> args{"/usr/bin/diff"};
                // "none" is a word for the child mode only and must not reach diff; the other
                // three are spelled the same for both.
                if (std::string(flag) != "none")
                    args.push_back(flag);
                args.push_back(files[i].first);
                args.push_back(files[i].second);
                const Run peer = RunChild(args, false);
                ok = ok && peer.Ok;
                diffWall.push_back(peer.Wall);
                diffPeak = std::max(diffPeak, peer.MaxRssMb);
            }
            const double cpu = Median(alignCpu);
            if (std::string(flag) == "none")
                none = cpu;
            char verdict[80];
            // Judged by processor time, unlike the tables against peers, which use wall time: with
            // 0.50 s for none, a switch may take up to 0.60 s.
            std::snprintf(verdict, sizeof verdict, "%s%s", cpu <= 1.2 * none ? "time met" : "time MISSED",
                          zwPeak <= 1.5 * diffPeak ? ", peak met" : ", peak MISSED");
            std::printf("%-7s %-6s %8.3f %8.3f %8.3f %7.2f %8.1f %8.3f %8.1f %7.2f  %s\n", pairs[i].Name, flag,
                        Median(align), cpu, Median(interning), cpu / none, zwPeak, Median(diffWall), diffPeak,
                        zwPeak / diffPeak, ok ? verdict : "FAILED");
            std::fflush(stdout);
        }
    }
    return 0;
}

// A pair of about mb megabytes each, for the memory that huge inputs take:
// source-like lines three to a line (some 65 bytes a line, as in wide real
// source), the right file with 1% of its lines edited. Written in batches,
// so that the generator itself stays small.
int HugePair(const std::string& dir, std::size_t mb)
{
    Rng rng(20261216);
    const std::string left = dir + "/huge-left.txt", right = dir + "/huge-right.txt";
    std::FILE* l = std::fopen(left.c_str(), "wb");
    std::FILE* r = std::fopen(right.c_str(), "wb");
    bool ok = l && r;
    // Shifting by 20 turns megabytes into bytes: 1 gives 1,048,576.
    const std::size_t want = mb << 20;
    std::size_t written = 0, lines = 0;
    // The size is checked between batches, so the left file overshoots by less than one batch:
    // 100,000 joined lines, or some 6.5 MB at 65 bytes a line.
    while (ok && written < want) {
        const Lines batch = SourceLike(rng, 300000);
        Lines joined;
        // The bound looks at i + 2, the last index used; one or two lines left over at the end
        // would be dropped.
        for (std::size_t i = 0; i + 2 < batch.size(); i += 3)
            joined.push_back(batch[i] + "  " + batch[i + 1] + "  " + batch[i + 2]);
        // The batch is edited as it is written, from the generator that also makes the next batch,
        // so both files follow from the one seed.
        ok = WriteLines(l, joined) && WriteLines(r, EditLines(rng, joined, 1));
        // Counts the left file only, with one byte for each line end.
        for (const auto& line : joined)
            written += line.size() + 1;
        lines += joined.size();
    }
    // fclose stands before ok in the condition, so an opened file is closed even after a failure,
    // and a failure to flush on closing is noticed too.
    ok = (l && std::fclose(l) == 0) && ok;
    ok = (r && std::fclose(r) == 0) && ok;
    if (!ok) {
        std::fprintf(stderr, "cannot write %s and %s\n", left.c_str(), right.c_str());
        return 1;
    }
    std::printf("%s: %zu lines, %zu bytes\n", left.c_str(), lines, written);
    return 0;
}

int Main(int argc, char** argv)
{
    // The modes with fixed positions are recognised before the general options. The child modes in
    // particular must return here: further on, a child would create a directory and start a
    // benchmark of its own.
    if (argc == 4 && std::strcmp(argv[1], "--huge-pair") == 0)
        return HugePair(argv[2], static_cast<std::size_t>(std::max(1, std::atoi(argv[3]))));
    if (argc == 5 && std::strcmp(argv[1], "child-lines") == 0)
        return ChildLines(argv[2], argv[3], argv[4]);
    if (argc == 5 && std::strcmp(argv[1], "child-options") == 0)
        return ChildOptions(argv[2], argv[3], argv[4]);

    bool full = false, exportTable = false, pairsOnly = false, optionsTable = false, mergeTable = false;
    int runs = 5;
    std::string keep, zwilix;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--full")
            full = true;
        else if (arg == "--keep" && i + 1 < argc)
            keep = argv[++i];
        else if (arg == "--zwilix" && i + 1 < argc)
            zwilix = argv[++i];
        else if (arg == "--export-table")
            exportTable = true;
        else if (arg == "--pairs-only")
            exportTable = pairsOnly = true;
        else if (arg == "--options-table")
            optionsTable = true;
        else if (arg == "--merge-table")
            mergeTable = true;
        else if (arg == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else {
            std::fprintf(stderr, "usage: zwbench [--full] [--keep DIR] [--zwilix PATH]\n"
                                 "       zwbench --export-table [--runs N] [--keep DIR] [--zwilix PATH]\n"
                                 "       zwbench --pairs-only --keep DIR\n"
                                 "       zwbench --options-table [--runs N] [--keep DIR]\n"
                                 "       zwbench --merge-table [--runs N] [--keep DIR] [--zwilix PATH]\n"
                                 "       zwbench --huge-pair DIR MEGABYTES\n");
            return 2;
        }
    }
    const std::string self = SelfPath();
    if (zwilix.empty())
        zwilix = FindZwilix(self);

    std::string dir = keep;
    if (dir.empty()) {
        // A writable array, since mkdtemp replaces the six X with the name it creates.
        char tmpl[] = "/tmp/zwbench.XXXXXX";
        if (!mkdtemp(tmpl)) {
            std::perror("mkdtemp");
            return 1;
        }
        dir = tmpl;
    } else {
        // The result is not looked at, because an existing directory is the usual case. If the
        // directory cannot be made, writing the pairs fails and says so.
        mkdir(dir.c_str(), 0755);
    }

    // When several tables are asked for, the first match runs: merge, then options, then export.
    if (mergeTable) {
        const int code = MergeTable(dir, zwilix, runs);
        // Only the temporary directory made above is removed as a whole; one named with --keep
        // belongs to the user and stays with its files.
        if (keep.empty())
            std::filesystem::remove_all(dir);
        return code;
    }
    if (optionsTable) {
        const int code = OptionsTable(dir, runs);
        if (keep.empty())
            std::filesystem::remove_all(dir);
        return code;
    }
    if (exportTable) {
        const int code = ExportTable(dir, zwilix, runs, pairsOnly, full, ZW_HISTORY_FIXTURES);
        if (keep.empty())
            std::filesystem::remove_all(dir);
        return code;
    }

    using M = AlignMethod;
    const std::vector<M> all{M::Auto, M::Levels, M::Banded, M::FullWidth};
    // For the million-line pair FullWidth is left out, and --full adds the heavily edited one with
    // Auto and Banded only.
    const std::vector<M> large{M::Auto, M::Levels, M::Banded};
    std::vector<Case> cases;
    struct Spec {
        const char* Name;
        std::size_t Lines;
        unsigned Percent;
        std::vector<M> Methods;
        bool EndToEnd;
    };
    std::vector<Spec> specs{{"2k 1%", 2000, 1, all, false},        {"2k 20%", 2000, 20, all, false},
                            {"10k 1%", 10000, 1, all, false},      {"10k 20%", 10000, 20, all, false},
                            {"100k 1%", 100000, 1, all, true},     {"100k 20%", 100000, 20, all, true},
                            {"1M 1%", 1000000, 1, large, false}};
    if (full)
        specs.push_back({"1M 20%", 1000000, 20, {M::Auto, M::Banded}, false});
    std::printf("generating pairs in %s ...\n", dir.c_str());
    std::fflush(stdout);
    // Builds cases in the order of specs, because the generator below pairs cases[i] with
    // specs[i]. The tiny pair has no spec, so it is added after this loop and reached as
    // cases.back().
    for (const Spec& s : specs) {
        const std::string base = dir + "/" + std::to_string(s.Lines) + "-" + std::to_string(s.Percent);
        cases.push_back({s.Name, base + "-left.txt", base + "-right.txt", s.Methods, s.EndToEnd});
    }
    cases.push_back({"tiny 20k x 20k", dir + "/tiny-left.txt", dir + "/tiny-right.txt", all, false});
    if (!WriteInChild(dir, [&] {
            bool ok = true;
            for (size_t i = 0; i < specs.size(); ++i) {
                Rng rng(0x5A17 + specs[i].Lines * 100 + specs[i].Percent);
                const Lines left = SourceLike(rng, specs[i].Lines);
                ok = ok && WriteLines(cases[i].Left, left) && WriteLines(cases[i].Right, EditLines(rng, left, specs[i].Percent));
            }
            Rng rng(20000);
            // The two sides are drawn one after the other from one generator: they are separate
            // texts, not a text and its edited copy.
            ok = ok && WriteLines(cases.back().Left, TinyAlphabet(rng, 20000, 2)) &&
                 WriteLines(cases.back().Right, TinyAlphabet(rng, 20000, 2));
            return ok;
        }))
        return 1;

    std::printf("wall s / cpu s: of the whole program, or of TLineComparer's work from lines in memory (interning,\n"
                "alignment, records); x diff: over diff's; peak MB: the process's peak resident memory (input lists and\n"
                "records included); work MB: heap peak of the comparison alone (records included); align: line ids to\n"
                "steps, without the records (its MB: the aligner's own working memory).\n\n");
    PrintHeader();
    for (const Case& c : cases)
        MeasureCase(c, self, zwilix, dir);
    // Runs last, in this process, so the large strings it builds are not yet in memory when the
    // children above are forked.
    MeasureCharacters();

    if (keep.empty()) {
        // Deletes just the files this run made, and rmdir removes the directory only if nothing
        // else is left in it.
        for (const Case& c : cases) {
            std::remove(c.Left.c_str());
            std::remove(c.Right.c_str());
        }
        std::remove((dir + "/export.out").c_str());
        rmdir(dir.c_str());
    }
    return 0;
}

} // namespace
} // namespace zw::bench

int main(int argc, char** argv) { return zw::bench::Main(argc, argv); }
