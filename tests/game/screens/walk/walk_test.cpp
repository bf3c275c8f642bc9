// A walk through every screen inside the real main window, with a human and a
// computer colour and the display on: every button, picture, list entry and menu
// entry is clicked, the modal screens are answered from inside their own loops, and
// nothing may fail on the way (in the sanitizer build: nothing used after it was
// freed).
#include "game/screens/economy/frmShares.h"
#include "game/screens/main/colourIndicator.h"
#include "game/screens/main/frmAbout.h"
#include "game/screens/main/frmLocation.h"
#include "game/screens/main/frmPlanet.h"
#include "game/screens/main/frmSpace.h"
#include "game/world/clsSpace.h"
#include "game/screens/main/spaceDisplay.h"
#include "platform/grid/flexgrid.h"
#include "tests/game/screens/main/playerFixture.h"
#include "tests/game/support/screenDriver.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSet>
#include <functional>
#include <map>
#include <optional>

using namespace modMain;

namespace maintest {
namespace {

using gametest::Click;

bool IsCloser(const QAbstractButton* b) {
    static const QSet<QString> names = {"cmdOK", "cmdOk", "cmdCancel", "cmdClose", "cmdOKClose", "cmd"};
    return names.contains(b->objectName());
}

std::vector<QPointer<QAbstractButton>> ButtonsOf(QWidget* root) {
    std::vector<QPointer<QAbstractButton>> list;
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>())
        if (!b->objectName().isEmpty() && !b->objectName().startsWith(QLatin1String("qt_")))
            list.emplace_back(b);
    return list;
}

void ClickRows(QListWidget* list) {
    for (int row = 0; list && row < list->count(); ++row)
        Click(list->viewport(), Qt::LeftButton, QRectF(list->visualItemRect(list->item(row))).center());
}

// Every modal screen that shows is walked from inside its own event loop: its
// controls are clicked, then it is closed by one of its closing buttons or, at its
// first showing, by its close box, so that each way out is taken in turn.
class ModalWalker : public QObject {
public:
    ModalWalker() { qApp->installEventFilter(this); }
    ~ModalWalker() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && o->isWidgetType()) {
            auto* w = static_cast<QWidget*>(o);
            if (w->isWindow() && w->windowModality() != Qt::NonModal)
                QTimer::singleShot(0, w, [this, w] { walk(w); });
        }
        return false;
    }
    std::map<QString, int> shown;

private:
    void walk(QWidget* w) {
        if (!w->isVisible())
            return;
        const QString name = w->objectName();
        const int showing = shown[name]++;
        QPointer<QWidget> alive = w;
        std::vector<QPointer<QAbstractButton>> closers;
        // Nested dialogs are walked once more only near the top.
        if (depth_ < 2) {
            ++depth_;
            for (const auto& b : ButtonsOf(w)) {
                if (!alive || !alive->isVisible())
                    break;
                if (!b || !b->isVisible() || !b->isEnabled())
                    continue;
                if (IsCloser(b))
                    closers.push_back(b);
                else
                    Click(b);
            }
            if (alive && alive->isVisible())
                for (QListWidget* list : alive->findChildren<QListWidget*>())
                    ClickRows(list);
            if (alive && alive->isVisible())
                for (grid::FlexGrid* g : alive->findChildren<grid::FlexGrid*>())
                    for (int r = 1; r < g->rowCount(); r += 3)
                        for (int c = 1; c < g->columnCount(); c += 2)
                            Click(g->viewport(), Qt::LeftButton,
                                  QRectF(g->visualRect(g->model()->index(r, c))).center());
            --depth_;
        }
        if (!alive || !alive->isVisible())
            return;
        const int k = showing - 1;
        if (k >= 0 && k < int(closers.size()) && closers[size_t(k)])
            Click(closers[size_t(k)]);
        if (alive && alive->isVisible())
            gametest::FrameOf(alive)->close();
    }
    int depth_ = 0;
};

class Walk : public Screens {
protected:
    void SetUp() override {
        Screens::SetUp();
        humanAgainstComputer(900);
        QDir().mkpath(folder->file(QStringLiteral("\\Saves")));
        modals.emplace();
    }
    void TearDown() override {
        modals.reset();
        Screens::TearDown();
    }

    void openPlanet() {
        if (!frmPlanet.exists() || !frmPlanet->isLoaded())
            frmMDI->menuItem("karte")->trigger();
    }
    void showField(QPoint f) {
        openPlanet();
        gametest::ClickMapField(f);
    }
    // Clicks every row of the location view that shows field f, with the left button
    // and twice with the right one (each way out of the screen it opens is taken).
    void clickRows(QPoint f) {
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::RightButton}) {
            showField(f);
            const int rows = Planeten(iAktuellerOrt) ? int(iOrtAnzahl) : 0;
            for (int row = 1; row <= rows; ++row) {
                showField(f);
                if (frmLocation.exists() && frmLocation->isLoaded())
                    Click(frmLocation->picOrt1(), button, QPointF(16, 32 * (row - 1) + 16));
            }
        }
    }
    // Clicks every button and check box of a modeless screen, opening it again
    // whenever a click closed it.
    void clickButtons(const std::function<QWidget*()> open) {
        QStringList names;
        for (const auto& b : ButtonsOf(open()))
            names << b->objectName();
        for (const QString& name : names) {
            QWidget* root = open();
            if (auto* b = root ? root->findChild<QAbstractButton*>(name) : nullptr)
                if (b->isVisible() && b->isEnabled())
                    Click(b);
        }
    }
    // Clicks every entry of every menu of the main window, in the menus' order.
    void clickMenu(const QString& menuName, const QStringList& skip = {}) {
        auto* menu = frmMDI->window()->menuBar()->findChild<QMenu*>(menuName);
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->actions()) {
            if (a->isSeparator() || skip.contains(a->objectName()))
                continue;
            menu->popup(QPoint(0, 0));
            Click(menu, Qt::LeftButton, QRectF(menu->actionGeometry(a)).center());
            menu->hide();
        }
    }
    void runTimers() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    std::optional<ModalWalker> modals;
};

