// The program block: the localisation layer first, then the settings key,
// the application, the main window with its placement, the message loop;
// everything torn down in the reverse order. Help, the version and usage
// errors are answered before any of it; "--export OUT LEFT RIGHT" and
// "-u LEFT RIGHT" run the comparison without a window.

#include "app/HandOver_win.h"
#include "app/FolderView_win.h"
#include "app/MainForm_win.h"
#include "app/resource.h"
#include "commandline/CommandLine.h"
#include "export/Headless.h"
#include "export/HeadlessMerge.h"
#include "export/HeadlessFolders.h"
#include "export/HeadlessUnified.h"
#include "formmanager/FormManager_win.h"
#include "locale/LocaleRuntime_win.h"
#include "ui/Forms_win.h"
#include "view/MergeView_win.h"
#include "base/Unicode.h"

#include <shellapi.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::u16string> CommandLineArguments()
{
    std::vector<std::u16string> args;
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!argv)
        return args;
    for (int i = 1; i < count; ++i)
        args.emplace_back(reinterpret_cast<const char16_t*>(argv[i]));
    LocalFree(argv);
    return args;
}

std::u16string CurrentDirectory()
{
    std::wstring dir(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetCurrentDirectoryW(static_cast<DWORD>(dir.size()), dir.data());
        if (n == 0)
            return {};
        if (n < dir.size()) {
            dir.resize(n);
            break;
        }
        dir.resize(n);
    }
    return std::u16string(dir.begin(), dir.end());
}

// A GUI program started from a console has no standard handles of its own:
// it borrows the console it was started from, if there is one. Scripts that
// redirect the output hand over their handles, which are used as they are.
HANDLE StandardHandle(DWORD which)
{
    const HANDLE own = GetStdHandle(which);
    if (own && own != INVALID_HANDLE_VALUE)
        return own;
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED)
        return nullptr;  // no console; ERROR_ACCESS_DENIED means attached already
    const HANDLE console = GetStdHandle(which);
    return console == INVALID_HANDLE_VALUE ? nullptr : console;
}

// Text with "\n" line ends on standard output or standard error: UTF-16 to a
// console, UTF-8 with CR LF to a file or pipe.
void WriteText(DWORD which, const std::u16string& text)
{
    if (text.empty())
        return;
    const HANDLE h = StandardHandle(which);
    if (!h)
        return;
    std::u16string crlf;
    for (const char16_t c : text) {
        if (c == u'\n')
            crlf += u'\r';
        crlf += c;
    }
    DWORD mode = 0, written = 0;
    if (GetConsoleMode(h, &mode)) {
        WriteConsoleW(h, crlf.data(), static_cast<DWORD>(crlf.size()), &written, nullptr);
    } else {
        const std::string utf8 = zw::Utf16ToUtf8(crlf);
        WriteFile(h, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
    }
}

int RunHeadless(const zw::TCommandLine& command)
{
    // The console it was started from, borrowed from the start: Ctrl+C,
    // Ctrl+Break and closing that console then end the export as they end
    // any command there, and the writer's console handler removes its
    // temporary file first. Without a console nothing changes.
    AttachConsole(ATTACH_PARENT_PROCESS);
    std::u16string error;
    const int code = zw::RunHeadlessExport(command, error);
    if (code == 2)
        WriteText(STD_ERROR_HANDLE, u"zwilix: " + error + u"\n");
    return code;
}

// Bytes to a standard handle, untranslated, as diff and git write them:
// every line end must stay as it is.
bool WriteBytes(DWORD which, std::string_view bytes)
{
    const HANDLE h = StandardHandle(which);
    if (!h)
        return true;  // nowhere to write to: as if to the null device
    while (!bytes.empty()) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1 << 20));
        if (!WriteFile(h, bytes.data(), chunk, &written, nullptr) || written == 0)
            return false;
        bytes.remove_prefix(written);
    }
    return true;
}

