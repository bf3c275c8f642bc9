#include "game/screens/main/frmMDI.h"
#include "game/rules/combat.h"
#include "game/rules/modAI_turn.h"
#include "game/screens/economy/frmBank.h"
#include "game/screens/economy/frmCity.h"
#include "game/screens/economy/frmDiplomacy.h"
#include "game/screens/economy/frmShares.h"
#include "game/screens/economy/frmTradeStation.h"
#include "game/screens/main/frmAbout.h"
#include "game/screens/main/frmChoice.h"
#include "game/screens/main/frmLocation.h"
#include "game/screens/main/frmPlanet.h"
#include "game/screens/main/frmSettings.h"
#include "game/screens/main/frmSpace.h"
#include "game/startup/globals.h"
#include "game/startup/modMain.h"
#include "game/startup/pictureFiles.h"
#include "game/startup/saveFolder.h"
#include "game/startup/savedGame.h"
#include "game/startup/trace.h"
#include "game/world/clsEconomy.h"
#include "game/world/clsPlanet.h"
#include "game/world/monthTurn.h"
#include "platform/files/seqfile.h"
#include "platform/ui/application.h"
#include "platform/ui/firstPaint.h"
#include "platform/ui/services.h"
#include "platform/vb/guard.h"
#include "platform/vb/runtime.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QImageReader>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <future>
#include <optional>

using namespace modMain;

namespace {

const QString kForm = QStringLiteral("frmMDI");
const QString kDesignCaption = QStringLiteral("Zarnith MDI");

// Unload of a form that may not exist: nothing when it was never created.
template <typename T> void unload(forms::DefaultInstance<T>& form) {
    if (form.exists())
        form->Unload();
}

// The space overview's redraw at the month change while it is shown.
void repaintSpace() {
    if (frmSpace.exists() && frmSpace->isLoaded())
        frmSpace->picAll_Paint();
}

// The window's own events: closing runs the unload and terminate events.
class CloseFilter : public QObject {
public:
    CloseFilter(QObject* parent, std::function<void()> onClose)
        : QObject(parent), onClose_(std::move(onClose)) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Close)
            onClose_();
        return false;
    }

private:
    std::function<void()> onClose_;
};

// The size the window opens with.
constexpr QSize kStartSize(1024, 768);

QString picturePath() {
    return vb::NativePath(vb::ProgramFolder() + MainWindowPictureFile());
}

// The part of the window's picture that a document area of the window's start size
// shows: the picture is far larger, and reading all of it took a good part of the
// program's start. `whole` tells whether that part is the whole picture.
struct PicturePart {
    QImage image;
    bool whole = true;
};

PicturePart readShownPart(const QString& path) {
    QImageReader reader(path);
    const QSize size = reader.size();
    const bool whole = !size.isValid() || QRect(QPoint(0, 0), kStartSize).contains(QRect(QPoint(0, 0), size));
    if (!whole)
        reader.setClipRect(QRect(QPoint(0, 0), size.boundedTo(kStartSize)));
    return {reader.read(), whole};
}

// The part read on a worker thread while the rest of the program's start runs. The
// application owns it, so a part never taken is waited for before Qt goes.
class PictureReadAhead : public QObject {
public:
    explicit PictureReadAhead(const QString& path)
        : QObject(qApp), path(path), part(std::async(std::launch::async, readShownPart, path)) {}
    ~PictureReadAhead() override {
        if (part.valid())
            part.wait();
    }
    const QString path;
    std::future<PicturePart> part;
};

QPointer<PictureReadAhead> g_readAhead;

PicturePart takeShownPart(const QString& path) {
    if (g_readAhead && g_readAhead->path == path && g_readAhead->part.valid()) {
        PicturePart part = g_readAhead->part.get();
        delete g_readAhead.data();
        return part;
    }
    return readShownPart(path);
}

