/*
 * Builds the trade station dialog for station iIndexOrt at the current location. Each offered good
 * and each of the 29 unit types gets a picture, a stock count and a check box, and there is also
 * an area for the selected unit, a dismiss button and two options. Each activation reloads the
 * station into tsAktuell, recomputes its interest rate and refills every count and tick. Dismiss
 * moves the selected unit of the current colour, together with its cargo and crew, into the
 * station's stocks and deletes it from the planet. OK copies the ticks into bImmo and bMobil and
 * the option into bOneUnit, then hides the dialog.
 */
#include "game/screens/main/formWindow.h"
#include "game/screens/economy/frmTradeStation.h"

#include "game/rules/buildOrder.h"
#include "game/startup/codes.h"
#include "game/startup/globals.h"
#include "game/world/clsPlanet.h"
#include "game/world/clssTradeStations.h"
#include "platform/vb/error.h"
#include "platform/vb/guard.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

using namespace modMain;

namespace {

// A whole unit counts 100 in a stock, so a dismissed unit and its crew each add 100, while cargo
// amounts are added as they stand.
constexpr int kUnitFull = 100; // one whole unit in a stock
// Each cell is 70 by 58 pixels with eight cells per line; for example the ninth good (k = 8) lands
// at left 10 and top 68.
constexpr int kCellWidth = 70;
constexpr int kCellHeight = 58;
constexpr int kColumns = 8;

// Converts an index to size_t and raises the subscript-out-of-range error for anything outside 0
// to n - 1, negatives included.
size_t checked(int i, size_t n) {
    if (i < 0 || i >= static_cast<int>(n))
        vb::raise(vb::errSubscriptOutOfRange);
    return static_cast<size_t>(i);
}

// One holding row: picture, stock count and check box.
struct Row {
    QLabel* pic = nullptr;
    QLabel* lbl = nullptr;
    QCheckBox* chk = nullptr;
};

// The controls of the loaded dialog; the form is a single instance.
struct Controls {
    // Entries are addressed directly by code, so index 0 of both arrays is never filled.
    std::array<Row, 20> immo{};  // by goods code 1 to 19
    std::array<Row, 30> mobil{}; // by object type 1 to 29
    QLabel* picMobilExtern = nullptr;
    QLabel* lblMobilExtern = nullptr;
    QRadioButton* optOneUnit = nullptr;
    QRadioButton* optPercent = nullptr;
    QPushButton* cmdDismiss = nullptr;
    QPushButton* cmdOK = nullptr;
};
// A single instance for the whole file: createWidget fills it and formUnload resets it to nulls,
// which is why every accessor tests isLoaded first.
Controls ui_;

// Codes 2, 4 and 13 are not offered, so their rows stay null; any lookup of a goods row by code
// must go through IsOfferedGoods. The sixteen codes fill exactly two lines of eight.
constexpr int kOfferedGoods[] = {1, 3, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17, 18, 19};

void ShowPicture(QLabel* label, const StdPicturePtr& picture) {
    if (picture)
        label->setPixmap(QPixmap::fromImage(picture->image()));
    else
        label->clear();
}

// Lays out a cell from its top left corner: the picture at (left, top), the check box to its right
// and the count label beneath. The control names are pic, chk and lbl followed by the given
// suffix.
Row MakeRow(QWidget* parent, const QString& name, int left, int top, const StdPicturePtr& picture) {
    Row r;
    r.pic = new QLabel(parent);
    r.pic->setObjectName(QStringLiteral("pic") + name);
    r.pic->setGeometry(left, top, 32, 32);
    r.pic->setFrameStyle(QFrame::NoFrame);
    ShowPicture(r.pic, picture);
    r.chk = new QCheckBox(parent);
    r.chk->setObjectName(QStringLiteral("chk") + name);
    r.chk->setGeometry(left + 36, top + 6, 20, 20);
    r.lbl = new QLabel(parent);
    r.lbl->setObjectName(QStringLiteral("lbl") + name);
    r.lbl->setGeometry(left - 2, top + 34, 56, 18);
    r.lbl->setFrameStyle(QFrame::Box | QFrame::Plain);
    r.lbl->setAlignment(Qt::AlignCenter);
    return r;
}

// Finds the station in the current planet's trade station collection, keyed by the text of
// iIndexOrt.
std::shared_ptr<clssTradeStations> Station() {
    return Planeten(iAktuellerOrt)->cllTradeStations.Item(QString::number(int(iIndexOrt)));
}

// The selected unit when it stands on the station's field.
bool SelectedUnitOnStation(MoImobil& unit) {
    if (iIndexAktuell == 0)
        return false;
    clsPlanet& planet = *Planeten(iAktuellerOrt);
    unit = planet.mmPlanetobjekte(iIndexAktuell);
    const MoImobil station = planet.mmPlanetobjekte(iIndexOrt);
    return unit.iPosX == station.iPosX && unit.iPosY == station.iPosY;
}

// Adds amount to the number shown; a non-numeric label counts as 0 through QString::toInt, and a
// null label is skipped.
void AddToLabel(QLabel* l, int amount) {
    if (l)
        l->setText(QString::number(l->text().toInt() + amount));
}

} // namespace

