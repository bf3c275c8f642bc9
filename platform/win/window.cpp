/*
 * Emulates Win32-style window handles and window procedures on top of Qt widgets, with all state
 * kept in one process-wide Tables instance. HandleOf registers a widget under a numeric handle,
 * and AddressOf registers a callable under a numeric address. SetWindowLongA links the two and,
 * through updateFilter, installs HookFilter on the widget. HookFilter turns each Qt event into a
 * message with translate, pushes a Flight and runs the installed procedure; Qt handles the event
 * only if the chain calls the default procedure for that message, which marks the flight passed.
 * Messages sent directly go through deliver instead, which runs a MessageHandler or builds Qt
 * mouse events.
 */
#include "platform/win/window.h"
#include "platform/vb/guard.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>
#include <memory>
#include <unordered_map>
#include <vector>

namespace win {

namespace {

constexpr LONG kDefaultProc = 0x00400000;
constexpr HWND kFirstHandle = 0x00010010;
constexpr LONG kFirstProc = 0x00401000;
const char* const kHandleProperty = "zarnith_hwnd";

// One instance serves every hooked widget; it finds the window from the handle property stored on
// the filtered object, not from any per-widget state.
class HookFilter : public QObject {
public:
    bool eventFilter(QObject* obj, QEvent* ev) override;
};

// proc holds the installed address; filtered records whether HookFilter is currently installed on
// the widget, and hadTracking keeps the widget's own mouse-tracking setting so unhooking can
// restore it.
struct WindowState {
    QPointer<QWidget> widget;
    LONG proc = kDefaultProc;
    bool filtered = false;
    bool hadTracking = false;
    int bypass = 0; // >0 while the default procedure delivers a message as a Qt event
    MessageHandler handler;
};

// A Qt event on its way through a hooked window's procedure chain.
struct Flight {
    HWND h;
    LONG msg;
    // Set by defaultProc when the chain reaches the default procedure for this window and message;
    // HookFilter reads it after the call returns.
    bool passed;
};

// Windows and their messages belong to the user-interface thread; the tables are
// used from that thread only.
struct Tables {
    std::unordered_map<HWND, WindowState> windows;
    // Advances by 4 for each handle, so the first three handles are kFirstHandle, kFirstHandle + 4
    // and kFirstHandle + 8.
    HWND nextHandle = kFirstHandle;
    std::unordered_map<LONG, std::shared_ptr<WindowProc>> procs;
    // Advances by 16 for each address handed out by AddressOf.
    LONG nextProc = kFirstProc;
    // Used as a stack: a procedure that causes another hooked Qt event pushes a nested flight, and
    // only the newest one is matched by defaultProc.
    std::vector<Flight> flights;
    HookFilter* filter = nullptr;
};

// A function-local static, so the tables are built on first use.
Tables& tables() {
    static Tables t;
    return t;
}

// Created lazily and never deleted; it also serves as the context object for the destroyed
// connections made in HandleOf, so those connections last as long as their widgets.
HookFilter* filter() {
    Tables& t = tables();
    if (!t.filter)
        t.filter = new HookFilter; // lives as long as the process
    return t.filter;
}

// Returns nullptr both for a handle with no entry and for an entry whose QPointer has gone null,
// so every caller needs only one check.
WindowState* stateOf(HWND h) {
    auto& w = tables().windows;
    auto it = w.find(h);
    if (it == w.end() || !it->second.widget)
        return nullptr;
    return &it->second;
}

// Returns 0 when the object carries no handle.
HWND handleProperty(QObject* o) {
    const QVariant v = o->property(kHandleProperty);
    return v.isValid() ? v.toInt() : 0;
}

// Acts only on a change between the default and a non-default procedure, so replacing one
// installed procedure with another keeps a single installation and the tracking value first saved.
void updateFilter(WindowState& s) {
    QWidget* w = s.widget;
    if (!w)
        return;
    const bool hooked = s.proc != kDefaultProc;
    if (hooked && !s.filtered) {
        s.hadTracking = w->hasMouseTracking();
        w->setMouseTracking(true); // every mouse move is a message, buttons held or not
        w->installEventFilter(filter());
        s.filtered = true;
    } else if (!hooked && s.filtered) {
        w->removeEventFilter(filter());
        w->setMouseTracking(s.hadTracking);
        s.filtered = false;
    }
}

// Example: left button held with Ctrl gives MK_LBUTTON | MK_CONTROL = 1 | 8 = 9. Alt, and buttons
// other than these three, are dropped.
LONG mouseKeys(Qt::MouseButtons b, Qt::KeyboardModifiers m) {
    LONG k = 0;
    if (b & Qt::LeftButton)
        k |= MK_LBUTTON;
    if (b & Qt::RightButton)
        k |= MK_RBUTTON;
    if (b & Qt::MiddleButton)
        k |= MK_MBUTTON;
    if (m & Qt::ShiftModifier)
        k |= MK_SHIFT;
    if (m & Qt::ControlModifier)
        k |= MK_CONTROL;
    return k;
}

// Examples: F3 gives 0x70 + 2 = 0x72; keypad 5 gives 0x60 + 5 = 0x65; a plain 5 keeps its Qt code.
// Unlisted keys give 0, which translate treats as having no message.
LONG virtualKey(int key, Qt::KeyboardModifiers m) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key; // 'A' to 'Z'
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return (m & Qt::KeypadModifier) ? 0x60 + (key - Qt::Key_0) : key;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 0x70 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace:
        return 0x08;
    case Qt::Key_Tab:
        return 0x09;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 0x0D;
    case Qt::Key_Shift:
        return 0x10;
    case Qt::Key_Control:
        return 0x11;
    case Qt::Key_Alt:
        return 0x12;
    case Qt::Key_Escape:
        return 0x1B;
    case Qt::Key_Space:
        return 0x20;
    case Qt::Key_PageUp:
        return 0x21;
    case Qt::Key_PageDown:
        return 0x22;
    case Qt::Key_End:
        return 0x23;
    case Qt::Key_Home:
        return 0x24;
    case Qt::Key_Left:
        return 0x25;
    case Qt::Key_Up:
        return 0x26;
    case Qt::Key_Right:
        return 0x27;
    case Qt::Key_Down:
        return 0x28;
    case Qt::Key_Insert:
        return 0x2D;
    case Qt::Key_Delete:
        return 0x2E;
    default:
        return 0;
    }
}

