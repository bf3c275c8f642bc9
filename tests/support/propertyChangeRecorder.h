#pragma once
// Keeps every PropertyChanged key of a control's site, in order, while it lives, and
// hands each on to the hook it found there, which is back when it goes. The site
// itself keeps only which properties changed: tests that need the whole sequence
// install this.
#include "platform/com/control.h"

#include <QStringList>
#include <memory>

namespace testsupport {

class PropertyChangeRecorder {
public:
    explicit PropertyChangeRecorder(const std::shared_ptr<com::ControlSite>& site) : site_(site) {
        if (site)
            previous_ = site->setPropertyChangedHook([this](const QString& key) {
                keys.append(key);
                if (previous_)
                    previous_(key);
            });
    }
    ~PropertyChangeRecorder() {
        if (auto site = site_.lock())
            site->setPropertyChangedHook(std::move(previous_));
    }
    PropertyChangeRecorder(const PropertyChangeRecorder&) = delete;
    PropertyChangeRecorder& operator=(const PropertyChangeRecorder&) = delete;

    QStringList keys;

private:
    std::weak_ptr<com::ControlSite> site_;
    com::ControlSite::PropertyChangedHook previous_;
};

} // namespace testsupport
