#pragma once
// The lines of one file, each held once: all their text in one block and
// where each line starts. A line whose code units all lie below 256 (every
// line of most files) is held at a byte a unit, any other line as UTF-16, so
// a file costs about its own size and four bytes a line, not twice its size,
// a string object and an allocation a line. Everything that shows or
// compares the lines reads them from here as views. Each line's own line
// end is kept too, so that a file can be written back as it was.
//
// A store can also be made of runs of other stores' lines (Spliced): a file
// of millions of lines with a few lines changed then shares the text and
// line starts of the store it came from instead of copying them, so that
// changing a line costs what it changes, not the whole file.

#include "Uninitialized.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zw {

// How a line ended in its file. None: it had no line end there (the last
// line of a file that ends without one), or it comes from no file at all.
enum class TLineEnd : std::uint8_t { None, CrLf, Lf, Cr };

// Each line's end, in the order of the lines, held as runs of lines that end
// alike: a file whose lines all end the same way costs one run, nothing a
// line. A file whose ends change often is held at two bits a line instead,
// once its runs would take more than that.
class TLineEnds {
public:
    // The end of the next line.
    void Push(TLineEnd end)
    {
        ++FCounts[static_cast<size_t>(end)];
        if (end != FLast)
            PushChange(end);
        ++FLines;
    }
    TLineEnd operator[](size_t line) const;
    size_t Count() const { return FLines; }
    // How many lines end that way.
    size_t Count(TLineEnd end) const { return FCounts[static_cast<size_t>(end)]; }
    void Trim();

private:
    struct TRun {
        std::uint32_t First;  // line
        TLineEnd End;
    };
    void PushChange(TLineEnd end);
    void Pack();
    static constexpr auto kNoRun = static_cast<TLineEnd>(4);  // differs from every end
    std::vector<TRun> FRuns;
    std::vector<std::uint64_t> FPacked;  // 32 lines a word, once the runs have been given up
    TLineEnd FLast = kNoRun;             // of the last run; kNoRun before the first and once packed
    size_t FLines = 0;
    size_t FCounts[4] = {};
};

// One line as a store holds it: its code units, at a byte each or as UTF-16.
// Two texts are equal when their code units are, however each is held.
class TLineText {
public:
    constexpr TLineText() = default;
    constexpr TLineText(std::u16string_view units) : FData(units.data()), FSize(units.size()), FWide(true) {}
    TLineText(const std::u16string& units) : TLineText(std::u16string_view(units)) {}
    constexpr TLineText(const char16_t* units) : TLineText(std::u16string_view(units)) {}
    // Units below 256, one byte each.
    static TLineText Bytes(const unsigned char* bytes, size_t size)
    {
        TLineText t;
        t.FData = bytes;
        t.FSize = size;
        return t;
    }

    size_t size() const { return FSize; }
    bool empty() const { return FSize == 0; }
    bool Wide() const { return FWide; }
    // The units as they are held: Units() when Wide(), else Bytes().
    const char16_t* Units() const { return static_cast<const char16_t*>(FData); }
    const unsigned char* Bytes() const { return static_cast<const unsigned char*>(FData); }

    char16_t operator[](size_t i) const { return FWide ? Units()[i] : Bytes()[i]; }
    // Writes the units as UTF-16 from out on and returns the end.
    char16_t* CopyTo(char16_t* out) const;
    void AppendTo(std::u16string& out) const;
    std::u16string Str() const;

    friend bool operator==(TLineText a, TLineText b);

private:
    const void* FData = nullptr;
    size_t FSize = 0;
    bool FWide = false;
};

class TLineStore;

// Lines First to First + Removed - 1 of a store taken out and Inserted's
// lines put in their place.
struct TLineSplice {
    size_t First = 0;
    size_t Removed = 0;
    std::shared_ptr<const TLineStore> Inserted;  // null: none
};

class TLineStore {
public:
    TLineStore() : FStarts{0} {}
    TLineStore(TLineStore&&) noexcept = default;
    TLineStore& operator=(TLineStore&&) noexcept = default;
    // Copying a file's worth of text must be asked for by name, never happen by accident.
    TLineStore(const TLineStore&) = delete;
    TLineStore& operator=(const TLineStore&) = delete;

