// Saved games in folders whose names hold a "\", which Linux allows as a letter: the
// program's folder, and a saved game's folder the player named so and picked. The
// program's own "\Saves\" and "\main.qz" still separate; the letter stays a letter,
// and every message names the folder as the player knows it.
#include "savedWorld.h"

#include <QTemporaryDir>
#include <memory>

namespace savedtest {
namespace {

// A program folder inside a folder named "bs\dir".
TEST_F(SavedGame, AProgramFolderWithABackslashSavesAndLoads) {
    QTemporaryDir outer;
    const QString program = outer.path() + "/bs\\dir/program";
    ASSERT_TRUE(QDir().mkpath(program));
    vb::SetProgramFolder(program);
    EXPECT_EQ(SavesFolder(), program + "/Saves");

    BuildWorld(2, 31);
    Populate(1);
    Months(2);
    lMoney(4) = 4444;
    ASSERT_TRUE(Save("n3\\main.qz")) << recorder_.boxes[0].prompt.toStdString();
    const auto first = ReadFolder(program + "/Saves/n3");
    EXPECT_EQ(first.size(), 7); // main, galaxy, economy and four planet files
    // Nothing went where the letter would have been taken for a separator.
    EXPECT_FALSE(QFileInfo::exists(outer.path() + "/bs"));

    lMoney(4) = 0;
    iRunde = 99;
    ASSERT_TRUE(Load("n3\\main.qz")) << recorder_.boxes[0].prompt.toStdString();
    EXPECT_TRUE(recorder_.boxes.empty());
    EXPECT_EQ(lMoney(4), 4444);
    EXPECT_EQ(iRunde, 3);
    ASSERT_TRUE(Save("again\\main.qz"));
    EXPECT_EQ(ReadFolder(program + "/Saves/again"), first);
    // A save leaves no hidden folder behind.
    EXPECT_EQ(AllEntries(program + "/Saves"), "again, n3");
}

// A saved game's folder renamed to "n3 back\slash" and picked in the folder browser
// as the Load command picks it: it loads, a save to it replaces it, and a message
// about it names it.
class PickedFolder : public SavedGame {
protected:
    void SetUp() override {
        SavedGame::SetUp();
        BuildWorld(2, 41);
        Populate(1);
        lMoney(2) = 222;
        ASSERT_TRUE(Save("n3\\main.qz"));
        game_ = folder("n3 back\\slash");
        ASSERT_TRUE(QDir().rename(folder("n3"), game_));
        saved_ = ReadFolder(game_);
        lMoney(2) = 0;
    }
    void TearDown() override {
        vb::SetFileFaultsForTests({});
        SavedGame::TearDown();
    }
    // The folder the player picks, as the program gets it.
    QString pick(const QString& linuxName) {
        recorder_.folders = {linuxName};
        return ui::BrowseForFolder("Select a Folder", vb::ProgramFolder() + "\\Saves");
    }
    QString prompt() {
        EXPECT_EQ(recorder_.boxes.size(), 1u);
        return recorder_.boxes.empty() ? QString() : recorder_.boxes[0].prompt;
    }

    QString game_;
    QMap<QString, QByteArray> saved_;
};

TEST_F(PickedFolder, LoadsAndSavesUnderItsOwnName) {
    const QString picked = pick(game_);
    ASSERT_TRUE(Load(picked + "\\main.qz")) << prompt().toStdString();
    EXPECT_EQ(lMoney(2), 222);

    lMoney(2) = 333;
    ASSERT_TRUE(Save(picked + "\\main.qz")) << prompt().toStdString();
    EXPECT_EQ(AllEntries(saves()), "n3 back\\slash");
    lMoney(2) = 0;
    ASSERT_TRUE(Load(picked + "\\main.qz"));
    EXPECT_EQ(lMoney(2), 333);
}

TEST_F(PickedFolder, MessagesNameTheFolderAsThePlayerKnowsIt) {
    const QString picked = pick(game_);
    const QString header = QStringLiteral("The saved game could not be loaded:\r\n");
    struct Case {
        const char* what;
        QString file;
        QString message; // after the header
    } cases[] = {
        {"the main file", "main.qz", game_ + "/main.qz: Permission denied."},
        {"a planet file", "Planet 02.qz",
         "The planet file " + game_ + "/Planet 02.qz cannot be loaded.\r\nPermission denied."},
        {"the galaxy file", "Cosmos.qz", game_ + "/Cosmos.qz: Permission denied"},
        {"the economy file", "Economy.qz", game_ + "/Economy.qz: Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder_.boxes.clear();
        const QString refused = game_ + "/" + c.file;
        vb::SetFileFaultsForTests([refused](vb::FileCall call, const QString& path) {
            return call == vb::FileCall::Open && path == refused ? EACCES : 0;
        });
        EXPECT_FALSE(Load(picked + "\\main.qz"));
        vb::SetFileFaultsForTests({});
        EXPECT_EQ(prompt().toStdString(), (header + c.message).toStdString());
        EXPECT_EQ(lMoney(2), 0);
    }

    // A picked folder that holds no saved game.
    const QString empty = folder("empty\\one");
    ASSERT_TRUE(QDir().mkpath(empty));
    recorder_.boxes.clear();
    EXPECT_FALSE(Load(pick(empty) + "\\main.qz"));
    EXPECT_EQ(prompt().toStdString(), (header + empty + "/main.qz: the file does not exist.").toStdString());

    // A save to the picked folder that fails names it, and leaves the old game.
    recorder_.boxes.clear();
    vb::SetFreeSpaceForTests(100);
    EXPECT_FALSE(Save(picked + "\\main.qz"));
    vb::SetFreeSpaceForTests(-1);
    EXPECT_TRUE(prompt().startsWith("The game could not be saved:\r\n" + game_ + "/"))
        << prompt().toStdString();
    EXPECT_TRUE(prompt().contains("Disk full")) << prompt().toStdString();
    EXPECT_EQ(ReadFolder(game_), saved_);
    EXPECT_EQ(AllEntries(saves()), "empty\\one, n3 back\\slash");
}

} // namespace
} // namespace savedtest
