/*
 * Shows a text box beside the pointer once it has rested near one of the registered points.
 * Generate sizes the text, position and assignment tables, starts a 100 ms timer and hooks the
 * host window. messageReceived turns each mouse move into the container's scale units and restarts
 * the rest count when the pointer has moved. After more than ten ticks of rest, tick picks the
 * nearest point that has a text and lies within dRadius, and showText sizes and places the control
 * through the host's extender. The rest state is thread_local, so every Brimlet on a thread shares
 * it; at design time only a 32 by 32 icon shows.
 */
#include "controls/support/brimlet/brimlet.h"

#include "controls/support/brimlet/scaleunits.h"
#include "platform/ui/services.h"
#include "platform/vb/guard.h"
#include "platform/vb/types.h"

#include <QFontMetrics>
#include <QPainter>
#include <QResizeEvent>
#include <cmath>

namespace brimlet {

namespace {

// Joins the lines of the message boxes.
const QString kCrLf = QStringLiteral("\r\n");
// Written by SetRestPoint, messageReceived and tick, and read by showText; readProperties resets
// its count in user mode.
thread_local RestState t_rest;

// Red sits in the low byte and blue in the third, so 0xFF0000 gives blue 255 and 0x0000FF gives
// red 255.
QColor rgbColor(std::int32_t rgb) {
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

void reject(const QString& title, const QString& text) {
    ui::MsgBox(text, ui::vbCritical, title);
}

// Either line ending splits, so "a\r\nb" and "a\nb" both give two lines; an empty text gives one
// empty line, which still counts for height in showText.
QStringList textLines(const QString& t) {
    QString s = t;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s.split(u'\n');
}

// The design-time icon: a speech bubble with a question mark.
QPixmap omenPicture() {
    QPixmap pm(32, 32);
    pm.fill(QColor(0xC0, 0xC0, 0xC0));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::black);
    p.setBrush(QColor(255, 255, 200));
    p.drawRoundedRect(QRectF(2, 3, 27, 19), 4, 4);
    p.drawPolygon(QPolygonF({QPointF(8, 21), QPointF(6, 29), QPointF(14, 21)}));
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(15);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(2, 3, 27, 19), Qt::AlignCenter, QStringLiteral("?"));
    return pm;
}

} // namespace

RestState& restState() {
    return t_rest;
}

// Zeroing the count makes tick wait out the rest delay again, and clearing bPointerAway lets a
// text show once more after the pointer left.
void SetRestPoint(double x, double y) {
    t_rest.dRestX = x;
    t_rest.dRestY = y;
    t_rest.lRestTicks = 0;
    t_rest.bPointerAway = false;
}

TextBox::TextBox(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The image is at least 1 by 1 so that a box of zero width still has one, and any earlier text is
// dropped.
void TextBox::clear(const QColor& back) {
    picture = QImage(std::max(width(), 1), std::max(height(), 1), QImage::Format_RGB32);
    picture.fill(back);
}

// Draws onto the image made by clear, so clear must come first. The first baseline lies one ascent
// down and each further line one line height lower; whatever falls outside the image is cut off.
void TextBox::print(const QString& text, const QFont& font, const QColor& fore) {
    QPainter p(&picture);
    p.setFont(font);
    p.setPen(fore);
    const QFontMetrics fm(font);
    int y = fm.ascent();
    for (const QString& line : textLines(text)) {
        p.drawText(0, y, line);
        y += fm.height();
    }
    p.end();
    update();
}

// Nothing is drawn until clear has made an image.
void TextBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!picture.isNull())
        p.drawImage(0, 0, picture);
}

Brimlet::Brimlet(BrimletHost& host, QWidget* parent)
    : QWidget(parent), host_(host), picTextOrt_(new TextBox(this)), imgOmen_(new QLabel(this)),
      tmr_(new QTimer(this)) {
    picTextOrt_->setObjectName(QStringLiteral("picTextOrt"));
    imgOmen_->setObjectName(QStringLiteral("imgOmen"));
    imgOmen_->setPixmap(omenPicture());
    imgOmen_->setScaledContents(true);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(11);
    picTextOrt_->setFont(f);
    // At 100 ms a tick, tick's threshold of ten rest ticks means a text shows after a little over
    // a second at rest.
    tmr_->setInterval(100);
    QObject::connect(tmr_, &QTimer::timeout, this, [this] { vb::Guard([this] { tick(); }); });
    resize(32, 32);
    // Goes through the setter, so the host also hears propertyChanged for dRadius.
    setDRadius(280);
}

Brimlet::~Brimlet() {
    terminate();
}

