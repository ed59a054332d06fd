// The control library's core in real windows: window creation and mapping,
// message dispatch to the handlers, painting, forms and the application's
// message loop and error handling.

#include "ui/Controls_win.h"
#include "base/Exception.h"
#include "ui/Forms_win.h"
#include "ui/tests/WinTestSupport_win.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace zw;
using zw::test::TSurface;

namespace {

// A custom control that fills its client area with its colour.
class TProbe : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    // Lets a test see that a window was really painted, and how often.
    int Paints = 0;

protected:
    void Paint() override
    {
        ++Paints;
        Canvas().Brush().SetColor(Color());
        Canvas().FillRect(ClientRect());
    }
};

// A native edit field wrapped by the library (a system class, subclassed).
class TEditProbe : public TWinControl {
public:
    using TWinControl::TWinControl;
    // Read from the window at the time of the call, so it shows what the native field made of the
    // keys.
    std::u16string Text() const { return GetWindowTextNow(); }

protected:
    void CreateParams(TCreateParams& p) override
    {
        TWinControl::CreateParams(p);
        // Set after the base class has filled in the parameters, which would otherwise overwrite
        // it.
        p.WinClassName = u"EDIT";
        p.Style |= ES_AUTOHSCROLL;
    }
};

// A native push button whose click notification reaches the object.
class TButtonProbe : public TWinControl {
public:
    explicit TButtonProbe(TComponent* owner) : TWinControl(owner)
    {
        // Leaves the notification in WndProc as the one source of clicks, so that a test can
        // expect exactly one.
        SetControlStyle(ControlStyle() & ~csClickEvents);
    }
    int Notifications = 0;
    void WndProc(TMessage& m) override
    {
        // Windows sends a button's click to its parent as WM_COMMAND; here it is expected back at
        // the button as CN_COMMAND.
        if (m.Msg == CN_COMMAND && HIWORD(m.WParam) == BN_CLICKED) {
            ++Notifications;
            Click();
            return;
        }
        TWinControl::WndProc(m);
    }

protected:
    void CreateParams(TCreateParams& p) override
    {
        TWinControl::CreateParams(p);
        p.WinClassName = u"BUTTON";
        p.Style |= BS_PUSHBUTTON;
    }
};

// Gives each test a fresh, hidden form of 400 by 300. No window exists until a test asks for a
// handle or shows the form, so a test can choose what happens before that.
class CoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TForm>(nullptr);
        form->SetPosition(TPosition::poDesigned);
        form->SetClientWidth(400);
        form->SetClientHeight(300);
    }
    template <class T>
    T* Add(int left, int top, int width, int height)
    {
        // The form owns the control; the pointer is good only while the form lives, and a test
        // must not delete it.
        T* c = TComponent::Create<T>(form.get());
        c->SetBounds(left, top, width, height);
        c->SetParent(form.get());
        return c;
    }
    // Negative values are cut to 16 bits, -20 to 0xFFEC, and have to be sign-extended by the
    // receiver; the capture test relies on that.
    LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

    std::unique_ptr<TForm> form;
};

} // namespace

TEST_F(CoreTest, WindowsAreMadeOnDemandParentsFirstAndMappedToTheirObjects)
{
    TProbe* a = Add<TProbe>(10, 10, 50, 40);
    TProbe* b = Add<TProbe>(70, 10, 50, 40);
    // Adding controls to the form has made no window yet.
    EXPECT_FALSE(form->HandleAllocated());
    HWND ha = a->Handle();
    ASSERT_TRUE(IsWindow(ha));
    EXPECT_TRUE(form->HandleAllocated());
    // Only a was asked for its handle: the form's window had to come first, and it brought those
    // of its other children with it.
    EXPECT_TRUE(b->HandleAllocated());
    EXPECT_EQ(GetParent(ha), form->Handle());
    EXPECT_EQ(TWinControl::FindControl(ha), a);
    EXPECT_EQ(TWinControl::FindControl(form->Handle()), form.get());
    // One class for all controls of a kind.
    EXPECT_EQ(GetClassLongPtrW(ha, GCW_ATOM), GetClassLongPtrW(b->Handle(), GCW_ATOM));
    RECT r;
    GetWindowRect(ha, &r);
    // A RECT is passed as two points, so both corners are converted from screen to form
    // coordinates in one call.
    MapWindowPoints(nullptr, form->Handle(), reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.bottom - r.top, 40);

    a->DestroyHandle();
    EXPECT_FALSE(IsWindow(ha));
    EXPECT_FALSE(a->HandleAllocated());
    // The old handle must leave the map, since Windows may give its value to another window later.
    EXPECT_EQ(TWinControl::FindControl(ha), nullptr);
    HWND again = a->Handle();
    EXPECT_TRUE(IsWindow(again));
    EXPECT_EQ(TWinControl::FindControl(again), a);

    // The form's window takes the children's with it; the objects live on.
    form->DestroyHandle();
    EXPECT_FALSE(a->HandleAllocated());
    EXPECT_FALSE(b->HandleAllocated());
    // Asking the child again makes the form's window anew as well, since a child window needs its
    // parent.
    EXPECT_TRUE(IsWindow(b->Handle()));
}

