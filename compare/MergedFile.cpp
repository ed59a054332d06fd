/*
 * Writes a merge out as one list of lines, walking the chunks in order and settling each conflict
 * by the choice at its position. Lines go out either as they stand or as a part whose last line is
 * given an end, so that what follows starts a new line. Two pieces of state run along: the line
 * end for the current conflict, set before anything of it is written, and whether the last line
 * written is LOCAL's last. The format is completed from the final line once all chunks are
 * through.
 */
#include "MergedFile.h"

namespace zw {

namespace {

// xmerge.c's is_eol_crlf: whether the line ends in CR LF (1) or not (0);
// for a last line without an end the line before it tells, and -1 when
// nothing can (an empty file, a single line without an end).
int EndsInCrLf(const TLineStore& lines, size_t line)
{
    const size_t n = lines.Count();
    if (n == 0)
        return -1;
    // A line with an end answers for itself, and any end but CR LF gives 0. Only a last line
    // without one looks back: after "a" with CR LF, a bare "b" gives 1.
    if (line + 1 < n || lines.End(line) != TLineEnd::None)
        return lines.End(line) == TLineEnd::CrLf;
    if (line == 0)
        return -1;
    return lines.End(line - 1) == TLineEnd::CrLf;
}

// True for a store without lines as well, so an empty LOCAL counts as ASCII.
bool AllAscii(const TLineStore& lines)
{
    for (size_t i = 0; i < lines.Count(); ++i) {
        const TLineText line = lines[i];
        for (size_t k = 0; k < line.size(); ++k)
            if (line[k] >= 0x80)
                return false;
    }
    return true;
}

class TWriter {
public:
    TWriter(const TMerge& merge, const TMergeMarkers& markers, std::span<const TConflictChoice> choices)
        : FMerge(merge), FMarkers(markers), FChoices(choices)
    {
    }

    TMergedFile Make()
    {
        const TTextFormat& local = FMerge.File(TMergeFile::Local).Format;
        TMergedFile out;
        out.Format = local;
        // ASCII alone reads the same in the ANSI code page and in UTF-8: such
        // a LOCAL takes UTF-8 from another side that is, whose characters
        // then come through as their bytes were.
        if (local.Encoding == TTextEncoding::Ansi && AllAscii(FMerge.Lines(TMergeFile::Local)))
            for (const TMergeFile f : {TMergeFile::Remote, TMergeFile::Base})
                if (const TTextFormat& other = FMerge.File(f).Format; other.Encoding == TTextEncoding::Utf8 && !other.Mark) {
                    // REMOTE is asked before BASE and the first match ends the search. A side with
                    // a byte-order mark does not count.
                    out.Format.Encoding = TTextEncoding::Utf8;
                    break;
                }
        size_t conflict = 0;
        for (const TMergeChunk& c : FMerge.Chunks()) {
            if (c.Kind != TMergeKind::Conflict) {
                // A chunk changed on one side comes from that side; for the remaining kinds the
                // chunk's Text names the side whose lines are written.
                const bool fromLocal = c.Kind == TMergeKind::Local ||
                                       (c.Kind != TMergeKind::Remote && c.Text == TMergeSide::Local);
                Copy(fromLocal ? TMergeFile::Local : TMergeFile::Remote, fromLocal ? c.Local : c.Remote);
                continue;
            }
            const TConflictChoice choice = conflict < FChoices.size() ? FChoices[conflict] : TConflictChoice::Open;
            ++conflict;
            // Set before the switch, because both Marker and Part read it; a value left from an
            // earlier conflict could be the wrong end here.
            FEnd = MarkerEnd(FMerge, c);
            switch (choice) {
            case TConflictChoice::Open:
                Conflict(c);
                ++out.Conflicts;
                break;
            case TConflictChoice::Local: Copy(TMergeFile::Local, c.Local); break;
            case TConflictChoice::Remote: Copy(TMergeFile::Remote, c.Remote); break;
            case TConflictChoice::Base: Copy(TMergeFile::Base, c.Base); break;
            case TConflictChoice::LocalThenRemote:
                // The first side goes through Part so that the second starts on its own line; the
                // second goes through Copy and keeps a missing end. With "a" and "b" both lacking
                // one, "a" gains an end and "b" stays without.
                Part(TMergeFile::Local, c.Local);
                Copy(TMergeFile::Remote, c.Remote);
                break;
            case TConflictChoice::RemoteThenLocal:
                Part(TMergeFile::Remote, c.Remote);
                Copy(TMergeFile::Local, c.Local);
                break;
            }
        }
        const size_t n = FLines.Count();
        // Read before the lines are moved out below, since FLines can't be relied on after that.
        out.Format.FinalLineEnd = n > 0 && FLines.End(n - 1) != TLineEnd::None;
        // UTF-16's odd last byte is LOCAL's last line's, and only there.
        out.Format.OddLastByte = local.OddLastByte && FLocalLast;
        out.Lines = std::move(FLines);
        return out;
    }

private:
    // Lines as they are.
    void Copy(TMergeFile file, const TMergeRange& r)
    {
        FLines.AddLines(FMerge.Lines(file), r.First, r.Count);
        // An empty range writes nothing, so the flag keeps describing the line written before it.
        if (r.Count > 0)
            FLocalLast = file == TMergeFile::Local && r.End() == FMerge.Lines(file).Count();
    }

