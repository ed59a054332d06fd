/*
 * Makes random C++-like text and altered copies of it, and writes lists of lines to disk. Draws
 * come from the caller's Rng, which moves on with each one, so what a call returns depends on the
 * draws made before it. Small pieces build up: words go into expressions, expressions into
 * statements, and statements into functions or one long line. The editing functions walk their
 * input once and alter it at places picked at random.
 */
#include "SourceGen.h"

#include <cstdio>

namespace zw::bench {

// Adds a fixed odd step to the state and returns a scrambled copy. The state itself is never
// scrambled, so it runs through all 2^64 values before it repeats, whatever the seed, zero
// included.
std::uint64_t Rng::Next()
{
    // splitmix64
    std::uint64_t z = (FState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

namespace {

const char* const kWords[] = {
    "count", "index", "result", "buffer", "value", "item", "node", "list", "size", "offset", "name", "text",
    "line", "left", "right", "width", "height", "first", "second", "status", "table", "entry", "key", "data",
    "source", "target", "length", "pos", "row", "column", "total", "limit", "flag", "mode", "state", "file",
    "path", "owner", "parent", "child", "next", "prev", "start", "stop", "begin", "end", "temp", "found"};
const char* const kTypes[] = {"int", "size_t", "bool", "auto", "double", "std::string", "const char*", "long"};
const char* const kCalls[] = {"Update", "Compute", "Check", "Append", "Remove", "Find", "Resize", "Draw",
                              "Parse", "Format", "Read", "Write", "Reset", "Merge", "Split", "Sort"};
// Blank appears four times among the twenty entries, so one pick in five is an empty line. The
// braces here are plain text and do not change the depth SourceLike keeps.
const char* const kCommon[] = {"", "", "", "", "}", "    }", "        }", "{", "    {", "    return 0;",
                               "        break;", "    return true;", "    return false;", "        continue;",
                               "    } else {", "#include <string>", "public:", "private:", "    default:",
                               "        return;"};

template <class T, std::size_t N>
const T& Pick(Rng& rng, const T (&items)[N])
{
    return items[rng.Below(N)];
}

std::string Word(Rng& rng)
{
    std::string w = Pick(rng, kWords);
    if (rng.Chance(30))
        w += std::to_string(rng.Below(10));
    return w;
}

std::string Expr(Rng& rng)
{
    switch (rng.Below(5)) {
    case 0: return Word(rng);
    case 1: return std::to_string(rng.Below(1000));
    case 2: return Word(rng) + " + " + Word(rng);
    case 3: return std::string(Pick(rng, kCalls)) + "(" + Word(rng) + ")";
    default: return Word(rng) + "[" + Word(rng) + "]";
    }
}

std::string Statement(Rng& rng, int depth)
{
    const std::string indent(static_cast<std::size_t>(4 * depth), ' ');
    switch (rng.Below(9)) {
    case 0: return indent + Pick(rng, kTypes) + " " + Word(rng) + " = " + Expr(rng) + ";";
    case 1: return indent + Word(rng) + " = " + Expr(rng) + ";";
    case 2: return indent + Word(rng) + "." + Pick(rng, kCalls) + "(" + Expr(rng) + ", " + Expr(rng) + ");";
    case 3: return indent + "// " + Word(rng) + " " + Word(rng) + " " + Word(rng) + " " + Word(rng);
    case 4: return indent + "if (" + Word(rng) + " > " + Expr(rng) + ")";
    case 5: return indent + Word(rng) + " += " + Expr(rng) + ";";
    case 6: return indent + "return " + Expr(rng) + ";";
    case 7: return indent + Pick(rng, kCalls) + "(" + Word(rng) + ");";
    default: return indent + "++" + Word(rng) + ";";
    }
}

} // namespace

Lines SourceLike(Rng& rng, std::size_t count)
{
    Lines out;
    out.reserve(count);
    while (out.size() < count) {
        // One function: header, body with nested blocks, closing brace.
        out.push_back(std::string(Pick(rng, kTypes)) + " " + Pick(rng, kCalls) + Word(rng) + "(" + Pick(rng, kTypes) +
                      " " + Word(rng) + ")");
        out.push_back("{");
        const std::size_t body = 3 + rng.Below(25);
        // 1 is the function body itself. A loop header raises it to at most 4 and a closing brace
        // lowers it to no less than 1.
        int depth = 1;
        for (std::size_t s = 0; s < body && out.size() < count; ++s) {
            if (rng.Chance(12)) {
                out.push_back(Pick(rng, kCommon));
            } else if (depth < 4 && rng.Chance(10)) {
                out.push_back(std::string(static_cast<std::size_t>(4 * depth), ' ') + "for (" + Pick(rng, kTypes) +
                              " i = 0; i < " + Word(rng) + "; ++i) {");
                ++depth;
            } else if (depth > 1 && rng.Chance(15)) {
                // Lowered first, so that the brace lines up with its loop header: a loop opened at
                // depth 2 closes with 8 spaces.
                --depth;
                out.push_back(std::string(static_cast<std::size_t>(4 * depth), ' ') + "}");
            } else {
                out.push_back(Statement(rng, depth));
            }
        }
        while (depth > 1 && out.size() < count)
            out.push_back(std::string(static_cast<std::size_t>(4 * --depth), ' ') + "}");
        if (out.size() < count)
            out.push_back("}");
        if (out.size() < count)
            out.push_back("");
    }
    // Header and opening brace are pushed without a size check: with count 1 the list reaches two
    // lines and is cut back to one here.
    out.resize(count);
    return out;
}

Lines EditLines(Rng& rng, const Lines& lines, unsigned percent)
{
    // An edit touches two lines on average, so one starts at every
    // 200/percent-th line.
    Lines out;
    out.reserve(lines.size() + lines.size() / 10);
    std::vector<Lines> moved;
    for (std::size_t i = 0; i < lines.size();) {
        // With percent 10 the draw is below 1000 in one case of twenty, so about 5% of the lines
        // start an edit. Zero copies every line unchanged.
        if (rng.Below(20000) >= 100u * percent) {
            out.push_back(lines[i++]);
            continue;
        }
        const std::size_t span = 1 + rng.Below(3);
        switch (rng.Below(10)) {
        case 0: case 1: case 2: case 3:  // change in place
            for (std::size_t k = 0; k < span && i < lines.size(); ++k, ++i)
                out.push_back(lines[i] + (rng.Chance(50) ? " // " + Word(rng) : std::string(" ") + Word(rng)));
            break;
        case 4: case 5:  // replace by new statements
            for (std::size_t k = 0; k < span && i < lines.size(); ++k, ++i)
                out.push_back(Statement(rng, 1 + static_cast<int>(rng.Below(2))));
            break;
        case 6:  // delete
            i += span;
            break;
        // No input line is used up, so the line at i comes up for its own draw next.
        case 7: case 8:  // insert
            for (std::size_t k = 0; k < span; ++k)
                out.push_back(rng.Chance(20) ? Pick(rng, kCommon) : Statement(rng, 1));
            break;
        default:  // move a block to a later place
            // Half the time the block cut last is put back here; otherwise, or with none waiting,
            // 3, 6 or 9 lines are cut out, fewer at the end of the input.
            if (rng.Chance(50) && !moved.empty()) {
                for (auto& l : moved.back())
                    out.push_back(l);
                moved.pop_back();
            } else {
                Lines block;
                for (std::size_t k = 0; k < 3 * span && i < lines.size(); ++k)
                    block.push_back(lines[i++]);
                moved.push_back(block);
            }
        }
    }
    // Blocks never put back go to the end, so a move loses no line.
    for (auto& block : moved)
        for (auto& l : block)
            out.push_back(l);
    return out;
}

// Each line is one letter from 'a' on: alphabet 3 gives a, b and c. Alphabet must be above zero,
// as Below divides by it, and at most 26 to stay within the letters.
Lines TinyAlphabet(Rng& rng, std::size_t count, unsigned alphabet)
{
    Lines out(count);
    for (auto& l : out)
        l = std::string(1, static_cast<char>('a' + rng.Below(alphabet)));
    return out;
}

std::string LongLine(Rng& rng, std::size_t length)
{
    std::string line;
    while (line.size() < length)
        line += Statement(rng, 0) + " ";
    line.resize(length);
    return line;
}

std::string EditChars(Rng& rng, const std::string& line, unsigned perMille)
{
    std::string out;
    out.reserve(line.size() + line.size() / 50);
    for (std::size_t i = 0; i < line.size(); ++i) {
        // A perMille of 20 picks about 2% of the characters. Deletions and insertions are equally
        // likely, so the length stays about the same.
        if (rng.Below(1000) >= perMille) {
            out += line[i];
            continue;
        }
        switch (rng.Below(3)) {
        case 0: out += static_cast<char>('a' + rng.Below(26)); break;  // changed
        case 1: break;                                                  // deleted
        default: out += line[i]; out += static_cast<char>('a' + rng.Below(26));  // inserted
        }
    }
    return out;
}

bool WriteLines(std::FILE* f, const Lines& lines)
{
    bool ok = true;
    for (const auto& l : lines)
        ok = ok && std::fwrite(l.data(), 1, l.size(), f) == l.size() && std::fputc('\n', f) != EOF;
    return ok;
}

bool WriteLines(const std::string& path, const Lines& lines)
{
    // Binary mode keeps the line ends a bare '\n' on Windows too.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = WriteLines(f, lines);
    // Closing comes first in the test so that the file is closed even after a failed write;
    // closing also flushes, so its own failure counts.
    return std::fclose(f) == 0 && ok;
}

} // namespace zw::bench
