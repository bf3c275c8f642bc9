#pragma once
// The colour chooser: a modal dialog that answers an RGB colour (red + 256 * green +
// 65536 * blue) or a cancel. Programs reach it through a CommonDialog object, by
// dispatch identifier like the platform's common dialog control. The Qt dialog is
// installed by default; tests install a ColorChooserStandIn, which answers at once.
#include "platform/export.h"

#include <QString>
#include <QVariant>
#include <deque>
#include <optional>
#include <vector>

namespace dialogs {

class PLATFORM_API ColorChooser {
public:
    virtual ~ColorChooser() = default;
    // The chosen colour, or nothing when the user cancelled.
    virtual std::optional<int> chooseColor(int initialRgb) = 0;
};

PLATFORM_API ColorChooser& colorChooser();
// Installs another chooser (a stand-in in tests); nullptr restores the Qt one.
PLATFORM_API void setColorChooser(ColorChooser* chooser);

// Answers from a queue: a colour, or std::nullopt for a cancel. An empty queue cancels.
class PLATFORM_API ColorChooserStandIn : public ColorChooser {
public:
    ColorChooserStandIn();
    ~ColorChooserStandIn() override;
    std::optional<int> chooseColor(int initialRgb) override;

    std::deque<std::optional<int>> answers;
    // The initial colour of every dialog shown, in order.
    std::vector<int> shown;

private:
    ColorChooser* previous_;
};

// The common dialog object: its colour and its colour dialog.
class PLATFORM_API CommonDialog {
public:
    enum DispId : int { dispColor = 6, dispShowColor = 0x20 };

    int color() const { return color_; }
    void setColor(int rgb) { color_ = rgb; }
    // Shows the modal colour dialog; a chosen colour becomes Color, a cancel leaves it.
    void showColor();
    // Whether the last dialog was cancelled.
    bool cancelled() const { return cancelled_; }

    // Late-bound access: property get/let by dispatch identifier, and the method call.
    QVariant getProperty(int dispid) const;
    void setProperty(int dispid, const QVariant& value);
    QVariant call(int dispid);

private:
    int color_ = 0;
    bool cancelled_ = false;
};

} // namespace dialogs
