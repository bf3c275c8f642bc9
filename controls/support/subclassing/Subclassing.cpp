/*
 * Hooks the window procedure of a window the host names and reports each message reaching it
 * through the control's own window. The hook stores the message in the control's HookRecord and
 * sends a paint request to the control's window. That window's handler calls Paint, which raises
 * Message with the stored values. The message then goes on to the procedure below the hook, unless
 * the thread's StopMessage is set, in which case the hook returns 0. Hooks are kept per hooked
 * window in a thread-local chain, bottom to top, so EndSubClassing can unlink one from the middle;
 * the painting list stops a hook from re-entering itself through its own paint request.
 */
#include "controls/support/subclassing/Subclassing.h"
#include "platform/ui/services.h"
#include "platform/vb/guard.h"
#include "platform/win/window.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace subclassing {

// Built once on the first call and returned by reference after that; StopMessage appears as a let
// and a get under one dispatch id, and both share one help text.
const com::TypeLibrary& typeLibrary() {
    static const QString stopMessageHelp =
        QStringLiteral("The attribute determines, whether the original window function should be executed in "
                       "addition to the "
                       "subclassing event function (then StopMessage is = False).");
    static const com::TypeLibrary lib = com::Library(
        QStringLiteral("Marvendi_Subclassing"), QStringLiteral("Marvendi Subclassing"),
        QStringLiteral("{6E1F4A20-3B7C-4D59-9A41-5C2E8B7D1001}"),
        {
            com::Interface(
                QStringLiteral("_Subclassing"), QStringLiteral("{6E1F4A20-3B7C-4D59-9A41-5C2E8B7D1002}"),
                {
                    com::Function(
                        QStringLiteral("iHiWordToInteger"), dispidiHiWordToInteger,
                        {com::ByVal(QStringLiteral("lData"), QStringLiteral("Long"))},
                        QStringLiteral("Integer"),
                        QStringLiteral("Converts the high-word of the long parameter handed over to an "
                                       "integer value.")),
                    com::Function(
                        QStringLiteral("iLoWordToInteger"), dispidiLoWordToInteger,
                        {com::ByVal(QStringLiteral("lData"), QStringLiteral("Long"))},
                        QStringLiteral("Integer"),
                        QStringLiteral("Converts the low-word of the long parameter handed over to an "
                                       "integer value.")),
                    com::Sub(QStringLiteral("EndSubClassing"), dispidEndSubClassing, {},
                             QStringLiteral("The procedure ends the subclassing.")),
                    com::Sub(
                        QStringLiteral("NewSetControlHandle"), dispidNewSetControlHandle,
                        {com::Param(QStringLiteral("hwThis"), QStringLiteral("Long"))},
                        QStringLiteral("The procedure sets the handle of the window, that shell be activated "
                                       "for subclassing, and begins the subclassing. ")),
                    com::PropertyLet(QStringLiteral("StopMessage"), dispidStopMessage,
                                     {com::ByVal(QStringLiteral("vData"), QStringLiteral("Boolean"))},
                                     stopMessageHelp),
                    com::PropertyGet(QStringLiteral("StopMessage"), dispidStopMessage,
                                     QStringLiteral("Boolean"), stopMessageHelp),
                }),
            com::EventInterface(
                QStringLiteral("__Subclassing"), QStringLiteral("{6E1F4A20-3B7C-4D59-9A41-5C2E8B7D1003}"),
                {
                    com::Event(QStringLiteral("Message"), dispidMessage,
                               {com::ByVal(QStringLiteral("Msg"), QStringLiteral("Long")),
                                com::ByVal(QStringLiteral("wp"), QStringLiteral("Long")),
                                com::ByVal(QStringLiteral("lp"), QStringLiteral("Long")),
                                com::ByVal(QStringLiteral("hwnd"), QStringLiteral("Long"))},
                               QStringLiteral("The event gives all the messages of the window, "
                                              "that has been suclassed, to the outside.")),
                }),
        },
        {com::CoClass(QStringLiteral("Subclassing"), QStringLiteral("{6E1F4A20-3B7C-4D59-9A41-5C2E8B7D1004}"),
                      QStringLiteral("_Subclassing"), QStringLiteral("__Subclassing"))});
    return lib;
}

com::Dispatch* createInstance(const QString& className, QWidget* parent) {
    if (className == QLatin1String("Subclassing"))
        return new Subclassing(parent);
    return nullptr;
}

