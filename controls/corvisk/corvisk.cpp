/*
 * Implements the Corvisk chart control. It holds kSeries numeric series, each numberValues_ points
 * long, and copies the window areaBegin_..areaEnd_ of them into a chart::LineChart, with a legend
 * of coloured shapes, tristate boxes and labels at the right and four navigation buttons below.
 * The x axis shows either dates, stepped in days, months or years from beginDate_ and thinned by
 * the weekday mask and the holidays of a HolidayLink, or texts the caller handed in. Public
 * methods check their arguments; when they refuse, they show a critical message box titled with
 * the Visual Basic declaration and change nothing, while a few raise vb errors instead. After a
 * change the usual order is to set the chart's row count, relabel the axis (labelTimeAxis), copy
 * the values (refreshChartData), enable the buttons and report the property through
 * propertyChanged.
 */
#include "controls/corvisk/corvisk.h"

#include "platform/capture/printers.h"
#include "platform/chart/linechart.h"
#include "platform/ui/services.h"
#include "platform/vb/array.h"
#include "platform/vb/guard.h"
#include "platform/vb/types.h"

#include <QCheckBox>
#include <QDate>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>
#include <limits>

namespace corvisk {

using vb::Date;

// Each colour packs red + 256 × green + 65536 × blue, and the constructor unpacks it with masks,
// so the second entry is red 192, green 0, blue 0.
const std::array<int, kSeries> kSeriesColors = {0 + 256 * 0 + 65536 * 0,       192 + 256 * 0 + 65536 * 0,
                                                192 + 256 * 192 + 65536 * 0,   0 + 256 * 192 + 65536 * 0,
                                                0 + 256 * 192 + 65536 * 192,   0 + 256 * 0 + 65536 * 192,
                                                192 + 256 * 0 + 65536 * 192,   128 + 256 * 128 + 65536 * 128,
                                                255 + 256 * 128 + 65536 * 128, 128 + 256 * 128 + 65536 * 255};

namespace {

// The lines of a message box are joined with this.
const QString kCrLf = QStringLiteral("\r\n");

// Declarations shown in the titles of the control's messages.
const QString kDeclSetSeries = QStringLiteral(
    "Public Sub SetSeries(lIndex As Long, adSeries As Variant, Optional bSelect As Boolean = True)");
const QString kDeclSelectSeries =
    QStringLiteral("Public Sub SelectSeries(lIndex As Long, Optional bSelect As Boolean = True)");
const QString kDeclSetLegendLabel =
    QStringLiteral("Public Sub SetLegendLabel(lIndex As Long, sGraphName As String)");
const QString kDeclGetLegendLabel =
    QStringLiteral("Public Function GetLegendLabel(lIndex As Long) As String");
const QString kDeclNumberValues = QStringLiteral("Public Property Let lNumberValues(vData As Long)");
const QString kDeclTimeStep =
    QStringLiteral("TimeStep(lDays As Long, Optional lMonths As Long = 0, Optional lYears As Long = 0)");
const QString kDeclBeginDate = QStringLiteral("Public Property Let dtBeginDate(vData As Date)");
const QString kDeclEndDate = QStringLiteral("Public Property Let dtEndDate(vData As Date)");
const QString kDeclShowWeekdays =
    QStringLiteral("Public Property Let bitShowWeekdays(ByVal vData As enumShowWeekdays)");
const QString kDeclAreaBegin = QStringLiteral("Public Property Let lAreaBegin(vData As Long)");
const QString kDeclAreaEnd = QStringLiteral("Public Property Let lAreaEnd(vData As Long)");
const QString kDeclFunction2Series =
    QStringLiteral("Public Function adFunction2Series(adFunction As Variant) As Variant");
const QString kDeclInfoLine =
    QStringLiteral("DetermineInfoLine(lIndex As Long, lTypeOfLine As enumCHStats, bShow As Boolean)");
const QString kDeclCaptureWindow = QStringLiteral(
    "Public Function CaptureWindow(ByVal hWndSrc As Long, ByVal client As Boolean, ByVal LeftSrc As Long, "
    "ByVal TopSrc As Long, ByVal WidthSrc As Long, ByVal HeightSrc As Long) As Picture");
const QString kDeclPrint =
    QStringLiteral("Public Sub PrintPictureToFitPage(Pic As Picture, Optional sPrinterName "
                   "As String = \u201Ddefault\u201D)");

const QString kNotExecuted = QStringLiteral("The method therefore will not be executed.");
const QString kNotChanged = QStringLiteral("The attribute therefore will not be changed.");
const QString kFunctionNotExecuted = QStringLiteral("The function therefore will not be executed.");

// The platform's numeric test: a number, a Boolean, Empty, or text that reads as a number.
bool isNumeric(const QVariant& v) {
    if (!v.isValid())
        return true;
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        // Infinity and NaN are not numbers here.
        return std::isfinite(v.toDouble());
    case QMetaType::QString: {
        bool ok = false;
        const QString t = v.toString().trimmed();
        const double d = t.toDouble(&ok);
        // The text is trimmed first, so " 12 " passes while "" and "   " do not.
        return ok && !t.isEmpty() && std::isfinite(d);
    }
    default:
        return false;
    }
}

// Converts a numeric argument: Empty gives 0, True gives -1 and False 0, and text is read after
// trimming. Any value isNumeric refuses raises a type mismatch.
double toDouble(const QVariant& v) {
    if (!v.isValid())
        return 0.0;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? -1.0 : 0.0;
    if (!isNumeric(v))
        vb::raise(vb::errTypeMismatch);
    return v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble() : v.toDouble();
}

// Turns an argument into an x text. Empty gives "", Booleans and floating numbers go through
// vb::CStr, other numbers that convert to a whole number are written as digits, and anything else
// is written as QVariant writes it.
QString toText(const QVariant& v) {
    if (!v.isValid())
        return {};
    switch (v.typeId()) {
    case QMetaType::Bool:
        return vb::CStr(v.toBool());
    case QMetaType::QString:
        return v.toString();
    case QMetaType::Float:
    case QMetaType::Double:
        return vb::CStr(v.toDouble());
    default:
        if (v.canConvert<qlonglong>() && isNumeric(v))
            return QString::number(v.toLongLong());
        return v.toString();
    }
}

int roundLong(double d) {
    return vb::CLng(d);
}

// Pixels from twips, divided by kTwipsPerPixel, with a half rounded to the even neighbour.
int twipsToPixels(int twips) {
    return static_cast<int>(vb::roundEven(static_cast<double>(twips) / kTwipsPerPixel));
}

int daysInMonth(int y, int m) {
    return QDate(y, m, 1).daysInMonth();
}

// The calendar day of a date, without its time.
Date dayOf(Date d) {
    return std::floor(d);
}

// The weekdays the Holiday control gives for the days of a window, asked once a year:
// within a year its answers follow the seven days of the week, and a year it cannot
// answer for gives the same answer for every day.
class WeekdaysByYear {
public:
    // Holds a reference, so the link must outlive this object; labelTimeAxis keeps it only for one
    // relabelling.
    explicit WeekdaysByYear(HolidayLink& hd) : hd_(hd) {}
    // 1 Monday .. 7 Sunday, as the Holiday control answers for the calendar day.
    int of(Date day) {
        // The first day asked for in a new year becomes the anchor, and it is the only day of that
        // year the link is asked about.
        const int year = vb::Year(day);
        if (year != year_) {
            year_ = year;
            anchor_ = day;
            anchorWeekday_ = hd_.whichWeekday(day);
        }
        // An answer outside 1..7 is given back for every day of that year.
        if (anchorWeekday_ < 1 || anchorWeekday_ > 7)
            return anchorWeekday_;
        const auto days = static_cast<std::int64_t>(day - anchor_);
        // The weekday is counted on from the anchor, with +7 keeping negative remainders in range.
        // Anchor Monday (1) and a day one before it give ((0 - 1) % 7 + 7) % 7 + 1 = 7, Sunday;
        // anchor Wednesday (3) and a day five after it give 1, Monday.
        return static_cast<int>(((anchorWeekday_ - 1 + days) % 7 + 7) % 7) + 1;
    }

private:
    HolidayLink& hd_;
    int year_ = 0;
    Date anchor_ = 0;
    int anchorWeekday_ = 0;
};

// An 18 × 18 dark triangle on a transparent ground, pointing left or right, for the two shifting
// buttons.
QPixmap arrowPixmap(bool left) {
    QPixmap pm(18, 18);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 40));
    QPolygonF tri;
    if (left)
        tri << QPointF(4, 9) << QPointF(13, 3) << QPointF(13, 15);
    else
        tri << QPointF(14, 9) << QPointF(5, 3) << QPointF(5, 15);
    p.drawPolygon(tri);
    return pm;
}

} // namespace

// ---- Arg ----------------------------------------------------------------------------

namespace {

// The upper bound of count elements from lower: overflow (6) where it is no Long.
int upperBound(int lower, size_t count) {
    // Added in 64 bits, so lower + count - 1 cannot wrap: lower = 2147483647 with two elements
    // gives 2147483648, which raises the overflow.
    const std::int64_t upper = static_cast<std::int64_t>(lower) + static_cast<std::int64_t>(count) - 1;
    if (upper > std::numeric_limits<int>::max() || upper < std::numeric_limits<int>::min())
        vb::raise(vb::errOverflow);
    return static_cast<int>(upper);
}

} // namespace