// The window's fixed picture, drawn from its top left corner into the document area;
// without it the frame stays plain. Only the part the area shows at the window's
// start size is read at first; the whole picture once the area grows beyond that
// part, before the area paints again.
class Backdrop : public QObject {
public:
    explicit Backdrop(QMdiArea* area) : QObject(area), area_(area) {
        const QString path = picturePath();
        const PicturePart part = takeShownPart(path);
        if (part.image.isNull()) {
            area->setBackground(QBrush(QColor(8, 10, 30)));
            return;
        }
        area->setBackground(QBrush(part.image));
        if (!part.whole) {
            path_ = path;
            part_ = part.image.size();
            area->installEventFilter(this);
        }
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Resize &&
            !QRect(QPoint(0, 0), part_).contains(QRect(QPoint(0, 0), area_->size())))
            readWhole();
        return false;
    }

private:
    void readWhole() {
        area_->removeEventFilter(this);
        const QImage whole(path_);
        if (!whole.isNull())
            area_->setBackground(QBrush(whole));
    }

    QMdiArea* area_;
    QString path_; // the picture's file while only a part of it is shown
    QSize part_;
};

} // namespace

void frmMDIForm::ReadPictureAhead() {
    const QString path = picturePath();
    if (!qApp || (g_readAhead && g_readAhead->path == path))
        return;
    delete g_readAhead.data(); // read for another program folder
    g_readAhead = new PictureReadAhead(path);
}

void frmMDIForm::setCaption(const QString& caption) {
    caption_ = caption;
    if (isLoaded())
        window()->setWindowTitle(caption_);
}

void frmMDIForm::DisplayIRunde() {
    Trace(kForm, QStringLiteral("DisplayIRunde()"));
    // Without a hot-seat colour the current colour may be 0: no money to show.
    const int money = bColourCurrent() ? lMoney(iAktuelleFarbe - 1).value() : 0;
    setCaption(vb::Left(caption_, kDesignCaption.size()) + QStringLiteral(" Round ") +
               QString::number(iRunde.value()) + QStringLiteral("| Trade: ") + QString::number(money));
}

QMainWindow* frmMDIForm::window() {
    return static_cast<QMainWindow*>(widget());
}

QMdiArea* frmMDIForm::mdiArea() {
    widget();
    return area_;
}

QAction* frmMDIForm::menuItem(const QString& name) {
    QAction* a = widget()->findChild<QAction*>(name);
    syncCheckMarks();
    return a;
}

void frmMDIForm::syncCheckMarks() {
    if (!isLoaded())
        return;
    if (QAction* silent = widget()->findChild<QAction*>(QStringLiteral("Silent")))
        silent->setChecked(!bDisplay);
    if (QAction* own = widget()->findChild<QAction*>(QStringLiteral("UseAIOnOwn")))
        own->setChecked(bUseAIOnOwn);
}

