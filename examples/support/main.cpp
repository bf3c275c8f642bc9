// A host program for the Subclassing control: it places the control in its window,
// hooks the grey area below it and lists every message the control reports. With
// "Stop messages" ticked the area's own handling (the pointer cross it draws) stops.
#include "controls/support/subclassing/SubclassingProxy.h"
#include "platform/com/events.h"
#include "platform/com/registry.h"
#include "platform/vb/guard.h"
#include "platform/win/window.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// The hooked window: draws a cross where its own mouse handling last saw the pointer.
class Area : public QWidget {
public:
    Area() {
        // With mouse tracking, moves arrive without a button held, so the cross follows the bare
        // pointer.
        setMouseTracking(true);
        setMinimumSize(320, 200);
    }

protected:
    void mouseMoveEvent(QMouseEvent* e) override {
        last_ = e->position().toPoint();
        update();
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(200, 200, 200));
        p.setPen(Qt::darkBlue);
        p.drawLine(last_.x() - 6, last_.y(), last_.x() + 6, last_.y());
        p.drawLine(last_.x(), last_.y() - 6, last_.x(), last_.y() + 6);
    }

private:
    // Starts outside the widget, so no cross shows until the first move is handled.
    QPoint last_{-100, -100};
};

QString messageName(int msg) {
    switch (msg) {
    case win::WM_MOUSEMOVE:
        return QStringLiteral("WM_MOUSEMOVE");
    case win::WM_LBUTTONDOWN:
        return QStringLiteral("WM_LBUTTONDOWN");
    case win::WM_LBUTTONUP:
        return QStringLiteral("WM_LBUTTONUP");
    case win::WM_LBUTTONDBLCLK:
        return QStringLiteral("WM_LBUTTONDBLCLK");
    case win::WM_RBUTTONDOWN:
        return QStringLiteral("WM_RBUTTONDOWN");
    case win::WM_RBUTTONUP:
        return QStringLiteral("WM_RBUTTONUP");
    case win::WM_PAINT:
        return QStringLiteral("WM_PAINT");
    case win::WM_SIZE:
        return QStringLiteral("WM_SIZE");
    case win::WM_MOUSEWHEEL:
        return QStringLiteral("WM_MOUSEWHEEL");
    case win::WM_KEYDOWN:
        return QStringLiteral("WM_KEYDOWN");
    case win::WM_KEYUP:
        return QStringLiteral("WM_KEYUP");
    default:
        // Any code outside the switch is shown by number, e.g. "message 123".
        return QStringLiteral("message %1").arg(msg);
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Subclassing example"));

    auto* top = new QHBoxLayout;
    auto* controlHolder = new QWidget;
    // The control is created inside this fixed 40×40 holder.
    controlHolder->setFixedSize(40, 40);
    auto* hook = new QPushButton(QStringLiteral("Hook"));
    auto* end = new QPushButton(QStringLiteral("End"));
    auto* stop = new QCheckBox(QStringLiteral("Stop messages"));
    top->addWidget(controlHolder);
    top->addWidget(hook);
    top->addWidget(end);
    top->addWidget(stop);
    top->addStretch();

    auto* area = new Area;
    auto* list = new QListWidget;
    auto* layout = new QVBoxLayout(&window);
    layout->addLayout(top);
    layout->addWidget(new QLabel(QStringLiteral("Move the mouse over the grey area:")));
    layout->addWidget(area, 1);
    layout->addWidget(list, 1);

    std::shared_ptr<com::ControlSite> site;
    SubclassingProxy scc;
    // If the guard reports failure while creating or wrapping the control, the program exits with
    // 1 before any window is shown.
    if (!vb::Guard([&] {
            site = com::CreateControl(SubclassingProxy::progId, controlHolder);
            scc = SubclassingProxy(site);
        }))
        return 1;

    // Every event except MessageEvent is ignored. Arguments 0 to 3 are read as message, wParam,
    // lParam and a window handle.
    com::CallbackSink sink([list](com::DispId id, com::Args& a) {
        if (id != SubclassingProxy::MessageEvent)
            return;
        const int msg = com::arg(a, 0).toLong(), wp = com::arg(a, 1).toLong(), lp = com::arg(a, 2).toLong();
        // lParam packs the pointer position, low word x and high word y: lp 0x00320064 gives x
        // 100, y 50.
        list->addItem(QStringLiteral("%1  wParam %2  x %3  y %4  hwnd %5")
                          .arg(messageName(msg))
                          .arg(wp)
                          .arg(win::LoWord(lp))
                          .arg(win::HiWord(lp))
                          .arg(com::arg(a, 3).toLong()));
        // Caps the list at 500 lines by dropping the oldest. takeItem only detaches the item, so
        // delete frees it.
        if (list->count() > 500)
            delete list->takeItem(0);
        list->scrollToBottom();
    });
    // Advised before the hook is set, so messages from the first hook are listed.
    site->Advise(&sink);

    // The handle is read once, and the Hook button hooks that same window again.
    const vb::Long hwArea = win::HandleOf(area);
    QObject::connect(hook, &QPushButton::clicked,
                     [&] { vb::Guard([&] { scc.NewSetControlHandle(hwArea); }); });
    QObject::connect(end, &QPushButton::clicked, [&] { vb::Guard([&] { scc.EndSubClassing(); }); });
    QObject::connect(stop, &QCheckBox::toggled, [&](bool on) { vb::Guard([&] { scc.StopMessage(on); }); });

    // Hooked at start-up and left unstopped, matching the unticked checkbox.
    scc.NewSetControlHandle(hwArea);
    scc.StopMessage(false);
    window.resize(560, 520);
    window.show();
    const int rc = app.exec();
    // sink is a local, so the site is unadvised before sink goes out of scope.
    site->Unadvise(&sink);
    return rc;
}
