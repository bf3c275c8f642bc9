// The value encoding of the save files and the record serialisers.
#include "game/rules/modAnalysis.h"
#include "game/startup/modMain.h"
#include "game/startup/serialise.h"
#include "platform/files/seqfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace modMain;

namespace {

class Serialise : public ::testing::Test {
protected:
    void SetUp() override { ResetGameState(); }
    void TearDown() override { ResetGameState(); }

    // The temporary directory lives as long as the fixture, so every test writes and reads the
    // same values.qz and nothing is left behind afterwards.
    QString path() const { return dir.path() + QStringLiteral("/values.qz"); }
    // Takes a free file number, opens the file for Output, lets f print through that number and
    // closes it, so everything is written before lines() or read() opens the file again.
    template <typename F> void write(F f) {
        const int n = vb::FreeFile();
        vb::Open(path(), vb::OpenMode::Output, n);
        f(n);
        vb::Close(n);
    }
    // After f has read, the file must be at its end, so a reader that takes fewer values than were
    // printed fails here as "values left over".
    template <typename F> void read(F f) {
        const int n = vb::FreeFile();
        vb::Open(path(), vb::OpenMode::Input, n);
        f(n);
        EXPECT_TRUE(vb::Eof(n)) << "values left over";
        vb::Close(n);
    }
    // Each value ends with CR LF, so the file must end with one. Splitting "300\r\n400\r\n" gives
    // "300", "400" and a trailing empty string, which removeLast drops.
    QStringList lines() const {
        QFile f(path());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray all = f.readAll();
        EXPECT_TRUE(all.endsWith("\r\n"));
        QStringList l = QString::fromUtf8(all).split(QStringLiteral("\r\n"));
        l.removeLast();
        return l;
    }

