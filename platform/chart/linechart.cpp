#include "platform/chart/linechart.h"

#include "platform/vb/array.h"
#include "platform/vb/error.h"
#include "platform/vb/runtime.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QFontMetrics>
#include <QGraphicsLayout>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPen>
#include <QTimer>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

namespace chart {

namespace {

// Points per pixel column of the plot, beyond which the drawing keeps only what the
// pixels can show.
constexpr int kPointsPerColumn = 4;

QColor fromRgbLong(int rgb) {
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

Qt::PenStyle qtStyle(int penStyle) {
    switch (penStyle) {
    case PenDashed:
        return Qt::DashLine;
    case PenDotted:
        return Qt::DotLine;
    case PenDashDot:
        return Qt::DashDotLine;
    case PenDashDotDot:
        return Qt::DashDotDotLine;
    default:
        return Qt::SolidLine;
    }
}

double numberOf(const QString& text) {
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(d) ? d : 0.0;
}

// What numberOf(vb::CStr(value)) gives, without the text.
double numberOfValue(double value) {
    const double d = vb::CStrAsDouble(value);
    return std::isfinite(d) ? d : 0.0;
}

// Where the rows of the plot's pixel columns begin, with the number of rows at the
// end; empty while there are at most kPointsPerColumn rows to a pixel column. The x
// axis runs from -0.5 to rows - 0.5, so row i is drawn at the x below, which falls in
// the pixel column that starts at its whole part.
std::vector<std::int64_t> columnStarts(std::int64_t rows, const QRectF& plot) {
    const double step = plot.width() / static_cast<double>(rows);
    const auto columnOf = [&](std::int64_t i) {
        return std::floor(plot.left() + (static_cast<double>(i) + 0.5) * step);
    };
    std::vector<std::int64_t> starts;
    if (static_cast<double>(rows) <= kPointsPerColumn * std::max(1.0, columnOf(rows - 1) - columnOf(0) + 1))
        return starts;
    double column = columnOf(0);
    starts.push_back(0);
    for (std::int64_t i = 1; i < rows; ++i)
        if (const double c = columnOf(i); c != column) {
            starts.push_back(i);
            column = c;
        }
    starts.push_back(rows);
    return starts;
}

// The points of a column as drawn on the plot. While there are at most
// kPointsPerColumn rows to a pixel column of the plot every point is drawn; beyond
// that each pixel column gets the first, the lowest, the highest and the last of the
// points that fall in it, in their order: the line spans the same heights in every
// column and joins the columns as before, and the drawing costs the width of the plot
// instead of the number of rows.
QList<QPointF> drawnPoints(const std::vector<double>& v, const std::vector<std::int64_t>& starts) {
    QList<QPointF> pts;
    const auto point = [&](std::int64_t i) {
        return QPointF(static_cast<double>(i), v[static_cast<size_t>(i)]);
    };
    if (starts.empty()) {
        pts.reserve(static_cast<qsizetype>(v.size()));
        for (size_t i = 0; i < v.size(); ++i)
            pts.append(point(static_cast<std::int64_t>(i)));
        return pts;
    }
    pts.reserve(static_cast<qsizetype>(kPointsPerColumn * (starts.size() - 1)));
    for (size_t c = 0; c + 1 < starts.size(); ++c) {
        const std::int64_t first = starts[c], last = starts[c + 1] - 1;
        std::int64_t low = first, high = first;
        for (std::int64_t i = first + 1; i <= last; ++i) {
            if (v[static_cast<size_t>(i)] < v[static_cast<size_t>(low)])
                low = i;
            if (v[static_cast<size_t>(i)] > v[static_cast<size_t>(high)])
                high = i;
        }
        const std::int64_t kept[] = {first, std::min(low, high), std::max(low, high), last};
        for (size_t k = 0; k < 4; ++k)
            if (k == 0 || kept[k] != kept[k - 1])
                pts.append(point(kept[k]));
    }
    return pts;
}

// A label with each control character made a blank, as the axis shows it.
QString blanked(QString label) {
    for (qsizetype i = 0; i < label.size(); ++i)
        if (label.at(i).category() == QChar::Other_Control)
            label[i] = QLatin1Char(' ');
    return label;
}

// The axis reads its labels as rich text: escaped, each character of a label shows as
// itself and measures as it shows.
QString axisText(const QString& label) {
    return blanked(label).toHtmlEscaped();
}

// The font in which the characters of a script are drawn one at a time, without
// shaping, and still show as they should: 0 for the common characters and Latin, which
// share one, others for the simple scripts of their own, -1 for the rest.
int simpleScript(QChar::Script script) {
    switch (script) {
    case QChar::Script_Common:
    case QChar::Script_Latin:
        return 0;
    case QChar::Script_Greek:
        return 1;
    case QChar::Script_Cyrillic:
        return 2;
    case QChar::Script_Armenian:
        return 3;
    case QChar::Script_Georgian:
        return 4;
    case QChar::Script_Hiragana:
        return 5;
    case QChar::Script_Katakana:
        return 6;
    case QChar::Script_Bopomofo:
        return 7;
    case QChar::Script_Han:
        return 8;
    default:
        return -1;
    }
}
constexpr int kSimpleScripts = 9;

} // namespace

// The widths of labels without laying out every label. While every label is of plain
// characters (letters, digits, signs and blanks of the simple scripts in the basic
// plane) the axis draws them in a font without kerning or optional shaping, in which a
// label is as wide as the sum of its characters' advances, each measured once for the
// font. A label of anything else (combining marks, format characters, characters
// beyond the basic plane, scripts that are shaped) is drawn in the chart's own font
// with everything it does, and then the labels that may be the widest are measured
// whole in it (wholeWidest).
class LineChart::LabelWidths {
public:
    explicit LabelWidths(const QFont& font)
        : shaped_(font), plain_(withoutShaping(font)), shapedMetrics_(font), shapedMetricsF_(font),
          plainMetrics_(plain_) {
        for (char16_t u = 0; u < basic_.size(); ++u)
            basic_[u] = glyph(u).advance;
    }

