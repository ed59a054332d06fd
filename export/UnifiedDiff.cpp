#include "UnifiedDiff.h"

#include "compare/Comparison.h"
#include "base/Unicode.h"
#include "text/FileEncoder.h"
#include "text/ShownName.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace zw {

TPatchName PatchNameOf(const std::u16string& path, const std::u16string* label)
{
    if (label)
        return {*label, std::nullopt};
    TFileTime written;
    if (!FileModifiedTime(path, written))
        return {path, EpochTime()};
    return {path, LocalTimeOf(written)};
}

std::u16string Utf16PatchText(const std::u16string& name)
{
    return u"No unified diff of the UTF-16 file \"" + ShownName(name) +
           u"\": patch reads lines of bytes ended by a line feed, which UTF-16 text does not have.";
}

namespace {

// A line ended by a lone CR is no line to diff and patch, which cut lines
// only at a line feed: such lines are joined with the next, the CR kept in
// the text.
bool HasLoneCr(const TLineStore& lines) { return lines.EndCount(TLineEnd::Cr) > 0; }

// The lines as diff and patch see them: joined at lone CRs, and a file's
// mark the first character of its first line, so that a mark on one side
// only is a change wherever the lines are aligned, and a line that holds a
// mark is not blank (a file holding only its mark is one line without an
// end). The character writes the mark's own bytes.
constexpr char16_t kByteOrderMark = u'\uFEFF';

TLineStore PatchLines(const TLineStore& lines, bool mark)
{
    TLineStore out;
    std::u16string text;
    if (mark)
        text += kByteOrderMark;
    bool open = mark;
    for (size_t i = 0; i < lines.Count(); ++i) {
        lines[i].AppendTo(text);
        open = lines.End(i) == TLineEnd::Cr;
        if (open) {
            text += u'\r';
            continue;
        }
        out.Add(text, lines.End(i));
        text.clear();
    }
    if (open)
        out.Add(text, TLineEnd::None);
    return out;
}

bool IsAscii(TLineText text)
{
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] >= 0x80)
            return false;
    return true;
}

// One side as the patch writes it.
struct TPatchSide {
    const TLineStore* Lines;
    TTextFormat Format;

    // The line's bytes with its own end, the mark before the first line
    // (unless it is in that line's text), and diff's note after a line
    // without an end.
    void Append(std::string& out, char prefix, size_t line) const
    {
        out += prefix;
        if (line == 0 && Format.Mark)
            out += ByteOrderMark(Format.Encoding);
        out += LineBytes(TLineSource(*Lines), line, Format);
        if (Lines->End(line) == TLineEnd::None)
            out += "\n\\ No newline at end of file\n";
    }
};

// A run of rows that are not context: rows First to Last - 1, after Left
// lines of the left file and Right of the right one.
struct TChange {
    size_t First = 0, Last = 0;
    std::uint32_t Left = 0, Right = 0;
    std::uint32_t Removed = 0, Added = 0;  // lines of each side in the run
    bool Ignorable = true;                 // set-aside blank lines only
};

class TWriter {
public:
    // options: as the comparison was made; the rows are aligned without
    // setting blank lines aside.
    TWriter(const TComparisonRows& rows, TPatchSide left, TPatchSide right, const TMatchOptions& options,
            size_t context)
        : FRows(rows), FLeft(left), FRight(right), FOptions(options), FIgnoreBlank(options.IgnoreBlankLines),
          FContext(context)
    {
    }

    // The rows that differ are the blocks; among equal rows only bytes that
    // the match options let pass can still differ, so those rows are read
    // one by one only when that can happen.
    std::vector<TChange> Changes() const
    {
        std::vector<TChange> changes;
        bool open = false;
        std::uint32_t l = 0, r = 0;
        size_t row = 0;
        const auto take = [&](bool differs) {
            const EditOp op = FRows.Step(row);
            const bool hasLeft = op != EditOp::Added, hasRight = op != EditOp::Removed;
            if (differs) {
                if (!open)
                    changes.push_back({row, row, l, r});
                open = true;
                TChange& c = changes.back();
                c.Last = row + 1;
                c.Removed += hasLeft;
                c.Added += hasRight;
                c.Ignorable = c.Ignorable && FIgnoreBlank && (!hasLeft || IsBlank(FLeft, l)) &&
                              (!hasRight || IsBlank(FRight, r));
            } else {
                open = false;
            }
            l += hasLeft;
            r += hasRight;
            ++row;
        };
        const bool readEqualRows = !FRows.BlankFlags().empty() || EqualRowsMayDiffer();
        const auto equalUntil = [&](size_t until) {
            if (row == until)
                return;
            if (!readEqualRows) {
                const auto skipped = static_cast<std::uint32_t>(until - row);
                l += skipped;
                r += skipped;
                row = until;
                open = false;
                return;
            }
            while (row < until)
                take(FRows.Step(row) != EditOp::Equal || EqualRowDiffers(l, r));
        };
        for (const TRowRange& block : FRows.Blocks().All()) {
            equalUntil(block.First);
            while (row < block.Last)
                take(true);
        }
        equalUntil(FRows.Count());
        return changes;
    }

