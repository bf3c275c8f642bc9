/*
 * Each property get and let, and each method, is forwarded to a late-bound object through
 * com::Proxy by a fixed dispatch id. A property's getter and setter share one id, and an indexed
 * property passes its index as an extra argument list. Point, Generate, dPositionX and dPositionY
 * first copy their arguments into local Variants and pass those by reference.
 */
#pragma once
// The typed proxy hosts use to call a Brimlet pointer help late-bound.
#include "platform/com/proxy.h"

class BrimletProxy : public com::Proxy {
public:
    using com::Proxy::Proxy;
    // The class's progId and that of its page, as the two names a host uses for them.
    static constexpr const char* progId = "Marvendi_Brimlet.Brimlet";
    static constexpr const char* pageProgId = "Marvendi_Brimlet.pBrimlet";

    vb::Long lFontSize() const { return get(0x68030008).toLong(); }
    void lFontSize(vb::Long vData) const { let(0x68030008, vData); }
    vb::Long lFontForeColor() const { return get(0x68030007).toLong(); }
    void lFontForeColor(vb::Long vData) const { let(0x68030007, vData); }
    vb::Long lFontBackColor() const { return get(0x68030006).toLong(); }
    void lFontBackColor(vb::Long vData) const { let(0x68030006, vData); }
    // Read-only here: the count is set only through Generate.
    vb::Long lNumberPositions() const { return get(0x68030005).toLong(); }
    QString sText(vb::Long lIndex) const { return get(0x68030004, {lIndex}).toString(); }
    void sText(vb::Long lIndex, const QString& vData) const { let(0x68030004, vData, {lIndex}); }
    // The three parameters are by reference and not changed.
    void Point(vb::Long lIndex, double dX, double dY) const {
        // The by-reference wrappers point at these local copies, so the callee can never alter the
        // caller's arguments.
        vb::Variant i = lIndex, x = dX, y = dY;
        call(0x60030009, {vb::Variant::ByRef(i), vb::Variant::ByRef(x), vb::Variant::ByRef(y)});
    }
    // The index goes by reference here, while sText and lAssignment pass theirs by value.
    double dPositionX(vb::Long lIndex) const {
        vb::Variant i = lIndex;
        return get(0x68030003, {vb::Variant::ByRef(i)}).toDouble();
    }
    double dPositionY(vb::Long lIndex) const {
        vb::Variant i = lIndex;
        return get(0x68030002, {vb::Variant::ByRef(i)}).toDouble();
    }
    vb::Long lAssignment(vb::Long lPositionIndex) const { return get(0x68030001, {lPositionIndex}).toLong(); }
    // The assigned string index is the value let, and the position index is the property's
    // argument.
    void lAssignment(vb::Long lPositionIndex, vb::Long lStringIndex) const {
        let(0x68030001, lStringIndex, {lPositionIndex});
    }
    double dRadius() const { return get(0x68030000).toDouble(); }
    void dRadius(double vData) const { let(0x68030000, vData); }
    void SubclassingOff() const { call(0x6003000a); }
    // The three parameters are by reference and not changed.
    void Generate(vb::Long lHWnd, vb::Long lNumberStrings, vb::Long lNumberPositions) const {
        vb::Variant h = lHWnd, s = lNumberStrings, p = lNumberPositions;
        call(0x6003000c, {vb::Variant::ByRef(h), vb::Variant::ByRef(s), vb::Variant::ByRef(p)});
    }
};
