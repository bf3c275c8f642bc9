#pragma once
// Points and rectangles of the world model. Each has its print and input pair in
// modMain (serialise.h).
#include "platform/vb/types.h"

struct BytePunkt {
    vb::Byte X;
    vb::Byte Y;
    bool operator==(const BytePunkt&) const = default;
};

struct IntegerPunkt {
    vb::Integer X;
    vb::Integer Y;
    bool operator==(const IntegerPunkt&) const = default;
};

struct IntegerRect {
    vb::Integer Left;
    vb::Integer Top;
    vb::Integer Width;
    vb::Integer Height;
    bool operator==(const IntegerRect&) const = default;
};
