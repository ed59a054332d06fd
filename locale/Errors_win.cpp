#include "Errors_win.h"

#include <windows.h>

#include <cstdlib>

namespace zw {

void TLibraryError::MakeError(bool iserr, int errcode) { SetNumber(iserr ? errcode : 0); }

std::u16string TLibraryError::ErrorInfo(int errcode) const
{
    const long long id = std::llabs(static_cast<long long>(errcode));
    if (id == 0 || id > 0xFFFF)
        return {};
    // With a zero buffer size LoadStringW hands out the resource's own
    // read-only text and its length, so no text is ever cut short.
    const wchar_t* text = nullptr;
    const int length = LoadStringW(GetModuleHandleW(nullptr), static_cast<UINT>(id), reinterpret_cast<LPWSTR>(&text), 0);
    if (length <= 0 || !text)
        return {};
    return std::u16string(reinterpret_cast<const char16_t*>(text), static_cast<size_t>(length));
}

std::u16string TLibraryError::LastErrorInfo() const { return ErrorInfo(Number()); }

} // namespace zw
