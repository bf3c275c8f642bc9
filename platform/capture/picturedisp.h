#pragma once
// A picture as an object that crosses late-bound calls (Picture parameters and
// results): Handle, Type, Width and Height (HIMETRIC) are its published
// properties.
#include "platform/capture/picture.h"
#include "platform/com/dispatch.h"
#include "platform/export.h"

namespace capture {

enum PictureDispId : com::DispId {
    dispidPictureHandle = 0,
    dispidPictureHPal = 2,
    dispidPictureType = 3,
    dispidPictureWidth = 4,
    dispidPictureHeight = 5,
};

class PLATFORM_API PictureDisp : public com::Dispatch {
public:
    explicit PictureDisp(PicturePtr picture);
    const PicturePtr& picture() const { return picture_; }
    vb::Variant Invoke(com::DispId id, com::InvokeKind kind, com::Args& args) override;
    using com::Dispatch::Invoke;
    com::DispId GetIDsOfNames(const QString& name) const override;

private:
    PicturePtr picture_;
};

// A picture object for a host (Nothing for a null picture).
PLATFORM_API vb::Object MakePictureObject(PicturePtr picture);
// The picture an argument holds: null for Nothing, Empty or an object that is
// no picture.
PLATFORM_API PicturePtr PictureOf(const vb::Variant& v);

} // namespace capture
