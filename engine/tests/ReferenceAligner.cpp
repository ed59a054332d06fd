/*
 * Compares two sequences the plain, quadratic way. Walk fills a table of common subsequence
 * lengths, then goes back from its far corner and reports one step at a time. The functions below
 * run it over lines, characters or numeric ids and reverse what they collect, since steps arrive
 * last first.
 */
#include "ReferenceAligner.h"

#include <algorithm>

namespace zw::test {

namespace {

// Calls emit(kind, i, j) for each step in walk order (from the end). The
// longest walk steps over b's element on a tie instead of pairing.
template <class Seq, class Emit>
void Walk(const Seq& a, const Seq& b, Emit emit, bool longest = false)
{
    const size_t m = a.size(), n = b.size();
    // Row 0 and column 0 stay zero for the empty prefixes, so the recurrence needs no edge cases.
    std::vector<std::vector<int>> T(m + 1, std::vector<int>(n + 1, 0));
    for (size_t i = 1; i <= m; ++i)
        for (size_t j = 1; j <= n; ++j)
            T[i][j] = a[i - 1] == b[j - 1] ? T[i - 1][j - 1] + 1 : std::max(T[i][j - 1], T[i - 1][j]);
    size_t i = m, j = n;
    while (i > 0 || j > 0) {
        // For ab against ba this walk adds a, matches b and removes a, keeping the one match the
        // table counts.
        if (longest && !(i >= 1 && j >= 1 && a[i - 1] == b[j - 1])) {
            if (j >= 1 && (i == 0 || T[i][j - 1] >= T[i - 1][j])) {
                emit(u'+', i, j - 1);
                --j;
            } else {
                emit(u'-', i - 1, j);
                --i;
            }
        } else if (i >= 1 && j >= 1 && (a[i - 1] == b[j - 1] || T[i][j - 1] == T[i - 1][j])) {
            // Unequal elements come here on a tie, even at the cost of a match: ab against ba
            // gives two changed pairs although T[2][2] is 1.
            emit(a[i - 1] == b[j - 1] ? u'=' : u'*', i - 1, j - 1);
            --i, --j;
        } else if (j >= 1 && (i == 0 || T[i][j - 1] > T[i - 1][j])) {
            emit(u'+', i, j - 1);
            --j;
        } else {
            emit(u'-', i - 1, j);
            --i;
        }
    }
}

} // namespace

TLineDiffList ReferenceLineCompare(const std::vector<std::u16string>& a, const std::vector<std::u16string>& b)
{
    TLineDiffList out;
    // On '+' i can equal a.size(), and on '-' j can equal b.size(), so a one-sided step reads only
    // its own side. Its line goes into the first field, whichever side it came from.
    Walk(a, b, [&](char16_t s, size_t i, size_t j) {
        if (s == u'+')
            out.push_back({b[j], {}, s});
        else if (s == u'-')
            out.push_back({a[i], {}, s});
        else
            out.push_back({a[i], b[j], s});
    });
    std::reverse(out.begin(), out.end());
    return out;
}

TCharDiffList ReferenceCharCompare(const std::u16string& a, const std::u16string& b)
{
    TCharDiffList out;
    Walk(a, b, [&](char16_t s, size_t i, size_t j) {
        if (s == u'+')
            out.push_back({b[j], 0, s});
        else if (s == u'-')
            out.push_back({a[i], 0, s});
        else
            out.push_back({a[i], b[j], s});
    });
    std::reverse(out.begin(), out.end());
    return out;
}

EditScript ReferenceAlign(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, bool longest)
{
    EditScript out;
    Walk(
        a, b,
        [&](char16_t s, size_t, size_t) {
            out.push_back(s == u'=' ? EditOp::Equal : s == u'*' ? EditOp::Changed : s == u'+' ? EditOp::Added : EditOp::Removed);
        },
        longest);
    std::reverse(out.begin(), out.end());
    return out;
}

} // namespace zw::test
