/*
 * Loads and saves text files by joining the byte-level file functions to the decoder and encoder,
 * and fills string lists with the decoded lines.
 */
#include "TextFile.h"

#include "FileAccess.h"
#include "ui/Strings.h"

namespace zw {

TDecodedText LoadTextFile(const std::u16string& path)
{
    return DecodeText(ReadFileBytes(path));
}

void AssignLines(TStrings& strings, std::vector<std::u16string>&& lines)
{
    // The update must be ended on every way out, so an exception ends it before travelling on;
    // lines added by then stay in the list.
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
    // Only Lines was moved out of text, so Encoding is still intact.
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
