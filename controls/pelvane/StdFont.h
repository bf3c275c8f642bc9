#pragma once
// A font object as hosts hand it across the control boundary (the platform's StdFont):
// Name, Size, Bold, Italic, Underline and Strikethrough, by dispatch identifier.
#include "platform/com/dispatch.h"

#include <QFont>
#include <memory>

namespace pelvane {

class StdFont : public com::Dispatch {
public:
    enum : com::DispId {
        dispidName = 0,
        dispidSize = 2,
        dispidBold = 3,
        dispidItalic = 4,
        dispidUnderline = 5,
        dispidStrikethrough = 6
    };
    explicit StdFont(const QFont& f = QFont()) : font_(f) {}
    static std::shared_ptr<StdFont> make(const QFont& f) { return std::make_shared<StdFont>(f); }
    // The font an object stands for; nullptr when the object is no font.
    static const StdFont* of(const vb::Object& o) { return dynamic_cast<const StdFont*>(o.get()); }

    const QFont& font() const { return font_; }
    vb::Variant Invoke(com::DispId id, com::InvokeKind kind, com::Args& args) override;
    using com::Dispatch::Invoke;
    com::DispId GetIDsOfNames(const QString& name) const override;

private:
    QFont font_;
};

} // namespace pelvane
