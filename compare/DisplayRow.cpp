/*
 * Writes and reads the text form of a row, in which each half is a number, an entry length and the
 * entry. Writers work out the whole size first and then fill the buffer through a moving pointer,
 * so the size sums and the put functions must agree on every field's width. Readers move one
 * shared position through the row, which is why the own half has to be taken before the other.
 */
#include "DisplayRow.h"

#include "base/Strings.h"

#include <algorithm>

namespace zw {

namespace {

constexpr char16_t kHex[] = u"0123456789ABCDEF";
constexpr std::uint32_t kLongLength = 0xFFFF;

char16_t* PutHex(char16_t* p, std::uint64_t value, int digits)
{
    for (int k = digits - 1; k >= 0; --k) {
        p[k] = kHex[value & 0xF];
        value >>= 4;
    }
    return p + digits;
}

// The long form takes 12 digits: the four of the FFFF mark and eight for the length. The mark
// itself is why a length of exactly 65535 is already long: it is written as FFFF0000FFFF.
size_t LengthFieldSize(size_t length) { return length >= kLongLength ? 12 : 4; }

char16_t* PutHead(char16_t* p, std::uint32_t number, size_t entrySize)
{
    p = PutHex(p, number, 8);
    if (entrySize >= kLongLength) {
        p = PutHex(p, kLongLength, 4);
        return PutHex(p, entrySize, 8);
    }
    return PutHex(p, entrySize, 4);
}

char16_t* PutSide(char16_t* p, std::uint32_t number, TEntry entry)
{
    p = PutHead(p, number, entry.Size());
    *p++ = entry.Status;
    return entry.Text.CopyTo(p);
}

char16_t* PutSide(char16_t* p, std::uint32_t number, std::u16string_view entry)
{
    p = PutHead(p, number, entry.size());
    return std::copy(entry.begin(), entry.end(), p);
}

// Reads up to digits characters from pos on; stops at the end of the row.
std::uint64_t TakeHex(std::u16string_view row, size_t& pos, int digits)
{
    std::uint64_t value = 0;
    for (int k = 0; k < digits && pos < row.size(); ++k, ++pos) {
        const char16_t c = row[pos];
        unsigned d = 0;
        if (c >= u'0' && c <= u'9')
            d = c - u'0';
        else if (c >= u'A' && c <= u'F')
            d = c - u'A' + 10;
        else if (c >= u'a' && c <= u'f')
            d = c - u'a' + 10;
        value = (value << 4) | d;
    }
    return value;
}

TRowSide TakeSide(std::u16string_view row, size_t& pos)
{
    TRowSide side;
    side.Number = static_cast<std::uint32_t>(TakeHex(row, pos, 8));
    std::uint64_t length = TakeHex(row, pos, 4);
    if (length == kLongLength)
        length = TakeHex(row, pos, 8);
    // The length field is data and may claim more than the row holds, so the entry is cut to what
    // remains.
    const size_t start = pos < row.size() ? pos : row.size();
    const size_t n = std::min<std::uint64_t>(length, row.size() - start);
    side.Entry = row.substr(start, n);
    pos = start + n;
    return side;
}

} // namespace

void AppendRow(std::u16string& out, std::uint32_t ownNumber, TEntry own, std::uint32_t otherNumber, TEntry other)
{
    const size_t at = out.size();
    // The 16 are the two eight-digit numbers. Entries of 3 and 1 units give 16 + 4 + 3 + 4 + 1 =
    // 28. The pointer is taken only after this, since resizing may move the buffer.
    out.resize(at + 16 + LengthFieldSize(own.Size()) + own.Size() + LengthFieldSize(other.Size()) + other.Size());
    char16_t* p = out.data() + at;
    p = PutSide(p, ownNumber, own);
    PutSide(p, otherNumber, other);
}

std::u16string EncodeRow(std::uint32_t ownNumber, std::u16string_view ownEntry, std::uint32_t otherNumber,
                         std::u16string_view otherEntry)
{
    std::u16string row(16 + LengthFieldSize(ownEntry.size()) + ownEntry.size() + LengthFieldSize(otherEntry.size()) +
                           otherEntry.size(),
                       u'\0');
    PutSide(PutSide(row.data(), ownNumber, ownEntry), otherNumber, otherEntry);
    return row;
}

std::u16string MirrorRow(std::u16string_view row)
{
    size_t pos = 0;
    // Taken only to move pos to the start of the other half.
    TakeSide(row, pos);
    std::u16string mirrored;
    mirrored.reserve(row.size());
    mirrored.append(row.substr(pos));
    mirrored.append(row.substr(0, pos));
    return mirrored;
}

TDisplayRow DecodeRow(std::u16string_view row)
{
    TDisplayRow r;
    size_t pos = 0;
    r.Own = TakeSide(row, pos);
    r.Other = TakeSide(row, pos);
    return r;
}

void RowStatuses(const TStrings& rows, int i, char16_t& own, char16_t& other)
{
    // A tag holds the own status in its high 16 bits and the other in its low 16, so the row's
    // text is not asked for.
    if (const auto* provided = dynamic_cast<const TProvidedStrings*>(&rows); provided && provided->HasTags()) {
        const std::uint32_t tag = provided->Tag(i);
        own = static_cast<char16_t>(tag >> 16);
        other = static_cast<char16_t>(tag & 0xFFFF);
        return;
    }
    RowStatuses(rows[i], own, other);
}

char16_t RowStatus(std::u16string_view row)
{
    size_t pos = 0;
    return TakeSide(row, pos).Status();
}

} // namespace zw
