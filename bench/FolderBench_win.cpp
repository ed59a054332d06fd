// Times the folder window on two trees, beside the headless walk of the same
// trees in the same process (the walk `zwilix -r -q` makes): how long until
// the first rows are painted, until every pair is classified, and, with every
// folder unfolded, a step of scrolling by a page and of folding and unfolding
// a folder (from the key to the painted list). With --watch, how long the
// window took at most to answer a message while the walk ran (from the view
// made on), and the process's peak memory; and how long making the view took.
//
//   zwfolderbench [--watch] LEFT RIGHT
//
// Prints one line of "name value" pairs. Run under Wine in a real X display
// by bench/wine-folders.sh.

#include "app/tests/FolderHostForm_win.h"

#include "base/Cancel.h"
#include "folders/TreeCompare.h"
#include "formmanager/Registry_win.h"
#include "view/ScrollControl_win.h"

#include <windows.h>
#include <psapi.h>
#include <shellapi.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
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

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void Pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Every pair the headless walk judges, handed to a sink that keeps none.
double HeadlessMs(const std::u16string& left, const std::u16string& right)
{
    const double t0 = Now();
    std::uint64_t pairs = 0;
    CompareTrees(left, right, TTreeOptions{}, [&](TTreePair&) { ++pairs; });
    return Now() - t0;
}

// A key as the list gets it, then the list painted.
double KeyMs(THostForm& form, WORD key)
{
    TScrollControl& list = form.View().List();
    const double t0 = Now();
    SendMessageW(list.Handle(), WM_KEYDOWN, key, 0);
    UpdateWindow(list.Handle());
    return Now() - t0;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    bool watch = false;
    std::vector<std::u16string> names;
    for (int i = 1; i < argc; ++i) {
        if (std::wstring(argv[i]) == L"--watch")
            watch = true;
        else
            names.emplace_back(reinterpret_cast<const char16_t*>(argv[i]));
    }
    if (names.size() != 2) {
        std::fprintf(stderr, "usage: zwfolderbench [--watch] LEFT RIGHT\n");
        return 2;
    }
    regstore::SetKey(u"Software\\Brennvale\\Zwilix\\FolderBench");
    TApplication& app = Application();
    app.Initialize();

    const double headless = watch ? 0 : HeadlessMs(names[0], names[1]);

    auto form = std::make_unique<THostForm>();
    form->SetBounds(0, 0, 1000, 700);
    form->Show();
    Pump();
    const double t0 = Now();
    form->Open(names[0], names[1]);
    // Making the view (its controls, the first in this process, and the
    // walk started) is timed on its own; the walk runs from there on, and
    // so from there on a message may not wait long for the window's thread.
    const double openMs = Now() - t0;
    // How long a message waits for the window's thread, asked every 20 ms.
    std::atomic<bool> stop{false};
    std::atomic<double> worst{0};
    std::atomic<bool> watching{watch};
    const HWND window = form->Handle();
    std::thread watcher;
    if (watch)
        watcher = std::thread([&] {
            while (!stop) {
                const double t0 = Now();
                DWORD_PTR result = 0;
                SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result);
                const double took = Now() - t0;
                if (took > worst)
                    worst = took;
                Sleep(20);
            }
            watching = false;
        });

    TFolderView& view = form->View();
    TFolderDocument& doc = view.Document();
    double first = 0;
    while (doc.Walking() || first == 0) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        Pump();
        if (first == 0 && doc.RowCount() > 0) {
            UpdateWindow(view.List().Handle());
            first = Now() - t0;
        }
        if (!doc.Walking() && doc.RowCount() == 0)
            break;
    }
    Pump();
    const double all = Now() - t0;
    stop = true;
    // The watcher may be waiting for an answer: answered until it ends.
    while (watching) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        Pump();
    }
    if (watcher.joinable())
        watcher.join();

    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
    const std::uint64_t pairs = doc.Found();

    std::printf("pairs %llu first_ms %.1f all_ms %.1f headless_ms %.1f peak_mb %.1f open_ms %.1f worst_answer_ms %.1f",
                static_cast<unsigned long long>(pairs), first, all, headless,
                static_cast<double>(memory.PeakWorkingSetSize) / (1024.0 * 1024.0), openMs, worst.load());
    if (!watch) {
        // Every folder unfolded: every pair a row.
        for (size_t r = 0; r < doc.RowCount(); ++r)
            doc.Expand(r, true);
        view.RowsChanged(std::nullopt);
        view.Focus();
        view.List().SetItemIndex(0);
        SendMessageW(view.List().Handle(), WM_KEYDOWN, VK_HOME, 0);
        Pump();
        std::vector<double> scroll, fold;
        for (int i = 0; i < 200; ++i)
            scroll.push_back(KeyMs(*form, VK_NEXT));
        SendMessageW(view.List().Handle(), WM_KEYDOWN, VK_HOME, 0);
        Pump();
        // The first folder holds a tenth of the tree.
        for (int i = 0; i < 40; ++i)
            fold.push_back(KeyMs(*form, i % 2 ? VK_RIGHT : VK_LEFT));
        std::printf(" rows %zu scroll_ms %.2f fold_ms %.2f", doc.RowCount(), Median(scroll), Median(fold));
    }
    std::printf("\n");
    form.reset();
    return 0;
}
