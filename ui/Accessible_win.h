#pragma once
// Active Accessibility for the library's own windows: a control whose
// content the system cannot see (an owner-drawn list, a painted surface)
// answers WM_GETOBJECT with an object of this kind, and screen readers ask
// it for names, roles, states and places.
//
// TAccessible is the common part: reference counting, the window it speaks
// for, and, for everything a subclass leaves alone about the window itself,
// the system's own object for the window's client area (its parent, its
// place, the focus, navigation among siblings). A reader may keep the object
// after the window is gone: once disconnected, every call says so.

#include <windows.h>
#include <ole2.h>
#include <oleacc.h>

#include <functional>
#include <string>

namespace zw {

// The interface's identity, spelled out: the value MinGW's import library
// gives IID_IAccessible is not the interface's, and every call made with it
// fails.
inline constexpr GUID kIidAccessible = {0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

// COM on the calling thread for as long as it lives, in whatever apartment
// the thread already has.
class TComApartment {
public:
    TComApartment();
    ~TComApartment();
    TComApartment(const TComApartment&) = delete;
    TComApartment& operator=(const TComApartment&) = delete;

private:
    bool FOwned = false;
};

class TAccessible : public IAccessible {
public:
    TAccessible() = default;
    TAccessible(const TAccessible&) = delete;
    TAccessible& operator=(const TAccessible&) = delete;

    // The window is going: from now on every call answers that the object
    // is no longer connected.
    void Disconnect();
    // The answer of window to WM_GETOBJECT for OBJID_CLIENT.
    LRESULT Answer(HWND window, WPARAM wParam);

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // IDispatch: readers call IAccessible directly; there is no type library.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override;

    // IAccessible: what a subclass does not answer, the window's standard
    // object answers for the window itself; children have nothing.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

protected:
    virtual ~TAccessible();

    HWND Window() const { return FWindow; }
    bool Connected() const { return FWindow != nullptr && !FGone; }
    // The system's object for the window's client area; null when there is
    // none.
    IAccessible* Standard();
    // The child id a VARIANT names; -1 when it names none.
    static long ChildId(const VARIANT& child);
    static HRESULT Text(const std::u16string& text, BSTR* out);
    static void SetId(VARIANT* v, long id);

private:
    LONG FRefs = 1;
    HWND FWindow = nullptr;
    bool FGone = false;
    IAccessible* FStandard = nullptr;
};

// The reported "gone" answer of a disconnected object.
inline constexpr HRESULT kAccessibleGone = RPC_E_DISCONNECTED;

// Says a short text to screen readers without moving the focus: a static
// text child of the window, out of sight, whose name changes and is
// announced as a polite live region.
class TAnnouncer {
public:
    explicit TAnnouncer(HWND parent);
    ~TAnnouncer();
    TAnnouncer(const TAnnouncer&) = delete;
    TAnnouncer& operator=(const TAnnouncer&) = delete;

    void Say(const std::u16string& text);
    HWND Handle() const { return FWindow; }
    const std::u16string& Said() const { return FText; }

private:
    TComApartment FCom;
    HWND FWindow = nullptr;
    std::u16string FText;
};

// An object that gives a window a role, a name and a value (a surface that
// paints what it shows). The callbacks are asked on every call.
class TValueAccessible final : public TAccessible {
public:
    TValueAccessible(long role, std::u16string name, std::function<std::u16string()> value)
        : FRole(role), FName(std::move(name)), FValue(std::move(value))
    {
    }

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;

private:
    long FRole;
    std::u16string FName;
    std::function<std::u16string()> FValue;
};

} // namespace zw
