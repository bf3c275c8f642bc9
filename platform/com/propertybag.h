#pragma once
// The host's property bag: where a control keeps its design-time properties between
// a host's saving and loading. Keys are the properties' own names (case matters).
// WriteProperty with a default does not store a value equal to that default (and
// removes an older entry), so ReadProperty with the same default gives it back.
#include "platform/export.h"
#include "platform/vb/variant.h"

#include <QString>
#include <QStringList>
#include <map>
#include <optional>

namespace com {

class PLATFORM_API PropertyBag {
public:
    // The stored value, or def when the key is not stored.
    vb::Variant ReadProperty(const QString& key, const vb::Variant& def = {}) const;
    // Stores value; with a default given (not Empty) a value equal to it is not stored.
    void WriteProperty(const QString& key, const vb::Variant& value, const vb::Variant& def = {});

    bool contains(const QString& key) const { return values_.count(key) != 0; }
    std::optional<vb::Variant> value(const QString& key) const;
    QStringList keys() const; // in the order they were first written
    void remove(const QString& key);
    void clear();
    bool isEmpty() const { return values_.empty(); }

private:
    std::map<QString, vb::Variant> values_;
    QStringList order_;
};

} // namespace com
