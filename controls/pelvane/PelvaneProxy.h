/*
 * Wraps a late-bound connection to the control in typed C++ calls. Each property getter reads
 * through get and each setter writes through let, or set for the font object. Each method sends
 * its arguments through call under a fixed dispatch identifier. A Variant parameter left at
 * Missing() goes out as omitted, so the control applies its own default. The two methods with a
 * trailing parameter list append the host's values after the fixed arguments. Every member is
 * const because it only forwards to the connection held by com::Proxy.
 */
#pragma once
// The typed proxy hosts use to call a Pelvane control late-bound (the game's
// pvnPlanet). Optional arguments left at vb::Variant::Missing() take the control's
// defaults.
#include "platform/com/proxy.h"

#include <vector>

class PelvaneProxy : public com::Proxy {
public:
    using com::Proxy::Proxy;
    // The programmatic identifier a host creates the control by.
    static constexpr const char* progId = "Marvendi_Pelvane.Pelvane";
    // Identifiers under which the control's two events reach a host's event sink.
    enum : com::DispId { MouseClickEvent = 1, NoGoesEvent = 2 };
    // enumModus and enumModus0123
    static constexpr std::int32_t PVKBackAndForeground = 0, PVKBackground = 1, PVKForeground = 2;
    // Values for DrawExistingAnimations: in PelvaneCore::TimerTick, mode 0 redraws all three
    // record tables, 1, 2 and 3 the table of that number, and 4 both the foreground and the mover
    // tables.
    static constexpr std::int32_t PVKBackAndForeAndGo = 0, PVKBack = 1, PVKFore = 2, PVKGo = 3,
                                  PVKVorneAndGo = 4;

    // Shorthand for the omitted-argument marker that every optional parameter defaults to.
    static vb::Variant Missing() { return vb::Variant::Missing(); }