// One dimension from lower to lower + count - 1; an empty vector gives the bounds (lower, lower -
// 1).
Arg Arg::array1(const std::vector<QVariant>& v, int lower) {
    Arg a;
    a.kind = Array;
    a.bounds = {{lower, upperBound(lower, v.size())}};
    a.elements = v;
    return a;
}

Arg Arg::doubles(const std::vector<double>& v, int lower) {
    std::vector<QVariant> e(v.begin(), v.end());
    return array1(e, lower);
}

// Builds a two-dimensional array with the rows in the first dimension from lower and the columns
// in the second from 0. The column count is the first row's, or 2 when there are no rows; shorter
// rows are padded with 0.0 and longer ones cut.
Arg Arg::table(const std::vector<std::vector<double>>& rows, int lower) {
    Arg a;
    a.kind = Array;
    const int cols = rows.empty() ? 2 : static_cast<int>(rows.front().size());
    a.bounds = {{lower, upperBound(lower, rows.size())}, {0, cols - 1}};
    a.elements.resize(rows.size() * static_cast<size_t>(cols));
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < static_cast<size_t>(cols); ++c)
            a.elements[r + c * rows.size()] = c < rows[r].size() ? rows[r][c] : 0.0;
    return a;
}

// Finds an element by one index per dimension, with the first dimension varying fastest. It raises
// subscript out of range for a wrong count of indexes, an index beyond its bounds or an offset
// past the elements held. With bounds (1..3, 0..1), the index (2, 1) gives (2 - 1) × 1 + (1 - 0) ×
// 3 = 4.
const QVariant& Arg::at(const std::vector<int>& index) const {
    if (kind != Array || index.size() != bounds.size())
        vb::raise(vb::errSubscriptOutOfRange);
    size_t offset = 0, stride = 1;
    for (size_t d = 0; d < bounds.size(); ++d) {
        const auto [lo, hi] = bounds[d];
        if (index[d] < lo || index[d] > hi)
            vb::raise(vb::errSubscriptOutOfRange);
        offset += static_cast<size_t>(static_cast<std::int64_t>(index[d]) - lo) * stride;
        stride *= static_cast<size_t>(static_cast<std::int64_t>(hi) - lo + 1);
    }
    // Bounds may describe more elements than are held, so the offset is checked against the vector
    // as well.
    if (offset >= elements.size())
        vb::raise(vb::errSubscriptOutOfRange);
    return elements[offset];
}

// ---- Start ----------------------------------------------------------------------------

