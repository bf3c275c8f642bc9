#pragma once
// Base of the typed proxies hosts use to call a control (as a type-library import
// would give): each member calls Invoke with the member's dispatch identifier, so the
// boundary stays late-bound while the host's code reads like ordinary calls.
//
//   class SubclassingProxy : public com::Proxy {
//   public:
//       using com::Proxy::Proxy;
//       vb::Integer iHiWordToInteger(vb::Long lData) const { return call(0x60030001, {lData}).toInteger(); }
//       bool StopMessage() const { return get(0x68030000).toBool(); }
//       void StopMessage(bool v) const { let(0x68030000, v); }
//   };
//
// By-reference parameters: pass vb::Variant::ByRef(cell); a proxy member whose callee
// changes the argument takes a C++ reference and copies the cell back after the call.
#include "platform/com/dispatch.h"
#include "platform/vb/variant.h"

namespace com {

class Proxy {
public:
    Proxy() = default;
    explicit Proxy(vb::Object object) : object_(std::move(object)) {}
    template <typename T>
    requires std::is_base_of_v<Dispatch, T>
    explicit Proxy(std::shared_ptr<T> object) : object_(std::move(object)) {}

    const vb::Object& object() const { return object_; }
    bool isNothing() const { return !object_; }
    void reset(vb::Object object = {}) { object_ = std::move(object); }

protected:
    // A method or function (Invoke with InvokeKind::Method).
    vb::Variant call(DispId id, Args args = {}) const { return invoke(id, InvokeKind::Method, args); }
    // A property get; index arguments for an indexed property.
    vb::Variant get(DispId id, Args index = {}) const { return invoke(id, InvokeKind::PropertyGet, index); }
    // A property let (value last, after the index arguments).
    void let(DispId id, const vb::Variant& value, Args index = {}) const {
        index.push_back(value);
        invoke(id, InvokeKind::PropertyLet, index);
    }
    // A property set (an object value).
    void set(DispId id, const vb::Variant& value, Args index = {}) const {
        index.push_back(value);
        invoke(id, InvokeKind::PropertySet, index);
    }
    vb::Variant invoke(DispId id, InvokeKind kind, Args& args) const {
        if (!object_)
            vb::raise(vb::errObjectNotSet);
        return object_->Invoke(id, kind, args);
    }

private:
    vb::Object object_;
};

} // namespace com
