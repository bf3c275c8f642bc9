/*
 * Checks clsEconomy's share register, its 100-slot history and its save file. newGameEconomy sets
 * every cell of the 7 by 7 share block to 0 and then gives each colour 100 of its own shares,
 * leaving column 8 unset. EconomyFile points the program folder at a temporary directory with a
 * Saves folder, where Save and load work by file name. Loading is checked both for a byte-exact
 * round trip and for refusing broken files without touching the economy's state.
 */
#include "game/world/clsEconomy.h"
#include "platform/files/seqfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class EconomyFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkdir(QStringLiteral("Saves"));
        vb::SetProgramFolder(dir.path());
    }
    // CloseAll runs before the program folder is cleared, so no file number stays open from one
    // test into the next.
    void TearDown() override {
        vb::CloseAll();
        vb::SetProgramFolder({});
    }
    QByteArray read(const char* name) const {
        QFile f(dir.path() + QStringLiteral("/Saves/") + QLatin1String(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    void write(const char* name, const QByteArray& data) const {
        QFile f(dir.path() + QStringLiteral("/Saves/") + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    QTemporaryDir dir;
};

clsEconomy newGameEconomy() {
    clsEconomy e;
    for (int i = 1; i <= 7; ++i)
        for (int j = 1; j <= 7; ++j)
            e.setISharesOwner(i, j, 0);
    for (int k = 1; k <= 7; ++k)
        e.setISharesOwner(k, k, 100);
    return e;
}

} // namespace

// An unset cell reads 0, but isShareCellSet tells it apart from a cell written with 0. Row 9,
// history colour 8 and running-total colour 0 are outside the accepted ranges and raise.
TEST(Economy, ShareRegisterStartsWithOwnSharesAndUnsetBankCells) {
    clsEconomy e = newGameEconomy();
    EXPECT_EQ(e.iSharesOwner(3, 3), 100);
    EXPECT_EQ(e.iSharesOwner(3, 4), 0);
    EXPECT_EQ(e.iSharesOwner(3, 8), 0);
    EXPECT_FALSE(e.isShareCellSet(3, 8));
    EXPECT_THROW(e.iSharesOwner(9, 1), vb::Error);
    EXPECT_THROW(e.vGetSingleHistory(8), vb::Error);
    EXPECT_THROW(e.setDRunningTotalPoints(0, 1.0), vb::Error);
}

TEST(Economy, HistoryFillsHundredSlotsThenStartsAgain) {
    clsEconomy e;
    // Each SetHistory call writes colour 2's running total into the next slot. Months 1 to 100
    // fill slots 1 to 100 with the values 1 to 100 and leave the position at 100.
    for (int month = 1; month <= 100; ++month) {
        e.setDRunningTotalPoints(2, month);
        e.SetHistory();
    }
    auto h = e.vGetSingleHistory(2);
    EXPECT_EQ(h(1), 1.0);
    EXPECT_EQ(h(100), 100.0);
    EXPECT_EQ(e.iHistoryPos(), 100);

    // The 101st call wraps the position to 1 and writes 555 there. Slots 2 to 100 then read 0, so
    // wrapping clears the old history instead of keeping it until overwritten.
    e.setDRunningTotalPoints(2, 555);
    e.SetHistory();
    EXPECT_EQ(e.iHistoryPos(), 1);
    auto again = e.vGetSingleHistory(2);
    EXPECT_EQ(again(1), 555.0);
    for (int t = 2; t <= 100; ++t)
        EXPECT_EQ(again(t), 0.0) << t;
    EXPECT_EQ(h(100), 100.0); // the earlier copy is not changed
}

TEST_F(EconomyFile, SaveHasSevenHundredSeventyTwoLinesAndLoadsBackUnsetCells) {
    clsEconomy e = newGameEconomy();
    e.setDRunningTotalPoints(1, 74.5);
    e.setDRunningTotalPoints(7, 50);
    e.SetHistory();
    e.setISharesOwner(2, 8, 0); // written with 0: saved as 0, not as an empty line
    e.Save(QStringLiteral("Economy.qz"));
    const QByteArray text = read("Economy.qz");
    const QList<QByteArray> lines = text.split('\n');
    // Saved lines end in CR LF. Splitting at LF leaves an empty piece after the last line, hence
    // the minus one, and each piece keeps its CR.
    EXPECT_EQ(lines.size() - 1, 772);
    // The history position comes first.
    EXPECT_EQ(lines[0], QByteArray("1\r"));
    EXPECT_EQ(lines[1], QByteArray("74.5\r")); // history slot 1 of colour 1

    clsEconomy back;
    // A fresh economy filled only by load must get back the position, running totals, history and
    // both set and unset share cells. Saving it again must give the same bytes.
    back.load(QStringLiteral("Economy.qz"));
    EXPECT_EQ(back.iHistoryPos(), 1);
    EXPECT_EQ(back.dRunningTotalPoints(1), 74.5);
    EXPECT_EQ(back.vGetSingleHistory(7)(1), 50.0);
    EXPECT_EQ(back.iSharesOwner(4, 4), 100);
    // Row 3's column 8 was never written and stays unset after the load, while row 2's was written
    // with 0 and stays set.
    EXPECT_FALSE(back.isShareCellSet(3, 8));
    EXPECT_TRUE(back.isShareCellSet(2, 8));
    EXPECT_EQ(back.iSharesOwner(2, 8), 0);

    back.Save(QStringLiteral("Economy2.qz"));
    EXPECT_EQ(read("Economy2.qz"), text);
}

TEST_F(EconomyFile, ABrokenFileIsRefusedAndTheEconomyKeepsItsState) {
    clsEconomy e = newGameEconomy();
    e.setDRunningTotalPoints(3, 12);
    e.SetHistory();
    e.Save(QStringLiteral("Economy.qz"));
    const QByteArray good = read("Economy.qz");

    struct Case {
        const char* what;
        QByteArray data;
        int line;
    } cases[] = {
        {"truncated", good.left(good.indexOf("\r\n", 200) + 2), 0},
        {"garbage in a number", QByteArray(good).replace(0, 1, "x"), 1},
        {"history position out of range", QByteArray("500\r\n") + good.mid(good.indexOf('\n') + 1), 1},
        {"empty", QByteArray(), 0},
    };
    // Each broken file is loaded into a fresh economy marked with a running total of 99. After the
    // refused load it must keep that total and its history position 0, and file number 1 must be
    // closed.
    for (const Case& c : cases) {
        write("Bad.qz", c.data);
        clsEconomy target = newGameEconomy();
        target.setDRunningTotalPoints(5, 99);
        try {
            target.load(QStringLiteral("Bad.qz"));
            ADD_FAILURE() << c.what;
        } catch (const vb::Error& err) {
            EXPECT_TRUE(err.source().contains(QStringLiteral("Bad.qz"))) << c.what;
            // Only cases with a nonzero line expect the error source to end with that line number.
            // The truncated copy, cut right after the first CR LF at or past byte 200, and the
            // empty file only need the file name.
            if (c.line) {
                EXPECT_TRUE(err.source().endsWith(QStringLiteral("line %1").arg(c.line)))
                    << c.what << " " << err.source().toStdString();
            }
        }
        EXPECT_EQ(target.dRunningTotalPoints(5), 99.0) << c.what;
        EXPECT_EQ(target.iHistoryPos(), 0) << c.what;
        EXPECT_FALSE(vb::IsOpen(1)) << c.what;
    }
}
