/*
 * Exposes the number box's five Long properties to a host as typed getter and setter pairs, each
 * calling get or let on the dispatch object with one fixed dispatch identifier; progId and
 * pageProgId name the control class and its property page class.
 */
#pragma once
// The typed proxy hosts use to call a Quillet number box late-bound.
#include "platform/com/proxy.h"

class QuilletProxy : public com::Proxy {
public:
    using com::Proxy::Proxy;
    static constexpr const char* progId = "Marvendi_Quillet.Quillet";
    static constexpr const char* pageProgId = "Marvendi_Quillet.pQuillet";

    // A getter and its setter share one identifier, and the choice of get or let decides the
    // direction.
    vb::Long lValue() const { return get(0x68030004).toLong(); }
    void lValue(vb::Long vData) const { let(0x68030004, vData); }
    vb::Long lMaxValue() const { return get(0x68030003).toLong(); }
    void lMaxValue(vb::Long vData) const { let(0x68030003, vData); }
    vb::Long lMinValue() const { return get(0x68030002).toLong(); }
    void lMinValue(vb::Long vData) const { let(0x68030002, vData); }
    vb::Long lScrollingDifference() const { return get(0x68030001).toLong(); }
    void lScrollingDifference(vb::Long vData) const { let(0x68030001, vData); }
    vb::Long lFontSize() const { return get(0x68030000).toLong(); }
    // By reference, not changed.
    void lFontSize(vb::Long vData) const {
        vb::Variant cell = vData;
        let(0x68030000, vb::Variant::ByRef(cell));
    }
};
