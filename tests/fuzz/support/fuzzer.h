#pragma once
// What every fuzz target provides, and the byte reader and writer its inputs are
// decoded with.
//
// A target is one executable with the libFuzzer entry points (entry.cpp). Built with
// clang and -fsanitize=fuzzer it runs under libFuzzer for long runs by hand; built
// normally it links our own mutation driver (driver.cpp), which ctest runs for a fixed
// number of inputs. The target itself only defines the three functions below.
#include <QByteArray>
#include <cstdint>
#include <cstring>
#include <vector>

namespace fuzz {

// Once per process, before the first input (a QApplication exists already).
void SetUp();
// Inputs made by our own code: typical call sequences, a real saved game. Both drivers
// start from them.
std::vector<QByteArray> Seeds();
// One input. A finding aborts (a sanitizer report, an unexpected exception, a broken
// check); everything the platform answers with an error is an ordinary outcome.
void Run(const std::uint8_t* data, std::size_t size);

// Reports a broken expectation of a target and aborts, so that both drivers keep the input.
[[noreturn]] void Fail(const char* what);

// Reads an input front to back; past its end every read gives zeros, so any byte
// string decodes to something.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : p_(data), end_(data + size) {}
    bool empty() const { return p_ >= end_; }
    std::size_t left() const { return empty() ? 0 : static_cast<std::size_t>(end_ - p_); }

    std::uint8_t u8() { return empty() ? 0 : *p_++; }
    std::uint16_t u16() { return static_cast<std::uint16_t>(u8() | u8() << 8); }
    std::uint32_t u32() { return u16() | static_cast<std::uint32_t>(u16()) << 16; }
    std::uint64_t u64() { return u32() | static_cast<std::uint64_t>(u32()) << 32; }
    std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    float f32() { return bitsTo<float>(u32()); }
    double f64() { return bitsTo<double>(u64()); }
    // Up to n bytes (fewer at the end of the input).
    QByteArray bytes(std::size_t n) {
        n = std::min(n, left());
        QByteArray b(reinterpret_cast<const char*>(p_), static_cast<qsizetype>(n));
        p_ += n;
        return b;
    }

private:
    template <typename T, typename U> static T bitsTo(U bits) {
        T t;
        std::memcpy(&t, &bits, sizeof t);
        return t;
    }
    const std::uint8_t* p_;
    const std::uint8_t* end_;
};

// Builds inputs for Seeds() with the layout the Reader takes apart.
class Writer {
public:
    Writer& u8(std::uint8_t v) {
        out.append(static_cast<char>(v));
        return *this;
    }
    Writer& u16(std::uint16_t v) {
        return u8(static_cast<std::uint8_t>(v)).u8(static_cast<std::uint8_t>(v >> 8));
    }
    Writer& u32(std::uint32_t v) {
        return u16(static_cast<std::uint16_t>(v)).u16(static_cast<std::uint16_t>(v >> 16));
    }
    Writer& u64(std::uint64_t v) {
        return u32(static_cast<std::uint32_t>(v)).u32(static_cast<std::uint32_t>(v >> 32));
    }
    Writer& i16(std::int16_t v) { return u16(static_cast<std::uint16_t>(v)); }
    Writer& i32(std::int32_t v) { return u32(static_cast<std::uint32_t>(v)); }
    Writer& f32(float v) {
        std::uint32_t b;
        std::memcpy(&b, &v, sizeof b);
        return u32(b);
    }
    Writer& f64(double v) {
        std::uint64_t b;
        std::memcpy(&b, &v, sizeof b);
        return u64(b);
    }
    Writer& bytes(const QByteArray& b) {
        out.append(b);
        return *this;
    }

    QByteArray out;
};

} // namespace fuzz
