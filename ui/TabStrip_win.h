#pragma once
// A strip of tabs drawn by the library itself, so that it takes the window's
// colours (light, dark, high contrast) and scale: one tab selected, the
// others beside it, each as wide as its text allows until the strip is full
// (then all alike, the texts shortened). The arrows, Home and End select
// from the keyboard; a click selects, a middle click asks to close; each tab
// shows its tip (the full names) under the pointer; files dropped on the
// strip are handed on. Screen readers see a page tab list whose tabs are
// named by their texts, the selected one so marked.

#include "base/Dpi.h"
#include "ui/Controls_win.h"

#include <functional>
#include <string>
#include <vector>

namespace zw {

class TTabStripAccessible;

class TTabStrip : public TCustomControl {
public:
    explicit TTabStrip(TComponent* AOwner);
    ~TTabStrip() override;

    int Count() const { return static_cast<int>(FTabs.size()); }
    void Add(std::u16string text, std::u16string tip) { Insert(Count(), std::move(text), std::move(tip)); }
    void Insert(int index, std::u16string text, std::u16string tip);
    void Delete(int index);
    void SetItem(int index, std::u16string text, std::u16string tip);
    const std::u16string& Text(int index) const { return FTabs.at(static_cast<size_t>(index)).Text; }
    const std::u16string& Tip(int index) const { return FTabs.at(static_cast<size_t>(index)).Tip; }
    // The selected tab (-1 none); setting it fires no event.
    int ItemIndex() const { return FIndex; }
    void SetItemIndex(int index);
    // The tab under a point of the client area; -1 for none.
    int TabAt(int x, int y) const;
    TRect TabRect(int index) const;

    // Colours: the strip's face and its text, the selected tab's back and
    // text, the lines between tabs.
    void SetColors(TColor face, TColor faceText, TColor selected, TColor selectedText, TColor line);
    void SetScale(TScale scale);

    // The user selected a tab (click, keys, a screen reader).
    std::function<void(int index)> OnChange;
    // A middle click on a tab.
    std::function<void(int index)> OnCloseTab;
    // Files dropped on the strip, in the order given.
    std::function<void(const std::vector<std::u16string>& names)> OnDropFiles;

    void WndProc(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateHandleDone() override;
    void DestroyWnd() override;
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;

private:
    friend class TTabStripAccessible;
    struct TTab {
        std::u16string Text, Tip;
    };
    void Choose(int index);
    // The tabs' places for the strip's width, and the tooltip's tools there.
    void Arrange();
    void UpdateTips();
    std::vector<TTab> FTabs;
    std::vector<TRect> FPlaces;
    int FIndex = -1;
    int FMiddleDown = -1;  // the tab a middle button went down on
    TScale FScale;
    TColor FFace = clBtnFace, FFaceText = clBtnText, FSelected = clWindow, FSelectedText = clWindowText,
           FLine = clBtnShadow;
    HWND FTips = nullptr;
    TTabStripAccessible* FAccessible = nullptr;
};

} // namespace zw