    // The width in pixels of the widest label, or of one wider than the given most
    // where there is one, and the font to draw the labels in.
    std::pair<int, QFont> widest(const QStringList& labels, int most) {
        std::int64_t widest = 0;
        for (const QString& label : labels) {
            const auto* const text = reinterpret_cast<const char16_t*>(label.constData());
            const qsizetype n = label.size();
            // Most labels are of basic Latin: summed from a flat table in the same pass
            // that finds whether they are.
            char16_t any = 0;
            std::int64_t sum = 0;
            for (qsizetype i = 0; i < n; ++i) {
                any |= text[i];
                sum += basic_[text[i] & 0x7F];
            }
            if (any >= basic_.size())
                sum = sumOf(text, n);
            if (sum < 0)
                return {wholeWidest(labels, most), shaped_};
            widest = std::max(widest, sum);
        }
        // Rounded as the font rounds a text's advance.
        return {static_cast<int>(std::min<std::int64_t>((widest + 32) >> 6, std::numeric_limits<int>::max())),
                plain_};
    }

private:
    static QFont withoutShaping(QFont font) {
        font.setKerning(false);
        font.setStyleStrategy(QFont::PreferNoShaping);
        return font;
    }

    // Advances are in 64ths of a pixel, the unit the font gives them in.
    static constexpr std::int32_t kUnmeasured = -1;
    static constexpr std::int32_t kOther = -2;
    struct Glyph {
        std::int32_t advance = kUnmeasured; // in the font of its own script
        std::int8_t script = -1;            // simpleScript(), -1 for a character not plain
        bool weak = false;                  // drawn in the font of the run it stands in
    };

