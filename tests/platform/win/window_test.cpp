/*
 * Checks the win layer, which gives Qt widgets numeric window handles and lets window procedures
 * see and swallow Qt events. HandleOf hands out stable handles that become unknown once their
 * widget is destroyed, and the geometry helpers work through those handles. AddressOf turns a
 * lambda into a LONG procedure address, and SetWindowLongA installs it under GWL_WNDPROC. Each
 * procedure reaches the earlier one or the default through CallWindowProcA, and the default hands
 * the message back to the widget as a Qt event. FreeProcAddress releases an address once the old
 * procedure is restored.
 */
#include "platform/ui/services.h"
#include "platform/vb/error.h"
#include "platform/win/window.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>
#include <vector>

using namespace win;

namespace {

// A widget that logs the mouse events Qt hands it.
class LogWidget : public QWidget {
public:
    // Optional log shared with the test's procedures, so their entries and the widget's appear in
    // one order.
    std::vector<QString>* log = nullptr;
    int moves = 0, presses = 0;

protected:
    void mouseMoveEvent(QMouseEvent* e) override {
        ++moves;
        if (log)
            log->push_back(QStringLiteral("widget move %1,%2").arg(e->position().x()).arg(e->position().y()));
    }
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

void move(QWidget* w, int x, int y, Qt::MouseButtons buttons = Qt::NoButton) {
    QMouseEvent e(QEvent::MouseMove, QPointF(x, y), w->mapToGlobal(QPointF(x, y)), Qt::NoButton, buttons,
                  Qt::NoModifier);
    // sendEvent delivers the event at once, so procedures and counters can be checked right after
    // the call.
    QCoreApplication::sendEvent(w, &e);
}

// One message as a procedure received it, kept for later checks.
struct Msg {
    HWND h;
    LONG msg, wp, lp;
};

} // namespace

TEST(Handles, TableMapsHandlesToWidgetsAndDetectsUnknownOnes) {
    // a is on the heap so it can be deleted mid-test and its handle checked afterwards.
    auto* a = new QWidget;
    QWidget b;
    const HWND ha = HandleOf(a), hb = HandleOf(&b);
    EXPECT_NE(ha, 0);
    EXPECT_NE(ha, hb);
    EXPECT_EQ(HandleOf(a), ha); // stable
    EXPECT_EQ(WidgetOf(ha), a);
    EXPECT_TRUE(IsWindow(hb));
    // 0 stands for no widget, and a number never handed out is not a window.
    EXPECT_EQ(HandleOf(nullptr), 0);
    EXPECT_FALSE(IsWindow(0));
    EXPECT_FALSE(IsWindow(12345));
    delete a;
    EXPECT_FALSE(IsWindow(ha)); // a destroyed widget's handle is unknown ...
    EXPECT_EQ(WidgetOf(ha), nullptr);
    // The new child belongs to b, so it is deleted with b.
    EXPECT_NE(HandleOf(new QWidget(&b)), ha); // ... and never handed out again
    RECT r;
    // Calls on a dead handle fail quietly. GetWindowRect returns false, and SendMessageA and
    // SetWindowLongA return 0.
    EXPECT_FALSE(GetWindowRect(ha, r));
    EXPECT_EQ(SendMessageA(ha, WM_PAINT, 0, 0), 0);
    EXPECT_EQ(SetWindowLongA(ha, GWL_WNDPROC, DefaultProcAddress()), 0);
}

TEST(Handles, GeometryHelpers) {
    QWidget top;
    top.setGeometry(100, 50, 300, 200);
    auto* child = new QWidget(&top);
    child->setGeometry(10, 20, 30, 40);
    const HWND h = HandleOf(child);
    RECT c;
    ASSERT_TRUE(GetClientRect(h, c));
    // The client rect's right and bottom equal the child's width 30 and height 40.
    EXPECT_EQ(c.right, 30);
    EXPECT_EQ(c.bottom, 40);
    RECT w;
    ASSERT_TRUE(GetWindowRect(h, w));
    // Only the window rect's size is checked, and it matches the child's 30 by 40.
    EXPECT_EQ(w.right - w.left, 30);
    EXPECT_EQ(w.bottom - w.top, 40);
    POINT p{1, 2};
    ASSERT_TRUE(ClientToScreen(h, p));
    // ClientToScreen adds the window rect's top-left, and ScreenToClient undoes it exactly.
    EXPECT_EQ(p.x, w.left + 1);
    EXPECT_EQ(p.y, w.top + 2);
    ASSERT_TRUE(ScreenToClient(h, p));
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.y, 2);
}