bool frmTradeStationForm::IsOfferedGoods(int code) {
    for (int c : kOfferedGoods)
        if (c == code)
            return true;
    return false;
}

// The chosen flags are indexed from 0 and checked against their size; an index out of range raises
// the subscript error.
bool frmTradeStationForm::bImmo(int i) const {
    return m_bImmo[checked(i, m_bImmo.size())];
}

void frmTradeStationForm::bImmo(int i, bool value) {
    m_bImmo[checked(i, m_bImmo.size())] = value;
}

bool frmTradeStationForm::bMobil(int i) const {
    return m_bMobil[checked(i, m_bMobil.size())];
}

void frmTradeStationForm::bMobil(int i, bool value) {
    m_bMobil[checked(i, m_bMobil.size())] = value;
}

// Returns null for codes that are not offered as well as when the dialog is not loaded, since no
// rows were built for those codes.
QLabel* frmTradeStationForm::picImmo(int code) const {
    return isLoaded() && IsOfferedGoods(code) ? ui_.immo[code].pic : nullptr;
}
QLabel* frmTradeStationForm::lblImmo(int code) const {
    return isLoaded() && IsOfferedGoods(code) ? ui_.immo[code].lbl : nullptr;
}
QCheckBox* frmTradeStationForm::chkImmo(int code) const {
    return isLoaded() && IsOfferedGoods(code) ? ui_.immo[code].chk : nullptr;
}
QLabel* frmTradeStationForm::picMobil(int code) const {
    return isLoaded() && code >= 1 && code <= 29 ? ui_.mobil[code].pic : nullptr;
}
QLabel* frmTradeStationForm::lblMobil(int code) const {
    return isLoaded() && code >= 1 && code <= 29 ? ui_.mobil[code].lbl : nullptr;
}
QCheckBox* frmTradeStationForm::chkMobil(int code) const {
    return isLoaded() && code >= 1 && code <= 29 ? ui_.mobil[code].chk : nullptr;
}
QLabel* frmTradeStationForm::picMobilExtern() const {
    return isLoaded() ? ui_.picMobilExtern : nullptr;
}
QLabel* frmTradeStationForm::lblMobilExtern() const {
    return isLoaded() ? ui_.lblMobilExtern : nullptr;
}
QRadioButton* frmTradeStationForm::optOneUnit() const {
    return isLoaded() ? ui_.optOneUnit : nullptr;
}
QRadioButton* frmTradeStationForm::optPercent() const {
    return isLoaded() ? ui_.optPercent : nullptr;
}
QPushButton* frmTradeStationForm::cmdDismiss() const {
    return isLoaded() ? ui_.cmdDismiss : nullptr;
}
QPushButton* frmTradeStationForm::cmdOK() const {
    return isLoaded() ? ui_.cmdOK : nullptr;
}

