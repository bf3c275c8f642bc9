#pragma once
// Variant: the value that crosses every late-bound call (arguments, results, property
// bag entries, events). It holds one of the platform's types, an object reference, an
// array of 1 to 4 dimensions with its own bounds, the "missing" marker of an omitted
// optional argument, or a reference to another Variant (a by-reference argument that
// the callee can write through).
#include "platform/export.h"
#include "platform/vb/error.h"
#include "platform/vb/types.h"

#include <QString>
#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace com {
class Dispatch;
}

namespace vb {

// VarType numbers. An array reports vbArray + its element type.
enum VbVarType : int {
    vbEmpty = 0,
    vbNull = 1,
    vbInteger = 2,
    vbLong = 3,
    vbSingle = 4,
    vbDouble = 5,
    vbCurrency = 6,
    vbDate = 7,
    vbString = 8,
    vbObject = 9,
    vbError = 10,
    vbBoolean = 11,
    vbVariant = 12,
    vbByte = 17,
    vbArray = 8192,
};

// More run-time error numbers the late-bound layer raises.
enum : int {
    errInvalidUseOfNull = 94,
    errWrongNumberOfArguments = 450,
};

// The error code a missing optional argument carries.
constexpr std::int32_t kParamNotFound = static_cast<std::int32_t>(0x80020004u);

// An object reference; an empty pointer is Nothing.
using Object = std::shared_ptr<com::Dispatch>;

class VariantArray;

class PLATFORM_API Variant {
public:
    Variant() = default; // Empty
    Variant(std::int16_t v) : v_(v) {}
    Variant(Integer v) : v_(v.value()) {}
    Variant(std::int32_t v) : v_(v) {}
    Variant(Long v) : v_(v.value()) {}
    Variant(std::uint8_t v) : v_(v) {}
    Variant(Byte v) : v_(v.value()) {}
    Variant(float v) : v_(v) {}
    Variant(double v) : v_(v) {}
    Variant(bool v) : v_(v) {}
    Variant(const QString& v) : v_(v) {}
    Variant(const char* v) : v_(QString::fromUtf8(v)) {}
    Variant(Object v) : v_(std::move(v)) {}
    template <typename T>
    requires std::is_base_of_v<com::Dispatch, T> Variant(std::shared_ptr<T> v) : v_(Object(std::move(v))) {}
    Variant(const VariantArray& a);
    Variant(VariantArray&& a);

    static Variant Null();
    // An omitted optional argument.
    static Variant Missing();
    static Variant ErrorValue(std::int32_t code);
    static Variant FromDate(double oleDate);
    static Variant Nothing() { return Variant(Object()); }
    // A by-reference argument: reads and writes go to cell, which must outlive the call.
    static Variant ByRef(Variant& cell);

    // VarType of the value (of the referenced cell for a by-reference Variant).
    int type() const;
    bool isEmpty() const { return value().v_.index() == 0; }
    bool isNull() const;
    bool isMissing() const;
    bool isError() const;
    bool isObject() const;
    bool isArray() const;
    bool isString() const;
    bool isNumeric() const; // Integer, Long, Single, Double, Date, Boolean, Byte, Empty
    bool isByRef() const { return std::holds_alternative<Ref>(v_); }

    // The value itself: the referenced cell for a by-reference Variant.
    const Variant& value() const;
    Variant& target();
    // Stores v: through the reference for a by-reference Variant, else into this one.
    void assign(const Variant& v);

    // Conversions with the platform's rules: numbers round halves to even, a value out
    // of range raises overflow (6), text that is no number or an object raises type
    // mismatch (13), Null raises invalid use of Null (94). Empty is 0, "" or False.
    // toDate raises overflow for a number outside the Date range (NaN included).
    Integer toInteger() const;
    Long toLong() const;
    Byte toByte() const;
    float toSingle() const;
    double toDouble() const;
    bool toBool() const;
    double toDate() const;
    QString toString() const;
    // Nothing for Empty or Nothing; type mismatch for anything else but an object.
    Object toObject() const;
    std::int32_t errorCode() const; // the code of an Error value (type mismatch otherwise)
    const VariantArray& array() const;
    VariantArray& array();

    // Converts to the VarType given (vbVariant keeps the value as it is).
    Variant convertedTo(int varType) const;

