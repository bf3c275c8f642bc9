#pragma once
// A real world for the saved-game tests: planets generated from a seeded generator,
// the galaxy, the economy, a settler start and the test scenario, cities with
// workers and stocks, a trade station with goods; and helpers that compare saved
// folders byte by byte.
#include "../../support/gameTestSupport.h"
#include "builtWorld.h"
#include "game/startup/gameTest.h"
#include "game/startup/globals.h"
#include "game/startup/modMain.h"
#include "game/startup/saveFolder.h"
#include "game/startup/savedGame.h"
#include "game/startup/scenarios.h"
#include "game/world/clsEconomy.h"
#include "game/world/clsNamesList.h"
#include "game/world/clsPlanet.h"
#include "game/world/clsSpace.h"
#include "game/world/clssCities.h"
#include "game/world/clssTradeStations.h"
#include "game/world/monthTurn.h"
#include "platform/ui/services.h"
#include "platform/vb/runtime.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <cmath>
#include <gtest/gtest.h>

namespace savedtest {

using namespace modMain;

// How the message of a load ends that saves in other processes overtook at each read.
inline constexpr char kLoadOvertaken[] = "the saved game was replaced by other saves each time it was read.";

// Everything in a folder, hidden entries too, by name.
inline std::string AllEntries(const QString& folder) {
    return QDir(folder)
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)
        .join(", ")
        .toStdString();
}

// The files of a folder, by name.
inline QMap<QString, QByteArray> ReadFolder(const QString& folder) {
    QMap<QString, QByteArray> files;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            files.insert(name, f.readAll());
    }
    return files;
}

inline QList<QByteArray> Lines(const QByteArray& content) {
    QList<QByteArray> lines = content.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray& l : lines)
        if (l.endsWith('\r'))
            l.chop(1);
    return lines;
}

inline void CopyFolder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    for (const QString& name : QDir(from).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(from + '/' + name, to + '/' + name));
}

inline void WriteFile(const QString& path, const QByteArray& content) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

inline QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool AnyFileOpen() {
    for (int n = 1; n <= 511; ++n)
        if (vb::IsOpen(n))
            return true;
    return false;
}

inline void CutLines(const QString& path, int keep) {
    const auto lines = Lines(ReadFile(path));
    QByteArray out;
    for (int i = 0; i < keep && i < lines.size(); ++i)
        out += lines[i] + "\r\n";
    WriteFile(path, out);
}

inline void SetLine(const QString& path, int line, const QByteArray& value) {
    auto lines = Lines(ReadFile(path));
    lines[line - 1] = value;
    QByteArray out;
    for (const auto& l : lines)
        out += l + "\r\n";
    WriteFile(path, out);
}

class SavedGame : public ::testing::Test {
protected:
    void SetUp() override {
        gametest::EnsureApplication();
        ResetGameState();
        vb::SetFixedNow(vb::DateSerial(2026, 12, 12) + 0.5);
        folder_.writeNameLists();
        for (int i = 0; i < iNameListCount; ++i) {
            NameLists(i) = std::make_shared<clsNamesList>();
            NameLists(i)->Generieren(vb::ProgramFolder() + NameListFile(i));
        }
        iAktuelleFarbe = 1;
    }
    void TearDown() override {
        vb::SetFreeSpaceForTests(-1);
        // A test that fails half-way leaves its faults behind: the next would fail in its
        // set-up and hide the one that failed.
        vb::SetFileFaultsForTests({});
        SetSaveSeamsForTests({});
        // Folders a test left for its saves to name are no concern of the next test.
        TakeKeptFolders();
        vb::ClearFixedNow();
        ResetGameState();
    }
    QString saves() const { return SavesFolder(); }
    QString folder(const QString& name) const { return saves() + QLatin1Char('/') + name; }
    // Saves under a name and returns the files written.
    QMap<QString, QByteArray> saveAs(const QString& name) {
        EXPECT_TRUE(Save(name + QStringLiteral("\\main.qz")));
        return ReadFolder(folder(name));
    }

    ui::Recorder recorder_;
    gametest::ProgramFolder folder_;
};

} // namespace savedtest
