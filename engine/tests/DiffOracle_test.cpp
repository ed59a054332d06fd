// Under each of -w, -b, -Z and -i, the lines left unmatched on each side are
// as many as GNU `diff --minimal` with the same switch leaves: on
// consecutive versions of some of this program's own sources, and on copies
// of them re-indented, re-cased and given trailing blanks. Our walk pairs on
// ties and may give a match up where a minimal diff keeps it; these pairs
// have no such tie, so the counts must be equal.

#include "engine/LineComparer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zw {
namespace {

namespace fs = std::filesystem;
using W = TWhitespaceRule;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Applies f to every line (without its line feed).
template <class F>
std::string EachLine(const std::string& text, F f)
{
    std::string out;
    std::size_t start = 0, index = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        out += f(text.substr(start, end - start), index++);
        out += '\n';
        start = end + 1;
    }
    return out;
}

// Leading groups of four spaces become tabs.
std::string Reindented(const std::string& text)
{
    return EachLine(text, [](std::string line, std::size_t) {
        std::size_t tabs = 0;
        while (line.compare(tabs * 4, 4, "    ") == 0)
            ++tabs;
        return std::string(tabs, '\t') + line.substr(tabs * 4);
    });
}

// Every third line in capitals, every fifth in small letters.
std::string Recased(const std::string& text)
{
    return EachLine(text, [](std::string line, std::size_t i) {
        for (char& c : line) {
            if (i % 3 == 0 && c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 32);
            else if (i % 5 == 0 && c >= 'A' && c <= 'Z')
                c = static_cast<char>(c + 32);
        }
        return line;
    });
}

// Spaces and tabs after some lines, and runs inside others widened.
std::string Blanked(const std::string& text)
{
    return EachLine(text, [](std::string line, std::size_t i) {
        if (i % 4 == 1)
            line += i % 8 == 1 ? "  " : " \t";
        if (i % 6 == 2)
            if (const std::size_t at = line.find(' ', 1); at != std::string::npos)
                line.insert(at, "  ");
        return line;
    });
}

TLineStore Store(const std::string& text)
{
    TLineStore store;
    store.AppendText(std::string_view(text));
    store.Close();
    return store;
}

struct Counts {
    int Left = 0, Right = 0;
    bool operator==(const Counts&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Counts& c) { return out << c.Left << " < / " << c.Right << " >"; }

Counts DiffCounts(const std::string& flag, const fs::path& left, const fs::path& right)
{
    const std::string command = "LC_ALL=C diff --minimal " + flag + " '" + left.string() + "' '" + right.string() + "'";
    Counts counts;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return {-1, -1};
    char buffer[1 << 16];
    bool lineStart = true;
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        if (lineStart && buffer[0] == '<')
            ++counts.Left;
        if (lineStart && buffer[0] == '>')
            ++counts.Right;
        const std::size_t n = std::strlen(buffer);
        lineStart = n > 0 && buffer[n - 1] == '\n';
    }
    const int status = pclose(pipe);
    if (status == -1 || WEXITSTATUS(status) > 1)
        return {-1, -1};
    return counts;
}

Counts OurCounts(const std::string& left, const std::string& right, const TMatchOptions& options)
{
    Counts counts;
    for (EditOp op : AlignLines(Store(left), Store(right), options).Steps) {
        counts.Left += op == EditOp::Removed || op == EditOp::Changed;
        counts.Right += op == EditOp::Added || op == EditOp::Changed;
    }
    return counts;
}

TEST(DiffOracle, UnmatchedLinesUnderEachSwitchAsInAMinimalDiff)
{
    ASSERT_EQ(std::system("diff --version > /dev/null"), 0) << "GNU diff is needed";
    const fs::path fixtures = ZW_HISTORY_FIXTURES;
    const fs::path scratch = fs::temp_directory_path() / ("zw-diff-oracle-" + std::to_string(::getpid()));
    fs::create_directories(scratch);

    struct Switch {
        const char* Flag;
        TMatchOptions Options;
    } switches[] = {{"-w", {W::IgnoreAll}}, {"-b", {W::IgnoreChange}}, {"-Z", {W::IgnoreTrailing}},
                    {"-i", {W::Compare, true}}};
    struct Variant {
        const char* Name;
        std::string (*Make)(const std::string&);
    } variants[] = {{"as it was", [](const std::string& s) { return s; }},
                    {"re-indented", Reindented},
                    {"re-cased", Recased},
                    {"with trailing blanks", Blanked}};
    int pairs = 0, differing = 0;
    for (const char* name : {"Aligner", "LevelSource", "ComparisonModel"}) {
        const std::string older = ReadFile(fixtures / (std::string(name) + "-1.txt"));
        const std::string newer = ReadFile(fixtures / (std::string(name) + "-2.txt"));
        ASSERT_FALSE(older.empty() || newer.empty()) << name;
        for (const Variant& v : variants) {
            const std::string right = v.Make(newer);
            const fs::path leftPath = scratch / "left.txt", rightPath = scratch / "right.txt";
            WriteFile(leftPath, older);
            WriteFile(rightPath, right);
            for (const Switch& s : switches) {
                SCOPED_TRACE(testing::Message() << name << ", " << v.Name << ", " << s.Flag);
                const Counts theirs = DiffCounts(s.Flag, leftPath, rightPath);
                ASSERT_NE(theirs.Left, -1) << "diff failed";
                EXPECT_EQ(OurCounts(older, right, s.Options), theirs);
                ++pairs;
                differing += theirs.Left + theirs.Right > 0;
            }
        }
    }
    fs::remove_all(scratch);
    EXPECT_EQ(pairs, 48);
    EXPECT_GT(differing, 40);  // the switches must not make most pairs equal
}

} // namespace
} // namespace zw
