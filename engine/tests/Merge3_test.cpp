/*
 * Runs three-way merges of small texts, of random edits and of long id sequences, and checks the
 * chunks that MergeSequences returns. For the texts, MergeOf turns characters into ids and merges
 * them, Render writes the chunks out as one string, and CheckPartition compares their ranges with
 * the three inputs. The two checks complete each other: Render reads just the ranges that a
 * chunk's kind calls for, so a gap in a range it skips shows up in CheckPartition. The long and
 * the cancelled merges work on plain id vectors and look at the chunks, the exception or the stage
 * directly.
 */
#include "engine/Merge3.h"

#include "base/Cancel.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>

namespace zw {
namespace {

// One character a line, its code the line's id.
std::vector<std::uint32_t> Ids(const std::string& lines) { return {lines.begin(), lines.end()}; }

// An empty range at the very end is fine, since substr accepts a start equal to the size. A start
// beyond it throws, while a count that runs too far is cut off silently; the end checks in
// CheckPartition catch that.
std::string Slice(const std::string& lines, TMergeRange r) { return lines.substr(r.First, r.Count); }

// The result as git merge-file -p writes it, one character a line, with
// "<", "|" and ">" for the markers.
std::string Render(const std::string& base, const std::string& local, const std::string& remote, TMergeStyle style,
                   const std::vector<TMergeChunk>& chunks)
{
    std::string out;
    for (const TMergeChunk& c : chunks) {
        switch (c.Kind) {
        case TMergeKind::Local: out += Slice(local, c.Local); break;
        case TMergeKind::Remote: out += Slice(remote, c.Remote); break;
        case TMergeKind::Unchanged:
        // Either side would do for the kind, so the chunk's Text field says whose lines to copy,
        // and the range has to come from that same side.
        case TMergeKind::Both: out += Slice(c.Text == TMergeSide::Local ? local : remote, c.Text == TMergeSide::Local ? c.Local : c.Remote); break;
        case TMergeKind::Conflict:
            // An empty side leaves its markers touching: LOCAL deleted against REMOTE "aXc" comes
            // out as "<|aXc>".
            out += "<" + Slice(local, c.Local) + "|";
            if (style != TMergeStyle::Merge)
                out += Slice(base, c.Base) + "|";
            out += Slice(remote, c.Remote) + ">";
            break;
        }
    }
    return out;
}

std::vector<TMergeChunk> MergeOf(const std::string& base, const std::string& local, const std::string& remote,
                               TMergeStyle style)
{
    TMergeOptions options;
    options.Style = style;
    // The callback gets a position in LOCAL, not an id. The cast keeps isalnum defined for
    // characters with a negative code, and capturing by reference is enough because the merge ends
    // before this function returns.
    options.LocalHasAlnum = [&](std::uint32_t line) { return std::isalnum(static_cast<unsigned char>(local[line])) != 0; };
    return MergeSequences(Ids(base), Ids(local), Ids(remote), options);
}

// Each file's ranges follow one another and cover it; lines outside
// conflicts agree as the kinds say.
void CheckPartition(const std::string& base, const std::string& local, const std::string& remote,
                    const std::vector<TMergeChunk>& chunks)
{
    // Where the next chunk has to start in each file. Starting from 0 and moving to each chunk's
    // end rules out gaps and overlaps, even in ranges whose text is not compared.
    std::uint32_t b = 0, l = 0, r = 0;
    for (const TMergeChunk& c : chunks) {
        ASSERT_EQ(c.Base.First, b);
        ASSERT_EQ(c.Local.First, l);
        ASSERT_EQ(c.Remote.First, r);
        b = c.Base.End(), l = c.Local.End(), r = c.Remote.End();
        switch (c.Kind) {
        case TMergeKind::Unchanged:
            EXPECT_EQ(Slice(local, c.Local), Slice(base, c.Base));
            EXPECT_EQ(Slice(remote, c.Remote), Slice(base, c.Base));
            break;
        case TMergeKind::Both: EXPECT_EQ(Slice(local, c.Local), Slice(remote, c.Remote)); break;
        case TMergeKind::Local: EXPECT_EQ(Slice(remote, c.Remote), Slice(base, c.Base)); break;
        case TMergeKind::Remote: EXPECT_EQ(Slice(local, c.Local), Slice(base, c.Base)); break;
        // Two sides with the same text belong in a Both chunk, so a conflict must show a
        // difference.
        case TMergeKind::Conflict: EXPECT_NE(Slice(local, c.Local), Slice(remote, c.Remote)); break;
        }
    }
    // Without these, a chunk list that stops early would pass. Three empty files with no chunks
    // pass too.
    EXPECT_EQ(b, base.size());
    EXPECT_EQ(l, local.size());
    EXPECT_EQ(r, remote.size());
}

struct TCase {
    const char* Base;
    const char* Local;
    const char* Remote;
    TMergeStyle Style;
    const char* Expected;  // as git merge-file -p (2.39) gives it
};

TEST(Merge3, GitsRules)
{
    using enum TMergeStyle;
    // Several rows come in pairs around a limit. Changes with "cde" between them join into one
    // conflict, those with "cdefgh" stay two; "-- -" joins although it is four lines, while the
    // four lines "wxyz" keep the conflicts apart. The three styles also meet the same input: XYZ
    // against XQZ for "bcd" gives "X<Y|Q>Z" in Merge, "X<Y|bcd|Q>Z" in ZDiff3 and the whole
    // "<XYZ|bcd|XQZ>" in Diff3.
    const TCase cases[] = {
        {"abcdef", "aXcdef", "abcdYf", Merge, "aXcdYf"},            // one change each side, apart
        {"abcdef", "aXcdef", "aXcdef", Merge, "aXcdef"},            // the same change, once
        {"abcdef", "aXcdQf", "abcdef", Merge, "aXcdQf"},            // REMOTE unchanged
        {"abcdefgh", "aXcdefgh", "abcdefgY", Merge, "aXcdefgY"},
        {"abcdef", "aXcdef", "abYdef", Merge, "a<Xc|bY>def"},       // adjacent base lines conflict
        {"abcdefghij", "aXcdefghiZ", "aYcdefghiW", Merge, "a<X|Y>cdefghi<Z|W>"},
        {"abcdefghij", "aXcdefghiZ", "aYcdefghiW", Diff3, "a<X|b|Y>cdefghi<Z|j|W>"},
        {"abcdef", "aXYZef", "aXQZef", Merge, "aX<Y|Q>Zef"},        // common lines moved out
        {"abcdef", "aXYZef", "aXQZef", ZDiff3, "aX<Y|bcd|Q>Zef"},   // trimmed, BASE whole
        {"abcdef", "aXYZef", "aXQZef", Diff3, "a<XYZ|bcd|XQZ>ef"},  // kept whole
        {"abcde", "aXYde", "aXZde", ZDiff3, "aX<Y|bc|Z>de"},
        {"abcdefgh", "aXcdeYgh", "aPcdeQgh", Merge, "a<XcdeY|PcdeQ>gh"},  // three lines apart: joined
        {"abcdefghijk", "aXcdefghYjk", "aPcdefghQjk", Merge, "a<X|P>cdefgh<Y|Q>jk"},
        {"ab-- -cd", "aX-- -Yd", "aP-- -Qd", Merge, "a<X-- -Y|P-- -Q>d"},  // apart by no letters: joined
        {"abwxyzcd", "aXwxyzYd", "aPwxyzQd", Merge, "a<X|P>wxyz<Y|Q>d"},
        {"abc", "Xabc", "Yabc", Merge, "<X|Y>abc"},                 // at the start
        {"abc", "abcX", "abcY", Merge, "abc<X|Y>"},                 // at the end
        {"", "X", "Y", Merge, "<X|Y>"},                             // empty BASE
        {"abc", "", "abc", Merge, ""},                              // all deleted on one side
        {"abc", "", "aXc", Merge, "<|aXc>"},                        // deleted against changed
    };
    for (const TCase& c : cases) {
        const auto chunks = MergeOf(c.Base, c.Local, c.Remote, c.Style);
        EXPECT_EQ(Render(c.Base, c.Local, c.Remote, c.Style, chunks), c.Expected)
            << c.Base << " " << c.Local << " " << c.Remote;
        CheckPartition(c.Base, c.Local, c.Remote, chunks);
    }
}

// Random edits of random texts: the partition holds in every style, and a
// result without conflicts is LOCAL when REMOTE changed nothing and the
// other way round.
TEST(Merge3, PartitionOnRandomEdits)
{
    // A fixed seed, so a failing round comes back on the next run.
    std::mt19937 rng(29);
    const auto edit = [&](const std::string& s) {
        std::string out;
        for (const char ch : s) {
            // One roll decides for each character: 0 drops it, 1 puts one of A to D before it, 2
            // puts "-" or "." after it, and the other nine keep it as it is. The base has just a
            // to f, so an insertion can't match a base line, but both sides may insert the same
            // one.
            const unsigned roll = rng() % 12;
            if (roll == 0)
                continue;
            if (roll == 1)
                out += static_cast<char>('A' + rng() % 4);
            out += ch;
            if (roll == 2)
                out += static_cast<char>('-' + rng() % 2);
        }
        return out;
    };
    for (int round = 0; round < 300; ++round) {
        std::string base;
        for (int i = rng() % 40; i > 0; --i)
            base += static_cast<char>('a' + rng() % 6);
        const std::string local = edit(base), remote = edit(base);
        for (const TMergeStyle style : {TMergeStyle::Merge, TMergeStyle::Diff3, TMergeStyle::ZDiff3}) {
            SCOPED_TRACE(base + " " + local + " " + remote);
            CheckPartition(base, local, remote, MergeOf(base, local, remote, style));
            // The random texts hold none of the marker characters, so equality with the plain text
            // also proves that there was no conflict.
            EXPECT_EQ(Render(base, local, base, style, MergeOf(base, local, base, style)), local);
            EXPECT_EQ(Render(base, base, remote, style, MergeOf(base, base, remote, style)), remote);
            EXPECT_EQ(Render(base, local, local, style, MergeOf(base, local, local, style)), local);
        }
    }
}

// Long enough that the two sides are aligned on two threads.
TEST(Merge3, LongFiles)
{
    std::vector<std::uint32_t> base(70000);
    for (std::uint32_t i = 0; i < base.size(); ++i)
        base[i] = i;
    std::vector<std::uint32_t> local = base, remote = base;
    local[10] = 1u << 20, local[30000] = (1u << 20) + 1;
    remote[60000] = (1u << 20) + 2, remote[30000] = (1u << 20) + 3;
    const std::vector<TMergeChunk> chunks = MergeSequences(base, local, remote);
    // Three single-line changes split the file into four unchanged stretches, hence seven chunks.
    // The assertion stops the test before the loop could index a shorter list.
    ASSERT_EQ(chunks.size(), 7u);
    const TMergeKind kinds[] = {TMergeKind::Unchanged, TMergeKind::Local, TMergeKind::Unchanged, TMergeKind::Conflict,
                                TMergeKind::Unchanged, TMergeKind::Remote, TMergeKind::Unchanged};
    for (size_t k = 0; k < 7; ++k)
        EXPECT_EQ(chunks[k].Kind, kinds[k]) << k;
    EXPECT_EQ(chunks[3].Local, (TMergeRange{30000, 1}));
    EXPECT_EQ(chunks[5].Remote, (TMergeRange{60000, 1}));
}

TEST(Merge3, CancelledAndStaged)
{
    // REMOTE shares no line with the base, so its change spans the whole base and LOCAL's hundred
    // deleted lines fall inside it: one conflict.
    const std::vector<std::uint32_t> base(1000, 1), local(900, 1), remote(1100, 2);
    TCancelToken cancel;
    // Cancelled before the merge starts, so the exception doesn't depend on timing.
    cancel.Cancel();
    TMergeOptions options;
    options.Cancel = &cancel;
    EXPECT_THROW(MergeSequences(base, local, remote, options), ECancelled);
    std::atomic<int> stage{-1};
    TMergeOptions staged;
    staged.Stage = &stage;
    EXPECT_EQ(ConflictCount(MergeSequences(base, local, remote, staged)), 1u);
    EXPECT_EQ(stage.load(), MergeDone);
}

} // namespace
} // namespace zw
