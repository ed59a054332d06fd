// folderhost.exe LEFT RIGHT: one folder comparison in a bare window.

#include "app/tests/FolderHostForm_win.h"

#include "formmanager/Registry_win.h"

#include <windows.h>
#include <shellapi.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    using namespace zw;
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    // The first argument is the program itself, so two paths make argc 3; with fewer the program
    // ends with code 2 before any window is made.
    if (argc < 3)
        return 2;
    regstore::SetKey(u"Software\\Brennvale\\Zwilix\\1.0");
    TApplication& app = Application();
    app.Initialize();
    auto form = std::make_unique<THostForm>();
    form->SetCaption(u"Folder host");
    form->SetBounds(0, 0, 900, 600);
    form->Show();
    // wchar_t is 16 bits wide on Windows, so the arguments can be read as UTF-16 without
    // converting them.
    form->Open(reinterpret_cast<const char16_t*>(argv[1]), reinterpret_cast<const char16_t*>(argv[2]));
    app.Run(*form);
    form.reset();
    LocalFree(argv);
    return 0;
}