QWidget* frmMDIForm::createWidget() {
    auto* w = new QMainWindow;
    ui::ReportFirstPaint(w);
    w->setObjectName(kForm);
    w->setWindowTitle(caption_);
    area_ = new QMdiArea(w);
    new Backdrop(area_);
    w->setCentralWidget(area_);

    QMenuBar* bar = w->menuBar();
    auto menu = [bar](const char* name, const QString& caption) {
        QMenu* m = bar->addMenu(caption);
        m->setObjectName(QString::fromUtf8(name));
        return m;
    };
    auto item = [this, w](QMenu* m, const char* name, const QString& caption, void (frmMDIForm::*handler)(),
                          bool checkable = false) {
        QAction* a = m->addAction(caption);
        a->setObjectName(QString::fromUtf8(name));
        a->setCheckable(checkable);
        QObject::connect(a, &QAction::triggered, w, [this, handler] {
            vb::Guard([this, handler] { (this->*handler)(); });
            syncCheckMarks();
        });
        return a;
    };

    QMenu* datei = menu("datei", QStringLiteral("File"));
    item(datei, "speichern", QStringLiteral("Save"), &frmMDIForm::speichern_Click);
    datei->addSeparator()->setObjectName(QStringLiteral("strich"));
    item(datei, "load", QStringLiteral("Load"), &frmMDIForm::load_Click);
    item(datei, "neues_spiel", QStringLiteral("New Game"), &frmMDIForm::neues_spiel_Click);
    item(datei, "ende", QStringLiteral("End"), &frmMDIForm::ende_Click);

    QMenu* ansicht = menu("ansicht", QStringLiteral("View"));
    item(ansicht, "Diplomacy", QStringLiteral("Diplomacy"), &frmMDIForm::Diplomacy_Click);
    ansicht->addSeparator()->setObjectName(QStringLiteral("strich2"));
    item(ansicht, "all", QStringLiteral("Cosmos"), &frmMDIForm::all_Click);
    item(ansicht, "karte", QStringLiteral("Map"), &frmMDIForm::karte_Click);

    QMenu* bank = menu("bank", QStringLiteral("Bank"));
    item(bank, "StockExchange", QStringLiteral("Stock Exchange"), &frmMDIForm::StockExchange_Click);
    item(bank, "SellShares", QStringLiteral("Sell Shares"), &frmMDIForm::SellShares_Click);
    item(bank, "BuyShares", QStringLiteral("Buy Shares"), &frmMDIForm::BuyShares_Click);

    QMenu* time = menu("Time", QStringLiteral("Time"));
    item(time, "UseAIOnOwn", QStringLiteral("Use AI on own"), &frmMDIForm::UseAIOnOwn_Click, true);
    item(time, "Silent", QStringLiteral("Silent"), &frmMDIForm::Silent_Click, true);
    item(time, "nächster", QStringLiteral("Next"), &frmMDIForm::nächster_Click);
    QObject::connect(time, &QMenu::aboutToShow, w, [this] { syncCheckMarks(); });

    QMenu* hilfe = menu("hilfe", QStringLiteral("Help"));
    item(hilfe, "handbuch", QStringLiteral("Manual"), &frmMDIForm::handbuch_Click);
    item(hilfe, "über", QStringLiteral("Info to Zarnith 7"), &frmMDIForm::über_Click);

    w->installEventFilter(new CloseFilter(w, [this] {
        vb::Guard([this] {
            formUnload();
            MDIForm_Terminate();
        });
    }));
    w->resize(kStartSize);
    return w;
}

void frmMDIForm::formLoad() {
    Trace(kForm, QStringLiteral("MDIForm_Load()"));
    syncCheckMarks();
}

// MDIForm_Unload: the listed forms go; it never cancels.
void frmMDIForm::formUnload() {
    Trace(kForm, QStringLiteral("MDIForm_Unload(Cancel As Integer)"));
    unload(frmTradeStation);
    unload(frmCity);
    unload(frmChoice);
    unload(frmShares);
    unload(frmBank);
}

void frmMDIForm::MDIForm_Terminate() {
    Trace(kForm, QStringLiteral("MDIForm_Terminate()"));
    try {
        vb::Close(1);
    } catch (...) {
    }
    bDebug = false;
}

void frmMDIForm::endProgram() {
    ended_ = true;
    ui::services().exitApplication(0);
}

// ---------------------------------------------------------------------------------
// The turn loop

void frmMDIForm::playComputer(int colour) {
    // Only a colour of the game can play; a game without hot seat starts at colour 0.
    if (colour < 1 || colour > 7)
        return;
    bHumanTurn = false;
    try {
        modAI::AI(vb::Integer(colour));
    } catch (...) {
        bHumanTurn = true;
        throw;
    }
    bHumanTurn = true;
}

