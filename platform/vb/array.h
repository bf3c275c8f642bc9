#pragma once
// Arrays with their own bounds. Every access is checked and raises "subscript out
// of range" (9) outside the bounds, as does any access to an array that has none yet.
#include "platform/vb/error.h"

#include <array>
#include <cstdint>
#include <vector>

namespace vb {

// The largest block of memory one array (or one picture surface) may take. A request
// beyond it raises "out of memory" (7), as the platform does when it cannot find the
// block, instead of asking the machine for more than it can hold.
constexpr std::int64_t kMaxBlockBytes = 64LL * 1024 * 1024;

// Raises "out of memory" (7) unless count elements of elementSize bytes fit one block.
inline void CheckBlock(std::int64_t count, std::int64_t elementSize) {
    if (count < 0 || count > kMaxBlockBytes / elementSize)
        raise(errOutOfMemory);
}

// The number of elements from lower to upper (0 for upper = lower - 1); raises
// "subscript out of range" (9) for an upper bound below that.
inline std::int64_t BoundsCount(int lower, int upper) {
    const std::int64_t n = static_cast<std::int64_t>(upper) - lower + 1;
    if (n < 0)
        raise(errSubscriptOutOfRange);
    return n;
}

// The indexes lower To upper, as a For loop over bounds a caller gave visits them:
//     for (int i : vb::Indexes(lower, upper))
// The counter is wider than the bounds, so a range that ends at the largest Long
// ends there instead of stepping past it. No index at all when upper < lower.
class Indexes {
public:
    class iterator {
    public:
        explicit iterator(std::int64_t i) : i_(i) {}
        int operator*() const { return static_cast<int>(i_); }
        iterator& operator++() {
            ++i_;
            return *this;
        }
        bool operator==(const iterator&) const = default;

    private:
        std::int64_t i_;
    };

    Indexes(int lower, int upper)
        : lower_(lower), end_(upper < lower ? lower : static_cast<std::int64_t>(upper) + 1) {}
    iterator begin() const { return iterator(lower_); }
    iterator end() const { return iterator(end_); }
    // How many indexes there are (up to 2^32: as wide as the counter, not an int).
    std::int64_t size() const { return end_ - lower_; }

private:
    std::int64_t lower_;
    std::int64_t end_;
};

template <typename T> class Array {
public:
    Array() = default;
    Array(int lower, int upper) { ReDim(lower, upper); }

    void ReDim(int lower, int upper) {
        const std::int64_t n = BoundsCount(lower, upper);
        CheckBlock(n, sizeof(T));
        data_.assign(static_cast<size_t>(n), T{});
        lb_ = lower;
        dimensioned_ = true;
    }
    // Keeps the elements that stay inside the new bounds; the lower bound cannot change.
    void ReDimPreserve(int lower, int upper) {
        if (!dimensioned_)
            return ReDim(lower, upper);
        if (lower != lb_)
            raise(errSubscriptOutOfRange);
        const std::int64_t n = BoundsCount(lower, upper);
        CheckBlock(n, sizeof(T));
        data_.resize(static_cast<size_t>(n));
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
        return static_cast<int>(lb_ + static_cast<std::int64_t>(data_.size()) - 1);
    }
    int count() const { return static_cast<int>(data_.size()); }
    bool inBounds(int i) const {
        return dimensioned_ && i >= lb_ &&
               static_cast<std::int64_t>(i) - lb_ < static_cast<std::int64_t>(data_.size());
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
        const std::int64_t n1 = BoundsCount(l1, u1), n2 = BoundsCount(l2, u2);
        CheckBlock(n1, sizeof(T));
        CheckBlock(n1 * n2, sizeof(T));
        data_.assign(static_cast<size_t>(n1 * n2), T{});
        lb_ = {l1, l2};
        n_ = {static_cast<int>(n1), static_cast<int>(n2)};
        dimensioned_ = true;
    }
    void ReDimPreserve(int l1, int u1, int l2, int u2) {
        if (!dimensioned_)
            return ReDim(l1, u1, l2, u2);
        if (l1 != lb_[0] || BoundsCount(l1, u1) != n_[0] || l2 != lb_[1])
            raise(errSubscriptOutOfRange);
        const std::int64_t n2 = BoundsCount(l2, u2);
        CheckBlock(n_[0] * n2, sizeof(T));
        data_.resize(static_cast<size_t>(n_[0] * n2));
        n_[1] = static_cast<int>(n2);
    }
    bool isDimensioned() const { return dimensioned_; }
    int LBound(int dim = 1) const { return bound(dim, false); }
    int UBound(int dim = 1) const { return bound(dim, true); }
    bool inBounds(int i, int j) const {
        return dimensioned_ && i >= lb_[0] && static_cast<std::int64_t>(i) - lb_[0] < n_[0] && j >= lb_[1] &&
               static_cast<std::int64_t>(j) - lb_[1] < n_[1];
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