// Returns 0 for any other button, so translate lets such events through without a message.
LONG buttonMessage(Qt::MouseButton b, LONG left, LONG right, LONG middle) {
    switch (b) {
    case Qt::LeftButton:
        return left;
    case Qt::RightButton:
        return right;
    case Qt::MiddleButton:
        return middle;
    default:
        return 0;
    }
}

// The message a Qt event stands for; False for events that have none.
bool translate(QEvent* ev, LONG& msg, LONG& wp, LONG& lp) {
    switch (ev->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        auto* me = static_cast<QMouseEvent*>(ev);
        // Button messages carry widget-local coordinates packed by MakeLParam.
        const QPoint p = me->position().toPoint();
        if (ev->type() == QEvent::MouseMove)
            msg = WM_MOUSEMOVE;
        else if (ev->type() == QEvent::MouseButtonPress)
            msg = buttonMessage(me->button(), WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN);
        else if (ev->type() == QEvent::MouseButtonRelease)
            msg = buttonMessage(me->button(), WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP);
        else
            msg = buttonMessage(me->button(), WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK);
        // A press or release of an unlisted button ends here, and the event goes to Qt without
        // running any procedure.
        if (!msg)
            return false;
        wp = mouseKeys(me->buttons(), me->modifiers());
        lp = MakeLParam(p.x(), p.y());
        return true;
    }
    case QEvent::Wheel: {
        auto* we = static_cast<QWheelEvent*>(ev);
        // Unlike the button messages, the wheel message carries global screen coordinates.
        const QPoint g = we->globalPosition().toPoint();
        msg = WM_MOUSEWHEEL;
        // Delta in the high word and keys in the low word. Example: angleDelta y of -120 with
        // Shift held gives the two's-complement form of -120 shifted up, OR 4; HiWord later reads
        // -120 back.
        wp = static_cast<LONG>((static_cast<std::uint32_t>(we->angleDelta().y()) << 16) |
                               static_cast<std::uint32_t>(mouseKeys(we->buttons(), we->modifiers())));
        lp = MakeLParam(g.x(), g.y());
        return true;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* ke = static_cast<QKeyEvent*>(ev);
        const LONG vk = virtualKey(ke->key(), ke->modifiers());
        if (!vk)
            return false;
        msg = ev->type() == QEvent::KeyPress ? WM_KEYDOWN : WM_KEYUP;
        wp = vk;
        // Starts at 1; a release sets bits 30 and 31, and an auto-repeated press sets bit 30 only.
        lp = 1;
        if (ev->type() == QEvent::KeyRelease)
            lp |= static_cast<LONG>(0xC0000000u);
        else if (ke->isAutoRepeat())
            lp |= 0x40000000;
        return true;
    }
    case QEvent::Paint:
        msg = WM_PAINT;
        wp = lp = 0;
        return true;
    case QEvent::Resize: {
        const QSize s = static_cast<QResizeEvent*>(ev)->size();
        msg = WM_SIZE;
        wp = 0;
        // Example: a resize to 640 by 480 gives 480 << 16 | 640.
        lp = MakeLParam(s.width(), s.height());
        return true;
    }
    case QEvent::Move: {
        const QPoint p = static_cast<QMoveEvent*>(ev)->pos();
        msg = WM_MOVE;
        wp = 0;
        lp = MakeLParam(p.x(), p.y());
        return true;
    }
    case QEvent::FocusIn:
        msg = WM_SETFOCUS, wp = lp = 0;
        return true;
    case QEvent::FocusOut:
        msg = WM_KILLFOCUS, wp = lp = 0;
        return true;
    case QEvent::Close:
        msg = WM_CLOSE, wp = lp = 0;
        return true;
    case QEvent::Leave:
        msg = WM_MOUSELEAVE, wp = lp = 0;
        return true;
    // Events without a case here reach the widget untouched, even on a hooked window.
    default:
        return false;
    }
}