    // Laying out a text costs microseconds, too much for every label of a long axis.
    // Each label is first estimated from its characters' advances in the chart's font,
    // and the labels are laid out from the largest estimate down, until none left can
    // be wider than the widest found: a laid-out label is taken to be at most a
    // quarter and a few pixels wider than its estimate (kerning, joined letters; marks
    // are estimated as wide as the circle drawn for one standing alone). Where
    // kLaidOutMost labels leave that open, the widest is that bound of the next one,
    // which only spaces the labels further apart. Where one label is found wider than
    // the most, the others need not be measured.
    int wholeWidest(const QStringList& labels, int most) {
        std::vector<std::pair<std::int64_t, qsizetype>> byEstimate;
        byEstimate.reserve(static_cast<size_t>(labels.size()));
        for (qsizetype i = 0; i < labels.size(); ++i)
            byEstimate.emplace_back(estimate(labels[i]), i);
        const size_t laidOutMost = std::min(byEstimate.size(), kLaidOutMost);
        const auto larger = [](const auto& a, const auto& b) { return a.first > b.first; };
        const auto firstLeft = byEstimate.begin() + static_cast<std::ptrdiff_t>(laidOutMost);
        // The next one's estimate is the largest left beside the first laidOutMost.
        std::nth_element(byEstimate.begin(), firstLeft, byEstimate.end(), larger);
        std::sort(byEstimate.begin(), firstLeft, larger);
        int widest = 0;
        for (size_t k = 0; k < byEstimate.size(); ++k) {
            const std::int64_t bound = (byEstimate[k].first * 5 / 4 + 63) / 64 + kLaidOutSlack;
            if (widest >= bound)
                break;
            if (k == laidOutMost)
                return static_cast<int>(std::min<std::int64_t>(bound, std::numeric_limits<int>::max()));
            widest =
                std::max(widest, shapedMetrics_.horizontalAdvance(blanked(labels[byEstimate[k].second])));
            if (widest > most)
                break;
        }
        return widest;
    }

    // A label's advances in the chart's own font, each character measured once, in
    // 64ths of a pixel.
    std::int64_t estimate(const QString& label) {
        if (!shapedBasic_)
            shapedBasic_ = unmeasuredTable();
        const auto* const text = reinterpret_cast<const char16_t*>(label.constData());
        const qsizetype n = label.size();
        std::int64_t sum = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t u = text[i];
            if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(text[i + 1])) {
                const char32_t c = QChar::surrogateToUcs4(u, text[i + 1]);
                auto it = shapedBeyond_.find(c);
                if (it == shapedBeyond_.end())
                    it = shapedBeyond_.emplace(c, shapedAdvance(c)).first;
                sum += it->second;
                ++i;
                continue;
            }
            std::int32_t& a = shapedBasic_[u];
            if (a == kUnmeasured)
                a = shapedAdvance(drawn(u).unicode());
            sum += a;
        }
        return sum;
    }

    std::int32_t shapedAdvance(char32_t c) const {
        const QString text = QString::fromUcs4(&c, 1);
        double advance = shapedMetricsF_.horizontalAdvance(text);
        switch (QChar::category(c)) {
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
            advance = std::max(advance, shapedMetricsF_.horizontalAdvance(QChar(0x25CC)));
            break;
        default:
            break;
        }
        return static_cast<std::int32_t>(std::lround(std::max(0.0, advance) * 64));
    }