Corvisk::Corvisk(QWidget* parent, std::unique_ptr<HolidayLink> holiday)
    : QWidget(parent), hd_(holiday ? std::move(holiday) : makeBuiltInHoliday()) {
    // Children first (the chart last, so that it lies above the legend and the buttons).
    for (int i = 0; i < kSeries; ++i) {
        // Each series gets a shape in its colour, a tristate box and a label; a click on the box
        // runs clickLegendBox inside vb::Guard.
        auto* shape = new QFrame(this);
        shape->setAutoFillBackground(true);
        const int c = kSeriesColors[static_cast<size_t>(i)];
        QPalette pal = shape->palette();
        pal.setColor(QPalette::Window, QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
        shape->setPalette(pal);
        shape->setObjectName(QStringLiteral("shp%1").arg(i));
        shp_[static_cast<size_t>(i)] = shape;
        auto* box = new QCheckBox(this);
        // The third state marks a series that holds no values (boxValue_ 2).
        box->setTristate(true);
        QObject::connect(box, &QCheckBox::clicked, this,
                         [this, i] { vb::Guard([&] { clickLegendBox(i); }); });
        box->setObjectName(QStringLiteral("chk%1").arg(i));
        chk_[static_cast<size_t>(i)] = box;
        lbl_[static_cast<size_t>(i)] = new QLabel(this);
        lbl_[static_cast<size_t>(i)]->setObjectName(QStringLiteral("lbl%1").arg(i));
    }
    cmdLeft_ = new QPushButton(this);
    cmdLeft_->setIcon(arrowPixmap(true));
    cmdLeft_->setIconSize(QSize(18, 18));
    cmdZoomIn_ = new QPushButton(QStringLiteral("zoom in"), this);
    cmdZoomOut_ = new QPushButton(QStringLiteral("zoom out"), this);
    cmdRight_ = new QPushButton(this);
    cmdRight_->setIcon(arrowPixmap(false));
    cmdRight_->setIconSize(QSize(18, 18));
    QObject::connect(cmdLeft_, &QPushButton::clicked, this, [this] { vb::Guard([&] { clickLeft(); }); });
    QObject::connect(cmdRight_, &QPushButton::clicked, this, [this] { vb::Guard([&] { clickRight(); }); });
    QObject::connect(cmdZoomIn_, &QPushButton::clicked, this, [this] { vb::Guard([&] { clickZoomIn(); }); });
    QObject::connect(cmdZoomOut_, &QPushButton::clicked, this,
                     [this] { vb::Guard([&] { clickZoomOut(); }); });
    // Made after the legend and the buttons, as the comment above asks.
    gra_ = new chart::LineChart(this);
    gra_->setObjectName(QStringLiteral("gra"));
    cmdLeft_->setObjectName(QStringLiteral("cmdLeft"));
    cmdRight_->setObjectName(QStringLiteral("cmdRight"));
    cmdZoomIn_->setObjectName(QStringLiteral("cmdZoomIn"));
    cmdZoomOut_->setObjectName(QStringLiteral("cmdZoomOut"));

    // 1. The tables.
    numberValues_ = 100;
    // kSeries series of 100 zero points, and x texts "01" to "100" from the format "00" (5 gives
    // "05").
    values_.assign(kSeries, std::vector<double>(100, 0.0));
    xTexts_.resize(100);
    for (int i = 0; i < 100; ++i)
        xTexts_[static_cast<size_t>(i)] = vb::Format(i + 1, QStringLiteral("00"));

    // 2. The chart.
    gra_->setColumnCount(kSeries);
    gra_->setRowCount(100);
    gra_->columnLabelCount = 1;
    gra_->columnLabelIndex = 1;
    gra_->rowLabelCount = 1;
    gra_->rowLabelIndex = 1;
    gra_->setChartType(chart::ChartLine2d);
    gra_->randomFill = false;
    gra_->setFocusPolicy(Qt::NoFocus);
    gra_->setShowLegend(false);

    // 3. Statistics-line styles of series 1, pen colours, axis titles.
    gra_->setStatStyle(1, VtChStatsMean, chart::PenDashDotDot);
    gra_->setStatStyle(1, VtChStatsStddev, chart::PenSolid);
    gra_->setStatStyle(1, VtChStatsRegression, chart::PenDashed);
    gra_->setStatStyle(1, VtChStatsMaximum, chart::PenDashDot);
    gra_->setStatStyle(1, VtChStatsMinimum, chart::PenDotted);
    for (int s = 1; s <= kSeries; ++s)
        gra_->setPenColor(s, kSeriesColors[static_cast<size_t>(s - 1)]);
    gra_->setAxisTitle(chart::AxisX, QStringLiteral("time"));
    gra_->setAxisTitle(chart::AxisY, QStringLiteral("value"));

    // 4. Every series absent.
    for (int i = 0; i < kSeries; ++i) {
        const auto k = static_cast<size_t>(i);
        shown_[k] = false;
        present_[k] = false;
        // boxValue_ 2, shown as a partly checked and disabled box, marks an absent series
        // everywhere in this file.
        boxValue_[k] = 2;
        chk_[k]->setEnabled(false);
        chk_[k]->setCheckState(Qt::PartiallyChecked);
        chk_[k]->setVisible(false);
        shp_[k]->setVisible(false);
        lbl_[k]->setVisible(false);
    }

    // 5. Statistics table, weekdays, time step.
    statTable_.fill(-1);
    showWeekdays_ = SWAll;
    // Fourteen names, English Monday to Sunday and then German; labelTimeAxis picks language × 7 +
    // weekday - 1.
    weekdayNames_ = {QStringLiteral("Mo"), QStringLiteral("Tu"), QStringLiteral("We"), QStringLiteral("Th"),
                     QStringLiteral("Fr"), QStringLiteral("Sa"), QStringLiteral("Su"), QStringLiteral("Mo"),
                     QStringLiteral("Di"), QStringLiteral("Mi"), QStringLiteral("Do"), QStringLiteral("Fr"),
                     QStringLiteral("Sa"), QStringLiteral("So")};
    // Daily steps of one, matching days_ = 1 as initProperties and readProperties set it.
    interval_ = QStringLiteral("d");
    step_ = 1;

    // 6. Buttons.
    cmdLeft_->setEnabled(false);
    cmdRight_->setEnabled(false);
    cmdZoomIn_->setEnabled(true);
    cmdZoomOut_->setEnabled(false);

    // 7. The holidays of the USA.
    hd_->setState(2);

    // 100 daily points: the current moment and the 99 days after it.
    beginDate_ = vb::Now();
    endDate_ = beginDate_ + 99;
    arrangeControls();
}

Corvisk::~Corvisk() = default;

// A null link is ignored and the current one kept. A new link is put into the state of the current
// language (1 German, 2 otherwise), as labelTimeAxis also sets it.
void Corvisk::setHolidayLink(std::unique_ptr<HolidayLink> link) {
    if (!link)
        return;
    hd_ = std::move(link);
    hd_->setState(german_ ? 1 : 2);
}

// Puts the properties back to the defaults readProperties also uses; the tables, the chart rows
// and the labels are left as they are.
void Corvisk::initProperties() {
    beginDate_ = vb::Now();
    endDate_ = beginDate_ + 99;
    numberValues_ = 100;
    days_ = 1;
    months_ = 0;
    years_ = 0;
    german_ = false;
    areaBegin_ = 0;
    areaEnd_ = 99;
    showWeekdays_ = SWAll;
    navigation_ = true;
    legend_ = true;
    timeAxle_ = true;
    applyTimeStep();
    arrangeControls();
}

// The first non-zero of days_, months_ and years_, in that order, picks the interval ("d", "m" or
// "yyyy") and the step_ that dateAdd and DateAfterSteps use.
void Corvisk::applyTimeStep() {
    if (days_ != 0) {
        interval_ = QStringLiteral("d");
        step_ = days_;
    } else if (months_ != 0) {
        interval_ = QStringLiteral("m");
        step_ = months_;
    } else {
        interval_ = QStringLiteral("yyyy");
        step_ = years_;
    }
}

void Corvisk::readProperties(const PropertyBag& bag) {
    const Date now = vb::Now();
    // Each reader falls back to its default when the stored value does not convert, so text that
    // is no number for lNumberValues gives 100.
    auto readBool = [&](const char* key, bool def) {
        return bag.read(QString::fromLatin1(key), def).toBool();
    };
    auto readLong = [&](const char* key, int def) {
        bool ok = false;
        const int v = bag.read(QString::fromLatin1(key), def).toInt(&ok);
        return ok ? v : def;
    };
    auto readDate = [&](const char* key, Date def) {
        bool ok = false;
        const double v = bag.read(QString::fromLatin1(key), def).toDouble(&ok);
        return ok ? v : def;
    };
    german_ = readBool("bGerman", false);
    timeAxle_ = readBool("bTimeAxle", true);
    beginDate_ = readDate("dtBeginDate", now);
    endDate_ = readDate("dtEndDate", now + 99);
    days_ = readLong("lDays", 1);
    months_ = readLong("lMonths", 0);
    years_ = readLong("lYears", 0);
    const int count = readLong("lNumberValues", 100);
    areaBegin_ = readLong("lAreaBegin", 0);
    areaEnd_ = readLong("lAreaEnd", 99);
    showWeekdays_ = readLong("bitShowWeekdays", SWAll);
    legend_ = readBool("bLegend", true);
    navigation_ = readBool("bNavigation", true);

    // A bag that no write of this control could have produced falls back to the
    // defaults rather than leaving the axis without steps or weekdays.
    const int nonZero = (days_ != 0) + (months_ != 0) + (years_ != 0);
    if (nonZero != 1 || days_ < 0 || months_ < 0 || years_ < 0) {
        days_ = 1;
        months_ = 0;
        years_ = 0;
    }
    // The same mask rules setBitShowWeekdays keeps: at least one weekday bit and nothing from 128
    // up.
    if ((showWeekdays_ & SWAll) == 0 || showWeekdays_ >= 128)
        showWeekdays_ = SWAll;
    // A window that starts before the first point or holds fewer than two points.
    if (areaBegin_ < 0 || static_cast<long long>(areaEnd_) - areaBegin_ < 1) {
        areaBegin_ = 0;
        areaEnd_ = 99;
    }
    // Fewer than two points gives the default of 100.
    numberValues_ = count >= 2 ? count : 100;
    applyTimeStep();

    // The tables are made anew through a count that differs from the one read (one
    // less for the largest Long, which has no successor).
    const int n = numberValues_;
    // setLNumberValues does nothing for an unchanged count. With 100 read and 100 held, the count
    // is set to 101 and then back to 100, and each call rebuilds the tables, the end date, the
    // labels and the buttons.
    setLNumberValues(n < std::numeric_limits<int>::max() ? n + 1 : n - 1);
    setLNumberValues(n);
    arrangeControls();
}

// Writes every property with the same default its reader in readProperties falls back to; as
// there, the dates' default is the current time.
void Corvisk::writeProperties(const PropertyBag& bag) const {
    const Date now = vb::Now();
    bag.write(QStringLiteral("bGerman"), german_, false);
    bag.write(QStringLiteral("bTimeAxle"), timeAxle_, true);
    bag.write(QStringLiteral("dtBeginDate"), beginDate_, now);
    bag.write(QStringLiteral("dtEndDate"), endDate_, now + 99);
    bag.write(QStringLiteral("lDays"), days_, 1);
    bag.write(QStringLiteral("lMonths"), months_, 0);
    bag.write(QStringLiteral("lYears"), years_, 0);
    bag.write(QStringLiteral("lNumberValues"), numberValues_, 100);
    bag.write(QStringLiteral("lAreaBegin"), areaBegin_, 0);
    bag.write(QStringLiteral("lAreaEnd"), areaEnd_, 99);
    bag.write(QStringLiteral("bitShowWeekdays"), showWeekdays_, static_cast<int>(SWAll));
    bag.write(QStringLiteral("bLegend"), legend_, true);
    bag.write(QStringLiteral("bNavigation"), navigation_, true);
}

// Toggles the time axis twice, because setBTimeAxle works only when the value changes. Both calls
// redo the titles and labels, whichever call switches to a time axis also recomputes the point
// count from the dates, and the axis ends as it was. propertyChanged hears "bTimeAxle" twice.
void Corvisk::firstShow() {
    clampArea();
    setBTimeAxle(!timeAxle_);
    setBTimeAxle(!timeAxle_);
}

void Corvisk::changed(const QString& key) {
    // The callback is optional; without one, nothing is reported.
    if (propertyChanged)
        propertyChanged(key);
}

void Corvisk::error(const QString& declaration, const QStringList& lines) const {
    // The message title is "Error in Corvisk." followed by the declaration.
    ui::MsgBox(lines.join(kCrLf), ui::vbCritical + ui::vbOKOnly,
               QStringLiteral("Error in Corvisk.") + declaration);
}

// ---- Series ---------------------------------------------------------------------------

bool Corvisk::bValidate(const Arg& v, int dimensions, const QString& location) const {
    // Checks, in this order, that v is an array, has fewer than four dimensions, holds every
    // element its bounds describe, holds only numeric elements, and has exactly the asked number
    // of dimensions. On the first failure it shows a message and returns false.
    const QString title = QStringLiteral("Error in ") + location;
    const QString notExecuted = QStringLiteral("The Method or Attribut therefore could not be executed.");
    if (v.kind != Arg::Array) {
        ui::MsgBox(QStringLiteral("An Array argument was expected but no Array could be found.") + kCrLf +
                       notExecuted,
                   ui::vbCritical, QStringLiteral("Error in Math.") + location + QStringLiteral(":"));
        return false;
    }
    // Four or more dimensions are all reported alike.
    const int found = std::min(v.dimensions(), 4);
    if (found >= 4) {
        ui::MsgBox(QStringLiteral("The Array has more than 3 dimensions.") + kCrLf +
                       QStringLiteral("The method therefore could not be executed."),
                   ui::vbCritical, title);
        return false;
    }
    // Counted wide and capped just past the elements held: bounds at both ends of a
    // Long span more elements than an int counts.
    const auto held = static_cast<std::int64_t>(v.elements.size());
    // With bounds (1..3, 0..1) and six elements, count runs 1, 3, 6 and passes. With bounds
    // (0..2147483647) and any smaller vector, count stops at held + 1 and the array is refused. An
    // array with no dimensions counts 0.
    std::int64_t count = found == 0 ? 0 : 1;
    for (const auto& [lo, hi] : v.bounds)
        count = std::min(held + 1, count * std::max<std::int64_t>(0, static_cast<std::int64_t>(hi) - lo + 1));
    if (count > held) {
        ui::MsgBox(
            QStringLiteral("The Array is not valid. Most likely  the Array is not dimensioned correctly and "
                           "therefore has no Memory.") +
                kCrLf + notExecuted,
            ui::vbCritical, title);
        return false;
    }
    // Only the first count elements are checked, and the test above keeps count within those held.
    for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
        if (!isNumeric(v.elements[i])) {
            ui::MsgBox(QStringLiteral("An Element of the Array is not numeric.") + kCrLf + notExecuted,
                       ui::vbCritical, title);
            return false;
        }
    }
    // Tested last, so a wrongly dimensioned array with a non-numeric element is reported as
    // non-numeric.
    if (found != dimensions) {
        ui::MsgBox(QStringLiteral("The Array has not the correct number of dimensions.") + kCrLf +
                       QStringLiteral("The method therefore could not be executed."),
                   ui::vbCritical, title);
        return false;
    }
    return true;
}

