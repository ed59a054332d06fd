// The window as a screen reader meets it, asked in process the way a reader
// asks (AccessibleObjectFromWindow: WM_GETOBJECT, then the object the answer
// carries): the lists as lists of rows with names and states, the overview's
// name and value, the steps between differences said aloud, and the events
// that tell a reader where the selection went.

#include <gtest/gtest.h>

#include "MainFormFixture_win.h"

#include "base/Decimal.h"
#include "compare/RowSpeech.h"
#include "overview/PaintTable_win.h"
#include "ui/Accessible_win.h"
#include "ui/ComCtrls_win.h"
#include "ui/Forms_win.h"
#include "ui/StdCtrls_win.h"
#include "view/ScrollControl_win.h"

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace zw::test {
namespace {

// An accessible object asked for by window, released at the end.
class TAccess {
public:
    explicit TAccess(HWND window)
    {
        void* object = nullptr;
        Result = AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), kIidAccessible, &object);
        FObject = static_cast<IAccessible*>(object);
    }
    ~TAccess()
    {
        if (FObject)
            FObject->Release();
    }
    TAccess(const TAccess&) = delete;
    TAccess& operator=(const TAccess&) = delete;

    explicit operator bool() const { return FObject != nullptr; }
    IAccessible* operator->() const { return FObject; }

    static VARIANT Id(long id)
    {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_I4;
        v.lVal = id;
        return v;
    }
    long Count() const
    {
        long n = -1;
        EXPECT_EQ(FObject->get_accChildCount(&n), S_OK);
        return n;
    }
    std::u16string Name(long id) const { return Take(FObject->get_accName(Id(id), &FText)); }
    std::u16string Value(long id) const { return Take(FObject->get_accValue(Id(id), &FText)); }
    long Role(long id) const { return Number([&](VARIANT* v) { return FObject->get_accRole(Id(id), v); }); }
    long State(long id) const { return Number([&](VARIANT* v) { return FObject->get_accState(Id(id), v); }); }

    HRESULT Result = E_FAIL;

private:
    std::u16string Take(HRESULT hr) const
    {
        if (FAILED(hr) || !FText)
            return u"<" + std::u16string(u"none") + u">";
        std::u16string s(reinterpret_cast<const char16_t*>(FText), SysStringLen(FText));
        SysFreeString(FText);
        FText = nullptr;
        return s;
    }
    template <class F>
    static long Number(F ask)
    {
        VARIANT v;
        VariantInit(&v);
        if (FAILED(ask(&v)) || v.vt != VT_I4)
            return -1;
        return v.lVal;
    }

    IAccessible* FObject = nullptr;
    mutable BSTR FText = nullptr;
};

// The events raised while it lives, as a reader's hook receives them.
class TEvents {
public:
    TEvents()
    {
        Current = this;
        FHook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_LIVEREGIONCHANGED, nullptr, &TEvents::Hook,
                                GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    }
    ~TEvents()
    {
        if (FHook)
            UnhookWinEvent(FHook);
        Current = nullptr;
    }
    TEvents(const TEvents&) = delete;
    TEvents& operator=(const TEvents&) = delete;

    struct TEvent {
        DWORD Event;
        HWND Window;
        LONG Child;
    };
    bool Hooked() const { return FHook != nullptr; }
    // Out-of-context events arrive through the message queue.
    const std::vector<TEvent>& Received()
    {
        Application().ProcessMessages();
        return FEvents;
    }
    bool Has(DWORD event, HWND window, LONG child)
    {
        for (const TEvent& e : Received())
            if (e.Event == event && e.Window == window && e.Child == child)
                return true;
        return false;
    }

private:
    static void CALLBACK Hook(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD)
    {
        if (Current && object == OBJID_CLIENT)
            Current->FEvents.push_back({event, window, child});
    }
    static inline TEvents* Current = nullptr;
    HWINEVENTHOOK FHook = nullptr;
    std::vector<TEvent> FEvents;
};