    // The sum for any characters, or -1 where one of them is not plain. The text is
    // drawn in runs of one script, as the text engine splits it: common characters
    // (blanks, digits, signs) belong to the run they stand in, or to the first run when
    // they lead, and are drawn in its script's font.
    std::int64_t sumOf(const char16_t* text, qsizetype n) {
        int script = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const Glyph& g = glyph(text[i]);
            if (g.script < 0)
                return -1;
            if (!g.weak) {
                script = g.script;
                probes_[static_cast<size_t>(script)] = text[i];
                break;
            }
        }
        const std::int32_t* run = runTable(script);
        std::int64_t sum = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t u = text[i];
            std::int32_t a = run[u];
            if (a < 0) {
                if (a == kUnmeasured)
                    a = measureInRun(script, u);
                if (a == kOther) {
                    // Not plain, or a character of another script, which begins a run.
                    const Glyph& g = glyph(u);
                    if (g.script < 0)
                        return -1;
                    script = g.script;
                    probes_[static_cast<size_t>(script)] = u;
                    run = runTable(script);
                    a = g.advance;
                }
            }
            sum += a;
        }
        return sum;
    }

    // The advances of the characters in a run of a script, by character: kUnmeasured
    // until met, kOther for those not plain or of another script.
    std::int32_t* runTable(int script) {
        auto& table = runs_[static_cast<size_t>(script)];
        if (!table)
            table = unmeasuredTable();
        return table.get();
    }

    // A table of an advance for every character of the basic plane, none measured yet.
    static std::unique_ptr<std::int32_t[]> unmeasuredTable() {
        auto table = std::make_unique<std::int32_t[]>(0x10000);
        std::fill_n(table.get(), 0x10000, kUnmeasured);
        return table;
    }

    std::int32_t measureInRun(int script, char16_t u) {
        const Glyph& g = glyph(u);
        return runs_[static_cast<size_t>(script)][u] = g.script < 0 || (!g.weak && g.script != script)
                                                           ? kOther
                                                       : g.weak && script != 0 ? weakAdvance(script, u)
                                                                               : g.advance;
    }

    const Glyph& glyph(char16_t u) {
        auto& page = glyphs_[u >> 8];
        if (!page)
            page = std::make_unique<std::array<Glyph, 256>>();
        Glyph& g = (*page)[u & 0xFF];
        if (g.advance != kUnmeasured)
            return g;
        const QChar ch = drawn(u);
        switch (ch.category()) {
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Other_PrivateUse:
        case QChar::Other_NotAssigned:
            g.script = -1;
            break;
        default:
            g.script = ch == QChar::ObjectReplacementCharacter
                           ? -1
                           : static_cast<std::int8_t>(simpleScript(ch.script()));
        }
        g.weak = ch.script() == QChar::Script_Common;
        g.advance = g.script < 0
                        ? 0
                        : static_cast<std::int32_t>(std::lround(plainMetrics_.horizontalAdvance(ch) * 64));
        return g;
    }

    // The advance of a common character drawn in the font of another script: what it
    // adds to a character of that script.
    std::int32_t weakAdvance(int script, char16_t u) {
        const QString probe(QChar{probes_[static_cast<size_t>(script)]});
        return static_cast<std::int32_t>(std::lround(
            (plainMetrics_.horizontalAdvance(probe + drawn(u)) - plainMetrics_.horizontalAdvance(probe)) *
            64));
    }

    // A control character is drawn as a blank.
    static QChar drawn(char16_t u) {
        return QChar(u).category() == QChar::Other_Control ? QChar(u' ') : QChar(u);
    }

    // Labels laid out whole at the most, and the pixels beyond a quarter of its estimate
    // a label is taken to reach at the most.
    static constexpr size_t kLaidOutMost = 1024;
    static constexpr std::int64_t kLaidOutSlack = 4;

    QFont shaped_, plain_;
    QFontMetrics shapedMetrics_;
    QFontMetricsF shapedMetricsF_;
    // The characters' advances in the chart's own font: of the basic plane by
    // character, of the others as met.
    std::unique_ptr<std::int32_t[]> shapedBasic_;
    std::unordered_map<char32_t, std::int32_t> shapedBeyond_;
    QFontMetricsF plainMetrics_;
    std::array<std::unique_ptr<std::array<Glyph, 256>>, 256> glyphs_; // by page of 256
    // Per script met, the advances of characters in a run of it.
    std::array<std::unique_ptr<std::int32_t[]>, kSimpleScripts> runs_;
    std::array<char16_t, kSimpleScripts> probes_{}; // a character of each script met
    std::array<std::int32_t, 128> basic_{};
};

