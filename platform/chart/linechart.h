#pragma once
// A line chart component: a grid of rows (the points) by columns (the series)
// of numeric cells that are set one at a time through a current row and column,
// a label per row, axis titles, and per series a shown switch, a pen colour and
// statistics lines (minimum, maximum, mean, standard deviation, regression). It
// draws with Qt Charts and keeps everything it was told in a model that can be
// read back.
#include "platform/export.h"

#include <QLineF>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <memory>
#include <vector>

class QChart;
class QChartView;
class QLineSeries;
class QCategoryAxis;
class QValueAxis;

namespace chart {

// Statistics-line kinds (bits of a series' statistics flag word).
enum StatsKind : int {
    StatsMinimum = 1,
    StatsMaximum = 2,
    StatsMean = 4,
    StatsStddev = 8,
    StatsRegression = 16
};
// Pen styles: 1 solid, 2 dashed, 3 dotted, 4 dash-dot, 5 dash-dot-dot.
enum PenStyle : int { PenSolid = 1, PenDashed = 2, PenDotted = 3, PenDashDot = 4, PenDashDotDot = 5 };
enum Axis : int { AxisX = 0, AxisY = 1 };
// Chart types: 3 is the two-dimensional line chart, the only one drawn.
enum ChartType : int { ChartLine2d = 3 };

// One drawn statistics line, in chart coordinates (x = row - 1, y = value).
struct StatLine {
    int series;
    int kind;
    int penStyle;
    QLineF line;
};

class PLATFORM_API LineChart : public QWidget {
public:
    explicit LineChart(QWidget* parent = nullptr);
    ~LineChart() override;

    // ---- The grid (rows and columns count from 1)
    // -------------------------------
    int columnCount() const { return columns_; }
    void setColumnCount(int n);
    int rowCount() const { return rows_; }
    void setRowCount(int n);
    int column() const { return column_; }
    void setColumn(int c);
    int row() const { return row_; }
    void setRow(int r);
    // The current cell's data as text; text that does not read as a number is 0.
    QString data() const;
    void setData(const QString& text);
    // The current cell's data as a number: the cell holds the text vb::CStr makes of
    // it, made only when it is read, and is drawn as that text reads.
    void setValue(double value);
    // The current row's label.
    QString rowLabel() const;
    void setRowLabel(const QString& text);

    // Settings kept as given.
    int columnLabelCount = 1;
    int columnLabelIndex = 1;
    int rowLabelCount = 1;
    int rowLabelIndex = 1;
    bool randomFill = false;
    int chartType() const { return chartType_; }
    void setChartType(int type) { chartType_ = type; }
    bool showLegend() const { return showLegend_; }
    void setShowLegend(bool on);

    QString axisTitle(int axis) const { return titles_[axis == AxisY ? 1 : 0]; }
    void setAxisTitle(int axis, const QString& text);

    // ---- Series (1 to columnCount)
    // ----------------------------------------------
    bool seriesShown(int series) const;
    void setSeriesShown(int series, bool shown);
    // VB RGB Long: red + 256 * green + 65536 * blue.
    int penColor(int series) const;
    void setPenColor(int series, int rgb);
    int statFlags(int series) const;
    void setStatFlags(int series, int flags);
    // kind is one StatsKind bit.
    int statStyle(int series, int kind) const;
    void setStatStyle(int series, int kind, int penStyle);

    // ---- Read back
    // ----------------------------------------------------------------
    QString cellText(int row, int column) const;
    double cellValue(int row, int column) const;
    // The values of one column over all rows.
    std::vector<double> columnValues(int column) const;
    QStringList rowLabels() const;
    // The statistics lines as drawn (after sync), for shown series only.
    std::vector<StatLine> statLines() const;
    // Brings the drawing up to date with the model now (it also happens by itself
    // once control returns to the event loop).
    void sync();
    QChart* qchart() const { return chart_; }
    QChartView* view() const { return view_; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    struct Series {
        bool shown = true;
        int color = 0;
        int flags = 0;
        std::array<int, 5> styles{PenSolid, PenSolid, PenSolid, PenSolid, PenSolid};
    };
    static int kindIndex(int kind);
    Series& series(int s);
    const Series& series(int s) const;
    void touch();
    void rebuildStatLines();
    // Sizes the plot so that labels as wide as the given width fit beside it, and
    // returns its area.
    QRectF placePlot(int labelWidth);
    void labelAxis(const QRectF& plot, int labelWidth);

    int columns_ = 1;
    int rows_ = 1;
    int column_ = 1;
    int row_ = 1;
    int chartType_ = ChartLine2d;
    bool showLegend_ = true;
    std::array<QString, 2> titles_;
    // The cells of one column, by row - 1. A cell holds a text, or a number whose text
    // is made when it is read.
    enum class Cell : unsigned char { Empty, Text, Number };
    struct Column {
        std::vector<Cell> kinds;
        std::vector<double> values; // a Number cell's value
        std::vector<QString> texts; // Text cells: empty until the column holds one
        void resize(size_t rows);
    };
    QString cellTextAt(size_t row, size_t column) const;
    std::vector<Column> cells_; // [column - 1]
    // The cells' numbers by column ([column - 1][row - 1]), read once when a cell is
    // set rather than at every drawing.
    std::vector<std::vector<double>> numbers_;
    QStringList labels_;
    std::vector<Series> series_;
    std::vector<StatLine> statLines_;
    class LabelWidths;
    std::unique_ptr<LabelWidths> labelWidths_;

    QChartView* view_ = nullptr;
    QChart* chart_ = nullptr;
    QCategoryAxis* axisX_ = nullptr;
    QValueAxis* axisY_ = nullptr;
    std::vector<QLineSeries*> lines_;
    std::vector<QLineSeries*> statSeries_;
    bool dirty_ = false;
    bool scheduled_ = false;
};

} // namespace chart
