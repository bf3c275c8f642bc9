#pragma once
// Type information a control library publishes: the library's name and help string,
// its interfaces (members with dispatch identifier, kind, parameters, result type and
// help string), event interfaces, enumerations and classes. Declared as plain data
// with designated initializers; hosts, property pages and tests read it back.
#include "platform/export.h"
#include "platform/vb/variant.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace com {

using DispId = std::int32_t;
// GetIDsOfNames' answer for a name the object does not know.
constexpr DispId kUnknownName = -1;

enum class MemberKind { Function, Sub, PropertyGet, PropertyLet, PropertySet, Event };

struct ParamInfo {
    QString name;      // may be empty (a Let's value parameter often has none)
    QString type;      // "Long", "String", "Variant", "enumState", "StdFont", ...
    bool byRef = true; // the platform's default is by reference
    bool optional = false;
    vb::Variant defaultValue; // Empty when there is none
    bool paramArray = false;
};

struct MemberInfo {
    QString name;
    DispId id = 0;
    MemberKind kind = MemberKind::Sub;
    std::vector<ParamInfo> params;
    QString resultType; // empty for a Sub or a Let
    QString help;
};

struct InterfaceInfo {
    QString name;
    QString iid;
    bool events = false; // an event (source) interface
    std::vector<MemberInfo> members;

    // The member with this identifier and kind (any kind when kind is not given).
    PLATFORM_API const MemberInfo* find(DispId id) const;
    PLATFORM_API const MemberInfo* find(DispId id, MemberKind kind) const;
    // Names compare without regard to case, as the platform's late binding does.
    PLATFORM_API const MemberInfo* find(const QString& name) const;
};

struct EnumMemberInfo {
    QString name;
    std::int32_t value = 0;
    QString help;
};

struct EnumInfo {
    QString name;
    std::vector<EnumMemberInfo> members;
    QString help;
};

struct ClassInfo {
    QString name;             // "Subclassing"; the program identifier is library name + "." + name
    QString clsid;            // "{...}", fixed per class
    QString defaultInterface; // "_Subclassing"
    QString eventInterface;   // "__Subclassing"; empty for a property page
    bool propertyPage = false;
    QStringList propertyPages; // class names of the pages the control names
};

struct TypeLibrary {
    QString name; // "Marvendi_Subclassing"
    QString help; // "Marvendi Subclassing"
    QString libid;
    QString helpFile;
    QString version = QStringLiteral("1.0");
    std::vector<InterfaceInfo> interfaces;
    std::vector<EnumInfo> enums;
    std::vector<ClassInfo> classes;

    PLATFORM_API const InterfaceInfo* interface(const QString& name) const;
    PLATFORM_API const ClassInfo* cls(const QString& name) const;
    PLATFORM_API const EnumInfo* enumeration(const QString& name) const;
    QString progId(const QString& className) const { return name + QLatin1Char('.') + className; }
};

// ---- Builders: declare type information without naming every field -------------
//
//   com::Function("iHiWordToInteger", 0x60030001, {com::ByVal("lData", "Long")}, "Integer", "Converts ...")
//   com::Sub("NewSetControlHandle", 0x60030004, {com::Param("hwThis", "Long")}, "The procedure ...")
//   com::PropertyLet("StopMessage", 0x68030000, {com::ByVal("vData", "Boolean")}, "The attribute ...")
//   com::PropertyGet("StopMessage", 0x68030000, "Boolean", "The attribute ...")
//   com::Event("Message", 1, {com::ByVal("Msg", "Long"), ...}, "The event ...")

// A by-reference parameter (the platform's default).
inline ParamInfo Param(const QString& name, const QString& type) {
    ParamInfo p;
    p.name = name;
    p.type = type;
    return p;
}
inline ParamInfo ByVal(const QString& name, const QString& type) {
    ParamInfo p = Param(name, type);
    p.byRef = false;
    return p;
}
inline ParamInfo Optional(const QString& name, const QString& type, const vb::Variant& def,
                          bool byRef = true) {
    ParamInfo p = Param(name, type);
    p.byRef = byRef;
    p.optional = true;
    p.defaultValue = def;
    return p;
}
inline ParamInfo ParamArray(const QString& name) {
    ParamInfo p = Param(name, QStringLiteral("Variant"));
    p.paramArray = true;
    return p;
}

