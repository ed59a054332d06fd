// Times the merge window on three long files: from asking for the merge
// until the window has painted the merged rows, and each take of a side
// (F8 to the next open conflict, then Alt+Left or Alt+Right) from the key
// until the window has painted again.
//
//   zwmergebench LOCAL BASE REMOTE
//
// The window is the one git mergetool opens (the main window with the merge
// as its tab); the table goes to standard output. Run under Wine in a real X display by
// bench/wine-merge.sh.

#include "app/WindowProbe_win.h"
#include "ui/Forms_win.h"
#include "view/MergeView_win.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace zw;

constexpr double kOpenBudgetMs = 3000.0, kTakeBudgetMs = 50.0;
constexpr int kTakes = 40;

double Now()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double Quantile(std::vector<double> v, double q)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}

void PaintNow(HWND form)
{
    RedrawWindow(form, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    GdiFlush();
}

void Pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: zwmergebench LOCAL BASE REMOTE\n");
        return 2;
    }
    std::array<std::u16string, 3> names;
    for (int i = 0; i < 3; ++i)
        names[static_cast<size_t>(i)] = reinterpret_cast<const char16_t*>(argv[i + 1]);
    const std::u16string output =
        reinterpret_cast<const char16_t*>((std::filesystem::temp_directory_path() / L"zwmergebench-out.txt").c_str());

    Application().Initialize();
    const std::u16string settings =
        reinterpret_cast<const char16_t*>((std::filesystem::temp_directory_path() / L"zwmergebench.ini").c_str());
    TMainWindowProbe window({}, settings);
    window.Show();
    Pump();
    const double start = Now();
    auto owned = std::make_unique<TMergeView>(window.Host(), TMergeViewSettings{});
    TMergeView& view = *owned;
    view.Open(names, {}, output);
    window.OpenView(std::move(owned));
    while (!view.Document().Result()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        Pump();
        if (!view.Document().ProblemText().empty()) {
            std::fprintf(stderr, "the merge failed\n");
            return 1;
        }
    }
    PaintNow(window.Form());
    const double opened = Now() - start;
    const TMergeResult& result = *view.Document().Result();
    std::printf("merge window on %zu, %zu and %zu lines: %zu rows, %zu conflicts\n",
                result.Merge().Lines(TMergeFile::Local).Count(), result.Merge().Lines(TMergeFile::Base).Count(),
                result.Merge().Lines(TMergeFile::Remote).Count(), view.Rows().RowCount(), result.Conflicts());

    std::vector<double> takes;
    for (int k = 0; k < kTakes && result.OpenConflicts() > 0; ++k) {
        view.Key(VK_F8, 0);
        PaintNow(window.Form());
        const double t = Now();
        view.Key(k % 2 ? VK_RIGHT : VK_LEFT, 4);
        PaintNow(window.Form());
        takes.push_back(Now() - t);
    }
    std::printf("%-28s %10s %10s %10s %8s  %s\n", "step", "median ms", "p95 ms", "max ms", "steps", "verdict");
    std::printf("%s\n", std::string(84, '-').c_str());
    std::printf("%-28s %10.0f %10s %10s %8d  %s (at most %.0f)\n", "open: merged and painted", opened, "", "", 1,
                opened <= kOpenBudgetMs ? "met" : "MISSED", kOpenBudgetMs);
    const double med = Quantile(takes, 0.5), p95 = Quantile(takes, 0.95), most = Quantile(takes, 1.0);
    std::printf("%-28s %10.1f %10.1f %10.1f %8zu  %s (at most %.0f)\n", "take a side, painted", med, p95, most,
                takes.size(), med <= kTakeBudgetMs ? "met" : "MISSED", kTakeBudgetMs);
    std::fflush(stdout);
    // Ended here, without the window's questions on closing and its teardown,
    // which are no part of what is timed.
    ExitProcess(0);
}
