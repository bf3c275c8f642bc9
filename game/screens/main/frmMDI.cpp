#include "game/screens/main/frmMDI.h"
#include "game/startup/globals.h"
#include "game/startup/trace.h"
#include "platform/vb/runtime.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>

void frmMDIForm::setCaption(const QString& caption) {
    caption_ = caption;
    if (isLoaded())
        window()->setWindowTitle(caption_);
}

void frmMDIForm::DisplayIRunde() {
    using namespace modMain;
    Trace(QStringLiteral("frmMDI"), QStringLiteral("DisplayIRunde()"));
    // Between games the current colour may be 0 (no hot-seat colour): no money to show.
    const int colour = iAktuelleFarbe;
    const int money = colour >= 1 && colour <= 7 ? lMoney(colour - 1).value() : 0;
    setCaption(vb::Left(caption_, 9) + QStringLiteral(" Round ") + QString::number(iRunde.value()) +
               QStringLiteral("| Trade: ") + QString::number(money));
}

QMainWindow* frmMDIForm::window() {
    return static_cast<QMainWindow*>(widget());
}

QMdiArea* frmMDIForm::mdiArea() {
    widget();
    return area_;
}

QWidget* frmMDIForm::createWidget() {
    auto* w = new QMainWindow;
    w->setObjectName(QStringLiteral("frmMDI"));
    w->setWindowTitle(caption_);
    area_ = new QMdiArea(w);
    w->setCentralWidget(area_);
    w->menuBar();
    w->resize(1024, 768);
    return w;
}
