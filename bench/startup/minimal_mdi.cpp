// The yardstick of the start-up measurement: the least a multi-document Qt program
// does before its first frame (a main window with a menu bar and a document area
// holding one window), built with the game's compiler flags.
#include "platform/ui/firstPaint.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Minimal MDI"));
    ui::ReportFirstPaint(&window);
    auto* area = new QMdiArea(&window);
    window.setCentralWidget(area);
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("File"));
    file->addAction(QStringLiteral("Quit"), &app, &QApplication::quit);
    window.menuBar()->addMenu(QStringLiteral("Window"));
    QMdiSubWindow* sub = area->addSubWindow(new QLabel(QStringLiteral("A document")));
    sub->resize(320, 200);
    window.resize(1024, 768);
    window.show();
    return QApplication::exec();
}
