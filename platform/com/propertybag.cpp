#include "platform/com/propertybag.h"

namespace com {

namespace {
// A stored value equals the default when both read the same: same type and value,
// or, for numbers of different types (an Integer default for a Long value), the same
// number; strings compare exactly.
bool sameAsDefault(const vb::Variant& v, const vb::Variant& def) {
    if (v == def)
        return true;
    if (v.isNumeric() && def.isNumeric() && !v.isEmpty() && !def.isEmpty())
        return v.toDouble() == def.toDouble();
    return false;
}
} // namespace

vb::Variant PropertyBag::ReadProperty(const QString& key, const vb::Variant& def) const {
    auto it = values_.find(key);
    return it == values_.end() ? def.value() : it->second;
}

void PropertyBag::WriteProperty(const QString& key, const vb::Variant& value, const vb::Variant& def) {
    if (!def.isEmpty() && sameAsDefault(value.value(), def.value())) {
        remove(key);
        return;
    }
    if (!values_.count(key))
        order_.append(key);
    values_[key] = value.value();
}

std::optional<vb::Variant> PropertyBag::value(const QString& key) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return std::nullopt;
    return it->second;
}

QStringList PropertyBag::keys() const {
    return order_;
}

void PropertyBag::remove(const QString& key) {
    values_.erase(key);
    order_.removeAll(key);
}

void PropertyBag::clear() {
    values_.clear();
    order_.clear();
}

} // namespace com
