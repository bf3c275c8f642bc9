#pragma once
// A real world for the saved-game tests: planets generated from a seeded generator,
// the galaxy, the economy, a settler start and the test scenario, cities with
// workers and stocks, a trade station with goods; and helpers that compare saved
// folders byte by byte.
#include "../../support/gameTestSupport.h"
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

// Builds a world as a new game does: n planets of random sides 7 to 30 (or all of
// side `side` when given), their orbit views, the galaxy and a fresh economy.
inline void BuildWorld(int n, std::uint32_t seed, int side = 0) {
    vb::SetRndState(seed);
    iPlanetenAnzahl = n;
    iErsterOrbit = n + 1;
    iNebelMax = 10;
    iAktuellerOrt = 1;
    iRunde = 1;
    Planeten.ReDim(1, 2 * n);
    for (int i = 1; i <= n; ++i) {
        Planeten(i) = std::make_shared<clsPlanet>();
        const int s = side ? side : static_cast<int>(std::floor(vb::Rnd() * 24)) + 7;
        Planeten(i)->setIPlanetgroesse(s);
        Planeten(iErsterOrbit - 1 + i) = std::make_shared<clsPlanet>();
        Planeten(iErsterOrbit - 1 + i)->setIPlanetgroesse((s - 1) / 10 + 1);
    }
    Cosmos = std::make_shared<clsSpace>();
    Cosmos->Generieren(iNebelMax, n);
    Economy = std::make_shared<clsEconomy>();
    for (int i = 1; i <= 7; ++i)
        for (int j = 1; j <= 7; ++j)
            Economy->setISharesOwner(i, j, i == j ? 100 : 0);
    for (int i = 1; i <= n; ++i) {
        Planeten(i)->Generieren();
        Planeten(iErsterOrbit - 1 + i)->GenerateAllOrbitsDisplay();
    }
}

// Players, the settler start and the test scenario on `planets` planets, then cities
// given workers and stocks and a station given goods.
inline void Populate(int planets = 1) {
    for (int p = 1; p <= planets && p <= iPlanetenAnzahl; ++p) {
        iAktuellerOrt = p;
        GameSettler();
        GameTest();
        int k = 0;
        for (auto& c : Planeten(p)->cllCities) {
            ++k;
            c->bAdditionalHuman(otFarmer, 1, 0);
            c->bAdditionalHuman(otChocolateExpert, 0, 0);
            c->iStorage(2, 40 * k);
            c->iFoodStorage = 900 + k;
            c->byteMobil2Produce(6, 255);
            c->iFactoryInputStorage(0, 30);
        }
        for (auto& t : Planeten(p)->cllTradeStations) {
            t->iImmo(15, 500);
            t->iMobil(9, 300);
        }
    }
    iAktuellerOrt = 1;
    EconomySetHistory();
}

inline void Months(int m) {
    for (int i = 0; i < m; ++i) {
        world::MonthTurnWorld();
        iRunde += 1;
    }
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