// Reverses mouseKeys for the three buttons; the modifier bits are read by modifiersOf.
Qt::MouseButtons buttonsOf(LONG wp) {
    Qt::MouseButtons b;
    if (wp & MK_LBUTTON)
        b |= Qt::LeftButton;
    if (wp & MK_RBUTTON)
        b |= Qt::RightButton;
    if (wp & MK_MBUTTON)
        b |= Qt::MiddleButton;
    return b;
}

Qt::KeyboardModifiers modifiersOf(LONG wp) {
    Qt::KeyboardModifiers m;
    if (wp & MK_SHIFT)
        m |= Qt::ShiftModifier;
    if (wp & MK_CONTROL)
        m |= Qt::ControlModifier;
    return m;
}

// The default procedure's work for a message that does not come from a Qt event.
LONG deliver(HWND h, LONG msg, LONG wp, LONG lp) {
    // An unknown or destroyed window gets 0 and no action.
    WindowState* s = stateOf(h);
    if (!s)
        return 0;
    QPointer<QWidget> w = s->widget;
    if (s->handler) {
        MessageHandler handler = s->handler; // the handler may replace itself
        LONG result = 0;
        // When the handler returns false, the built-in handling below runs as if no handler were
        // set.
        if (handler(msg, wp, lp, result))
            return result;
        // The handler may have destroyed the widget, whose destroyed connection erases the entry,
        // so the state is looked up again before it is used.
        s = stateOf(h);
        if (!s)
            return 0;
    }
    QEvent::Type type = QEvent::None;
    Qt::MouseButton button = Qt::NoButton;
    switch (msg) {
    // Repaints synchronously, and only when the widget is visible.
    case WM_PAINT:
        if (w->isVisible())
            w->repaint();
        return 0;
    case WM_CLOSE:
        w->close();
        return 0;
    case WM_MOUSEMOVE:
        type = QEvent::MouseMove;
        break;
    case WM_LBUTTONDOWN:
        type = QEvent::MouseButtonPress, button = Qt::LeftButton;
        break;
    case WM_LBUTTONUP:
        type = QEvent::MouseButtonRelease, button = Qt::LeftButton;
        break;
    case WM_LBUTTONDBLCLK:
        type = QEvent::MouseButtonDblClick, button = Qt::LeftButton;
        break;
    case WM_RBUTTONDOWN:
        type = QEvent::MouseButtonPress, button = Qt::RightButton;
        break;
    case WM_RBUTTONUP:
        type = QEvent::MouseButtonRelease, button = Qt::RightButton;
        break;
    case WM_RBUTTONDBLCLK:
        type = QEvent::MouseButtonDblClick, button = Qt::RightButton;
        break;
    case WM_MBUTTONDOWN:
        type = QEvent::MouseButtonPress, button = Qt::MiddleButton;
        break;
    case WM_MBUTTONUP:
        type = QEvent::MouseButtonRelease, button = Qt::MiddleButton;
        break;
    case WM_MBUTTONDBLCLK:
        type = QEvent::MouseButtonDblClick, button = Qt::MiddleButton;
        break;
    // Every other message, including keyboard messages and WM_SIZE, has no built-in action and
    // gives 0.
    default:
        return 0;
    }
    // The coordinates are signed 16-bit: an lParam from MakeLParam(-3, 10) yields the point (-3,
    // 10).
    const QPointF local(LoWord(lp), HiWord(lp));
    Qt::MouseButtons buttons = buttonsOf(wp);
    // Removes the released button from the held set. Example: WM_LBUTTONUP with wParam MK_LBUTTON
    // | MK_SHIFT gives no held buttons and the Shift modifier.
    if (type == QEvent::MouseButtonRelease)
        buttons &= ~Qt::MouseButtons(button);
    QMouseEvent ev(type, local, w->mapToGlobal(local), button, buttons, modifiersOf(wp));
    // While raised, HookFilter lets this built event reach the widget at once instead of turning
    // it back into a message and running the procedure chain again.
    ++s->bypass;
    QCoreApplication::sendEvent(w, &ev);
    // The entry is gone if the widget was destroyed during delivery, and then there is nothing to
    // lower.
    if (WindowState* again = stateOf(h))
        --again->bypass;
    return 0;
}