// Programming errors, not messages for the user.
TEST_F(CoreTest, AControlWithoutParentWindowCannotBeMade)
{
    // Owned by the form but not placed in it: owning decides who frees the object, the parent
    // where its window goes.
    auto* orphan = TComponent::Create<TProbe>(form.get());
    orphan->SetName(u"Orphan");
    try {
        orphan->Handle();
        FAIL() << "no error";
    } catch (const std::logic_error& e) {
        // The message has to name the control, or the error could not be traced in a form with
        // many.
        EXPECT_NE(std::string(e.what()).find("Orphan"), std::string::npos);
    }
    EXPECT_THROW(orphan->SetParent(orphan), std::logic_error);
    EXPECT_THROW(form->SetParent(form.get()), std::logic_error);
}

TEST_F(CoreTest, ParentAndChildObjectsMayBeFreedInEitherOrder)
{
    auto parent = std::make_unique<TForm>(nullptr);
    // The second form owns the child, so that freeing the parent does not free it too.
    TForm owner(nullptr);
    auto* child = TComponent::Create<TProbe>(&owner);
    child->SetParent(parent.get());
    child->Handle();
    parent.reset(); // the child's object outlives its parent and its window
    EXPECT_EQ(child->Parent(), nullptr);
    EXPECT_FALSE(child->HandleAllocated());

    auto* p2 = TComponent::Create<TProbe>(&owner);
    auto* c2 = TComponent::Create<TProbe>(&owner);
    // Now the other order, one level deeper: c2 sits in p2 and p2 in the owner.
    c2->SetParent(p2);
    p2->SetParent(&owner);
    owner.Handle();
    owner.DestroyComponent(c2);
    // The freed child must have left its parent's list, or p2 would later reach for a dead object.
    EXPECT_EQ(p2->ControlCount(), 0);
}

