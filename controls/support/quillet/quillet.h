#pragma once
// Quillet: a number box for a whole number between a minimum and a maximum, with a
// text box and an up and a down button that count by 1 per click and, while held,
// by a larger step on a 500 ms timer. This is the control's core widget; the
// dispatch layer of the library forwards the host's calls here.
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <functional>

namespace quillet {

using PropertyReader = std::function<QVariant(const QString& key, const QVariant& defaultValue)>;
using PropertyWriter =
    std::function<void(const QString& key, const QVariant& value, const QVariant& defaultValue)>;

class Quillet : public QWidget {
public:
    explicit Quillet(QWidget* parent = nullptr);
    ~Quillet() override;

    // Reported for every property that gets a new value (the container's PropertyChanged).
    std::function<void(const QString& key)> onPropertyChanged;

    int lValue() const { return lValue_; }
    void setLValue(int vData);
    int lMaxValue() const { return lMaxValue_; }
    void setLMaxValue(int value);
    int lMinValue() const { return lMinValue_; }
    void setLMinValue(int value);
    int lScrollingDifference() const { return lScrollingDifference_; }
    void setLScrollingDifference(int value);
    int lFontSize() const;
    void setLFontSize(int value);

    void readProperties(const PropertyReader& read);
    void writeProperties(const PropertyWriter& write) const;
    // Takes over a typed entry that has not yet left the box (the control's termination).
    void terminate();

    // One tick of the auto-repeat timer (the timer calls it every 500 ms).
    void tick();
    int ticks() const { return lTicks_; }

    QLineEdit* textBox() const { return txtHaupt_; }
    QPushButton* upButton() const { return cmdMehr_; }
    QPushButton* downButton() const { return cmdWeniger_; }
    QTimer* timer() const { return tmrUhr_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void arrangeControls();
    void fitFontSize();
    void parseText();
    void showValue();
    void report(const char* key);

    QLineEdit* txtHaupt_;
    QPushButton* cmdMehr_;
    QPushButton* cmdWeniger_;
    QTimer* tmrUhr_;
    int lMaxValue_ = 0;
    int lMinValue_ = 0;
    int lScrollingDifference_ = 0;
    int lValue_ = 0;
    bool bUpHeld_ = false;
    bool bDownHeld_ = false;
    int lTicks_ = 0;
    bool bFontSizeFixed_ = false;
    bool terminated_ = false;
};

} // namespace quillet