// Only the innermost flight is matched, and only once; the same message for another window, or a
// second call during the same flight, goes to deliver.
LONG defaultProc(HWND h, LONG msg, LONG wp, LONG lp) {
    auto& flights = tables().flights;
    if (!flights.empty() && flights.back().h == h && flights.back().msg == msg && !flights.back().passed) {
        flights.back().passed = true; // Qt handles the event once the chain has returned
        return 0;
    }
    return deliver(h, msg, wp, lp);
}

bool HookFilter::eventFilter(QObject* obj, QEvent* ev) {
    const HWND h = handleProperty(obj);
    WindowState* s = stateOf(h);
    // Unregistered objects, windows back on the default procedure, and deliver's own synthesized
    // events all pass straight to Qt.
    if (!s || s->proc == kDefaultProc || s->bypass > 0)
        return false;
    LONG msg = 0, wp = 0, lp = 0;
    if (!translate(ev, msg, wp, lp))
        return false;
    const LONG proc = s->proc;
    auto& flights = tables().flights;
    // Pushed before the call so that defaultProc, reached inside the chain, can find and mark it.
    flights.push_back({h, msg, false});
    // An entry from the event loop: a run-time error of a procedure or of an event
    // handler behind it is shown, and the event goes on to the widget.
    const bool ok = vb::Guard([&] { CallWindowProcA(proc, h, msg, wp, lp); });
    // Read before popping. Qt handles the event when the chain reached the default procedure or
    // when the guarded call failed; a chain that returns without reaching it swallows the event.
    const bool passed = flights.back().passed;
    flights.pop_back();
    return ok && !passed;
}

} // namespace

// Gives nullptr the handle 0, reuses the handle stored on the widget while the table still has its
// entry, and otherwise registers the widget under the next handle.
HWND HandleOf(QWidget* w) {
    if (!w)
        return 0;
    Tables& t = tables();
    const HWND existing = handleProperty(w);
    if (existing && t.windows.count(existing))
        return existing;
    const HWND h = t.nextHandle;
    t.nextHandle += 4;
    // A new entry starts on the default procedure, unhooked and with no handler.
    t.windows[h].widget = w;
    w->setProperty(kHandleProperty, h);
    // Erasing the entry when the widget is destroyed makes the handle unknown to every function
    // here from then on.
    QObject::connect(w, &QObject::destroyed, filter(), [h] { tables().windows.erase(h); });
    return h;
}

