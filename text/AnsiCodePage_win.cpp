#include "AnsiCodePage.h"

#include "base/Exception.h"

#include <windows.h>

namespace zw {

namespace {

// The converters take int lengths; larger inputs go in pieces.
constexpr size_t kMaxPiece = size_t(1) << 30;

// A piece of ANSI bytes ends after a line feed: no multi-byte code page uses
// that byte inside a character.
size_t AnsiPieceLength(std::string_view bytes)
{
    if (bytes.size() <= kMaxPiece)
        return bytes.size();
    const size_t lf = bytes.rfind('\n', kMaxPiece - 1);
    return lf == std::string_view::npos ? kMaxPiece : lf + 1;
}

size_t WidePieceLength(std::u16string_view text)
{
    if (text.size() <= kMaxPiece / 4)
        return text.size();
    size_t n = kMaxPiece / 4;
    if (text[n - 1] >= 0xD800 && text[n - 1] < 0xDC00)
        --n;
    return n;
}

} // namespace

std::u16string AnsiToUtf16(std::string_view bytes)
{
    std::u16string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        const size_t piece = AnsiPieceLength(bytes);
        const int inLen = static_cast<int>(piece);
        const int need = MultiByteToWideChar(CP_ACP, 0, bytes.data(), inLen, nullptr, 0);
        if (need <= 0)
            throw EReadError(u"Der Text kann nicht in Unicode umgewandelt werden.");
        const size_t at = out.size();
        out.resize(at + static_cast<size_t>(need));
        MultiByteToWideChar(CP_ACP, 0, bytes.data(), inLen, reinterpret_cast<wchar_t*>(out.data() + at), need);
        bytes.remove_prefix(piece);
    }
    return out;
}

std::string Utf16ToAnsi(std::u16string_view text, bool* lossless)
{
    const UINT acp = GetACP();
    // UTF-8 as the ANSI code page takes neither flags nor the used-default report.
    const bool utf8 = acp == CP_UTF8;
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    bool all = true;
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const size_t piece = WidePieceLength(text);
        const auto* in = reinterpret_cast<const wchar_t*>(text.data());
        const int inLen = static_cast<int>(piece);
        const int need = WideCharToMultiByte(acp, flags, in, inLen, nullptr, 0, nullptr, nullptr);
        if (need <= 0)
            throw EWriteError();
        const size_t at = out.size();
        out.resize(at + static_cast<size_t>(need));
        BOOL usedDefault = FALSE;
        WideCharToMultiByte(acp, flags, in, inLen, out.data() + at, need, nullptr, utf8 ? nullptr : &usedDefault);
        if (usedDefault)
            all = false;
        if (utf8) {
            for (size_t i = 0; i < piece; ++i) {
                const char16_t c = text[i];
                if (c >= 0xD800 && c < 0xDC00 && i + 1 < piece && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
                    ++i;
                else if (c >= 0xD800 && c < 0xE000)
                    all = false;
            }
        }
        text.remove_prefix(piece);
    }
    if (lossless)
        *lossless = all;
    return out;
}

} // namespace zw
