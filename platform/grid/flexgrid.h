#pragma once
// FlexGrid: a grid of text cells with fixed (header) rows and columns at the top and
// left, a current cell (Row, Col) and column widths in twips. Programs set it up
// late-bound, by dispatch identifier, like the platform's flex grid control; the
// typed members do the same for code of our own. Built on QTableWidget: Qt's own
// headers are hidden and the fixed cells are ordinary cells drawn as headers.
#include "platform/export.h"

#include <QTableWidget>
#include <QVariant>
#include <functional>

namespace grid {

class PLATFORM_API FlexGrid : public QTableWidget {
public:
    // Dispatch identifiers of the grid's properties.
    enum DispId : int {
        dispText = 0, // the current cell's text
        dispRows = 4,
        dispCols = 5,
        dispFixedRows = 6,
        dispFixedCols = 7,
        dispRow = 10,
        dispCol = 11,
        dispTextMatrix = 37, // indexed by row and column
        dispScrollBars = 52, // 0 none, 1 horizontal, 2 vertical, 3 both
        dispColWidth = 57,   // indexed by column, twips
    };
    static constexpr int kTwipsPerPixel = 15;

    explicit FlexGrid(QWidget* parent = nullptr);

    int rows() const { return rowCount(); }
    void setRows(int n);
    int cols() const { return columnCount(); }
    void setCols(int n);
    int fixedRows() const { return fixedRows_; }
    void setFixedRows(int n);
    int fixedCols() const { return fixedCols_; }
    void setFixedCols(int n);
    int row() const { return row_; }
    void setRow(int r);
    int col() const { return col_; }
    void setCol(int c);
    QString text() const { return textMatrix(row_, col_); }
    void setText(const QString& s) { setTextMatrix(row_, col_, s); }
    QString textMatrix(int r, int c) const;
    void setTextMatrix(int r, int c, const QString& s);
    int colWidth(int c) const;
    void setColWidth(int c, int twips);
    int scrollBars() const { return scrollBars_; }
    void setScrollBars(int mode);

    // Late-bound access; an unknown identifier raises "object doesn't support this
    // property or method" (438), a bad value "invalid property value" (380).
    QVariant getProperty(int dispid, const QVariantList& index = {}) const;
    void setProperty(int dispid, const QVariant& value, const QVariantList& index = {});

    // Clicking a cell that is not fixed makes it the current cell, then calls onClick;
    // a double-click calls onDblClick.
    std::function<void()> onClick;
    std::function<void()> onDblClick;

private:
    QTableWidgetItem* cell(int r, int c);
    void styleCells();
    void checkCell(int r, int c) const;

    int fixedRows_ = 1;
    int fixedCols_ = 1;
    int row_ = 1;
    int col_ = 1;
    int scrollBars_ = 3;
};

} // namespace grid