    // Sets the redraw mode that the next timer tick uses; the PVKBack values above name its cases.
    void DrawExistingAnimations(vb::Long lMode) const { call(0x6003000E, {lMode}); }
    vb::Long lGoes() const { return get(0x6803000D).toLong(); }
    bool bSimultaneousGo() const { return get(0x6803000C).toBool(); }
    void bSimultaneousGo(bool v) const { let(0x6803000C, v); }
    // X2 and Y2 left omitted take the control's -1, which erases only the single square or pixel
    // at X1, Y1.
    void ForegroundDelete(vb::Long X1, vb::Long Y1, vb::Variant X2 = Missing(), vb::Variant Y2 = Missing(),
                          vb::Variant bmPixel = Missing()) const {
        call(0x6003000F, {X1, Y1, X2, Y2, bmPixel});
    }
    bool bRaster() const { return get(0x6803000B).toBool(); }
    void bRaster(bool v) const { let(0x6803000B, v); }
    vb::Long lModus() const { return get(0x6803000A).toLong(); }
    void lModus(vb::Long v) const { let(0x6803000A, v); }
    void PictureCombiDelete(vb::Long lKey) const { call(0x60030010, {lKey}); }
    void AnimationMove(vb::Long lX1, vb::Long lY1, vb::Long lX2, vb::Long lY2,
                       vb::Variant bForeground = Missing(), vb::Variant bPixel = Missing()) const {
        call(0x60030011, {lX1, lY1, lX2, lY2, bForeground, bPixel});
    }
    void AnimationGo(vb::Long lTimePosition, vb::Long lStep, vb::Long lKeyGo, vb::Long lKey, bool bPixel,
                     const std::vector<vb::Variant>& vData) const {
        // The fixed arguments go first, then every waypoint coordinate as an argument of its own,
        // so vData holds flattened X, Y pairs: {X1, Y1, X2, Y2, ...}.
        com::Args a{lTimePosition, lStep, lKeyGo, lKey, bPixel};
        a.insert(a.end(), vData.begin(), vData.end());
        call(0x60030012, a);
    }
    void AnimationDelete(vb::Long lX, vb::Long lY, vb::Variant bForeground = Missing(),
                         vb::Variant bPixel = Missing()) const {
        call(0x60030014, {lX, lY, bForeground, bPixel});
    }
    vb::Long lPictureCompose(vb::Long lTime, const std::vector<vb::Variant>& vData) const {
        // lTime goes first, then the picture keys one per argument, with -9 closing a frame; the
        // result is the new combination's key, or -1 when the control refused.
        com::Args a{lTime};
        a.insert(a.end(), vData.begin(), vData.end());
        return call(0x60030016, a).toLong();
    }
    vb::Long lInterval() const { return get(0x68030009).toLong(); }
    void lInterval(vb::Long v) const { let(0x68030009, v); }
    vb::Long lSpeed() const { return get(0x68030008).toLong(); }
    void lSpeed(vb::Long v) const { let(0x68030008, v); }
    vb::Long lPosX() const { return get(0x68030007).toLong(); }
    void lPosX(vb::Long v) const { let(0x68030007, v); }
    vb::Long lPosY() const { return get(0x68030006).toLong(); }
    void lPosY(vb::Long v) const { let(0x68030006, v); }
    bool bFit() const { return get(0x68030005).toBool(); }
    void bFit(bool v) const { let(0x68030005, v); }
    vb::Long lSizePerCent() const { return get(0x68030004).toLong(); }
    void lSizePerCent(vb::Long v) const { let(0x68030004, v); }
    vb::Long lNavBarPixelWidth() const { return get(0x68030003).toLong(); }
    void lNavBarPixelWidth(vb::Long v) const { let(0x68030003, v); }
    // These three colours are read by method call, not as properties; each comes back packed into
    // one Long.
    vb::Long GetlRGBNavBarColor() const { return call(0x60030018).toLong(); }
    vb::Long GetlRGBRestColor() const { return call(0x60030019).toLong(); }
    vb::Long GetlRGBInitColor() const { return call(0x6003001A).toLong(); }
    void Refresh(vb::Variant lParam = Missing()) const { call(0x6003001C, {lParam}); }
    void DrawText(vb::Long lX, vb::Long lY, const QString& sText, vb::Long lKey) const {
        call(0x6003001E, {lX, lY, sText, lKey});
    }
    vb::Object fnFont() const { return get(0x68030002).toObject(); }
    // A font is an object, so it is assigned with set rather than let.
    void fnFont(const vb::Object& font) const { set(0x68030002, font); }
    void fnFontAssign(vb::Long lKey) const { call(0x6003001F, {lKey}); }
    void Blit(vb::Long lX, vb::Long lY, vb::Long lKey, vb::Variant bForeground = Missing(),
              vb::Variant bPixel = Missing()) const {
        call(0x60030021, {lX, lY, lKey, bForeground, bPixel});
    }
    // Each component travels as a Byte; the control packs the three into the transparency key
    // itself.
    void rgbTransparencyDirect(vb::Byte vRed, vb::Byte vGreen, vb::Byte vBlue) const {
        call(0x60030024, {vRed, vGreen, vBlue});
    }
    vb::Long rgbTransparency() const { return get(0x68030001).toLong(); }
    void rgbTransparency(vb::Long v) const { let(0x68030001, v); }
    bool bRepaint() const { return get(0x68030000).toBool(); }
    void bRepaint(bool v) const { let(0x68030000, v); }
    // Everything after hwParent is optional; the control's message texts give the defaults as 0
    // for each navigation bar component and 200 for each rest and init component.
    void Generate(vb::Long lXPixel, vb::Long lYPixel, vb::Long lPictureNumber, vb::Long hwParent,
                  vb::Variant lMap = Missing(), vb::Variant bForeground = Missing(),
                  vb::Variant NavBarRed = Missing(), vb::Variant NavBarGreen = Missing(),
                  vb::Variant NavBarBlue = Missing(), vb::Variant RestRed = Missing(),
                  vb::Variant RestGreen = Missing(), vb::Variant RestBlue = Missing(),
                  vb::Variant InitRed = Missing(), vb::Variant InitGreen = Missing(),
                  vb::Variant InitBlue = Missing()) const {
        call(0x60030025,
             {lXPixel, lYPixel, lPictureNumber, hwParent, lMap, bForeground, NavBarRed, NavBarGreen,
              NavBarBlue, RestRed, RestGreen, RestBlue, InitRed, InitGreen, InitBlue});
    }
    void SetDrawWidth(vb::Long lWidth, vb::Long lKey) const { call(0x60030026, {lWidth, lKey}); }
    void SetForeColor(vb::Long rgb, vb::Long lKey) const { call(0x60030027, {rgb, lKey}); }
    void DrawLine(vb::Long lX1, vb::Long lY1, vb::Long lX2, vb::Long lY2, vb::Long lKey) const {
        call(0x60030028, {lX1, lY1, lX2, lY2, lKey});
    }
    // This form leaves both sizes omitted, so the control picks them from its map square or from
    // the file.
    vb::Long lPictureFileLoad(const QString& sFilename) const {
        return call(0x60030029, {sFilename}).toLong();
    }
    // lX and lY are by reference: sizes of 0 come back as the field size.
    vb::Long lPictureFileLoad(const QString& sFilename, vb::Long& lX, vb::Long& lY) const {
        // Copies of the caller's sizes are passed by reference and read back after the call,
        // because the control may replace a 0 with another size.
        vb::Variant x = lX, y = lY;
        const vb::Long key =
            call(0x60030029, {sFilename, vb::Variant::ByRef(x), vb::Variant::ByRef(y)}).toLong();
        lX = x.toLong();
        lY = y.toLong();
        return key;
    }
};