bool WriteStandardOutput(std::string_view bytes) { return WriteBytes(STD_OUTPUT_HANDLE, bytes); }
bool WriteStandardError(std::string_view bytes) { return WriteBytes(STD_ERROR_HANDLE, bytes); }

// The unified diff of two files, or the headless folder commands.
int RunDiff(const zw::TCommandLine& command)
{
    AttachConsole(ATTACH_PARENT_PROCESS);
    std::u16string error;
    const int code = zw::IsFolderCommand(command)
                         ? zw::RunHeadlessFolders(command, WriteStandardOutput, WriteStandardError, error)
                         : zw::RunHeadlessUnified(command, WriteStandardOutput, error);
    if (code == 2 && !error.empty())
        WriteText(STD_ERROR_HANDLE, u"zwilix: " + error + u"\n");
    return code;
}

int RunMerge(const zw::TCommandLine& command)
{
    AttachConsole(ATTACH_PARENT_PROCESS);
    std::u16string error, conflicts;
    const int code = zw::RunHeadlessMerge(command, WriteStandardOutput, error, conflicts);
    if (!conflicts.empty())
        WriteText(STD_ERROR_HANDLE, u"zwilix: " + conflicts + u"\n");
    if (code == 2)
        WriteText(STD_ERROR_HANDLE, u"zwilix: " + error + u"\n");
    return code;
}

zw::TApplication& StartApplication()
{
    using namespace zw;
    TFormManager::SetRegistryKey(u"Software\\Brennvale\\Zwilix\\1.0");
    TApplication& app = Application();
    app.Initialize();
    app.SetMainFormOnTaskbar(true);
    app.SetTitle(u"Zwilix 1.0");
    app.SetIcon(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_ZWILIX)));
    return app;
}

// The window in its stored place until it closes; what it ends with is the
// program's exit code.
int RunMainForm(zw::TApplication& app, std::unique_ptr<zw::TMainForm> main)
{
    main->FormManager1->ReadPlacement(*main);
    main->KeepOnScreen();
    app.Run(*main);
    main->FormManager1->WritePlacement(*main);
    const int code = main->ExitCode();
    main.reset();
    return code;
}

// git mergetool's window: the main window with the merge of the command
// line's three names for -o MERGED, or of a file's conflict markers
// (marked), as its tab; the process ends with the view's exit code when the
// window closes.
int RunMergeWindow(const zw::TCommandLine& command, bool marked)
{
    using namespace zw;
    TApplication& app = StartApplication();
    auto main = std::make_unique<TMainForm>(nullptr, std::vector<std::u16string>{}, CurrentDirectory(),
                                            std::nullopt, std::vector<std::u16string>{}, TReadOnlySides{});
    main->DoCreate();
    TFormManager* settings = main->FormManager1;
    constexpr std::u16string_view kShowBase = u"MergeShowBase";  // below Options
    auto view = std::make_unique<TMergeView>(
        *main, TMergeViewSettings{settings->ReadOption(kShowBase, false),
                                  [settings, kShowBase](bool show) { settings->WriteOption(kShowBase, show); }});
    if (marked)
        view->OpenMarked(command.Args[0]);
    else
        view->Open({command.Args[0], command.Args[1], command.Args[2]}, command.Labels, command.Output,
                   command.Options);
    if (!view->Document().ProblemText().empty())
        WriteText(STD_ERROR_HANDLE, u"zwilix: " + view->Document().ProblemText() + u"\n");
    main->OpenView(std::move(view));
    return RunMainForm(app, std::move(main));
}