namespace {

// The module state of one thread: StopMessage, and the hooks installed per window
// (bottom to top), so that a hook can be taken out of the middle of a chain.
struct ModState {
    // Shared by every control of the thread: any control's setStopMessage, InitProperties and
    // ReadProperties change it, and every hook's window procedure reads it.
    bool StopMessage = false;
    // Keyed by hooked window; each vector lists the records of that window's hooks in installation
    // order, so the last one is the procedure the window currently calls. NewSetControlHandle
    // appends, EndSubClassing removes, and an emptied vector is dropped from the map.
    std::map<vb::Long, std::vector<HookRecord*>> hooks;
    // The windows a paint request is being sent to right now.
    std::vector<vb::Long> painting;
};

ModState& mod() {
    // thread_local: a control on another thread sees its own StopMessage and its own chains.
    thread_local ModState s;
    return s;
}

constexpr int kCritical = ui::vbCritical;

const QString kCrLf = QStringLiteral("\r\n");

// The control's face: 32 by 32 pixels in a few colours.
const QImage& face() {
    // Drawn once into a four-colour indexed image: a border in colour 1, a window with a title bar
    // in colour 1 and a body in colour 2, and a hook shape in colour 3 drawn over the window.
    static const QImage img = [] {
        QImage i(32, 32, QImage::Format_Indexed8);
        i.setColorCount(4);
        i.setColor(0, qRgb(192, 192, 192));
        i.setColor(1, qRgb(0, 0, 128));
        i.setColor(2, qRgb(255, 255, 255));
        i.setColor(3, qRgb(128, 0, 0));
        i.fill(0);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const bool border = x == 0 || y == 0 || x == 31 || y == 31;
                const bool window = x >= 5 && x <= 26 && y >= 7 && y <= 24;
                const bool title = window && y <= 10;
                const bool hook = (x == 16 && y >= 12 && y <= 20) || (y == 20 && x >= 12 && x <= 16) ||
                                  (x == 12 && y >= 18 && y <= 20);
                i.setPixel(x, y, border ? 1 : hook ? 3 : title ? 1 : window ? 2 : 0);
            }
        return i;
    }();
    return img;
}

} // namespace

// ---- Widget ------------------------------------------------------------------------

SubclassingWidget::SubclassingWidget(Subclassing* owner, QWidget* parent) : QWidget(parent), owner_(owner) {
    setFixedSize(32, 32); // whatever size the host asks for, the control stays 32 by 32 pixels
}

void SubclassingWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, face());
    // The painter is ended before Paint runs, so the host's Message handler is called with no
    // painter open on this widget.
    p.end();
    // owner_ is null once the control's destructor has detached the widget, so a late repaint
    // draws the face but raises nothing. Each ordinary repaint also raises Message, with the
    // values of the last hooked message (all 0 before the first one).
    if (Subclassing* o = owner_)
        vb::Guard([o] { o->Paint(); });
}

// ---- Control -----------------------------------------------------------------------

Subclassing::Subclassing(QWidget* parent) : com::Control(typeLibrary(), QStringLiteral("Subclassing")) {
    auto* w = new SubclassingWidget(this, parent);
    setWidget(w);
    // A paint request sent to the control's window runs the paint handler at once.
    win::SetMessageHandler(w, [this](win::LONG msg, win::LONG, win::LONG, win::LONG& result) {
        // Returning false leaves other messages to the window's normal handling; returning true
        // with result 0 marks the paint request as handled here.
        if (msg != win::WM_PAINT)
            return false;
        Paint();
        result = 0;
        return true;
    });
}

Subclassing::~Subclassing() {
    EndSubClassing(); // a control that goes away takes its hook with it
    // The widget can outlive the control: detaching it and clearing the handler keep both a paint
    // event and a later paint message from reaching the destroyed object.
    if (auto* w = static_cast<SubclassingWidget*>(widget())) {
        w->detach();
        win::SetMessageHandler(w, {});
    }
}

vb::Integer Subclassing::iHiWordToInteger(vb::Long lData) const {
    // Floor division keeps the sign of the high word: 0x12345 (74565) / 65536 gives 1, and -1
    // gives floor(-0.0000153) = -1, the high word of an all-ones value read as signed.
    return vb::Integer(std::floor(static_cast<double>(lData) / 65536.0));
}

vb::Integer Subclassing::iLoWordToInteger(vb::Long lData) const {
    // Masks to the range 0 to 65535: 0x12345 gives 0x2345 (9029).
    return vb::Integer(static_cast<std::int32_t>(lData) & 0xFFFF);
}

