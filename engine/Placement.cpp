#include "Placement.h"

#include "base/Cancel.h"

#include <algorithm>
#include <stdexcept>

namespace zw {

TChangedLines ChangedLinesOf(const EditScript& steps, size_t firstCount, size_t secondCount)
{
    TChangedLines out;
    out.First.assign(firstCount, 0);
    out.Second.assign(secondCount, 0);
    size_t i = 0, j = 0;
    for (const EditOp op : steps) {
        if (op == EditOp::Equal) {
            ++i, ++j;
            continue;
        }
        if (op != EditOp::Added)
            out.First.at(i++) = 1;
        if (op != EditOp::Removed)
            out.Second.at(j++) = 1;
    }
    return out;
}

namespace {

// The indent heuristic of git's xdiff/xdiffi.c (measure_split,
// score_add_split, score_cmp): a block has two edges, the split above its
// first line and the split below its last; each split is scored by the blank
// lines around it and by how the indentation steps there, and the place with
// the lower sum wins. The weights are git's, so that the places are git's.
constexpr int kMaxIndent = 200;        // deeper lines count as this deep
constexpr int kMaxBlanks = 20;         // a longer run of blank lines counts as this long
constexpr int kMaxSliding = 100;       // places further up are not scored
constexpr int kStartOfFile = 1;        // nothing but blank lines above the split
constexpr int kEndOfFile = 21;         // nothing but blank lines below it
constexpr int kTotalBlankWeight = -30; // per blank line next to the split
constexpr int kPostBlankWeight = 6;    // per blank line below it
constexpr int kIndentPenalty = -4;     // the line below is indented deeper than the one above
constexpr int kIndentWithBlankPenalty = 10;
constexpr int kOutdentPenalty = 24;    // shallower than both neighbours: a block's start
constexpr int kOutdentWithBlankPenalty = 17;
constexpr int kDedentPenalty = 23;     // shallower than above only: a block's end
constexpr int kDedentWithBlankPenalty = 17;
constexpr int kIndentWeight = 60;      // what a lower sum of indents is worth
// Ours: cutting a construct apart right below its lead-in line costs what a
// blank line next to the split gains.
constexpr int kLeadInPenalty = -kTotalBlankWeight;

// Columns of leading whitespace (a tab to the next multiple of 8, as git
// counts them), or -1 for a line of only whitespace. git's whitespace is
// space, tab and the line-end characters; a CR takes no column.
int IndentOf(TLineText line)
{
    int columns = 0;
    for (size_t k = 0; k < line.size(); ++k) {
        const char16_t c = line[k];
        if (c == u' ')
            ++columns;
        else if (c == u'\t')
            columns += 8 - columns % 8;
        else if (c != u'\r' && c != u'\n')
            return columns;
        if (columns >= kMaxIndent)
            return kMaxIndent;
    }
    return -1;
}

// A line that leads into the next one and belongs with it, so that a block
// edge right below it cuts a construct apart: a decorator or annotation
// ("@test"), an attribute or section header ("#[test]", "[Test]",
// "[section]"), an opening tag ("<li>") or "\begin{...}", a comment line or
// an unclosed comment opener, a Markdown heading ("# Title"), or a line
// ending in an opening bracket or a colon ("if (x) {", "case 1:", "else:").
bool LeadsIntoNext(TLineText line)
{
    size_t first = 0, last = line.size();
    while (first < last && (line[first] == u' ' || line[first] == u'\t'))
        ++first;
    while (last > first && (line[last - 1] == u' ' || line[last - 1] == u'\t' || line[last - 1] == u'\r'))
        --last;
    if (first == last)
        return false;
    const auto at = [&](size_t k) { return first + k < last ? line[first + k] : char16_t(0); };
    const auto startsWith = [&](std::u16string_view text) {
        for (size_t k = 0; k < text.size(); ++k)
            if (at(k) != text[k])
                return false;
        return true;
    };
    const auto holds = [&](std::u16string_view text) {
        for (size_t k = first; k + text.size() <= last; ++k) {
            size_t m = 0;
            while (m < text.size() && line[k + m] == text[m])
                ++m;
            if (m == text.size())
                return true;
        }
        return false;
    };
    const char16_t front = at(0), back = line[last - 1];
    if (back == u'{' || back == u'(' || back == u'[' || back == u':')
        return true;
    if (front == u'@' || startsWith(u"#[") || startsWith(u"//") || startsWith(u"# ") || startsWith(u"\\begin{"))
        return true;
    if (front == u'[' && back == u']')
        return true;
    if (startsWith(u"/*") && !holds(u"*/"))
        return true;
    // An opening tag alone: not a closing one, not one that closes itself.
    return front == u'<' && back == u'>' && at(1) != u'/' && !holds(u"</") && line[last - 2] != u'/';
}

struct TSplitScore {
    int EffectiveIndent = 0;
    int Penalty = 0;
};

// Negative when a is the better place.
int Compare(const TSplitScore& a, const TSplitScore& b)
{
    const int indents = (a.EffectiveIndent > b.EffectiveIndent) - (a.EffectiveIndent < b.EffectiveIndent);
    return kIndentWeight * indents + (a.Penalty - b.Penalty);
}

// One file's changed flags, with a zero before the first line and after the
// last so that runs end by themselves.
class TFlags {
public:
    explicit TFlags(const std::vector<std::uint8_t>& flags) : FFlags(flags.size() + 2, 0)
    {
        std::copy(flags.begin(), flags.end(), FFlags.begin() + 1);
    }
    bool operator[](std::int64_t line) const { return FFlags[static_cast<size_t>(line + 1)] != 0; }
    void Set(std::int64_t line, bool on) { FFlags[static_cast<size_t>(line + 1)] = on; }
    std::int64_t Count() const { return static_cast<std::int64_t>(FFlags.size()) - 2; }
    void CopyTo(std::vector<std::uint8_t>& flags) const
    {
        std::copy(FFlags.begin() + 1, FFlags.end() - 1, flags.begin());
    }

private:
    std::vector<std::uint8_t> FFlags;
};

// A run of changed lines [Start, End), or an empty one above the unchanged
// line End. Every file has one before each unchanged line and one at its
// end; the k-th of one file faces the k-th of the other.
struct TGroup {
    std::int64_t Start = 0, End = 0;
};

class TCompactor {
public:
    TCompactor(TFlags& own, std::span<const std::uint32_t> ids, const TLineStore& lines, const TFlags& other,
               const TCancelToken* cancel)
        : FOwn(own), FIds(ids), FLines(lines), FOther(other), FCancel(cancel)
    {
    }

