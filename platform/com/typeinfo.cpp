/*
 * Linear lookups over the type information's vectors; each returns a pointer into its vector, or
 * null when nothing matches, and the first match in declaration order wins. Member names compare
 * without regard to case, while interface, class and enumeration names compare exactly.
 */
#include "platform/com/typeinfo.h"

namespace com {

// A property's Get and Let may share one identifier, so this returns whichever is declared first;
// the kind overload picks one.
const MemberInfo* InterfaceInfo::find(DispId id) const {
    for (const MemberInfo& m : members)
        if (m.id == id)
            return &m;
    return nullptr;
}

const MemberInfo* InterfaceInfo::find(DispId id, MemberKind kind) const {
    for (const MemberInfo& m : members)
        if (m.id == id && m.kind == kind)
            return &m;
    return nullptr;
}

const MemberInfo* InterfaceInfo::find(const QString& name) const {
    for (const MemberInfo& m : members)
        if (m.name.compare(name, Qt::CaseInsensitive) == 0)
            return &m;
    return nullptr;
}

const InterfaceInfo* TypeLibrary::interface(const QString& n) const {
    for (const InterfaceInfo& i : interfaces)
        if (i.name == n)
            return &i;
    return nullptr;
}

const ClassInfo* TypeLibrary::cls(const QString& n) const {
    for (const ClassInfo& c : classes)
        if (c.name == n)
            return &c;
    return nullptr;
}

const EnumInfo* TypeLibrary::enumeration(const QString& n) const {
    for (const EnumInfo& e : enums)
        if (e.name == n)
            return &e;
    return nullptr;
}

} // namespace com
