// Input the player gives during a long command that drops it (the computer's turn):
// none of it is handled, then or afterwards; paints go on, a message box opened
// meanwhile is answered, and a close box does nothing, as while the windows repaint.
#include "platform/ui/application.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

// Counts the input it is given, by kind, and its paints.
class Counting : public QWidget {
public:
    Counting() {
        resize(120, 80);
        shortcut = new QAction(this);
        shortcut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
        shortcut->setShortcutContext(Qt::ApplicationShortcut);
        addAction(shortcut);
        QObject::connect(shortcut, &QAction::triggered, [this] { ++handled["shortcut"]; });
    }
    std::map<std::string, int> handled;
    int paints = 0;
    QAction* shortcut;

protected:
    void mousePressEvent(QMouseEvent*) override { ++handled["press"]; }
    void mouseReleaseEvent(QMouseEvent*) override { ++handled["release"]; }
    void mouseDoubleClickEvent(QMouseEvent*) override { ++handled["double click"]; }
    void wheelEvent(QWheelEvent*) override { ++handled["wheel"]; }
    void keyPressEvent(QKeyEvent*) override { ++handled["key press"]; }
    void keyReleaseEvent(QKeyEvent*) override { ++handled["key release"]; }
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// Every kind of input, posted to w as the window system's events are queued.
void PostInput(QWidget* w) {
    const QPointF at(10, 10), global = w->mapToGlobal(at);
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                                   Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton,
                                                   Qt::NoButton, Qt::NoModifier));
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonDblClick, at, global, Qt::LeftButton,
                                                   Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(w, new QWheelEvent(at, global, QPoint(), QPoint(0, 120), Qt::NoButton,
                                                   Qt::NoModifier, Qt::NoScrollPhase, false));
    QCoreApplication::postEvent(
        w, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
    QCoreApplication::postEvent(
        w, new QKeyEvent(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
}

void Shortcut(QWidget* w) {
    QTest::keyClick(w, Qt::Key_K, Qt::ControlModifier);
}

class DropUserInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        w = std::make_unique<Counting>();
        w->show();
        w->activateWindow();
        QCoreApplication::processEvents();
    }
    std::unique_ptr<Counting> w;
};

TEST_F(DropUserInputTest, InputGivenMeanwhileIsNeverHandledWhilePaintsGoOn) {
    {
        ui::DropUserInput dropped;
        // Given between two repaints of the command, and after its last one: the
        // latter is handed over only when the command is done.
        PostInput(w.get());
        Shortcut(w.get());
        const int before = w->paints;
        w->update();
        ui::RepaintWindows();
        EXPECT_GT(w->paints, before);
        PostInput(w.get());
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->handled.empty());

    // Afterwards the same input is handled again.
    PostInput(w.get());
    Shortcut(w.get());
    QCoreApplication::processEvents();
    for (const char* kind :
         {"press", "release", "double click", "wheel", "key press", "key release", "shortcut"})
        EXPECT_GT(w->handled[kind], 0) << kind;
}

TEST_F(DropUserInputTest, AMessageBoxOpenedMeanwhileTakesItsInput) {
    ui::DropUserInput dropped;
    QDialog box;
    box.setWindowModality(Qt::ApplicationModal);
    bool answered = false;
    QObject::connect(&box, &QDialog::finished, [&answered] { answered = true; });
    QTimer::singleShot(0, &box, [&box] { QTest::keyClick(&box, Qt::Key_Escape); });
    box.exec();
    EXPECT_TRUE(answered);
}

TEST_F(DropUserInputTest, ACloseBoxClickedMeanwhileDoesNothing) {
    {
        ui::DropUserInput dropped;
        // Handed over after the command's last repaint, as the window system does.
        QMetaObject::invokeMethod(
            w.get(), [this] { w->windowHandle()->close(); }, Qt::QueuedConnection);
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->isVisible());
}

} // namespace
