#pragma once
// The late-bound call interface every control, property page and platform object
// offers: Invoke(dispid, kind, args) and GetIDsOfNames(name).
//
// Arguments are Variants in the order of the declaration (first parameter first). An
// omitted optional argument is vb::Variant::Missing() or simply left off the end; a
// by-reference argument is vb::Variant::ByRef(cell) and the callee writes through it
// with setArg(). For a property Let or Set the new value comes last, after the index
// arguments of an indexed property. A ParamArray takes all remaining arguments.
// Errors are vb::Error exceptions and reach the caller (unknown member: 438).
#include "platform/com/typeinfo.h"
#include "platform/export.h"
#include "platform/vb/variant.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace com {

enum class InvokeKind { Method = 1, PropertyGet = 2, PropertyLet = 4, PropertySet = 8 };

using Args = std::vector<vb::Variant>;

class PLATFORM_API Dispatch : public std::enable_shared_from_this<Dispatch> {
public:
    virtual ~Dispatch();
    virtual vb::Variant Invoke(DispId id, InvokeKind kind, Args& args) = 0;
    vb::Variant Invoke(DispId id, InvokeKind kind, Args&& args) { return Invoke(id, kind, args); }
    // The identifier of a member by name (case does not matter); kUnknownName if none.
    // The default looks the name up in interfaceInfo().
    virtual DispId GetIDsOfNames(const QString& name) const;
    // The object's default interface, when it publishes one.
    virtual const InterfaceInfo* interfaceInfo() const { return nullptr; }
};

// ---- Argument helpers for callees -------------------------------------------------
// The value of argument i (followed through a reference); Missing when i is past the end.
PLATFORM_API const vb::Variant& arg(const Args& args, std::size_t i);
// True when argument i was left off or passed as Missing.
PLATFORM_API bool isMissing(const Args& args, std::size_t i);
// Argument i, or def when it is missing.
PLATFORM_API vb::Variant argOr(const Args& args, std::size_t i, const vb::Variant& def);
// Writes through a by-reference argument (a by-value argument just takes the value).
PLATFORM_API void setArg(Args& args, std::size_t i, const vb::Variant& v);
// Raises "argument not optional" (449) when one of the first `required` arguments is
// missing, and "wrong number of arguments" (450) when more than `max` were passed
// (max < 0: any number, for a ParamArray).
PLATFORM_API void checkArgs(const Args& args, std::size_t required, int max);

// ---- Calls by name --------------------------------------------------------------
// GetIDsOfNames, then Invoke; an unknown name raises 438.
PLATFORM_API vb::Variant CallByName(Dispatch& object, const QString& name, InvokeKind kind, Args args = {});
PLATFORM_API vb::Variant CallByName(const vb::Object& object, const QString& name, InvokeKind kind,
                                    Args args = {});

// ---- A dispatch table for implementing Invoke -----------------------------------
// Binds handlers to (dispid, kind). A function may be called as a method or as a
// property get, and a property get as a method, as the platform's callers do.
//
//   static const com::DispatchTable<Quillet> table = com::DispatchTable<Quillet>()
//       .get(0x68030004, [](Quillet& q, com::Args&) { return vb::Variant(q.lValue()); })
//       .let(0x68030004, [](Quillet& q, com::Args& a) { q.setLValue(com::arg(a, 0).toLong()); return
//       vb::Variant(); });
//   vb::Variant Invoke(...) override { return table.invoke(*this, id, kind, args); }
template <typename T> class DispatchTable {
public:
    using Handler = std::function<vb::Variant(T&, Args&)>;

    DispatchTable& method(DispId id, Handler h) { return add(id, InvokeKind::Method, std::move(h)); }
    DispatchTable& get(DispId id, Handler h) { return add(id, InvokeKind::PropertyGet, std::move(h)); }
    DispatchTable& let(DispId id, Handler h) { return add(id, InvokeKind::PropertyLet, std::move(h)); }
    DispatchTable& set(DispId id, Handler h) { return add(id, InvokeKind::PropertySet, std::move(h)); }

    bool has(DispId id) const {
        auto it = handlers_.lower_bound({id, 0});
        return it != handlers_.end() && it->first.first == id;
    }

    vb::Variant invoke(T& self, DispId id, InvokeKind kind, Args& args) const {
        if (const Handler* h = find(id, kind))
            return (*h)(self, args);
        if (kind == InvokeKind::PropertyGet)
            if (const Handler* h = find(id, InvokeKind::Method))
                return (*h)(self, args);
        if (kind == InvokeKind::Method)
            if (const Handler* h = find(id, InvokeKind::PropertyGet))
                return (*h)(self, args);
        // A Set of a property that only has a Let (and the other way round) is allowed
        // for values that are not objects, as the platform's callers coerce.
        if (kind == InvokeKind::PropertyLet)
            if (const Handler* h = find(id, InvokeKind::PropertySet))
                return (*h)(self, args);
        vb::raise(vb::errObjectDoesNotSupport);
    }

private:
    DispatchTable& add(DispId id, InvokeKind kind, Handler h) {
        handlers_[{id, static_cast<int>(kind)}] = std::move(h);
        return *this;
    }
    const Handler* find(DispId id, InvokeKind kind) const {
        auto it = handlers_.find({id, static_cast<int>(kind)});
        return it == handlers_.end() ? nullptr : &it->second;
    }
    std::map<std::pair<DispId, int>, Handler> handlers_;
};

} // namespace com
