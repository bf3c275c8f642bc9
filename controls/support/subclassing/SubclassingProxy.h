#pragma once
// The typed proxy hosts use to call a Subclassing control late-bound.
#include "platform/com/proxy.h"

class SubclassingProxy : public com::Proxy {
public:
    using com::Proxy::Proxy;
    static constexpr const char* progId = "Marvendi_Subclassing.Subclassing";
    enum : com::DispId { MessageEvent = 1 };

    vb::Integer iHiWordToInteger(vb::Long lData) const { return call(0x60030001, {lData}).toInteger(); }
    vb::Integer iLoWordToInteger(vb::Long lData) const { return call(0x60030002, {lData}).toInteger(); }
    void EndSubClassing() const { call(0x60030003); }
    // hwThis is passed by reference and not changed.
    void NewSetControlHandle(vb::Long hwThis) const {
        vb::Variant cell = hwThis;
        call(0x60030004, {vb::Variant::ByRef(cell)});
    }
    bool StopMessage() const { return get(0x68030000).toBool(); }
    void StopMessage(bool vData) const { let(0x68030000, vData); }
};