// lIndex -1 addresses the x texts and 0 to 9 a series. adSeries is either a one-dimensional array
// or the value True (-1), which deletes.
void Corvisk::SetSeries(int lIndex, const Arg& adSeries, bool bSelect) {
    if (lIndex < -1 || lIndex > 9) {
        error(kDeclSetSeries,
              {QStringLiteral("lIndex was stated with a value less than -1 or greater than 9."),
               QStringLiteral("This is not allowed."), kNotExecuted});
        return;
    }
    if (adSeries.kind != Arg::Array) {
        const QVariant& v = adSeries.value;
        bool isTrue = false;
        // Only a numeric value of -1 counts as True: the Boolean True, the number -1 or the text
        // "-1". Empty and 0 are refused.
        if (adSeries.kind == Arg::Value && isNumeric(v) && v.isValid())
            isTrue = toDouble(v) == -1.0;
        if (!isTrue) {
            error(kDeclSetSeries,
                  {QStringLiteral("No array was stated for the parameter adSeries."), kNotExecuted});
            return;
        }
        // Deletion.
        if (lIndex == -1) {
            // Deleting the x texts empties them all; under a time axis they are not on the chart,
            // so only the ordinal axis is relabelled.
            for (auto& t : xTexts_)
                t.clear();
            if (!timeAxle_)
                labelTimeAxis(false);
            return;
        }
        // A series can only be deleted while it is present.
        if (!present_[static_cast<size_t>(lIndex)]) {
            error(kDeclSetSeries, {QStringLiteral("The series with the index ") + QString::number(lIndex) +
                                       QStringLiteral(" is already deleted."),
                                   kNotExecuted});
            return;
        }
        // The values become 0 and the series absent (box value 2), and the chart is refreshed at
        // once.
        std::fill(values_[static_cast<size_t>(lIndex)].begin(), values_[static_cast<size_t>(lIndex)].end(),
                  0.0);
        showSeriesState(lIndex, false, false);
        refreshChartData();
        return;
    }
    if (lIndex >= 0) {
        // Series values must all be numeric and form one dimension. X texts need only one
        // dimension, since any element becomes text.
        if (!bValidate(adSeries, 1, kDeclSetSeries))
            return;
    } else if (adSeries.dimensions() != 1) {
        error(kDeclSetSeries, {QStringLiteral("The array adSeries stated for the x-axle description has"),
                               QStringLiteral("a number of dimensions different to 1."),
                               QStringLiteral("This is not possible."), kNotExecuted});
        return;
    }
    const auto [lower, upper] = adSeries.bounds.front();
    // The first dimension's extent, counted wide: bounds 1..5 give 5.
    const long long count = static_cast<long long>(upper) - lower + 1;
    if (count > numberValues_) {
        error(kDeclSetSeries, {QStringLiteral("The series parameter adSeries has too many values"),
                               QStringLiteral("to fit in. Please enlarge the Corvisk internal memory before"),
                               QStringLiteral("by using the attribute lNumberValues."), kNotExecuted});
        return;
    }
    if (count < 2) {
        error(kDeclSetSeries,
              {QStringLiteral("The series parameter adSeries has less than two values."),
               QStringLiteral("Please hand over a larger series,"),
               QStringLiteral("for otherwise the display would not make sense."), kNotExecuted});
        return;
    }
    const int n = static_cast<int>(count);
    if (lIndex >= 0) {
        auto& series = values_[static_cast<size_t>(lIndex)];
        // Points past the array are set to 0: five values with numberValues_ 100 fill points 0 to
        // 4 and zero points 5 to 99.
        for (int k = 0; k < numberValues_; ++k) {
            // An element that cannot be converted keeps the point's previous value.
            try {
                series[static_cast<size_t>(k)] = k < n ? toDouble(adSeries.at({lower + k})) : 0.0;
            } catch (const vb::Error&) {
            }
        }
        // The series is marked present; unless it is selected, it stays hidden on the chart.
        showSeriesState(lIndex, true, bSelect);
        if (bSelect)
            refreshChartData();
    } else {
        for (int k = 0; k < numberValues_; ++k) {
            try {
                // Texts past the array are emptied.
                xTexts_[static_cast<size_t>(k)] = k < n ? toText(adSeries.at({lower + k})) : QString();
            } catch (const vb::Error&) {
            }
        }
        if (!timeAxle_)
            labelTimeAxis(false);
    }
}

// Brings a series' chart visibility, flags, legend row and box into line. Present and selected
// gives box value 1, present and not selected 0, absent 2; the legend row shows only for a present
// series while the legend is on.
void Corvisk::showSeriesState(int index, bool present, bool select) {
    const auto k = static_cast<size_t>(index);
    gra_->setSeriesShown(index + 1, present && select);
    // The shown flag follows the box: a present series that is not selected is hidden.
    shown_[k] = present && select;
    chk_[k]->setEnabled(present);
    present_[k] = present;
    const bool visible = present && legend_;
    chk_[k]->setVisible(visible);
    shp_[k]->setVisible(visible);
    lbl_[k]->setVisible(visible);
    setBoxValue(index, !present ? 2 : (select ? 1 : 0));
}

// The box always shows the value (2 partly checked, 1 checked, 0 unchecked). Only a new value is
// stored and passed on to boxClicked; a repeated one stops here.
void Corvisk::setBoxValue(int index, int value) {
    const auto k = static_cast<size_t>(index);
    chk_[k]->setCheckState(value == 2 ? Qt::PartiallyChecked : (value == 1 ? Qt::Checked : Qt::Unchecked));
    if (boxValue_[k] == value)
        return;
    boxValue_[k] = value;
    boxClicked(index);
}

// The series is shown exactly when its box is checked; an absent series is hidden without
// refreshing the chart.
void Corvisk::boxClicked(int index) {
    const auto k = static_cast<size_t>(index);
    shown_[k] = boxValue_[k] == 1;
    gra_->setSeriesShown(index + 1, shown_[k]);
    if (boxValue_[k] != 2)
        refreshChartData();
}

// Runs after Qt has already moved the tristate box on to its next state. An absent series' box is
// set back to partly checked; otherwise the value flips between checked (1) and unchecked (0).
void Corvisk::clickLegendBox(int index) {
    if (index < 0 || index >= kSeries)
        vb::raise(vb::errSubscriptOutOfRange);
    const int v = boxValue_[static_cast<size_t>(index)];
    if (v == 2) {
        setBoxValue(index, 2);
        return;
    }
    setBoxValue(index, v == 1 ? 0 : 1);
}

void Corvisk::SelectSeries(int lIndex, bool bSelect) {
    // Unlike the other index checks, an index outside 0..9 raises subscript out of range instead
    // of showing a message.
    if (lIndex < 0 || lIndex > 9)
        vb::raise(vb::errSubscriptOutOfRange);
    const auto k = static_cast<size_t>(lIndex);
    // An absent series cannot be selected and gets a message, yet the chart is refreshed in either
    // case.
    if (boxValue_[k] == 2) {
        error(kDeclSelectSeries, {QStringLiteral("No series was read in for the ") +
                                      QString::number(lIndex + 1) + QStringLiteral(". legend entry."),
                                  QStringLiteral("Such a series therefore cannot be made visible."),
                                  QStringLiteral("The method will not be executed.")});
    } else {
        shown_[k] = bSelect;
        setBoxValue(lIndex, bSelect ? 1 : 0);
    }
    refreshChartData();
}

void Corvisk::SetLegendLabel(int lIndex, const QString& sGraphName) {
    if (lIndex < 0 || lIndex > 9) {
        error(kDeclSetLegendLabel,
              {QStringLiteral("You stated a value less than 0 or greater than 9 for lIndex."),
               QStringLiteral("Use a value within this range instead."), kNotExecuted});
        return;
    }
    const auto k = static_cast<size_t>(lIndex);
    // The text is kept for GetLegendLabel, shown in the label and as the tooltip of label and box,
    // and fitLegend then shrinks the legend font until every label fits.
    legendTexts_[k] = sGraphName;
    lbl_[k]->setText(sGraphName);
    lbl_[k]->setToolTip(sGraphName);
    chk_[k]->setToolTip(sGraphName);
    fitLegend();
}

QString Corvisk::GetLegendLabel(int lIndex) {
    if (lIndex < 0 || lIndex > 9) {
        error(kDeclGetLegendLabel,
              {QStringLiteral("You stated a value less than 0 or greater than 9 for lIndex."),
               QStringLiteral("Use a value within this range instead."), kNotExecuted});
        // An invalid index shows a message and gives an empty text.
        return {};
    }
    return legendTexts_[static_cast<size_t>(lIndex)];
}

void Corvisk::setSeriesCount(int n) {
    // Growing adds 0.0 points and empty x texts; shrinking drops the points at the end.
    for (auto& s : values_)
        s.resize(static_cast<size_t>(n), 0.0);
    xTexts_.resize(static_cast<size_t>(n));
}

void Corvisk::setLNumberValues(int vData) {
    // An unchanged count does nothing, not even notify.
    if (vData == numberValues_)
        return;
    // A window needs two points, so fewer than two are refused like none.
    if (vData < 2) {
        error(kDeclNumberValues,
              {QStringLiteral("A value that is 0 or negative was assigned to lNumberValues."),
               QStringLiteral("This is not allowed."), kNotChanged});
        return;
    }
    // The tables must fit the platform's memory and the last point must be a date
    // before anything changes: otherwise the platform's error reaches the caller.
    vb::CheckBlock(static_cast<std::int64_t>(kSeries) * vData, sizeof(double));
    vb::CheckBlock(vData, sizeof(QString));
    // The window may come to span every point: the chart's grid must hold it.
    vb::CheckBlock(static_cast<std::int64_t>(kSeries) * vData, sizeof(QString));
    // Computed before anything changes, so if it raises, the state is still untouched.
    const Date end = DateAfterSteps(beginDate_, vData - 1);
    // A window that ends at the last point follows the new last point: with 100 points, the window
    // 0..99 set to 150 gives 0..149, while 10..50 stays. Shrinking 100 to 60 with the window
    // 10..80 leaves the end to clampArea, which makes it 59.
    if (areaEnd_ == numberValues_ - 1)
        areaEnd_ = vData - 1;
    numberValues_ = vData;
    setSeriesCount(vData);
    clampArea();
    // The row count is set before labelTimeAxis, which labels only as many rows as the chart has.
    gra_->setRowCount(areaEnd_ - areaBegin_ + 1);
    endDate_ = end;
    // The values are not copied here; the chart gets them on the next refreshChartData.
    labelTimeAxis(timeAxle_);
    updateNavigationButtons();
    changed(QStringLiteral("lNumberValues"));
}

