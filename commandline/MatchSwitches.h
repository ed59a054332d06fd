#pragma once
// The command line's switches for how lines match, spelt as diff spells them:
//   -Z, --ignore-trailing-space   -b, --ignore-space-change
//   -w, --ignore-all-space        -i, --ignore-case
//   -B, --ignore-blank-lines
// Short ones may be bundled ("-wB"). Of several whitespace switches the one
// that ignores most holds (-w over -b over -Z), as with diff. How matching
// lines are paired, spelt as git spells it (the last one given holds):
//   --indent-heuristic            the readable placement
//   --no-indent-heuristic         the documented one

#include "engine/MatchOptions.h"

#include <string>
#include <string_view>
#include <vector>

namespace zw {

// Adds the switch to options; false (options unchanged) when arg is not one.
bool TakeMatchSwitch(std::u16string_view arg, TMatchOptions& options);

// Whether args hold --indent-heuristic or --no-indent-heuristic.
bool GivesPlacement(const std::vector<std::u16string>& args);

// What unified diffs, folder diffs and merges start from, as git does: the
// readable placement unless args ask for one.
void ReadableUnlessGiven(const std::vector<std::u16string>& args, TMatchOptions& options);

// When args[i] is --export: it and the three names after it go to rest as
// they are (names, even when they look like switches) and i moves to the
// last of them. False, with nothing moved, for any other argument.
bool KeepExportNames(const std::vector<std::u16string>& args, size_t& i, std::vector<std::u16string>& rest);

// The arguments without the match switches, which go to options; given says
// whether there was any. The names after --export are taken as names, even
// when they look like switches.
std::vector<std::u16string> TakeMatchSwitches(const std::vector<std::u16string>& args, TMatchOptions& options,
                                              bool& given);

// Labels: "-L TEXT", "--label TEXT" or "--label=TEXT", given once for the
// left file and once more for the right, shown wherever that file's name is
// shown while the file itself is still read by its name. Takes them out of
// args (not from among the names after --export) into labels; false with
// error set when one has no text or there are more than most (two, or
// three for a merge).
bool TakeLabels(std::vector<std::u16string>& args, std::vector<std::u16string>& labels, std::u16string& error,
                size_t most = 2);

} // namespace zw
