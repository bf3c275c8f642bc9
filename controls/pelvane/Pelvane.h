#pragma once
// Pelvane as a control of the container: its type library, dispatch identifiers and
// events, the embedded Subclassing control that watches the host window, and the
// property bag. The work itself is PelvaneCore's.
#include "controls/pelvane/StdFont.h"
#include "controls/pelvane/pelvane_core.h"
#include "platform/com/control.h"
#include "platform/com/events.h"
#include "platform/com/typeinfo.h"

#include <memory>

namespace pelvane {

// Dispatch identifiers of _Pelvane and __Pelvane.
enum DispIds : com::DispId {
    dispidDrawExistingAnimations = 0x6003000E,
    dispidlGoes = 0x6803000D,
    dispidbSimultaneousGo = 0x6803000C,
    dispidForegroundDelete = 0x6003000F,
    dispidbRaster = 0x6803000B,
    dispidlModus = 0x6803000A,
    dispidPictureCombiDelete = 0x60030010,
    dispidAnimationMove = 0x60030011,
    dispidAnimationGo = 0x60030012,
    dispidAnimationDelete = 0x60030014,
    dispidlPictureCompose = 0x60030016,
    dispidlInterval = 0x68030009,
    dispidlSpeed = 0x68030008,
    dispidlPosX = 0x68030007,
    dispidlPosY = 0x68030006,
    dispidbFit = 0x68030005,
    dispidlSizePerCent = 0x68030004,
    dispidlNavBarPixelWidth = 0x68030003,
    dispidGetlRGBNavBarColor = 0x60030018,
    dispidGetlRGBRestColor = 0x60030019,
    dispidGetlRGBInitColor = 0x6003001A,
    dispidRefresh = 0x6003001C,
    dispidDrawText = 0x6003001E,
    dispidfnFont = 0x68030002,
    dispidfnFontAssign = 0x6003001F,
    dispidBlit = 0x60030021,
    dispidrgbTransparencyDirect = 0x60030024,
    dispidrgbTransparency = 0x68030001,
    dispidbRepaint = 0x68030000,
    dispidGenerate = 0x60030025,
    dispidSetDrawWidth = 0x60030026,
    dispidSetForeColor = 0x60030027,
    dispidDrawLine = 0x60030028,
    dispidlPictureFileLoad = 0x60030029,
    dispidMouseClick = 1,
    dispidNoGoes = 2,
};

const com::TypeLibrary& typeLibrary();
// The library's classes: "Pelvane"; nullptr for another name.
com::Dispatch* createInstance(const QString& className, QWidget* parent);

class Pelvane : public com::Control {
public:
    explicit Pelvane(QWidget* parent);
    ~Pelvane() override;

    vb::Variant Invoke(com::DispId id, com::InvokeKind kind, com::Args& args) override;
    using com::Control::Invoke;
    void InitProperties() override;
    void ReadProperties(const com::PropertyBag& bag) override;
    void WriteProperties(com::PropertyBag& bag) override;

    PelvaneCore& core() { return *core_; }
    // The embedded Subclassing control (created with the properties).
    const std::shared_ptr<com::ControlSite>& scc() const { return scc_; }

    // fnFont as an object the host can hold and change.
    vb::Object fnFont();
    void setFnFont(const vb::Object& font);
    // The host may have changed the font object it holds: the core takes it over.
    void fontChangedByHost() { syncFont(); }
    bool userMode() const { return AmbientUserMode(); }

private:
    class SccHook;
    void createScc();
    void syncFont();

    std::unique_ptr<PelvaneCore> core_;
    std::unique_ptr<SccHook> hook_;
    std::shared_ptr<com::ControlSite> scc_;
    std::unique_ptr<com::CallbackSink> sccSink_;
    std::shared_ptr<StdFont> font_;
};

} // namespace pelvane