void Corvisk::refreshChartData() {
    // The chart's rows and columns count from 1: with the window 10..19, point 10 goes to row 1
    // and series 0 to column 1.
    const int w = areaEnd_ - areaBegin_ + 1;
    if (gra_->rowCount() != w)
        gra_->setRowCount(w);
    // The chart takes the numbers and makes their texts only when they are read; a
    // series that is not shown is all zeros.
    for (int c = 0; c < kSeries; ++c) {
        gra_->setColumn(c + 1);
        const std::vector<double>& series = values_[static_cast<size_t>(c)];
        const bool shown = shown_[static_cast<size_t>(c)];
        for (int i : vb::Indexes(areaBegin_, areaEnd_)) {
            gra_->setRow(i - areaBegin_ + 1);
            gra_->setValue(shown ? series[static_cast<size_t>(i)] : 0.0);
        }
    }
    updateNavigationButtons();
    gra_->sync();
}

// ---- Date axis ------------------------------------------------------------------------

Date Corvisk::dateAdd(Date d, std::int64_t units) const {
    // Moves d by units steps of the interval without the weekday mask. Days use plain day
    // arithmetic; months and years change the month count and keep the time of day.
    if (interval_ == QLatin1String("d"))
        return vb::AddDays(d, static_cast<double>(units));
    const std::int64_t months = interval_ == QLatin1String("m") ? units : units * 12;
    const Date day = dayOf(vb::CheckDate(d));
    const Date time = d - day;
    // Months are counted from year 0. 31 January 2023 plus one month gives total 2023 × 12 + 0 +
    // 1, so February 2023, and the day is cut to that month's 28.
    const std::int64_t total = vb::Year(day) * 12LL + (vb::Month(day) - 1) + months;
    // Beyond the years of the Date type, as the platform's date addition refuses it.
    if (total < 100 * 12 || total > 9999 * 12 + 11)
        vb::raise(vb::errInvalidProcedureCall);
    const int y = static_cast<int>(total / 12);
    const int m = static_cast<int>(total % 12) + 1;
    return vb::DateSerial(y, m, std::min(vb::Day(day), daysInMonth(y, m))) + time;
}

// How many of the seven days after d the weekday mask shows, each asked of the Holiday link: all
// bits give 7, Monday to Friday 5.
int Corvisk::shownDaysOfWeek(Date d) {
    int n = 0;
    for (int i = 1; i <= 7; ++i)
        n += weekdayShown(vb::AddDays(d, i));
    return n;
}

bool Corvisk::weekdayShown(Date d) {
    return weekdayInMask(hd_->whichWeekday(dayOf(d)));
}

// Bit weekday - 1 stands for the weekday (1 Monday to 64 Sunday). A weekday outside 1..7 is always
// shown, so a link that cannot answer never hides a day.
bool Corvisk::weekdayInMask(int weekday) const {
    if (weekday < 1 || weekday > 7)
        return true;
    return (showWeekdays_ & (1 << (weekday - 1))) != 0;
}

// The date k steps after d. For months and years this is dateAdd. For days each step is step_
// shown days, d itself is not counted, and k of 0 or below gives d back.
Date Corvisk::DateAfterSteps(Date d, int k) {
    std::int64_t n = static_cast<std::int64_t>(step_) * k;
    if (interval_ != QLatin1String("d"))
        return dateAdd(d, n);
    // Every seven days hold the same number of shown days: whole weeks are passed at
    // once, the last stretch day by day.
    if (n > 14) {
        const int perWeek = shownDaysOfWeek(d);
        if (perWeek > 0) {
            // Whole weeks are skipped while at least one week's worth is left to walk. Five shown
            // days a week and n = 23 give weeks = 3, a jump of 21 days, and 8 shown days left.
            const std::int64_t weeks = n / perWeek - 1;
            d = vb::AddDays(d, 7.0 * static_cast<double>(weeks));
            n -= weeks * perWeek;
        }
    }
    // Each shown day is one move forward, then past every hidden day.
    for (std::int64_t i = 0; i < n; ++i) {
        d = vb::AddDays(d, 1);
        while (!weekdayShown(d))
            d = vb::AddDays(d, 1);
    }
    return d;
}

// Counts whole steps from d1 to d2. For months it divides the difference of year × 12 + month by
// step_ and rounds (January to July 2023 at step 2 gives 3); years work the same way. For days it
// counts shown days after d1 up to the first shown day on or after d2, every step_ of them one
// step, and a remainder short of step_ is dropped.
int Corvisk::StepsBetweenDates(Date d1, Date d2) {
    // d2 is checked as a date before anything is counted.
    vb::CheckDate(d2);
    if (interval_ != QLatin1String("d")) {
        const Date a = dayOf(d1), b = dayOf(d2);
        const int diff = interval_ == QLatin1String("m")
                             ? (vb::Year(b) * 12 + vb::Month(b)) - (vb::Year(a) * 12 + vb::Month(a))
                             : vb::Year(b) - vb::Year(a);
        return roundLong(static_cast<double>(diff) / step_);
    }
    std::int64_t counter = 0, steps = 0;
    Date d = vb::CheckDate(d1);
    // Whole weeks that end before d2 are counted at once.
    if (d2 - d > 14) {
        const int perWeek = shownDaysOfWeek(d);
        // With d1 a Monday, d2 three weeks later and every day shown, weeks = (21 - 1) / 7 = 2, so
        // 14 steps come at once and the loop counts the last seven, 21 in all. Leaving at least
        // one day to the loop keeps the stop at d2 there.
        const auto weeks = static_cast<std::int64_t>((d2 - d - 1) / 7);
        if (perWeek > 0 && weeks > 0) {
            counter += weeks * perWeek;
            steps += counter / step_;
            counter %= step_;
            d = vb::AddDays(d, 7.0 * static_cast<double>(weeks));
        }
    }
    for (;;) {
        d = vb::AddDays(d, 1);
        if (!weekdayShown(d))
            continue;
        if (++counter == step_) {
            counter = 0;
            ++steps;
        }
        // d2 itself need not be shown: the count stops at the first shown day on or after it.
        if (d >= d2)
            return vb::CLng(static_cast<double>(steps));
    }
}

// The axis titles follow the language, and the x title also the kind of axis.
void Corvisk::setAxisTitles() {
    if (german_) {
        gra_->setAxisTitle(chart::AxisX,
                           timeAxle_ ? QStringLiteral("Zeit") : QStringLiteral("ordinaler Wert"));
        gra_->setAxisTitle(chart::AxisY, QStringLiteral("Wert"));
    } else {
        gra_->setAxisTitle(chart::AxisX,
                           timeAxle_ ? QStringLiteral("time") : QStringLiteral("ordinal value"));
        gra_->setAxisTitle(chart::AxisY, QStringLiteral("value"));
    }
}

// Labels the chart's rows for the window. Under a time axis, each row gets the date of its point,
// or a holiday's name where the Holiday link gives one; otherwise each row gets its x text. At
// most as many rows as the chart has are labelled, so callers set the row count first.
void Corvisk::labelTimeAxis(bool time) {
    const int rows = gra_->rowCount();
    if (time) {
        hd_->setState(german_ ? 1 : 2);
        // One step before the begin date: with daily steps and every day shown, areaBegin_ 0 gives
        // base + 1 step, the begin date itself.
        const Date base = dateAdd(beginDate_, -step_);
        const Date first = DateAfterSteps(base, areaBegin_ + 1);
        const Date last = DateAfterSteps(base, areaEnd_ + 1);
        const int language = german_ ? 1 : 0;
        const bool days = interval_ == QLatin1String("d");
        const QString pattern = QStringLiteral("dd.mm.yy");
        // Asks the link for weekdays once per year of the window instead of once per row.
        WeekdaysByYear weekdays(*hd_);
        int row = 0;
        for (Date d = first; d <= last && row < rows;) {
            ++row;
            gra_->setRow(row);
            const QString name = hd_->isHoliday(dayOf(d));
            if (!name.isEmpty()) {
                // Holiday names are cut to 11 characters.
                gra_->setRowLabel(name.left(11));
            } else {
                const int w = weekdays.of(dayOf(d));
                // language × 7 + w - 1 picks from the fourteen names: German (1) and Wednesday (3)
                // give index 9, "Mi".
                const QString day = w >= 1 && w <= 7 ? weekdayNames_[language * 7 + w - 1] : QString();
                // The label is built in one piece: "dd.mm.yy", a blank and the day's name.
                QString label;
                label.reserve(pattern.size() + 1 + day.size());
                vb::AppendFormatDate(label, d, pattern);
                label += QLatin1Char(' ');
                label += day;
                gra_->setRowLabel(label);
            }
            // The last label needs no date after it (which may lie beyond the calendar).
            if (d >= last || row >= rows)
                break;
            if (days) {
                // Steps of whole weeks stay on one weekday: when seven steps find no
                // shown day, none ever comes before the calendar ends.
                int tries = 0;
                do {
                    if (++tries > 7)
                        vb::raise(vb::errInvalidProcedureCall);
                    d = vb::AddDays(d, step_);
                } while (!weekdayInMask(weekdays.of(dayOf(d))));
            } else {
                d = dateAdd(d, step_);
            }
        }
        // The end date is recomputed for the current step and mask, and the window is then kept
        // within the points.
        setDtEndDate(DateAfterSteps(beginDate_, numberValues_ - 1));
        clampArea();
    } else {
        // Rows past the chart's count are left unlabelled.
        for (int i : vb::Indexes(areaBegin_, areaEnd_)) {
            if (i - areaBegin_ + 1 > rows)
                break;
            gra_->setRow(i - areaBegin_ + 1);
            gra_->setRowLabel(xTexts_[static_cast<size_t>(i)]);
        }
    }
    gra_->sync();
}