    void Marker(char16_t c, const std::u16string* label)
    {
        // The separator has no label and is the bare run of characters; an empty label still
        // leaves a space after its marker.
        std::u16string line(static_cast<size_t>(FMarkers.Size), c);
        if (label)
            line += u" " + *label;
        FLines.Add(line, FEnd);
        FLocalLast = false;
    }

    void Part(TMergeFile file, const TMergeRange& r)
    {
        // With no lines there is no last line to complete, and Count - 1 below would drop under
        // zero.
        if (r.Count == 0)
            return;
        const TLineStore& lines = FMerge.Lines(file);
        FLines.AddLines(lines, r.First, r.Count - 1);
        const size_t last = r.End() - 1;
        const TLineEnd end = lines.End(last);
        FLines.AddLine(lines[last], end == TLineEnd::None ? FEnd : end);
        FLocalLast = false;
    }

    void Conflict(const TMergeChunk& c)
    {
        Marker(u'<', &FMarkers.Labels[0]);
        Part(TMergeFile::Local, c.Local);
        if (FMerge.Style() != TMergeStyle::Merge) {
            Marker(u'|', &FMarkers.Labels[1]);
            Part(TMergeFile::Base, c.Base);
        }
        Marker(u'=', nullptr);
        Part(TMergeFile::Remote, c.Remote);
        Marker(u'>', &FMarkers.Labels[2]);
    }

    const TMerge& FMerge;
    const TMergeMarkers& FMarkers;
    std::span<const TConflictChoice> FChoices;
    TLineStore FLines;
    TLineEnd FEnd = TLineEnd::Lf;  // of the markers and a part's last line
    bool FLocalLast = false;       // the last line written is LOCAL's last line
};

} // namespace

TLineEnd MarkerEnd(const TMerge& merge, const TMergeChunk& c)
{
    const auto before = [](const TMergeRange& r) { return r.First > 0 ? r.First - 1 : 0; };
    // An answer of -1 passes for LOCAL and REMOTE but not for BASE, which must clearly say CR LF.
    // With LOCAL in CR LF and REMOTE empty, a BASE starting in CR LF gives CR LF, while an empty
    // BASE gives LF.
    const bool crlf = EndsInCrLf(merge.Lines(TMergeFile::Local), before(c.Local)) != 0 &&
                      EndsInCrLf(merge.Lines(TMergeFile::Remote), before(c.Remote)) != 0 &&
                      EndsInCrLf(merge.Lines(TMergeFile::Base), 0) == 1;
    return crlf ? TLineEnd::CrLf : TLineEnd::Lf;
}

TMergedFile MakeMergedFile(const TMerge& merge, const TMergeMarkers& markers, std::span<const TConflictChoice> choices)
{
    return TWriter(merge, markers, choices).Make();
}

} // namespace zw