TEST(Procedures, LParamPacksSignedWords) {
    EXPECT_EQ(MakeLParam(10, 20), (20 << 16) | 10);
    // x goes in the low word and y in the high word, each as a signed 16-bit value, so -3 and -2
    // come back intact.
    EXPECT_EQ(LoWord(MakeLParam(-3, 7)), -3);
    EXPECT_EQ(HiWord(MakeLParam(-3, 7)), 7);
    EXPECT_EQ(HiWord(MakeLParam(5, -2)), -2);
    // 0xFFFF with y 0 stays 0xFFFF and does not spill into the high word.
    EXPECT_EQ(MakeLParam(0xFFFF, 0), 0xFFFF);
}

TEST(Procedures, InstallingAndRestoringAProcedure) {
    LogWidget w;
    const HWND h = HandleOf(&w);
    // Saved to check that restoring the old procedure puts mouse tracking back.
    const bool tracking = w.hasMouseTracking();
    std::vector<Msg> seen;
    const LONG proc = AddressOf([&](HWND hh, LONG m, LONG wp, LONG lp) {
        seen.push_back({hh, m, wp, lp});
        // Returning without calling CallWindowProcA ends the message, so the widget never sees it.
        return 0; // not passed on: swallowed
    });
    // Before anything is installed, the window reports the default procedure's address.
    EXPECT_EQ(GetWindowLongA(h, GWL_WNDPROC), DefaultProcAddress());
    EXPECT_EQ(SetWindowLongA(h, -16, proc), 0);       // only the procedure index
    EXPECT_EQ(SetWindowLongA(h, GWL_WNDPROC, 77), 0); // an address that is no procedure
    // SetWindowLongA returns the procedure it replaces, which must be kept to restore it.
    const LONG old = SetWindowLongA(h, GWL_WNDPROC, proc);
    EXPECT_EQ(old, DefaultProcAddress());
    EXPECT_EQ(GetWindowLongA(h, GWL_WNDPROC), proc);

    move(&w, 10, 20, Qt::LeftButton);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].h, h);
    EXPECT_EQ(seen[0].msg, WM_MOUSEMOVE);
    EXPECT_EQ(seen[0].wp, MK_LBUTTON);
    // The held left button gives MK_LBUTTON, and x 10, y 20 pack into lp.
    EXPECT_EQ(seen[0].lp, (20 << 16) | 10);
    EXPECT_EQ(w.moves, 0); // swallowed

    // Restoring returns the procedure being removed, here proc.
    EXPECT_EQ(SetWindowLongA(h, GWL_WNDPROC, old), proc);
    move(&w, 1, 1, Qt::LeftButton); // without mouse tracking Qt passes only moves with a button held
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(w.moves, 1);
    EXPECT_EQ(w.hasMouseTracking(), tracking);
    FreeProcAddress(proc);
    // After FreeProcAddress, CallWindowProcA on that address returns 0 without calling the lambda.
    EXPECT_EQ(CallWindowProcA(proc, h, WM_MOUSEMOVE, 0, 0), 0); // a freed address does nothing
}

TEST(Procedures, AChainThatReachesTheDefaultLetsQtHandleTheEventAfterwards) {
    LogWidget w;
    std::vector<QString> log;
    w.log = &log;
    const HWND h = HandleOf(&w);
    // Each lambda reads these by reference when it runs, so they must be set before any event
    // arrives.
    LONG first = 0, second = 0;
    const LONG p1 = AddressOf([&](HWND hh, LONG m, LONG wp, LONG lp) {
        log.push_back(QStringLiteral("first %1").arg(m));
        return CallWindowProcA(first, hh, m, wp, lp);
    });
    const LONG p2 = AddressOf([&](HWND hh, LONG m, LONG wp, LONG lp) {
        log.push_back(QStringLiteral("second %1").arg(m));
        return CallWindowProcA(second, hh, m, wp, lp);
    });
    first = SetWindowLongA(h, GWL_WNDPROC, p1);
    // p2 goes in last, so it runs first and passes on to p1, which passes on to the default.
    second = SetWindowLongA(h, GWL_WNDPROC, p2);
    EXPECT_TRUE(w.hasMouseTracking());
    // No button is held, so the widget gets this move only because installing the procedures
    // turned mouse tracking on.
    move(&w, -5, 300);
    EXPECT_EQ(log, (std::vector<QString>{"second 512", "first 512", "widget move -5,300"}));

    // A message sent to the window runs the chain the same way; the default procedure
    // delivers it to the widget as a Qt event.
    log.clear();
    SendMessageA(h, WM_MOUSEMOVE, 0, MakeLParam(3, 4));
    EXPECT_EQ(log, (std::vector<QString>{"second 512", "first 512", "widget move 3,4"}));
    // A button-down message reaches mousePressEvent through the same default procedure.
    SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(3, 4));
    EXPECT_EQ(w.presses, 1);
    // Restoring first, the procedure that p1 replaced, removes both procedures before they are
    // freed.
    SetWindowLongA(h, GWL_WNDPROC, first);
    FreeProcAddress(p1);
    FreeProcAddress(p2);
}