void Subclassing::NewSetControlHandle(vb::Long hwThis) {
    // Each control holds one hook: a second call while hooked only shows the message box and
    // leaves the existing hook in place.
    if (bSubclassingActive_) {
        ui::MsgBox(QStringLiteral("Subclassing is already active.") + kCrLf +
                       QStringLiteral("NewSetControlHandle() therefore will not be executed."),
                   kCritical, QStringLiteral("Error in Subclassing.NewSetControlHandle(hwThis As Long):"));
        return;
    }
    vb::Long own = 0;
    // If the control's own window handle cannot be obtained, nothing has changed yet, and the call
    // ends after the message box.
    try {
        own = hWnd();
    } catch (const vb::Error&) {
        ui::MsgBox(QStringLiteral("The window handle handed over is invalid.") + kCrLf +
                       QStringLiteral("The method therefore will not be executed."),
                   kCritical,
                   QStringLiteral("Error in Subclassing.") +
                       QStringLiteral("Public Sub NewSetControlHandle(hwThis As Long)"));
        return;
    }
    rec_.hwControl = own;
    rec_.hwSubclassed = hwThis;
    bSubclassingActive_ = true;
    // The lambda keeps a pointer to rec_, which lives inside this control; EndSubClassing, which
    // the destructor also runs, frees the procedure before the control and its record go away.
    HookRecord* rec = &rec_;
    rec_.lProc = win::AddressOf([rec](win::LONG h, win::LONG msg, win::LONG wp, win::LONG lp) {
        return NewWindowProc(*rec, h, msg, wp, lp);
    });
    // A handle the platform rejects gives 0: the control then counts as hooked but
    // receives nothing, until EndSubClassing clears it.
    rec_.lOldWindowProc = win::SetWindowLongA(hwThis, win::GWL_WNDPROC, rec_.lProc);
    // Appended last, so the hook just installed is the top of the window's chain, as
    // EndSubClassing expects when it unlinks.
    mod().hooks[hwThis].push_back(rec);
}

void Subclassing::EndSubClassing() {
    // Ending an inactive control, a second call included, does nothing.
    if (!bSubclassingActive_)
        return;
    const vb::Long h = rec_.hwSubclassed;
    auto& chain = mod().hooks[h];
    // If the window still calls this hook's procedure, this hook is on top, and the window simply
    // gets its previous procedure back.
    if (win::GetWindowLongA(h, win::GWL_WNDPROC) == rec_.lProc) {
        win::SetWindowLongA(h, win::GWL_WNDPROC, rec_.lOldWindowProc);
    } else {
        // Another hook was installed on the same window after this one: take this hook
        // out of the chain by handing its previous procedure to the hook above it.
        auto above = std::find_if(chain.begin(), chain.end(),
                                  [&](HookRecord* r) { return r->lOldWindowProc == rec_.lProc; });
        // When no record above points at this hook, the window's procedure is still set back to
        // this hook's previous one.
        if (above != chain.end())
            (*above)->lOldWindowProc = rec_.lOldWindowProc;
        else
            win::SetWindowLongA(h, win::GWL_WNDPROC, rec_.lOldWindowProc);
    }
    // The record leaves the chain, and an empty chain leaves the map, so a window with no hooks
    // has no entry.
    std::erase(chain, &rec_);
    if (chain.empty())
        mod().hooks.erase(h);
    // Releases the address AddressOf gave in NewSetControlHandle; a NewWindowProc call still on
    // the stack for this hook has already copied the addresses it needs.
    win::FreeProcAddress(rec_.lProc);
    rec_.lProc = 0;
    rec_.hwControl = 0;
    rec_.lOldWindowProc = 0;
    bSubclassingActive_ = false;
}

bool Subclassing::StopMessage() const {
    return mod().StopMessage;
}

void Subclassing::setStopMessage(bool vData) {
    mod().StopMessage = vData;
    // Only this control reports the change, although the value is shared by every control of the
    // thread.
    PropertyChanged(QStringLiteral("StopMessage"));
}

void Subclassing::Paint() {
    // Reads whatever NewWindowProc last stored in rec_; it runs both for a hook's paint request
    // and for ordinary repaints of the widget.
    RaiseEvent(dispidMessage, {vb::Variant(rec_.lLastMsg), vb::Variant(rec_.lLastWParam),
                               vb::Variant(rec_.lLastLParam), vb::Variant(rec_.hwLastWindow)});
}

