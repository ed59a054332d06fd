#include "TextFile.h"

#include "base/Cancel.h"

#include "FileAccess.h"
#include "Utf8Check.h"
#include "base/Strings.h"

#include <algorithm>
#include <cstdint>

namespace zw {

namespace {

// Pieces of a file as it is read: at most a mebibyte, and no more than the
// file needs, so that a short file (a history, a settings list) does not
// clear a mebibyte of buffer to read twenty bytes into.
size_t ReadPiece(const TFileReader& file, size_t most)
{
    constexpr size_t kLeast = 4096;
    return static_cast<size_t>(std::clamp<std::uint64_t>(file.Size() + 1, kLeast, most));
}

} // namespace

TDecodedText LoadTextFile(const std::u16string& path)
{
    TFileReader file(path);
    const size_t piece = ReadPiece(file, 1 << 20);
    TTextDecoder decoder;
    // A guess that rather errs on the high side: untouched room costs nothing.
    decoder.ReserveLines(static_cast<size_t>(file.Size() / 24) + 1);
    for (;;) {
        const size_t n = file.Read(decoder.Append(piece), piece);
        if (n == 0)
            break;
        decoder.Commit(n);
    }
    return decoder.Finish();
}

namespace {

// How the file reads when it has no byte-order mark: UTF-8 when all of it
// is. The check reads the file once ahead of the decoding, and stops at the
// first byte that cannot be UTF-8; a marked file needs no check.
TTextEncoding UnmarkedEncoding(const std::u16string& path)
{
    TFileReader file(path);
    const size_t piece = ReadPiece(file, 1 << 18);
    std::string chunk(piece, '\0');
    TUtf8Check check;
    bool first = true;
    while (check.StillPossible()) {
        const size_t n = file.Read(chunk.data(), piece);
        if (n == 0)
            break;
        const std::string_view bytes(chunk.data(), n);
        if (first) {
            size_t bom = 0;
            if (DetectEncoding(bytes, bom) != TTextEncoding::Ansi)
                return TTextEncoding::Ansi;
            first = false;
        }
        check.Feed(bytes);
    }
    return check.IsUtf8() ? TTextEncoding::Utf8 : TTextEncoding::Ansi;
}

} // namespace

TDecodedLines LoadTextLines(const std::u16string& path)
{
    return LoadTextLines(path, nullptr, nullptr);
}

TDecodedLines LoadTextLines(const std::u16string& path, const TCancelToken* cancel, TReadProgress* progress)
{
    CheckCancel(cancel);
    const TTextEncoding unmarked = UnmarkedEncoding(path);
    TFileReader file(path);
    const size_t piece = ReadPiece(file, 1 << 20);
    if (progress) {
        progress->Done = 0;
        progress->Total = static_cast<std::uint64_t>(file.Size());
    }
    TLineDecoder decoder(static_cast<size_t>(file.Size()), unmarked);
    for (;;) {
        CheckCancel(cancel);
        const size_t n = file.Read(decoder.Append(piece), piece);
        if (n == 0)
            break;
        decoder.Commit(n);
        if (progress)
            progress->Done += n;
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

void SaveTextLines(const std::u16string& path, const TLineSource& lines, const TTextFormat& format)
{
    TFileEncoder encoder(lines, format);
    WriteFileSafely(path, [&](std::string& piece) { return encoder.Next(piece); });
}

} // namespace zw
