#pragma once
// The Quillet control and its property page as a host and a designer see them: the
// dispatch interface _Quillet over the core widget, the page pQuillet, and the
// library's type information.
#include "controls/support/quillet/pquillet.h"
#include "controls/support/quillet/quillet.h"
#include "platform/com/control.h"

#include <QPointer>

namespace quillet {

enum DispId : com::DispId {
    dispLFontSize = 0x68030000,
    dispLScrollingDifference = 0x68030001,
    dispLMinValue = 0x68030002,
    dispLMaxValue = 0x68030003,
    dispLValue = 0x68030004,
};

const com::TypeLibrary& typeLibrary();
com::Dispatch* createInstance(const QString& className, QWidget* parent);

class QuilletControl : public com::Control {
public:
    explicit QuilletControl(QWidget* parent);
    ~QuilletControl() override;

    vb::Variant Invoke(com::DispId id, com::InvokeKind kind, com::Args& args) override;
    using com::Control::Invoke;
    void InitProperties() override {}
    void ReadProperties(const com::PropertyBag& bag) override;
    void WriteProperties(com::PropertyBag& bag) override;

    Quillet& core() { return *core_; }

private:
    QPointer<Quillet> core_;
};

// The selected control, by name.
struct SelectedControl : PropertyTarget {
    vb::Object object;
    explicit SelectedControl(vb::Object o) : object(std::move(o)) {}
    QVariant get(const QString& name) override;
    void let(const QString& name, const QVariant& value) override;
};

class QuilletPage : public com::WidgetPropertyPage<pQuillet, SelectedControl> {
public:
    explicit QuilletPage(QWidget* parent);
};

} // namespace quillet