LineChart::LineChart(QWidget* parent) : QWidget(parent) {
    chart_ = new QChart();
    chart_->legend()->setVisible(showLegend_);
    chart_->setMargins(QMargins(2, 2, 2, 2));
    axisX_ = new QCategoryAxis();
    axisX_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axisY_ = new QValueAxis();
    chart_->addAxis(axisX_, Qt::AlignBottom);
    chart_->addAxis(axisY_, Qt::AlignLeft);
    labelWidths_ = std::make_unique<LabelWidths>(axisX_->labelsFont());
    view_ = new QChartView(chart_, this);
    view_->setRenderHint(QPainter::Antialiasing, false);
    view_->setGeometry(rect());
    setColumnCount(1);
    setRowCount(1);
}

LineChart::~LineChart() = default;

void LineChart::resizeEvent(QResizeEvent*) {
    view_->setGeometry(rect());
    touch(); // the number of labels that fit changes with the width
}

void LineChart::touch() {
    dirty_ = true;
    if (!scheduled_) {
        scheduled_ = true;
        QTimer::singleShot(0, this, [this] {
            scheduled_ = false;
            sync();
        });
    }
}

void LineChart::setColumnCount(int n) {
    if (n < 1)
        vb::raise(vb::errInvalidPropertyValue);
    columns_ = n;
    cells_.resize(static_cast<size_t>(n));
    for (auto& c : cells_)
        c.resize(static_cast<size_t>(rows_));
    numbers_.resize(static_cast<size_t>(n), std::vector<double>(static_cast<size_t>(rows_), 0.0));
    series_.resize(static_cast<size_t>(n));
    column_ = std::min(column_, n);
    while (static_cast<int>(lines_.size()) < n) {
        auto* s = new QLineSeries();
        chart_->addSeries(s);
        s->attachAxis(axisX_);
        s->attachAxis(axisY_);
        lines_.push_back(s);
    }
    while (static_cast<int>(lines_.size()) > n) {
        chart_->removeSeries(lines_.back());
        delete lines_.back();
        lines_.pop_back();
    }
    touch();
}

void LineChart::setRowCount(int n) {
    if (n < 1)
        vb::raise(vb::errInvalidPropertyValue);
    // The grid is one block of the platform's memory, with room for a text per cell.
    vb::CheckBlock(static_cast<std::int64_t>(n) * columns_, sizeof(QString));
    rows_ = n;
    for (auto& c : cells_)
        c.resize(static_cast<size_t>(n));
    for (auto& c : numbers_)
        c.resize(static_cast<size_t>(n), 0.0);
    while (labels_.size() < n)
        labels_.append(QString());
    while (labels_.size() > n)
        labels_.removeLast();
    row_ = std::min(row_, n);
    touch();
}

void LineChart::setColumn(int c) {
    if (c < 1 || c > columns_)
        vb::raise(vb::errInvalidPropertyValue);
    column_ = c;
}

void LineChart::setRow(int r) {
    if (r < 1 || r > rows_)
        vb::raise(vb::errInvalidPropertyValue);
    row_ = r;
}

void LineChart::Column::resize(size_t rows) {
    kinds.resize(rows, Cell::Empty);
    values.resize(rows, 0.0);
    if (!texts.empty())
        texts.resize(rows);
}

QString LineChart::cellTextAt(size_t row, size_t column) const {
    const Column& c = cells_[column];
    switch (c.kinds[row]) {
    case Cell::Text:
        return c.texts[row];
    case Cell::Number:
        return vb::CStr(c.values[row]);
    default:
        return QString();
    }
}

