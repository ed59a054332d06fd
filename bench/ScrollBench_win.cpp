// Times the steps of scrolling a long comparison in the real main window:
// the wheel on a list, the scroll bar's thumb dragged over the whole range,
// the pointer dragged over the overview bar, Page Down and the step to the
// next difference. A step is timed from handing the window the message the
// user's action causes until the form and all its children have painted,
// and counts the rows the lists' providers were asked to make for it.
//
//   zwscrollbench LEFT RIGHT
//
// The window opens and compares the two files as the program does when it
// is started with two names; the table goes to standard output. Run under
// Wine in a real X display by bench/wine-scroll.sh.

#include "app/WindowProbe_win.h"
#include "ui/Forms_win.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace zw;

// One paint frame at 60 Hz: the budget of every step.
constexpr double kBudgetMs = 16.0;

double Now()
{
    static const double perMs = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart) / 1000.0;
    }();
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    return static_cast<double>(c.QuadPart) / perMs;
}

// The steps of one kind: milliseconds and rows made, one entry per step.
struct TSamples {
    std::string Kind;
    std::vector<double> Ms;
    std::vector<std::uint64_t> Rows;
};

template <class T>
T Quantile(std::vector<T> v, double q)
{
    if (v.empty())
        return T{};
    std::sort(v.begin(), v.end());
    const auto i = static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

class TBench {
public:
    explicit TBench(TMainWindowProbe& window) : FWindow(window) {}

    // The rows a list paints: whole rows and the partly visible last one.
    int RowsShown() const { return (FWindow.ListHeight() + FWindow.RowHeight() - 1) / FWindow.RowHeight(); }

    std::uint64_t RowsMade() const { return FWindow.RowsMade(); }

    // Whatever the message left to do: queued messages (posted keys, the
    // paints they cause) are handled, then every window of the form that
    // still has an invalid region paints, and GDI's batch goes out.
    void Settle()
    {
        Application().ProcessMessages();
        RedrawWindow(FWindow.Form(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        GdiFlush();
    }

    void Step(TSamples& s, const std::function<void()>& action)
    {
        const std::uint64_t made = RowsMade();
        const double t0 = Now();
        action();
        Settle();
        const double t1 = Now();
        s.Ms.push_back(t1 - t0);
        s.Rows.push_back(RowsMade() - made);
    }

    HWND Left() const { return FWindow.LeftList(); }
    HWND Bar() const { return FWindow.Overview(); }
    int BarHeight() const { return FWindow.OverviewHeight(); }

    // A key as the keyboard delivers it: through the queue, so that the
    // application's short-cut handling sees it first.
    void Key(HWND to, WORD key)
    {
        PostMessageW(to, WM_KEYDOWN, key, 1);
        Application().ProcessMessages();
        PostMessageW(to, WM_KEYUP, key, 1 | (1u << 30) | (1u << 31));
    }

private:
    TMainWindowProbe& FWindow;
};

void ToTop(TBench& b)
{
    SendMessageW(b.Left(), WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
    b.Settle();
}

TSamples Wheel(TBench& b)
{
    TSamples s{"wheel"};
    ToTop(b);
    RECT r;
    GetWindowRect(b.Left(), &r);
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    const auto notch = [&](short delta) {
        SendMessageW(b.Left(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(delta)), at);
    };
    for (int i = 0; i < 300; ++i)
        b.Step(s, [&] { notch(-WHEEL_DELTA); });
    for (int i = 0; i < 100; ++i)
        b.Step(s, [&] { notch(WHEEL_DELTA); });
    return s;
}

// The scroll bar sends SB_THUMBTRACK with the thumb's position (at most
// 32767 on a scaled bar) while it is dragged, then SB_THUMBPOSITION and
// SB_ENDSCROLL at the release.
TSamples Thumb(TBench& b)
{
    TSamples s{"thumb"};
    ToTop(b);
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE};
    GetScrollInfo(b.Left(), SB_VERT, &si);
    const int last = si.nMax - std::max<int>(0, static_cast<int>(si.nPage) - 1);
    constexpr int kSteps = 200;
    int pos = 0;
    for (int i = 1; i <= kSteps; ++i) {
        pos = static_cast<int>(static_cast<long long>(last) * i / kSteps);
        b.Step(s, [&] { SendMessageW(b.Left(), WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, pos), 0); });
    }
    b.Step(s, [&] { SendMessageW(b.Left(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, pos), 0); });
    b.Step(s, [&] { SendMessageW(b.Left(), WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0); });
    return s;
}

// Press at the top of the bar, move down to its bottom with the button
// held, and release.
TSamples OverviewDrag(TBench& b)
{
    TSamples s{"overview"};
    ToTop(b);
    const int height = b.BarHeight();
    const auto mouse = [&](UINT msg, WPARAM keys, int y) {
        SendMessageW(b.Bar(), msg, keys, MAKELPARAM(10, static_cast<WORD>(y)));
    };
    b.Step(s, [&] { mouse(WM_LBUTTONDOWN, MK_LBUTTON, 0); });
    constexpr int kSteps = 200;
    int y = 0;
    for (int i = 1; i <= kSteps; ++i) {
        y = static_cast<int>(static_cast<long long>(height - 1) * i / kSteps);
        b.Step(s, [&] { mouse(WM_MOUSEMOVE, MK_LBUTTON, y); });
    }
    b.Step(s, [&] { mouse(WM_LBUTTONUP, 0, y); });
    return s;
}

TSamples PageDown(TBench& b)
{
    TSamples s{"page-down"};
    ToTop(b);
    SetFocus(b.Left());
    for (int i = 0; i < 100; ++i)
        b.Step(s, [&] { b.Key(b.Left(), VK_NEXT); });
    return s;
}

TSamples NextDifference(TBench& b)
{
    TSamples s{"next-diff"};
    ToTop(b);
    SetFocus(b.Left());
    for (int i = 0; i < 100; ++i)
        b.Step(s, [&] { b.Key(b.Left(), VK_F7); });
    return s;
}

// Each match switch toggled on, which matches the lines under options not
// used before, then off again, which shows the comparison already made; and
// F5 on unchanged files. Each timed until the new rows have painted.
std::vector<TSamples> MatchAgain(TBench& b, TMainWindowProbe& window)
{
    TSamples on{"switch"}, off{"back"}, again{"F5"};
    ToTop(b);
    for (int k = 0; k < TMainWindowProbe::Switches(); ++k) {
        b.Step(on, [&] { window.ToggleSwitch(k); });
        b.Step(off, [&] { window.ToggleSwitch(k); });
        b.Step(again, [&] { window.CompareAgain(); });
    }
    return {on, off, again};
}

// Alt+Right on the difference F7 reached, then Ctrl+Z and Ctrl+Y: each timed
// until the lists, the overview and the status bar have painted.
std::vector<TSamples> Edits(TBench& b, TMainWindowProbe& window)
{
    TSamples copy{"copy"}, undo{"undo"}, redo{"redo"};
    ToTop(b);
    SetFocus(b.Left());
    for (int i = 0; i < 20; ++i) {
        b.Key(b.Left(), VK_F7);
        b.Settle();
        b.Step(copy, [&] { window.CopyToRight(); });
        b.Step(undo, [&] { window.Undo(); });
        b.Step(redo, [&] { window.Redo(); });
    }
    return {copy, undo, redo};
}

std::vector<std::u16string> Arguments()
{
    std::vector<std::u16string> args;
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 1; argv && i < count; ++i)
        args.emplace_back(reinterpret_cast<const char16_t*>(argv[i]));
    LocalFree(argv);
    return args;
}

// The histories the window loads and saves live in a scratch folder, not
// wherever the bench is started.
class TScratchDir {
public:
    TScratchDir()
        : FPath(std::filesystem::temp_directory_path() / ("zwscrollbench-" + std::to_string(GetCurrentProcessId())))
    {
        std::filesystem::create_directories(FPath);
    }
    ~TScratchDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(FPath, ec);
    }
    TScratchDir(const TScratchDir&) = delete;
    TScratchDir& operator=(const TScratchDir&) = delete;
    std::u16string Name() const
    {
        const std::wstring w = FPath.wstring();
        return std::u16string(w.begin(), w.end());
    }

private:
    std::filesystem::path FPath;
};

} // namespace

