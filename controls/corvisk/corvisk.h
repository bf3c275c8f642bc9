#pragma once
// Corvisk: a chart of up to ten numeric series as lines over a common x axis of
// dates or texts, with a legend of check boxes, four navigation buttons, statistics
// lines, window capture and printing.
//
// This is the control itself; the dispatch layer turns a host's calls into these
// members.
#include "controls/corvisk/holidaylink.h"
#include "platform/capture/picture.h"
#include "platform/vb/runtime.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QLabel;
class QFrame;
class QPushButton;

namespace chart {
class LineChart;
}

namespace corvisk {

// enumCHStats
enum CHStats : int {
    VtChStatsMinimum = 1,
    VtChStatsMaximum = 2,
    VtChStatsMean = 4,
    VtChStatsStddev = 8,
    VtChStatsRegression = 16
};
// enumShowWeekdays
enum ShowWeekdays : int {
    SWMonday = 1,
    SWTuesday = 2,
    SWWednesday = 4,
    SWThursday = 8,
    SWFriday = 16,
    SWSaturday = 32,
    SWSunday = 64,
    SWMondayToFriday = 31,
    SWMondayToSaturday = 63,
    SWWeekend = 96,
    SWAll = 127
};

inline constexpr int kSeries = 10;
inline constexpr int kTwipsPerPixel = 15;

// An argument as a host hands it over: missing, a single value, or an array of
// values with its own bounds per dimension. Elements are stored with the first
// index varying fastest.
struct Arg {
    enum Kind { Missing, Value, Array } kind = Missing;
    QVariant value;                          // Value: an invalid QVariant is Empty
    std::vector<std::pair<int, int>> bounds; // Array: (lower, upper) per dimension
    std::vector<QVariant> elements;

    static Arg missing() { return {}; }
    static Arg of(QVariant v) { return {Value, std::move(v), {}, {}}; }
    static Arg array1(const std::vector<QVariant>& v, int lower = 0);
    static Arg doubles(const std::vector<double>& v, int lower = 0);
    // rows x 2 (or more columns): points(i) is row i.
    static Arg table(const std::vector<std::vector<double>>& rows, int lower = 0);
    int dimensions() const { return static_cast<int>(bounds.size()); }
    const QVariant& at(const std::vector<int>& index) const;
};

// Reading and writing the host's property bag: read(key, default) and
// write(key, value, default).
struct PropertyBag {
    std::function<QVariant(const QString&, const QVariant&)> read;
    std::function<void(const QString&, const QVariant&, const QVariant&)> write;
};

// A rectangle of the layout in twips.
struct TwipsRect {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const TwipsRect&) const = default;
};

class Corvisk : public QWidget {
public:
    explicit Corvisk(QWidget* parent = nullptr, std::unique_ptr<HolidayLink> holiday = nullptr);
    ~Corvisk() override;

    // ---- Life cycle (the container calls these) -----------------------------------
    void initProperties();
    void readProperties(const PropertyBag& bag);
    void writeProperties(const PropertyBag& bag) const;
    // The first showing: renews the window, the number of points and the labels.
    void firstShow();
    // Each property the control marks changed for the host's bag goes here.
    std::function<void(const QString&)> propertyChanged;

    // ---- Series -------------------------------------------------------------------
    void SetSeries(int lIndex, const Arg& adSeries, bool bSelect = true);
    void SelectSeries(int lIndex, bool bSelect = true);
    std::array<bool, kSeries> abGetSelectedSeries() const { return shown_; }
    void SetLegendLabel(int lIndex, const QString& sGraphName);
    QString GetLegendLabel(int lIndex);
    std::optional<std::vector<double>> adFunction2Series(const Arg& adFunction);

    // ---- Properties ---------------------------------------------------------------
    int lNumberValues() const { return numberValues_; }
    void setLNumberValues(int vData);
    int lAreaBegin() const { return areaBegin_; }
    void setLAreaBegin(int vData);
    int lAreaEnd() const { return areaEnd_; }
    void setLAreaEnd(int vData);
    bool bGerman() const { return german_; }
    void setBGerman(bool vData);
    bool bTimeAxle() const { return timeAxle_; }
    void setBTimeAxle(bool vData);
    vb::Date dtBeginDate() const { return beginDate_; }
    void setDtBeginDate(vb::Date vData);
    vb::Date dtEndDate() const { return endDate_; }
    void setDtEndDate(vb::Date vData);
    int bitShowWeekdays() const { return showWeekdays_; }
    void setBitShowWeekdays(int vData);
    bool bLegend() const { return legend_; }
    void setBLegend(bool vData);
    bool bNavigation() const { return navigation_; }
    void setBNavigation(bool vData);
    int lDays() const { return days_; }
    int lMonths() const { return months_; }
    int lYears() const { return years_; }
    void TimeStep(int lDays, int lMonths = 0, int lYears = 0);

    // ---- Statistics lines, pictures, printing --------------------------------------
    void DetermineInfoLine(int lIndex, int lTypeOfLine, bool bShow);
    capture::PicturePtr BMPFromInquiredGraphs();
    void PrintPictureToFitPage(const capture::PicturePtr& pic,
                               const QString& sPrinterName = QStringLiteral("default"));
    // src null: no such window.
    capture::PicturePtr CaptureWindow(QWidget* src, bool client, int leftSrc, int topSrc, int widthSrc,
                                      int heightSrc);