class AccessibilityTest : public MainFormTest {
protected:
    // count lines on each side; every 1000th line changed, and the right
    // file one line longer, so the last row is an added line.
    void CompareLong(int count)
    {
        std::string left, right;
        for (int i = 1; i <= count; ++i) {
            left += "line " + std::to_string(i) + "\r\n";
            right += (i % 1000 == 500 ? "LINE " : "line ") + std::to_string(i) + "\r\n";
        }
        right += "the end\r\n";
        Open();
        Form->SetClientWidth(999);
        Form->SetClientHeight(434);
        Compare(Write("a.txt", left), Write("b.txt", right));
    }
    void Key(HWND target, WORD key, BYTE modifier = 0)
    {
        BYTE keys[256];
        GetKeyboardState(keys);
        if (modifier)
            keys[modifier] = 0x80;
        SetKeyboardState(keys);
        PostMessageW(target, WM_KEYDOWN, key, 0);
        Application().ProcessMessages();
        if (modifier)
            keys[modifier] = 0;
        SetKeyboardState(keys);
    }
    // Shows the window, lets the system's activation messages settle (a
    // window of an earlier test may still be handing it over), and gives
    // target the focus; false when this display gives no focus.
    bool TakeFocus(HWND target)
    {
        Form->Show();
        SetForegroundWindow(Form->Handle());
        Application().ProcessMessages();
        ::SetFocus(target);
        Application().ProcessMessages();
        return GetFocus() == target || IsChild(target, GetFocus());
    }
    // Under Wine without a window manager a window of an earlier test can
    // take the activation back at any moment; the focus is then nowhere in
    // this window, which no key of the user's could do.
    bool ActivationLost() const { return GetForegroundWindow() != Form->Handle() || !GetFocus(); }
    HWND Announcer() const
    {
        HWND found = nullptr;
        EnumChildWindows(
            Form->Handle(),
            [](HWND w, LPARAM out) {
                wchar_t cls[32];
                GetClassNameW(w, cls, 32);
                RECT r;
                GetWindowRect(w, &r);
                // The files' formats are static texts too, but seen.
                if (lstrcmpiW(cls, L"Static") != 0 || r.right > r.left)
                    return TRUE;
                *reinterpret_cast<HWND*>(out) = w;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&found));
        return found;
    }
    TComApartment Com;
};