// hooked_ is cleared first, so a second call, such as the destructor's after an explicit
// terminate, does not end the hook again.
void Brimlet::terminate() {
    tmr_->stop();
    if (hooked_) {
        hooked_ = false;
        try {
            host_.sccEndSubClassing();
        } catch (const vb::Error&) {
            // The embedded control is gone already: nothing left to unhook.
        }
    }
}

void Brimlet::initProperties() {
    QFont f = picTextOrt_->font();
    f.setPointSizeF(11);
    picTextOrt_->setFont(f);
    foreColor_ = 0;
    backColor_ = 0xFFFFFF;
    dRadius_ = 280;
}

// In user mode the rest count starts over, so no text shows at once. A stored font size of 0 or
// below leaves the current size.
void Brimlet::readProperties(const PropertyReader& read) {
    if (host_.ambientUserMode())
        t_rest.lRestTicks = 0;
    dRadius_ = read(QStringLiteral("dRadius"), 280.0).toDouble();
    QFont f = picTextOrt_->font();
    const double size = read(QStringLiteral("lFontSize"), 11).toDouble();
    if (size > 0)
        f.setPointSizeF(size);
    picTextOrt_->setFont(f);
    foreColor_ = read(QStringLiteral("lFontForeColor"), 0).toInt();
    backColor_ = read(QStringLiteral("lFontBackColor"), 0xFFFFFF).toInt();
}

void Brimlet::writeProperties(const PropertyWriter& write) const {
    write(QStringLiteral("dRadius"), dRadius_, 280.0);
    write(QStringLiteral("lFontSize"), picTextOrt_->font().pointSizeF(), QVariant());
    write(QStringLiteral("lFontForeColor"), foreColor_, QVariant());
    write(QStringLiteral("lFontBackColor"), backColor_, QVariant());
}

// At run time the control starts at width 0, which keeps it out of sight until showText widens it;
// tick and Point shrink it back the same way.
void Brimlet::shown() {
    if (host_.ambientUserMode()) {
        // The text box never takes the pointer: moves and clicks reach the window
        // beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        resize(0, height());
        imgOmen_->hide();
        picTextOrt_->show();
    } else {
        imgOmen_->show();
        picTextOrt_->hide();
        resize(32, 32);
    }
}

// At design time any size the designer sets is undone; the inner resize runs this handler once
// more with the matching size, so the recursion stops there.
void Brimlet::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!host_.ambientUserMode()) {
        if (size() != QSize(32, 32))
            resize(32, 32);
        imgOmen_->setGeometry(0, 0, 32, 32);
    }
}

std::int32_t Brimlet::lFontSize() const {
    return vb::CLng(picTextOrt_->font().pointSizeF());
}

// 6 and 72 are both allowed; outside that range a message shows and the font stays as it was.
void Brimlet::setLFontSize(std::int32_t vData) {
    if (vData < 6 || vData > 72) {
        reject(QStringLiteral("Error in Brimlet.Public Property Let lFontSize(vData As Long)"),
               QStringLiteral("vData is beyond the valid area from 6 to 72.") + kCrLf +
                   QStringLiteral("The attribute therefore will not be changed."));
        return;
    }
    QFont f = picTextOrt_->font();
    f.setPointSizeF(vData);
    picTextOrt_->setFont(f);
    host_.propertyChanged(QStringLiteral("lFontSize"));
}

// Only the low three bytes mean anything to rgbColor, so anything beyond 0xFFFFFF is refused.
void Brimlet::setLFontForeColor(std::int32_t vData) {
    if (vData < 0 || vData > 0xFFFFFF) {
        reject(QStringLiteral("Error in Public Property Let lFontForeColor(vData As Long)"),
               QStringLiteral("The value stated for lFontForeColor is invalid.") + kCrLf +
                   QStringLiteral("It has to be a valid RGB() color.") + kCrLf +
                   QStringLiteral("The attribute therefore will not be changed."));
        return;
    }
    foreColor_ = vData;
    host_.propertyChanged(QStringLiteral("lFontForeColor"));
}

void Brimlet::setLFontBackColor(std::int32_t vData) {
    if (vData < 0 || vData > 0xFFFFFF) {
        reject(QStringLiteral("Error in Public Property Let lFontBackColor(vData As Long)"),
               QStringLiteral("The value stated for lFontBackColor is invalid.") + kCrLf +
                   QStringLiteral("It has to be a valid RGB() color.") + kCrLf +
                   QStringLiteral("The attribute therefore will not be changed."));
        return;
    }
    backColor_ = vData;
    host_.propertyChanged(QStringLiteral("lFontBackColor"));
}

