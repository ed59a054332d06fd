// Times tabs in the real main window:
//
//   zwtabsbench switch LEFT RIGHT LEFT2 RIGHT2
//       two comparisons in two tabs; each switch (the command Ctrl+Tab runs)
//       is timed until the form and its children have painted, beside
//       opening the first pair anew in a tab of its own (what a switch
//       saves), and counts the rows the painter painted for it.
//   zwtabsbench memory LEFT RIGHT N
//       the process's resident memory with the window open on nothing, with
//       one tab of the pair, and with N tabs of it.
//
// Run under Wine in a real X display by bench/wine-tabs.sh.

#include "app/WindowProbe_win.h"
#include "ui/Forms_win.h"

#include <windows.h>
#include <psapi.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace zw;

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

double Quantile(std::vector<double> v, double q)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5))];
}

void Settle(TMainWindowProbe& window)
{
    Application().ProcessMessages();
    RedrawWindow(window.Form(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    GdiFlush();
}

// Until the jobs that follow a comparison (the settling, the moves) are
// done and their messages taken.
void Idle(TMainWindowProbe& window)
{
    for (int i = 0; i < 30; ++i) {
        Settle(window);
        Sleep(10);
    }
}

double ResidentMb()
{
    PROCESS_MEMORY_COUNTERS counters{sizeof counters};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return static_cast<double>(counters.WorkingSetSize) / (1024.0 * 1024.0);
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

std::u16string ScratchDir()
{
    const auto path = std::filesystem::temp_directory_path() / ("zwtabsbench-" + std::to_string(GetCurrentProcessId()));
    std::filesystem::create_directories(path);
    const std::wstring w = path.wstring();
    return std::u16string(w.begin(), w.end());
}

int Switch(const std::vector<std::u16string>& a)
{
    TMainWindowProbe window({a[1], a[2]}, ScratchDir());
    window.Show();
    SetForegroundWindow(window.Form());
    Idle(window);
    // The first tab's view away from the top, so that a switch shows other rows.
    for (int i = 0; i < 200; ++i)
        SendMessageW(window.LeftList(), WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
    // The peer: the second pair opened in a tab of its own, which a switch
    // back to it spares.
    const double t0 = Now();
    window.OpenPair(a[3], a[4]);
    Settle(window);
    const double open = Now() - t0;
    Idle(window);
    std::vector<double> ms, rows;
    for (int i = 0; i < 60; ++i) {
        const std::uint64_t painted = window.RowsPainted();
        const double t0 = Now();
        window.NextTab();
        Settle(window);
        ms.push_back(Now() - t0);
        rows.push_back(static_cast<double>(window.RowsPainted() - painted));
    }
    std::printf("%d rows a tab, %zu tabs\n", window.Rows(), window.Tabs());
    std::printf("switch %zu %.2f %.2f %.2f %.0f\n", ms.size(), Quantile(ms, 0.5), Quantile(ms, 0.95),
                Quantile(ms, 1.0), Quantile(rows, 0.5));
    std::printf("open 1 %.2f %.2f %.2f 0\n", open, open, open);
    return Quantile(rows, 0.0) > 0 ? 0 : 1;
}

int Memory(const std::vector<std::u16string>& a)
{
    const int n = std::stoi(std::string(a[3].begin(), a[3].end()));
    TMainWindowProbe window({}, ScratchDir());
    window.Show();
    Idle(window);
    const double none = ResidentMb();
    window.OpenPair(a[1], a[2]);
    Idle(window);
    const double one = ResidentMb();
    for (int i = 1; i < n; ++i)
        window.OpenPair(a[1], a[2]);
    Idle(window);
    const double all = ResidentMb();
    std::printf("memory %.1f %.1f %.1f %zu\n", none, one, all, window.Tabs());
    return 0;
}

} // namespace

int main()
{
    const std::vector<std::u16string> args = Arguments();
    Application().Initialize();
    if (args.size() == 5 && args[0] == u"switch")
        return Switch(args);
    if (args.size() == 4 && args[0] == u"memory")
        return Memory(args);
    std::fprintf(stderr, "usage: zwtabsbench switch LEFT RIGHT LEFT2 RIGHT2 | memory LEFT RIGHT N\n");
    return 2;
}