    // Changes grouped into hunks as diff groups them: the next change joins
    // when fewer than 2 * context + 1 rows lie between (fewer than context
    // when it is blank lines only); a hunk of blank lines only is left out.
    void WriteHunks(const std::vector<TChange>& changes, std::string& out) const
    {
        for (size_t first = 0; first < changes.size();) {
            size_t last = first;
            bool ignorable = changes[first].Ignorable;
            while (last + 1 < changes.size()) {
                const TChange& next = changes[last + 1];
                const size_t threshold = next.Ignorable ? FContext : 2 * FContext + 1;
                if (next.First - changes[last].Last >= threshold)
                    break;
                ++last;
                ignorable = ignorable && next.Ignorable;
            }
            if (!ignorable)
                WriteHunk(changes, first, last, out);
            first = last + 1;
        }
    }

private:
    // A line that -B lets go unseen: blank, and without the CR of a CR LF
    // end unless whitespace is ignored (diff sees that CR as a character).
    bool IsBlank(const TPatchSide& side, std::uint32_t line) const
    {
        return IsBlankLine((*side.Lines)[line], FOptions) &&
               (FOptions.Whitespace != TWhitespaceRule::Compare || side.Lines->End(line) != TLineEnd::CrLf);
    }

    // Whether some equal row may be one whose lines patch sees as different.
    bool EqualRowsMayDiffer() const
    {
        return FOptions.Whitespace == TWhitespaceRule::Compare || FLeft.Format.Encoding != FRight.Format.Encoding;
    }

    // An equal row whose lines patch still sees as different.
    bool EqualRowDiffers(size_t l, size_t r) const
    {
        // Whitespace switches take a CR before the line feed for whitespace,
        // and a missing last line feed for none.
        if (FOptions.Whitespace == TWhitespaceRule::Compare && FLeft.Lines->End(l) != FRight.Lines->End(r))
            return true;
        // The same characters in two encodings are other bytes, but for ASCII.
        return FLeft.Format.Encoding != FRight.Format.Encoding &&
               (!IsAscii((*FLeft.Lines)[l]) || !IsAscii((*FRight.Lines)[r]));
    }

    void WriteHunk(const std::vector<TChange>& changes, size_t first, size_t last, std::string& out) const
    {
        const TChange& a = changes[first];
        const TChange& z = changes[last];
        // The context rows around the changes are equal rows: a line of each side.
        const size_t before = std::min(a.First, FContext);
        const size_t after = std::min(FRows.Count() - z.Last, FContext);
        const std::uint32_t leftStart = a.Left - static_cast<std::uint32_t>(before);
        const std::uint32_t rightStart = a.Right - static_cast<std::uint32_t>(before);
        const std::uint32_t leftCount = z.Left + z.Removed + static_cast<std::uint32_t>(after) - leftStart;
        const std::uint32_t rightCount = z.Right + z.Added + static_cast<std::uint32_t>(after) - rightStart;
        out += "@@ -" + Range(leftStart, leftCount) + " +" + Range(rightStart, rightCount) + " @@\n";

        std::uint32_t l = leftStart;
        size_t row = a.First - before;
        const auto context = [&](size_t until) {
            for (; row < until; ++row)
                FLeft.Append(out, ' ', l++);
        };
        for (size_t k = first; k <= last; ++k) {
            const TChange& c = changes[k];
            context(c.First);
            for (std::uint32_t i = 0; i < c.Removed; ++i)
                FLeft.Append(out, '-', c.Left + i);
            for (std::uint32_t i = 0; i < c.Added; ++i)
                FRight.Append(out, '+', c.Right + i);
            l = c.Left + c.Removed;
            row = c.Last;
        }
        context(z.Last + after);
    }

    // diff's line range: "START,COUNT", "START" alone for one line, and for
    // none the line before the range with ",0".
    static std::string Range(std::uint32_t before, std::uint32_t count)
    {
        if (count == 0)
            return std::to_string(before) + ",0";
        if (count == 1)
            return std::to_string(before + 1);
        return std::to_string(before + 1) + "," + std::to_string(count);
    }