QString LineChart::data() const {
    return cellTextAt(static_cast<size_t>(row_ - 1), static_cast<size_t>(column_ - 1));
}

void LineChart::setData(const QString& text) {
    const auto r = static_cast<size_t>(row_ - 1);
    Column& c = cells_[static_cast<size_t>(column_ - 1)];
    // A host that writes a whole window again mostly writes what is there already.
    if (c.kinds[r] == Cell::Empty ? text.isNull()
                                  : c.kinds[r] == Cell::Text && c.texts[r] == text && !text.isNull())
        return;
    if (c.texts.empty())
        c.texts.resize(c.kinds.size());
    c.kinds[r] = text.isNull() ? Cell::Empty : Cell::Text;
    c.texts[r] = text;
    numbers_[static_cast<size_t>(column_ - 1)][r] = numberOf(text);
    touch();
}

void LineChart::setValue(double value) {
    const auto r = static_cast<size_t>(row_ - 1);
    Column& c = cells_[static_cast<size_t>(column_ - 1)];
    // Equal values have one text (0 and -0 both read "0").
    if (c.kinds[r] == Cell::Number && c.values[r] == value)
        return;
    c.kinds[r] = Cell::Number;
    c.values[r] = value;
    if (!c.texts.empty())
        c.texts[r] = QString();
    numbers_[static_cast<size_t>(column_ - 1)][r] = numberOfValue(value);
    touch();
}

QString LineChart::rowLabel() const {
    return labels_[row_ - 1];
}

void LineChart::setRowLabel(const QString& text) {
    labels_[row_ - 1] = text;
    touch();
}

void LineChart::setShowLegend(bool on) {
    showLegend_ = on;
    chart_->legend()->setVisible(on);
}

void LineChart::setAxisTitle(int axis, const QString& text) {
    titles_[axis == AxisY ? 1 : 0] = text;
    (axis == AxisY ? static_cast<QAbstractAxis*>(axisY_) : static_cast<QAbstractAxis*>(axisX_))
        ->setTitleText(text);
}

LineChart::Series& LineChart::series(int s) {
    if (s < 1 || s > columns_)
        vb::raise(vb::errSubscriptOutOfRange);
    return series_[static_cast<size_t>(s - 1)];
}

const LineChart::Series& LineChart::series(int s) const {
    if (s < 1 || s > columns_)
        vb::raise(vb::errSubscriptOutOfRange);
    return series_[static_cast<size_t>(s - 1)];
}

int LineChart::kindIndex(int kind) {
    switch (kind) {
    case StatsMinimum:
        return 0;
    case StatsMaximum:
        return 1;
    case StatsMean:
        return 2;
    case StatsStddev:
        return 3;
    case StatsRegression:
        return 4;
    default:
        vb::raise(vb::errInvalidPropertyValue);
    }
}

bool LineChart::seriesShown(int s) const {
    return series(s).shown;
}
void LineChart::setSeriesShown(int s, bool shown) {
    series(s).shown = shown;
    touch();
}
int LineChart::penColor(int s) const {
    return series(s).color;
}
void LineChart::setPenColor(int s, int rgb) {
    series(s).color = rgb;
    touch();
}
int LineChart::statFlags(int s) const {
    return series(s).flags;
}
void LineChart::setStatFlags(int s, int flags) {
    series(s).flags = flags;
    touch();
}
int LineChart::statStyle(int s, int kind) const {
    return series(s).styles[static_cast<size_t>(kindIndex(kind))];
}
void LineChart::setStatStyle(int s, int kind, int penStyle) {
    series(s).styles[static_cast<size_t>(kindIndex(kind))] = penStyle;
    touch();
}

QString LineChart::cellText(int row, int column) const {
    if (row < 1 || row > rows_ || column < 1 || column > columns_)
        vb::raise(vb::errSubscriptOutOfRange);
    return cellTextAt(static_cast<size_t>(row - 1), static_cast<size_t>(column - 1));
}