QWidget* frmTradeStationForm::createWidget() {
    auto* w = new forms::FormWindow;
    w->setObjectName(QStringLiteral("frmTradeStation"));
    w->setWindowTitle(QStringLiteral("Trade Station"));
    const int margin = 10;
    // Goods: two lines of eight; units: persons in two lines, then vehicles in two.
    int k = 0;
    // The offered goods are placed in order k = 0 to 15 on two lines of eight. The names use code
    // - 1, so code 5 becomes picImmo4.
    for (int code : kOfferedGoods) {
        const int left = margin + kCellWidth * (k % kColumns);
        const int top = margin + kCellHeight * (k / kColumns);
        ui_.immo[code] = MakeRow(w, QStringLiteral("Immo%1").arg(code - 1), left, top, picResources(code));
        ++k;
    }
    const int unitsTop = margin + 2 * kCellHeight + 14;
    auto* line = new QFrame(w);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(margin, unitsTop - 10, kCellWidth * kColumns - 10, 4);
    for (int code = 1; code <= 29; ++code) {
        // Persons take slots from 0 and vehicles start at slot 16, the third line; code
        // byteLastPerson + 1 gives slot 16 at top unitsTop + 2 * 58.
        const int i = code <= byteLastPerson ? code - 1 : code - 1 - byteLastPerson + 2 * kColumns;
        const int left = margin + kCellWidth * (i % kColumns);
        const int top = unitsTop + kCellHeight * (i / kColumns);
        ui_.mobil[code] = MakeRow(w, QStringLiteral("Mobil%1").arg(code - 1), left, top, picUnits(code));
    }

    const int right = margin + kCellWidth * kColumns + 6;
    ui_.picMobilExtern = new QLabel(w);
    ui_.picMobilExtern->setObjectName(QStringLiteral("picMobilExtern"));
    ui_.picMobilExtern->setGeometry(right, margin, 32, 32);
    ui_.picMobilExtern->setFrameStyle(QFrame::Box | QFrame::Plain);
    ui_.lblMobilExtern = new QLabel(w);
    ui_.lblMobilExtern->setObjectName(QStringLiteral("lblMobilExtern"));
    ui_.lblMobilExtern->setGeometry(right + 40, margin + 7, 50, 18);
    ui_.lblMobilExtern->setFrameStyle(QFrame::Box | QFrame::Plain);
    ui_.lblMobilExtern->setAlignment(Qt::AlignCenter);
    ui_.cmdDismiss = new QPushButton(QStringLiteral("dismiss"), w);
    ui_.cmdDismiss->setObjectName(QStringLiteral("cmdDismiss"));
    ui_.cmdDismiss->setGeometry(right, margin + 40, 170, 28);

    auto* frame = new QGroupBox(QStringLiteral("Options"), w);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(right, margin + 90, 170, 82);
    ui_.optOneUnit = new QRadioButton(QStringLiteral("one unit get out"), frame);
    ui_.optOneUnit->setObjectName(QStringLiteral("optOneUnit"));
    ui_.optOneUnit->setGeometry(10, 22, 155, 22);
    ui_.optPercent = new QRadioButton(QStringLiteral("each to unit cargo"), frame);
    ui_.optPercent->setObjectName(QStringLiteral("optPercent"));
    ui_.optPercent->setGeometry(10, 50, 155, 22);
    // The group makes the two options exclusive within the frame.
    auto* group = new QButtonGroup(frame);
    group->addButton(ui_.optOneUnit);
    group->addButton(ui_.optPercent);

    // The height covers four unit lines below unitsTop, and OK sits at the bottom of the right
    // column.
    const int height = unitsTop + 4 * kCellHeight + margin;
    ui_.cmdOK = new QPushButton(QStringLiteral("OK"), w);
    ui_.cmdOK->setObjectName(QStringLiteral("cmdOK"));
    ui_.cmdOK->setGeometry(right, height - margin - 28, 170, 28);
    ui_.cmdOK->setDefault(true);
    w->setFixedSize(right + 170 + margin, height);

    QObject::connect(ui_.cmdDismiss, &QPushButton::clicked, ui_.cmdDismiss,
                     [this] { vb::Guard([this] { cmdDismiss_Click(); }); });
    QObject::connect(ui_.cmdOK, &QPushButton::clicked, ui_.cmdOK,
                     [this] { vb::Guard([this] { cmdOK_Click(); }); });
    w->onActivate = [this] { Form_Activate(); };
    return w;
}

void frmTradeStationForm::formUnload() {
    ui_ = Controls{};
}

void frmTradeStationForm::Form_Activate() {
    // The station is looked up again on each activation and used without a null test, so it must
    // exist in the collection.
    tsAktuell = Station();
    tsAktuell->CalculateInterestRate();
    widget()->setWindowTitle(QStringLiteral("Trade Station - ") + tsAktuell->sName + QStringLiteral(" - ") +
                             QString::number(int(tsAktuell->iInterestRatePerCent())) + QStringLiteral("%"));
    // Every activation resets the option to one unit and clears every tick, so choices from an
    // earlier showing are not kept.
    ui_.optOneUnit->setChecked(true);
    for (int c : kOfferedGoods) {
        ui_.immo[c].pic->setToolTip(sTypeNames(c));
        ui_.immo[c].lbl->setText(QString::number(int(tsAktuell->iImmo(c))));
        ui_.immo[c].chk->setChecked(false);
    }
    for (int c = 1; c <= 29; ++c) {
        ui_.mobil[c].pic->setToolTip(sTypeNames(100 + c));
        ui_.mobil[c].lbl->setText(QString::number(int(tsAktuell->iMobil(c))));
        ui_.mobil[c].chk->setChecked(false);
    }
    MoImobil unit;
    // A unit standing on the station is shown in the current colour with a count of 100; types
    // outside 1 to iObjectTypeCount get no picture.
    if (SelectedUnitOnStation(unit)) {
        const int type = unit.byteTyp;
        ShowPicture(ui_.picMobilExtern, type >= 1 && type <= iObjectTypeCount
                                            ? picUnitsColored(type, iAktuelleFarbe)
                                            : StdPicturePtr());
        ui_.lblMobilExtern->setText(QStringLiteral("100"));
    } else {
        ui_.picMobilExtern->clear();
        ui_.lblMobilExtern->setText(QStringLiteral("0"));
    }
}