    const TComparisonRows& FRows;
    TPatchSide FLeft, FRight;
    TMatchOptions FOptions;
    bool FIgnoreBlank;
    size_t FContext;
};

std::string HeaderName(const TPatchName& name)
{
    // A label stands as given; a file's name is quoted where it must be.
    std::string line = name.Time ? DiffQuotedName(name.Name) : FileNameBytes(name.Name);
    if (name.Time)
        line += "\t" + FormatDiffTime(*name.Time);
    return line;
}

} // namespace

std::string DiffQuotedName(std::u16string_view name)
{
    const std::string bytes = FileNameBytes(name);
    const auto plain = [](unsigned char c) { return c >= 32 && c < 127 && c != '"' && c != '\\'; };
    // On Windows a backslash separates folders: it alone makes no quotes.
#ifdef _WIN32
    constexpr bool kBackslashSeparates = true;
#else
    constexpr bool kBackslashSeparates = false;
#endif
    const auto quiet = [&](unsigned char c) { return (plain(c) && c != ' ') || (kBackslashSeparates && c == '\\'); };
    if (std::all_of(bytes.begin(), bytes.end(), quiet))
        return bytes;
    std::string quoted = "\"";
    for (const unsigned char c : bytes) {
        static constexpr std::string_view kNamed = "\a\b\t\n\v\f\r\"\\";
        static constexpr std::string_view kLetters = "abtnvfr\"\\";
        if (const size_t at = kNamed.find(static_cast<char>(c)); at != std::string_view::npos) {
            quoted += '\\';
            quoted += kLetters[at];
        } else if (plain(c) || c == ' ') {
            quoted += static_cast<char>(c);
        } else {
            quoted += '\\';
            quoted += static_cast<char>('0' + (c >> 6));
            quoted += static_cast<char>('0' + ((c >> 3) & 7));
            quoted += static_cast<char>('0' + (c & 7));
        }
    }
    return quoted + "\"";
}

TUnifiedDiff MakeUnifiedDiff(const TComparison& comparison, const TPatchName& leftName, const TPatchName& rightName,
                             int context)
{
    if (comparison.Binary()) {
        if (comparison.SameBytes())
            return {};
        return {"Binary files " + FileNameBytes(leftName.Name) + " and " + FileNameBytes(rightName.Name) + " differ\n",
                true};
    }
    const TComparisonRows* rows = &comparison.Rows();
    TPatchSide left{&rows->Lines(TSide::Left), comparison.File(TSide::Left).Format};
    TPatchSide right{&rows->Lines(TSide::Right), comparison.File(TSide::Right).Format};
    // Patch's lines are cut at line feeds only, a mark is part of the first
    // line to it, and diff -B still aligns blank lines, only leaving out
    // hunks of nothing else: for each of these the lines are aligned again
    // as diff sees them. A mark on both sides of files with lines changes no
    // line's match, so those are not aligned twice.
    const TMatchOptions& options = comparison.Options();
    const bool markMatters = left.Format.Mark != right.Format.Mark ||
                             (left.Format.Mark && (left.Lines->Count() == 0 || right.Lines->Count() == 0));
    std::optional<TComparisonRows> realigned;
    if (HasLoneCr(*left.Lines) || HasLoneCr(*right.Lines) || options.IgnoreBlankLines || markMatters) {
        TMatchOptions aligned = options;
        aligned.IgnoreBlankLines = false;
        realigned.emplace(CompareLines(PatchLines(*left.Lines, left.Format.Mark),
                                       PatchLines(*right.Lines, right.Format.Mark), aligned));
        rows = &*realigned;
        for (TPatchSide* side : {&left, &right}) {
            side->Lines = &rows->Lines(side == &left ? TSide::Left : TSide::Right);
            side->Format.Mark = false;
            const size_t n = side->Lines->Count();
            side->Format.FinalLineEnd = n > 0 && side->Lines->End(n - 1) != TLineEnd::None;
        }
    }
    const TWriter writer(*rows, left, right, options, static_cast<size_t>(std::max(context, 0)));
    const std::vector<TChange> changes = writer.Changes();
    TUnifiedDiff diff;
    writer.WriteHunks(changes, diff.Bytes);
    if (diff.Bytes.empty())
        return {};
    for (const TComparedFile* file : {&comparison.File(TSide::Left), &comparison.File(TSide::Right)})
        if (IsUtf16(file->Format.Encoding))
            throw EPatchRefused(Utf16PatchText(file->Name));
    diff.Bytes = "--- " + HeaderName(leftName) + "\n+++ " + HeaderName(rightName) + "\n" + diff.Bytes;
    diff.Differs = true;
    return diff;
}

} // namespace zw