// Indexes run from 1 to the string count given to Generate.
void Brimlet::setSText(std::int32_t lIndex, const QString& vData) {
    if (lIndex < 1 || lIndex > lNumberStrings_) {
        reject(QStringLiteral("Error in Brimlet.Public Property Let sText(lIndex As Long, vData As String)"),
               QStringLiteral("lIndex is beyond the valid area from 1 to %1.").arg(lNumberStrings_) + kCrLf +
                   QStringLiteral("The method therefore will not be executed."));
        return;
    }
    asTexts_(lIndex) = vData;
    host_.propertyChanged(QStringLiteral("sText"));
}

void Brimlet::Point(std::int32_t lIndex, double dX, double dY) {
    if (lIndex < 1 || lIndex > lNumberPositions_) {
        reject(
            QStringLiteral("Error in Brimlet.Public Sub Point(lIndex As Long, dX As Double, dY As Double)"),
            QStringLiteral("lIndex is beyond the valid area from 1 to %1.").arg(lNumberPositions_) + kCrLf +
                QStringLiteral("The method therefore will not be executed."));
        return;
    }
    // A text shown for a point that moves would stand in the wrong place: it goes,
    // and the rest timer shows whatever lies under the resting pointer now.
    if (adPositionX_(lIndex) != dX || adPositionY_(lIndex) != dY)
        resize(0, height());
    adPositionX_(lIndex) = dX;
    adPositionY_(lIndex) = dY;
    host_.propertyChanged(QStringLiteral("dPositionX"));
    host_.propertyChanged(QStringLiteral("dPositionY"));
}

void Brimlet::setLAssignment(std::int32_t lPositionIndex, std::int32_t lStringIndex) {
    const QString title = QStringLiteral("Error in Brimlet.Brimlet.Public Property Let "
                                         "lAssignment(lPositionIndex As Long, lStringIndex As Long)");
    if (lPositionIndex < 1 || lPositionIndex > lNumberPositions()) {
        reject(title,
               QStringLiteral("The value stated for lPositionIndex does not refer to a valid position.The "
                              "method therefore will not be executed."));
        return;
    }
    if (lStringIndex < 1 || lStringIndex > lNumberStrings_) {
        reject(title, QStringLiteral("The value stated for lStringIndex does not refer to a valid string.The "
                                     "method therefore will not be executed."));
        return;
    }
    alAssignment_(lPositionIndex) = lStringIndex;
    host_.propertyChanged(QStringLiteral("lAssignment"));
}

// 0 is allowed: a text then shows only when the rest point lies exactly on a point.
void Brimlet::setDRadius(double vData) {
    if (vData < 0) {
        reject(QStringLiteral("Error in Brimlet.Public Property Let dRadius(vData As Double)"),
               QStringLiteral("vData is negative.") + kCrLf +
                   QStringLiteral("The attribute therefore will not be changed."));
        return;
    }
    dRadius_ = vData;
    host_.propertyChanged(QStringLiteral("dRadius"));
}

void Brimlet::SubclassingOff() {
    // No further display: the hook ends, the rest timer stops and a shown text goes.
    hooked_ = false;
    host_.sccEndSubClassing();
    tmr_->stop();
    resize(0, height());
}

// Both counts must be positive. ReDimPreserve keeps the texts and assignments that fit the new
// bounds, but every position is reset to kUnset, so each point must be set again through Point.
// The tables are sized before the counts are stored, so tick never loops past their ends. Any
// exception in the block is reported as a bad lHWnd, and whatever was changed before it stays
// changed.
void Brimlet::Generate(std::int32_t lHWnd, std::int32_t lNumberStrings, std::int32_t lNumberPositions) {
    const QString title = QStringLiteral(
        "Error in Brimlet.Generate(lHWnd As Long, lNumberStrings As Long, lNumberPositions As Long)");
    const QString consequence = kCrLf + QStringLiteral("The method therefore will not be executed.");
    if (lNumberStrings <= 0) {
        reject(title, QStringLiteral("The parameter lNumberStrings is 0 or negative.") + consequence);
        return;
    }
    if (lNumberPositions <= 0) {
        reject(title, QStringLiteral("The parameter lNumberPositions is 0 or negative.") + consequence);
        return;
    }
    try {
        asTexts_.ReDimPreserve(1, lNumberStrings);
        adPositionX_.ReDimPreserve(1, lNumberPositions);
        adPositionY_.ReDimPreserve(1, lNumberPositions);
        alAssignment_.ReDimPreserve(1, lNumberPositions);
        for (std::int32_t i : vb::Indexes(1, lNumberPositions)) {
            adPositionX_(i) = kUnset;
            adPositionY_(i) = kUnset;
        }
        lHWnd_ = lHWnd;
        lNumberPositions_ = lNumberPositions;
        lNumberStrings_ = lNumberStrings;
        tmr_->start();
        host_.sccNewSetControlHandle(lHWnd_);
        hooked_ = true;
        host_.sccSetStopMessage(false);
        t_rest.sScaleUnits = host_.ambientScaleUnits();
        // Position i shows string i, and the positions past the last string show the last one:
        // with 3 strings and 5 positions, the assignments are 1, 2, 3, 3, 3.
        for (std::int32_t i : vb::Indexes(1, lNumberPositions))
            alAssignment_(i) = std::min(i, lNumberStrings);
    } catch (const std::exception&) {
        reject(title, QStringLiteral("The parameter lHWnd is invalid.") + kCrLf +
                          QStringLiteral("Please call Generate again."));
    }
}

