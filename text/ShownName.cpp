/*
 * Escapes the units of a file name that could break a line or be misread as "<NN>", and turns the
 * shown form back by accepting only the spellings the first direction writes.
 */
#include "ShownName.h"

#include "base/Unicode.h"

namespace zw {

namespace {

constexpr char16_t kHex[] = u"0123456789ABCDEF";

bool IsControl(char16_t c) { return c < 0x20 || c == 0x7F; }

// Lower-case digits give -1, so "<0a>" is refused and a line feed keeps one spelling, "<0A>".
int HexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

} // namespace

std::u16string ShownName(std::u16string_view name)
{
    std::u16string shown;
    shown.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        const char16_t c = name[i];
        // Must come before the byte test: the low half of a pair can lie in U+DC80 to U+DCFF, as
        // in D83D DC80, and would be escaped as a stray byte.
        if (StartsPair(name, i)) {
            shown += name.substr(i, 2);
            ++i;
            continue;
        }
        if (!IsControl(c) && !IsNameByte(c) && c != u'<') {
            shown += c;
            continue;
        }
        // U+DCE9 gives E9; no code exceeds FF, so two digits are enough.
        const unsigned code = IsNameByte(c) ? c - 0xDC00u : c;
        shown += u'<';
        shown += kHex[code >> 4];
        shown += kHex[code & 0xF];
        shown += u'>';
    }
    return shown;
}

// On false, name holds what was read before the bad "<".
bool NameFromShown(std::u16string_view shown, std::u16string& name)
{
    name.clear();
    name.reserve(shown.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] != u'<') {
            name += shown[i];
            continue;
        }
        if (shown.size() - i < 4 || shown[i + 3] != u'>')
            return false;
        const int high = HexValue(shown[i + 1]), low = HexValue(shown[i + 2]);
        if (high < 0 || low < 0)
            return false;
        const char16_t code = static_cast<char16_t>(high << 4 | low);
        // Only what ShownName writes: anything else has two spellings.
        if (code >= 0x80)
            name += static_cast<char16_t>(0xDC00 + code);
        else if (IsControl(code) || code == u'<')
            name += code;
        else
            return false;
        i += 3;
    }
    return true;
}

} // namespace zw