double LineChart::cellValue(int row, int column) const {
    if (row < 1 || row > rows_ || column < 1 || column > columns_)
        vb::raise(vb::errSubscriptOutOfRange);
    return numbers_[static_cast<size_t>(column - 1)][static_cast<size_t>(row - 1)];
}

std::vector<double> LineChart::columnValues(int column) const {
    if (column < 1 || column > columns_)
        vb::raise(vb::errSubscriptOutOfRange);
    return numbers_[static_cast<size_t>(column - 1)];
}

QStringList LineChart::rowLabels() const {
    return labels_;
}

std::vector<StatLine> LineChart::statLines() const {
    return statLines_;
}

void LineChart::rebuildStatLines() {
    statLines_.clear();
    const double x0 = 0.0;
    const double x1 = rows_ - 1;
    for (int c = 1; c <= columns_; ++c) {
        const Series& s = series_[static_cast<size_t>(c - 1)];
        if (!s.shown || s.flags == 0)
            continue;
        const std::vector<double>& v = numbers_[static_cast<size_t>(c - 1)];
        const double n = static_cast<double>(v.size());
        double mn = std::numeric_limits<double>::max(), mx = std::numeric_limits<double>::lowest();
        double sum = 0;
        for (double d : v) {
            mn = std::min(mn, d);
            mx = std::max(mx, d);
            sum += d;
        }
        const double mean = sum / n;
        double sq = 0;
        for (double d : v)
            sq += (d - mean) * (d - mean);
        const double sd = v.size() > 1 ? std::sqrt(sq / (n - 1)) : 0.0;
        auto add = [&](int kind, double ya, double yb) {
            statLines_.push_back(
                {c, kind, s.styles[static_cast<size_t>(kindIndex(kind))], QLineF(x0, ya, x1, yb)});
        };
        if (s.flags & StatsMinimum)
            add(StatsMinimum, mn, mn);
        if (s.flags & StatsMaximum)
            add(StatsMaximum, mx, mx);
        if (s.flags & StatsMean)
            add(StatsMean, mean, mean);
        if (s.flags & StatsStddev) {
            add(StatsStddev, mean + sd, mean + sd);
            add(StatsStddev, mean - sd, mean - sd);
        }
        if (s.flags & StatsRegression) {
            // Least squares over x = 0 .. rows - 1.
            double sx = 0, sxx = 0, sxy = 0;
            for (size_t i = 0; i < v.size(); ++i) {
                const double x = static_cast<double>(i);
                sx += x;
                sxx += x * x;
                sxy += x * v[i];
            }
            const double den = n * sxx - sx * sx;
            const double b = den != 0 ? (n * sxy - sx * sum) / den : 0.0;
            const double a = (sum - b * sx) / n;
            add(StatsRegression, a + b * x0, a + b * x1);
        }
    }
}

