/*
 * Serves a font's six properties through late-bound dispatch. GetIDsOfNames turns a property name
 * into one of the class's identifiers, and Invoke reads or writes the wrapped QFont by that
 * identifier. Reads take no arguments and return the current value, including a property called as
 * a method. A property let takes exactly one argument and changes the font in place. Any other
 * identifier or invoke kind raises the object-does-not-support error.
 */
#include "controls/pelvane/StdFont.h"

#include "platform/vb/error.h"

namespace pelvane {

vb::Variant StdFont::Invoke(com::DispId id, com::InvokeKind kind, com::Args& args) {
    // A property called as a method is answered like a property get.
    const bool get = kind == com::InvokeKind::PropertyGet || kind == com::InvokeKind::Method;
    if (get) {
        com::checkArgs(args, 0, 0);
        switch (id) {
        case dispidName:
            return vb::Variant(font_.family());
        case dispidSize:
            // When the fractional point size is not positive, the whole-number point size is
            // returned instead.
            return vb::Variant(font_.pointSizeF() > 0 ? font_.pointSizeF() : double(font_.pointSize()));
        case dispidBold:
            return vb::Variant(font_.bold());
        case dispidItalic:
            return vb::Variant(font_.italic());
        case dispidUnderline:
            return vb::Variant(font_.underline());
        case dispidStrikethrough:
            return vb::Variant(font_.strikeOut());
        default:
            vb::raise(vb::errObjectDoesNotSupport);
        }
    }
    // Only a let remains after the reads; every other invoke kind raises here.
    if (kind != com::InvokeKind::PropertyLet)
        vb::raise(vb::errObjectDoesNotSupport);
    com::checkArgs(args, 1, 1);
    const vb::Variant& v = com::arg(args, 0);
    switch (id) {
    case dispidName:
        font_.setFamily(v.toString());
        break;
    case dispidSize:
        // A size of zero or below raises invalid property value and leaves the font unchanged;
        // 10.5 is kept as 10.5 points.
        if (v.toDouble() <= 0)
            vb::raise(vb::errInvalidPropertyValue);
        font_.setPointSizeF(v.toDouble());
        break;
    case dispidBold:
        font_.setBold(v.toBool());
        break;
    case dispidItalic:
        font_.setItalic(v.toBool());
        break;
    case dispidUnderline:
        font_.setUnderline(v.toBool());
        break;
    case dispidStrikethrough:
        font_.setStrikeOut(v.toBool());
        break;
    default:
        vb::raise(vb::errObjectDoesNotSupport);
    }
    return {};
}

com::DispId StdFont::GetIDsOfNames(const QString& name) const {
    static const std::pair<const char*, com::DispId> names[] = {
        {"Name", dispidName},     {"Size", dispidSize},           {"Bold", dispidBold},
        {"Italic", dispidItalic}, {"Underline", dispidUnderline}, {"Strikethrough", dispidStrikethrough}};
    // Matching ignores case, so "bold" and "BOLD" both give dispidBold; an unknown name returns
    // kUnknownName.
    for (const auto& [n, id] : names)
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return id;
    return com::kUnknownName;
}

} // namespace pelvane