    // ---- The navigation buttons (what a click does) ---------------------------------
    void clickLeft();
    void clickRight();
    void clickZoomIn();
    void clickZoomOut();
    // A user's click on a legend check box.
    void clickLegendBox(int index);

    // ---- Read back, for hosts' tests and the dispatch layer --------------------------
    chart::LineChart* chart() const { return gra_; }
    HolidayLink& holiday() const { return *hd_; }
    // Replaces the holidays' source (the embedded Holiday control once it exists).
    void setHolidayLink(std::unique_ptr<HolidayLink> link);
    double value(int series, int point) const {
        return values_[static_cast<size_t>(series)][static_cast<size_t>(point)];
    }
    QString xText(int point) const { return xTexts_[static_cast<size_t>(point)]; }
    QString intervalLetter() const { return interval_; }
    int stepWidth() const { return step_; }
    // 0 unticked, 1 ticked, 2 greyed.
    int legendBoxValue(int i) const { return boxValue_[static_cast<size_t>(i)]; }
    bool seriesPresent(int i) const { return present_[static_cast<size_t>(i)]; }
    int statTableEntry(int type) const { return statTable_[static_cast<size_t>(type - 1)]; }
    QCheckBox* legendBox(int i) const { return chk_[static_cast<size_t>(i)]; }
    QLabel* legendLabel(int i) const { return lbl_[static_cast<size_t>(i)]; }
    QFrame* legendShape(int i) const { return shp_[static_cast<size_t>(i)]; }
    QPushButton* cmdLeft() const { return cmdLeft_; }
    QPushButton* cmdRight() const { return cmdRight_; }
    QPushButton* cmdZoomIn() const { return cmdZoomIn_; }
    QPushButton* cmdZoomOut() const { return cmdZoomOut_; }
    // The layout in twips, as last arranged.
    struct Layout {
        int width = 0, height = 0;
        TwipsRect chart, left, zoomIn, zoomOut, right;
        std::array<TwipsRect, kSeries> shape, box, label;
    };
    const Layout& layout() const { return layout_; }
    void arrangeControls();
    // The legend in the largest font in which every label's text fits its box, and
    // check boxes whose marks fit theirs.
    void fitLegend();

    // The two step helpers of the date axis.
    vb::Date DateAfterSteps(vb::Date d, int k);
    int StepsBetweenDates(vb::Date d1, vb::Date d2);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void error(const QString& declaration, const QStringList& lines) const;
    bool bValidate(const Arg& v, int dimensions, const QString& location) const;
    void showSeriesState(int index, bool present, bool select);
    void setBoxValue(int index, int value);
    void boxClicked(int index);
    void refreshChartData();
    void updateNavigationButtons();
    void clampArea();
    void labelTimeAxis(bool time);
    void renewAfterAreaChange();
    void setAxisTitles();
    void changed(const QString& key);
    void setSeriesCount(int n);
    bool weekdayShown(vb::Date d);
    // Whether a weekday (1 Monday .. 7 Sunday) is shown; an answer outside 1..7 is.
    bool weekdayInMask(int weekday) const;
    vb::Date dateAdd(vb::Date d, std::int64_t units) const;
    // How many of the seven days after d are shown on a day axis.
    int shownDaysOfWeek(vb::Date d);
    void applyTimeStep();

    // Series data.
    std::vector<std::vector<double>> values_; // [series][point]
    std::vector<QString> xTexts_;
    std::array<bool, kSeries> shown_{};
    std::array<bool, kSeries> present_{};
    std::array<int, kSeries> boxValue_{};
    std::array<QString, kSeries> legendTexts_;
    int numberValues_ = 100;
    int areaBegin_ = 0;
    int areaEnd_ = 99;

    // Date axis.
    QString interval_ = QStringLiteral("d");
    int step_ = 1;
    int days_ = 1, months_ = 0, years_ = 0;
    bool german_ = false;
    bool timeAxle_ = true;
    vb::Date beginDate_ = 0;
    vb::Date endDate_ = 99;
    int showWeekdays_ = SWAll;
    QStringList weekdayNames_;

    std::array<int, 16> statTable_{};
    bool legend_ = true;
    bool navigation_ = true;
    Layout layout_;

    chart::LineChart* gra_ = nullptr;
    std::unique_ptr<HolidayLink> hd_;
    std::array<QCheckBox*, kSeries> chk_{};
    std::array<QLabel*, kSeries> lbl_{};
    std::array<QFrame*, kSeries> shp_{};
    QPushButton* cmdLeft_ = nullptr;
    QPushButton* cmdRight_ = nullptr;
    QPushButton* cmdZoomIn_ = nullptr;
    QPushButton* cmdZoomOut_ = nullptr;
    bool arranging_ = false;
};

// The pen colours of series 1 to 10 (VB RGB Longs).
extern const std::array<int, kSeries> kSeriesColors;

} // namespace corvisk
