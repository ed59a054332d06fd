#pragma once
// The status bar (native status window) with text and owner-drawn panels.
// It docks itself along the bottom of its parent at its own Height.

#include "ui/Controls_win.h"
#include "ui/Graphics_win.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zw {

class TStatusBar;

enum TStatusPanelStyle { psText, psOwnerDraw };

class TStatusPanel : public TObject {
public:
    TStatusPanel(TStatusBar& owner, int index) : FOwner(owner), FIndex(index) {}

    int Index() const { return FIndex; }
    // Drawn by the status bar (psText) or kept for OnDrawPanel (psOwnerDraw).
    const std::u16string& Text() const { return FText; }
    void SetText(std::u16string text);
    int Width() const { return FWidth; }
    void SetWidth(int width);
    TStatusPanelStyle Style() const { return FStyle; }
    void SetStyle(TStatusPanelStyle style);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment alignment);

private:
    friend class TStatusPanels;
    TStatusBar& FOwner;
    int FIndex;
    std::u16string FText;
    int FWidth = 50;
    TStatusPanelStyle FStyle = psText;
    TAlignment FAlignment = taLeftJustify;
};

class TStatusPanels : public TObject {
public:
    explicit TStatusPanels(TStatusBar& owner) : FOwner(owner) {}

    int Count() const { return static_cast<int>(FItems.size()); }
    TStatusPanel* Items(int index) const { return FItems.at(static_cast<size_t>(index)).get(); }
    TStatusPanel* operator[](int index) const { return Items(index); }
    TStatusPanel* Add();
    void Delete(int index);
    void Clear();

private:
    TStatusBar& FOwner;
    std::vector<std::unique_ptr<TStatusPanel>> FItems;
};

using TDrawPanelEvent = std::function<void(TStatusBar* StatusBar, TStatusPanel* Panel, const TRect& Rect)>;

class TStatusBar : public TWinControl {
public:
    explicit TStatusBar(TComponent* AOwner);
    ~TStatusBar() override;

    TStatusPanels& Panels() { return FPanels; }
    bool SizeGrip() const { return FSizeGrip; }
    void SetSizeGrip(bool v);
    // Prepared for OnDrawPanel: the status bar's font, a solid button-face brush.
    TCanvas& Canvas() { return FCanvas; }
    // The panel's rectangle in the status bar's client area (needs the window).
    TRect PanelRect(int index);
    // Paints the whole status bar into dc as WM_PAINT does, owner-drawn panels included.
    void PaintTo(HDC dc);
    // The background and the text colour of every panel (dark mode): the
    // status window paints the background, and the text panels are drawn
    // by the status bar itself in that colour. clBtnFace and clBtnText: the
    // system's own look.
    void SetColors(TColor back, TColor text);
    TColor BackColor() const { return FBackColor; }

    TDrawPanelEvent OnDrawPanel;
    // What a screen reader hears of a panel; unassigned: the panel's text.
    // The status bar answers readers itself: the common control's own
    // object has nothing to say of owner-drawn panels.
    std::function<std::u16string(int index)> OnPanelName;
    std::u16string PanelName(int index);
    // Tells screen readers that what a panel says changed (its text does
    // that by itself; a name made by OnPanelName changes behind its back).
    void PanelNameChanged(int index);

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void WndProc(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateHandleDone() override;
    void DestroyWnd() override;
    virtual void DrawPanel(TStatusPanel* Panel, const TRect& Rect);

private:
    friend class TStatusPanel;
    friend class TStatusPanels;
    static LRESULT CALLBACK ParentProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR data);
    void UpdatePanels();
    void UpdatePanelText(int index);
    void Dock();
    void HookParent();
    void UnhookParent();

    TStatusPanels FPanels;
    TCanvas FCanvas;
    bool FSizeGrip = true;
    HWND FHookedParent = nullptr;
    unsigned FDrawCount = 0; // owner-drawn panels painted so far
    TColor FBackColor = clBtnFace, FTextColor = clBtnText;
    // Whether the status bar draws every panel (colours of its own).
    bool OwnColors() const { return FBackColor != clBtnFace || FTextColor != clBtnText; }
    void DrawTextPanel(const TStatusPanel& panel, const TRect& rect);
    class TPanelsAccessible;
    TPanelsAccessible* FAccessible = nullptr;
};

} // namespace zw