TEST_F(CoreTest, MouseButtonsAreCapturedReportedAndClick)
{
    TProbe* c = Add<TProbe>(10, 10, 100, 50);
    struct Event {
        char Kind;
        TMouseButton Button;
        TShiftState Shift;
        int X, Y;
    };
    std::vector<Event> ev;
    int clicks = 0, dbl = 0;
    c->OnMouseDown = [&](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        EXPECT_EQ(s, c);
        ev.push_back({'d', b, sh, x, y});
    };
    c->OnMouseMove = [&](TObject*, TShiftState sh, int x, int y) { ev.push_back({'m', TMouseButton::mbLeft, sh, x, y}); };
    c->OnMouseUp = [&](TObject*, TMouseButton b, TShiftState sh, int x, int y) { ev.push_back({'u', b, sh, x, y}); };
    c->OnClick = [&](TObject*) { ++clicks; };
    c->OnDblClick = [&](TObject*) { ++dbl; };
    HWND h = c->Handle();

    SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, At(5, 6));
    EXPECT_EQ(GetCapture(), h);
    // The control is 100 by 50, so this point lies left of it and below it; only the capture
    // brings the event here.
    SendMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, At(-20, 70)); // outside, still ours
    SendMessageW(h, WM_LBUTTONUP, 0, At(-20, 70));
    EXPECT_EQ(GetCapture(), nullptr);
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0].Kind, 'd');
    EXPECT_EQ(ev[0].Button, TMouseButton::mbLeft);
    // The state comes from the message's flags: MK_LBUTTON and MK_SHIFT give ssLeft and ssShift.
    EXPECT_EQ(ev[0].Shift, ssLeft | ssShift);
    EXPECT_EQ(ev[0].X, 5);
    EXPECT_EQ(ev[0].Y, 6);
    EXPECT_EQ(ev[1].Kind, 'm');
    EXPECT_EQ(ev[1].X, -20);
    EXPECT_EQ(ev[2].Kind, 'u');
    EXPECT_EQ(clicks, 0); // released outside

    SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 6));
    // Down and up need not be at the same point; both inside the control make a click.
    SendMessageW(h, WM_LBUTTONUP, 0, At(7, 8));
    EXPECT_EQ(clicks, 1);
    // Windows sends this message in place of the second button down. It has to come out as a mouse
    // down marked ssDouble, besides OnDblClick.
    SendMessageW(h, WM_LBUTTONDBLCLK, MK_LBUTTON, At(5, 6));
    SendMessageW(h, WM_LBUTTONUP, 0, At(5, 6));
    EXPECT_EQ(dbl, 1);
    // The last event is the button up, so the one before it is the down.
    EXPECT_TRUE(ev[ev.size() - 2].Shift & ssDouble);

    // Right and middle buttons: the capture lasts while any button is held.
    SendMessageW(h, WM_RBUTTONDOWN, MK_RBUTTON, At(1, 1));
    SendMessageW(h, WM_MBUTTONDOWN, MK_RBUTTON | MK_MBUTTON, At(1, 1));
    // The flags still show the middle button, so the capture has to stay although the first button
    // is up.
    SendMessageW(h, WM_RBUTTONUP, MK_MBUTTON, At(1, 1));
    EXPECT_EQ(GetCapture(), h);
    SendMessageW(h, WM_MBUTTONUP, 0, At(1, 1));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(ev.back().Button, TMouseButton::mbMiddle);

    // Without this style the same press must leave the mouse free.
    c->SetControlStyle(c->ControlStyle() & ~csCaptureMouse);
    SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 6));
    EXPECT_EQ(GetCapture(), nullptr);
    SendMessageW(h, WM_LBUTTONUP, 0, At(5, 6));
}

TEST_F(CoreTest, WheelGoesToOnMouseWheelAndOtherwiseToTheParent)
{
    TProbe* c = Add<TProbe>(10, 10, 100, 50);
    int parentWheels = 0;
    form->OnMouseWheel = [&](TObject*, TShiftState, int, TPoint, bool& handled) {
        ++parentWheels;
        handled = true;
    };
    std::vector<int> deltas;
    // Captured by reference, so the test can change the handler's answer between two messages.
    bool handle = true;
    c->OnMouseWheel = [&](TObject*, TShiftState shift, int delta, TPoint pos, bool& handled) {
        deltas.push_back(delta);
        EXPECT_EQ(shift, ssCtrl);
        EXPECT_EQ(pos, (TPoint{300, -4}));
        handled = handle;
    };
    // The amount travels in the high word: -240 becomes 0xFF10 and must come back negative. The
    // point is in screen coordinates and has to arrive unchanged, its negative part too.
    SendMessageW(c->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, static_cast<WORD>(-240)), MAKELPARAM(300, -4));
    EXPECT_EQ(deltas, (std::vector<int>{-240}));
    EXPECT_EQ(parentWheels, 0);
    handle = false;
    // The control's handler now leaves handled false, and the message has to go up to the form.
    SendMessageW(c->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, 120), MAKELPARAM(300, -4));
    EXPECT_EQ(parentWheels, 1);
}

