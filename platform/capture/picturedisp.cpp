/*
 * Exposes a Picture as a late-bound object. GetIDsOfNames maps a property name, matched regardless
 * of case, to its dispatch id, and Invoke returns that property as a Variant. MakePictureObject
 * wraps a picture for a host, and PictureOf turns an argument back into the picture it holds.
 */
#include "platform/capture/picturedisp.h"

namespace capture {

PictureDisp::PictureDisp(PicturePtr picture) : picture_(std::move(picture)) {}

vb::Variant PictureDisp::Invoke(com::DispId id, com::InvokeKind kind, com::Args&) {
    // Only reads are served. A property put, or any other call kind, raises "object does not
    // support"; so does an id that is not listed in the switch.
    if (kind != com::InvokeKind::PropertyGet && kind != com::InvokeKind::Method)
        vb::raise(vb::errObjectDoesNotSupport);
    switch (id) {
    case dispidPictureHandle:
        // A number that names the bitmap while the picture lives.
        return vb::Variant(static_cast<std::int32_t>(picture_->image().cacheKey() & 0x7FFFFFFF));
    case dispidPictureHPal:
        // Returns 1 when the picture carries a palette, which happens only for a capture from an
        // 8-bit screen, and 0 otherwise.
        return vb::Variant(static_cast<std::int32_t>(picture_->palette().isEmpty() ? 0 : 1));
    case dispidPictureType:
        return vb::Variant(static_cast<std::int16_t>(picture_->type()));
    case dispidPictureWidth:
        return vb::Variant(static_cast<std::int32_t>(picture_->width()));
    case dispidPictureHeight:
        return vb::Variant(static_cast<std::int32_t>(picture_->height()));
    default:
        vb::raise(vb::errObjectDoesNotSupport);
    }
}

com::DispId PictureDisp::GetIDsOfNames(const QString& name) const {
    static const std::pair<const char*, com::DispId> names[] = {{"Handle", dispidPictureHandle},
                                                                {"hPal", dispidPictureHPal},
                                                                {"Type", dispidPictureType},
                                                                {"Width", dispidPictureWidth},
                                                                {"Height", dispidPictureHeight}};
    for (const auto& [n, id] : names)
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return id;
    return com::kUnknownName;
}

vb::Object MakePictureObject(PicturePtr picture) {
    if (!picture)
        return {};
    return std::make_shared<PictureDisp>(std::move(picture));
}

PicturePtr PictureOf(const vb::Variant& v) {
    const vb::Variant& value = v.value();
    if (!value.isObject())
        return nullptr;
    // An object of any other class gives null rather than an error.
    auto disp = std::dynamic_pointer_cast<PictureDisp>(value.toObject());
    return disp ? disp->picture() : nullptr;
}

} // namespace capture
