#include "FormatName.h"

namespace zw {

std::u16string EncodingName(TTextEncoding encoding)
{
    switch (encoding) {
    case TTextEncoding::Ansi: return u"ANSI";
    case TTextEncoding::Utf8: return u"UTF-8";
    case TTextEncoding::Utf16LE: return u"UTF-16 LE";
    case TTextEncoding::Utf16BE: return u"UTF-16 BE";
    }
    return {};
}

std::u16string LineEndsName(const TLineStore& lines)
{
    TLineEnd seen = TLineEnd::None;
    for (size_t i = 0; i < lines.Count(); ++i) {
        const TLineEnd end = lines.End(i);
        if (end == TLineEnd::None || end == seen)
            continue;
        if (seen != TLineEnd::None)
            return u"Mixed";
        seen = end;
    }
    switch (seen) {
    case TLineEnd::CrLf: return u"CRLF";
    case TLineEnd::Lf: return u"LF";
    case TLineEnd::Cr: return u"CR";
    case TLineEnd::None: break;
    }
    return {};
}

std::u16string FormatName(const TTextFormat& format, const TLineStore& lines)
{
    if (lines.Count() == 0 && !format.Mark)
        return {};
    std::u16string name = EncodingName(format.Encoding) + (format.Mark ? u" BOM" : u"");
    const std::u16string ends = LineEndsName(lines);
    if (!ends.empty())
        name += u" \u00B7 " + ends;
    return name;
}

} // namespace zw