void Corvisk::TimeStep(int lDays, int lMonths, int lYears) {
    // Exactly one of the three must be positive. (0, 3, 0) gives steps of three months, while (1,
    // 1, 0), (0, 0, 0) or any negative value is refused.
    if (lDays == 0 && lMonths == 0 && lYears == 0) {
        error(kDeclTimeStep, {QStringLiteral("All parameters of the method Corvisk.TimeStep were 0."),
                              QStringLiteral("This is not allowed."), kNotExecuted});
        return;
    }
    if (lDays < 0 || lMonths < 0 || lYears < 0) {
        error(kDeclTimeStep, {QStringLiteral("One of the parameters was stated with a negative value."),
                              QStringLiteral("This is not allowed."), kNotExecuted});
        return;
    }
    if ((lDays != 0) + (lMonths != 0) + (lYears != 0) > 1) {
        error(kDeclTimeStep, {QStringLiteral("More than one parameter was stated unequal to 0."),
                              QStringLiteral("Use a common unit."), kNotExecuted});
        return;
    }
    days_ = lDays;
    months_ = lMonths;
    years_ = lYears;
    applyTimeStep();
    // Under a time axis the relabelling also moves the end date. Otherwise the end date is set
    // directly and the x texts stay.
    if (timeAxle_)
        labelTimeAxis(true);
    else
        setDtEndDate(DateAfterSteps(beginDate_, numberValues_ - 1));
    changed(QStringLiteral("lDays"));
    changed(QStringLiteral("lMonths"));
    changed(QStringLiteral("lYears"));
}

// The labels are redone too, since labelTimeAxis puts the Holiday link into the new language's
// state.
void Corvisk::setBGerman(bool vData) {
    german_ = vData;
    setAxisTitles();
    labelTimeAxis(timeAxle_);
    changed(QStringLiteral("bGerman"));
}

// Works only when the value changes. Switching to a time axis sets the point count from the dates
// (begin and end nine daily steps apart give 10 points), and either way the axis is relabelled.
// propertyChanged is called even when the value was already set.
void Corvisk::setBTimeAxle(bool vData) {
    const bool was = timeAxle_;
    timeAxle_ = vData;
    if (was != vData) {
        setAxisTitles();
        if (vData)
            setLNumberValues(StepsBetweenDates(beginDate_, endDate_) + 1);
        labelTimeAxis(vData);
    }
    changed(QStringLiteral("bTimeAxle"));
}

void Corvisk::setDtBeginDate(Date vData) {
    // The new begin must leave at least two points before the end date. The count of points is
    // kept, so the end date moves with the begin, and both are computed before either is set.
    if (DateAfterSteps(vData, 1) > endDate_) {
        error(kDeclBeginDate, {QStringLiteral("The date stated for the attribute dtBeginDate"),
                               QStringLiteral("lies beyond the last date actual selected for Corvisk,"),
                               QStringLiteral("or less than two values would be displayed."), kNotChanged});
        return;
    }
    endDate_ = DateAfterSteps(vData, numberValues_ - 1);
    beginDate_ = vData;
    clampArea();
    labelTimeAxis(timeAxle_);
    changed(QStringLiteral("dtBeginDate"));
}

void Corvisk::setDtEndDate(Date vData) {
    // The end date must lie at least one step after the begin. Under a time axis the point count
    // follows the new end date; otherwise only the date is stored.
    if (DateAfterSteps(beginDate_, 1) > vData) {
        error(kDeclEndDate, {QStringLiteral("The date stated for the attribute dtEndDate"),
                             QStringLiteral("lies before the first date actual selected for Corvisk,"),
                             QStringLiteral("or less than two values would be displayed."), kNotChanged});
        return;
    }
    endDate_ = vData;
    if (timeAxle_)
        setLNumberValues(StepsBetweenDates(beginDate_, vData) + 1);
    clampArea();
    changed(QStringLiteral("dtEndDate"));
}

void Corvisk::setBitShowWeekdays(int vData) {
    // Bits 1, 2, 4, ..., 64 are Monday to Sunday, so 31 shows the working days. 128 and above, and
    // a mask without any weekday bit, are refused.
    if (vData >= 128) {
        error(kDeclShowWeekdays, {QStringLiteral("You stated a combination of weekdays to select,"),
                                  QStringLiteral("that does not exists."), kNotChanged});
        return;
    }
    // Without one of the seven weekday bits no day could ever be shown.
    if ((vData & SWAll) == 0) {
        error(kDeclShowWeekdays, {QStringLiteral("No weekday should be displayed."),
                                  QStringLiteral("This is not allowed."), kNotChanged});
        return;
    }
    showWeekdays_ = vData;
    // Relabelling under a time axis also moves the end date for the new mask.
    if (timeAxle_)
        labelTimeAxis(true);
    changed(QStringLiteral("bitShowWeekdays"));
}

// ---- Window and navigation ------------------------------------------------------------

void Corvisk::setLAreaBegin(int vData) {
    // The begin must leave a point after it, lie before the end and not be negative: with 100
    // points and the end at 99, 98 is allowed and 99 refused.
    const QString what = timeAxle_ ? QStringLiteral("date") : QStringLiteral("value");
    const QString head = QStringLiteral("The begin of the area, that is to be displayed");
    if (static_cast<long long>(numberValues_) < static_cast<long long>(vData) + 2) {
        error(kDeclAreaBegin, {head, QStringLiteral("in Corvisk, is beyond the last %1,").arg(what),
                               QStringLiteral("that is determined to be displayed."), kNotChanged});
        return;
    }
    if (static_cast<long long>(areaEnd_) - vData < 1) {
        error(
            kDeclAreaBegin,
            {head, QStringLiteral("would cause less than two %1s to be displayed.").arg(what), kNotChanged});
        return;
    }
    if (vData < 0) {
        error(kDeclAreaBegin, {head, QStringLiteral("in Corvisk, is before the first date or value."),
                               QStringLiteral("Do not state lAreaBegin as a negative value."), kNotChanged});
        return;
    }
    areaBegin_ = vData;
    // propertyChanged is told before the chart is renewed.
    changed(QStringLiteral("lAreaBegin"));
    renewAfterAreaChange();
}

void Corvisk::setLAreaEnd(int vData) {
    const QString what = timeAxle_ ? QStringLiteral("date") : QStringLiteral("value");
    const QString head = QStringLiteral("The end of the area, that is to be displayed");
    // The end must be a point that exists (at most numberValues_ - 1) and lie after the begin. A
    // negative end fails the second test, since the setters keep the begin at 0 or above.
    if (static_cast<long long>(numberValues_) < static_cast<long long>(vData) + 1) {
        error(kDeclAreaEnd, {head, QStringLiteral("in Corvisk, is beyond the last %1,").arg(what),
                             QStringLiteral("that is determined to be displayed,"), kNotChanged});
        return;
    }
    if (static_cast<long long>(vData) - areaBegin_ < 1) {
        error(kDeclAreaEnd, {head, QStringLiteral("would cause less than two %1s to be displayed.").arg(what),
                             kNotChanged});
        return;
    }
    areaEnd_ = vData;
    changed(QStringLiteral("lAreaEnd"));
    renewAfterAreaChange();
}

void Corvisk::renewAfterAreaChange() {
    // The row count comes first, since labelTimeAxis labels only the rows the chart has.
    gra_->setRowCount(areaEnd_ - areaBegin_ + 1);
    labelTimeAxis(timeAxle_);
    refreshChartData();
    updateNavigationButtons();
}

void Corvisk::updateNavigationButtons() {
    // Left is enabled while the window does not start at point 0, right while it does not end at
    // the last point, zoom in while it holds more than two points, and zoom out while it does not
    // hold them all.
    const int w = areaEnd_ - areaBegin_ + 1;
    cmdLeft_->setEnabled(areaBegin_ != 0);
    cmdRight_->setEnabled(areaEnd_ + 1 != numberValues_);
    cmdZoomIn_->setEnabled(w != 2);
    cmdZoomOut_->setEnabled(w != numberValues_);
}

void Corvisk::clampArea() {
    // Keeps the window inside the points and the begin before the last point: 50 points with the
    // window 60..80 give 48..49.
    if (areaBegin_ > numberValues_ - 2)
        areaBegin_ = numberValues_ - 2;
    if (areaEnd_ > numberValues_ - 1)
        areaEnd_ = numberValues_ - 1;
}

void Corvisk::clickLeft() {
    // Moves the window left by half its width, keeping the width and stopping at 0: 40..59 gives
    // 30..49, and 10..29 gives 0..19.
    const int b = areaBegin_, e = areaEnd_, w = e - b + 1;
    const int nb = std::max(0, roundLong(b - w * 0.5));
    areaBegin_ = nb;
    areaEnd_ = nb + (e - b);
    labelTimeAxis(timeAxle_);
    refreshChartData();
    updateNavigationButtons();
}