    void Run();

private:
    TGroup First(const TFlags& flags) const
    {
        TGroup g;
        while (flags[g.End])
            ++g.End;
        return g;
    }
    static bool Next(const TFlags& flags, TGroup& g)
    {
        if (g.End == flags.Count())
            return false;
        g.Start = g.End + 1;
        for (g.End = g.Start; flags[g.End]; ++g.End) {}
        return true;
    }
    static bool Previous(const TFlags& flags, TGroup& g)
    {
        if (g.Start == 0)
            return false;
        g.End = g.Start - 1;
        for (g.Start = g.End; flags[g.Start - 1]; --g.Start) {}
        return true;
    }
    bool Same(std::int64_t a, std::int64_t b) const
    {
        return FIds[static_cast<size_t>(a)] == FIds[static_cast<size_t>(b)];
    }
    // One line down: its first line becomes unchanged and the line after it
    // changed; a block met below joins it.
    bool SlideDown(TGroup& g)
    {
        if (g.End >= FOwn.Count() || !Same(g.Start, g.End))
            return false;
        FOwn.Set(g.Start++, false);
        FOwn.Set(g.End++, true);
        while (FOwn[g.End])
            ++g.End;
        Tick();
        return true;
    }
    bool SlideUp(TGroup& g)
    {
        if (g.Start == 0 || !Same(g.Start - 1, g.End - 1))
            return false;
        FOwn.Set(--g.Start, true);
        FOwn.Set(--g.End, false);
        while (FOwn[g.Start - 1])
            --g.Start;
        Tick();
        return true;
    }
    // The other file's group follows in step: both files have as many
    // unchanged lines, so a slide never leaves it without a partner.
    static void Follow(bool moved)
    {
        if (!moved)
            throw std::logic_error("the blocks of the two files fell out of step");
    }
    void Tick()
    {
        if ((++FWork & 0xFFFF) == 0)
            CheckCancel(FCancel);
    }

