#pragma once
// Brimlet: pointer help. It shows a short text in a coloured box beside the nearest
// of a set of points of a host window when the pointer has rested there for a little
// over a second. It watches the host window's mouse moves through an embedded
// Subclassing control. This is the control's core widget; the dispatch layer of the
// library gives it its host (the container and the embedded control).
#include "platform/vb/array.h"

#include <QImage>
#include <QLabel>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <cstdint>
#include <functional>

namespace brimlet {

using PropertyReader = std::function<QVariant(const QString& key, const QVariant& defaultValue)>;
using PropertyWriter =
    std::function<void(const QString& key, const QVariant& value, const QVariant& defaultValue)>;

// What the core asks of its container and of its embedded Subclassing control.
struct BrimletHost {
    virtual ~BrimletHost() = default;
    virtual QString ambientScaleUnits() = 0;
    virtual bool ambientUserMode() = 0;
    // The extender properties "Left" and "Top", in the container's scale units.
    virtual void setExtender(const QString& name, std::int32_t value) = 0;
    virtual void propertyChanged(const QString& key) = 0;
    // The embedded Subclassing control; failures raise vb::Error.
    virtual void sccNewSetControlHandle(std::int32_t& hWnd) = 0;
    virtual void sccSetStopMessage(bool stop) = 0;
    virtual void sccEndSubClassing() = 0;
};

// The pointer-rest state, once per thread and shared by every Brimlet of the thread.
struct RestState {
    std::int32_t lRestTicks = 0;
    double dRestX = 0;
    double dRestY = 0;
    QString sScaleUnits;
    // The pointer left the watched window: no text until it moves there again.
    bool bPointerAway = false;
};
RestState& restState();
// Records a new rest point and restarts the rest count.
void SetRestPoint(double x, double y);

// The help-text box: draws into its picture, which paintEvent copies to the screen.
class TextBox : public QWidget {
public:
    explicit TextBox(QWidget* parent);
    QImage picture;
    void clear(const QColor& back);
    void print(const QString& text, const QFont& font, const QColor& fore);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class Brimlet : public QWidget {
public:
    static constexpr double kUnset = -1.111;
    static constexpr int kMouseMove = 512;
    static constexpr int kMouseLeave = 675;

    Brimlet(BrimletHost& host, QWidget* parent = nullptr);
    ~Brimlet() override;

    void initProperties();
    void readProperties(const PropertyReader& read);
    void writeProperties(const PropertyWriter& write) const;
    // The control was shown by its container.
    void shown();
    // Ends the hook (the control's termination); safe to call more than once.
    void terminate();

    std::int32_t lFontSize() const;
    void setLFontSize(std::int32_t vData);
    std::int32_t lFontForeColor() const { return foreColor_; }
    void setLFontForeColor(std::int32_t vData);
    std::int32_t lFontBackColor() const { return backColor_; }
    void setLFontBackColor(std::int32_t vData);
    std::int32_t lNumberPositions() const { return lNumberPositions_; }
    // The indexed Gets raise "subscript out of range" (9) outside the arrays.
    QString sText(std::int32_t lIndex) const { return asTexts_(lIndex); }
    void setSText(std::int32_t lIndex, const QString& vData);
    void Point(std::int32_t lIndex, double dX, double dY);
    double dPositionX(std::int32_t lIndex) const { return adPositionX_(lIndex); }
    double dPositionY(std::int32_t lIndex) const { return adPositionY_(lIndex); }
    std::int32_t lAssignment(std::int32_t lPositionIndex) const { return alAssignment_(lPositionIndex); }
    void setLAssignment(std::int32_t lPositionIndex, std::int32_t lStringIndex);
    double dRadius() const { return dRadius_; }
    void setDRadius(double vData);
    void SubclassingOff();
    void Generate(std::int32_t lHWnd, std::int32_t lNumberStrings, std::int32_t lNumberPositions);

    // The embedded Subclassing control's Message event.
    void messageReceived(std::int32_t msg, std::int32_t wp, std::int32_t lp, std::int32_t hWnd);
    // One tick of the 100 ms rest timer.
    void tick();

    QTimer* timer() const { return tmr_; }
    TextBox* textBox() const { return picTextOrt_; }
    QLabel* icon() const { return imgOmen_; }
    double lastX() const { return dLastX_; }
    double lastY() const { return dLastY_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showText(std::int32_t point);
    bool valid(std::int32_t point) const;
    QFont textFont() const { return picTextOrt_->font(); }

    BrimletHost& host_;
    TextBox* picTextOrt_;
    QLabel* imgOmen_;
    QTimer* tmr_;
    std::int32_t lHWnd_ = 0;
    std::int32_t lNumberStrings_ = 0;
    std::int32_t lNumberPositions_ = 0;
    vb::Array<QString> asTexts_;
    vb::Array<double> adPositionX_;
    vb::Array<double> adPositionY_;
    vb::Array<std::int32_t> alAssignment_;
    double dRadius_ = 280;
    double dLastX_ = 0;
    double dLastY_ = 0;
    std::int32_t foreColor_ = 0;
    std::int32_t backColor_ = 0xFFFFFF;
    bool hooked_ = false;
};

} // namespace brimlet
