/*
 * Implements the number box: a text box that shows lValue_ beside an up and a down button, with
 * the value kept between lMinValue_ and lMaxValue_. A click steps the value by 1. Pressing a
 * button sets a held flag, and the free-running timer's tick turns that flag into steps of
 * lScrollingDifference_. parseText takes over typed text when the box loses focus, when
 * LeaveWatcher sees a press elsewhere in the window, and on terminate. A resize rearranges the
 * children and refits the font unless setLFontSize has fixed it.
 */
#include "controls/support/quillet/quillet.h"

#include "platform/ui/services.h"
#include "platform/vb/runtime.h"
#include "platform/vb/types.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <algorithm>
#include <cstdlib>

namespace quillet {

namespace {

// A 32 by 32 monochrome arrow pointing up or down.
QIcon arrowIcon(bool up) {
    QPixmap pm(32, 32);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    if (up)
        p.drawPolygon(QPolygon({QPoint(16, 6), QPoint(27, 20), QPoint(5, 20)}));
    else
        p.drawPolygon(QPolygon({QPoint(5, 12), QPoint(27, 12), QPoint(16, 26)}));
    p.end();
    return QIcon(pm);
}

// A press on another widget of the box's window that takes the focus by a click
// leaves the text box: the entry is taken or rejected before that widget acts, also
// where the window system has not made the window active and so moves no focus.
class LeaveWatcher : public QObject {
public:
    // Parented to the box, so it is deleted with it, and installed on the whole application, so it
    // sees presses on every widget.
    LeaveWatcher(QLineEdit* box, std::function<void()> leave)
        : QObject(box), box_(box), leave_(std::move(leave)) {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress || watched == box_ || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        if (w->window() == box_->window() && box_->window()->focusWidget() == box_ &&
            (w->focusPolicy() & Qt::ClickFocus))
            leave_();
        return false;
    }

private:
    QLineEdit* box_;
    std::function<void()> leave_;
};

int decimalDigits(long long v) {
    int n = 1;
    for (v = std::llabs(v); v >= 10; v /= 10)
        ++n;
    return n;
}

} // namespace

Quillet::Quillet(QWidget* parent)
    : QWidget(parent), txtHaupt_(new QLineEdit(QStringLiteral("0"), this)), cmdMehr_(new QPushButton(this)),
      cmdWeniger_(new QPushButton(this)), tmrUhr_(new QTimer(this)) {
    txtHaupt_->setObjectName(QStringLiteral("txtHaupt"));
    cmdMehr_->setObjectName(QStringLiteral("cmdMehr"));
    cmdWeniger_->setObjectName(QStringLiteral("cmdWeniger"));
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8);
    txtHaupt_->setFont(font);
    cmdMehr_->setIcon(arrowIcon(true));
    cmdWeniger_->setIcon(arrowIcon(false));
    for (QPushButton* b : {cmdMehr_, cmdWeniger_}) {
        // Because the buttons take no focus, a click neither moves focus out of the text box nor
        // triggers LeaveWatcher, so pending text is not parsed; the click's showValue replaces it.
        b->setFocusPolicy(Qt::NoFocus);
        b->installEventFilter(this);
    }
    txtHaupt_->installEventFilter(this);
    new LeaveWatcher(txtHaupt_, [this] {
        parseText();
        showValue();
    });
    QObject::connect(cmdMehr_, &QPushButton::clicked, this, [this] {
        if (lValue_ < lMaxValue_)
            ++lValue_;
        showValue();
    });
    QObject::connect(cmdWeniger_, &QPushButton::clicked, this, [this] {
        if (lValue_ > lMinValue_)
            --lValue_;
        showValue();
    });
    tmrUhr_->setInterval(500);
    QObject::connect(tmrUhr_, &QTimer::timeout, this, [this] { tick(); });
    tmrUhr_->start();

    arrangeControls();
    fitFontSize();
    // Limits come before the value because setLValue checks against them: with both still 0,
    // setting 1 first would show the range message. onPropertyChanged is still empty here.
    setLMinValue(0);
    setLMaxValue(100);
    setLScrollingDifference(10);
    setLValue(1);
}

Quillet::~Quillet() {
    terminate();
}

void Quillet::terminate() {
    // The parse runs only once; a second call, such as the destructor's after the control has
    // already terminated the box, does nothing.
    if (terminated_)
        return;
    terminated_ = true;
    parseText();
}

void Quillet::report(const char* key) {
    if (onPropertyChanged)
        onPropertyChanged(QString::fromLatin1(key));
}

void Quillet::showValue() {
    txtHaupt_->setText(QString::number(lValue_));
}

void Quillet::setLValue(int vData) {
    // An out-of-range value shows a critical message and returns, keeping the old value and
    // reporting nothing; a value equal to a limit is accepted.
    if (vData > lMaxValue_ || vData < lMinValue_) {
        ui::MsgBox(QStringLiteral(
                       "The element received a value lValue, that was\r\ngreater or smaller than allowed."),
                   ui::vbCritical,
                   QStringLiteral("Error in Quillet.Public Property Let lValue(vData As Long)"));
        return;
    }
    lValue_ = vData;
    showValue();
    report("lValue");
}

void Quillet::setLMaxValue(int value) {
    // lValue_ is not clamped, so it may end up outside the new limits.
    lMaxValue_ = value;
    fitFontSize();
    report("lMaxValue");
}

void Quillet::setLMinValue(int value) {
    lMinValue_ = value;
    fitFontSize();
    report("lMinValue");
}

void Quillet::setLScrollingDifference(int value) {
    lScrollingDifference_ = value;
    report("lScrollingDifference");
}

int Quillet::lFontSize() const {
    return vb::CLng(txtHaupt_->font().pointSizeF());
}