TEST_F(CoreTest, KeyHandlersSeeAndMayConsumeKeysOfANativeControl)
{
    TEditProbe* e = Add<TEditProbe>(10, 10, 200, 24);
    std::vector<WORD> downs;
    e->OnKeyDown = [&](TObject*, WORD& key, TShiftState) { downs.push_back(key); };
    e->OnKeyPress = [&](TObject*, char16_t& key) {
        if (key == u'a')
            key = u'b';
        else if (key == u'x')
            key = 0;
    };
    HWND h = e->Handle();
    // The handler turns a into b, drops x by setting it to 0 and lets c pass, so the field
    // receives b and c.
    for (char16_t ch : std::u16string(u"axc"))
        SendMessageW(h, WM_CHAR, ch, 1);
    EXPECT_EQ(e->Text(), u"bc");
    // Besides reaching the handler, Home puts the caret at the start. At the end of the text
    // Delete would do nothing anyway, and the next check would prove nothing.
    SendMessageW(h, WM_KEYDOWN, VK_HOME, 1);
    EXPECT_EQ(downs, (std::vector<WORD>{VK_HOME}));
    // A consumed key never reaches the field: Delete at the start removes nothing.
    e->OnKeyDown = [&](TObject*, WORD& key, TShiftState) { key = 0; };
    SendMessageW(h, WM_KEYDOWN, VK_DELETE, 1);
    EXPECT_EQ(e->Text(), u"bc");
    // The counter-check: without the handler the same Delete takes the b.
    e->OnKeyDown = nullptr;
    SendMessageW(h, WM_KEYDOWN, VK_DELETE, 1);
    EXPECT_EQ(e->Text(), u"c");
}

TEST_F(CoreTest, FocusFiresEnterAndExit)
{
    TProbe* a = Add<TProbe>(10, 10, 50, 50);
    TProbe* b = Add<TProbe>(70, 10, 50, 50);
    // A hidden form's controls cannot take the focus.
    form->Show();
    std::string log;
    a->OnEnter = [&](TObject*) { log += "+a"; };
    a->OnExit = [&](TObject*) { log += "-a"; };
    b->OnEnter = [&](TObject*) { log += "+b"; };
    a->SetFocus();
    EXPECT_TRUE(a->Focused());
    b->SetFocus();
    EXPECT_TRUE(b->Focused());
    EXPECT_FALSE(a->Focused());
    // The old control's exit has to come before the new one's enter.
    EXPECT_EQ(log, "+a-a+b");
}

TEST_F(CoreTest, TabMovesTheFocusInTabOrderUnlessTheControlWantsTab)
{
    TProbe* a = Add<TProbe>(10, 10, 50, 50);
    TProbe* b = Add<TProbe>(70, 10, 50, 50);
    TProbe* c = Add<TProbe>(130, 10, 50, 50);
    for (TProbe* p : {a, b, c})
        p->SetTabStop(true);
    // The order began as a, b, c from the order of adding; moving c to the front shifts the other
    // two back.
    c->SetTabOrder(0); // now c, a, b
    form->Show();
    auto tab = [&](HWND from) {
        // Posted and pumped, so that the key passes through the message loop as a typed one does;
        // a sent message would go straight to the window.
        PostMessageW(from, WM_KEYDOWN, VK_TAB, 1);
        Application().ProcessMessages();
    };
    c->SetFocus();
    tab(c->Handle());
    EXPECT_TRUE(a->Focused());
    tab(a->Handle());
    EXPECT_TRUE(b->Focused());
    // From the last control, b, the focus wraps round to the first.
    tab(b->Handle());
    EXPECT_TRUE(c->Focused());

    TEditProbe* e = Add<TEditProbe>(10, 100, 100, 24);
    e->SetTabStop(true);
    int tabs = 0;
    // Adds 1 for each Tab that reaches the field's handler; the sum has to stay 0.
    e->OnKeyDown = [&](TObject*, WORD& key, TShiftState) { tabs += key == VK_TAB; };
    e->SetFocus();
    // An edit field does not want Tab: it moves on and the field never sees it.
    tab(e->Handle());
    EXPECT_FALSE(e->Focused());
    EXPECT_EQ(tabs, 0);
}

