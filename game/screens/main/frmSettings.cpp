/*
 * Builds and runs the new-game settings dialog. Each load resets the public values to their
 * defaults and fills the seven colour lists. A shared choice dialog asks for the planet or fog
 * count, and its caption tells the answer handler which value to set. OK checks the scenario's
 * player rule, then copies the list rows into the colour kinds. Both OK and Cancel hide the dialog
 * and unload the choice dialog; the caller reads the public values afterwards.
 */
#include "game/screens/main/frmSettings.h"
#include "game/startup/codes.h"
#include "game/startup/pictureFiles.h"
#include "game/startup/trace.h"
#include "platform/files/seqfile.h"
#include "platform/ui/services.h"
#include "platform/vb/error.h"
#include "platform/vb/guard.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString kForm = QStringLiteral("frmSettings");
// These captions are compared in frmSelection_Choice to tell which number was asked for, so the
// two must stay different.
const QString kPlanetsCaption = QStringLiteral("Selection Number of Planets");
const QString kFogsCaption = QStringLiteral("Selection max. Number of Space Fogs");

// findChild searches all descendants by object name and returns nullptr when no widget of that
// type and name exists.
template <typename T> T* child(QWidget* w, const QString& name) {
    return w->findChild<T*>(name);
}

// The colour's picture; a plain swatch of the colour's own shade when its file is
// missing.
QPixmap colourPicture(int colour) {
    // The picture file is scaled to the 32 by 32 label size; a file that cannot be read gives a
    // null pixmap and falls through to the swatch.
    QPixmap p(vb::NativePath(vb::ProgramFolder() + modMain::ColourPictureFile(colour)));
    if (!p.isNull())
        return p.scaled(32, 32);
    static const QRgb shades[] = {qRgb(139, 90, 43),  qRgb(230, 210, 40), qRgb(150, 150, 150),
                                  qRgb(40, 160, 60),  qRgb(240, 140, 30), qRgb(200, 30, 30),
                                  qRgb(245, 245, 245)};
    QPixmap swatch(32, 32);
    // Colours count from 1, so colour 1 takes the first shade and colour 7 the last.
    swatch.fill(QColor(shades[colour - 1]));
    return swatch;
}

} // namespace

// Both accessors raise a subscript error outside 0 to 6, so the seven-entry array is never indexed
// past its end.
vb::Byte frmSettingsForm::byteCountry(vb::Integer imIndex) const {
    if (imIndex < 0 || imIndex > 6)
        vb::raise(vb::errSubscriptOutOfRange);
    return country_[static_cast<size_t>(imIndex.value())];
}

void frmSettingsForm::setByteCountry(vb::Integer imIndex, vb::Byte vData) {
    if (imIndex < 0 || imIndex > 6)
        vb::raise(vb::errSubscriptOutOfRange);
    country_[static_cast<size_t>(imIndex.value())] = vData;
}

// The lists are found by their object name "lstCountry_<index>" on each call, with index 0 to 6 as
// set in createWidget.
QListWidget* frmSettingsForm::lstCountry(int index) {
    return child<QListWidget>(widget(), QStringLiteral("lstCountry_%1").arg(index));
}
QRadioButton* frmSettingsForm::optDusk() {
    return child<QRadioButton>(widget(), QStringLiteral("optDusk"));
}
QRadioButton* frmSettingsForm::optSettler() {
    return child<QRadioButton>(widget(), QStringLiteral("optSettler"));
}
QPushButton* frmSettingsForm::cmdNumberPlanets() {
    return child<QPushButton>(widget(), QStringLiteral("cmdNumberPlanets"));
}
QPushButton* frmSettingsForm::cmdNumberFogs() {
    return child<QPushButton>(widget(), QStringLiteral("cmdNumberFogs"));
}
QPushButton* frmSettingsForm::cmdOk() {
    return child<QPushButton>(widget(), QStringLiteral("cmdOk"));
}
QPushButton* frmSettingsForm::cmdCancel() {
    return child<QPushButton>(widget(), QStringLiteral("cmdCancel"));
}