void frmMDIForm::nächster_Click() {
    Trace(kForm, QStringLiteral("nächster_Click()"));
    ended_ = false;
    if (bDisplay)
        unload(frmShares);

    if (iIndexAktuell != 0) {
        if (bDisplay && Planeten.inBounds(iAktuellerOrt) && Planeten(iAktuellerOrt)) {
            const IntegerPunkt p = Planeten(iAktuellerOrt)->XyMm(iIndexAktuell);
            iIndexAktuell = 0;
            modAnalysis::unitOrderScreen().ForegroundDisplayAtPosition(p.X, p.Y, false);
        }
        iIndexAktuell = 0;
    }

    auto showPlanet = [] {
        if (!bDisplay)
            return;
        frmPlanet->pvnPlanet().bRepaint(true);
        frmPlanet->Show();
    };
    // From the first computer colour's move to the next player's turn, what the player
    // clicks or types is dropped: handled once that turn has begun, a second Next would
    // end it unseen.
    std::optional<ui::DropUserInput> dropped;
    auto computerPlays = [this, &dropped, &showPlanet](int colour) {
        if (!dropped)
            dropped.emplace();
        showPlanet();
        playComputer(colour);
    };

    if (bUseAIOnOwn)
        computerPlays(iAktuelleFarbe);
    bUseAIOnOwn = false;
    syncCheckMarks();

    // Past colour 7 the round ends; in the last round the colours go round again
    // without a month.
    auto roundEnds = [this] {
        if (iRunde >= iLastRound)
            lastRoundWraps();
        else
            TurnOver();
        return ended_;
    };
    iAktuelleFarbe += 1;
    if (iAktuelleFarbe == 8 && roundEnds())
        return;
    for (;;) {
        const int kind = bytePlayerKind(iAktuelleFarbe - 1);
        if (kind == byteHotSeat) {
            if (bDisplay)
                unload(frmSpace);
            break;
        }
        if (kind != byteNotIncluded)
            computerPlays(iAktuelleFarbe);
        iAktuelleFarbe += 1;
        if (iAktuelleFarbe == 8 && roundEnds())
            return;
    }
    DisplayIRunde();
}

void frmMDIForm::lastRoundWraps() {
    // No month can follow: the round stays, and every colour keeps its turn in it, so
    // the game can still be played, saved and loaded.
    iAktuelleFarbe = 1;
    ui::MsgBox(QStringLiteral("The game has reached its last round, round %1.\r\n").arg(iLastRound) +
                   QStringLiteral("No further round can begin."),
               ui::vbInformation, QStringLiteral("End of Game"));
    if (!EndOfGameTest())
        DisplayIRunde();
}

void frmMDIForm::TurnOver() {
    Trace(kForm, QStringLiteral("TurnOver()"));
    iAktuelleFarbe = 1;
    iRunde += 1;
    // The history, refuelling, the orbits (and the space overview's redraw), the
    // cities and the trade stations.
    world::MonthTurnWorld(&repaintSpace);
    if (bSharesShown && frmShares.exists() && frmShares->isLoaded())
        frmShares->Form_Activate();

    if (static_cast<int>(vb::Int(vb::Rnd() * 5.0f)) + 1 == 1)
        CoincidenceDiplomacy();

    if (!EndOfGameTest())
        DisplayIRunde();
}

bool frmMDIForm::EndOfGameTest() {
    for (int c = 1; c <= 7; ++c)
        if (bytePlayerKind(c - 1) == byteHotSeat && Economy && Economy->dRunningTotalPoints(c) != 0)
            return false;
    const int answer = ui::MsgBox(QStringLiteral("There are no hot seat players involved."), ui::vbOKCancel,
                                  QStringLiteral("End of Game"));
    if (answer != ui::vbOK)
        return false;
    endProgram();
    return true;
}

void frmMDIForm::FuelAllColors() {
    world::FuelAllColors();
}

// ---------------------------------------------------------------------------------
// The menu commands

void frmMDIForm::neues_spiel_Click() {
    Trace(kForm, QStringLiteral("neues_spiel_Click()"));
    unload(frmPlanet);
    unload(frmLocation);
    unload(frmSpace);

    frmSettings->Show(forms::vbModal);
    if (!frmSettings->bCancel) {
        iPlanetenAnzahl = frmSettings->integerPlanetenzahl;
        iNebelMax = frmSettings->integerNebelZahlMax;
        iErsterOrbit = iPlanetenAnzahl + 1;
        bDusk = frmSettings->booleanDusk;
        for (int c = 1; c <= 7; ++c)
            bytePlayerKind(c - 1) = frmSettings->byteCountry(c - 1);
        StartNewGame();
    }
    frmSettings->Unload();
}

