#include "History.h"

#include "FileAccess.h"
#include "TextFile.h"
#include "base/Strings.h"

namespace zw {

namespace {

template <class Entries>
void Save(const std::u16string& path, const Entries& entries, TTextEncoding encoding, bool empty)
{
    if (empty) {
        WriteFileSafely(path, {});
        return;
    }
    bool lossless = true;
    std::string bytes = EncodeLines(entries, encoding, &lossless);
    if (!lossless && encoding == TTextEncoding::Ansi)
        bytes = EncodeLines(entries, TTextEncoding::Utf8);
    WriteFileSafely(path, bytes);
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
    Save(path, entries, encoding, entries.Count() == 0);
}

void SaveHistory(const std::u16string& path, const std::vector<std::u16string>& entries, TTextEncoding encoding)
{
    Save(path, entries, encoding, entries.empty());
}

} // namespace zw
