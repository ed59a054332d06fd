#include "TextFile.h"

#include "base/Cancel.h"
#include "base/Decimal.h"
#include "base/Exception.h"

#include "AnsiCodePage.h"
#include "FileAccess.h"
#include "Utf8Check.h"
#include "base/Strings.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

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

bool HasHighByte(std::string_view bytes)
{
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Reads the file as unmarked says a text without a mark is written. When
// check is given, every piece goes through it too before it is decoded.
TDecodedLines ReadLines(TFileReader& file, TTextEncoding unmarked, std::string_view head, TUtf8Check* check,
                        const TCancelToken* cancel, TReadProgress* progress, bool forced = false)
{
    const size_t piece = ReadPiece(file, 1 << 20);
    const size_t size = static_cast<size_t>(file.Size());
    TLineDecoder decoder = forced ? TLineDecoder::Forced(size, unmarked) : TLineDecoder(size, unmarked);
    if (!head.empty()) {
        std::copy(head.begin(), head.end(), decoder.Append(head.size()));
        decoder.Commit(head.size());
    }
    for (;;) {
        CheckCancel(cancel);
        char* at = decoder.Append(piece);
        const size_t n = file.Read(at, piece);
        if (n == 0)
            break;
        if (check && check->StillPossible())
            check->Feed(std::string_view(at, n));
        decoder.Commit(n);
        if (progress)
            progress->Done += n;
    }
    return decoder.Finish();
}

} // namespace

TDecodedLines LoadTextLines(const std::u16string& path)
{
    return LoadTextLines(path, nullptr, nullptr);
}

// A file without a mark is UTF-8 only when all of it is (Utf8Check.h). The
// file is read once, decoded as its first piece suggests while the check
// runs over the same bytes; only a file whose later bytes overturn that
// guess is read a second time.
TDecodedLines LoadTextLines(const std::u16string& path, const TCancelToken* cancel, TReadProgress* progress)
{
    CheckCancel(cancel);
    TFileReader file(path);
    return LoadTextLines(file, path, cancel, progress);
}

TDecodedLines LoadTextLines(TFileReader& file, const std::u16string& path, const TCancelToken* cancel,
                            TReadProgress* progress)
{
    if (progress) {
        progress->Done = 0;
        progress->Total = static_cast<std::uint64_t>(file.Size());
    }
    std::string head(ReadPiece(file, 1 << 18), '\0');
    head.resize(file.Read(head.data(), head.size()));
    if (progress)
        progress->Done += head.size();
    size_t bom = 0;
    if (DetectEncoding(head, bom) != TTextEncoding::Ansi)
        return ReadLines(file, TTextEncoding::Ansi, head, nullptr, cancel, progress);
    TUtf8Check check;
    check.Feed(head);
    const TTextEncoding guess =
        check.StillPossible() && HasHighByte(head) ? TTextEncoding::Utf8 : TTextEncoding::Ansi;
    TDecodedLines lines = ReadLines(file, guess, head, &check, cancel, progress);
    const TTextEncoding found = check.IsUtf8() ? TTextEncoding::Utf8 : TTextEncoding::Ansi;
    if (found == guess)
        return lines;
    lines = {};
    TFileReader again(path);
    if (progress)
        progress->Done = 0;
    return ReadLines(again, found, {}, nullptr, cancel, progress);
}

TDecodedLines LoadTextLinesAs(TFileReader& file, const std::u16string& path, TTextEncoding encoding,
                              const TCancelToken* cancel, TReadProgress* progress)
{
    CheckCancel(cancel);
    if (CodePageOf(encoding) != 0 && !CodePageCodec(CodePageOf(encoding)))
        throw EReadError(path + u": this system cannot read code page " + Decimal(CodePageOf(encoding)));
    if (progress) {
        progress->Done = 0;
        progress->Total = static_cast<std::uint64_t>(file.Size());
    }
    return ReadLines(file, encoding, {}, nullptr, cancel, progress, true);
}

TDecodedLines LoadTextLinesAs(const std::u16string& path, TTextEncoding encoding, const TCancelToken* cancel,
                              TReadProgress* progress)
{
    CheckCancel(cancel);
    TFileReader file(path);
    return LoadTextLinesAs(file, path, encoding, cancel, progress);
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
