/*
 * Keeps key-and-item pairs in one vector, so an item's number is its vector position plus one, and
 * every key lookup is a linear, case-insensitive scan through find. Add, Item, Contains and Remove
 * by key all share that scan.
 */
#pragma once
// A keyed collection in insertion order. Items are numbered from 1; keys are
// compared without regard to case. A missing item raises error 5, a duplicate key 457.
#include "platform/vb/error.h"

#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace vb {

template <typename T> class Collection {
public:
    void Add(T item, const QString& key = {}) {
        // Only a non-empty key is checked, so any number of items may be added without a key;
        // "Abc" and "ABC" count as the same key.
        if (!key.isEmpty() && find(key))
            raise(errKeyAlreadyAssociated);
        items_.emplace_back(key, std::move(item));
    }
    int Count() const { return static_cast<int>(items_.size()); }
    T& Item(int index) {
        if (index < 1 || index > Count())
            raise(errInvalidProcedureCall);
        return items_[static_cast<size_t>(index - 1)].second;
    }
    T& Item(const QString& key) {
        auto i = find(key);
        if (!i)
            raise(errInvalidProcedureCall);
        return items_[*i].second;
    }
    bool Contains(const QString& key) const { return find(key).has_value(); }
    void Remove(int index) {
        if (index < 1 || index > Count())
            raise(errInvalidProcedureCall);
        // Later items move down by one: removing item 2 of 4 makes the old item 3 into item 2.
        items_.erase(items_.begin() + (index - 1));
    }
    void Remove(const QString& key) {
        auto i = find(key);
        if (!i)
            raise(errInvalidProcedureCall);
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(*i));
    }
    void Clear() { items_.clear(); }
    // This is not checked by raise: an index outside 1 to Count throws std::out_of_range, and an
    // item added without a key returns an empty string.
    const QString& KeyAt(int index) const { return items_.at(static_cast<size_t>(index - 1)).first; }

    // For Each: iterates the items in insertion order.
    struct Iter {
        typename std::vector<std::pair<QString, T>>::iterator it;
        T& operator*() const { return it->second; }
        Iter& operator++() {
            ++it;
            return *this;
        }
        bool operator!=(const Iter& o) const { return it != o.it; }
    };
    // Adding or removing items during For Each invalidates these iterators.
    Iter begin() { return {items_.begin()}; }
    Iter end() { return {items_.end()}; }

private:
    std::optional<size_t> find(const QString& key) const {
        for (size_t i = 0; i < items_.size(); ++i)
            if (items_[i].first.compare(key, Qt::CaseInsensitive) == 0)
                return i;
        return std::nullopt;
    }
    std::vector<std::pair<QString, T>> items_;
};

} // namespace vb
