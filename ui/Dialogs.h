#pragma once
// The portable part of the file dialogs: option flags and the filter text.
// The option values are those of the Windows OPENFILENAME flags they stand for.

#include <cstdint>
#include <string>
#include <string_view>

namespace zw {

using TOpenOptions = std::uint32_t;
constexpr TOpenOptions ofReadOnly = 0x00000001;
constexpr TOpenOptions ofOverwritePrompt = 0x00000002;
constexpr TOpenOptions ofHideReadOnly = 0x00000004;
constexpr TOpenOptions ofNoChangeDir = 0x00000008;
constexpr TOpenOptions ofNoValidate = 0x00000100;
constexpr TOpenOptions ofAllowMultiSelect = 0x00000200;
constexpr TOpenOptions ofPathMustExist = 0x00000800;
constexpr TOpenOptions ofFileMustExist = 0x00001000;
constexpr TOpenOptions ofCreatePrompt = 0x00002000;
constexpr TOpenOptions ofNoReadOnlyReturn = 0x00008000;
constexpr TOpenOptions ofNoDereferenceLinks = 0x00100000;
constexpr TOpenOptions ofEnableSizing = 0x00800000;
constexpr TOpenOptions ofDontAddToRecent = 0x02000000;
constexpr TOpenOptions ofForceShowHidden = 0x10000000;

// The flags handed to the system dialog: the options, in the Explorer style.
// A file that must exist needs an existing path too. Multiple selection is not
// offered (the dialogs return one file name).
constexpr std::uint32_t kOfnExplorer = 0x00080000;
constexpr std::uint32_t DialogFlags(TOpenOptions options)
{
    std::uint32_t flags = (options & ~ofAllowMultiSelect) | kOfnExplorer;
    if (flags & ofFileMustExist)
        flags |= ofPathMustExist;
    return flags;
}

// "Text files (*.txt)|*.txt|All files (*.*)|*.*" -> the system's form:
// description and pattern separated by NULs, ended by two NULs. A trailing
// description without a pattern is dropped; an empty filter gives "".
inline std::u16string DialogFilter(std::u16string_view filter)
{
    std::u16string out;
    size_t pos = 0;
    size_t fields = 0;
    std::u16string pending;
    while (pos <= filter.size()) {
        size_t bar = filter.find(u'|', pos);
        if (bar == std::u16string_view::npos)
            bar = filter.size();
        std::u16string_view field = filter.substr(pos, bar - pos);
        if (fields % 2 == 0) {
            pending.assign(field);
        } else {
            out += pending;
            out += u'\0';
            out.append(field);
            out += u'\0';
        }
        ++fields;
        pos = bar + 1;
    }
    if (out.empty())
        return out;
    out += u'\0';
    return out;
}

// The folder of a path: the text up to and including its last backslash or
// drive colon; "" when it has neither.
inline std::u16string_view ExtractFilePath(std::u16string_view path)
{
    size_t i = path.find_last_of(u"\\:");
    return i == std::u16string_view::npos ? std::u16string_view() : path.substr(0, i + 1);
}

} // namespace zw