void LineChart::sync() {
    if (!dirty_)
        return;
    dirty_ = false;
    rebuildStatLines();

    double lo = std::numeric_limits<double>::max(), hi = std::numeric_limits<double>::lowest();
    for (int c = 1; c <= columns_; ++c) {
        const Series& s = series_[static_cast<size_t>(c - 1)];
        QLineSeries* line = lines_[static_cast<size_t>(c - 1)];
        QPen pen(fromRgbLong(s.color));
        pen.setWidth(1);
        line->setPen(pen);
        line->setVisible(s.shown);
        if (s.shown) {
            // Kept in locals, the bounds of a long column are found a few values at a time.
            double low = lo, high = hi;
            for (double y : numbers_[static_cast<size_t>(c - 1)]) {
                low = y < low ? y : low;
                high = high < y ? y : high;
            }
            lo = low;
            hi = high;
        }
    }

    for (QLineSeries* s : statSeries_) {
        chart_->removeSeries(s);
        delete s;
    }
    statSeries_.clear();
    for (const StatLine& l : statLines_) {
        auto* s = new QLineSeries();
        QPen pen(fromRgbLong(series_[static_cast<size_t>(l.series - 1)].color));
        pen.setStyle(qtStyle(l.penStyle));
        s->setPen(pen);
        s->append(l.line.p1());
        s->append(l.line.p2());
        chart_->addSeries(s);
        s->attachAxis(axisX_);
        s->attachAxis(axisY_);
        statSeries_.push_back(s);
        lo = std::min({lo, l.line.y1(), l.line.y2()});
        hi = std::max({hi, l.line.y1(), l.line.y2()});
    }
    // Only the data series have legend entries.
    for (QLineSeries* s : statSeries_)
        for (auto* m : chart_->legend()->markers(s))
            m->setVisible(false);

    if (lo > hi) {
        lo = 0;
        hi = 1;
    } else if (lo == hi) {
        lo -= 1;
        hi += 1;
    } else {
        const double pad = (hi - lo) * 0.05;
        lo -= pad;
        hi += pad;
    }
    axisY_->setRange(lo, hi);

    // Labels are shown whole and spaced by the widest. One wider than half the chart
    // cannot be shown whole beside a plot: the labels then get the room of one that
    // can, and the axis shortens those longer.
    const int most = std::max(0, width() / 2);
    const auto [widest, font] = labelWidths_->widest(labels_, most);
    if (axisX_->labelsFont() != font)
        axisX_->setLabelsFont(font);
    const int room = std::min(widest, most);
    axisX_->setTruncateLabels(widest > room);
    const QRectF plot = placePlot(room);

    // A hidden series draws nothing, so it is given no points.
    const std::vector<std::int64_t> starts = columnStarts(rows_, plot);
    for (int c = 1; c <= columns_; ++c) {
        QLineSeries* line = lines_[static_cast<size_t>(c - 1)];
        if (series_[static_cast<size_t>(c - 1)].shown)
            line->replace(drawnPoints(numbers_[static_cast<size_t>(c - 1)], starts));
        else if (line->count() > 0)
            line->clear();
    }
    labelAxis(plot, room);
}

QRectF LineChart::placePlot(int labelWidth) {
    // A chart not shown yet has not been given the widget's size by its view.
    if (chart_->size() != QSizeF(size()))
        chart_->resize(QSizeF(size()));
    // The labels go first: they are placed afresh on the plot, and laying out the old
    // ones would only cost time.
    for (const QString& l : axisX_->categoriesLabels())
        axisX_->remove(l);
    // The last label sits on the last point, near the right edge: leave room for its
    // right half so the chart does not shorten it. (A first label reaching past the
    // left axis is not drawn by the chart at all.)
    chart_->setMargins(QMargins(2, 2, 2 + labelWidth / 2, 2));
    // The plot's size follows from the margins and the axes only once laid out.
    chart_->layout()->activate();
    return chart_->plotArea();
}

void LineChart::labelAxis(const QRectF& plot, int labelWidth) {
    // One category per labelled point, its label on the point. Where the rows are too
    // many for the width, only every n-th point is labelled, n such that labels as wide
    // as the widest lie a gap apart. Category labels must be unique: repeated texts get
    // zero-width spaces appended.
    const std::int64_t spacing = std::int64_t{labelWidth} + 30;
    const int plotWidth = std::max(1, static_cast<int>(plot.width()));
    const int every =
        static_cast<int>(std::clamp<std::int64_t>((rows_ * spacing + plotWidth - 1) / plotWidth, 1, rows_));
    QStringList used;
    for (int r = 1; r <= rows_; r += every) {
        QString l = axisText(labels_[r - 1]);
        while (used.contains(l))
            l += QChar(0x200B);
        used.append(l);
        axisX_->append(l, r - 1);
    }
    axisX_->setStartValue(-0.5);
    axisX_->setRange(-0.5, rows_ - 0.5);
}

} // namespace chart