QWidget* frmSettingsForm::createWidget() {
    auto* w = new QWidget(nullptr, Qt::Dialog);
    w->setObjectName(kForm);
    w->setWindowTitle(QStringLiteral("Settings"));

    auto* players = new QGridLayout;
    // Seven columns, one per colour: the colour picture in row 0 above that colour's player-kind
    // list in row 1.
    for (int i = 0; i < 7; ++i) {
        auto* pic = new QLabel(w);
        pic->setObjectName(QStringLiteral("picColor_%1").arg(i));
        pic->setPixmap(colourPicture(i + 1));
        pic->setFixedSize(32, 32);
        auto* list = new QListWidget(w);
        list->setObjectName(QStringLiteral("lstCountry_%1").arg(i));
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setFixedWidth(110);
        players->addWidget(pic, 0, i, Qt::AlignHCenter);
        players->addWidget(list, 1, i);
    }

    auto* frame = new QGroupBox(QStringLiteral("Scenario"), w);
    frame->setObjectName(QStringLiteral("frScenario"));
    auto* settler = new QRadioButton(QStringLiteral("Settler"), frame);
    settler->setObjectName(QStringLiteral("optSettler"));
    auto* dusk = new QRadioButton(
        QStringLiteral("From Dusk till Dawn (one planet) (color lower in list will defeat)"), frame);
    dusk->setObjectName(QStringLiteral("optDusk"));
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(settler);
    frameLayout->addWidget(dusk);

    auto* planets = new QPushButton(QStringLiteral("Numer of Planets"), w);
    planets->setObjectName(QStringLiteral("cmdNumberPlanets"));
    auto* fogs = new QPushButton(QStringLiteral("Number of Space Fogs"), w);
    fogs->setObjectName(QStringLiteral("cmdNumberFogs"));
    auto* ok = new QPushButton(QStringLiteral("OK"), w);
    ok->setObjectName(QStringLiteral("cmdOk"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), w);
    cancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* numbers = new QVBoxLayout;
    numbers->addWidget(planets);
    numbers->addWidget(fogs);
    numbers->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addWidget(frame, 1);
    middle->addLayout(numbers);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(w);
    layout->addLayout(players);
    layout->addLayout(middle);
    layout->addLayout(buttons);

    // Every button's click runs its handler inside vb::Guard. The connection's context is w, so it
    // ends when the dialog widget is destroyed.
    auto guarded = [w](QAbstractButton* b, void (frmSettingsForm::*f)(), frmSettingsForm* self) {
        QObject::connect(b, &QAbstractButton::clicked, w,
                         [self, f] { vb::Guard([self, f] { (self->*f)(); }); });
    };
    guarded(planets, &frmSettingsForm::cmdNumberPlanets_Click, this);
    guarded(fogs, &frmSettingsForm::cmdNumberFogs_Click, this);
    guarded(dusk, &frmSettingsForm::optDusk_Click, this);
    guarded(ok, &frmSettingsForm::cmdOk_Click, this);
    guarded(cancel, &frmSettingsForm::cmdCancel_Click, this);
    return w;
}

// Runs on every load, so each showing starts from the defaults below, not from the previous
// answers.
void frmSettingsForm::formLoad() {
    Trace(kForm, QStringLiteral("Form_Load()"));
    // A new choice dialog replaces any earlier one, and its answers are routed back to
    // frmSelection_Choice.
    frmSelection_ = std::make_unique<frmChoiceForm>();
    country_.fill(vb::Byte(0));
    frmSelection_->Choice = [this](vb::Integer n) { frmSelection_Choice(n); };

    optDusk()->setChecked(true);
    booleanDusk = true;
    // bCancel stays true unless OK accepts the settings, so any other way of closing counts as
    // cancelled.
    bCancel = true;
    integerNebelZahlMax = 6;
    integerPlanetenzahl = 1;
    // Each list has ten rows: row 0 "Hot Seat", rows 1 to 8 "AI power 1" to "AI power 8", and row
    // 9 "Not included". The row number is used directly as the player kind, here and in
    // cmdOk_Click.
    for (int i = 0; i < 7; ++i) {
        QListWidget* list = lstCountry(i);
        list->clear();
        list->addItem(QStringLiteral("Hot Seat"));
        for (int k = 1; k <= 8; ++k)
            list->addItem(QStringLiteral("AI power ") + QString::number(k));
        list->addItem(QStringLiteral("Not included"));
        // The first colour defaults to a hot seat and the second to row 3 ("AI power 3"); all
        // others default to not included.
        const int kind = i == 0 ? modMain::byteHotSeat : (i == 1 ? 3 : modMain::byteNotIncluded);
        list->setCurrentRow(kind);
        // Sized so that all ten rows show without scrolling.
        list->setFixedHeight(10 * list->sizeHintForRow(0) + 2 * list->frameWidth() + 2);
    }
}

