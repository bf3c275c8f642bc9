#pragma once
// Corvisk as a control of the container: the dispatch interface _Corvisk over the
// core, the property bag, the first showing, and the embedded Holiday control.
#include "controls/corvisk/corvisk.h"
#include "controls/corvisk/typelib.h"
#include "platform/com/control.h"

#include <QPointer>

namespace corvisk {

class CorviskControl : public com::Control {
public:
    explicit CorviskControl(QWidget* parent);
    ~CorviskControl() override;

    Corvisk& core() const { return *core_; }
    // Whether the embedded Holiday control was created through the container (else
    // the built-in calendar answers).
    bool usesHolidayControl() const { return holidayControl_; }

    vb::Variant Invoke(com::DispId id, com::InvokeKind kind, com::Args& args) override;
    using com::Dispatch::Invoke;

    void InitProperties() override;
    void ReadProperties(const com::PropertyBag& bag) override;
    void WriteProperties(com::PropertyBag& bag) override;
    void Shown() override;

private:
    QPointer<Corvisk> core_;
    bool holidayControl_ = false;
};

// The library's factory: a new control for "Corvisk", nullptr for another class.
com::Control* createInstance(const QString& className, QWidget* parent);

// An argument of a late-bound call as the core takes it.
Arg toArg(const vb::Variant& v);

} // namespace corvisk
