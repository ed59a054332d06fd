// Following files that change on disk: the shown comparison's folders are
// watched, and a compared file whose size or time changed is compared again,
// staying on the same lines, without asking. A file that went away is said
// in its name panel and the last comparison stays.

#include "app/MainForm_win.h"

#include "app/FileWatch_win.h"
#include "compare/Comparison.h"
#include "text/FileAccess.h"

namespace zw {

void TMainForm::FollowFiles(TComparisonTab& tab)
{
    const std::u16string left = FolderOf(tab.Comparison->File(TSide::Left).Name);
    const std::u16string right = FolderOf(tab.Comparison->File(TSide::Right).Name);
    std::vector<std::u16string> folders{left};
    if (CompareStringOrdinal(reinterpret_cast<const wchar_t*>(left.c_str()), -1,
                             reinterpret_cast<const wchar_t*>(right.c_str()), -1, TRUE) != CSTR_EQUAL)
        folders.push_back(right);
    if (tab.Watch && tab.Watch->Watches(folders))
        return;
    const HWND window = Handle();
    tab.Watch.reset();
    tab.Watch = std::make_unique<TFileWatch>(folders, [window] { PostMessageW(window, kFolderChanged, 0, 0); });
}

} // namespace zw