    QTemporaryDir dir;
};

// The two values given last in the initialiser are written first, then the first two: {10, 20,
// 300, 400} becomes 300, 400, 10, 20.
TEST_F(Serialise, IntegerRectIsWrittenWidthHeightLeftTop) {
    const IntegerRect rect{10, 20, 300, 400};
    write([&](int n) { irPrint(n, rect); });
    EXPECT_EQ(lines(), (QStringList{"300", "400", "10", "20"}));
    IntegerRect back;
    read([&](int n) { irInput(n, back); });
    EXPECT_EQ(back, rect);
}

// Each value sits at an end of its type's range: 0 and 255 for the byte point, -32768 and 32767
// for the 16-bit ones.
TEST_F(Serialise, PointsRoundTripAtTheirTypesLimits) {
    const BytePunkt bp{0, 255};
    const IntegerPunkt ip{-32768, 32767};
    const IntegerRect ir{-1, 32767, 0, -32768};
    write([&](int n) {
        bpPrint(n, bp);
        ipPrint(n, ip);
        irPrint(n, ir);
    });
    // The rect {-1, 32767, 0, -32768} comes out as 0, -32768, -1, 32767, the same reordering as
    // above.
    EXPECT_EQ(lines(), (QStringList{"0", "255", "-32768", "32767", "0", "-32768", "-1", "32767"}));
    BytePunkt bp2;
    IntegerPunkt ip2;
    IntegerRect ir2;
    read([&](int n) {
        bpInput(n, bp2);
        ipInput(n, ip2);
        irInput(n, ir2);
    });
    EXPECT_EQ(bp2, bp);
    EXPECT_EQ(ip2, ip);
    EXPECT_EQ(ir2, ir);
}

TEST_F(Serialise, AFreshRecordIsTwentyEightLinesWithBPlacedFalseOnLine22) {
    const MoImobil mm = modAnalysis::mmFill(1, otBomber, otPilot);
    write([&](int n) { mmPrint(n, mm); });
    const QStringList l = lines();
    ASSERT_EQ(l.size(), 28);
    EXPECT_EQ(l[21], "False");
    MoImobil back;
    read([&](int n) { mmInput(n, back); });
    EXPECT_EQ(back, mm);
}

TEST_F(Serialise, APlacedBomberIsWrittenFieldByField) {
    MoImobil mm = modAnalysis::mmFill(1, otBomber, otPilot);
    mm.iPosX = 3;
    mm.iPosY = 4;
    mm.bPlaced = true;
    mm.iFlags = iFlagMovable + iFlagShown + 7 * 4;
    mm.Vorher = 3004;
    write([&](int n) { mmPrint(n, mm); });
    // The expected file, line by line: "1", sixteen zeros, then the remaining eleven values, 28
    // lines in all.
    QStringList expected{"1"};
    for (int i = 0; i < 16; ++i)
        expected << "0";
    expected << "3"
             << "4"
             << "0"
             << "0"
             << "True"
             << "31"
             << "0"
             << "113"
             << "17"
             << "3004"
             << "0";
    EXPECT_EQ(lines(), expected);
}

TEST_F(Serialise, EveryFieldOfARecordRoundTrips) {
    // Every field gets a value that differs from a default record, including all eight cargo
    // slots, so the equality at the end catches a field that is written or read in the wrong
    // place.
    MoImobil mm;
    mm.iReserve1 = -7;
    mm.iReserve2 = 32767;
    mm.bPlaced = true;
    mm.iPosX = 30;
    mm.iPosY = 1;
    mm.Vorher = 30001;
    mm.byteSpaceRange = 7;
    mm.iFlags = 255;
    mm.byteTyp = 38;
    mm.byteFarbe = 7;
    mm.iCrew = 114;
    mm.Nacher = 12;
    for (int k = 1; k <= 8; ++k) {
        mm.iCargo(k) = 100 + k;
        mm.iCargoAmount(k) = k * 37;
    }
    // Two records in a row keep to their own 28 lines each.
    const MoImobil second = modAnalysis::mmFill(0, gcStreet, 0);
    write([&](int n) {
        mmPrint(n, mm);
        mmPrint(n, second);
    });
    // Two records of 28 lines each make 56.
    EXPECT_EQ(lines().size(), 56);
    MoImobil a, b;
    read([&](int n) {
        mmInput(n, a);
        mmInput(n, b);
    });
    EXPECT_EQ(a, mm);
    EXPECT_EQ(b, second);
}

TEST_F(Serialise, TextIsAWholeLineAndNumbersUseAPeriod) {
    write([&](int n) {
        vb::Print(n, QStringLiteral("Neu, Stadt"));
        vb::Print(n, QString());
        vb::Print(n, 1.5);
        vb::Print(n, 0.25f);
        vb::Print(n, false);
    });
    // The comma stays inside the first line, so text is not split at commas; an empty string is an
    // empty line, and false is written as "False".
    EXPECT_EQ(lines(), (QStringList{"Neu, Stadt", "", "1.5", "0.25", "False"}));
    QString s, empty;
    double d = 0;
    float f = 0;
    bool b = true;
    read([&](int n) {
        vb::Input(n, s);
        vb::Input(n, empty);
        vb::Input(n, d);
        vb::Input(n, f);
        vb::Input(n, b);
    });
    EXPECT_EQ(s, "Neu, Stadt");
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(d, 1.5);
    EXPECT_EQ(f, 0.25f);
    EXPECT_FALSE(b);
}

TEST_F(Serialise, AFileThatEndsEarlyRaises) {
    // Only one value is written, but an IntegerPunkt reads two, so the second read runs past the
    // end and must throw vb::Error; FAIL() is reached only if nothing is thrown.
    write([&](int n) { vb::Print(n, 1); });
    const int n = vb::FreeFile();
    vb::Open(path(), vb::OpenMode::Input, n);
    IntegerPunkt ip;
    try {
        ipInput(n, ip);
        FAIL();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), vb::errInputPastEndOfFile);
    }
    // The file is closed after the try block, so it is closed whether or not the read threw.
    vb::Close(n);
}

} // namespace
