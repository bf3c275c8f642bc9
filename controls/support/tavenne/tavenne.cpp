/*
 * Keeps a two-dimensional matrix of doubles, with whatever bounds the host's array had, and shows
 * it in a modal dialog holding a FlexGrid. Assign copies and converts the host array, shapes the
 * grid and marks the matrix assigned; until then Show, the cell accessors and lTwipsWidth refuse
 * with a message box. The dialog is one per thread: form() creates it on first use, and unloadForm
 * deletes it, which every instance's destructor calls. Show therefore puts the instance's own
 * shape, headers, widths and cells back each time.
 */
#include "controls/support/tavenne/tavenne.h"

#include "platform/ui/services.h"
#include "platform/vb/error.h"

#include <QLocale>
#include <QPainter>
#include <QResizeEvent>
#include <cmath>

namespace tavenne {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kNoMatrix = QStringLiteral("No matrix has been assigned to Tavenne yet.");

// The dialog shared by every Tavenne on this thread; null until form() creates it, and null again
// after unloadForm.
thread_local frmMatrix* t_form = nullptr;

void reject(const QString& title, const QString& text) {
    ui::MsgBox(text, ui::vbCritical, title);
}

// An element as a Double: numbers as they are, text in the user's number format
// (or the plain one); anything else is a type mismatch.
double toDouble(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::Char:
    case QMetaType::SChar:
        return v.toDouble();
    case QMetaType::Bool:
        // Booleans give -1 and 0, the numeric values VB gives True and False.
        return v.toBool() ? -1.0 : 0.0;
    case QMetaType::QString: {
        const QString s = v.toString().trimmed();
        bool ok = false;
        // The user's locale is tried first, then the C locale: in a locale with a decimal comma, "
        // 2,5 " is trimmed and read as 2.5 by the first attempt, and text neither locale accepts
        // falls through to the type mismatch.
        double d = QLocale().toDouble(s, &ok);
        if (!ok)
            d = QLocale::c().toDouble(s, &ok);
        if (ok)
            return d;
        break;
    }
    default:
        break;
    }
    // Reached for text that neither locale parses and for every other type, such as an empty or
    // date value; this call does not return.
    vb::raise(vb::errTypeMismatch);
}

} // namespace

QString DoubleText(double d) {
    // Zero, negative zero included, is written as a plain 0.
    if (d == 0)
        return QStringLiteral("0");
    // Gives up to 15 significant digits and switches to exponent form for very large or very small
    // magnitudes.
    QString s = QString::number(d, 'g', 15);
    const qsizetype e = s.indexOf(u'e');
    if (e >= 0) {
        // 1e+20 -> 1E+20, 1e-05 stays two-digit.
        QString mantissa = s.left(e);
        QString exponent = s.mid(e + 1);
        const QChar sign = exponent[0];
        QString digits = exponent.mid(1);
        // The exponent keeps at least two digits and loses extra leading zeros: 1.5e+300 becomes
        // 1.5E+300, and a three-digit exponent with a leading zero would drop that zero.
        while (digits.size() > 2 && digits.startsWith(u'0'))
            digits.remove(0, 1);
        if (digits.size() < 2)
            digits.prepend(u'0');
        s = mantissa + u'E' + sign + digits;
    }
    // The point is localised last, after the exponent is rebuilt: 1.5E+300 becomes 1,5E+300 where
    // the decimal point is a comma.
    const QString point = QLocale().decimalPoint();
    if (point != QStringLiteral("."))
        s.replace(u'.', point);
    return s;
}

frmMatrix::frmMatrix() : fgrd(new grid::FlexGrid(this)) {
    setWindowTitle(QStringLiteral("Form1"));
    setModal(true);
    resize(480, 320);
    fgrd->setObjectName(QStringLiteral("fgrd"));
    // One fixed row and one fixed column hold the position numbers that shapeGrid writes.
    fgrd->setProperty(grid::FlexGrid::dispFixedCols, 1);
    fgrd->setProperty(grid::FlexGrid::dispFixedRows, 1);
    fgrd->setProperty(grid::FlexGrid::dispScrollBars, 3);
    // Double-clicking the grid hides the dialog, which ends the modal exec in Show.
    fgrd->onDblClick = [this] { hide(); };
}

void frmMatrix::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Keeps the grid covering the whole dialog.
    fgrd->setGeometry(0, 0, width(), height());
}

frmMatrix* Tavenne::loadedForm() {
    return t_form;
}

frmMatrix& Tavenne::form() {
    // Created lazily; loadedForm returns the same pointer without creating one.
    if (!t_form)
        t_form = new frmMatrix();
    return *t_form;
}