int main()
{
    std::vector<std::u16string> args = Arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: zwscrollbench LEFT RIGHT\n");
        return 2;
    }
    TScratchDir scratch;
    TApplication& app = Application();
    app.Initialize();

    const double t0 = Now();
    TMainWindowProbe window(args, scratch.Name());
    const double compared = Now() - t0;
    TBench bench(window);
    const int count = window.Rows();
    if (count == 0) {
        std::fprintf(stderr, "zwscrollbench: no rows; are both files there?\n");
        return 1;
    }
    window.Show();
    SetForegroundWindow(window.Form());
    for (int i = 0; i < 20; ++i) {
        bench.Settle();
        Sleep(10);
    }
    const int shown = bench.RowsShown();
    std::printf("%d rows; open and compare %.2f s; a list paints %d rows (%d px / %d px a row)\n", count,
                compared / 1000.0, shown, window.ListHeight(), window.RowHeight());

    // Fonts, glyph caches and the first paint of every control are the
    // start's, not a step's.
    {
        TSamples warm{"warm"};
        for (int i = 0; i < 10; ++i)
            bench.Step(warm, [&] { SendMessageW(bench.Left(), WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0); });
    }

    const std::vector<TSamples> all{Wheel(bench), Thumb(bench), OverviewDrag(bench), PageDown(bench),
                                    NextDifference(bench)};

    // Both lists paint their rows; a handful more is a row partly scrolled
    // in at either edge.
    const std::uint64_t rowBudget = 2u * static_cast<unsigned>(shown) + 4u;
    std::printf("\nA step paints in <= %.0f ms (met: its p95) and makes only the rows the two lists show "
                "(at most %llu).\n",
                kBudgetMs, static_cast<unsigned long long>(rowBudget));
    std::printf("\n%-10s %6s %10s %8s %8s %10s %8s %6s  %s\n", "step", "steps", "median ms", "p95 ms", "max ms",
                "rows med", "rows max", "shown", "verdict");
    for (const TSamples& s : all) {
        const double median = Quantile(s.Ms, 0.5), p95 = Quantile(s.Ms, 0.95), max = Quantile(s.Ms, 1.0);
        const std::uint64_t rowsMedian = Quantile(s.Rows, 0.5), rowsMax = Quantile(s.Rows, 1.0);
        std::printf("%-10s %6zu %10.2f %8.2f %8.2f %10llu %8llu %6d  %s, %s\n", s.Kind.c_str(), s.Ms.size(), median,
                    p95, max, static_cast<unsigned long long>(rowsMedian), static_cast<unsigned long long>(rowsMax),
                    shown, p95 <= kBudgetMs ? "met" : "MISSED",
                    rowsMax <= rowBudget ? "visible rows only" : "MORE ROWS");
    }

    // Matching again without reading: the new rows painted within 350 ms
    // (met: its median). Before the edits, which would make F5 ask first.
    std::printf("\n%-10s %6s %10s %8s %8s  %s\n", "match", "steps", "median ms", "p95 ms", "max ms", "verdict");
    for (const TSamples& s : MatchAgain(bench, window)) {
        const double median = Quantile(s.Ms, 0.5);
        std::printf("%-10s %6zu %10.2f %8.2f %8.2f  %s\n", s.Kind.c_str(), s.Ms.size(), median, Quantile(s.Ms, 0.95),
                    Quantile(s.Ms, 1.0), median <= 350.0 ? "met" : "MISSED");
    }

    // Changing the files: a step updates both lists, the overview and the
    // status bar within 50 ms, and nearly every one within 80 ms (met: its
    // median and its p95).
    std::printf("\n%-10s %6s %10s %8s %8s  %s\n", "edit step", "steps", "median ms", "p95 ms", "max ms", "verdict");
    for (const TSamples& s : Edits(bench, window)) {
        const double median = Quantile(s.Ms, 0.5), p95 = Quantile(s.Ms, 0.95);
        std::printf("%-10s %6zu %10.2f %8.2f %8.2f  %s\n", s.Kind.c_str(), s.Ms.size(), median, p95,
                    Quantile(s.Ms, 1.0), median <= 50.0 && p95 <= 80.0 ? "met" : "MISSED");
    }
    std::fflush(stdout);
    return 0;
}
