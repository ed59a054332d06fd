/*
 * Takes the switches for comparing folders out of the arguments and first breaks bundles such as
 * "-ruN" into single switches. ParseCommandLine calls SplitBundledSwitches early, so that each
 * later step meets its letters one by one, and TakeFolderSwitches last, when the other switches
 * are gone. What isn't recognised stays in the arguments in its old order.
 */
#include "FolderSwitches.h"

#include "MatchSwitches.h"

#include <string_view>

namespace zw {

namespace {

// Letters that take a value, such as x and U, must stay out, or a pattern joined to its switch
// could be torn into letters.
constexpr std::u16string_view kBundled = u"rqNuwbZiB";

// "--name=VALUE", "--name VALUE" or, for the short form, "-xVALUE" and
// "-x VALUE": the value, and i past it.
bool TakeValue(const std::vector<std::u16string>& args, size_t& i, std::u16string_view shortName,
               std::u16string_view longName, std::u16string& value, bool& missing)
{
    const std::u16string& a = args[i];
    missing = false;
    if (a == shortName || a == longName) {
        if (i + 1 >= args.size()) {
            // Still returns true, since the switch was recognised; the caller must look at missing
            // before it uses value.
            missing = true;
            return true;
        }
        value = args[++i];
        return true;
    }
    // The "=" must follow at once: "--exclude-from=F" also starts with "--exclude", but has "-"
    // there and is left for its own test.
    if (a.size() > longName.size() && a.starts_with(longName) && a[longName.size()] == u'=') {
        value = a.substr(longName.size() + 1);
        return true;
    }
    // Any text starts with an empty one, so without the first test --include, which has no short
    // form, would take every argument that has text.
    if (!shortName.empty() && a.size() > shortName.size() && a.starts_with(shortName)) {
        value = a.substr(shortName.size());
        return true;
    }
    return false;
}

} // namespace

std::vector<std::u16string> SplitBundledSwitches(const std::vector<std::u16string>& args)
{
    std::vector<std::u16string> out;
    for (size_t i = 0; i < args.size(); ++i) {
        if (KeepExportNames(args, i, out))
            continue;
        const std::u16string& a = args[i];
        const bool bundle = a.size() > 2 && a[0] == u'-' && a[1] != u'-' &&
                            a.find_first_not_of(kBundled, 1) == std::u16string::npos;
        // One letter outside kBundled keeps the whole argument together: "-rq" is split, "-rz" is
        // not.
        if (!bundle) {
            out.push_back(a);
            continue;
        }
        for (size_t k = 1; k < a.size(); ++k)
            out.push_back(std::u16string(u"-") + a[k]);
    }
    return out;
}

bool TakeFolderSwitches(std::vector<std::u16string>& args, TFolderSwitches& f, std::u16string& error)
{
    std::vector<std::u16string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::u16string& a = args[i];
        if (KeepExportNames(args, i, rest))
            continue;
        std::u16string value;
        bool missing = false;
        if (a == u"-r" || a == u"--recursive") {
            f.Recursive = true;
        } else if (a == u"-q" || a == u"--brief") {
            f.Brief = true;
        } else if (a == u"-N" || a == u"--new-file") {
            f.AbsentAsEmpty = true;
        } else if (a == u"--quick") {
            f.Quick = true;
        } else if (a == u"--gitignore") {
            f.Gitignore = true;
        } else if (a == u"--hide-identical") {
            f.HideIdentical = true;
        } else if (a == u"--no-dereference") {
            // Links are never followed.
        } else if (TakeValue(args, i, u"-x", u"--exclude", value, missing)) {
            if (missing) {
                error = a + u" takes a pattern: " + a + u" PAT";
                return false;
            }
            f.Exclude.push_back(value);
        } else if (TakeValue(args, i, u"-X", u"--exclude-from", value, missing)) {
            // Unlike a pattern, a file name may not be empty, so "--exclude-from=" is refused as
            // well.
            if (missing || value.empty()) {
                error = a + u" takes a file name: " + a + u" FILE";
                return false;
            }
            f.ExcludeFrom.push_back(value);
        } else if (TakeValue(args, i, {}, u"--include", value, missing)) {
            if (missing) {
                error = a + u" takes a pattern: " + a + u" PAT";
                return false;
            }
            f.Include.push_back(value);
        } else {
            rest.push_back(a);
        }
    }
    args = std::move(rest);
    return true;
}

} // namespace zw
