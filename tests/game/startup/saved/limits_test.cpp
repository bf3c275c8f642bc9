// What a save reports as done loads again: a file larger than a load reads fails the
// save; the relations load only as the game keeps them.
#include "savedWorld.h"

#include <QFileInfo>

namespace savedtest {
namespace {

std::shared_ptr<clssTradeStations> FirstStation(clsPlanet& p) {
    for (auto& ts : p.cllTradeStations)
        return ts;
    ADD_FAILURE() << "no trade station";
    return std::make_shared<clssTradeStations>();
}

// A trade station's name brings its planet file to the load limit exactly, then one
// byte over it: the first saves and loads, the second fails and names the file, and
// the older save of the name stays as it was.
TEST_F(SavedGame, AFileLargerThanALoadReadsFailsTheSave) {
    BuildWorld(1, 21, 10);
    Populate(1);
    ASSERT_TRUE(Save("kept\\main.qz"));
    const auto kept = ReadFolder(folder("kept"));
    const qint64 rest = kept.value("Planet 01.qz").size() - FirstStation(*Planeten(1))->sName.toUtf8().size();

    FirstStation(*Planeten(1))->sName = QString(static_cast<int>(kLargestSavedFile - rest), QChar('n'));
    ASSERT_TRUE(Save("edge\\main.qz"));
    EXPECT_EQ(QFileInfo(folder("edge") + "/Planet 01.qz").size(), kLargestSavedFile);
    ASSERT_TRUE(Load("edge\\main.qz")) << recorder_.boxes[0].prompt.toStdString();

    FirstStation(*Planeten(1))->sName += QChar('n');
    lMoney(0) = 55;
    recorder_.boxes.clear();
    EXPECT_FALSE(Save("kept\\main.qz"));
    ASSERT_EQ(recorder_.boxes.size(), 1u);
    EXPECT_EQ(recorder_.boxes[0].prompt,
              "The game could not be saved:\r\n" + folder("kept") +
                  "/Planet 01.qz: The file is larger than 4194304 bytes, too large "
                  "to be loaded again.");
    EXPECT_EQ(ReadFolder(folder("kept")), kept);
    EXPECT_EQ(QDir(saves()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"edge", "kept"}));
    EXPECT_FALSE(AnyFileOpen());
    EXPECT_EQ(lMoney(0), 55);
    ASSERT_TRUE(Load("kept\\main.qz"));
    EXPECT_EQ(lMoney(0), 0);
}

// The relations as the game keeps them: both entries of a pair alike, each from -10
// to 99. A save at the ends loads; one that breaks a rule is refused with the line.
TEST_F(SavedGame, RelationsLoadOnlyAsTheGameKeepsThem) {
    BuildWorld(1, 22, 10);
    Populate(1);
    for (int i = 1; i <= 7; ++i)
        for (int j = 1; j <= 7; ++j)
            iRelation(i, j) = i == j ? 0 : 1;
    iRelation(1, 2) = iRelation(2, 1) = -10;
    iRelation(3, 5) = iRelation(5, 3) = 99;
    const auto ends = saveAs("ends");
    ASSERT_TRUE(Load("ends\\main.qz")) << recorder_.boxes[0].prompt.toStdString();
    EXPECT_EQ(saveAs("ends again"), ends);

    // The line of relation(i, j) in the main file.
    const auto line = [](int i, int j) { return 61 + 7 * (i - 1) + (j - 1); };
    struct Case {
        const char* what;
        std::vector<std::pair<int, QByteArray>> lines;
        int line;
        QString reason;
    };
    const Case cases[] = {
        {"one side only",
         {{line(2, 1), "0"}},
         line(2, 1),
         "the relation 0 of colour 2 to colour 1 differs from the relation -10 of colour 1 to colour 2"},
        {"the second side lower",
         {{line(5, 3), "98"}},
         line(5, 3),
         "the relation 98 of colour 5 to colour 3 differs from the relation 99 of colour 3 to colour 5"},
        {"a diagonal beyond the range", {{line(4, 4), "100"}}, line(4, 4), "the value is out of range"},
        {"a pair below the range",
         {{line(1, 2), "-11"}, {line(2, 1), "-11"}},
         line(1, 2),
         "the value is out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder_.boxes.clear();
        QDir(folder("bad")).removeRecursively();
        CopyFolder(folder("ends"), folder("bad"));
        for (const auto& [n, value] : c.lines)
            SetLine(folder("bad") + "/main.qz", n, value);
        EXPECT_FALSE(Load("bad\\main.qz"));
        ASSERT_EQ(recorder_.boxes.size(), 1u);
        EXPECT_EQ(recorder_.boxes[0].prompt,
                  QStringLiteral("The saved game could not be loaded:\r\n%1/main.qz\r\n"
                                 "Line %2: %3.")
                      .arg(folder("bad"))
                      .arg(c.line)
                      .arg(c.reason));
        EXPECT_EQ(saveAs("running"), ends);
    }
}

} // namespace
} // namespace savedtest
