#pragma once
// The Brimlet control and its property page as a host and a designer see them: the
// dispatch interface _Brimlet over the core widget, the embedded Subclassing control
// that reports the host window's mouse moves, the page pBrimlet and the library's
// type information.
#include "controls/support/brimlet/brimlet.h"
#include "controls/support/brimlet/pbrimlet.h"
#include "platform/com/control.h"
#include "platform/com/events.h"

#include <QPointer>
#include <memory>

namespace brimlet {

enum DispId : com::DispId {
    dispDRadius = 0x68030000,
    dispLAssignment = 0x68030001,
    dispDPositionY = 0x68030002,
    dispDPositionX = 0x68030003,
    dispSText = 0x68030004,
    dispLNumberPositions = 0x68030005,
    dispLFontBackColor = 0x68030006,
    dispLFontForeColor = 0x68030007,
    dispLFontSize = 0x68030008,
    dispPoint = 0x60030009,
    dispSubclassingOff = 0x6003000a,
    dispGenerate = 0x6003000c,
};

const com::TypeLibrary& typeLibrary();
com::Dispatch* createInstance(const QString& className, QWidget* parent);

class BrimletControl : public com::Control, private BrimletHost {
public:
    explicit BrimletControl(QWidget* parent);
    ~BrimletControl() override;

    vb::Variant Invoke(com::DispId id, com::InvokeKind kind, com::Args& args) override;
    using com::Control::Invoke;
    void InitProperties() override;
    void ReadProperties(const com::PropertyBag& bag) override;
    void WriteProperties(com::PropertyBag& bag) override;
    void Shown() override;

    Brimlet& core() { return *core_; }

private:
    // BrimletHost
    QString ambientScaleUnits() override { return AmbientScaleUnits(); }
    bool ambientUserMode() override { return AmbientUserMode(); }
    void setExtender(const QString& name, std::int32_t value) override;
    void propertyChanged(const QString& key) override { PropertyChanged(key); }
    void sccNewSetControlHandle(std::int32_t& hWnd) override;
    void sccSetStopMessage(bool stop) override;
    void sccEndSubClassing() override;

    QPointer<Brimlet> core_;
    std::shared_ptr<com::ControlSite> scc_;
    std::unique_ptr<com::CallbackSink> sccSink_;
};

// The selected control, by name; values are handed over as text.
struct SelectedControl : PropertyTarget {
    vb::Object object;
    explicit SelectedControl(vb::Object o) : object(std::move(o)) {}
    QVariant get(const QString& name) override;
    void let(const QString& name, const QVariant& value) override;
};

class BrimletPage : public com::WidgetPropertyPage<pBrimlet, SelectedControl> {
public:
    explicit BrimletPage(QWidget* parent);
};

} // namespace brimlet