TEST_F(CoreTest, SizeChangesUpdateTheBoundsAndFireOnResize)
{
    TProbe* c = Add<TProbe>(10, 10, 100, 50);
    int resized = 0;
    c->OnResize = [&](TObject* s) {
        EXPECT_EQ(s, c);
        ++resized;
    };
    c->Handle();
    // Making the window may itself fire OnResize; the count starts after that.
    resized = 0;
    c->SetBounds(20, 30, 120, 60);
    // Place and size change together, yet the handler may run only once.
    EXPECT_EQ(resized, 1);
    EXPECT_EQ(c->ClientWidth(), 120);
    // Goes round the library straight to Windows, so the control has to learn its bounds from the
    // messages: 5 + 70 = 75 and 6 + 80 = 86.
    SetWindowPos(c->Handle(), nullptr, 5, 6, 70, 80, SWP_NOZORDER);
    EXPECT_EQ(resized, 2);
    EXPECT_EQ(c->BoundsRect(), (TRect{5, 6, 75, 86}));
    c->SetLeft(9); // a move alone is no resize
    EXPECT_EQ(resized, 2);
    EXPECT_EQ(c->Left(), 9);
}

TEST_F(CoreTest, PaintToIsClippedAndWindowPaintingMayBeDoubleBuffered)
{
    TProbe* c = Add<TProbe>(0, 0, 60, 40);
    c->SetColor(RGBColor(0, 128, 255));
    COLORREF blue = RGB(0, 128, 255);
    // A colour the probe never paints, so an untouched pixel can be told from a painted one.
    COLORREF bg = RGB(255, 0, 255);
    TSurface s(60, 40);
    s.Fill(bg);
    // The rectangle lies within the control, which fills its whole client area; pixels outside it
    // keep the background only if the painting is clipped.
    c->PaintTo(s.Dc(), TRect{10, 5, 30, 20});
    EXPECT_TRUE(s.All(10, 5, 30, 20, blue));
    EXPECT_TRUE(s.All(0, 0, 60, 5, bg));
    EXPECT_TRUE(s.All(30, 5, 60, 40, bg));
    EXPECT_TRUE(s.All(0, 20, 60, 40, bg));

    // Painting through a buffer must give the same picture as painting directly.
    for (bool buffered : {false, true}) {
        c->SetDoubleBuffered(buffered);
        s.Fill(bg);
        SendMessageW(c->Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(s.Dc()), PRF_CLIENT);
        EXPECT_TRUE(s.All(0, 0, 60, 40, blue)) << buffered;
    }
    // Nothing of the canvas stays bound to a DC after painting.
    EXPECT_FALSE(c->Canvas().HandleAllocated());

    // The library's own windows erase in their colour.
    s.Fill(bg);
    // The result 1 tells Windows that the background has been erased.
    EXPECT_EQ(SendMessageW(c->Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(s.Dc()), 0), 1);
    EXPECT_TRUE(s.All(0, 0, 60, 40, blue));
    form->Show();
    // Gets the painting left from showing the form out of the way, so that the count below covers
    // one invalidation only.
    UpdateWindow(c->Handle());
    int before = c->Paints;
    InvalidateRect(c->Handle(), nullptr, FALSE);
    UpdateWindow(c->Handle());
    EXPECT_EQ(c->Paints, before + 1);
}

