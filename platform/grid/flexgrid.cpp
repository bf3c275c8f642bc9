/*
 * Adapts a QTableWidget into a text grid whose top rows and left columns are painted grey and made
 * unselectable, with the current cell kept in row_ and col_ apart from Qt's selection. Each change
 * to the size or to the fixed counts re-runs styleCells over every cell, which also creates
 * missing items, so flags and backgrounds follow the counts. The typed setters check their input
 * and raise platform errors, and getProperty and setProperty route dispatch identifiers to them
 * through toInt. Widths are given and returned in twips but kept by Qt in pixels.
 */
#include "platform/grid/flexgrid.h"

#include "platform/vb/array.h"
#include "platform/vb/error.h"

#include <QHeaderView>

namespace grid {

namespace {

// Converting through double accepts numeric strings and fractional values. The fraction is cut
// toward zero, so 2.9 gives 2 and -1.5 gives -1, and a value with no numeric reading raises type
// mismatch.
int toInt(const QVariant& v) {
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        vb::raise(vb::errTypeMismatch);
    return static_cast<int>(d);
}

const QColor kFixedBack(0xC0, 0xC0, 0xC0);

} // namespace

// Two rows and two columns, with one fixed of each, leave a single selectable cell, (1, 1), which
// is also the first current cell.
FlexGrid::FlexGrid(QWidget* parent) : QTableWidget(2, 2, parent) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // 640 twips at 15 per pixel gives 42 pixels, because integer division drops the fraction.
    horizontalHeader()->setDefaultSectionSize(640 / kTwipsPerPixel);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    styleCells();
    // A click on a fixed cell changes nothing and fires no callback. A click elsewhere moves the
    // current cell before onClick runs, so the handler can read the clicked cell through row() and
    // col().
    QObject::connect(this, &QTableWidget::cellClicked, this, [this](int r, int c) {
        if (r < fixedRows_ || c < fixedCols_)
            return;
        row_ = r;
        col_ = c;
        if (onClick)
            onClick();
    });
    // A double-click calls onDblClick on any cell, fixed ones included, and does not move the
    // current cell.
    QObject::connect(this, &QTableWidget::cellDoubleClicked, this, [this](int, int) {
        if (onDblClick)
            onDblClick();
    });
}

// Creates items on demand; the const readers use item() instead and read a missing item as empty
// text.
QTableWidgetItem* FlexGrid::cell(int r, int c) {
    QTableWidgetItem* it = item(r, c);
    if (!it) {
        it = new QTableWidgetItem();
        setItem(r, c, it);
    }
    return it;
}

void FlexGrid::styleCells() {
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c) {
            QTableWidgetItem* it = cell(r, c);
            const bool fixed = r < fixedRows_ || c < fixedCols_;
            it->setBackground(fixed ? QBrush(kFixedBack) : QBrush());
            // Fixed cells stay enabled but not selectable, so Qt never highlights them.
            it->setFlags(fixed ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        }
}

void FlexGrid::checkCell(int r, int c) const {
    if (r < 0 || r >= rowCount() || c < 0 || c >= columnCount())
        vb::raise(vb::errSubscriptOutOfRange);
}

void FlexGrid::setRows(int n) {
    // The count must keep every fixed row and at least one row, which lets the column checks use
    // row 0.
    if (n < fixedRows_ || n < 1)
        vb::raise(vb::errInvalidPropertyValue);
    // The cells are one block of the platform's memory.
    vb::CheckBlock(std::int64_t{n} * columnCount(), sizeof(QTableWidgetItem));
    setRowCount(n);
    // Shrinking to 3 rows while row_ is 4 moves the current row to 2.
    if (row_ >= n)
        row_ = n - 1;
    styleCells();
}

void FlexGrid::setCols(int n) {
    if (n < fixedCols_ || n < 1)
        vb::raise(vb::errInvalidPropertyValue);
    vb::CheckBlock(std::int64_t{n} * rowCount(), sizeof(QTableWidgetItem));
    setColumnCount(n);
    if (col_ >= n)
        col_ = n - 1;
    styleCells();
}