void frmTradeStationForm::cmdDismiss_Click() {
    tsAktuell = Station();
    MoImobil unit;
    if (!SelectedUnitOnStation(unit))
        return;
    // Only a unit of the current colour goes into the station.
    const int type = unit.byteTyp;
    // Only a unit of the current colour whose type is 1 to byteLastVehicle can be dismissed;
    // anything else returns with nothing changed.
    if (int(unit.byteFarbe) != iAktuelleFarbe || type < 1 || type > byteLastVehicle)
        return;

    // Everything the unit brings, added up first: a cargo the station cannot hold
    // (an unknown code) or a stock beyond its range changes nothing.
    std::array<long, 20> immo{};
    // Totals per goods code and per unit type are summed before anything is written, so a rejected
    // cargo leaves the station untouched.
    std::array<long, 30> mobil{};
    const int capacity = byteUnitTable(type - 1, 2);
    // Scans up to the unit's capacity from byteUnitTable, never more than eight slots. A value
    // above 100 is a carried unit of type value - 100, a value from 1 to 19 is a good, and 0 is an
    // empty slot.
    for (int k = 1; k <= capacity && k <= 8; ++k) {
        const int value = unit.iCargo(k);
        const int amount = unit.iCargoAmount(k);
        if (value > 100) {
            if (value - 100 > byteLastVehicle)
                return;
            mobil[value - 100] += amount;
        } else if (value != 0) {
            if (value > 19 || value == 100)
                return;
            immo[value] += amount;
        }
    }
    // The unit itself adds one whole unit of its own type.
    mobil[type] += kUnitFull;
    const int crew = unit.iCrew;
    // A crew above 100 is read as crew minus 100, so 105 counts as type 5; a crew of 0 adds
    // nothing.
    const int person = crew > 100 ? crew - 100 : crew;
    if (person != 0) {
        if (person < 1 || person > byteLastVehicle)
            return;
        mobil[person] += kUnitFull;
    }
    // Every changed stock is checked against the 16-bit limit before any write, so an overflow
    // raises first; for example a stock of 32700 plus 100 fails.
    for (int c = 1; c <= 19; ++c)
        if (immo[c] != 0 && tsAktuell->iImmo(c) + immo[c] > 32767)
            vb::raise(vb::errOverflow);
    for (int c = 1; c <= 29; ++c)
        if (mobil[c] != 0 && tsAktuell->iMobil(c) + mobil[c] > 32767)
            vb::raise(vb::errOverflow);

    for (int c = 1; c <= 19; ++c) {
        if (immo[c] == 0)
            continue;
        tsAktuell->iImmo(c, vb::Integer(tsAktuell->iImmo(c) + immo[c]));
        // Only offered goods have a count label; other goods change the stock with no display.
        if (IsOfferedGoods(c))
            AddToLabel(ui_.immo[c].lbl, int(immo[c]));
    }
    for (int c = 1; c <= 29; ++c) {
        if (mobil[c] == 0)
            continue;
        tsAktuell->iMobil(c, vb::Integer(tsAktuell->iMobil(c) + mobil[c]));
        AddToLabel(ui_.mobil[c].lbl, int(mobil[c]));
    }

    // The index and position are saved before the selection is cleared and the object deleted,
    // because the redraw of that field needs them afterwards.
    const int index = iIndexAktuell;
    const int x = unit.iPosX;
    const int y = unit.iPosY;
    iIndexAktuell = 0;
    iIndexVorher = 0;
    Planeten(iAktuellerOrt)->DelMm(index);
    // Redraws the field the unit left so that it no longer shows there.
    modAnalysis::buildOrderScreen().ForegroundDisplayAtPosition(x, y, 0);
    ui_.picMobilExtern->clear();
    ui_.lblMobilExtern->setText(QStringLiteral("0"));
}

void frmTradeStationForm::cmdOK_Click() {
    // The flags use code - 1, so goods code 5 sets bImmo(4); a partially checked box counts as
    // chosen.
    for (int c : kOfferedGoods)
        bImmo(c - 1, ui_.immo[c].chk->checkState() != Qt::Unchecked);
    for (int c = 1; c <= 29; ++c)
        bMobil(c - 1, ui_.mobil[c].chk->checkState() != Qt::Unchecked);
    bOneUnit = ui_.optOneUnit->isChecked();
    // Hides instead of unloading, so formUnload does not reset ui_ at this point.
    Hide();
}
