#pragma once
// The typed proxy hosts use to call a Tavenne control late-bound.
#include "platform/com/proxy.h"

class TavenneProxy : public com::Proxy {
public:
    using com::Proxy::Proxy;
    static constexpr const char* progId = "Marvendi_Tavenne.Tavenne";

    // Modal: returns when the pop-up is hidden or closed.
    void Show() const { call(0x60030001); }
    void SetadMatrix(vb::Long lRow, vb::Long lColumn, double dData) const {
        call(0x60030002, {lRow, lColumn, dData});
    }
    double adMatrix(vb::Long lRow, vb::Long lColumn) const {
        return call(0x60030003, {lRow, lColumn}).toDouble();
    }
    vb::Long lTwipsWidth() const { return get(0x68030000).toLong(); }
    void lTwipsWidth(vb::Long lData) const { let(0x68030000, lData); }
    // adMatrix is passed by reference and not changed.
    void Assign(vb::Variant& adMatrix) const { call(0x60030004, {vb::Variant::ByRef(adMatrix)}); }
};