    // Same type and same value (arrays element by element); references are followed.
    friend PLATFORM_API bool operator==(const Variant& a, const Variant& b);
    // A readable form for test output: "Long 5", "String \"x\"", "Missing", ...
    QString debugText() const;

private:
    struct NullT {
        bool operator==(const NullT&) const = default;
    };
    struct ErrorT {
        std::int32_t code;
        bool operator==(const ErrorT&) const = default;
    };
    struct DateT {
        double v;
        bool operator==(const DateT&) const = default;
    };
    struct Ref {
        Variant* p;
        bool operator==(const Ref&) const = default;
    };
    struct ArrayBox {
        std::unique_ptr<VariantArray> p;
        ArrayBox() = default;
        explicit ArrayBox(std::unique_ptr<VariantArray> a) : p(std::move(a)) {}
        ArrayBox(const ArrayBox& o);
        ArrayBox(ArrayBox&&) noexcept = default;
        ArrayBox& operator=(const ArrayBox& o);
        ArrayBox& operator=(ArrayBox&&) noexcept = default;
        ~ArrayBox();
        // Compared element by element in operator== of Variant.
        bool operator==(const ArrayBox&) const { return false; }
    };
    using Storage = std::variant<std::monostate, NullT, std::int16_t, std::int32_t, float, double, DateT,
                                 QString, Object, ErrorT, bool, std::uint8_t, ArrayBox, Ref>;
    Storage v_;
    double number() const; // numeric value for the conversions
};

PLATFORM_API void PrintTo(const Variant& v, std::ostream* os);

// An array of 1 to 4 dimensions, each with its own lower and upper bound. Elements are
// Variants; an array of a fixed element type (vbLong, vbDouble, ...) converts every
// value stored with set(). The first index runs fastest, as in the platform's arrays.
// An array without dimensions (a dynamic array not yet dimensioned) raises "subscript
// out of range" (9) on any access or bound query.
class PLATFORM_API VariantArray {
public:
    struct Bounds {
        int lower;
        int upper;
    };
    VariantArray() = default; // not dimensioned, elements Variant
    explicit VariantArray(int elementType) : type_(elementType) {}
    VariantArray(int elementType, std::vector<Bounds> bounds);
    VariantArray(int elementType, std::initializer_list<Bounds> bounds)
        : VariantArray(elementType, std::vector<Bounds>(bounds)) {}
    // A one-dimensional array 0 To n - 1 of the values given (element type Variant unless given).
    static VariantArray FromList(std::vector<Variant> values, int elementType = vbVariant, int lower = 0);

    // Re-dimensions (old contents dropped; new elements are the element type's zero).
    void ReDim(std::vector<Bounds> bounds);
    void Erase();

    int elementType() const { return type_; }
    bool isDimensioned() const { return !bounds_.empty(); }
    int dimensions() const { return static_cast<int>(bounds_.size()); }
    int LBound(int dimension = 1) const;
    int UBound(int dimension = 1) const;
    std::size_t count() const { return data_.size(); }

    // Element access; every index is checked against its dimension's bounds (error 9),
    // as is the number of indexes.
    const Variant& at(std::initializer_list<int> index) const;
    Variant& at(std::initializer_list<int> index);
    const Variant& operator()(int i) const { return at({i}); }
    Variant& operator()(int i) { return at({i}); }
    const Variant& operator()(int i, int j) const { return at({i, j}); }
    Variant& operator()(int i, int j) { return at({i, j}); }
    // Stores a value converted to the element type.
    void set(std::initializer_list<int> index, const Variant& v);

    // Elements in storage order (first index fastest).
    const std::vector<Variant>& elements() const { return data_; }

    bool operator==(const VariantArray& o) const;

private:
    std::size_t offset(const int* index, std::size_t n) const;
    int type_ = vbVariant;
    std::vector<Bounds> bounds_;
    std::vector<Variant> data_;
};

// The zero value of a VarType (0 of its type, "" for String, Nothing for Object, Empty for Variant).
PLATFORM_API Variant ZeroOf(int varType);
// The VarType name ("Long", "String", "Variant()", ...).
PLATFORM_API QString TypeName(const Variant& v);

} // namespace vb
