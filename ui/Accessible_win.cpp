/*
 * Answers screen readers for the library's own windows and speaks short texts to them. A window
 * passes WM_GETOBJECT to TAccessible::Answer, which records the handle and hands out the object;
 * later calls arrive through IAccessible. What a subclass leaves alone goes to the system's
 * standard object, made when first needed. The owner calls Disconnect before it drops its own
 * reference, because readers may hold theirs longer. TAnnouncer works apart from this, through a
 * static child window whose text changes raise events.
 */
#include "ui/Accessible_win.h"

#include "base/WinString_win.h"

#include <new>

namespace zw {

namespace {

// Spelled out for the same reason as kIidAccessible.
constexpr GUID kIidUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr GUID kIidDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr GUID kClsidAccPropServices = {0xB5F8350B, 0x0548, 0x48B1, {0xA6, 0xEE, 0x88, 0xBD, 0x00, 0xB4, 0xA5, 0xE7}};
constexpr GUID kIidAccPropServices = {0x6E26E776, 0x04F0, 0x495D, {0x80, 0xE4, 0x33, 0x30, 0x35, 0x2E, 0x31, 0x69}};
constexpr GUID kLiveSettingProperty = {0xC12BCD8E, 0x2A8E, 0x4950, {0x8A, 0xE7, 0x36, 0x25, 0x11, 0x1D, 0x58, 0xEB}};
constexpr int kLivePolite = 1;

// Only a VT_I4 holding CHILDID_SELF passes; an empty VARIANT does not name the object.
bool Self(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

} // namespace

TComApartment::TComApartment()
{
    // On a thread that is already multithreaded this fails with RPC_E_CHANGED_MODE. COM is then
    // usable all the same, but there is no count of ours to give back.
    const HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // S_FALSE: already in this apartment, and still counted.
    FOwned = SUCCEEDED(hr);
}

TComApartment::~TComApartment()
{
    // Each successful CoInitializeEx needs one CoUninitialize on the same thread; one too many
    // would close COM under other users.
    if (FOwned)
        CoUninitialize();
}

// Reached from Release when the last reference goes; FStandard is already null if Disconnect ran.
TAccessible::~TAccessible()
{
    if (FStandard)
        FStandard->Release();
}

void TAccessible::Disconnect()
{
    // Connected is false from here on, so Standard makes no new object either.
    FGone = true;
    if (FStandard) {
        FStandard->Release();
        FStandard = nullptr;
    }
}

LRESULT TAccessible::Answer(HWND window, WPARAM wParam)
{
    // Zero tells the window that there is no answer here, and it can go on to its default
    // handling.
    if (FGone)
        return 0;
    // A window made again (a new handle) has a standard object of its own.
    if (window != FWindow && FStandard) {
        FStandard->Release();
        FStandard = nullptr;
    }
    // Until the first answer FWindow is null and the object counts as not connected.
    FWindow = window;
    // The reader's reference is taken by this call; the one from construction stays with the
    // owner.
    return LresultFromObject(kIidAccessible, wParam, static_cast<IAccessible*>(this));
}

// The pointer is borrowed, with no reference added for the caller. A failed creation leaves
// FStandard null and is tried again on the next call.
IAccessible* TAccessible::Standard()
{
    if (!FStandard && Connected()) {
        void* object = nullptr;
        if (SUCCEEDED(CreateStdAccessibleObject(FWindow, OBJID_CLIENT, kIidAccessible, &object)))
            FStandard = static_cast<IAccessible*>(object);
    }
    return FStandard;
}

// The number is passed on unchecked, so callers must test its range.
long TAccessible::ChildId(const VARIANT& child)
{
    if (child.vt != VT_I4)
        return -1;
    return child.lVal;
}

// Copies by length, so a NUL inside the text survives. An empty text gives an empty string and
// S_OK, and the reader frees the result.
HRESULT TAccessible::Text(const std::u16string& text, BSTR* out)
{
    if (!out)
        return E_POINTER;
    *out = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

// VariantInit frees nothing, which suits an output argument whose old content is undefined. The
// pointer must not be null; callers check it first.
void TAccessible::SetId(VARIANT* v, long id)
{
    VariantInit(v);
    v->vt = VT_I4;
    v->lVal = id;
}

HRESULT TAccessible::QueryInterface(REFIID riid, void** object)
{
    if (!object)
        return E_POINTER;
    // IAccessible derives from IDispatch and that from IUnknown, so one pointer serves all three.
    if (IsEqualIID(riid, kIidUnknown) || IsEqualIID(riid, kIidDispatch) || IsEqualIID(riid, kIidAccessible)) {
        *object = static_cast<IAccessible*>(this);
        // This reference belongs to the caller, who must release it.
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG TAccessible::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&FRefs)); }

ULONG TAccessible::Release()
{
    // The count is kept in a local because the members are gone after the delete.
    const LONG left = InterlockedDecrement(&FRefs);
    if (left == 0)
        delete this;
    return static_cast<ULONG>(left);
}

HRESULT TAccessible::GetTypeInfoCount(UINT* count)
{
    // A count of zero says that there is no type information, in line with the E_NOTIMPL answers
    // below.
    if (!count)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT TAccessible::GetTypeInfo(UINT, LCID, ITypeInfo** info)
{
    if (info)
        *info = nullptr;
    return E_NOTIMPL;
}

HRESULT TAccessible::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }

HRESULT TAccessible::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*)
{
    return E_NOTIMPL;
}

// The window's own answers, through the standard object.
#define ZW_DELEGATE(call)                                                                                              \
    if (!Connected())                                                                                                  \
        return kAccessibleGone;                                                                                        \
    IAccessible* standard = Standard();                                                                                \
    return standard ? standard->call : E_FAIL

// The macro is the whole body: kAccessibleGone while not connected, E_FAIL when the system gives
// no standard object, otherwise that object's own result.
HRESULT TAccessible::get_accParent(IDispatch** parent) { ZW_DELEGATE(get_accParent(parent)); }

// A subclass with children must override this; here the count is zero, also when the window is
// gone.
HRESULT TAccessible::get_accChildCount(long* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    return Connected() ? S_OK : kAccessibleGone;
}

HRESULT TAccessible::get_accChild(VARIANT, IDispatch** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // No id has an object here, so while connected any child is an invalid argument.
    return Connected() ? E_INVALIDARG : kAccessibleGone;
}

// The child goes on unchanged, and the standard object judges whether it is valid.
HRESULT TAccessible::get_accName(VARIANT child, BSTR* name) { ZW_DELEGATE(get_accName(child, name)); }
HRESULT TAccessible::get_accValue(VARIANT child, BSTR* value) { ZW_DELEGATE(get_accValue(child, value)); }
HRESULT TAccessible::get_accDescription(VARIANT child, BSTR* d) { ZW_DELEGATE(get_accDescription(child, d)); }
HRESULT TAccessible::get_accRole(VARIANT child, VARIANT* role) { ZW_DELEGATE(get_accRole(child, role)); }
HRESULT TAccessible::get_accState(VARIANT child, VARIANT* state) { ZW_DELEGATE(get_accState(child, state)); }
HRESULT TAccessible::get_accHelp(VARIANT child, BSTR* help) { ZW_DELEGATE(get_accHelp(child, help)); }
HRESULT TAccessible::get_accHelpTopic(BSTR* file, VARIANT child, long* topic)
{
    ZW_DELEGATE(get_accHelpTopic(file, child, topic));
}
HRESULT TAccessible::get_accKeyboardShortcut(VARIANT child, BSTR* s) { ZW_DELEGATE(get_accKeyboardShortcut(child, s)); }
HRESULT TAccessible::get_accFocus(VARIANT* focus) { ZW_DELEGATE(get_accFocus(focus)); }
HRESULT TAccessible::get_accSelection(VARIANT* selection) { ZW_DELEGATE(get_accSelection(selection)); }
HRESULT TAccessible::get_accDefaultAction(VARIANT child, BSTR* action) { ZW_DELEGATE(get_accDefaultAction(child, action)); }
HRESULT TAccessible::accSelect(long flags, VARIANT child) { ZW_DELEGATE(accSelect(flags, child)); }
HRESULT TAccessible::accLocation(long* left, long* top, long* width, long* height, VARIANT child)
{
    ZW_DELEGATE(accLocation(left, top, width, height, child));
}
HRESULT TAccessible::accNavigate(long direction, VARIANT start, VARIANT* end)
{
    ZW_DELEGATE(accNavigate(direction, start, end));
}
HRESULT TAccessible::accHitTest(long x, long y, VARIANT* child) { ZW_DELEGATE(accHitTest(x, y, child)); }
HRESULT TAccessible::accDoDefaultAction(VARIANT child) { ZW_DELEGATE(accDoDefaultAction(child)); }
HRESULT TAccessible::put_accName(VARIANT, BSTR) { return E_NOTIMPL; }
HRESULT TAccessible::put_accValue(VARIANT, BSTR) { return E_NOTIMPL; }

#undef ZW_DELEGATE

HRESULT TValueAccessible::get_accName(VARIANT child, BSTR* name)
{
    if (!Connected())
        return kAccessibleGone;
    // This object has no children, so any other id is refused.
    if (!Self(child))
        return E_INVALIDARG;
    return Text(FName, name);
}

HRESULT TValueAccessible::get_accValue(VARIANT child, BSTR* value)
{
    if (!Connected())
        return kAccessibleGone;
    if (!Self(child))
        return E_INVALIDARG;
    // The callback runs only while connected, so it is not called once the window's data may be
    // gone. Without a callback the value is an empty text.
    return Text(FValue ? FValue() : std::u16string(), value);
}

HRESULT TValueAccessible::get_accRole(VARIANT child, VARIANT* role)
{
    if (!role)
        return E_POINTER;
    if (!Connected())
        return kAccessibleGone;
    if (!Self(child))
        return E_INVALIDARG;
    // The role is the one given at construction, unlike the value, which is asked for anew.
    SetId(role, FRole);
    return S_OK;
}

TAnnouncer::TAnnouncer(HWND parent)
{
    // Visible to readers, too small to be seen.
    FWindow = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0, parent,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!FWindow)
        return;
    // Readers that follow live regions speak each change without the focus
    // moving; where the service is missing the name change still tells.
    IAccPropServices* props = nullptr;
    // FCom is declared before the other members, so COM is already started on this thread when the
    // body runs.
    if (SUCCEEDED(CoCreateInstance(kClsidAccPropServices, nullptr, CLSCTX_INPROC_SERVER, kIidAccPropServices,
                                   reinterpret_cast<void**>(&props))) &&
        props) {
        VARIANT live;
        VariantInit(&live);
        live.vt = VT_I4;
        live.lVal = kLivePolite;
        // The result is not looked at: on failure the events sent by Say remain.
        props->SetHwndProp(FWindow, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, kLiveSettingProperty, live);
        props->Release();
    }
}

TAnnouncer::~TAnnouncer()
{
    // The static is a child, so destroying the parent first destroys it too, and the handle may
    // already be dead.
    if (FWindow && IsWindow(FWindow))
        DestroyWindow(FWindow);
}

void TAnnouncer::Say(const std::u16string& text)
{
    // Kept before the window is looked at, so Said gives the latest text even when no window could
    // be made.
    FText = text;
    if (!FWindow)
        return;
    // The text of a static is its accessible name. It must change before the events, since a
    // reader answers them by asking for the name.
    SetWindowTextW(FWindow, W(text));
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, FWindow, OBJID_CLIENT, CHILDID_SELF);
    NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, FWindow, OBJID_CLIENT, CHILDID_SELF);
}

} // namespace zw