void frmSettingsForm::formUnload() {
    Trace(kForm, QStringLiteral("Form_Unload()"));
    unloadSelection();
}

// Null-safe, because the choice dialog exists only after the first load.
void frmSettingsForm::unloadSelection() {
    if (frmSelection_)
        frmSelection_->Unload();
}

// Seven choices: row 1 is the "one" text, and rows 2 to 7 are 5, 10, 15, 20, 25 and 30 with the
// plural text.
void frmSettingsForm::askNumber(const QString& caption, const QString& one, const QString& many) {
    unloadSelection();
    frmSelection_->setCaption(caption);
    QListWidget* list = frmSelection_->lstChoice();
    list->clear();
    list->addItem(one);
    for (int k = 5; k <= 30; k += 5)
        list->addItem(QString::number(k) + many);
    frmSelection_->Show(forms::vbModal);
}

void frmSettingsForm::cmdNumberPlanets_Click() {
    Trace(kForm, QStringLiteral("cmdNumberPlanets_Click()"));
    askNumber(kPlanetsCaption, QStringLiteral("1 planet"), QStringLiteral(" planets"));
}

void frmSettingsForm::cmdNumberFogs_Click() {
    Trace(kForm, QStringLiteral("cmdNumberFogs_Click()"));
    askNumber(kFogsCaption, QStringLiteral("1 fog"), QStringLiteral(" fogs"));
}

// Maps the 1-based choice to the number: (iNummer - 1) * 5, with 0 raised to 1. So choice 1 gives
// 1, choice 2 gives 5, and choice 7 gives 30.
void frmSettingsForm::frmSelection_Choice(vb::Integer iNummer) {
    Trace(kForm, QStringLiteral("frmSelection_Choice(") + QString::number(iNummer.value()) + ')');
    int value = (iNummer.value() - 1) * 5;
    if (value == 0)
        value = 1;
    const QString caption = frmSelection_->Caption();
    if (caption == kPlanetsCaption)
        integerPlanetenzahl = value;
    else if (caption == kFogsCaption)
        integerNebelZahlMax = value;
}

// The dusk scenario is played on one planet, so choosing it resets the planet count to 1.
void frmSettingsForm::optDusk_Click() {
    Trace(kForm, QStringLiteral("optDusk_Click()"));
    integerPlanetenzahl = 1;
}

void frmSettingsForm::cmdOk_Click() {
    Trace(kForm, QStringLiteral("cmdOk_Click()"));
    bool valid = true;
    // In the dusk scenario exactly two colours may play, and at least one must be a hot seat. One
    // hot seat with one AI, or two hot seats, passes; two AIs, or any three players, fail.
    if (optDusk()->isChecked()) {
        int hotSeats = 0;
        int computers = 0;
        for (int i = 0; i < 7; ++i) {
            const int kind = lstCountry(i)->currentRow();
            if (kind == modMain::byteHotSeat)
                ++hotSeats;
            else if (kind >= 1 && kind <= 8)
                ++computers;
        }
        if (hotSeats + computers != 2 || hotSeats == 0) {
            ui::MsgBox(QStringLiteral("You need to select one hot seat") + QStringLiteral("\r\n") +
                           QStringLiteral("and one AI or two as hot seat.") + QStringLiteral("\r\n") +
                           QStringLiteral("No new game ist created. Try again."),
                       ui::vbInformation, QStringLiteral("New Game is aborted"));
            valid = false;
        }
    }
    // Values are stored only when the check passed; after a refusal bCancel stays true and the
    // earlier values are kept.
    if (valid) {
        bCancel = false;
        booleanDusk = optDusk()->isChecked();
        for (int i = 0; i < 7; ++i) {
            const int kind = lstCountry(i)->currentRow();
            // A list with no current row (-1) is stored as not included.
            setByteCountry(i, vb::Byte(kind < 0 ? modMain::byteNotIncluded : kind));
        }
    }
    // The dialog is hidden whether or not the settings were accepted.
    Hide();
    unloadSelection();
}

void frmSettingsForm::cmdCancel_Click() {
    Trace(kForm, QStringLiteral("cmdCancel_Click()"));
    Hide();
    unloadSelection();
}