    size_t Count() const { return FPieces ? FSplicedCount : FStarts.size() - 1; }
    bool Empty() const { return Count() == 0; }
    TLineText operator[](size_t i) const
    {
        if (FPieces) [[unlikely]]
            return SplicedLine(i);
        const std::uint32_t start = FStarts[i], end = FStarts[i + 1];
        if (!IsWide(i))
            return TLineText::Bytes(Block() + start, end - start);
        // A wide line begins at an even offset; a byte of padding may precede it.
        const std::uint32_t begin = start + (start & 1);
        return std::u16string_view(FText.data() + begin / 2, (end - begin) / 2);
    }
    // Bytes the text of all lines takes.
    size_t TextBytes() const { return FPieces ? FSplicedBytes : FBytes; }
    // The line's own end, as its text arrived or as it was added.
    TLineEnd End(size_t i) const { return FPieces ? SplicedEnd(i) : FEnds[i]; }
    // How many lines end that way.
    size_t EndCount(TLineEnd end) const;

    // old with the splices made, each First counted in old's lines, in
    // rising order, none overlapping. The result shares old's lines and the
    // inserted ones where that is cheaper than copying them (a few runs in
    // a long store), else it is one copy made in a single pass (many runs).
    // Either way it reads exactly as a store built line by line would, and
    // it never changes afterwards: the stores it shares must not either.
    static std::shared_ptr<const TLineStore> Spliced(const std::shared_ptr<const TLineStore>& old,
                                                     std::span<const TLineSplice> splices);
    // Whether the lines are held in runs of other stores (for tests).
    bool Shares() const { return FPieces != nullptr; }

    // Room for lines and bytes of text: a guess, which a file's size makes
    // well (a byte a unit, as text of 8-bit encodings mostly needs).
    void Reserve(size_t lines, size_t bytes);
    void Add(std::u16string_view line, TLineEnd end = TLineEnd::None);
    // A line as another store holds it, at a byte a unit when it was.
    void AddLine(TLineText line, TLineEnd end);
    // Lines first to first + count - 1 of another store (of either kind),
    // with their ends, their text copied in one piece where it can be: the
    // bulk of a file copied with a few lines changed costs a copy of its bytes.
    void AddLines(const TLineStore& from, size_t first, size_t count);

    // Text that arrives in pieces (a file being decoded): the lines are cut
    // at CR LF, a lone CR and a lone LF, also when a CR LF pair is split
    // between two pieces, and each keeps the end it was cut at. The last line
    // stays open until Close; a break at the very end gives no extra empty
    // line (it is that line's end), and empty text gives none.
    void AppendText(std::u16string_view text);
    // The same for text whose bytes are its code units (ASCII, Latin-1).
    void AppendText(std::string_view bytes);
    void Close();

    // Gives back room reserved beyond the text when that room is large.
    void Trim();

private:
    // In SplicedLines.cpp.
    struct TPieces;
    TLineText SplicedLine(size_t i) const;
    TLineEnd SplicedEnd(size_t i) const;
    void AddSplicedLines(const TLineStore& from, size_t first, size_t count);
    bool IsWide(size_t line) const { return line / 64 < FWide.size() && (FWide[line / 64] >> (line % 64) & 1); }
    const unsigned char* Block() const { return reinterpret_cast<const unsigned char*>(FText.data()); }
    size_t Room(size_t bytes);  // at the end of the text: where they start
    unsigned char* ByteRoom(size_t count);
    char16_t* UnitRoom(size_t count);
    template <class Unit>
    void Append(const Unit* p, const Unit* end);
    void Put(const char16_t* p, const char16_t* end);  // to the open line
    void Put(const char* p, const char* end);
    void WidenOpenLine();
    void StartLine();
    void MarkWide(size_t line);  // held as UTF-16
    void EndCrLine(bool lf);  // the line cut at a CR that ended a piece

    // The text is a block of bytes kept in char16_t elements, so that a wide
    // line at an even offset is read as the char16_t it was written as.
    TBuffer<char16_t> FText;
    size_t FBytes = 0;                   // of FText used
    std::vector<std::uint32_t> FStarts;  // Count() + 1 entries: each line's start, then the end
    std::vector<std::uint64_t> FWide;    // a bit a line: held as UTF-16
    TLineEnds FEnds;                     // of every line but one cut at a CR that ended a piece (FAfterCr)
    bool FOpen = false;                  // text after the last start awaits its break
    bool FOpenWide = false;              // and is held as UTF-16
    bool FAfterCr = false;               // the last piece ended in CR: a leading LF belongs to it
    // Set in a store made of other stores' runs: then the members above
    // are those of an empty store and these say what it holds.
    std::shared_ptr<const TPieces> FPieces;
    size_t FSplicedCount = 0, FSplicedBytes = 0;
};

} // namespace zw
