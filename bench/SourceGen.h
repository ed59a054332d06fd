#pragma once
// Deterministic test material for the benchmarks: source-like files and
// edited copies of them, and dissimilar files over a tiny alphabet.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace zw::bench {

// A small, portable generator: the same seed gives the same files everywhere.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : FState(seed) {}
    std::uint64_t Next();
    std::uint64_t Below(std::uint64_t n) { return Next() % n; }
    bool Chance(unsigned percent) { return Below(100) < percent; }

private:
    std::uint64_t FState;
};

using Lines = std::vector<std::string>;

// Lines shaped like C++ source: functions, blocks, statements, comments,
// blank lines; many lines repeat (braces, blanks, common statements).
Lines SourceLike(Rng& rng, std::size_t count);

// A copy with about `percent` of the lines edited: changed in place,
// deleted, inserted, and now and then a block moved elsewhere.
Lines EditLines(Rng& rng, const Lines& lines, unsigned percent);

// Lines drawn at random from `alphabet` different short lines.
Lines TinyAlphabet(Rng& rng, std::size_t count, unsigned alphabet);

// A long single line of source-like text, and a copy with about
// `perMille` of its characters edited.
std::string LongLine(Rng& rng, std::size_t length);
std::string EditChars(Rng& rng, const std::string& line, unsigned perMille);

bool WriteLines(const std::string& path, const Lines& lines);
// Appends to an open file.
bool WriteLines(std::FILE* f, const Lines& lines);

} // namespace zw::bench
