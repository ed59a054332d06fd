// The program block: the localisation layer first, then the settings key,
// the application, the main window with its placement, the message loop;
// everything torn down in the reverse order. "--export OUT LEFT RIGHT" runs
// the comparison without a window.

#include "app/MainForm_win.h"
#include "app/resource.h"
#include "export/Headless.h"
#include "formmanager/FormManager_win.h"
#include "locale/LocaleRuntime_win.h"
#include "ui/Forms_win.h"
#include "base/Unicode.h"

#include <shellapi.h>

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

// The error text on the standard error of the calling console, if any.
void WriteError(const std::u16string& text)
{
    HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    if (!err || err == INVALID_HANDLE_VALUE) {
        if (!AttachConsole(ATTACH_PARENT_PROCESS))
            return;
        err = GetStdHandle(STD_ERROR_HANDLE);
        if (!err || err == INVALID_HANDLE_VALUE)
            return;
    }
    const std::u16string line = text + u"\r\n";
    DWORD mode = 0, written = 0;
    if (GetConsoleMode(err, &mode)) {
        WriteConsoleW(err, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    } else {
        const std::string utf8 = zw::Utf16ToUtf8(line);
        WriteFile(err, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
    }
}

int RunHeadless(const std::vector<std::u16string>& args)
{
    std::u16string error;
    const int code = zw::RunHeadlessExport(args, error);
    if (code == 2)
        WriteError(u"zwilix: " + error);
    return code;
}

int RunWindow(std::vector<std::u16string> args)
{
    using namespace zw;
    TLocaleRuntime locale;
    TFormManager::SetRegistryKey(u"Software\\Brennvale\\Zwilix\\1.0");

    TApplication& app = Application();
    app.Initialize();
    app.SetMainFormOnTaskbar(true);
    app.SetTitle(u"Zwilix 1.0");
    app.SetIcon(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_ZWILIX)));

    auto main = std::make_unique<TMainForm>(nullptr, std::move(args), CurrentDirectory());
    main->DoCreate();
    main->FormManager1->ReadPlacement(*main);
    app.Run(*main);
    main->FormManager1->WritePlacement(*main);
    main.reset();
    return 0;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    std::vector<std::u16string> args = CommandLineArguments();
    if (zw::IsHeadlessExportCommand(args))
        return RunHeadless(args);
    return RunWindow(std::move(args));
}
