#pragma once
// What Corvisk asks of its embedded Holiday control: the country, the name of a
// holiday on a date, and the weekday of a date. The link to the real control goes
// through the container by dispatch identifier; a built-in calendar stands in while
// the Holiday control is not registered.
#include "platform/vb/runtime.h"

#include <QString>
#include <memory>

namespace corvisk {

class HolidayLink {
public:
    virtual ~HolidayLink() = default;
    // 1 Germany, 2 USA.
    virtual void setState(int state) = 0;
    virtual int state() const = 0;
    // The holiday's name in the country's language, or an empty string.
    virtual QString isHoliday(vb::Date date) = 0;
    // 1 Monday to 7 Sunday.
    virtual int whichWeekday(vb::Date date) = 0;
};

// The legal holidays of Germany and the USA computed here; answers for any year.
std::unique_ptr<HolidayLink> makeBuiltInHoliday();

} // namespace corvisk