TEST_F(CoreTest, ChildNotificationsAreReflectedToTheChildObject)
{
    TButtonProbe* b = Add<TButtonProbe>(10, 10, 80, 24);
    int clicks = 0;
    b->OnClick = [&](TObject*) { ++clicks; };
    // BM_CLICK makes the native button act as if clicked, including the notification to its
    // parent, which the form has to hand back.
    SendMessageW(b->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(b->Notifications, 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(CoreTest, ChildrenTakeTheParentsFontAndColourUntilGivenTheirOwn)
{
    form->Font().SetName(u"Courier New");
    form->SetColor(RGBColor(1, 2, 3));
    // Added after the form was given its font and colour, so it has to take them on joining.
    TProbe* c = Add<TProbe>(0, 0, 10, 10);
    EXPECT_EQ(c->Font().Name(), u"Courier New");
    EXPECT_EQ(c->Color(), RGBColor(1, 2, 3));
    // A later change in the form reaches a child that has none of its own.
    form->Font().SetHeight(20);
    EXPECT_EQ(c->Font().Height(), 20);
    // Setting one property cuts the child's font loose from the form's as a whole.
    c->Font().SetHeight(9);
    c->SetColor(RGBColor(4, 5, 6));
    EXPECT_FALSE(c->ParentFont());
    form->Font().SetHeight(30);
    form->SetColor(RGBColor(7, 8, 9));
    EXPECT_EQ(c->Font().Height(), 9);
    EXPECT_EQ(c->Color(), RGBColor(4, 5, 6));
}

TEST_F(CoreTest, EnabledAndVisibleFollowTheWindow)
{
    TProbe* c = Add<TProbe>(0, 0, 10, 10);
    // Set before the window exists, so the values have to be carried into the window's creation.
    c->SetEnabled(false);
    c->SetVisible(false);
    HWND h = c->Handle();
    EXPECT_FALSE(IsWindowEnabled(h));
    EXPECT_FALSE(GetWindowLongW(h, GWL_STYLE) & WS_VISIBLE);
    c->SetEnabled(true);
    c->SetVisible(true);
    EXPECT_TRUE(IsWindowEnabled(h));
    // The style bit is the control's own. IsWindowVisible would also ask for a visible form, and
    // this one is still hidden.
    EXPECT_TRUE(GetWindowLongW(h, GWL_STYLE) & WS_VISIBLE);
    EXPECT_FALSE(c->CanFocus()); // the form is hidden
    form->Show();
    EXPECT_TRUE(c->CanFocus());
}

// ------------------------------------------------------------------- forms

TEST_F(CoreTest, FormHasCaptionAndClientSizeBeforeAndAfterItsWindowExists)
{
    // Caption and client size are given first and the window is made after, so both have to be
    // remembered until then.
    form->SetCaption(u"Zwilix 1.0");
    HWND h = form->Handle();
    wchar_t buf[64];
    GetWindowTextW(h, buf, 64);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(buf)), u"Zwilix 1.0");
    RECT r;
    GetClientRect(h, &r);
    EXPECT_EQ(r.right, 400);
    EXPECT_EQ(r.bottom, 300);
    // With a window there, its outer size has to grow by frame and caption for the client area to
    // come out at 999 by 693.
    form->SetClientWidth(999);
    form->SetClientHeight(693);
    GetClientRect(h, &r);
    EXPECT_EQ(r.right, 999);
    EXPECT_EQ(r.bottom, 693);
    EXPECT_EQ(form->ClientWidth(), 999);
    form->SetCaption(u"Other");
    GetWindowTextW(h, buf, 64);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(buf)), u"Other");
    EXPECT_FALSE(IsWindowVisible(h));
    form->Show();
    EXPECT_TRUE(IsWindowVisible(h));
    EXPECT_TRUE(form->Visible());
    // Hides the window behind the library's back; Visible() has to follow the window and not a
    // remembered value.
    ShowWindow(h, SW_HIDE); // as a placement restore may
    EXPECT_FALSE(form->Visible());
}

TEST_F(CoreTest, OnCreateRunsOnceAndOnDestroyWhenTheWindowGoes)
{
    int created = 0, destroyed = 0;
    bool childWindowAlive = false;
    TProbe* c = Add<TProbe>(0, 0, 10, 10);
    form->OnCreate = [&](TObject*) { ++created; };
    form->OnDestroy = [&](TObject*) {
        ++destroyed;
        // Looked up inside the handler, because the child dies with the form and cannot be asked
        // afterwards.
        childWindowAlive = c->HandleAllocated() && IsWindow(c->Handle());
    };
    form->Show();
    form->Show();
    // Two calls of Show and a direct call together may still run the handler only once.
    form->DoCreate();
    EXPECT_EQ(created, 1);
    form.reset();
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(childWindowAlive); // the handler still finds its controls
}

TEST_F(CoreTest, ConstraintsSetTheMinimumTrackingSize)
{
    form->Constraints().MinWidth = 500;
    form->Constraints().MinHeight = 350;
    MINMAXINFO mm{};
    // Starts below the constraints, as Windows might fill it in: 100 by 30 has to rise to 500 by
    // 350. The maximum has no constraint and must stay.
    mm.ptMinTrackSize = POINT{100, 30};
    mm.ptMaxTrackSize = POINT{3000, 3000};
    SendMessageW(form->Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mm));
    EXPECT_EQ(mm.ptMinTrackSize.x, 500);
    EXPECT_EQ(mm.ptMinTrackSize.y, 350);
    EXPECT_EQ(mm.ptMaxTrackSize.x, 3000);
}

