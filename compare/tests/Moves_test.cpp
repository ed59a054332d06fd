// Moved blocks: what counts as a move, and the properties every move has,
// checked against a search of all pairs of runs on real history.
#include "compare/Moves.h"
#include "compare/Comparison.h"
#include "compare/tests/LineRows.h"
#include "base/Cancel.h"
#include "text/TextCodec.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

namespace zw {
namespace {

using W = TWhitespaceRule;
using Lines = std::vector<std::u16string>;

using test::Rows;

// A move as a reader names it: its first left and right line numbers and
// its length.
struct TBlock {
    std::uint32_t Left, Right, Count;
    bool operator==(const TBlock&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TBlock& b)
{
    return out << "{" << b.Left << ", " << b.Right << ", " << b.Count << "}";
}

std::vector<TBlock> Blocks(const TComparisonRows& rows, const TMoves& moves)
{
    std::vector<TBlock> blocks;
    for (size_t b = 0; b < moves.BlockCount(); ++b) {
        const TMovedLine& first = moves.Lines()[moves.BlockFirst(b)];
        blocks.push_back({rows.Line(TSide::Left, first.LeftRow).Number, rows.Line(TSide::Right, first.RightRow).Number,
                          static_cast<std::uint32_t>(moves.BlockSize(b))});
    }
    return blocks;
}

// Lines a function long, with letters enough to be a move.
Lines Function(const std::u16string& name, const std::u16string& indent = u"")
{
    return {indent + u"int " + name + u"(int x)", indent + u"{", indent + u"    return x * " + name + u"_factor;",
            indent + u"}"};
}

Lines Join(std::initializer_list<Lines> parts)
{
    Lines all;
    for (const Lines& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Lines that stay where they are between the blocks.
Lines Keep(const std::u16string& tag, int count)
{
    Lines lines;
    for (int i = 1; i <= count; ++i)
        lines.push_back(u"// " + tag + u" stays " + std::u16string(1, char16_t(u'0' + i)));
    return lines;
}

struct TMoveCase {
    const char* Name;
    Lines Left, Right;
    TMatchOptions Options;
    std::vector<TBlock> Expected;
};

TEST(Moves, TableOfCases)
{
    const Lines f = Function(u"alpha");
    const Lines h = {u"/* The second block: a comment", u" * of four lines that moves", u" * places with the function",
                     u" */"};
    const Lines a = Keep(u"a", 3), b = Keep(u"b", 3), c = Keep(u"c", 3);
    const Lines a5 = Keep(u"a", 5), b5 = Keep(u"b", 5);
    const Lines shortTwo = {u"const char* first_long_name = 0;", u"const char* second_long_name = 0;"};
    const Lines fewLetters = {u"{", u"  x = 1;", u"}"};
    // Each case keeps more lines in place than it moves, so that the
    // alignment keeps those and the moved ones differ.
    const TMoveCase cases[] = {
        {"a function moved down", Join({f, a, b}), Join({a, b, f}), {}, {{1, 7, 4}}},
        {"a function moved up", Join({a, b, f}), Join({f, a, b}), {}, {{7, 1, 4}}},
        {"moved into a namespace and re-indented, under -b", Join({f, a, b}),
         Join({a, b, {u"namespace n {"}, Function(u"alpha", u"    "), {u"}"}}), {W::IgnoreChange}, {{1, 8, 4}}},
        {"the same under -w", Join({f, a, b}), Join({a, b, Function(u"alpha", u"\t")}), {W::IgnoreAll}, {{1, 7, 4}}},
        {"the same under -Z", Join({f, a, b}), Join({a, b, Function(u"alpha", u"  ")}), {W::IgnoreTrailing},
         {{1, 7, 4}}},
        {"re-indented without a whitespace switch: no move", Join({f, a, b}), Join({a, b, Function(u"alpha", u"  ")}),
         {}, {}},
        {"moved and re-cased, under -i", Join({f, a, b}),
         Join({a, b, {u"INT ALPHA(INT X)", u"{", u"    RETURN X * ALPHA_FACTOR;", u"}"}}), {W::Compare, true},
         {{1, 7, 4}}},
        // The alignment keeps the middle and pairs each block with the other
        // one as changed rows.
        {"two blocks swapped", Join({f, a, b, c, h}), Join({h, a, b, c, f}), {}, {{1, 14, 4}, {14, 1, 4}}},
        {"two lines moved: too short", Join({shortTwo, a, b}), Join({a, b, shortTwo}), {}, {}},
        {"three lines with few letters: too short", Join({fewLetters, a, b}), Join({a, b, fewLetters}), {}, {}},
        {"removed once, added twice: the first copy", Join({f, a, b}), Join({a, b, f, c, f}), {}, {{1, 7, 4}}},
        {"removed twice, added once: the first copy", Join({f, a, f, b, c}), Join({a, b, c, f}), {}, {{1, 10, 4}}},
        {"part of a longer run moved", Join({a, {u"// a new comment before it"}, f, b5}), Join({a, b5, f}), {},
         {{5, 9, 4}}},
        // Wrapped in place: the block is still where it was.
        {"wrapped in place under -b: no move", Join({a, f, b}),
         Join({a, {u"#if WITH_ALPHA"}, Function(u"alpha", u"  "), {u"#endif"}, b}), {W::IgnoreChange}, {}},
        {"a blank line set aside inside the block under -B", Join({f, {u""}, h, a5, b5}), Join({a5, b5, f, h}),
         {W::Compare, false, true}, {{1, 11, 8}}},
    };
    for (const TMoveCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TComparisonRows rows = Rows(c.Left, c.Right, c.Options);
        const TMoves moves = FindMoves(rows);
        EXPECT_EQ(Blocks(rows, moves), c.Expected);
    }
}

TEST(Moves, EachEndFindsTheOtherAndTheRowsStayAsTheyWere)
{
    const Lines f = Function(u"alpha"), a = Keep(u"a", 3), b = Keep(u"b", 3);
    const TComparisonRows rows = Rows(Join({f, a, b}), Join({a, b, f}));
    const TComparisonCounts before = rows.Counts();
    const TMoves moves = FindMoves(rows);
    ASSERT_EQ(moves.Lines().size(), 4u);
    for (const TMovedLine& m : moves.Lines()) {
        EXPECT_EQ(moves.OtherEnd(TSide::Left, m.LeftRow), m.RightRow);
        EXPECT_EQ(moves.OtherEnd(TSide::Right, m.RightRow), m.LeftRow);
        EXPECT_EQ(rows.Step(m.LeftRow), EditOp::Removed);
        EXPECT_EQ(rows.Step(m.RightRow), EditOp::Added);
    }
    // Equal rows and the fillers facing a moved line have no other end.
    for (size_t row = 0; row < rows.RowCount(); ++row) {
        if (rows.Step(row) != EditOp::Removed) {
            EXPECT_FALSE(moves.OtherEnd(TSide::Left, row)) << row;
        }
        if (rows.Step(row) != EditOp::Added) {
            EXPECT_FALSE(moves.OtherEnd(TSide::Right, row)) << row;
        }
    }
    std::vector<size_t> visited;
    moves.ForEachMovedRow(TSide::Right, 0, rows.RowCount(), [&](size_t row) { visited.push_back(row); });
    EXPECT_EQ(visited, (std::vector<size_t>{10, 11, 12, 13}));
    visited.clear();
    moves.ForEachMovedRow(TSide::Right, 11, 13, [&](size_t row) { visited.push_back(row); });
    EXPECT_EQ(visited, (std::vector<size_t>{11, 12}));
    EXPECT_EQ(rows.Counts().LAdd, before.LAdd);
    EXPECT_EQ(rows.Counts().RAdd, before.RAdd);
}

TEST(Moves, CancelledDetectionThrows)
{
    const TComparisonRows rows = Rows(Join({Function(u"alpha"), Keep(u"a", 3)}), Join({Keep(u"a", 3), Function(u"alpha")}));
    TCancelToken cancel;
    cancel.Cancel();
    EXPECT_THROW(FindMoves(rows, &cancel), ECancelled);
}

#ifdef ZW_HISTORY_FIXTURES
// The move key as the definition states it, made apart from the detection's
// hashes: the lines match under the options, or, under a whitespace switch,
// match once their indentation is gone.
bool SameMoveKey(TLineText a, TLineText b, const TMatchOptions& options)
{
    if (LinesMatch(a, b, options))
        return true;
    if (options.Whitespace == W::Compare)
        return false;
    const auto trimmed = [](TLineText t) {
        std::u16string s = t.Str();
        size_t i = 0;
        while (i < s.size() && IsMatchSpace(s[i]))
            ++i;
        return s.substr(i);
    };
    return LinesMatch(trimmed(a), trimmed(b), options);
}

int Letters(TLineText line, const TMatchOptions& options)
{
    std::u16string key;
    AppendMatchKey(line, options, key);
    int n = 0;
    for (char16_t c : key)
        n += c >= 0x80 ? (c < 0xDC00 || c > 0xDFFF) && !IsMatchSpace(c) : std::isalnum(static_cast<int>(c)) != 0;
    return n;
}

// Every property of the definition, and no move missed: a search of every
// pair of leftover removed and added runs finds none that would make one.
void CheckMoves(const TComparisonRows& rows, const TMoves& moves)
{
    const TMatchOptions& o = rows.Options();
    const auto candidate = [&](TSide side, size_t row) {
        return rows.Step(row) != EditOp::Equal && !rows.Blank(row) && rows.Line(side, row).Present;
    };
    // The differing block of each row: equal rows (not set aside) part them.
    std::vector<size_t> block(rows.RowCount());
    for (size_t row = 0, n = 0; row < rows.RowCount(); ++row) {
        n += rows.Step(row) == EditOp::Equal && !rows.Blank(row);
        block[row] = n;
    }
    std::vector<bool> moved[2] = {std::vector<bool>(rows.RowCount()), std::vector<bool>(rows.RowCount())};
    for (size_t b = 0; b < moves.BlockCount(); ++b) {
        int letters = 0;
        for (size_t k = moves.BlockFirst(b); k < moves.BlockFirst(b) + moves.BlockSize(b); ++k) {
            const TMovedLine& m = moves.Lines()[k];
            ASSERT_TRUE(candidate(TSide::Left, m.LeftRow) && candidate(TSide::Right, m.RightRow));
            ASSERT_NE(block[m.LeftRow], block[m.RightRow]);
            ASSERT_TRUE(SameMoveKey(rows.Line(TSide::Left, m.LeftRow).Text, rows.Line(TSide::Right, m.RightRow).Text, o));
            ASSERT_FALSE(moved[0][m.LeftRow] || moved[1][m.RightRow]) << "a line in two moves";
            moved[0][m.LeftRow] = moved[1][m.RightRow] = true;
            EXPECT_EQ(moves.OtherEnd(TSide::Left, m.LeftRow), m.RightRow);
            EXPECT_EQ(moves.OtherEnd(TSide::Right, m.RightRow), m.LeftRow);
            letters += Letters(rows.Line(TSide::Left, m.LeftRow).Text, o);
            if (k > moves.BlockFirst(b)) {
                const TMovedLine& p = moves.Lines()[k - 1];
                EXPECT_EQ(block[p.LeftRow], block[m.LeftRow]);
                EXPECT_EQ(block[p.RightRow], block[m.RightRow]);
                EXPECT_LT(p.RightRow, m.RightRow);
            }
        }
        EXPECT_GE(moves.BlockSize(b), kMinMoveLines);
        EXPECT_GE(letters, static_cast<int>(kMinMoveLetters));
    }
    // The runs left over, each side's lines in order with their blocks.
    struct TLine {
        size_t Row, Block;
    };
    std::vector<TLine> left, right;
    for (size_t row = 0; row < rows.RowCount(); ++row) {
        if (candidate(TSide::Left, row) && !moved[0][row])
            left.push_back({row, block[row]});
        if (candidate(TSide::Right, row) && !moved[1][row])
            right.push_back({row, block[row]});
    }
    for (size_t i = 0; i < left.size(); ++i)
        for (size_t j = 0; j < right.size(); ++j) {
            if (left[i].Block == right[j].Block)
                continue;
            size_t n = 0;
            int letters = 0;
            while (i + n < left.size() && j + n < right.size() && left[i + n].Block == left[i].Block &&
                   right[j + n].Block == right[j].Block &&
                   SameMoveKey(rows.Line(TSide::Left, left[i + n].Row).Text,
                               rows.Line(TSide::Right, right[j + n].Row).Text, o)) {
                letters += Letters(rows.Line(TSide::Left, left[i + n].Row).Text, o);
                ++n;
            }
            EXPECT_FALSE(n >= kMinMoveLines && letters >= static_cast<int>(kMinMoveLetters))
                << "a move missed at left row " << left[i].Row << ", right row " << right[j].Row;
        }
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The lines with twelve of them, a quarter of the way down, moved to three
// quarters of the way down.
TLineStore MovedBlock(const TLineStore& lines)
{
    const size_t n = lines.Count(), from = n / 4, count = std::min<size_t>(12, n / 4), to = n * 3 / 4;
    std::vector<size_t> order;
    for (size_t i = 0; i < n; ++i)
        if (i < from || i >= from + count)
            order.push_back(i);
    std::vector<size_t> block(count);
    std::iota(block.begin(), block.end(), from);
    order.insert(order.begin() + static_cast<std::ptrdiff_t>(to - count), block.begin(), block.end());
    TLineStore moved;
    for (size_t i : order)
        moved.Add(lines[i].Str());
    return moved;
}

TEST(Moves, HistoryPairsHaveMovesAsDefinedAndMissNone)
{
    namespace fs = std::filesystem;
    const fs::path fixtures = ZW_HISTORY_FIXTURES;
    const TMatchOptions switches[] = {{}, {W::IgnoreChange}, {W::IgnoreAll, true}, {W::Compare, false, true}};
    int pairs = 0;
    size_t movedLines = 0, unmovedLines = 0;
    for (const auto& entry : fs::directory_iterator(fixtures)) {
        const std::string name = entry.path().filename().string();
        if (name.size() < 6 || name.compare(name.size() - 6, 6, "-1.txt") != 0)
            continue;
        const fs::path newer = entry.path().parent_path() / (name.substr(0, name.size() - 6) + "-2.txt");
        for (const TMatchOptions& o : switches) {
            for (bool moveBlock : {false, true}) {
                SCOPED_TRACE(name + (moveBlock ? ", a block moved" : ""));
                TLineStore older = DecodeLines(ReadFile(entry.path())).Lines;
                TLineStore right = DecodeLines(ReadFile(newer)).Lines;
                if (moveBlock)
                    right = MovedBlock(right);
                const TComparisonRows rows = CompareLines(std::move(older), std::move(right), o);
                const TMoves moves = FindMoves(rows);
                CheckMoves(rows, moves);
                (moveBlock ? movedLines : unmovedLines) += moves.Lines().size();
            }
        }
        ++pairs;
    }
    EXPECT_GT(pairs, 40);
    // A detection that found nothing would pass every check above: each
    // pair with a block of twelve lines moved shows most of them moved.
    EXPECT_GT(movedLines, unmovedLines + 12 * 4 * pairs * 3 / 4);
}
#endif

} // namespace
} // namespace zw
