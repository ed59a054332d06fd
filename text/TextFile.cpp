#include "TextFile.h"

#include "FileAccess.h"
#include "base/Strings.h"

namespace zw {

TDecodedText LoadTextFile(const std::u16string& path)
{
    constexpr size_t kChunk = 1 << 20;
    TFileReader file(path);
    TTextDecoder decoder;
    // A guess that rather errs on the high side: untouched room costs nothing.
    decoder.ReserveLines(static_cast<size_t>(file.Size() / 24) + 1);
    for (;;) {
        const size_t n = file.Read(decoder.Append(kChunk), kChunk);
        if (n == 0)
            break;
        decoder.Commit(n);
    }
    return decoder.Finish();
}

TDecodedLines LoadTextLines(const std::u16string& path)
{
    constexpr size_t kChunk = 1 << 20;
    TFileReader file(path);
    TLineDecoder decoder(static_cast<size_t>(file.Size()));
    for (;;) {
        const size_t n = file.Read(decoder.Append(kChunk), kChunk);
        if (n == 0)
            break;
        decoder.Commit(n);
    }
    return decoder.Finish();
}

void AssignLines(TStrings& strings, std::vector<std::u16string>&& lines)
{
    strings.BeginUpdate();
    try {
        strings.Clear();
        if (auto* list = dynamic_cast<TStringList*>(&strings))
            list->Reserve(static_cast<int>(lines.size()));
        for (auto& line : lines)
            strings.Add(std::move(line));
    } catch (...) {
        strings.EndUpdate();
        throw;
    }
    strings.EndUpdate();
    lines.clear();
}

TTextEncoding LoadStringsFromFile(TStrings& strings, const std::u16string& path)
{
    TDecodedText text = LoadTextFile(path);
    AssignLines(strings, std::move(text.Lines));
    return text.Encoding;
}

void SaveTextFile(const std::u16string& path, const std::vector<std::u16string>& lines, TTextEncoding encoding)
{
    WriteFileSafely(path, EncodeLines(lines, encoding));
}

void SaveTextFile(const std::u16string& path, const TStrings& lines, TTextEncoding encoding)
{
    WriteFileSafely(path, EncodeLines(lines, encoding));
}

} // namespace zw