    int Indent(std::int64_t line)
    {
        return IndentOf(FLines[static_cast<size_t>(line)]);
    }
    // The blank lines from line on in steps of step (+1 down, -1 up), and the
    // indentation of the first other line (-1 when there is none).
    struct TNearest {
        int Blanks = 0;
        int Indent = -1;
    };
    TNearest NearestFrom(std::int64_t line, std::int64_t step);
    // git's measure_split and score_add_split for the split above line split.
    void AddSplit(std::int64_t split, TSplitScore& s);
    std::int64_t BestEnd(const TGroup& g, std::int64_t earliestEnd);

    TFlags& FOwn;
    std::span<const std::uint32_t> FIds;
    const TLineStore& FLines;
    const TFlags& FOther;
    const TCancelToken* FCancel;
    std::uint64_t FWork = 0;
};

TCompactor::TNearest TCompactor::NearestFrom(std::int64_t line, std::int64_t step)
{
    TNearest out;
    for (; line >= 0 && line < FOwn.Count(); line += step) {
        out.Indent = Indent(line);
        if (out.Indent != -1)
            break;
        if (++out.Blanks == kMaxBlanks) {
            out.Indent = 0;
            break;
        }
    }
    return out;
}

void TCompactor::AddSplit(std::int64_t split, TSplitScore& s)
{
    const std::int64_t n = FOwn.Count();
    const bool endOfFile = split >= n;
    const int indent = endOfFile ? -1 : Indent(split);
    const TNearest before = NearestFrom(split - 1, -1), after = NearestFrom(split + 1, 1);
    const int preBlank = before.Blanks, preIndent = before.Indent, postBlank = after.Blanks,
              postIndent = after.Indent;

    // Ours, beyond git's weights: a split right below a line that leads
    // into the next one cuts a construct apart.
    if (split > 0 && LeadsIntoNext(FLines[static_cast<size_t>(split - 1)]))
        s.Penalty += kLeadInPenalty;
    if (preIndent == -1 && preBlank == 0)
        s.Penalty += kStartOfFile;
    if (endOfFile)
        s.Penalty += kEndOfFile;
    // The blank lines below the split, the one right below it included.
    const int below = indent == -1 ? 1 + postBlank : 0;
    const int blanks = preBlank + below;
    s.Penalty += kTotalBlankWeight * blanks + kPostBlankWeight * below;
    const int effective = indent != -1 ? indent : postIndent;
    s.EffectiveIndent += effective;
    if (effective == -1 || preIndent == -1 || effective == preIndent)
        return;
    const bool anyBlank = blanks != 0;
    if (effective > preIndent)
        s.Penalty += anyBlank ? kIndentWithBlankPenalty : kIndentPenalty;
    else if (postIndent != -1 && postIndent > effective)
        s.Penalty += anyBlank ? kOutdentWithBlankPenalty : kOutdentPenalty;
    else
        s.Penalty += anyBlank ? kDedentWithBlankPenalty : kDedentPenalty;
}

// The end of the block (now as low as it goes) at its best place: the
// lowest of the best scores over the places at most its size plus one and
// kMaxSliding lines up.
std::int64_t TCompactor::BestEnd(const TGroup& g, std::int64_t earliestEnd)
{
    const std::int64_t size = g.End - g.Start;
    std::int64_t best = -1;
    TSplitScore bestScore;
    for (std::int64_t end = std::max({earliestEnd, g.End - size - 1, g.End - kMaxSliding}); end <= g.End; ++end) {
        TSplitScore score;
        AddSplit(end, score);
        AddSplit(end - size, score);
        if (best == -1 || Compare(score, bestScore) <= 0) {
            bestScore = score;
            best = end;
        }
    }
    return best;
}

// git's xdl_change_compact, one file against the other.
void TCompactor::Run()
{
    TGroup g = First(FOwn), other = First(FOther);
    for (;;) {
        if (g.End != g.Start) {
            std::int64_t earliestEnd = 0, endMatchingOther = -1, size = 0;
            // Up and down as far as it goes; a block it joins on the way can
            // let it go further, so again until its size holds.
            do {
                size = g.End - g.Start;
                endMatchingOther = -1;
                while (SlideUp(g))
                    Follow(Previous(FOther, other));
                earliestEnd = g.End;
                if (other.End > other.Start)
                    endMatchingOther = g.End;
                while (SlideDown(g)) {
                    Follow(Next(FOther, other));
                    if (other.End > other.Start)
                        endMatchingOther = g.End;
                }
            } while (size != g.End - g.Start);

            if (g.End == earliestEnd) {
                // it has one place only
            } else if (endMatchingOther != -1) {
                // Level with the lowest block of the other file it can
                // face: the two make one change.
                while (other.End == other.Start) {
                    Follow(SlideUp(g));
                    Follow(Previous(FOther, other));
                }
            } else {
                const std::int64_t best = BestEnd(g, earliestEnd);
                while (g.End > best) {
                    Follow(SlideUp(g));
                    Follow(Previous(FOther, other));
                }
            }
        }
        if (!Next(FOwn, g))
            break;
        Follow(Next(FOther, other));
    }
}

} // namespace

void PlaceBlocks(TChangedLines& changed, std::span<const std::uint32_t> firstIds,
                 std::span<const std::uint32_t> secondIds, const TLineStore& first, const TLineStore& second,
                 const TCancelToken* cancel)
{
    if (changed.First.size() != firstIds.size() || changed.Second.size() != secondIds.size() ||
        first.Count() != firstIds.size() || second.Count() != secondIds.size())
        throw std::invalid_argument("the flags, ids and lines of a file differ in length");
    TFlags a(changed.First), b(changed.Second);
    TCompactor(a, firstIds, first, b, cancel).Run();
    TCompactor(b, secondIds, second, a, cancel).Run();
    a.CopyTo(changed.First);
    b.CopyTo(changed.Second);
}

TPlacedRows RowsOf(const TChangedLines& changed, const std::vector<bool>& aloneFirst,
                   const std::vector<bool>& aloneSecond)
{
    const std::vector<std::uint8_t>& a = changed.First;
    const std::vector<std::uint8_t>& b = changed.Second;
    const bool flagged = !aloneFirst.empty() || !aloneSecond.empty();
    const auto alone = [](const std::vector<bool>& flags, size_t k) { return k < flags.size() && flags[k]; };
    TPlacedRows out;
    out.Steps.reserve(std::max(a.size(), b.size()));
    const auto push = [&](EditOp op, bool isAlone) {
        out.Steps.push_back(op);
        if (flagged)
            out.Alone.push_back(isAlone);
    };
    size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        if (i < a.size() && j < b.size() && !a[i] && !b[j]) {
            push(EditOp::Equal, false);
            ++i, ++j;
            continue;
        }
        size_t endA = i, endB = j;
        while (endA < a.size() && a[endA])
            ++endA;
        while (endB < b.size() && b[endB])
            ++endB;
        if (endA == i && endB == j)
            throw std::logic_error("the two files have different numbers of unchanged lines");
        while (i < endA || j < endB) {
            if (i < endA && alone(aloneFirst, i))
                push(EditOp::Removed, true), ++i;
            else if (j < endB && alone(aloneSecond, j))
                push(EditOp::Added, true), ++j;
            else if (i < endA && j < endB)
                push(EditOp::Changed, false), ++i, ++j;
            else if (i < endA)
                push(EditOp::Removed, false), ++i;
            else
                push(EditOp::Added, false), ++j;
        }
    }
    return out;
}

} // namespace zw