void FlexGrid::setFixedRows(int n) {
    // At least one row must stay outside the fixed band. The current row is left as it is.
    if (n < 0 || n >= rowCount())
        vb::raise(vb::errInvalidPropertyValue);
    fixedRows_ = n;
    styleCells();
}

void FlexGrid::setFixedCols(int n) {
    if (n < 0 || n >= columnCount())
        vb::raise(vb::errInvalidPropertyValue);
    fixedCols_ = n;
    styleCells();
}

void FlexGrid::setRow(int r) {
    // Any row in range is accepted here, fixed rows included, unlike a click.
    if (r < 0 || r >= rowCount())
        vb::raise(vb::errInvalidPropertyValue);
    row_ = r;
}

void FlexGrid::setCol(int c) {
    if (c < 0 || c >= columnCount())
        vb::raise(vb::errInvalidPropertyValue);
    col_ = c;
}

QString FlexGrid::textMatrix(int r, int c) const {
    checkCell(r, c);
    const QTableWidgetItem* it = item(r, c);
    return it ? it->text() : QString();
}

void FlexGrid::setTextMatrix(int r, int c, const QString& s) {
    checkCell(r, c);
    cell(r, c)->setText(s);
}

int FlexGrid::colWidth(int c) const {
    checkCell(0, c);
    return columnWidth(c) * kTwipsPerPixel;
}

void FlexGrid::setColWidth(int c, int twips) {
    checkCell(0, c);
    if (twips < 0)
        vb::raise(vb::errInvalidPropertyValue);
    // Rounds to the nearest pixel in 64 bits. 1000 twips gives (1000 + 7) / 15 = 67 pixels, which
    // colWidth reports back as 1005.
    setColumnWidth(c, static_cast<int>((std::int64_t{twips} + kTwipsPerPixel / 2) / kTwipsPerPixel));
}

void FlexGrid::setScrollBars(int mode) {
    if (mode < 0 || mode > 3)
        vb::raise(vb::errInvalidPropertyValue);
    scrollBars_ = mode;
    // Bit 1 controls the horizontal bar and bit 2 the vertical one, each shown only as needed.
    setHorizontalScrollBarPolicy(mode & 1 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(mode & 2 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

QVariant FlexGrid::getProperty(int dispid, const QVariantList& index) const {
    switch (dispid) {
    case dispText:
        return text();
    case dispRows:
        return rows();
    case dispCols:
        return cols();
    case dispFixedRows:
        return fixedRows();
    case dispFixedCols:
        return fixedCols();
    case dispRow:
        return row();
    case dispCol:
        return col();
    case dispScrollBars:
        return scrollBars();
    case dispTextMatrix:
        // An indexed property needs exactly its index count; a missing or extra index raises
        // argument not optional.
        if (index.size() != 2)
            vb::raise(vb::errArgumentNotOptional);
        return textMatrix(toInt(index[0]), toInt(index[1]));
    case dispColWidth:
        if (index.size() != 1)
            vb::raise(vb::errArgumentNotOptional);
        return colWidth(toInt(index[0]));
    default:
        vb::raise(vb::errObjectDoesNotSupport);
    }
}

void FlexGrid::setProperty(int dispid, const QVariant& value, const QVariantList& index) {
    switch (dispid) {
    case dispText:
        return setText(value.toString());
    case dispRows:
        return setRows(toInt(value));
    case dispCols:
        return setCols(toInt(value));
    case dispFixedRows:
        return setFixedRows(toInt(value));
    case dispFixedCols:
        return setFixedCols(toInt(value));
    case dispRow:
        return setRow(toInt(value));
    case dispCol:
        return setCol(toInt(value));
    case dispScrollBars:
        return setScrollBars(toInt(value));
    case dispTextMatrix:
        if (index.size() != 2)
            vb::raise(vb::errArgumentNotOptional);
        return setTextMatrix(toInt(index[0]), toInt(index[1]), value.toString());
    case dispColWidth:
        if (index.size() != 1)
            vb::raise(vb::errArgumentNotOptional);
        return setColWidth(toInt(index[0]), toInt(value));
    default:
        vb::raise(vb::errObjectDoesNotSupport);
    }
}

} // namespace grid
