#include "LineStore.h"

#include "Exception.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>

namespace zw {

namespace {

// Line starts are 32-bit: four bytes a line instead of eight. Text beyond
// that would need more memory than the comparison could ever have.
void CheckRoom(size_t bytes)
{
    if (bytes > std::numeric_limits<std::uint32_t>::max())
        throw EOutOfMemory();
}

bool FitsBytes(const char16_t* p, const char16_t* end)
{
    char16_t all = 0;
    for (; p != end; ++p)
        all |= *p;
    return all < 0x100;
}

} // namespace

void TLineEnds::PushChange(TLineEnd end)
{
    if (FPacked.empty()) {
        // A run costs eight bytes, a packed line a quarter byte: the runs
        // are given up once they would cost more (or a line's number
        // outgrows them). A little room at the start keeps short files runs.
        if (FRuns.size() < FLines / 32 + 32 && FLines <= std::numeric_limits<std::uint32_t>::max()) {
            FRuns.push_back({static_cast<std::uint32_t>(FLines), end});
            FLast = end;
            return;
        }
        Pack();
    }
    if (FLines / 32 >= FPacked.size())
        FPacked.push_back(0);
    FPacked[FLines / 32] |= std::uint64_t(end) << (2 * (FLines % 32));
}

void TLineEnds::Pack()
{
    FPacked.assign(FLines / 32 + 1, 0);
    for (size_t r = 0; r < FRuns.size(); ++r) {
        const size_t last = r + 1 < FRuns.size() ? FRuns[r + 1].First : FLines;
        for (size_t line = FRuns[r].First; line < last; ++line)
            FPacked[line / 32] |= std::uint64_t(FRuns[r].End) << (2 * (line % 32));
    }
    FRuns = {};
    FLast = kNoRun;  // from now on every line goes to PushChange
}

TLineEnd TLineEnds::operator[](size_t line) const
{
    if (line >= FLines)
        return TLineEnd::None;
    if (!FPacked.empty())
        return static_cast<TLineEnd>(FPacked[line / 32] >> (2 * (line % 32)) & 3);
    // The last run that starts at or before the line.
    const auto after = std::upper_bound(FRuns.begin(), FRuns.end(), line,
                                        [](size_t l, const TRun& run) { return l < run.First; });
    return std::prev(after)->End;
}

void TLineEnds::Trim()
{
    FRuns.shrink_to_fit();
    FPacked.shrink_to_fit();
}

char16_t* TLineText::CopyTo(char16_t* out) const
{
    if (FWide)
        return std::copy(Units(), Units() + FSize, out);
    return std::copy(Bytes(), Bytes() + FSize, out);
}

void TLineText::AppendTo(std::u16string& out) const
{
    const size_t at = out.size();
    out.resize(at + FSize);
    CopyTo(out.data() + at);
}

std::u16string TLineText::Str() const
{
    std::u16string s;
    AppendTo(s);
    return s;
}

bool operator==(TLineText a, TLineText b)
{
    if (a.FSize != b.FSize)
        return false;
    // Empty text may have no storage at all, and memcmp must not be given a
    // null pointer, even for no bytes.
    if (a.FSize == 0)
        return true;
    if (a.FWide == b.FWide)
        return std::memcmp(a.FData, b.FData, a.FSize * (a.FWide ? sizeof(char16_t) : 1)) == 0;
    const TLineText& bytes = a.FWide ? b : a;
    const TLineText& units = a.FWide ? a : b;
    return std::equal(bytes.Bytes(), bytes.Bytes() + bytes.FSize, units.Units());
}

void TLineStore::Reserve(size_t lines, size_t bytes)
{
    FStarts.reserve(lines + 1);
    FText.reserve(bytes / 2 + 1);
}

size_t TLineStore::Room(size_t bytes)
{
    CheckRoom(FBytes + bytes + 1);
    FText.resize((FBytes + bytes + 1) / 2);
    const size_t at = FBytes;
    FBytes += bytes;
    return at;
}

unsigned char* TLineStore::ByteRoom(size_t count)
{
    const size_t at = Room(count);
    return reinterpret_cast<unsigned char*>(FText.data()) + at;
}

// A wide line begins at an even offset and grows by two bytes a unit, so its
// next unit lands on an even offset too.
char16_t* TLineStore::UnitRoom(size_t count)
{
    const size_t at = Room(2 * count);
    return FText.data() + at / 2;
}

void TLineStore::Put(const char* p, const char* end)
{
    const size_t n = static_cast<size_t>(end - p);
    if (n == 0)
        return;
    if (!FOpenWide)
        std::memcpy(ByteRoom(n), p, n);
    else
        std::copy(reinterpret_cast<const unsigned char*>(p), reinterpret_cast<const unsigned char*>(end), UnitRoom(n));
}

void TLineStore::Put(const char16_t* p, const char16_t* end)
{
    const size_t n = static_cast<size_t>(end - p);
    if (n == 0)
        return;
    if (!FOpenWide) {
        if (FitsBytes(p, end)) {
            std::copy(p, end, ByteRoom(n));
            return;
        }
        WidenOpenLine();
    }
    std::copy(p, end, UnitRoom(n));
}

void TLineStore::WidenOpenLine()
{
    const size_t start = FStarts.back();
    const size_t count = FBytes - start;
    const size_t begin = start + (start & 1);
    Room(begin + 2 * count - FBytes);  // the padding byte and a second byte a unit
    // Back to front: each unit lands at or after its byte, never on a byte
    // still to be read.
    const unsigned char* bytes = Block() + start;
    char16_t* units = FText.data() + begin / 2;
    for (size_t i = count; i-- > 0;)
        units[i] = bytes[i];
    FOpenWide = true;
}

void TLineStore::MarkWide(size_t line)
{
    if (FWide.size() <= line / 64)
        FWide.resize(line / 64 + 1, 0);
    FWide[line / 64] |= std::uint64_t(1) << (line % 64);
}

void TLineStore::StartLine()
{
    // The open line ends at the text's current end.
    if (FOpenWide)
        MarkWide(Count());
    FStarts.push_back(static_cast<std::uint32_t>(FBytes));
    FOpen = false;
    FOpenWide = false;
}

void TLineStore::EndCrLine(bool lf)
{
    FEnds.Push(lf ? TLineEnd::CrLf : TLineEnd::Cr);
    FAfterCr = false;
}

void TLineStore::Add(std::u16string_view line, TLineEnd end)
{
    if (FAfterCr)
        EndCrLine(false);
    Put(line.data(), line.data() + line.size());
    StartLine();
    FEnds.Push(end);
}

void TLineStore::AddLine(TLineText line, TLineEnd end)
{
    if (line.Wide()) {
        Add(std::u16string_view(line.Units(), line.size()), end);
        return;
    }
    if (FAfterCr)
        EndCrLine(false);
    const char* p = reinterpret_cast<const char*>(line.Bytes());
    Put(p, p + line.size());
    StartLine();
    FEnds.Push(end);
}

void TLineStore::AddLines(const TLineStore& from, size_t first, size_t count)
{
    if (from.FPieces) {
        AddSplicedLines(from, first, count);
        return;
    }
    const size_t end = first + count;
    for (size_t i = first; i < end;) {
        if (FOpen || FAfterCr) {
            AddLine(from[i], from.End(i));
            ++i;
            continue;
        }
        // A run whose bytes can be copied as they are: narrow lines always,
        // wide ones while both texts' offsets agree in parity (a wide line
        // must begin at an even offset). A wide line that would not is
        // added on its own, which pads it.
        const bool even = ((FBytes ^ from.FStarts[i]) & 1) == 0;
        size_t last = i;
        while (last < end && (even || !from.IsWide(last)))
            ++last;
        if (last == i) {
            AddLine(from[i], from.End(i));
            ++i;
            continue;
        }
        const size_t source = from.FStarts[i], bytes = from.FStarts[last] - source;
        const size_t at = Room(bytes);
        if (bytes > 0)
            std::memcpy(reinterpret_cast<unsigned char*>(FText.data()) + at, from.Block() + source, bytes);
        FStarts.reserve(FStarts.size() + (last - i));
        for (; i < last; ++i) {
            if (from.IsWide(i))
                MarkWide(Count());
            FStarts.push_back(static_cast<std::uint32_t>(from.FStarts[i + 1] - source + at));
            FEnds.Push(from.End(i));
        }
    }
}

namespace {

// The first CR or LF from p on, or end.
const char16_t* FindBreak(const char16_t* p, const char16_t* end)
{
    while (p != end && *p != u'\n' && *p != u'\r')
        ++p;
    return p;
}

// The same eight bytes at a time: a byte of a word that equals CR or LF
// becomes zero under the xor, and the lowest zero byte of a word is found
// exactly (bytes above it may be taken for zero, which does not matter).
const char* FindBreak(const char* p, const char* end)
{
    static_assert(std::endian::native == std::endian::little, "the lowest byte of a word is the first");
    constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
    for (; end - p >= 8; p += 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        const std::uint64_t lf = word ^ (kOnes * '\n'), cr = word ^ (kOnes * '\r');
        const std::uint64_t zero = ((lf - kOnes) & ~lf) | ((cr - kOnes) & ~cr);
        if (const std::uint64_t found = zero & kHighs)
            return p + std::countr_zero(found) / 8;
    }
    while (p != end && *p != '\n' && *p != '\r')
        ++p;
    return p;
}

} // namespace

template <class Unit>
void TLineStore::Append(const Unit* p, const Unit* end)
{
    // An empty piece says nothing about the CR before it.
    if (p == end)
        return;
    if (FAfterCr) {
        const bool lf = *p == Unit('\n');
        EndCrLine(lf);
        p += lf;
    }
    while (p != end) {
        const Unit* brk = FindBreak(p, end);
        Put(p, brk);
        if (brk == end) {
            FOpen = true;
            break;
        }
        StartLine();
        p = brk + 1;
        if (*brk == Unit('\n')) {
            FEnds.Push(TLineEnd::Lf);
        } else if (p == end) {
            FAfterCr = true;  // the next piece tells whether an LF follows
        } else if (*p == Unit('\n')) {
            FEnds.Push(TLineEnd::CrLf);
            ++p;
        } else {
            FEnds.Push(TLineEnd::Cr);
        }
    }
}

void TLineStore::AppendText(std::u16string_view text)
{
    Append(text.data(), text.data() + text.size());
}

void TLineStore::AppendText(std::string_view bytes)
{
    Append(bytes.data(), bytes.data() + bytes.size());
}

void TLineStore::Close()
{
    if (FAfterCr)
        EndCrLine(false);
    if (FOpen) {
        StartLine();
        FEnds.Push(TLineEnd::None);
    }
}

void TLineStore::Trim()
{
    if (FText.capacity() - FText.size() > FText.size() / 8 + 2048)
        FText.shrink_to_fit();
    if (FStarts.capacity() - FStarts.size() > FStarts.size() / 8 + 1024)
        FStarts.shrink_to_fit();
    FEnds.Trim();
}

} // namespace zw
