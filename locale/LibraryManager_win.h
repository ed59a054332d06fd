#pragma once
// Loads one dynamic-link library by file name and finds its exports,
// recording what went wrong as a library error number.
//
// A name without a directory is looked up only in the program's own
// directory: a library of the same name in the current directory or
// elsewhere on the search path is never taken.

#include "locale/Errors_win.h"

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace zw {

class TLibraryManager : public TObject {
public:
    explicit TLibraryManager(std::u16string DllName = {});
    ~TLibraryManager() override;

    const std::u16string& DllName() const { return FDllName; }
    // A different name (exact comparison) loads that library, or unloads the
    // current one when empty; the same name does nothing, not even a retry.
    void SetDllName(std::u16string name);

    // Looks up an export of the loaded library: false with ProcAddr null and
    // number 1 when none is loaded, 3 when the export is missing.
    bool GetProcAddr(std::u16string_view ProcName, FARPROC& ProcAddr);

    bool Error() const { return FError->Number() != 0; }
    std::u16string GetLastError() const { return FError->LastErrorInfo(); }
    TLibraryError& ErrorObject() { return *FError; }
    const TLibraryError& ErrorObject() const { return *FError; }

    HMODULE Handle() const { return FDLLHandle.get(); }

private:
    struct ModuleDeleter {
        void operator()(HMODULE m) const { FreeLibrary(m); }
    };
    using ModuleHandle = std::unique_ptr<std::remove_pointer_t<HMODULE>, ModuleDeleter>;

    void LoadLib();

    std::unique_ptr<TLibraryError> FError;
    std::u16string FDllName;
    ModuleHandle FDLLHandle;
};

// The full path a library name resolves to: names that are not absolute are
// taken relative to the directory of the running program.
std::wstring LibraryPathFor(std::u16string_view name);

} // namespace zw