void Tavenne::unloadForm() {
    delete t_form;
    t_form = nullptr;
}

Tavenne::Tavenne(QWidget* parent) : QWidget(parent) {
    setFixedSize(32, 32);
}

Tavenne::~Tavenne() {
    // Deletes the thread's shared dialog even if another instance still uses it; that instance's
    // next form() call builds a fresh one, which Show reshapes and refills.
    unloadForm();
}

void Tavenne::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.fillRect(QRect(2, 2, 28, 6), QColor(0xC0, 0xC0, 0xC0));
    p.fillRect(QRect(2, 2, 7, 28), QColor(0xC0, 0xC0, 0xC0));
    p.setPen(Qt::black);
    // Lines every 7 pixels from 2 to 30 draw a 4 by 4 table over grey header strips at the top and
    // left.
    for (int i = 2; i <= 30; i += 7)
        p.drawLine(i, 2, i, 30);
    for (int i = 2; i <= 30; i += 7)
        p.drawLine(2, i, 30, i);
}

void Tavenne::initProperties() {
    // 750 is also the default that readProperties and writeProperties pass.
    lTwipsWidth_ = 750;
    bAssigned_ = false;
}

void Tavenne::readProperties(const PropertyReader& read) {
    lTwipsWidth_ = read(QStringLiteral("lTwipsWidth"), 750).toInt();
    // The matrix is not persisted, so a loaded instance needs Assign again before Show or any cell
    // access.
    bAssigned_ = false;
}

void Tavenne::writeProperties(const PropertyWriter& write) const {
    write(QStringLiteral("lTwipsWidth"), lTwipsWidth_, 750);
}

void Tavenne::shapeGrid() {
    grid::FlexGrid* g = form().fgrd;
    // The grid is one larger than the bounds' span in each direction, for the headers: rows 5 to 7
    // give nR = 3 and four grid rows headed 0, 1, 2, 3, so the headers number positions, not the
    // array's indexes.
    const int nR = lRowHigh_ - lRowLow_ + 1;
    const int nC = lColumnHigh_ - lColumnLow_ + 1;
    g->setProperty(grid::FlexGrid::dispCols, nC + 1);
    g->setProperty(grid::FlexGrid::dispRows, nR + 1);
    for (int i = 0; i <= nR; ++i) {
        g->setProperty(grid::FlexGrid::dispCol, 0);
        g->setProperty(grid::FlexGrid::dispRow, i);
        g->setProperty(grid::FlexGrid::dispText, QString::number(i));
    }
    for (int j = 0; j <= nC; ++j) {
        g->setProperty(grid::FlexGrid::dispRow, 0);
        g->setProperty(grid::FlexGrid::dispCol, j);
        g->setProperty(grid::FlexGrid::dispText, QString::number(j));
    }
}

void Tavenne::applyWidth() {
    // Every column, the header column included, gets lTwipsWidth_, which makes nC + 1 columns.
    grid::FlexGrid* g = form().fgrd;
    const int nC = lColumnHigh_ - lColumnLow_ + 1;
    for (int j = 0; j <= nC; ++j)
        g->setProperty(grid::FlexGrid::dispColWidth, lTwipsWidth_, {j});
}

void Tavenne::Assign(const ArrayArgument& adMatrix) {
    const QString declaration = QStringLiteral("Public Sub Assign(adMatrix As Variant)");
    if (!adMatrix.isArray()) {
        reject(QStringLiteral("Error in Tavenne.") + declaration,
               QStringLiteral("No array was stated in adMatrix.") + kCrLf +
                   QStringLiteral("The method therefore will not be executed."));
        return;
    }
    // Everything is read into locals first: a failing argument leaves the matrix,
    // its bounds and the grid as they were.
    try {
        // Dimension 1 gives the rows and dimension 2 the columns; bounds 0 to 1 and 0 to 2 yield
        // six converted values.
        const int rowLow = adMatrix.lowerBound(1);
        const int rowHigh = adMatrix.upperBound(1);
        const int columnLow = adMatrix.lowerBound(2);
        const int columnHigh = adMatrix.upperBound(2);
        vb::Array2<double> values(rowLow, rowHigh, columnLow, columnHigh);
        for (int i : vb::Indexes(rowLow, rowHigh))
            for (int j : vb::Indexes(columnLow, columnHigh))
                values(i, j) = toDouble(adMatrix.element(i, j));
        // Reached only after every element has converted, so the bounds and values change
        // together.
        lRowLow_ = rowLow;
        lRowHigh_ = rowHigh;
        lColumnLow_ = columnLow;
        lColumnHigh_ = columnHigh;
        adValues_ = std::move(values);
        // shapeGrid creates the shared dialog if needed; bAssigned_ is set only after the grid is
        // shaped.
        shapeGrid();
        bAssigned_ = true;
    } catch (const vb::Error&) {
        reject(QStringLiteral("Error on Tavenne.") + declaration,
               QStringLiteral("An error occured. Probably the parameter adMatrix handed over") + kCrLf +
                   QStringLiteral("has more or less than two dimensions.") + kCrLf +
                   QStringLiteral("The method will not be executed."));
    }
}

