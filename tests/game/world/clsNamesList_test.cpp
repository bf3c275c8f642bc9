// Name lists: random distinct names, exhaustion and reset, the file's edge cases.
#include "game/startup/modMain.h"
#include "game/world/clsNamesList.h"
#include "platform/vb/runtime.h"
#include "tests/game/support/gameTestSupport.h"

#include <gtest/gtest.h>
#include <set>

namespace {

// Each test starts from a reset game state and the fixed seed 12345, so the random draws of
// NamenHolen repeat from run to run.
class NamesList : public ::testing::Test {
protected:
    void SetUp() override {
        modMain::ResetGameState();
        vb::SetRndState(12345);
    }
    void TearDown() override { modMain::ResetGameState(); }

    // Writes a list file and returns its path as the program writes paths.
    QString list(const QByteArray& content, const QString& name = QStringLiteral("list.txt")) {
        // The file is written and the path returned with the same backslash path below the test
        // folder, and that returned path is what Generieren is given.
        const QString programPath = QStringLiteral("\\NamesLists\\") + name;
        folder.writeText(programPath, content);
        return folder.path() + programPath;
    }
    // The lines N1 to Ncount, each ended by CR LF, let a test check exactly which names were kept.
    static QByteArray lines(int count) {
        QByteArray b;
        for (int i = 1; i <= count; ++i)
            b += "N" + QByteArray::number(i) + "\r\n";
        return b;
    }

