#include "History.h"

#include "FileAccess.h"
#include "TextFile.h"
#include "base/Strings.h"

#include <initializer_list>

namespace zw {

namespace {

struct TStringsIndexer {
    const TStrings& List;
    size_t size() const { return static_cast<size_t>(List.Count()); }
    const std::u16string& operator[](size_t i) const { return List.Get(static_cast<int>(i)); }
};

template <class Entries>
bool ReadsBackAs(std::string_view bytes, const Entries& entries)
{
    const std::vector<std::u16string> back = DecodeText(bytes).Lines;
    if (back.size() != entries.size())
        return false;
    for (size_t i = 0; i < back.size(); ++i)
        if (back[i] != entries[i])
            return false;
    return true;
}

// The file in the first encoding that loading turns back into exactly these
// entries: the one it was read in, else UTF-8, else UTF-16 LE. Asking the
// reader itself catches every way to lose a name: characters the ANSI code
// page lacks (or maps to look-alikes), ANSI bytes at the start that read as
// a byte-order mark, lone surrogates that UTF-8 cannot carry.
template <class Entries, class Source>
std::string Encode(const Entries& entries, const Source& source, TTextEncoding encoding)
{
    for (const TTextEncoding candidate : {encoding, TTextEncoding::Utf8, TTextEncoding::Utf16LE}) {
        std::string bytes = EncodeLines(source, candidate);
        if (ReadsBackAs(bytes, entries))
            return bytes;
    }
    // Only a break inside an entry, which no file name holds, ends here: no
    // encoding keeps it, and UTF-16 LE keeps everything else.
    return EncodeLines(source, TTextEncoding::Utf16LE);
}

} // namespace

THistory LoadHistory(const std::u16string& path)
{
    THistory history;
    if (!FileExists(path))
        return history;
    TDecodedText text = LoadTextFile(path);
    history.Entries = std::move(text.Lines);
    history.Encoding = text.Encoding;
    return history;
}

void SaveHistory(const std::u16string& path, const TStrings& entries, TTextEncoding encoding)
{
    WriteFileSafely(path, entries.Count() == 0 ? std::string() : Encode(TStringsIndexer{entries}, entries, encoding));
}

void SaveHistory(const std::u16string& path, const std::vector<std::u16string>& entries, TTextEncoding encoding)
{
    WriteFileSafely(path, entries.empty() ? std::string() : Encode(entries, entries, encoding));
}

} // namespace zw
