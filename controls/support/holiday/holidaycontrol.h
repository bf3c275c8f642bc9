#pragma once
// The Holiday control as a host sees it: the dispatch interface _uscHoliday over the
// core, its type library and its 32 by 32 pixel face.
#include "controls/support/holiday/holiday.h"
#include "platform/com/control.h"

#include <QLabel>

namespace holiday {

// Dispatch identifiers of _uscHoliday.
enum DispId : com::DispId {
    dispLYear = 0x68030000,
    dispLState = 0x68030001,
    dispBDynamicYearState = 0x68030002,
    dispDtHoliday = 0x60030003,
    dispBIsHoliday = 0x60030004,
    dispSIsHoliday = 0x60030005,
    dispDtOrdinaleWeekdayOfMonth = 0x60030007,
    dispLWhichWeekday = 0x60030008,
};

const com::TypeLibrary& typeLibrary();

class HolidayControl : public com::Control {
public:
    explicit HolidayControl(QWidget* parent);

    vb::Variant Invoke(com::DispId id, com::InvokeKind kind, com::Args& args) override;
    using com::Control::Invoke;
    void InitProperties() override;
    void ReadProperties(const com::PropertyBag& bag) override;
    void WriteProperties(com::PropertyBag& bag) override;

    Holiday& core() { return core_; }

private:
    Holiday core_;
};

// Creates a class of the library (the library's entry point).
com::Dispatch* createInstance(const QString& className, QWidget* parent);

} // namespace holiday
