#include "platform/ui/application.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <exception>
#include <malloc.h>
#include <vector>

namespace ui {

namespace {

// The receivers of the events being delivered, outermost first.
std::vector<QPointer<QObject>>& frames() {
    static std::vector<QPointer<QObject>> f;
    return f;
}

// An object waiting for its handlers to return. `level` is -1 while one of them is
// on the stack; once they are done it is the depth of the delivery that called them,
// and the object goes when that delivery has returned too.
struct Pending {
    QPointer<QObject> object;
    int level = -1;
};
std::vector<Pending>& pending() {
    static std::vector<Pending> p;
    return p;
}

// A top-level widget's events arrive first at its window-system window.
const QObject* ownerOf(const QObject* o) {
    if (!o->isWindowType())
        return o;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowHandle() == o)
            return w;
    return o;
}

bool inside(const QObject* o, const QObject* ancestor) {
    for (o = ownerOf(o); o; o = o->parent())
        if (o == ancestor)
            return true;
    return false;
}

bool isOurs() {
    return dynamic_cast<Application*>(QCoreApplication::instance()) != nullptr;
}

// Destroys the waiting objects whose handlers and calling deliveries are all done.
void settle() {
    static bool settling = false;
    if (settling)
        return;
    settling = true;
    std::vector<QObject*> done;
    auto& list = pending();
    const int depth = static_cast<int>(frames().size());
    for (auto it = list.begin(); it != list.end();) {
        if (!it->object) {
            it = list.erase(it);
            continue;
        }
        if (IsHandlingEvent(it->object)) {
            it->level = -1;
        } else if (it->level < 0 && depth > 0) {
            it->level = depth;
        } else if (depth < it->level || depth == 0) {
            done.push_back(it->object);
            it = list.erase(it);
            continue;
        }
        ++it;
    }
    settling = false;
    // Destroying sends events of its own; the list is consistent by then.
    for (QObject* o : done)
        delete o;
}

// While the windows repaint inside a long command: timers wait for their next
// period, and a close box is refused.
class PaintOnly : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
        case QEvent::Timer:
            return true;
        case QEvent::Close:
            e->ignore();
            return true;
        default:
            return false;
        }
    }
};

// The events of the player's input, whichever way they come: from the window system,
// posted, or as the shortcuts and menu choices that keys and clicks become.
bool isUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::NativeGesture:
        return true;
    default:
        return false;
    }
}

// A modal window opened while the input is dropped (a message box) is answered as
// usual: nothing else takes input while it is open.
bool inActiveModal(const QObject* receiver) {
    const QWidget* modal = QApplication::activeModalWidget();
    return modal && inside(receiver, modal);
}

class InputDropper : public QObject {
public:
    bool eventFilter(QObject* receiver, QEvent* e) override {
        return isUserInput(e->type()) && !inActiveModal(receiver);
    }
};

int g_dropping = 0;
InputDropper* g_dropper = nullptr;

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    // A program that builds a screen anew thousands of times a turn frees and takes
    // the same large blocks again and again: what it frees is kept for the next
    // build rather than handed back to the system and taken again page by page.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
}

Application::~Application() {
    // Whatever still waits goes with the application.
    for (const Pending& p : std::vector<Pending>(std::move(pending())))
        delete p.object.data();
    pending().clear();
}

bool Application::notify(QObject* receiver, QEvent* event) {
    frames().emplace_back(receiver);
    struct Pop {
        ~Pop() {
            frames().pop_back();
            if (!pending().empty())
                settle();
        }
    } pop;
    return QApplication::notify(receiver, event);
}

bool IsHandlingEvent(const QObject* object) {
    for (const QPointer<QObject>& f : frames())
        if (f && inside(f.data(), object))
            return true;
    return false;
}

void DestroyOutsideHandlers(QObject* object) {
    if (!object)
        return;
    if (!isOurs()) {
        object->deleteLater();
        return;
    }
    if (!IsHandlingEvent(object)) {
        delete object;
        return;
    }
    pending().push_back({object, -1});
}

void RepaintWindows() {
    static bool painting = false;
    if (painting || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    painting = true;
    PaintOnly filter;
    QCoreApplication::instance()->installEventFilter(&filter);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QCoreApplication::instance()->removeEventFilter(&filter);
    painting = false;
}

DropUserInput::DropUserInput() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    active_ = true;
    if (g_dropping++ == 0) {
        g_dropper = new InputDropper;
        QCoreApplication::instance()->installEventFilter(g_dropper);
    }
}

DropUserInput::~DropUserInput() {
    if (!active_ || --g_dropping > 0)
        return;
    // Repainting left the player's input with the window system, which hands it over
    // at the next turn of the event loop: it is taken now, while it is still dropped,
    // the windows otherwise as while they repaint. Not while an error leaves the
    // command: its message box is on the way.
    if (std::uncaught_exceptions() == 0) {
        PaintOnly held;
        QCoreApplication::instance()->installEventFilter(&held);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::instance()->removeEventFilter(&held);
    }
    QCoreApplication::instance()->removeEventFilter(g_dropper);
    delete g_dropper;
    g_dropper = nullptr;
}

} // namespace ui
