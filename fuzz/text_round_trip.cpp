// Any bytes, read as any encoding (behind each byte-order mark, and without
// one as the ANSI code page and as UTF-8), in pieces cut at the fuzzer's
// points, are written back as the very same bytes: whole, in pieces, and
// line by line. Written again as new lines (without ends of their own) the
// lines read back the same, each now with the file's most common end.

#include "FuzzCheck.h"
#include "text/FileEncoder.h"
#include "text/TextCodec.h"

#include <algorithm>
#include <cstring>

using namespace zw;

namespace {

TDecodedLines Decode(std::string_view bytes, TTextEncoding unmarked, const std::vector<std::size_t>& lengths)
{
    TLineDecoder decoder(lengths[0] * 2, unmarked);
    std::size_t done = 0;
    for (std::size_t k = 0; done < bytes.size(); ++k) {
        const std::size_t n = std::min(lengths[k % lengths.size()], bytes.size() - done);
        std::memcpy(decoder.Append(n + 16), bytes.data() + done, n);
        decoder.Commit(n);
        done += n;
    }
    return decoder.Finish();
}

std::vector<std::u16string> Texts(const TLineStore& lines)
{
    std::vector<std::u16string> texts;
    for (std::size_t i = 0; i < lines.Count(); ++i)
        texts.push_back(lines[i].Str());
    return texts;
}

void CheckRoundTrip(std::string_view bytes, TTextEncoding unmarked, const std::vector<std::size_t>& lengths)
{
    const TDecodedLines file = Decode(bytes, unmarked, lengths);
    const TTextFormat& format = file.Format;
    const TLineStore& lines = file.Lines;
    ZW_FUZZ_CHECK(format.FinalLineEnd == (!lines.Empty() && lines.End(lines.Count() - 1) != TLineEnd::None));

    const std::optional<std::string> whole = EncodeFile(lines, format);
    ZW_FUZZ_CHECK(whole && *whole == bytes);

    TFileEncoder encoder(lines, format);
    std::string joined, piece;
    while (encoder.Next(piece))
        joined += piece;
    ZW_FUZZ_CHECK(joined == bytes);

    std::string byLine(format.Mark ? ByteOrderMark(format.Encoding) : "");
    for (std::size_t i = 0; i < lines.Count(); ++i)
        byLine += LineBytes(lines, i, format);
    ZW_FUZZ_CHECK(byLine == bytes);

    const std::vector<std::u16string> texts = Texts(lines);
    const std::optional<std::string> fresh = EncodeFile(texts, format);
    ZW_FUZZ_CHECK(fresh.has_value());
    const TDecodedLines again = Decode(*fresh, format.Encoding, lengths);
    ZW_FUZZ_CHECK(Texts(again.Lines) == texts);
    ZW_FUZZ_CHECK(again.Format.Encoding == format.Encoding && again.Format.Mark == format.Mark);
    ZW_FUZZ_CHECK(again.Format.FinalLineEnd == format.FinalLineEnd && again.Format.OddLastByte == format.OddLastByte);
    const TLineEnd common = format.MostCommon;
    for (std::size_t i = 0; i + 1 < texts.size(); ++i)
        ZW_FUZZ_CHECK(again.Lines.End(i) == common);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first byte says how many cut lengths follow (two bytes each); the
    // rest is the text.
    if (size == 0)
        return 0;
    const std::size_t cuts = std::min<std::size_t>(data[0] % 8, (size - 1) / 2);
    const std::string_view text(reinterpret_cast<const char*>(data) + 1 + 2 * cuts, size - 1 - 2 * cuts);
    std::vector<std::size_t> lengths;
    for (std::size_t k = 0; k < cuts; ++k)
        lengths.push_back(1 + (data[1 + 2 * k] | data[2 + 2 * k] << 8) % std::max<std::size_t>(text.size() + 3, 1));
    if (lengths.empty())
        lengths.push_back(text.size() + 3);

    for (const TTextEncoding marked : {TTextEncoding::Ansi, TTextEncoding::Utf8, TTextEncoding::Utf16LE,
                                       TTextEncoding::Utf16BE}) {
        const std::string bytes = std::string(ByteOrderMark(marked)) + std::string(text);
        for (const TTextEncoding unmarked : {TTextEncoding::Ansi, TTextEncoding::Utf8})
            CheckRoundTrip(bytes, unmarked, lengths);
    }
    const TDecodedLines plain = DecodeLines(text);
    ZW_FUZZ_CHECK(EncodeFile(plain.Lines, plain.Format) == text);
    return 0;
}
