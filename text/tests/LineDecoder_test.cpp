// Decoding into the line store must give exactly the lines of the decoding
// into one string per line, for every encoding and every way a file arrives.
#include "text/TextCodec.h"
#include "text/TextFile.h"
#include "text/tests/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>

#ifdef _WIN32
#include <windows.h>
#endif

namespace zw {
namespace {

// Copies each stored line into a string of its own, so that a TLineStore can be compared with the
// vector DecodeText yields.
std::vector<std::u16string> Lines(const TLineStore& s)
{
    std::vector<std::u16string> out;
    for (size_t i = 0; i < s.Count(); ++i)
        out.push_back(s[i].Str());
    return out;
}

// The ANSI sample holds ä and €, which other Windows code pages may lack or place elsewhere, so on
// Windows the ANSI case runs only under 1252.
bool AnsiIsWestern()
{
#ifdef _WIN32
    return GetACP() == 1252;
#else
    return true;
#endif
}

const TTextEncoding kEncodings[] = {TTextEncoding::Utf8, TTextEncoding::Utf16LE, TTextEncoding::Utf16BE,
                                    TTextEncoding::Ansi};

// The ANSI text keeps to characters of Windows-1252 and ends without a line end. The other has
// characters of two, three and four UTF-8 bytes, a CR followed by CR LF, and a CR as its very last
// character, which could still be half of a CR LF until the input ends.
std::u16string Sample(TTextEncoding e)
{
    if (e == TTextEncoding::Ansi)
        return u"a\r\nb\rc\n\nd\r\u00E4\u20AC";
    return u"ab\r\n\u00E4\u20AC\U0001F600\rx\n\ny\r\r\n\u0301long line " + std::u16string(40, u'z') + u"\r";
}

TEST(LineDecoder, ChunksOfEverySizeDecodeAsTheWhole)
{
    for (TTextEncoding e : kEncodings) {
        if (e == TTextEncoding::Ansi && !AnsiIsWestern())
            continue;
        const std::string bytes = std::string(ByteOrderMark(e)) + EncodeText(Sample(e), e);
        const TDecodedText expected = DecodeText(bytes);
        const TDecodedLines whole = DecodeLines(bytes);
        EXPECT_EQ(whole.Format.Encoding, expected.Encoding);
        EXPECT_EQ(Lines(whole.Lines), expected.Lines) << static_cast<int>(e);
        for (size_t chunk = 1; chunk <= 7; ++chunk) {
            // Chunk size 3 passes the full size and the others pass 0; the decoded lines must not
            // depend on it.
            TLineDecoder decoder(chunk == 3 ? bytes.size() : 0);
            for (size_t at = 0; at < bytes.size(); at += chunk) {
                const size_t n = std::min(chunk, bytes.size() - at);
                // Append hands out room for n bytes, which is filled before Commit(n). With
                // one-byte chunks every CR LF, surrogate pair and multi-byte character is split
                // between calls.
                std::copy_n(bytes.data() + at, n, decoder.Append(n));
                decoder.Commit(n);
            }
            const TDecodedLines parts = decoder.Finish();
            EXPECT_EQ(parts.Format.Encoding, expected.Encoding);
            EXPECT_EQ(Lines(parts.Lines), expected.Lines) << static_cast<int>(e) << " " << chunk;
        }
    }
    EXPECT_TRUE(DecodeLines("").Lines.Empty());
    EXPECT_TRUE(DecodeLines("\xEF\xBB\xBF").Lines.Empty());
}

// A file larger than the reader's chunks, with lines longer than a chunk.
// Lines longer than the decoder holds back go to the store in parts while
// they arrive: a CR LF, a character of several bytes and a broken sequence
// at or near every cut still decode as the whole does.
TEST(LineDecoder, LongLinesArrivingInPartsDecodeAsTheWhole)
{
    std::string line;
    while (line.size() < (size_t(3) << 20))
        line += "ascii text of a long line, ";
    const std::string tails[] = {"", "\r", "\xC3\xA4", "\xE2\x82", "\xF0\x9F\x98\x80", "\xFF"};
    for (const std::string& tail : tails) {
        for (const bool utf8 : {true, false}) {
            if (!utf8 && !AnsiIsWestern())
                continue;
            SCOPED_TRACE(tail.size());
            // The tail stands just where a part of 64 KiB ends, in the middle of the line.
            std::string bytes = line.substr(0, (size_t(17) << 16) - tail.size()) + tail + line + "\r\nnext" + tail;
            if (utf8)
                bytes = "\xEF\xBB\xBF" + bytes;
            const TDecodedLines whole = DecodeLines(bytes);
            // Without a mark, read as the file's check of all of it says.
            TLineDecoder decoder(bytes.size(), whole.Format.Encoding);
            for (size_t at = 0; at < bytes.size(); at += 65536) {
                const size_t n = std::min<size_t>(65536, bytes.size() - at);
                std::copy_n(bytes.data() + at, n, decoder.Append(n));
                decoder.Commit(n);
            }
            const TDecodedLines parts = decoder.Finish();
            ASSERT_EQ(parts.Lines.Count(), whole.Lines.Count());
            for (size_t i = 0; i < whole.Lines.Count(); ++i) {
                EXPECT_TRUE(parts.Lines[i] == whole.Lines[i]) << i;
                EXPECT_EQ(parts.Lines.End(i), whole.Lines.End(i)) << i;
            }
            EXPECT_EQ(parts.Format, whole.Format);
        }
    }
}

// Plain lines go to the store as bytes and only the lines around the others
// are decoded: lines of other bytes far apart, close together, at the start
// and the end, broken sequences and every line end next to them still
// decode as the whole does.
TEST(LineDecoder, FewLinesOfOtherBytesAmongPlainOnesDecodeAsTheWhole)
{
    const std::string others[] = {"gr\xC3\xBC\xC3\x9F", "\xE2\x82", "\xFF", "\xC3", "caf\xC3\xA9\r"};
    const std::string ends[] = {"\n", "\r\n", "\r"};
    for (const bool utf8 : {true, false}) {
        if (!utf8 && !AnsiIsWestern())
            continue;
        std::string bytes = utf8 ? "\xEF\xBB\xBF" : "";
        bytes += others[0] + "\n";
        for (int i = 0; i < 3000; ++i) {
            bytes += "plain line " + std::to_string(i) + ends[i % 3];
            // Gaps from a line to some kilobytes, on both sides of the run decoded with its neighbours.
            if (i % 97 == 0 || i % 401 < 3 || i == 2999)
                bytes += others[i % 5] + ends[(i / 3) % 3];
        }
        const TDecodedText expected = DecodeText(bytes);
        const TDecodedLines got = DecodeLines(bytes);
        EXPECT_EQ(got.Format.Encoding, expected.Encoding);
        EXPECT_TRUE(Lines(got.Lines) == expected.Lines) << utf8;
    }
}

// A file larger than the reader's chunks, with lines longer than a chunk.
TEST(LineDecoder, LargeFileReadsIntoTheStore)
{
    test::TTempDir dir;
    std::u16string text;
    for (int i = 0; text.size() < 3000000; ++i) {
        text += u"line " + std::u16string(static_cast<size_t>(i % 97), u'a' + i % 26);
        if (i % 7 == 0)
            text += u"\u00E4\U0001F600";
        if (i == 500)
            text += std::u16string(1500000, u'w');
        text += i % 3 ? u"\r\n" : u"\n";
    }
    for (TTextEncoding e : {TTextEncoding::Utf8, TTextEncoding::Utf16BE}) {
        const std::u16string path = dir.File(u"large.txt");
        test::WriteBytes(path, std::string(ByteOrderMark(e)) + EncodeText(text, e));
        const TDecodedText expected = LoadTextFile(path);
        const TDecodedLines got = LoadTextLines(path);
        EXPECT_EQ(got.Format.Encoding, e);
        ASSERT_EQ(got.Lines.Count(), expected.Lines.size());
        // Compared with == inside EXPECT_TRUE, so that a mismatch does not print millions of
        // characters.
        EXPECT_TRUE(Lines(got.Lines) == expected.Lines) << static_cast<int>(e);
    }
}

} // namespace
} // namespace zw