void Quillet::setLFontSize(int value) {
    QFont f = txtHaupt_->font();
    // Zero or a negative size keeps the current point size but still sets bFontSizeFixed_, which
    // stops fitFontSize from resizing later.
    const float size = static_cast<float>(value);
    if (size > 0)
        f.setPointSizeF(size);
    txtHaupt_->setFont(f);
    bFontSizeFixed_ = true;
}

void Quillet::readProperties(const PropertyReader& read) {
    setLMaxValue(read(QStringLiteral("lMaxValue"), 100).toInt());
    setLMinValue(read(QStringLiteral("lMinValue"), 0).toInt());
    // A stored value outside the stored limits is pulled into them instead of
    // raising the range message while the host loads.
    int value = read(QStringLiteral("lValue"), 1).toInt();
    // Example: a stored max of 50, min of 10 and value of 70 loads as 50, because the limits are
    // set first and the clamp sees them.
    if (value > lMaxValue_)
        value = lMaxValue_;
    if (value < lMinValue_)
        value = lMinValue_;
    setLValue(value);
    setLScrollingDifference(read(QStringLiteral("lScrollingDifference"), 10).toInt());
}

void Quillet::writeProperties(const PropertyWriter& write) const {
    write(QStringLiteral("lMaxValue"), lMaxValue_, 100);
    write(QStringLiteral("lMinValue"), lMinValue_, 0);
    write(QStringLiteral("lValue"), lValue_, 1);
    write(QStringLiteral("lScrollingDifference"), lScrollingDifference_, 10);
}

void Quillet::arrangeControls() {
    const int w = width();
    const int h = height();
    // Positions are percentages of the widget size: at 80 by 24 the text box is 56 wide and each
    // button is 24 by 12 at x 56. Subtracting x(70) from w gives the buttons any rounding
    // remainder.
    auto x = [w](int units) { return w * units / 100; };
    auto y = [h](int units) { return h * units / 100; };
    txtHaupt_->setGeometry(0, 0, x(70), h);
    cmdMehr_->setGeometry(x(70), 0, w - x(70), y(50));
    cmdWeniger_->setGeometry(x(70), y(50), w - x(70), h - y(50));
}

void Quillet::fitFontSize() {
    if (bFontSizeFixed_)
        return;
    // One place per digit of the longer limit, plus one for a minus sign. Example: limits 0 and
    // 100 in a 56 by 24 box give n = 3 and min(18.7, 8.9), so 8.9 points.
    int n = std::max(decimalDigits(lMaxValue_), decimalDigits(lMinValue_));
    if (lMinValue_ < 0 || lMaxValue_ < 0)
        ++n;
    const double size = std::min(double(txtHaupt_->width()) / n, double(txtHaupt_->height()) / 2.7);
    if (size <= 0)
        return; // not laid out yet
    QFont f = txtHaupt_->font();
    f.setPointSizeF(static_cast<float>(size));
    txtHaupt_->setFont(f);
}

void Quillet::parseText() {
    const QString text = txtHaupt_->text();
    qsizetype from = 0, to = text.size();
    while (from < to && text[from] == u' ')
        ++from;
    while (to > from && text[to - 1] == u' ')
        --to;
    const QString trimmed = text.mid(from, to - from);
    txtHaupt_->setText(trimmed);
    // Accepts at most six characters, an optional leading minus followed only by digits, so
    // "1234567" and "12a" are ignored.
    bool valid = trimmed.size() <= 6;
    for (qsizetype i = trimmed.startsWith(u'-') ? 1 : 0; valid && i < trimmed.size(); ++i)
        valid = trimmed[i] >= u'0' && trimmed[i] <= u'9';
    if (!valid)
        return;
    // lValue_ is set directly, so unlike setLValue an out-of-range number is dropped silently and
    // nothing is reported; callers follow with showValue.
    const int number = static_cast<int>(vb::Val(trimmed));
    if (number >= lMinValue_ && number <= lMaxValue_)
        lValue_ = number;
}

void Quillet::tick() {
    // lTicks_ is zeroed at each press and release and capped at 1000. Skipping ticks below 2 means
    // repeating starts 500 to 1000 ms after the press, depending on the timer's phase.
    if (lTicks_ < 1000)
        ++lTicks_;
    if (lTicks_ < 2)
        return;
    // 64-bit sums: a step near the ends of the Long range must not wrap.
    const long long d = lScrollingDifference_;
    const long long v = lValue_;
    if (bUpHeld_) {
        // Clamped step: with d 10, max 100 and value 95, 95 is above 90, so the value becomes 100.
        // A negative step moves the value the other way.
        if (d > 0)
            lValue_ = static_cast<int>(v <= lMaxValue_ - d ? v + d : lMaxValue_);
        else if (d < 0)
            lValue_ = static_cast<int>(v >= lMinValue_ - d ? v + d : lMinValue_);
        showValue();
    } else if (bDownHeld_) {
        if (d > 0)
            lValue_ = static_cast<int>(v >= lMinValue_ + d ? v - d : lMinValue_);
        else if (d < 0)
            lValue_ = static_cast<int>(v <= lMaxValue_ + d ? v - d : lMaxValue_);
        showValue();
    }
}

void Quillet::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrangeControls();
    fitFontSize();
}

bool Quillet::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (watched == txtHaupt_ && type == QEvent::FocusOut) {
        parseText();
        showValue();
    } else if ((watched == cmdMehr_ || watched == cmdWeniger_) &&
               (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease)) {
        // QPushButton still emits clicked on release, so a held button adds its 1-step after any
        // timer steps.
        const bool pressed = type == QEvent::MouseButtonPress;
        (watched == cmdMehr_ ? bUpHeld_ : bDownHeld_) = pressed;
        lTicks_ = 0;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quillet
