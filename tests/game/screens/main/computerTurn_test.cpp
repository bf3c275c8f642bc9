// While the computer plays with the display on, the main window keeps repainting.
#include "game/screens/main/frmPlanet.h"
#include "tests/game/screens/main/playerFixture.h"

#include <QAction>
#include <QMainWindow>

using namespace modMain;

namespace maintest {
namespace {

// Counts what the main window paints while the computer's turn runs.
class PaintsDuringComputerTurn : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && !bHumanTurn && o->isWidgetType() &&
            static_cast<QWidget*>(o)->window() == frmMDI->window())
            ++paints;
        return false;
    }
    int paints = 0;
};

TEST_F(Screens, TheWindowRepaintsBetweenTheComputersMoves) {
    humanAgainstComputer();
    frmMDI->menuItem("karte")->trigger();
    PaintsDuringComputerTurn counter;
    qApp->installEventFilter(&counter);
    frmMDI->menuItem("nächster")->trigger();
    qApp->removeEventFilter(&counter);
    EXPECT_EQ(iRunde, 2);
    EXPECT_GT(counter.paints, 0);
    EXPECT_TRUE(recorder->boxes.empty());
}

} // namespace
} // namespace maintest
