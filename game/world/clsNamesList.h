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
    // The longest name a list hands out, in characters. A city or trade station is
    // saved with its name, and a planet file of 999 of them, each of this many
    // characters of three bytes, stays well within what a load reads.
    static constexpr int iMaxNameLength = 255;

    // Number of names loaded (0 in a list never filled).
    vb::Integer iAnzahl() const;
    // Reads the list file: one whole line per name, blanks and commas included; at
    // most the first 100 lines. A longer line gives a name of its first
    // iMaxNameLength characters (a character of two halves is kept whole or
    // dropped). Replaces names and marks. A missing or unreadable file raises the
    // platform's file error.
    void Generieren(const QString& sDateiname);
    // How many lines of the last list read were shortened, and the first of them
    // (its line number from 1; 0 when none was).
    int shortenedNames() const { return shortened_; }
    int firstShortenedLine() const { return firstShortened_; }
    // A random name not handed out since the last reset; "" from an empty list.
    QString NamenHolen();

private:
    vb::Integer iAnzahl_;
    vb::Array<QString> names_;
    vb::Array<vb::Byte> used_;
    int shortened_ = 0;
    int firstShortened_ = 0;
};
