/*
 * Connects the CommonDialog object's Color property and show-colour call to the current
 * ColorChooser. That chooser is a process-wide pointer, set by setColorChooser or by a
 * ColorChooserStandIn for its lifetime, and otherwise the Qt dialog. A colour travels as one int
 * with red in the low byte, green in the next and blue in the third. showColor passes Color as the
 * initial value and keeps it when the chooser answers nothing, recording that as a cancel.
 */
#include "platform/dialogs/colordialog.h"

#include "platform/vb/error.h"

#include <QApplication>
#include <QColor>
#include <QColorDialog>

namespace dialogs {

namespace {

class QtColorChooser : public ColorChooser {
public:
    std::optional<int> chooseColor(int initialRgb) override {
        // Unpacks the int byte by byte: 255 (0x0000FF) gives red 255, green 0, blue 0, and bits
        // above the third byte are ignored.
        const QColor initial(initialRgb & 0xFF, (initialRgb >> 8) & 0xFF, (initialRgb >> 16) & 0xFF);
        const QColor c = QColorDialog::getColor(initial, QApplication::activeWindow());
        if (!c.isValid())
            return std::nullopt;
        return c.red() + 256 * c.green() + 65536 * c.blue();
    }
};

QtColorChooser g_qtChooser;
ColorChooser* g_chooser = nullptr;

} // namespace

ColorChooser& colorChooser() {
    return g_chooser ? *g_chooser : g_qtChooser;
}

void setColorChooser(ColorChooser* chooser) {
    g_chooser = chooser;
}

// Each instance remembers the chooser that was current, and its destructor puts that one back, so
// nested instances must be destroyed in reverse order of construction.
ColorChooserStandIn::ColorChooserStandIn() : previous_(g_chooser) {
    g_chooser = this;
}

ColorChooserStandIn::~ColorChooserStandIn() {
    g_chooser = previous_;
}

std::optional<int> ColorChooserStandIn::chooseColor(int initialRgb) {
    shown.push_back(initialRgb);
    if (answers.empty())
        return std::nullopt;
    const auto answer = answers.front();
    answers.pop_front();
    return answer;
}

void CommonDialog::showColor() {
    const auto chosen = colorChooser().chooseColor(color_);
    cancelled_ = !chosen.has_value();
    if (chosen)
        color_ = *chosen;
}

QVariant CommonDialog::getProperty(int dispid) const {
    if (dispid == dispColor)
        return color_;
    vb::raise(vb::errObjectDoesNotSupport);
}

void CommonDialog::setProperty(int dispid, const QVariant& value) {
    if (dispid != dispColor)
        vb::raise(vb::errObjectDoesNotSupport);
    bool ok = false;
    const int rgb = value.toInt(&ok);
    if (!ok)
        vb::raise(vb::errTypeMismatch);
    color_ = rgb;
}

QVariant CommonDialog::call(int dispid) {
    if (dispid != dispShowColor)
        vb::raise(vb::errObjectDoesNotSupport);
    showColor();
    return QVariant();
}

} // namespace dialogs