TEST_F(Walk, EveryScreenEveryControl) {
    // A trade station, a transport with a soldier aboard, a city and a settler of the
    // human colour, each on a field of its own.
    clsPlanet& p = *Planeten(1);
    const QPoint fields[] = {{2, 2}, {3, 2}, {2, 4}, {6, 6}};
    vb::Integer index;
    ASSERT_TRUE(p.AddMm(modAnalysis::mmFill(1, otTradeStation, 0), 2, 2, index));
    p.cllTradeStations.Item(QString::number(index))->iMobil(otSoldier, 300);
    for (int t = byteLastPerson + 1; t <= byteLastVehicle; ++t)
        if (byteUnitTable(t - 1, 2) >= 1) {
            ASSERT_TRUE(p.AddMm(modAnalysis::mmFill(1, t, 0), 3, 2, index));
            MoImobil m = p.mmPlanetobjekte(index);
            m.iCargo(1) = 100 + otSoldier;
            m.iCargoAmount(1) = 200;
            p.setMmPlanetobjekte(index, m);
            break;
        }
    ASSERT_TRUE(p.AddMm(modAnalysis::mmFill(1, otCity, 0), 2, 4, index));
    ASSERT_TRUE(p.AddMm(modAnalysis::mmFill(1, otSettler, 0), 6, 6, index));
    const int round = iRunde;

    // The planet screen and the location view: every object on the prepared
    // fields, then every button and check box (the colour picture ends the turn).
    frmMDI->menuItem("karte")->trigger();
    for (QPoint f : fields)
        clickRows(f);
    runTimers();
    clickButtons([this]() -> QWidget* {
        openPlanet();
        return frmPlanet->control("frmPlanet");
    });
    openPlanet();
    Click(frmPlanet->control("picActualColor"));
    runTimers();

    // The space overview: its list, a press on every planet and its colour picture.
    auto openSpace = []() -> QWidget* {
        if (!frmSpace.exists() || !frmSpace->isLoaded())
            frmMDI->menuItem("all")->trigger();
        return frmSpace->widget();
    };
    openSpace();
    ClickRows(frmSpace->lstPlanet());
    runTimers();
    for (int i = 1; i <= iPlanetenAnzahl; ++i) {
        openSpace();
        const IntegerPunkt at = Cosmos->ipAllOrt(i);
        space::SpacePicture* pic = frmSpace->picAll();
        Click(pic, Qt::LeftButton,
              pic->toPixel((at.X + 500) * sngSpaceZoom + iSpaceScrollX,
                           (at.Y + 500) * sngSpaceZoom + iSpaceScrollY));
        runTimers();
    }
    openSpace();
    clickButtons(openSpace);
    openSpace();
    Click(frmSpace->picActualColor());
    runTimers();

    // The share market: every owner's button opens the bank; its colour picture.
    auto openShares = []() -> QWidget* {
        if (!frmShares.exists() || !frmShares->isLoaded())
            frmMDI->menuItem("StockExchange")->trigger();
        return frmShares->widget();
    };
    clickButtons(openShares);
    openShares();
    Click(frmShares->picActualColor());
    runTimers();

    // The menus: the view and bank screens, the About box and its buttons, the turn
    // commands (Silent twice, so that the display is on again), and the file
    // commands, a new game last and three times, so that each way out of the settings
    // is taken.
    clickMenu(QStringLiteral("ansicht"));
    clickMenu(QStringLiteral("ansicht"));
    runTimers();
    clickMenu(QStringLiteral("bank"));
    clickMenu(QStringLiteral("hilfe"));
    ASSERT_TRUE(frmAbout->isLoaded());
    clickButtons([]() -> QWidget* { return frmAbout->widget(); });
    if (frmAbout->isLoaded())
        gametest::CloseBox(*frmAbout);
    clickMenu(QStringLiteral("Time"));
    clickMenu(QStringLiteral("Time"), {QStringLiteral("UseAIOnOwn")});
    EXPECT_TRUE(bDisplay);
    runTimers();
    clickMenu(QStringLiteral("datei"), {QStringLiteral("neues_spiel")});
    for (int i = 0; i < 3; ++i)
        frmMDI->menuItem("neues_spiel")->trigger();

    // Every modal screen was walked.
    for (const char* name :
         {"frmTradeStation", "frmCargo", "frmCity", "frmChoice", "frmBank", "frmDiplomacy", "frmSettings"})
        EXPECT_GT(modals->shown[QString::fromLatin1(name)], 0) << name;
    EXPECT_GT(int(iRunde), round + 3);
    for (const auto& box : recorder->boxes)
        EXPECT_FALSE(box.prompt.startsWith(QLatin1String("Run-time error"))) << box.prompt.toStdString();
}

} // namespace
} // namespace maintest