inline MemberInfo Member(const QString& name, DispId id, MemberKind kind, std::vector<ParamInfo> params,
                         const QString& resultType, const QString& help) {
    MemberInfo m;
    m.name = name;
    m.id = id;
    m.kind = kind;
    m.params = std::move(params);
    m.resultType = resultType;
    m.help = help;
    return m;
}
inline MemberInfo Sub(const QString& name, DispId id, std::vector<ParamInfo> params, const QString& help) {
    return Member(name, id, MemberKind::Sub, std::move(params), {}, help);
}
inline MemberInfo Function(const QString& name, DispId id, std::vector<ParamInfo> params,
                           const QString& result, const QString& help) {
    return Member(name, id, MemberKind::Function, std::move(params), result, help);
}
// A property get; index parameters for an indexed property.
inline MemberInfo PropertyGet(const QString& name, DispId id, const QString& result, const QString& help,
                              std::vector<ParamInfo> index = {}) {
    return Member(name, id, MemberKind::PropertyGet, std::move(index), result, help);
}
// A property let: the index parameters, then the value parameter.
inline MemberInfo PropertyLet(const QString& name, DispId id, std::vector<ParamInfo> params,
                              const QString& help) {
    return Member(name, id, MemberKind::PropertyLet, std::move(params), {}, help);
}
inline MemberInfo PropertySet(const QString& name, DispId id, std::vector<ParamInfo> params,
                              const QString& help) {
    return Member(name, id, MemberKind::PropertySet, std::move(params), {}, help);
}
inline MemberInfo Event(const QString& name, DispId id, std::vector<ParamInfo> params, const QString& help) {
    return Member(name, id, MemberKind::Event, std::move(params), {}, help);
}

inline InterfaceInfo Interface(const QString& name, const QString& iid, std::vector<MemberInfo> members) {
    InterfaceInfo i;
    i.name = name;
    i.iid = iid;
    i.members = std::move(members);
    return i;
}
inline InterfaceInfo EventInterface(const QString& name, const QString& iid,
                                    std::vector<MemberInfo> members) {
    InterfaceInfo i = Interface(name, iid, std::move(members));
    i.events = true;
    return i;
}

inline EnumMemberInfo EnumValue(const QString& name, std::int32_t value, const QString& help = {}) {
    EnumMemberInfo e;
    e.name = name;
    e.value = value;
    e.help = help;
    return e;
}
inline EnumInfo Enum(const QString& name, std::vector<EnumMemberInfo> members, const QString& help = {}) {
    EnumInfo e;
    e.name = name;
    e.members = std::move(members);
    e.help = help;
    return e;
}

// A creatable control class.
inline ClassInfo CoClass(const QString& name, const QString& clsid, const QString& defaultInterface,
                         const QString& eventInterface, const QStringList& propertyPages = {}) {
    ClassInfo c;
    c.name = name;
    c.clsid = clsid;
    c.defaultInterface = defaultInterface;
    c.eventInterface = eventInterface;
    c.propertyPages = propertyPages;
    return c;
}
inline ClassInfo PropertyPageClass(const QString& name, const QString& clsid, const QString& interfaceName) {
    ClassInfo c = CoClass(name, clsid, interfaceName, {});
    c.propertyPage = true;
    return c;
}

inline TypeLibrary Library(const QString& name, const QString& help, const QString& libid,
                           std::vector<InterfaceInfo> interfaces, std::vector<ClassInfo> classes,
                           std::vector<EnumInfo> enums = {}, const QString& helpFile = {}) {
    TypeLibrary t;
    t.name = name;
    t.help = help;
    t.libid = libid;
    t.interfaces = std::move(interfaces);
    t.classes = std::move(classes);
    t.enums = std::move(enums);
    t.helpFile = helpFile;
    return t;
}

} // namespace com