    gametest::ProgramFolder folder;
    clsNamesList names;
};

TEST_F(NamesList, HandsOutEveryNameOnceThenStartsOver) {
    names.Generieren(list("A\r\nB\r\nC\r\n"));
    EXPECT_EQ(int(names.iAnzahl()), 3);
    std::set<QString> pass;
    for (int i = 0; i < 3; ++i)
        pass.insert(names.NamenHolen());
    EXPECT_EQ(pass, (std::set<QString>{"A", "B", "C"}));
    // The fourth call resets the pool; then again every name once.
    std::set<QString> next;
    for (int i = 0; i < 3; ++i)
        next.insert(names.NamenHolen());
    EXPECT_EQ(next, (std::set<QString>{"A", "B", "C"}));
}

// The first list is filled after SetUp seeded the generator and the second before the reseed.
// Equal orders therefore also show that Generieren itself draws no random numbers.
TEST_F(NamesList, DrawsInRandomOrderFromTheSharedGenerator) {
    names.Generieren(list(lines(20)));
    QStringList first;
    for (int i = 0; i < 20; ++i)
        first << names.NamenHolen();
    clsNamesList again;
    again.Generieren(list(lines(20)));
    vb::SetRndState(12345);
    QStringList second;
    for (int i = 0; i < 20; ++i)
        second << again.NamenHolen();
    EXPECT_EQ(first, second); // the same seed gives the same order
    QStringList fileOrder;
    for (int i = 1; i <= 20; ++i)
        fileOrder << QStringLiteral("N%1").arg(i);
    // Twenty names coming out in file order would mean no shuffling. With the fixed seed, this
    // check gives the same result on every run.
    EXPECT_NE(first, fileOrder);
}

TEST_F(NamesList, TakesWholeLinesWithBlanksCommasAndEmptyLines) {
    // The second line is empty and the last has no CR LF, yet both count. The first line keeps its
    // blanks and its comma, so lines are neither trimmed nor split.
    names.Generieren(list(" Nord, Süd \r\n\r\nLast line without end"));
    ASSERT_EQ(int(names.iAnzahl()), 3);
    std::set<QString> all;
    for (int i = 0; i < 3; ++i)
        all.insert(names.NamenHolen());
    EXPECT_EQ(all, (std::set<QString>{" Nord, Süd ", "", "Last line without end"}));
}

TEST_F(NamesList, LoadingAgainReplacesNamesAndMarks) {
    names.Generieren(list("A\r\nB\r\nC\r\n", "one.txt"));
    // Two draws mark names of the first list as used. The reload must clear those marks, so both
    // new names come out in the next two draws.
    names.NamenHolen();
    names.NamenHolen();
    names.Generieren(list("X\r\nY\r\n", "two.txt"));
    EXPECT_EQ(int(names.iAnzahl()), 2);
    std::set<QString> all = {names.NamenHolen(), names.NamenHolen()};
    EXPECT_EQ(all, (std::set<QString>{"X", "Y"}));
}

TEST_F(NamesList, KeepsAtMostTheFirstHundredLines) {
    names.Generieren(list(lines(100)));
    EXPECT_EQ(int(names.iAnzahl()), 100);

    // With 150 lines the count stops at 100, and the set check shows that the kept lines are N1 to
    // N100 rather than any 100.
    names.Generieren(list(lines(150), QStringLiteral("long.txt")));
    ASSERT_EQ(int(names.iAnzahl()), 100);
    std::set<QString> all;
    for (int i = 0; i < 100; ++i)
        all.insert(names.NamenHolen());
    std::set<QString> expected;
    for (int i = 1; i <= 100; ++i)
        expected.insert(QStringLiteral("N%1").arg(i));
    EXPECT_EQ(all, expected);
}

// A line longer than a name may be gives its first iMaxNameLength characters; a
// character of two halves at the cut is not split. The list tells which lines.
TEST_F(NamesList, LinesLongerThanANameAreShortened) {
    // exact has exactly the maximum length and must come out whole. longer places a character made
    // of two halves right at the cut, and huge is 200 Ki characters of one letter.
    const int most = clsNamesList::iMaxNameLength;
    const QString exact(most, QChar(u'é'));
    const QString longer = QString(most - 1, QChar('a')) + QString::fromUtf8("\xF0\x9F\x98\x80") + "tail";
    const QString huge(200 * 1024, QChar('z'));
    names.Generieren(list(("Short\r\n" + exact + "\r\n" + longer + "\r\n" + huge + "\r\n").toUtf8()));
    ASSERT_EQ(int(names.iAnzahl()), 4);
    EXPECT_EQ(names.shortenedNames(), 2);
    EXPECT_EQ(names.firstShortenedLine(), 3);
    std::set<QString> all;
    for (int i = 0; i < 4; ++i)
        all.insert(names.NamenHolen());
    // longer loses the straddling character and its tail and keeps only its most - 1 letters,
    // while huge keeps exactly most letters.
    EXPECT_EQ(all,
              (std::set<QString>{"Short", exact, QString(most - 1, QChar('a')), QString(most, QChar('z'))}));

    // A later load without long lines resets both counters to 0.
    names.Generieren(list("A\r\nB\r\n", QStringLiteral("plain.txt")));
    EXPECT_EQ(names.shortenedNames(), 0);
    EXPECT_EQ(names.firstShortenedLine(), 0);
}

// A list that was never filled and one loaded from an empty file both count 0 names and return a
// null QString on every call.
TEST_F(NamesList, AnEmptyOrUnfilledListHandsOutEmptyNames) {
    EXPECT_EQ(int(names.iAnzahl()), 0);
    EXPECT_EQ(names.NamenHolen(), QString());
    names.Generieren(list(""));
    EXPECT_EQ(int(names.iAnzahl()), 0);
    EXPECT_EQ(names.NamenHolen(), QString());
    EXPECT_EQ(names.NamenHolen(), QString());
}

// The literal from NameListFile ends in a blank while the file on disk has none, so the open must
// still find ANTARKTIS.txt.
TEST_F(NamesList, TheListLiteralWithATrailingBlankOpensItsFile) {
    folder.writeText(QStringLiteral("\\NamesLists\\ANTARKTIS.txt"), "Eis\r\n");
    const QString literal = modMain::NameListFile(modMain::nlAntarktis);
    EXPECT_TRUE(literal.endsWith(QStringLiteral("ANTARKTIS.txt ")));
    names.Generieren(vb::ProgramFolder() + literal);
    EXPECT_EQ(int(names.iAnzahl()), 1);
    EXPECT_EQ(names.NamenHolen(), "Eis");
}

// The open of the missing file raises errFileNotFound. FreeFile returning 1 afterwards shows that
// the failed open left no file number taken.
TEST_F(NamesList, AMissingFileRaisesAndLeavesNoFileOpen) {
    folder.writeText(QStringLiteral("\\NamesLists\\USA.txt"), "Boston\r\n"); // the folder is there
    try {
        names.Generieren(folder.path() + QStringLiteral("\\NamesLists\\NONE.txt"));
        FAIL();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), vb::errFileNotFound);
    }
    EXPECT_EQ(vb::FreeFile(), 1);
}

} // namespace