TEST(Procedures, QtEventsBecomeMessages) {
    LogWidget w;
    const HWND h = HandleOf(&w);
    std::vector<Msg> seen;
    LONG old = 0;
    const LONG proc = AddressOf([&](HWND hh, LONG m, LONG wp, LONG lp) {
        seen.push_back({hh, m, wp, lp});
        return CallWindowProcA(old, hh, m, wp, lp);
    });
    old = SetWindowLongA(h, GWL_WNDPROC, proc);
    auto press = [&](QEvent::Type t, Qt::MouseButton b, Qt::MouseButtons held,
                     Qt::KeyboardModifiers mods = {}) {
        QMouseEvent e(t, QPointF(7, 8), w.mapToGlobal(QPointF(7, 8)), b, held, mods);
        QCoreApplication::sendEvent(&w, &e);
    };
    // Shift and Control appear in wp as MK_SHIFT and MK_CONTROL beside the held buttons.
    press(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    press(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    press(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton | Qt::LeftButton, Qt::ControlModifier);
    press(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton);
    press(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton);
    w.resize(120, 90);
    // Widget and event both say 120 by 90, and WM_SIZE packs that size into lp.
    QResizeEvent resize(QSize(120, 90), QSize(100, 30));
    QCoreApplication::sendEvent(&w, &resize);
    // Five mouse events and one resize make six messages; the releases do not count as presses.
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[0].msg, WM_LBUTTONDOWN);
    EXPECT_EQ(seen[0].wp, MK_LBUTTON | MK_SHIFT);
    EXPECT_EQ(seen[0].lp, MakeLParam(7, 8));
    EXPECT_EQ(seen[1].msg, WM_LBUTTONUP);
    EXPECT_EQ(seen[2].msg, WM_RBUTTONDOWN);
    EXPECT_EQ(seen[2].wp, MK_LBUTTON | MK_RBUTTON | MK_CONTROL);
    EXPECT_EQ(seen[3].msg, WM_RBUTTONUP);
    EXPECT_EQ(seen[4].msg, WM_LBUTTONDBLCLK);
    EXPECT_EQ(seen[5].msg, WM_SIZE);
    EXPECT_EQ(seen[5].lp, MakeLParam(120, 90));
    EXPECT_EQ(w.presses, 3); // passed on (a double click counts as a press too)
    SetWindowLongA(h, GWL_WNDPROC, old);
    FreeProcAddress(proc);
}

TEST(Procedures, PaintRequestsReachAMessageHandler) {
    QWidget w;
    const HWND h = HandleOf(&w);
    int paints = 0;
    // A handler answers SendMessageA directly. Returning true makes result the reply, and false
    // leaves the message to the default, which gives 0 for WM_PAINT.
    SetMessageHandler(&w, [&](LONG m, LONG, LONG, LONG& result) {
        if (m != WM_PAINT)
            return false;
        ++paints;
        result = 5;
        return true;
    });
    EXPECT_EQ(SendMessageA(h, WM_PAINT, 0, 0), 5);
    EXPECT_EQ(paints, 1);
    // An empty handler removes the one set before.
    SetMessageHandler(&w, {});
    EXPECT_EQ(SendMessageA(h, WM_PAINT, 0, 0), 0);
    EXPECT_EQ(paints, 1);
}

TEST(Procedures, ARunTimeErrorInAProcedureIsShownAndTheEventGoesOn) {
    ui::Recorder rec;
    LogWidget w;
    const HWND h = HandleOf(&w);
    // The procedure raises instead of returning. The error shows in one box, and the move still
    // reaches the widget.
    const LONG proc = AddressOf([](HWND, LONG, LONG, LONG) -> LONG { vb::raise(vb::errOverflow); });
    const LONG old = SetWindowLongA(h, GWL_WNDPROC, proc);
    move(&w, 1, 2);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_TRUE(rec.boxes[0].prompt.contains("Overflow"));
    EXPECT_EQ(w.moves, 1);
    SetWindowLongA(h, GWL_WNDPROC, old);
    FreeProcAddress(proc);
}
