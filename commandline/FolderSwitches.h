#pragma once
// The command line's switches for comparing folders, spelt as diff spells
// them where diff has them:
//   -r, --recursive           walk the folders' subfolders too
//   -q, --brief               say only which files differ
//   -N, --new-file            a file on one side only is compared with an
//                             empty one, a folder with an empty folder
//   -x PAT, --exclude=PAT     leave out entries that match PAT (NameFilter.h)
//   -X FILE, --exclude-from=FILE   the patterns of FILE, one a line
//   --include=PAT             compare only the files that match PAT
//   --gitignore               each tree's top .gitignore excludes too
//   --quick                   judge files by size and modification time
//   --no-dereference          links are compared as links (always so)
//   --hide-identical          the folder report leaves identical pairs out
// Short switches may be bundled, with each other and with -u and the match
// switches ("-ruN", "-rqw").

#include <string>
#include <vector>

namespace zw {

struct TFolderSwitches {
    bool Recursive = false;
    bool Brief = false;
    bool AbsentAsEmpty = false;
    bool Quick = false;
    bool Gitignore = false;
    bool HideIdentical = false;
    std::vector<std::u16string> Exclude;
    std::vector<std::u16string> ExcludeFrom;
    std::vector<std::u16string> Include;
};

// The arguments with bundled short switches each on its own ("-ruN" gives
// "-r", "-u", "-N"); the names after --export stay as they are.
std::vector<std::u16string> SplitBundledSwitches(const std::vector<std::u16string>& args);

// Takes the switches above out of args (not from among the names after
// --export); false with error set when one lacks its value.
bool TakeFolderSwitches(std::vector<std::u16string>& args, TFolderSwitches& folders, std::u16string& error);

} // namespace zw