TEST_F(CoreTest, ClosingTheMainFormEndsTheLoopButKeepsItsWindow)
{
    TForm other(nullptr);
    other.Show();
    // This form is not the main one, so closing it hides its window and lets the application go
    // on.
    other.Close();
    EXPECT_FALSE(IsWindowVisible(other.Handle()));
    EXPECT_FALSE(Application().Terminated());

    int closes = 0;
    form->OnClose = [&](TObject*) { ++closes; };
    // Posted before Run, which would otherwise wait for a message that nobody sends.
    PostMessageW(form->Handle(), WM_CLOSE, 0, 0);
    Application().Run(*form);
    EXPECT_TRUE(Application().Terminated());
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(IsWindow(form->Handle()));
    EXPECT_TRUE(IsWindowVisible(form->Handle()));
    // No quit message is left behind to end later message boxes.
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
    // The application object is shared by the tests; left terminated, or pointing at a form that
    // is gone, it would spoil the ones that follow.
    Application().ResetTerminated();
    Application().SetMainForm(nullptr);
}

// ------------------------------------------------------- error handling

TEST_F(CoreTest, AnErrorInAHandlerIsShownAndTheProgramGoesOn)
{
    std::vector<std::u16string> shown;
    // The handler takes a std::exception, so even the thrown int below has to arrive as one.
    Application().OnException = [&](TObject* sender, const std::exception& e) {
        EXPECT_EQ(sender, &Application());
        shown.push_back(ExceptionText(e));
    };
    TProbe* c = Add<TProbe>(0, 0, 50, 50);
    int downs = 0;
    c->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
        // One error of each kind in turn: the library's own with its text, a standard one, and a
        // value that is no exception class.
        if (++downs == 1)
            throw EFOpenError(u"Datei kann nicht geöffnet werden");
        if (downs == 2)
            throw std::bad_alloc();
        throw 42;
    };
    HWND h = c->Handle();
    for (int i = 0; i < 3; ++i) {
        SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        SendMessageW(h, WM_LBUTTONUP, 0, 0);
    }
    // The presses took the capture and their handlers threw; the button ups still had to release
    // it.
    EXPECT_EQ(GetCapture(), nullptr);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], u"Datei kann nicht geöffnet werden");
    EXPECT_EQ(shown[1], u"Zu wenig Arbeitsspeicher");
    EXPECT_EQ(shown[2], u"Unbekannter Fehler");

    // An error in OnCreate skips the rest of it, and the form still shows.
    bool rest = false;
    form->OnCreate = [&](TObject*) {
        throw EReadError(u"Lesefehler");
        rest = true;
    };
    form->Show();
    EXPECT_FALSE(rest);
    EXPECT_TRUE(IsWindowVisible(form->Handle()));
    EXPECT_EQ(shown.back(), u"Lesefehler");

    // Errors in OnDestroy too; the window goes all the same.
    form->OnDestroy = [&](TObject*) { throw EWriteError(u"Stream-Schreibfehler"); };
    // Kept apart, as the form can no longer be asked once it is freed.
    HWND fh = form->Handle();
    form.reset();
    EXPECT_FALSE(IsWindow(fh));
    EXPECT_EQ(shown.back(), u"Stream-Schreibfehler");
    // The handler refers to this test's local list and the application outlives it, so it must not
    // stay behind.
    Application().OnException = nullptr;
}

TEST_F(CoreTest, ProcessMessagesRunsWhatIsPending)
{
    TProbe* c = Add<TProbe>(0, 0, 50, 50);
    int downs = 0;
    c->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++downs; };
    PostMessageW(c->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, 0);
    PostMessageW(c->Handle(), WM_LBUTTONUP, 0, 0);
    // Posted messages only wait in the queue; nothing may run before they are pumped.
    EXPECT_EQ(downs, 0);
    Application().ProcessMessages();
    EXPECT_EQ(downs, 1);
    // False means that no message was left to handle.
    EXPECT_FALSE(Application().HandleMessage());
}
