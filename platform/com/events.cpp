/*
 * Delivers events to sinks: CallbackSink forwards to its handler when one is set; RecordingSink
 * stores each event with dereferenced argument values before calling onEvent, so that handler
 * finds its event already recorded.
 */
#include "platform/com/events.h"

namespace com {

EventSink::~EventSink() = default;

void CallbackSink::Event(DispId id, Args& args) {
    if (handler_)
        handler_(id, args);
}

void RecordingSink::Event(DispId id, Args& args) {
    Record r{id, {}};
    for (const vb::Variant& a : args)
        r.args.push_back(a.value());
    events.push_back(std::move(r));
    if (onEvent)
        onEvent(id, args);
}

std::vector<RecordingSink::Record> RecordingSink::of(DispId id) const {
    std::vector<Record> out;
    for (const Record& r : events)
        if (r.id == id)
            out.push_back(r);
    return out;
}

} // namespace com
