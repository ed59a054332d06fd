#include "MatchOptions.h"

namespace zw {

bool IsMatchSpace(char16_t c)
{
    switch (c) {
    case u' ': case u'\t': case u'\v': case u'\f': case u'\r':
    case 0x00A0: case 0x1680: case 0x202F: case 0x205F: case 0x3000:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

char16_t FoldCase(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

void AppendMatchKey(TLineText line, const TMatchOptions&, std::u16string& out)
{
    line.AppendTo(out);
}

bool IsBlankLine(TLineText line, const TMatchOptions&)
{
    return line.empty();
}

bool LinesMatch(TLineText a, TLineText b, const TMatchOptions&)
{
    return a == b;
}

} // namespace zw
