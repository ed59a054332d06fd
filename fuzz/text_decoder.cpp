// A text decoded in one piece, in pieces cut at the fuzzer's points (as a
// file arrives from disk), into lines and into a line store alike, and by
// the plain definition (the bytes after the mark decoded, then split at the
// breaks) gives the same encoding and lines. Files read into line stores
// take a text without a mark as UTF-8 when all of it is; that check gives
// the same answer in pieces as in one, and agrees with the UTF-8 decoder
// (well-formed exactly when decoding and encoding again gives the bytes
// back). The line store also cuts decoded text that arrives in pieces of
// any size, a CR LF pair split between two of them included.

#include "FuzzCheck.h"
#include "text/TextCodec.h"
#include "text/Utf8Check.h"
#include "base/Unicode.h"

#include <algorithm>
#include <cstring>

using namespace zw;

namespace {

// Feeds text to a decoder in the given lengths, in turn, as reads would;
// each read is offered more room than it fills, as a file's last read is.
template <class Decoder>
void Feed(Decoder& decoder, std::string_view text, const std::vector<std::size_t>& lengths)
{
    std::size_t done = 0;
    for (std::size_t k = 0; done < text.size(); ++k) {
        const std::size_t n = std::min(lengths[k % lengths.size()], text.size() - done);
        std::memcpy(decoder.Append(n + 16), text.data() + done, n);
        decoder.Commit(n);
        done += n;
    }
}

bool SameLines(const TLineStore& store, const std::vector<std::u16string>& lines)
{
    if (store.Count() != lines.size())
        return false;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (store[i] != lines[i])
            return false;
    return true;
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
        lengths.push_back(1 + (data[1 + 2 * k] | data[2 + 2 * k] << 8) % std::max<std::size_t>(text.size(), 1));
    if (lengths.empty())
        lengths.push_back(std::max<std::size_t>(text.size(), 1));

    std::size_t bom = 0;
    const TTextEncoding encoding = DetectEncoding(text, bom);
    const std::u16string decoded = DecodeBytes(text.substr(bom), encoding);
    const std::vector<std::u16string> plain = SplitLines(decoded);

    const TDecodedText whole = DecodeText(text);
    ZW_FUZZ_CHECK(whole.Encoding == encoding && whole.Lines == plain);

    TTextDecoder decoder;
    Feed(decoder, text, lengths);
    const TDecodedText chunked = decoder.Finish();
    ZW_FUZZ_CHECK(chunked.Encoding == encoding && chunked.Lines == plain);

    const bool multiByte = std::any_of(text.begin(), text.end(), [](char c) { return c & 0x80; });
    const bool utf8 = multiByte && Utf16ToUtf8(DecodeBytes(text, TTextEncoding::Utf8)) == text;
    ZW_FUZZ_CHECK(IsUtf8WithoutMark(text) == utf8);
    TUtf8Check check;
    for (std::size_t done = 0, k = 0; done < text.size(); ++k) {
        const std::size_t n = std::min(lengths[k % lengths.size()], text.size() - done);
        check.Feed(text.substr(done, n));
        done += n;
    }
    ZW_FUZZ_CHECK(check.IsUtf8() == utf8);

    const TTextEncoding unmarked = utf8 ? TTextEncoding::Utf8 : TTextEncoding::Ansi;
    const TTextEncoding storeEncoding = bom > 0 ? encoding : unmarked;
    const std::vector<std::u16string> plainStore = SplitLines(DecodeBytes(text.substr(bom), storeEncoding));

    const TDecodedLines wholeStore = DecodeLines(text);
    ZW_FUZZ_CHECK(wholeStore.Format.Encoding == storeEncoding && SameLines(wholeStore.Lines, plainStore));

    TLineDecoder lineDecoder(lengths[0] * 2, unmarked);
    Feed(lineDecoder, text, lengths);
    const TDecodedLines chunkedStore = lineDecoder.Finish();
    ZW_FUZZ_CHECK(chunkedStore.Format.Encoding == storeEncoding && SameLines(chunkedStore.Lines, plainStore));

    TLineStore store;
    std::size_t done = 0;
    for (std::size_t k = 0; done < decoded.size(); ++k) {
        const std::size_t n = std::min(lengths[k % lengths.size()], decoded.size() - done);
        store.AppendText(std::u16string_view(decoded).substr(done, n));
        done += n;
    }
    store.Close();
    ZW_FUZZ_CHECK(SameLines(store, plain));
    return 0;
}
