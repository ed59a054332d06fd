#include "MarkedConflicts.h"

#include <algorithm>

namespace zw {

namespace {

// Outside a conflict only "<<<<<<<" is a marker: a "=======" there is
// text (a heading's underline).
// The size of a marker of c that opens the line (the run of c, then the
// end of the line or a space and a label), 0 when there is none.
size_t MarkerOf(TLineText line, char16_t c, bool labelled, std::u16string* label)
{
    size_t n = 0;
    while (n < line.size() && line[n] == c)
        ++n;
    if (n < 7)
        return 0;
    if (n == line.size()) {
        if (label)
            label->clear();
        return n;
    }
    if (!labelled || line[n] != u' ')
        return 0;
    if (label)
        *label = line.Str().substr(n + 1);
    return n;
}

} // namespace

std::optional<TMarkedConflicts> SplitMarkedConflicts(const TLineStore& lines)
{
    TMarkedConflicts out;
    enum { Outside, InLocal, InBase, InRemote } state = Outside;
    size_t size = 0;
    std::u16string label;
    // Lines of each file so far, and where the open chunk began.
    std::uint32_t at[3] = {0, 0, 0}, from[3] = {0, 0, 0};
    const auto close = [&](TMergeKind kind) {
        TMergeChunk c;
        c.Kind = kind;
        c.Local = {from[0], at[0] - from[0]};
        c.Base = {from[1], at[1] - from[1]};
        c.Remote = {from[2], at[2] - from[2]};
        if (c.Local.Count + c.Base.Count + c.Remote.Count > 0 || kind == TMergeKind::Conflict)
            out.Chunks.push_back(c);
        std::copy(at, at + 3, from);
    };
    const auto add = [&](size_t f, TLineText line, TLineEnd end) {
        out.Lines[f].AddLine(line, end);
        ++at[f];
    };
    for (size_t i = 0; i < lines.Count(); ++i) {
        const TLineText line = lines[i];
        const TLineEnd end = lines.End(i);
        // Markers are as long as the conflict's first one.
        const auto is = [&](char16_t c, bool labelled) {
            const size_t n = MarkerOf(line, c, labelled, &label);
            return n != 0 && n == size;
        };
        switch (state) {
        case Outside:
            if (const size_t n = MarkerOf(line, u'<', true, &label); n != 0) {
                size = n;
                out.Labels[0] = label;
                out.MarkerSize = static_cast<int>(n);
                close(TMergeKind::Unchanged);
                state = InLocal;
                continue;
            }
            for (size_t f = 0; f < 3; ++f)
                add(f, line, end);
            continue;
        case InLocal:
            if (is(u'|', true)) {
                out.Labels[1] = label;
                out.BaseParts = true;
                state = InBase;
                continue;
            }
            [[fallthrough]];
        case InBase:
            if (is(u'=', false)) {
                state = InRemote;
                continue;
            }
            add(state == InLocal ? 0 : 1, line, end);
            continue;
        case InRemote:
            if (is(u'>', true)) {
                out.Labels[2] = label;
                ++out.Conflicts;
                close(TMergeKind::Conflict);
                state = Outside;
                continue;
            }
            add(2, line, end);
            continue;
        }
    }
    if (state != Outside || out.Conflicts == 0)
        return std::nullopt;
    close(TMergeKind::Unchanged);
    return out;
}

} // namespace zw