TEST_F(AccessibilityTest, AListIsAListOfItsRowsNamedByWhatTheyShow)
{
    CompareLong(100000);
    const int rows = 100001;
    TScrollControl& left = *Form->ListBox1;
    TScrollControl& right = *Form->ListBox2;
    const TAccess list(left.Handle());
    ASSERT_TRUE(list) << std::hex << list.Result;
    const TAccess other(right.Handle());
    ASSERT_TRUE(other);

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(list.Count(), rows);
    EXPECT_EQ(list.Name(1), u"Line 1, equal: line 1");
    EXPECT_EQ(list.Name(50500), u"Line 50,500, changed: line 50500");
    EXPECT_EQ(other.Name(50500), u"Line 50,500, changed: LINE 50500");
    EXPECT_EQ(list.Name(rows), u"no line");
    EXPECT_EQ(other.Name(rows), u"Line 100,001, added: the end");
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // Rows are read when asked for: none of this walks the comparison.
    EXPECT_LT(ms, 200.0);
    std::printf("count and five names of a %d-row comparison: %.2f ms\n", rows, ms);

    EXPECT_EQ(list.Name(CHILDID_SELF), u"Left file");
    EXPECT_EQ(other.Name(CHILDID_SELF), u"Right file");
    EXPECT_EQ(list.Role(CHILDID_SELF), ROLE_SYSTEM_LIST);
    EXPECT_EQ(list.Role(1), ROLE_SYSTEM_LISTITEM);
    EXPECT_EQ(list.Role(rows + 1), -1) << "no row beyond the last";
    EXPECT_EQ(list.Name(rows + 1), u"<none>");

    // The first row in view, the middle and last off screen; none selected.
    const long selectable = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE;
    EXPECT_EQ(list.State(1), selectable);
    EXPECT_EQ(list.State(50500), selectable | STATE_SYSTEM_OFFSCREEN);
    EXPECT_EQ(list.State(rows), selectable | STATE_SYSTEM_OFFSCREEN);

    // A row in view is where it is painted; one out of view has no place.
    long x = 0, y = 0, w = 0, h = 0;
    POINT origin{0, left.ItemHeight()};
    ClientToScreen(left.Handle(), &origin);
    ASSERT_EQ(list->accLocation(&x, &y, &w, &h, TAccess::Id(2)), S_OK);
    EXPECT_EQ(x, origin.x);
    EXPECT_EQ(y, origin.y);
    EXPECT_EQ(w, left.ClientWidth());
    EXPECT_EQ(h, left.ItemHeight());
    EXPECT_EQ(list->accLocation(&x, &y, &w, &h, TAccess::Id(50500)), S_FALSE);
    VARIANT hit;
    ASSERT_EQ(list->accHitTest(origin.x + 5, origin.y + 1, &hit), S_OK);
    EXPECT_EQ(hit.vt, VT_I4);
    EXPECT_EQ(hit.lVal, 2);

    // F7 goes to the middle block: the row is selected there and in view;
    // the first row goes off screen.
    Form->GoToDifference(true);
    Form->GoToDifference(true);
    Form->GoToDifference(true);
    Form->GoToDifference(true);
    Form->GoToDifference(true);
    Form->GoToDifference(true);
    ASSERT_EQ(left.ItemIndex(), 5499);
    EXPECT_EQ(list.State(5500), selectable | STATE_SYSTEM_SELECTED);
    EXPECT_EQ(list.State(1), selectable | STATE_SYSTEM_OFFSCREEN);
    VARIANT selection;
    ASSERT_EQ(list->get_accSelection(&selection), S_OK);
    EXPECT_EQ(selection.lVal, 5500);
}

TEST_F(AccessibilityTest, TheSelectedRowOfTheFocusedListIsFocused)
{
    CompareLong(3000);
    TScrollControl& left = *Form->ListBox1;
    if (!TakeFocus(left.Handle()))
        GTEST_SKIP() << "no keyboard focus in this display";
    TEvents events;
    ASSERT_TRUE(events.Hooked());
    Key(left.Handle(), VK_DOWN);
    Key(left.Handle(), VK_DOWN);
    if (ActivationLost())
        GTEST_SKIP() << "the display took the activation away";
    ASSERT_EQ(left.ItemIndex(), 1);
    const TAccess list(left.Handle());
    ASSERT_TRUE(list);
    EXPECT_EQ(list.State(2), STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTED |
                                 STATE_SYSTEM_FOCUSED);
    VARIANT focus;
    ASSERT_EQ(list->get_accFocus(&focus), S_OK);
    EXPECT_EQ(focus.lVal, 2);
    // Each move told the reader: the row selected, and focused.
    EXPECT_TRUE(events.Has(EVENT_OBJECT_SELECTION, left.Handle(), 1));
    EXPECT_TRUE(events.Has(EVENT_OBJECT_FOCUS, left.Handle(), 1));
    EXPECT_TRUE(events.Has(EVENT_OBJECT_SELECTION, left.Handle(), 2));
    EXPECT_TRUE(events.Has(EVENT_OBJECT_FOCUS, left.Handle(), 2));
}

TEST_F(AccessibilityTest, TheOverviewSaysWhichRowsAreInView)
{
    CompareLong(50000);
    const TAccess bar(Form->PaintTable1->Handle());
    ASSERT_TRUE(bar) << std::hex << bar.Result;
    EXPECT_EQ(bar.Name(CHILDID_SELF), u"Differences overview");
    const int shown = Form->State().ShowCount;
    ASSERT_GT(shown, 1);
    EXPECT_EQ(bar.Value(CHILDID_SELF), u"rows 1 to " + Grouped(shown) + u" of 50,001");
    TEvents events;
    ASSERT_TRUE(events.Hooked());
    Form->GoToDifference(true);
    Form->GoToDifference(true);  // line 1,500, a fifth of the view below the top
    const int top = 1500 - Form->ListBox1->ShowItems() / 5;
    EXPECT_EQ(bar.Value(CHILDID_SELF),
              u"rows " + Grouped(top) + u" to " + Grouped(top + shown - 1) + u" of 50,001");
    EXPECT_TRUE(events.Has(EVENT_OBJECT_VALUECHANGE, Form->PaintTable1->Handle(), CHILDID_SELF));
}