// This program once more, with a window and no names, on its own.
bool StartWindowProgram()
{
    std::wstring exe(MAX_PATH, L'\0');
    const DWORD n = GetModuleFileNameW(nullptr, exe.data(), static_cast<DWORD>(exe.size()));
    if (n == 0 || n >= exe.size())
        return false;
    exe.resize(n);
    std::wstring line = L"\"" + exe + L"\"";
    STARTUPINFOW startup{sizeof startup};
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr, nullptr, &startup,
                        &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

int RunWindow(const zw::TCommandLine& command)
{
    using namespace zw;
    TApplication& app = StartApplication();

    std::optional<TMatchOptions> options;
    if (command.OptionsGiven)
        options = command.Options;
    // The plain pair is the first tab, then each --pair.
    std::vector<TCommandLine::TPair> pairs = command.Pairs;
    std::vector<std::u16string> args = command.Args;
    std::vector<std::u16string> labels = command.Labels;
    if (args.size() != 2 && !pairs.empty()) {
        args = {pairs.front().Left, pairs.front().Right};
        labels = pairs.front().Labels;
        pairs.erase(pairs.begin());
    }
    const TReadOnlySides readOnly{command.ReadOnly[0], command.ReadOnly[1]};
    // Two folders: their comparison is the first tab (git difftool -d hands two).
    std::vector<std::u16string> folders;
    if (args.size() == 2 && FileKind(args[0]) == TFileKind::Directory && FileKind(args[1]) == TFileKind::Directory) {
        folders = std::exchange(args, {});
    }
    auto main = std::make_unique<TMainForm>(nullptr, args, CurrentDirectory(), options,
                                            folders.empty() ? labels : std::vector<std::u16string>{}, readOnly);
    main->DoCreate();
    if (!folders.empty())
        main->OpenView(std::make_unique<TFolderView>(*main, folders[0], folders[1], labels));
    for (const TCommandLine::TPair& pair : pairs)
        main->OpenPair(pair.Left, pair.Right, pair.Labels, readOnly);
    // The first pair in view, as the command line lists them.
    main->SelectTab(0);
    // A name of the command line that cannot be compared is said where the
    // command was typed too, not only in the window.
    for (const TSide side : {TSide::Left, TSide::Right}) {
        const std::u16string problem = main->FileProblemText(side);
        if (!problem.empty())
            WriteText(STD_ERROR_HANDLE, u"zwilix: " + problem + u"\n");
    }
    return RunMainForm(app, std::move(main));
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    const std::vector<std::u16string> args = CommandLineArguments();
    const zw::TCommandLine command = zw::ParseCommandLine(args, zw::TProgram::WithWindow);
    if (command.Command == zw::TCommand::Answer) {
        WriteText(STD_OUTPUT_HANDLE, command.Out);
        WriteText(STD_ERROR_HANDLE, command.Err);
        return command.ExitCode;
    }
    // The localisation layer starts before the program's own work, the
    // export included: it opens the language library beside the program.
    zw::TLocaleRuntime locale;
    if (command.Command == zw::TCommand::Export)
        return RunHeadless(command);
    if (command.Command == zw::TCommand::Unified || command.Command == zw::TCommand::Brief)
        return RunDiff(command);
    if (command.Command == zw::TCommand::Merge)
        return RunMerge(command);
    if (command.Command == zw::TCommand::MergeWindow)
        return RunMergeWindow(command, false);
    // A file git left with conflict markers, alone on the command line.
    if (command.Args.size() == 1 && command.Labels.empty() && zw::TMergeDocument::HoldsConflicts(command.Args[0]))
        return RunMergeWindow(command, true);
    // --tab: the window already running takes the pairs, if there is one.
    if (command.Tab) {
        std::vector<zw::TCommandLine::TPair> pairs;
        if (command.Args.size() == 2)
            pairs.push_back({command.Args[0], command.Args[1], command.Labels});
        pairs.insert(pairs.end(), command.Pairs.begin(), command.Pairs.end());
        if (zw::HandOverTabs(pairs, command.Wait))
            return 0;
        // Waited for, this program's own window would hold up whoever waits
        // until all its tabs are closed: the window is a program of its own,
        // which takes these pairs and the later ones, and stays.
        if (command.Wait && StartWindowProgram()) {
            for (int i = 0; i < 150; ++i) {
                if (zw::HandOverTabs(pairs, true))
                    return 0;
                Sleep(100);
            }
        }
    }
    return RunWindow(command);
}
