// Files dropped on the window: two fill both boxes and compare; one fills
// the box of the side it was dropped on and compares when the other side
// names a file too. Anything else is refused and changes nothing.

#include "app/MainForm_win.h"

#include "text/FileAccess.h"
#include "ui/StdCtrls_win.h"
#include "view/ScrollControl_win.h"

#include <shellapi.h>

namespace zw {

namespace {

std::vector<std::u16string> DroppedNames(HDROP drop)
{
    std::vector<std::u16string> names;
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        std::u16string name(DragQueryFileW(drop, i, nullptr, 0), u'\0');
        const UINT n = DragQueryFileW(drop, i, reinterpret_cast<wchar_t*>(name.data()), static_cast<UINT>(name.size() + 1));
        name.resize(n);
        names.push_back(std::move(name));
    }
    return names;
}

bool Contains(const TControl& c, TPoint p)
{
    return p.X >= c.Left() && p.X < c.Left() + c.Width() && p.Y >= c.Top() && p.Y < c.Top() + c.Height();
}

} // namespace

void TMainForm::CreateParams(TCreateParams& Params)
{
    TForm::CreateParams(Params);
    Params.ExStyle |= WS_EX_ACCEPTFILES;
}

void TMainForm::FilesDropped(HDROP drop)
{
    POINT at{};
    DragQueryPoint(drop, &at);
    const std::vector<std::u16string> names = DroppedNames(drop);
    DragFinish(drop);
    DropFiles(names, TPoint{at.x, at.y});
}

void TMainForm::DropFiles(const std::vector<std::u16string>& names, TPoint at)
{
    // Two folders fill both boxes and open their comparison.
    if (names.size() == 2 && FileKind(names[0]) == TFileKind::Directory &&
        FileKind(names[1]) == TFileKind::Directory) {
        ComboBox1->SetText(names[0]);
        ComboBox2->SetText(names[1]);
        Compare();
        return;
    }
    bool files = !names.empty() && names.size() <= 2;
    for (const std::u16string& name : names)
        files = files && FileExists(name);
    if (!files) {
        MessageBeep(MB_ICONWARNING);
        return;
    }
    if (names.size() == 2) {
        ComboBox1->SetText(names[0]);
        ComboBox2->SetText(names[1]);
        Compare();
        return;
    }
    // The side whose list, box or button is under the point; elsewhere the
    // half of the window.
    bool right = at.X >= ClientWidth() / 2;
    for (const TControl* c : {static_cast<const TControl*>(ListBox1), static_cast<const TControl*>(ComboBox1),
                              static_cast<const TControl*>(SpeedButton1)})
        if (Contains(*c, at))
            right = false;
    for (const TControl* c : {static_cast<const TControl*>(ListBox2), static_cast<const TControl*>(ComboBox2),
                              static_cast<const TControl*>(SpeedButton2)})
        if (Contains(*c, at))
            right = true;
    TComboBox& box = right ? *ComboBox2 : *ComboBox1;
    const TComboBox& other = right ? *ComboBox1 : *ComboBox2;
    box.SetText(names[0]);
    if (FileExists(other.Text()))
        Compare();
}

} // namespace zw
