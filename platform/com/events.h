#pragma once
// Events go from a control to its host through the sinks the host connects
// (ControlSite::Advise): Event(dispid, args), raised synchronously on the thread that
// raises it; the host's handler has run to its end when RaiseEvent returns. Arguments
// follow the event's declaration in the control's event interface; a by-reference
// argument can be written through with setArg().
#include "platform/com/dispatch.h"
#include "platform/export.h"

#include <functional>
#include <vector>

namespace com {

class PLATFORM_API EventSink {
public:
    virtual ~EventSink();
    virtual void Event(DispId id, Args& args) = 0;
};

// A sink that calls a function (a host's or an embedding control's handler).
class PLATFORM_API CallbackSink : public EventSink {
public:
    using Handler = std::function<void(DispId, Args&)>;
    explicit CallbackSink(Handler h) : handler_(std::move(h)) {}
    void Event(DispId id, Args& args) override;

private:
    Handler handler_;
};

// For tests: keeps every event with its argument values (references followed), and
// calls onEvent, if set, before it returns (a test's handler can act on the event).
class PLATFORM_API RecordingSink : public EventSink {
public:
    struct Record {
        DispId id;
        std::vector<vb::Variant> args;
    };
    void Event(DispId id, Args& args) override;

    std::vector<Record> events;
    std::function<void(DispId, Args&)> onEvent;

    // The events with this identifier, in order.
    std::vector<Record> of(DispId id) const;
    void clear() { events.clear(); }
};

} // namespace com