TEST_F(AccessibilityTest, StepsBetweenDifferencesAreSaidAloud)
{
    CompareLong(3000);
    TEvents events;
    ASSERT_TRUE(events.Hooked());
    const HWND list = Form->ListBox1->Handle();
    const HWND announcer = Announcer();
    ASSERT_NE(announcer, nullptr);

    Key(list, VK_F7);
    EXPECT_EQ(Form->Announced(), u"Difference 1 of 4, line 500");
    Key(list, VK_F7);
    Key(list, VK_F7);
    EXPECT_EQ(Form->Announced(), u"Difference 3 of 4, line 2,500");
    // The selection's move was told too, in both lists.
    EXPECT_TRUE(events.Has(EVENT_OBJECT_SELECTION, list, 2500));
    EXPECT_TRUE(events.Has(EVENT_OBJECT_SELECTION, Form->ListBox2->Handle(), 2500));
    // The added last row is a block of its own.
    Key(list, VK_F7);
    EXPECT_EQ(Form->Announced(), u"Difference 4 of 4, line 3,001");
    Key(list, VK_F7);
    EXPECT_EQ(Form->Announced(), u"No more differences");
    Key(list, VK_F7, VK_SHIFT);
    EXPECT_EQ(Form->Announced(), u"Difference 3 of 4, line 2,500");

    // A reader hears it as the changed name of a live region.
    const TAccess said(announcer);
    ASSERT_TRUE(said);
    EXPECT_EQ(said.Name(CHILDID_SELF), u"Difference 3 of 4, line 2,500");
    EXPECT_TRUE(events.Has(EVENT_OBJECT_LIVEREGIONCHANGED, announcer, CHILDID_SELF));
    EXPECT_TRUE(events.Has(EVENT_OBJECT_NAMECHANGE, announcer, CHILDID_SELF));
}

TEST_F(AccessibilityTest, TabReachesEveryControlAndTheKeysDoWhatTheMouseDoes)
{
    const std::u16string a = Write("a.txt", "one\r\ntwo\r\n"), b = Write("b.txt", "one\r\nTWO\r\n");
    Open();
    Form->ComboBox1->SetText(a);
    Form->ComboBox2->SetText(b);
    if (!TakeFocus(Form->ComboBox1->Handle()))
        GTEST_SKIP() << "no keyboard focus in this display";
    const std::pair<const char*, TWinControl*> order[] = {
        {"left file name", Form->ComboBox1}, {"left \"...\"", Form->SpeedButton1}, {"Compare", Form->SpeedButton3},
        {"right file name", Form->ComboBox2}, {"right \"...\"", Form->SpeedButton2}, {"left list", Form->ListBox1},
        {"right list", Form->ListBox2},       {"left file name again", Form->ComboBox1},
    };
    const auto holds = [](TWinControl* c) { return GetFocus() == c->Handle() || IsChild(c->Handle(), GetFocus()); };
    std::unique_ptr<TPicture> focused;
    bool first = true;
    for (const auto& [what, control] : order) {
        if (!first)
            Key(GetFocus(), VK_TAB);
        first = false;
        if (ActivationLost())
            GTEST_SKIP() << "the display took the activation away before " << what;
        EXPECT_TRUE(holds(control)) << what;
        if (focused) {
            // The focus rectangle went with the focus: the line it drew
            // three pixels in from the top edge is plain again.
            auto unfocused = Picture(*Form->SpeedButton3);
            int changed = 0;
            for (int x = 4; x < unfocused->Width() - 4; ++x)
                changed += unfocused->At(x, 3) != focused->At(x, 3);
            EXPECT_GT(changed, 0) << "a focus rectangle on the focused button only";
            focused.reset();
        }
        if (control == Form->SpeedButton3) {
            focused = Picture(*Form->SpeedButton3);
            // Space presses the focused button.
            Key(GetFocus(), VK_SPACE);
            Form->WaitForComparison();
            ASSERT_TRUE(Form->Comparison()) << "Space on Compare compares";
            EXPECT_EQ(Form->ListBox1->Items().Count(), 2);
        }
    }
    // Shift+Tab goes back.
    Key(GetFocus(), VK_TAB, VK_SHIFT);
    if (ActivationLost())
        GTEST_SKIP() << "the display took the activation away";
    EXPECT_TRUE(holds(Form->ListBox2)) << "Shift+Tab from the left file name";
}