void Corvisk::clickRight() {
    const int b = areaBegin_, e = areaEnd_, w = e - b + 1;
    // Moves the window right by half its width, stopping at the last point: with 100 points, 0..19
    // gives 10..29 and 90..99 stays.
    const int ne = std::min(numberValues_ - 1, roundLong(e + w * 0.5));
    areaBegin_ = b + (ne - e);
    areaEnd_ = ne;
    labelTimeAxis(timeAxle_);
    refreshChartData();
    updateNavigationButtons();
}

void Corvisk::clickZoomIn() {
    const int b = areaBegin_, e = areaEnd_, w = e - b + 1;
    // A quarter of the width comes off each side, so 0..99 gives 25..74. When the two ends meet,
    // one is moved back so that two points remain: 10..12 gives 11 and 11, then 10..11.
    int nb = roundLong(b + w * 0.25);
    int ne = roundLong(e - w * 0.25);
    if (nb == ne) {
        if (nb < 1)
            ++ne;
        else
            --nb;
    }
    areaBegin_ = nb;
    areaEnd_ = ne;
    gra_->setRowCount(ne - nb + 1);
    labelTimeAxis(timeAxle_);
    refreshChartData();
    updateNavigationButtons();
}

void Corvisk::clickZoomOut() {
    const int b = areaBegin_, e = areaEnd_, w = e - b + 1;
    // The begin moves left by 0.28 of the width and the end right by a quarter of the new span,
    // both kept within the points. 25..74 gives g = 11 and the end 74 + 16 = 90, so 11..90. A
    // negative g still widens the end before the begin is set to 0.
    const int g = roundLong(b - w * 0.28);
    const int ne = std::min(numberValues_ - 1, roundLong(e + (e - g + 1) * 0.25));
    areaBegin_ = std::max(0, g);
    areaEnd_ = ne;
    gra_->setRowCount(areaEnd_ - areaBegin_ + 1);
    labelTimeAxis(timeAxle_);
    refreshChartData();
    updateNavigationButtons();
}

// ---- Function to series ---------------------------------------------------------------

std::optional<std::vector<double>> Corvisk::adFunction2Series(const Arg& adFunction) {
    // Interpolates a table of (x, y) points into one value per whole x, from the floor of the
    // smallest x to the ceiling of the largest. The table must be two-dimensional and numeric,
    // with at least one row and exactly two columns: x comes from the first column, y from the
    // last.
    if (!bValidate(adFunction, 2, kDeclFunction2Series))
        return std::nullopt;
    const auto [lo1, hi1] = adFunction.bounds[0];
    const auto [lo2, hi2] = adFunction.bounds[1];
    if (hi1 < lo1) {
        error(kDeclFunction2Series,
              {QStringLiteral("The number of function points handed over with"),
               QStringLiteral("the parameter adFunction is less than 1."),
               QStringLiteral("Use a greater amount of array elements."), kNotExecuted});
        return std::nullopt;
    }
    if (static_cast<std::int64_t>(hi2) - lo2 + 1 != 2) {
        error(kDeclFunction2Series,
              {QStringLiteral("The number of elements of the second dimension"),
               QStringLiteral("of the parameter adFunction is unequal to two,"),
               QStringLiteral("so the x and y values are not represented clearly. "),
               QStringLiteral("Use only two array elements in the second dimension."), kNotExecuted});
        return std::nullopt;
    }
    std::vector<double> xs, ys;
    for (int i : vb::Indexes(lo1, hi1)) {
        xs.push_back(toDouble(adFunction.at({i, lo2})));
        ys.push_back(toDouble(adFunction.at({i, hi2})));
    }
    const QString both = QStringLiteral("All array elements must either increase or decrease the x value");
    const QString every = QStringLiteral("by every step of the according index.");
    // The direction is that of the first and the last point; a falling table is
    // taken in reverse order.
    const bool falling = xs.back() < xs.front();
    // Each x must differ from the one before and move in the same direction as the first and last
    // points do.
    for (size_t k = 1; k < xs.size(); ++k) {
        if (xs[k] == xs[k - 1]) {
            error(kDeclFunction2Series,
                  {QStringLiteral("Do not state two points with the same"),
                   QStringLiteral("x-value in the parameter adFunction."), both, every, kNotExecuted});
            return std::nullopt;
        }
        if ((xs[k] < xs[k - 1]) != falling) {
            error(kDeclFunction2Series,
                  {QStringLiteral("Please sort the array of the parameter adFunction first."), both, every,
                   kNotExecuted});
            return std::nullopt;
        }
    }
    if (falling) {
        std::reverse(xs.begin(), xs.end());
        std::reverse(ys.begin(), ys.end());
    }
    const size_t m = xs.size();
    // Points (0.5, 1), (2, 4) and (3.2, 6) give x0 = 0 and five values. The first point slides
    // down to x 0 along its line to the second (y 0), the last slides up to x 4 along the line
    // from the one before (y 7.33), and the gaps are filled on straight lines: 0, 2, 4, 5.67,
    // 7.33.
    const double x0 = std::floor(xs.front());
    // The series has one value per whole x: a range too wide for a Long overflows, one
    // whose Doubles do not fit a block of the platform's memory is refused as the
    // platform refuses such an array, before any of it is made.
    const double span = std::ceil(xs.back()) - x0;
    if (span > 2147483646.0)
        vb::raise(vb::errOverflow);
    // The block is checked before the vector is made, so a span the platform would refuse raises
    // its error instead of allocating.
    vb::CheckBlock(static_cast<std::int64_t>(span) + 1, sizeof(double));
    const int n = static_cast<int>(span);
    std::vector<double> result(static_cast<size_t>(n) + 1, 0.0);
    if (m == 1) {
        // One point: its value over the whole (at most two-place) range.
        std::fill(result.begin(), result.end(), ys.front());
        return result;
    }
    double prevX = 0, prevY = 0;
    for (size_t k = 0; k < m; ++k) {
        double x = xs[k], y = ys[k];
        double mx;
        // The first point moves down, the last up, and inner points to the nearest whole x, with a
        // half going to the even one.
        if (k == 0)
            mx = std::floor(x);
        else if (k == m - 1)
            mx = std::ceil(x);
        else
            mx = vb::roundEven(x);
        if (mx != x) {
            // A moved point slides along its line to the next point (the first point) or from the
            // previous, already moved one (all others).
            if (k == 0)
                y = y + (ys[1] - y) / (xs[1] - x) * (mx - x);
            else
                y = y + (y - prevY) / (x - prevX) * (mx - x);
        }
        const int pos = static_cast<int>(mx - x0);
        if (k > 0) {
            const int gap = static_cast<int>(mx - prevX);
            // The whole x between the previous point and this one get values on the straight line
            // between them; with a gap of 1 there are none.
            for (int j = 1; j < gap; ++j)
                result[static_cast<size_t>(prevX - x0) + static_cast<size_t>(j)] =
                    prevY + j * (y - prevY) / gap;
        }
        // Points that land on the same whole x share one position: the later wins.
        result[static_cast<size_t>(pos)] = y;
        prevX = mx;
        prevY = y;
    }
    return result;
}

// ---- Statistics lines, pictures, printing ----------------------------------------------

void Corvisk::DetermineInfoLine(int lIndex, int lTypeOfLine, bool bShow) {
    // lTypeOfLine is a line kind or a sum of kinds, from 1 to 16, and statTable_ remembers for
    // each value which series last asked for it (3 is kept at index 2). Showing ORs the value into
    // the series' statistics flags and hiding clears its bits, so flags 5 with value 4 hidden give
    // 1. Series lIndex is chart column lIndex + 1.
    if (lTypeOfLine < 1 || lTypeOfLine > 16) {
        error(kDeclInfoLine,
              {QStringLiteral("The value used for the parameter lTypeOfLine is invalid."),
               QStringLiteral("Use one of the values 1,2,4,8,16 or  a sum of 1,2,4,8 instead."),
               kNotExecuted});
        return;
    }
    if (lIndex < 0 || lIndex > 9) {
        error(kDeclInfoLine, {QStringLiteral("The value used for the parameter lIndex is invalid."),
                              QStringLiteral("Use a value from 0 to 9 instead."), kNotExecuted});
        return;
    }
    statTable_[static_cast<size_t>(lTypeOfLine - 1)] = lIndex;
    const int flags = gra_->statFlags(lIndex + 1);
    gra_->setStatFlags(lIndex + 1, bShow ? (flags | lTypeOfLine) : (flags & ~lTypeOfLine));
    gra_->sync();
}

