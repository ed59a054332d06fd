/*
 * Sorts a command line's arguments into match options, labels and a rest that keeps its order.
 * TakeMatchSwitches and TakeLabels both step over --export and its names through KeepExportNames,
 * then take what they know from the other arguments. TakeMatchSwitch applies an argument whole or
 * not at all. ReadableUnlessGiven looks for the placement switches in the list it is given, so it
 * needs the arguments from before TakeMatchSwitches drops them.
 */
#include "MatchSwitches.h"

#include <algorithm>

namespace zw {

namespace {

constexpr std::u16string_view kIndentHeuristic = u"--indent-heuristic";
constexpr std::u16string_view kNoIndentHeuristic = u"--no-indent-heuristic";

void Whitespace(TMatchOptions& o, TWhitespaceRule rule)
{
    // The enumerators must run from the rule that ignores least to the one that ignores most: -w
    // and then -Z compares IgnoreAll with IgnoreTrailing and keeps IgnoreAll.
    o.Whitespace = std::max(o.Whitespace, rule);
}

bool TakeLetter(char16_t c, TMatchOptions& o)
{
    switch (c) {
    case u'Z': Whitespace(o, TWhitespaceRule::IgnoreTrailing); return true;
    case u'b': Whitespace(o, TWhitespaceRule::IgnoreChange); return true;
    case u'w': Whitespace(o, TWhitespaceRule::IgnoreAll); return true;
    case u'i': o.IgnoreCase = true; return true;
    case u'B': o.IgnoreBlankLines = true; return true;
    default: return false;
    }
}

} // namespace

bool TakeMatchSwitch(std::u16string_view arg, TMatchOptions& options)
{
    // Work on a copy, so a bundle that fails midway changes nothing: in "-wx" the w sets IgnoreAll
    // in o, then x fails and options stays as it was.
    TMatchOptions o = options;
    if (arg == u"--ignore-trailing-space")
        Whitespace(o, TWhitespaceRule::IgnoreTrailing);
    else if (arg == u"--ignore-space-change")
        Whitespace(o, TWhitespaceRule::IgnoreChange);
    else if (arg == u"--ignore-all-space")
        Whitespace(o, TWhitespaceRule::IgnoreAll);
    else if (arg == u"--ignore-case")
        o.IgnoreCase = true;
    else if (arg == u"--ignore-blank-lines")
        o.IgnoreBlankLines = true;
    else if (arg == kIndentHeuristic)
        o.Placement = TPlacement::Readable;
    else if (arg == kNoIndentHeuristic)
        o.Placement = TPlacement::Documented;
    else if (arg.size() >= 2 && arg[0] == u'-' && arg[1] != u'-') {
        for (char16_t c : arg.substr(1))
            if (!TakeLetter(c, o))
                return false;
    } else
        return false;
    options = o;
    return true;
}

bool GivesPlacement(const std::vector<std::u16string>& args)
{
    return std::any_of(args.begin(), args.end(),
                       [](const std::u16string& a) { return a == kIndentHeuristic || a == kNoIndentHeuristic; });
}

void ReadableUnlessGiven(const std::vector<std::u16string>& args, TMatchOptions& options)
{
    if (!GivesPlacement(args))
        options.Placement = TPlacement::Readable;
}

bool KeepExportNames(const std::vector<std::u16string>& args, size_t& i, std::vector<std::u16string>& rest)
{
    if (args[i] != u"--export")
        return false;
    // Fewer than three names may follow, so the end is capped: "--export o" alone gives 2, not 4.
    const size_t end = std::min(args.size(), i + 4);
    rest.insert(rest.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(end));
    // Stop on the last name, not past it, because the caller's loop still adds one: --export at 0
    // with three names gives end 4 and i 3.
    i = end - 1;
    return true;
}

std::vector<std::u16string> TakeMatchSwitches(const std::vector<std::u16string>& args, TMatchOptions& options,
                                              bool& given)
{
    std::vector<std::u16string> rest;
    given = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (KeepExportNames(args, i, rest))
            continue;
        if (TakeMatchSwitch(args[i], options)) {
            given = true;
        } else {
            rest.push_back(args[i]);
        }
    }
    return rest;
}

bool TakeLabels(std::vector<std::u16string>& args, std::vector<std::u16string>& labels, std::u16string& error,
                size_t most)
{
    std::vector<std::u16string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::u16string& a = args[i];
        if (KeepExportNames(args, i, rest))
            continue;
        if (a == u"-L" || a == u"--label") {
            if (i + 1 >= args.size()) {
                error = a + u" takes a text: " + a + u" TEXT";
                return false;
            }
            // The next argument is the text whatever it looks like: "-L -w" gives the label "-w".
            labels.push_back(args[++i]);
        } else if (a.starts_with(u"--label=")) {
            // 8 is the length of "--label=".
            labels.push_back(a.substr(8));
        } else {
            rest.push_back(a);
        }
    }
    if (labels.size() > most) {
        error = most == 3 ? u"at most three labels: for LOCAL, BASE and REMOTE"
                          : u"at most two labels: one for the left file, one for the right";
        return false;
    }
    // args is replaced only on success, while labels may already have grown when an error is
    // returned.
    args = std::move(rest);
    return true;
}

} // namespace zw