TEST_F(AccessibilityTest, TheStatusBarsPanelsReadAsText)
{
    const std::u16string a = Write("a.txt", "one\r\ntwo\r\n"), b = Write("b.txt", "one\r\nTWO\r\nthree\r\n");
    Open();
    const TAccess before(Form->StatusBar1->Handle());
    ASSERT_TRUE(before) << std::hex << before.Result;
    EXPECT_EQ(before.Count(), 7);
    EXPECT_EQ(before.Name(4), u"") << "no mark before a comparison";
    Compare(a, b);
    const TAccess bar(Form->StatusBar1->Handle());
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar.Role(CHILDID_SELF), ROLE_SYSTEM_STATUSBAR);
    // The owner-drawn file names and the mark too, which the common
    // control itself cannot tell.
    EXPECT_EQ(bar.Name(1), a);
    EXPECT_EQ(bar.Name(7), b);
    EXPECT_EQ(bar.Name(4), u"Files differ");
    for (int i : {1, 2, 4, 5})
        EXPECT_EQ(bar.Name(i + 1), Form->StatusBar1->Panels()[i]->Text()) << "panel " << i;
    EXPECT_EQ(bar.Role(2), ROLE_SYSTEM_STATICTEXT);
    Compare(a, a);
    EXPECT_EQ(bar.Name(4), u"Files are identical");
}

// Each file's format beside its name, as a screen reader reads it, gone
// with the file.
TEST_F(AccessibilityTest, TheFilesFormatsAreReadByName)
{
    const std::u16string a = Write("a.txt", std::string("\xFE\xFF\x00" "a\x00\r\x00\n", 8));
    const std::u16string b = Write("b.txt", "a\nb\r\n");
    const std::u16string gone = Write("c.txt", "a\n");
    Open();
    Compare(a, b);
    const TAccess left(Form->FormatLabel1->Handle()), right(Form->FormatLabel2->Handle());
    ASSERT_TRUE(left) << std::hex << left.Result;
    ASSERT_TRUE(right) << std::hex << right.Result;
    EXPECT_EQ(left.Name(CHILDID_SELF), u"UTF-16 BE BOM \u00B7 CRLF");
    EXPECT_EQ(right.Name(CHILDID_SELF), u"ANSI \u00B7 Mixed");
    DeleteFileW(reinterpret_cast<const wchar_t*>(gone.c_str()));
    Compare(a, gone);
    EXPECT_EQ(Form->FormatLabel2->Caption(), u"") << "no file, no format";
    EXPECT_NE(right.Name(CHILDID_SELF), u"ANSI \u00B7 Mixed");
}

TEST_F(AccessibilityTest, AnObjectKeptAfterTheWindowIsGoneSaysSo)
{
    CompareLong(100);
    TAccess list(Form->ListBox1->Handle());
    ASSERT_TRUE(list);
    EXPECT_EQ(list.Count(), 101);
    Close();
    long n = 0;
    EXPECT_TRUE(FAILED(list->get_accChildCount(&n)));
    BSTR name = nullptr;
    EXPECT_TRUE(FAILED(list->get_accName(TAccess::Id(1), &name)));
}

} // namespace
} // namespace zw::test
