#pragma once
// A name list: a small pool of names read from a text file (one name per line) and
// handed out at random, each name once, until the pool is used up; then the pool
// starts over. The used marks live only in memory.
#include "platform/vb/array.h"
#include "platform/vb/types.h"

#include <QString>

class clsNamesList {
public:
    static constexpr int iMaxNames = 100;

    // Number of names loaded (0 in a list never filled).
    vb::Integer iAnzahl() const;
    // Reads the list file: one whole line per name, blanks and commas included; at
    // most the first 100 lines. Replaces names and marks. A missing or unreadable file
    // raises the platform's file error.
    void Generieren(const QString& sDateiname);
    // A random name not handed out since the last reset; "" from an empty list.
    QString NamenHolen();

private:
    vb::Integer iAnzahl_;
    vb::Array<QString> names_;
    vb::Array<vb::Byte> used_;
};