QWidget* WidgetOf(HWND h) {
    WindowState* s = stateOf(h);
    return s ? s->widget.data() : nullptr;
}

bool IsWindow(HWND h) {
    return WidgetOf(h) != nullptr;
}

// Each call yields a new address, even for an equal function: the first is kFirstProc, the next
// kFirstProc + 16.
LONG AddressOf(WindowProc proc) {
    Tables& t = tables();
    const LONG a = t.nextProc;
    t.nextProc += 16;
    t.procs[a] = std::make_shared<WindowProc>(std::move(proc));
    return a;
}

// Erasing an unknown address does nothing; windows that still hold the address are left unchanged.
void FreeProcAddress(LONG address) {
    tables().procs.erase(address);
}

LONG DefaultProcAddress() {
    return kDefaultProc;
}

LONG SetWindowLongA(HWND h, int index, LONG newLong) {
    if (index != GWL_WNDPROC)
        return 0;
    WindowState* s = stateOf(h);
    if (!s)
        return 0;
    // The default address is always accepted; any other address must come from AddressOf and not
    // yet be freed.
    if (newLong != kDefaultProc && !tables().procs.count(newLong))
        return 0;
    const LONG old = s->proc;
    s->proc = newLong;
    // Runs after the change, so the filter follows the new procedure.
    updateFilter(*s);
    return old;
}

LONG GetWindowLongA(HWND h, int index) {
    if (index != GWL_WNDPROC)
        return 0;
    WindowState* s = stateOf(h);
    return s ? s->proc : 0;
}

// Dispatches the default address to defaultProc and any other registered address to its function;
// an unregistered address gives 0.
LONG CallWindowProcA(LONG proc, HWND h, LONG msg, LONG wParam, LONG lParam) {
    if (proc == kDefaultProc)
        return defaultProc(h, msg, wParam, lParam);
    auto& procs = tables().procs;
    auto it = procs.find(proc);
    if (it == procs.end())
        return 0;
    std::shared_ptr<WindowProc> p = it->second; // stays alive even if freed during the call
    return (*p)(h, msg, wParam, lParam);
}

LONG SendMessageA(HWND h, LONG msg, LONG wParam, LONG lParam) {
    WindowState* s = stateOf(h);
    if (!s)
        return 0;
    // Messages sent this way also run an installed procedure first, and reach deliver only through
    // the default procedure.
    return CallWindowProcA(s->proc, h, msg, wParam, lParam);
}

// Registers the widget through HandleOf if needed; a null widget gets handle 0, and nothing is
// stored.
void SetMessageHandler(QWidget* w, MessageHandler handler) {
    const HWND h = HandleOf(w);
    if (WindowState* s = stateOf(h))
        s->handler = std::move(handler);
}

bool GetWindowRect(HWND h, RECT& r) {
    // Cleared first, so a failed call leaves an empty rectangle.
    r = RECT{};
    QWidget* w = WidgetOf(h);
    if (!w)
        return false;
    QRect g;
    // A top-level window is measured with its frame; a child from its global origin and size.
    // Example: a child at (100, 50) of 200 by 100 gives {100, 50, 300, 150}.
    if (w->isWindow())
        g = w->frameGeometry();
    else
        g = QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    r = RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
    return true;
}

bool GetClientRect(HWND h, RECT& r) {
    r = RECT{};
    QWidget* w = WidgetOf(h);
    if (!w)
        return false;
    // Always starts at the origin, so right and bottom equal the width and height.
    r = RECT{0, 0, w->width(), w->height()};
    return true;
}

bool ClientToScreen(HWND h, POINT& p) {
    QWidget* w = WidgetOf(h);
    if (!w)
        return false;
    // Converts the point in place, and only when the window is known.
    const QPoint g = w->mapToGlobal(QPoint(p.x, p.y));
    p = POINT{g.x(), g.y()};
    return true;
}

bool ScreenToClient(HWND h, POINT& p) {
    QWidget* w = WidgetOf(h);
    if (!w)
        return false;
    const QPoint l = w->mapFromGlobal(QPoint(p.x, p.y));
    p = POINT{l.x(), l.y()};
    return true;
}

} // namespace win