// Only mouse moves and the pointer leaving matter. lp carries x in its low word and y in its high
// word, in pixels. A move of 0.001 units or less does not restart the rest, and only a real move
// clears bPointerAway.
void Brimlet::messageReceived(std::int32_t msg, std::int32_t, std::int32_t lp, std::int32_t) {
    if (msg == kMouseLeave) {
        t_rest.bPointerAway = true;
        return;
    }
    if (msg != kMouseMove)
        return;
    const int mode = lScaleModeFromName(t_rest.sScaleUnits);
    const double x = dPixelToScale(lLoWord(lp), mode, true);
    const double y = dPixelToScale(lHiWord(lp), mode, false);
    if (std::fabs(x - dLastX_) > 0.001 || std::fabs(y - dLastY_) > 0.001)
        SetRestPoint(x, y);
    dLastX_ = x;
    dLastY_ = y;
}

// A point counts only once Point has set both coordinates and its assigned text is not empty.
bool Brimlet::valid(std::int32_t i) const {
    if (adPositionX_(i) == kUnset || adPositionY_(i) == kUnset)
        return false;
    return !asTexts_(alAssignment_(i)).isEmpty();
}

// The count stops at 1000, so it cannot overflow during a long rest. Until the eleventh tick, or
// while the pointer is away, the box is kept at width 0.
void Brimlet::tick() {
    if (t_rest.lRestTicks < 1000)
        ++t_rest.lRestTicks;
    if (t_rest.lRestTicks <= 10 || t_rest.bPointerAway) {
        resize(0, height());
        return;
    }
    std::int32_t best = 0;
    double bestDistance = 0;
    // Finds the nearest point in container units, and on equal distances the lower index wins. For
    // example, resting at (100, 100) with a point at (130, 140) gives a distance of 50, which is
    // within the default radius of 280.
    for (std::int32_t i = 1; i <= lNumberPositions_; ++i) {
        if (!valid(i))
            continue;
        const double dx = adPositionX_(i) - t_rest.dRestX;
        const double dy = adPositionY_(i) - t_rest.dRestY;
        const double d = std::sqrt(dx * dx + dy * dy);
        if (best == 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    // A text already shown (width not 0) is left as it is instead of being drawn again on every
    // tick.
    if (best == 0 || bestDistance > dRadius_ || width() != 0)
        return;
    showText(best);
}

void Brimlet::showText(std::int32_t point) {
    const QString t = asTexts_(alAssignment_(point));
    const QFontMetrics fm(textFont());
    const QStringList lines = textLines(t);
    int textWidth = 0;
    for (const QString& line : lines)
        textWidth = std::max(textWidth, fm.horizontalAdvance(line));
    const int h = fm.height() * static_cast<int>(lines.size());
    // The box's top edge h + 1 pixels above the resting pointer, its left edge one
    // pixel right of it, both in the container's own units.
    const int mode = lScaleModeFromName(host_.ambientScaleUnits());
    const double top = t_rest.dRestY - dPixelToScale(vb::CLng(h + 1), mode, false);
    host_.setExtender(QStringLiteral("Top"), vb::CLng(top));
    const double left = t_rest.dRestX + dPixelToScale(1, lScaleModeFromName(host_.ambientScaleUnits()), true);
    host_.setExtender(QStringLiteral("Left"), vb::CLng(left));
    const int w = lScaleToTwips(textWidth + 6, vbPixels, true) / kTwipsPerPixel;
    const int hh = lScaleToTwips(h + 4, vbPixels, false) / kTwipsPerPixel;
    resize(w, hh);
    raise();
    picTextOrt_->setGeometry(0, 0, w, hh);
    picTextOrt_->clear(rgbColor(backColor_));
    picTextOrt_->print(t, textFont(), rgbColor(foreColor_));
}

} // namespace brimlet
