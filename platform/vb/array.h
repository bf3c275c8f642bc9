#pragma once
// Arrays with their own bounds. Every access is checked and raises "subscript out
// of range" (9) outside the bounds, as does any access to an array that has none yet.
#include "platform/vb/error.h"

#include <array>
#include <vector>

namespace vb {

template <typename T> class Array {
public:
    Array() = default;
    Array(int lower, int upper) { ReDim(lower, upper); }

    void ReDim(int lower, int upper) {
        if (upper < lower - 1)
            raise(errSubscriptOutOfRange);
        lb_ = lower;
        data_.assign(static_cast<size_t>(upper - lower + 1), T{});
        dimensioned_ = true;
    }
    // Keeps the elements that stay inside the new bounds; the lower bound cannot change.
    void ReDimPreserve(int lower, int upper) {
        if (!dimensioned_)
            return ReDim(lower, upper);
        if (lower != lb_ || upper < lower - 1)
            raise(errSubscriptOutOfRange);
        data_.resize(static_cast<size_t>(upper - lower + 1));
    }
    void Erase() {
        data_.clear();
        dimensioned_ = false;
    }

    bool isDimensioned() const { return dimensioned_; }
    int LBound() const {
        if (!dimensioned_)
            raise(errSubscriptOutOfRange);
        return lb_;
    }
    int UBound() const {
        if (!dimensioned_)
            raise(errSubscriptOutOfRange);
        return lb_ + static_cast<int>(data_.size()) - 1;
    }
    int count() const { return static_cast<int>(data_.size()); }
    bool inBounds(int i) const {
        return dimensioned_ && i >= lb_ && i - lb_ < static_cast<int>(data_.size());
    }

    T& operator()(int i) { return data_[index(i)]; }
    const T& operator()(int i) const { return data_[index(i)]; }
    T& operator[](int i) { return data_[index(i)]; }
    const T& operator[](int i) const { return data_[index(i)]; }

    auto begin() { return data_.begin(); }
    auto end() { return data_.end(); }
    auto begin() const { return data_.begin(); }
    auto end() const { return data_.end(); }
    bool operator==(const Array&) const = default;

private:
    size_t index(int i) const {
        if (!inBounds(i))
            raise(errSubscriptOutOfRange);
        return static_cast<size_t>(i - lb_);
    }
    std::vector<T> data_;
    int lb_ = 0;
    bool dimensioned_ = false;
};

// An array of fixed bounds Lower To Upper held in place, without a heap block: a
// record's array field that is copied with the record. Accesses are checked as above.
template <typename T, int Lower, int Upper> class FixedArray {
public:
    static_assert(Upper >= Lower);

    static constexpr int LBound() { return Lower; }
    static constexpr int UBound() { return Upper; }
    static constexpr int count() { return Upper - Lower + 1; }
    static constexpr bool inBounds(int i) { return i >= Lower && i <= Upper; }

    T& operator()(int i) { return data_[index(i)]; }
    const T& operator()(int i) const { return data_[index(i)]; }
    T& operator[](int i) { return data_[index(i)]; }
    const T& operator[](int i) const { return data_[index(i)]; }

    auto begin() { return data_.begin(); }
    auto end() { return data_.end(); }
    auto begin() const { return data_.begin(); }
    auto end() const { return data_.end(); }
    bool operator==(const FixedArray&) const = default;

private:
    static size_t index(int i) {
        if (!inBounds(i))
            raise(errSubscriptOutOfRange);
        return static_cast<size_t>(i - Lower);
    }
    std::array<T, static_cast<size_t>(Upper - Lower + 1)> data_{};
};

// Two-dimensional array, stored column-major like the platform's. ReDimPreserve may
// change only the upper bound of the last dimension.
template <typename T> class Array2 {
public:
    Array2() = default;
    Array2(int l1, int u1, int l2, int u2) { ReDim(l1, u1, l2, u2); }

    void ReDim(int l1, int u1, int l2, int u2) {
        if (u1 < l1 - 1 || u2 < l2 - 1)
            raise(errSubscriptOutOfRange);
        lb_ = {l1, l2};
        n_ = {u1 - l1 + 1, u2 - l2 + 1};
        data_.assign(static_cast<size_t>(n_[0]) * static_cast<size_t>(n_[1]), T{});
        dimensioned_ = true;
    }
    void ReDimPreserve(int l1, int u1, int l2, int u2) {
        if (!dimensioned_)
            return ReDim(l1, u1, l2, u2);
        if (l1 != lb_[0] || u1 - l1 + 1 != n_[0] || l2 != lb_[1] || u2 < l2 - 1)
            raise(errSubscriptOutOfRange);
        n_[1] = u2 - l2 + 1;
        data_.resize(static_cast<size_t>(n_[0]) * static_cast<size_t>(n_[1]));
    }
    bool isDimensioned() const { return dimensioned_; }
    int LBound(int dim = 1) const { return bound(dim, false); }
    int UBound(int dim = 1) const { return bound(dim, true); }
    bool inBounds(int i, int j) const {
        return dimensioned_ && i >= lb_[0] && i - lb_[0] < n_[0] && j >= lb_[1] && j - lb_[1] < n_[1];
    }
    T& operator()(int i, int j) { return data_[index(i, j)]; }
    const T& operator()(int i, int j) const { return data_[index(i, j)]; }
    bool operator==(const Array2&) const = default;

private:
    int bound(int dim, bool upper) const {
        if (!dimensioned_ || dim < 1 || dim > 2)
            raise(errSubscriptOutOfRange);
        return lb_[dim - 1] + (upper ? n_[dim - 1] - 1 : 0);
    }
    size_t index(int i, int j) const {
        if (!inBounds(i, j))
            raise(errSubscriptOutOfRange);
        return static_cast<size_t>(i - lb_[0]) + static_cast<size_t>(j - lb_[1]) * static_cast<size_t>(n_[0]);
    }
    std::vector<T> data_;
    std::array<int, 2> lb_{0, 0};
    std::array<int, 2> n_{0, 0};
    bool dimensioned_ = false;
};

} // namespace vb