vb::Long NewWindowProc(HookRecord& rec, vb::Long hwnd, vb::Long msg, vb::Long wp, vb::Long lp) {
    // A hook on a control's own window (or hooks on each other's windows) would meet
    // its own paint request here and ask again without end: that request goes straight
    // on to the window, whose paint handler reports the message it was sent for.
    auto& painting = mod().painting;
    // Example: a control hooking its own window (hwnd equals hwControl) pushes hwControl and sends
    // WM_PAINT to it. That message re-enters here with hwnd on the painting list and goes straight
    // to the lower procedure, where the control's paint handler runs.
    if (msg == win::WM_PAINT && std::find(painting.begin(), painting.end(), hwnd) != painting.end())
        return win::CallWindowProcA(rec.lOldWindowProc, hwnd, msg, wp, lp);
    rec.lLastMsg = msg;
    rec.lLastWParam = wp;
    rec.lLastLParam = lp;
    rec.hwLastWindow = hwnd;
    // The host's handler may end the hook or even release the control while it runs:
    // what is needed afterwards is taken now.
    const vb::Long old = rec.lOldWindowProc;
    const vb::Long self = rec.lProc;
    // Pushed before the send and popped on both the normal and the exception path, so the list
    // names only windows whose paint request is still in progress; nested sends stack up and
    // unwind in order.
    painting.push_back(rec.hwControl);
    try {
        win::SendMessageA(rec.hwControl, win::WM_PAINT, 0, 0);
    } catch (...) {
        painting.pop_back();
        throw;
    }
    painting.pop_back();
    // With StopMessage set, the message is still reported but never reaches the window's own
    // procedure, and 0 is its result.
    if (mod().StopMessage)
        return 0;
    // If the hook was ended meanwhile, its previous procedure is still the right one.
    vb::Long next = old;
    // Finds this hook by its procedure address, so a record whose lower neighbour was unlinked
    // during the handler supplies its updated previous procedure.
    auto chain = mod().hooks.find(hwnd);
    if (chain != mod().hooks.end())
        for (HookRecord* r : chain->second)
            if (r->lProc == self)
                next = r->lOldWindowProc; // a hook below this one may have been taken out
    return win::CallWindowProcA(next, hwnd, msg, wp, lp);
}

// ---- Container -----------------------------------------------------------------------

void Subclassing::InitProperties() {
    // Resets the shared StopMessage, so a new control also clears it for the other controls of the
    // thread.
    mod().StopMessage = false;
}

void Subclassing::ReadProperties(const com::PropertyBag& bag) {
    // Loading any control overwrites the thread's StopMessage with that control's saved value
    // (false if absent).
    mod().StopMessage = bag.ReadProperty(QStringLiteral("StopMessage"), false).toBool();
}

void Subclassing::WriteProperties(com::PropertyBag& bag) {
    // Each control saves the current shared value, not a value of its own.
    bag.WriteProperty(QStringLiteral("StopMessage"), mod().StopMessage, false);
}

vb::Variant Subclassing::Invoke(com::DispId id, com::InvokeKind kind, com::Args& args) {
    using T = com::DispatchTable<Subclassing>;
    // Built once on the first Invoke and shared by every instance; each entry checks its arguments
    // with checkArgs and converts them before calling the member. StopMessage has a get entry and
    // a let entry under one id, and the invoke kind selects between them.
    static const T table = T().method(dispidiHiWordToInteger,
                                      [](Subclassing& s, com::Args& a) {
                                          com::checkArgs(a, 1, 1);
                                          return vb::Variant(s.iHiWordToInteger(com::arg(a, 0).toLong()));
                                      })
                               .method(dispidiLoWordToInteger,
                                       [](Subclassing& s, com::Args& a) {
                                           com::checkArgs(a, 1, 1);
                                           return vb::Variant(s.iLoWordToInteger(com::arg(a, 0).toLong()));
                                       })
                               .method(dispidEndSubClassing,
                                       [](Subclassing& s, com::Args& a) {
                                           com::checkArgs(a, 0, 0);
                                           s.EndSubClassing();
                                           return vb::Variant();
                                       })
                               .method(dispidNewSetControlHandle,
                                       [](Subclassing& s, com::Args& a) {
                                           com::checkArgs(a, 1, 1);
                                           s.NewSetControlHandle(com::arg(a, 0).toLong());
                                           return vb::Variant();
                                       })
                               .get(dispidStopMessage,
                                    [](Subclassing& s, com::Args& a) {
                                        com::checkArgs(a, 0, 0);
                                        return vb::Variant(s.StopMessage());
                                    })
                               .let(dispidStopMessage, [](Subclassing& s, com::Args& a) {
                                   com::checkArgs(a, 1, 1);
                                   s.setStopMessage(com::arg(a, 0).toBool());
                                   return vb::Variant();
                               });
    return table.invoke(*this, id, kind, args);
}

} // namespace subclassing