void frmMDIForm::StartNewGame() {
    NewGame(iNebelMax, iPlanetenAnzahl);
    syncCheckMarks();
    if (bDusk)
        GamebDusk();
    else
        GameSettler();
    EconomySetHistory();
    iAktuelleFarbe = 0;
    for (int c = 1; c <= 7; ++c)
        if (bytePlayerKind(c - 1) == byteHotSeat) {
            iAktuelleFarbe = c;
            break;
        }
    DisplayIRunde();
}

void frmMDIForm::speichern_Click() {
    Trace(kForm, QStringLiteral("speichern_Click()"));
    SaveInNewFolder();
}

void frmMDIForm::load_Click() {
    Trace(kForm, QStringLiteral("load_Click()"));
    // What saves stopped by a kill left in Saves is put in order first, so that the folder
    // browser offers each game they set aside, and no folder that a save command made for
    // a game it never put there.
    CleanSaveLeftovers(SavesFolder());
    const QString folder = ui::BrowseForFolder(QStringLiteral("Select a Folder"),
                                               vb::ProgramFolder() + QStringLiteral("\\Saves"));
    unload(frmPlanet);
    unload(frmLocation);
    unload(frmSpace);
    if (folder.isEmpty())
        return;
    if (Load(folder + QStringLiteral("\\main.qz"))) {
        syncCheckMarks();
        DisplayIRunde();
    }
}

void frmMDIForm::ende_Click() {
    Trace(kForm, QStringLiteral("ende_Click()"));
    endProgram();
}

void frmMDIForm::Diplomacy_Click() {
    unload(frmPlanet);
    frmDiplomacy->Show(forms::vbModal);
}

void frmMDIForm::all_Click() {
    Trace(kForm, QStringLiteral("all_Click()"));
    unload(frmShares);
    unload(frmBank);
    unload(frmPlanet);
    unload(frmLocation);
    frmSpace->Show();
}

void frmMDIForm::karte_Click() {
    Trace(kForm, QStringLiteral("karte_Click()"));
    unload(frmSpace);
    unload(frmShares);
    frmPlanet->pvnPlanet().bRepaint(true);
    frmPlanet->Show();
    frmLocation->Show();
}

void frmMDIForm::StockExchange_Click() {
    unload(frmPlanet);
    unload(frmLocation);
    unload(frmSpace);
    frmShares->Show();
}

void frmMDIForm::SellShares_Click() {
    if (!bColourCurrent())
        return;
    if (Economy)
        Economy->iIndexBankLading = iAktuelleFarbe;
    frmBank->Show(forms::vbModal);
}

void frmMDIForm::BuyShares_Click() {
    if (!bColourCurrent())
        return;
    if (Economy)
        Economy->iIndexBankLading = 8;
    frmBank->Show(forms::vbModal);
}

void frmMDIForm::UseAIOnOwn_Click() {
    bUseAIOnOwn = !bUseAIOnOwn;
    syncCheckMarks();
}

void frmMDIForm::Silent_Click() {
    bDisplay = !bDisplay;
    syncCheckMarks();
    if (bDisplay) {
        unload(frmPlanet);
        unload(frmLocation);
    }
}

void frmMDIForm::handbuch_Click() {
    // No fixed browser path here: the desktop opens the document with its viewer.
    const QString document = vb::ProgramFolder() + QStringLiteral("\\Zarnith 7 Rules.pdf");
    if (!ui::services().startProgram(vb::NativePath(document)))
        ui::MsgBox(QStringLiteral("I could not find a suitable browser.") + QStringLiteral("\r\n") +
                       QStringLiteral("Open 'Zarnith 7 Rules.pdf' manually instead."),
                   ui::vbInformation);
}

void frmMDIForm::über_Click() {
    Trace(kForm, QStringLiteral("über_Click()"));
    frmAbout->Show();
}
