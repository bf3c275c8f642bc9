/*
 * Backs the late-bound interface: the default name lookup, helpers a callee uses to read, default
 * and write back arguments, and CallByName, which resolves a name before invoking it.
 */
#include "platform/com/dispatch.h"

namespace com {

Dispatch::~Dispatch() = default;

// An object whose interfaceInfo() is null answers kUnknownName for every name unless it overrides
// this lookup.
DispId Dispatch::GetIDsOfNames(const QString& name) const {
    if (const InterfaceInfo* info = interfaceInfo())
        if (const MemberInfo* m = info->find(name))
            return m->id;
    return kUnknownName;
}

const vb::Variant& arg(const Args& args, std::size_t i) {
    // A static Missing lets an index past the end still return a reference; with two arguments,
    // arg(args, 3) reads as Missing.
    static const vb::Variant missing = vb::Variant::Missing();
    if (i >= args.size())
        return missing;
    return args[i].value();
}

bool isMissing(const Args& args, std::size_t i) {
    return arg(args, i).isMissing();
}

vb::Variant argOr(const Args& args, std::size_t i, const vb::Variant& def) {
    return isMissing(args, i) ? def : arg(args, i);
}

void setArg(Args& args, std::size_t i, const vb::Variant& v) {
    // An index past the end is ignored, so writing back an omitted trailing argument does nothing.
    if (i < args.size())
        args[i].assign(v);
}

void checkArgs(const Args& args, std::size_t required, int max) {
    if (max >= 0 && args.size() > static_cast<std::size_t>(max))
        vb::raise(vb::errWrongNumberOfArguments,
                  QStringLiteral("Wrong number of arguments or invalid property assignment"));
    for (std::size_t i = 0; i < required; ++i)
        if (isMissing(args, i))
            vb::raise(vb::errArgumentNotOptional);
}

vb::Variant CallByName(Dispatch& object, const QString& name, InvokeKind kind, Args args) {
    const DispId id = object.GetIDsOfNames(name);
    if (id == kUnknownName)
        vb::raise(vb::errObjectDoesNotSupport);
    return object.Invoke(id, kind, args);
}

vb::Variant CallByName(const vb::Object& object, const QString& name, InvokeKind kind, Args args) {
    if (!object)
        vb::raise(vb::errObjectNotSet);
    return CallByName(*object, name, kind, std::move(args));
}

} // namespace com