capture::PicturePtr Corvisk::CaptureWindow(QWidget* src, bool client, int leftSrc, int topSrc, int widthSrc,
                                           int heightSrc) {
    // Without a source window the available size is 0 × 0, so the size checks run against that
    // before the missing window is reported.
    const QRect ref = src ? (client ? capture::clientRect(src) : capture::windowRect(src)) : QRect();
    const long long w = src ? ref.width() : 0, h = src ? ref.height() : 0;
    // WidthSrc and HeightSrc may exceed the source's size by one.
    if (widthSrc < 1 || widthSrc > w + 1) {
        error(kDeclCaptureWindow,
              {QStringLiteral("The Parameter WidthSrc is 0, negative or greater than"),
               QStringLiteral("the width available in the source window."), kFunctionNotExecuted});
        return nullptr;
    }
    if (heightSrc < 1 || heightSrc > h + 1) {
        error(kDeclCaptureWindow,
              {QStringLiteral("The Parameter HeightSrc is 0, negative or greater than"),
               QStringLiteral("the height available in the source window."), kFunctionNotExecuted});
        return nullptr;
    }
    if (leftSrc > w) {
        error(kDeclCaptureWindow,
              {QStringLiteral("The Parameter LeftSrc is greater than"),
               QStringLiteral("the width available in the source window."), kFunctionNotExecuted});
        return nullptr;
    }
    if (topSrc > h) {
        error(kDeclCaptureWindow,
              {QStringLiteral("The Parameter TopSrc is greater than"),
               QStringLiteral("the height available in the source window."), kFunctionNotExecuted});
        return nullptr;
    }
    if (!src) {
        error(kDeclCaptureWindow,
              {QStringLiteral("You stated an invalid value for hWndSrc."), kFunctionNotExecuted});
        return nullptr;
    }
    // A rectangle that lies wholly off the window would give a picture of nothing.
    const QRect source(leftSrc, topSrc, widthSrc, heightSrc);
    if (!source.intersects(ref)) {
        error(kDeclCaptureWindow,
              {QStringLiteral("The rectangle stated by LeftSrc, TopSrc, WidthSrc and HeightSrc"),
               QStringLiteral("lies wholly outside the source window."), kFunctionNotExecuted});
        return nullptr;
    }
    // The chart is brought up to date first, so the picture shows its latest values.
    gra_->sync();
    capture::PicturePtr pic = capture::captureWindow(src, client, source);
    // A failed capture gives no picture and the same message as an invalid window.
    if (!pic)
        error(kDeclCaptureWindow,
              {QStringLiteral("You stated an invalid value for hWndSrc."), kFunctionNotExecuted});
    return pic;
}

capture::PicturePtr Corvisk::BMPFromInquiredGraphs() {
    // The whole control, at its size in pixels.
    return CaptureWindow(this, false, 0, 0, width(), height());
}

void Corvisk::PrintPictureToFitPage(const capture::PicturePtr& pic, const QString& sPrinterName) {
    // The current printer and its orientation are put back whatever happens.
    struct Restore {
        capture::CurrentPrinter saved = capture::currentPrinter();
        ~Restore() { capture::currentPrinter() = saved; }
    } restore;
    capture::Printers& printers = capture::printers();
    // "default" keeps the current printer. Any other name must be one the printers list, and it
    // stays current only until the function returns.
    if (sPrinterName != QLatin1String("default")) {
        if (!printers.deviceNames().contains(sPrinterName)) {
            error(kDeclPrint,
                  {QStringLiteral("The parameter value for sPrinterName is invalid."), kNotExecuted});
            return;
        }
        capture::currentPrinter().deviceName = sPrinterName;
    }
    auto invalid = [&] {
        error(kDeclPrint, {QStringLiteral("The parameter pic handed over is invalid."), kNotExecuted});
    };
    if (!pic || pic->image().isNull() || pic->width() <= 0 || pic->height() <= 0) {
        invalid();
        return;
    }
    // A picture wider than it is tall is printed landscape.
    const int orientation =
        pic->height() < pic->width() ? capture::OrientationLandscape : capture::OrientationPortrait;
    capture::currentPrinter().orientation = orientation;
    // An empty device name falls back to the printers' default name.
    const QString device = capture::currentPrinter().deviceName.isEmpty()
                               ? printers.defaultName()
                               : capture::currentPrinter().deviceName;
    std::unique_ptr<capture::PrintDocument> doc = printers.begin(device, orientation);
    if (!doc) {
        invalid();
        return;
    }
    // The picture keeps its aspect ratio: it fills the page's width when it is relatively wider
    // than the page, and its height otherwise, drawn at the top left. A 400 × 200 picture on a 3:2
    // landscape page fills the width at half that height. The page is converted from twips to
    // hundredths of a millimetre (1440 twips or 2540 hundredths per inch) and back again for
    // drawing.
    const double r = static_cast<double>(pic->width()) / pic->height();
    const QSizeF page = doc->pageTwips();
    const double pw = page.width() * 2540.0 / 1440.0, ph = page.height() * 2540.0 / 1440.0;
    double w, h;
    if (r >= pw / ph) {
        w = pw;
        h = pw / r;
    } else {
        h = ph;
        w = ph * r;
    }
    doc->paintPicture(pic->image(), QRectF(0, 0, w * 1440.0 / 2540.0, h * 1440.0 / 2540.0));
    doc->end();
}

// ---- Layout -----------------------------------------------------------------------------

void Corvisk::setBLegend(bool vData) {
    // Hiding the legend widens the chart to the full width, and arrangeControls hides the legend
    // rows.
    legend_ = vData;
    arrangeControls();
    changed(QStringLiteral("bLegend"));
}

void Corvisk::setBNavigation(bool vData) {
    // Hiding the buttons gives their row at the bottom to the chart.
    navigation_ = vData;
    arrangeControls();
    changed(QStringLiteral("bNavigation"));
}

void Corvisk::resizeEvent(QResizeEvent*) {
    arrangeControls();
}

void Corvisk::arrangeControls() {
    // arrangeControls calls resize when the control is below its minimum size, which sends a
    // resizeEvent back here; this flag makes that inner call return.
    if (arranging_)
        return;
    arranging_ = true;
    int pw = width(), ph = height();
    // The smallest size is 900 × 370 twips, rounded up to whole pixels.
    if (pw * kTwipsPerPixel < 900)
        pw = (900 + kTwipsPerPixel - 1) / kTwipsPerPixel;
    if (ph * kTwipsPerPixel < 370)
        ph = (370 + kTwipsPerPixel - 1) / kTwipsPerPixel;
    if (pw != width() || ph != height())
        resize(pw, ph);
    const int sw = pw * kTwipsPerPixel, sh = ph * kTwipsPerPixel;
    Layout& l = layout_;
    l.width = sw;
    l.height = sh;
    // Layout in twips: the navigation row is 370 high at the bottom, holding four equal buttons,
    // and the legend column is 900 wide at the right. Each legend row is a tenth of the height
    // above the buttons, split into shape 160, box 140 and label 600. At 1440 × 1000 twips with
    // both shown, the chart is 540 × 630, each button 360 wide and each legend row 63 high.
    const int bw = roundLong((navigation_ ? sw : sw - 900) / 4.0);
    l.chart = {0, 0, legend_ ? sw - 900 : sw, navigation_ ? sh - 370 : sh};
    l.left = {0, sh - 370, bw, 370};
    l.zoomIn = {bw, sh - 370, bw, 370};
    l.zoomOut = {2 * bw, sh - 370, bw, 370};
    l.right = {3 * bw, sh - 370, bw, 370};
    const int rh = roundLong((navigation_ ? sh - 370 : sh) / 10.0);
    for (size_t i = 0; i < kSeries; ++i) {
        const int top = static_cast<int>(i) * rh;
        l.shape[i] = {sw - 900, top, 160, rh};
        l.box[i] = {sw - 740, top, 140, rh};
        l.label[i] = {sw - 600, top, 600, rh};
    }
    auto place = [](QWidget* wdg, const TwipsRect& r) {
        wdg->setGeometry(twipsToPixels(r.left), twipsToPixels(r.top), twipsToPixels(r.width),
                         twipsToPixels(r.height));
    };
    place(gra_, l.chart);
    place(cmdLeft_, l.left);
    place(cmdZoomIn_, l.zoomIn);
    place(cmdZoomOut_, l.zoomOut);
    place(cmdRight_, l.right);
    for (size_t i = 0; i < kSeries; ++i) {
        place(shp_[i], l.shape[i]);
        place(chk_[i], l.box[i]);
        place(lbl_[i], l.label[i]);
        const bool visible = present_[i] && legend_;
        shp_[i]->setVisible(visible);
        chk_[i]->setVisible(visible);
        lbl_[i]->setVisible(visible);
    }
    for (QPushButton* b : {cmdLeft_, cmdZoomIn_, cmdZoomOut_, cmdRight_})
        b->setVisible(navigation_);
    fitLegend();
    // Raised last, so the chart lies above the legend and the buttons wherever they overlap.
    gra_->raise();
    arranging_ = false;
}

// Shrinks the legend font from the control's own in steps of 0.5 point until a line's height fits
// the first label's height and every label's text fits its width. When none fits, the last size
// tried, just above 4 points, is kept; all labels share the font.
void Corvisk::fitLegend() {
    const QSize label = lbl_[0]->size();
    // While the first label has no area, nothing is fitted.
    if (label.isEmpty())
        return;
    QFont f = font();
    for (qreal size = f.pointSizeF(); size > 4; size -= 0.5) {
        f.setPointSizeF(size);
        const QFontMetrics fm(f);
        bool fits = fm.height() <= label.height();
        for (const QLabel* l : lbl_)
            fits = fits && fm.horizontalAdvance(l->text()) <= label.width();
        if (fits)
            break;
    }
    for (QLabel* l : lbl_)
        l->setFont(f);
    const QSize box = chk_[0]->size();
    // The box's mark is a square of the box's smaller side, at least 1 pixel. The sheet is set
    // only where it differs, so a layout with unchanged sizes restyles nothing.
    const int mark = std::max(1, std::min(box.width(), box.height()));
    const QString sheet =
        QStringLiteral("QCheckBox { spacing: 0px; } QCheckBox::indicator { width: %1px; height: %1px; }")
            .arg(mark);
    for (QCheckBox* c : chk_)
        if (c->styleSheet() != sheet)
            c->setStyleSheet(sheet);
}

} // namespace corvisk
