// A text decoded in one piece, in pieces cut at the fuzzer's points (as a
// file arrives from disk), and by the plain definition (the bytes after the
// mark decoded, then split at the breaks) gives the same encoding and lines.

#include "FuzzCheck.h"
#include "text/TextCodec.h"

#include <algorithm>
#include <cstring>

using namespace zw;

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

    const TDecodedText whole = DecodeText(text);

    TTextDecoder decoder;
    std::size_t done = 0;
    for (std::size_t k = 0; done < text.size(); ++k) {
        const std::size_t n = std::min(lengths[k % lengths.size()], text.size() - done);
        // A read is offered more room than it fills, as a file's last read is.
        std::memcpy(decoder.Append(n + 16), text.data() + done, n);
        decoder.Commit(n);
        done += n;
    }
    const TDecodedText chunked = decoder.Finish();

    std::size_t bom = 0;
    const TTextEncoding encoding = DetectEncoding(text, bom);
    const std::vector<std::u16string> plain = SplitLines(DecodeBytes(text.substr(bom), encoding));

    ZW_FUZZ_CHECK(whole.Encoding == encoding);
    ZW_FUZZ_CHECK(chunked.Encoding == encoding);
    ZW_FUZZ_CHECK(whole.Lines == plain);
    ZW_FUZZ_CHECK(chunked.Lines == plain);
    return 0;
}
