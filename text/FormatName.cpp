/*
 * Builds the short label for a file's format, joining the name of its encoding and its mark with
 * the kind of line end counted in its line store.
 */
#include "FormatName.h"

#include "base/Decimal.h"

#include <utility>

namespace zw {

std::u16string EncodingName(TTextEncoding encoding)
{
    switch (encoding) {
    case TTextEncoding::Ansi: return u"ANSI";
    case TTextEncoding::Utf8: return u"UTF-8";
    case TTextEncoding::Utf16LE: return u"UTF-16 LE";
    case TTextEncoding::Utf16BE: return u"UTF-16 BE";
    }
    // Reached by values without a case above, which are named by their code page number.
    return u"CP" + Decimal(CodePageOf(encoding));
}

std::u16string LineEndsName(const TLineStore& lines)
{
    constexpr std::pair<TLineEnd, const char16_t*> kNames[] = {
        {TLineEnd::CrLf, u"CRLF"}, {TLineEnd::Lf, u"LF"}, {TLineEnd::Cr, u"CR"}};
    std::u16string name;
    for (const auto& [end, text] : kNames) {
        if (lines.EndCount(end) == 0)
            continue;
        // A second kind of end with a count above zero settles the answer.
        if (!name.empty())
            return u"Mixed";
        name = text;
    }
    return name;
}

std::u16string FormatName(const TTextFormat& format, const TLineStore& lines)
{
    // A file with no lines but a mark still gets a name, such as "UTF-8 BOM".
    if (lines.Count() == 0 && !format.Mark)
        return {};
    std::u16string name = EncodingName(format.Encoding) + (format.Mark ? u" BOM" : u"");
    const std::u16string ends = LineEndsName(lines);
    if (!ends.empty())
        name += u" \u00B7 " + ends;
    return name;
}

} // namespace zw
