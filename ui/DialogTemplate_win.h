#pragma once
// A dialog box's template made in memory, for DialogBoxIndirectParamW: the
// box (modal, centred, in Segoe UI 9) and its items, each of a system class
// given by its atom (0x0080 button, 0x0081 edit, 0x0082 static, 0x0085
// combo box).

#include <windows.h>

#include <cwchar>
#include <vector>

namespace zw {

class TDialogTemplate {
public:
    TDialogTemplate(const wchar_t* title, short cx, short cy)
    {
        DLGTEMPLATE t{};
        t.style = DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU;
        t.cx = cx;
        t.cy = cy;
        Put(&t, sizeof t);
        Word(0);  // no menu
        Word(0);  // the standard class
        Text(title);
        Word(9);
        Text(L"Segoe UI");
    }
    void Item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD atom, const wchar_t* text)
    {
        Align(4);
        DLGITEMTEMPLATE i{};
        i.style = style | WS_CHILD | WS_VISIBLE;
        i.x = x;
        i.y = y;
        i.cx = cx;
        i.cy = cy;
        i.id = id;
        Put(&i, sizeof i);
        Word(0xFFFF);
        Word(atom);
        Text(text);
        Word(0);  // no creation data
        ++reinterpret_cast<DLGTEMPLATE*>(FBytes.data())->cdit;
    }
    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(FBytes.data()); }

private:
    void Put(const void* p, size_t n)
    {
        const auto* b = static_cast<const unsigned char*>(p);
        FBytes.insert(FBytes.end(), b, b + n);
    }
    void Word(WORD w) { Put(&w, sizeof w); }
    void Text(const wchar_t* s) { Put(s, (wcslen(s) + 1) * sizeof(wchar_t)); }
    void Align(size_t n)
    {
        while (FBytes.size() % n)
            FBytes.push_back(0);
    }
    // Kept DWORD-aligned by its allocator's alignment.
    std::vector<unsigned char> FBytes;
};

} // namespace zw
