/*
 * Holds the file checks and message texts that need no system calls of their own, and reads whole
 * files through TFileReader. Names are judged by their text alone or by way of FileKind, SameFile
 * and IsReadOnlyFile, which ask the system. A refused target ends in an EFCreateError whose text
 * is built from the full name and a reason.
 */
#include "FileAccess.h"

#include "ShownName.h"
#include "base/Exception.h"

#include <array>

namespace zw {

namespace {

// Only a to z are folded, so other letters, such as umlauts, must match exactly.
char16_t AsciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiUpper(a[i]) != AsciiUpper(b[i]))
            return false;
    return true;
}

// Windows counts the superscript digits as port numbers too.
bool IsPortDigit(char16_t c) { return (c >= u'0' && c <= u'9') || c == u'\u00B9' || c == u'\u00B2' || c == u'\u00B3'; }

} // namespace

bool IsWindowsDeviceName(std::u16string_view path)
{
    // "\\?\" hands the rest to the file system untouched: there "nul" is a
    // file like any other.
    if (path.starts_with(u"\\\\?\\"))
        return false;
    const size_t sep = path.find_last_of(u"\\/");
    std::u16string_view name = sep == std::u16string_view::npos ? path : path.substr(sep + 1);
    // The drive has to go before the cut at the colon below, which would otherwise leave just "C"
    // of "C:nul".
    if (name.size() >= 2 && name[1] == u':')  // "C:nul", relative to the drive
        name.remove_prefix(2);
    // The device is named by what comes before the first dot or colon;
    // spaces before the extension do not count either ("nul .txt").
    name = name.substr(0, name.find_first_of(u".:"));
    while (!name.empty() && name.back() == u' ')
        name.remove_suffix(1);

    static constexpr std::array<std::u16string_view, 6> kFixed{u"NUL", u"CON", u"PRN", u"AUX", u"CONIN$", u"CONOUT$"};
    for (const std::u16string_view device : kFixed)
        if (EqualsIgnoringCase(name, device))
            return true;
    // The length test comes first, so name[3] exists. "COM1:" has been cut to "COM1" and matches;
    // "COM10" has five characters and does not.
    return name.size() == 4 && IsPortDigit(name[3]) &&
           (EqualsIgnoringCase(name.substr(0, 3), u"COM") || EqualsIgnoringCase(name.substr(0, 3), u"LPT"));
}

bool IsEmptyStandIn(std::u16string_view path)
{
#ifdef _WIN32
    return EqualsIgnoringCase(path, u"NUL") || EqualsIgnoringCase(path, u"\\\\.\\NUL") ||
           EqualsIgnoringCase(path, u"/dev/null");
#else
    return EqualsIgnoringCase(path, u"NUL") || path == u"/dev/null";
#endif
}

bool FileExists(const std::u16string& path) { return FileKind(path) == TFileKind::File; }

std::u16string_view NotAFileReason(TFileKind kind)
{
    switch (kind) {
    case TFileKind::Directory: return u"Das ist ein Verzeichnis";
    case TFileKind::Device: return u"Das ist keine gewöhnliche Datei, sondern ein Gerät, eine Pipe oder ein Socket";
    case TFileKind::Missing:
    case TFileKind::File: break;
    }
    return {};
}

void CheckWriteTarget(const std::u16string& target, const std::vector<std::u16string>& inputs)
{
    // Must come before the comparison with the inputs: with the null device as both input and
    // target, SameFile could find them the same and refuse a harmless write.
    if (IsEmptyStandIn(target))
        return;  // nothing is replaced
    const TFileKind kind = FileKind(target);
    if (kind == TFileKind::Directory || kind == TFileKind::Device)
        throw EFCreateError(CreateErrorText(target, NotAFileReason(kind)));
    // A name that denotes nothing can be neither an input nor read-only, so the remaining checks
    // are skipped.
    if (kind == TFileKind::Missing)
        return;
    for (const std::u16string& input : inputs)
        if (SameFile(target, input))
            throw EFCreateError(
                CreateErrorText(target, u"Das ist dieselbe Datei wie die Eingabe \"" + ShownName(input) + u"\""));
    RefuseReadOnly(target);
}

void RefuseReadOnly(const std::u16string& path)
{
    if (IsReadOnlyFile(path))
        throw EFCreateError(CreateErrorText(path, u"Die Datei ist schreibgeschützt"));
}

std::string ReadFileBytes(const std::u16string& path)
{
    TFileReader file(path);
    std::string bytes;
    size_t got = 0;
    bytes.resize(static_cast<size_t>(file.Size()));
    for (;;) {
        // Size is only a first guess, as the file may grow; just a Read of 0 ends the loop. The
        // buffer therefore needs free room before each Read, since asking for 0 bytes would look
        // like the end. A steady file of 100 bytes is read in full, the buffer grows to 65636, the
        // next Read gives 0 and the result is cut back to 100.
        if (got == bytes.size())
            bytes.resize(got + 65536);
        const size_t n = file.Read(bytes.data() + got, bytes.size() - got);
        if (n == 0)
            break;
        got += n;
    }
    bytes.resize(got);
    return bytes;
}

namespace {

// The argument what is the German participle that completes the sentence: "geöffnet" gives: Datei
// "x" kann nicht geöffnet werden. The reason follows as given, without a full stop added.
std::u16string FileErrorText(std::u16string_view path, std::u16string_view what, std::u16string_view reason)
{
    std::u16string s = u"Datei \"";
    s += ShownName(path);
    s += u"\" kann nicht ";
    s += what;
    s += u" werden. ";
    s += reason;
    return s;
}

} // namespace

std::u16string OpenErrorText(std::u16string_view path, std::u16string_view reason)
{
    return FileErrorText(path, u"geöffnet", reason);
}

std::u16string WriteErrorText(std::u16string_view path, std::u16string_view reason)
{
    return FileErrorText(path, u"geschrieben", reason);
}

std::u16string CreateErrorText(std::u16string_view path, std::u16string_view reason)
{
    return FileErrorText(path, u"erstellt", reason);
}

} // namespace zw