void Tavenne::Show() {
    if (!bAssigned_) {
        reject(QStringLiteral("Error in Tavenne.Public Sub Show()"),
               kNoMatrix + kCrLf + QStringLiteral("The method cannot be executed."));
        return;
    }
    // The form is shared by every instance of the thread: put this instance's shape,
    // headers and width back before filling the cells.
    shapeGrid();
    applyWidth();
    grid::FlexGrid* g = form().fgrd;
    for (int i : vb::Indexes(lRowLow_, lRowHigh_))
        for (int j : vb::Indexes(lColumnLow_, lColumnHigh_)) {
            // Array indexes are shifted to grid positions after the header: with lRowLow_ = -2,
            // row -2 goes to grid row 1.
            g->setProperty(grid::FlexGrid::dispRow, i - lRowLow_ + 1);
            g->setProperty(grid::FlexGrid::dispCol, j - lColumnLow_ + 1);
            g->setProperty(grid::FlexGrid::dispText, DoubleText(adValues_(i, j)));
        }
    // Blocks until the dialog is hidden or closed.
    form().exec();
}

bool Tavenne::checkCell(int lRow, int lColumn, const QString& declaration) {
    const QString title = QStringLiteral("Error in Tavenne.") + declaration;
    if (!bAssigned_) {
        reject(title, kNoMatrix + kCrLf + QStringLiteral("The method cannot be executed."));
        return false;
    }
    // Both bounds are inclusive, as Assign read them.
    if (lRow < lRowLow_ || lRow > lRowHigh_) {
        reject(title, QStringLiteral("The paramter lRow is beyond the valid area from %1 to %2.")
                              .arg(lRowLow_)
                              .arg(lRowHigh_) +
                          kCrLf + QStringLiteral("The method will not be executed."));
        return false;
    }
    if (lColumn < lColumnLow_ || lColumn > lColumnHigh_) {
        reject(title, QStringLiteral("The paramter lColumn is beyond the valid area from %1 to %2.")
                              .arg(lColumnLow_)
                              .arg(lColumnHigh_) +
                          kCrLf + QStringLiteral("The method will not be executed."));
        return false;
    }
    return true;
}

void Tavenne::SetadMatrix(int lRow, int lColumn, double dData) {
    if (!checkCell(
            lRow, lColumn,
            QStringLiteral("Public Property Let adMatrix(lRow As Long, lColumn As Long, dData As Double)")))
        return;
    // Only the stored value changes; the grid shows it on the next Show, which refills every cell.
    adValues_(lRow, lColumn) = dData;
    if (onPropertyChanged)
        onPropertyChanged(QStringLiteral("adMatrix"));
}

double Tavenne::adMatrix(int lRow, int lColumn) {
    if (!checkCell(lRow, lColumn,
                   QStringLiteral("Public Property Get adMatrix(lRow As Long, lColumn As Long) As Double")))
        return 0;
    return adValues_(lRow, lColumn);
}

void Tavenne::setLTwipsWidth(int lData) {
    const QString title = QStringLiteral("Error in Tavenne.Public Property Let lTwipsWidth(lData As Long)");
    if (!bAssigned_) {
        reject(title, kNoMatrix + kCrLf + QStringLiteral("No value can be assigned to the attribute."));
        return;
    }
    // The width is checked only once a matrix exists; values under 100 twips are refused, and the
    // old width is kept.
    if (lData < 100) {
        reject(title,
               QStringLiteral("For the attribute lTwipsWidth a value less than 100 twips was stated.") +
                   kCrLf + QStringLiteral("The assignment therefore will not be executed."));
        return;
    }
    lTwipsWidth_ = lData;
    if (onPropertyChanged)
        onPropertyChanged(QStringLiteral("lTwipsWidth"));
    // Written to the grid at once; Show applies it again before the dialog is displayed.
    applyWidth();
}

} // namespace tavenne
