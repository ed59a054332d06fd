// The window's colours follow the user's choice: light, dark apps, or high
// contrast; a change of the choice takes effect at once.

#include "MainForm_win.h"

#include "overview/Overview_win.h"
#include "overview/PaintTable_win.h"
#include "ui/ComCtrls_win.h"
#include "ui/ExtCtrls_win.h"
#include "ui/StdCtrls_win.h"
#include "ui/TabStrip_win.h"
#include "view/RowPainter_win.h"

#include <algorithm>

namespace zw {

namespace {

constexpr wchar_t kPersonalizeKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
// DWMWA_USE_IMMERSIVE_DARK_MODE, known to the system from Windows 10 20H1 on.
constexpr DWORD kDwmDarkTitleBar = 20;

bool HighContrastOn()
{
    HIGHCONTRASTW hc{sizeof hc};
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof hc, &hc, 0) && (hc.dwFlags & HCF_HIGHCONTRASTON);
}

bool AppsUseDarkTheme()
{
    DWORD light = 1, size = sizeof light;
    const LSTATUS status = RegGetValueW(HKEY_CURRENT_USER, kPersonalizeKey, L"AppsUseLightTheme", RRF_RT_REG_DWORD,
                                        nullptr, &light, &size);
    return status == ERROR_SUCCESS && light == 0;
}

// The title bar follows where the system can draw it dark; elsewhere the
// call is missing or refused, and the title bar stays as it is.
void UseDarkTitleBar(HWND window, bool dark)
{
    using TSetAttribute = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);
    static const HMODULE dwm = LoadLibraryW(L"dwmapi.dll");
    if (!dwm)
        return;
    const auto set = reinterpret_cast<TSetAttribute>(
        reinterpret_cast<void (*)()>(GetProcAddress(dwm, "DwmSetWindowAttribute")));
    if (!set)
        return;
    const BOOL value = dark ? TRUE : FALSE;
    set(window, kDwmDarkTitleBar, &value, sizeof value);
}

// The system's dark themes of its common controls (scroll bars, the boxes'
// drop-down buttons and lists), where Windows has them; elsewhere the call
// is missing or the theme unknown, and the controls keep their look.
void UseDarkControlTheme(HWND control, bool dark, const wchar_t* darkTheme)
{
    using TSetWindowTheme = HRESULT(WINAPI*)(HWND, LPCWSTR, LPCWSTR);
    static const HMODULE uxtheme = LoadLibraryW(L"uxtheme.dll");
    if (!uxtheme || !control)
        return;
    const auto set = reinterpret_cast<TSetWindowTheme>(
        reinterpret_cast<void (*)()>(GetProcAddress(uxtheme, "SetWindowTheme")));
    if (set)
        set(control, dark ? darkTheme : nullptr, nullptr);
}

} // namespace

TPalette TMainForm::ChosenPalette()
{
    if (HighContrastOn())
        return HighContrastPalette(clWindow, clWindowText, clHighlight, clBtnFace);
    return AppsUseDarkTheme() ? kDarkPalette : kLightPalette;
}

void TMainForm::ApplyPalette()
{
    FPalette = ChosenPalette();
    SetColor(FPalette.Face);
    ScrollBox1->SetColor(FPalette.Face);
    for (TSpeedButton* button : {SpeedButton1, SpeedButton2, SpeedButton3}) {
        button->SetColor(FPalette.Face);
        button->Font().SetColor(FPalette.FaceText);
        button->Invalidate();
    }
    // The name boxes and their lists: the lists' colours.
    for (TComboBox* box : {ComboBox1, ComboBox2}) {
        box->SetColor(FPalette.Window);
        box->Font().SetColor(FPalette.Text);
    }
    for (zw::TLabel* label : {FormatLabel1, FormatLabel2}) {
        label->SetColor(FPalette.Face);
        label->Font().SetColor(FPalette.FaceText);
    }
    const bool dark = FPalette.Kind == TPaletteKind::Dark;
    StatusBar1->SetColors(dark ? FPalette.Face : clBtnFace, dark ? FPalette.FaceText : clBtnText);
    for (TScrollControl* list : {ListBox1, ListBox2}) {
        list->SetColor(FPalette.Window);
        list->Font().SetColor(FPalette.Text);
        list->Invalidate();
    }
    // The tabs: the face around them, the selected one as a list is.
    TabStrip1->SetColors(FPalette.Face, FPalette.FaceText, FPalette.Window, FPalette.Text,
                         FPalette.Kind == TPaletteKind::Light ? clBtnShadow : FPalette.FaceText);
    for (TTab& tab : FTabs)
        if (tab.View)
            tab.View->PaletteChanged();
    MakeHatch();
    FRowPainter->SetPalette(FPalette);
    FOverview->SetPalette(FPalette);
    PaintTable1->Invalidate();
    StatusBar1->Invalidate();
    if (HandleAllocated()) {
        UseDarkTitleBar(Handle(), dark);
        for (TWinControl* control : {static_cast<TWinControl*>(ListBox1), static_cast<TWinControl*>(ListBox2),
                                     static_cast<TWinControl*>(ScrollBox1)})
            UseDarkControlTheme(control->Handle(), dark, L"DarkMode_Explorer");
        for (TComboBox* box : {ComboBox1, ComboBox2}) {
            UseDarkControlTheme(box->Handle(), dark, L"DarkMode_CFD");
            // The field is a window of its own: it paints anew too.
            RedrawWindow(box->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        }
        Invalidate();
    }
}

void TMainForm::MakeHatch()
{
    // A diagonal as thick as a design pixel is at this scale, so that it
    // neither smears nor thins out.
    TBitmap& hatch = Image1->Picture();
    const int size = FScale(kHatchSize), line = std::max(1, FScale(1));
    hatch.SetSize(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            hatch.SetPixel(x, y, (x - y + size) % size < line ? FPalette.HatchLine : FPalette.HatchBack);
}

bool TMainForm::ColorSettingChanged(const TMessage& message)
{
    if (message.Msg == WM_SYSCOLORCHANGE)
        return true;
    if (message.Msg != WM_SETTINGCHANGE)
        return false;
    if (message.WParam == SPI_SETHIGHCONTRAST)
        return true;
    const auto* area = reinterpret_cast<const wchar_t*>(message.LParam);
    return area && lstrcmpiW(area, L"ImmersiveColorSet") == 0;
}

} // namespace zw
