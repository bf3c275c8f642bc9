#pragma once
// The Tavenne control as a host sees it: the dispatch interface _Tavenne over the
// core, and the library's type information.
#include "controls/support/tavenne/tavenne.h"
#include "platform/com/control.h"

#include <QPointer>

namespace tavenne {

enum DispId : com::DispId {
    dispShow = 0x60030001,
    dispSetadMatrix = 0x60030002,
    dispAdMatrix = 0x60030003,
    dispAssign = 0x60030004,
    dispLTwipsWidth = 0x68030000,
};

const com::TypeLibrary& typeLibrary();
com::Dispatch* createInstance(const QString& className, QWidget* parent);

class TavenneControl : public com::Control {
public:
    explicit TavenneControl(QWidget* parent);
    ~TavenneControl() override;

    vb::Variant Invoke(com::DispId id, com::InvokeKind kind, com::Args& args) override;
    using com::Control::Invoke;
    void InitProperties() override;
    void ReadProperties(const com::PropertyBag& bag) override;
    void WriteProperties(com::PropertyBag& bag) override;

    Tavenne& core() { return *core_; }

private:
    QPointer<Tavenne> core_;
};

} // namespace tavenne
