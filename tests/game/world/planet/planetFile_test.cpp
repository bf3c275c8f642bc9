// The planet file: layout, save / load / save byte for byte, and files that are
// refused with a message while the planet stays as it was.
#include "planetFixture.h"

#include <QDir>
#include <QFile>

using namespace modMain;

namespace {

// Adds file helpers to the planet fixture: names are relative to the program folder's Saves
// folder, and files are compared and edited as lists of lines.
class PlanetFile : public planettest::PlanetTest {
protected:
    void SetUp() override {
        PlanetTest::SetUp();
        // Save and write put their files into Saves\g, so the folder is made before any test runs.
        QDir().mkpath(folder.file(QStringLiteral("\\Saves\\g")));
    }
    QString file(const QString& name = QStringLiteral("g\\Planet 01.qz")) const {
        return folder.file(QStringLiteral("\\Saves\\") + name);
    }
    // A file that cannot be opened fails the test but still returns an empty array, so the
    // caller's comparisons fail as well.
    QByteArray bytes(const QString& name = QStringLiteral("g\\Planet 01.qz")) const {
        QFile f(file(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    void write(const QByteArray& content, const QString& name = QStringLiteral("g\\Bad.qz")) const {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }
    // Splitting on '\n' alone leaves each line its '\r', hence the expected "7\r"; the empty piece
    // after the final newline is dropped, so "7\r\n0\r\n" gives two lines.
    static QList<QByteArray> lines(const QByteArray& b) {
        QList<QByteArray> l = b.split('\n');
        if (!l.isEmpty() && l.last().isEmpty())
            l.removeLast();
        return l;
    }
    static QByteArray join(const QList<QByteArray>& l) { return l.join('\n') + '\n'; }

    // A lived-in planet of side 7: a grown table, a removed object, a river, two
    // stations and two cities with workers, stocks and factory values.
    void furnish() {
        make(7);
        // A name with a comma and quotes checks that the city name survives being written and read
        // back.
        nameList(1, "Town, \"Old\"");
        planet->setITypischesLand(11);
        planet->setITypischeWahrscheinlichkeit(23);
        // One river: field (3, 3) is hill with the river bit, and its point list is (3, 3)
        // followed by the end mark (255, 255).
        planet->setIPlanet(3, 3, 1, tcHill | byteRiverBit);
        planet->setIPlanet(3, 3, 2, 0);
        planet->setIFlußfeld(0, BytePunkt{3, 3});
        planet->setIFlußfeld(1, BytePunkt{255, 255});
        // Forty ownerless deposits with goods codes 1 to 12 over x 1-7 and y 1-6; the 39th
        // placement grows the table from 39 to 78 records.
        for (int i = 0; i < 40; ++i)
            put(0, 1 + i % 12, 1 + i % 7, 1 + i / 7);
        // Two indexes go back on the free stack; the last one freed is handed out first, so the
        // two cities below take 3 and then 17.
        planet->DelMm(17);
        planet->DelMm(3);
        const int city = put(1, otCity, 4, 4);
        const int city2 = put(1, otCity, 6, 2);
        put(1, otTradeStation, 2, 6);
        put(2, otTradeStation, 7, 7);
        put(1, otSpaceCruiser, 4, 4, 114);
        // Fuel goes to the head of (4, 4), which is the city placed there before the cruiser.
        planet->SetGetankt(planet->iPlanetReferenz(4, 4), 7);
        auto c = planet->cllCities.Item(QString::number(city));
        c->FirstHuman(otSettler);
        c->bAdditionalHuman(otFarmer, 1, 0);
        c->bAdditionalHuman(otChocolateExpert, 0, 0);
        c->iStorage(3, 77);
        c->iFactorySteps(1, 2);
        c->byteMobil2Produce(2, 255);
        c->iFoodStorage = 31;
        planet->cllCities.Item(QString::number(city2))->FirstHuman(otMan);
        auto ts = planet->cllTradeStations.Item(2);
        ts->iImmo(15, 990);
        ts->iMobil(9, 980);
        // Rate 0 is stored, yet the loaded station reports 5, as the rate test below expects of
        // the file.
        ts->iInterestRatePerCent(0);
    }
};

// A fresh side-7 table has capacity 39 with all 39 indexes free; with no stations or cities, both
// closing counts are 0.
TEST_F(PlanetFile, AFreshPlanetHasTheLayoutOfItsSide) {
    make(7);
    planet->Save(QStringLiteral("g\\Planet 01.qz"));
    const auto l = lines(bytes());
    // 5 + 49 heads + 98 surface bytes + 39 records of 28 + 39 stack + 157 points of 2
    // + station count + city count.
    EXPECT_EQ(l.size(), 5 + 49 + 98 + 39 * 28 + 39 + 157 * 2 + 1 + 1);
    EXPECT_EQ(l[0], "7\r");
    EXPECT_EQ(l[1], "39\r");
    EXPECT_EQ(l[4], "39\r");
    EXPECT_EQ(l[l.size() - 2], "0\r");
    EXPECT_EQ(l.last(), "0\r");
}

// 39 deposits grow the table to 78: record and stack lines double, river points become 4 * 78 + 1
// = 313, and the loaded table keeps 39 indexes free.
TEST_F(PlanetFile, AGrownTableWritesAndReadsItsNewCapacity) {
    make(7);
    for (int i = 0; i < 39; ++i)
        put(0, gcGold, 1, 1);
    planet->Save(QStringLiteral("g\\Planet 01.qz"));
    EXPECT_EQ(lines(bytes()).size(), 5 + 49 + 98 + 78 * 28 + 78 + 313 * 2 + 1 + 1);
    clsPlanet loaded;
    ASSERT_NO_THROW(loaded.load(QStringLiteral("g\\Planet 01.qz")));
    EXPECT_EQ(int(loaded.iPlanetobjekteCounterMax()), 78);
    EXPECT_EQ(int(loaded.iFreeIndexCount()), 39);
}

// Save, load into a new planet, save again: equal bytes show that everything written is read back,
// and the checks after them show that the loaded state matches.
TEST_F(PlanetFile, SaveLoadSaveIsByteIdenticalAndRestoresTheState) {
    furnish();
    planet->Save(QStringLiteral("g\\Planet 01.qz"));
    clsPlanet loaded;
    ASSERT_NO_THROW(loaded.load(QStringLiteral("g\\Planet 01.qz")));
    loaded.Save(QStringLiteral("g\\Planet 02.qz"));
    EXPECT_EQ(bytes(QStringLiteral("g\\Planet 01.qz")), bytes(QStringLiteral("g\\Planet 02.qz")));
    EXPECT_TRUE(recorder.boxes.empty());

    const int s = planet->iPlanetgröße();
    EXPECT_EQ(int(loaded.iPlanetgröße()), s);
    EXPECT_EQ(int(loaded.iPlanetobjekteCounterMax()), int(planet->iPlanetobjekteCounterMax()));
    EXPECT_EQ(int(loaded.iTypischesLand()), 11);
    EXPECT_EQ(int(loaded.iTypischeWahrscheinlichkeit()), 23);
    for (int x = 1; x <= s; ++x)
        for (int y = 1; y <= s; ++y) {
            EXPECT_EQ(int(loaded.iPlanetReferenz(x, y)), int(planet->iPlanetReferenz(x, y)));
            EXPECT_EQ(int(loaded.iPlanet(x, y, 1)), int(planet->iPlanet(x, y, 1)));
        }
    for (int i = 1; i <= planet->iPlanetobjekteCounterMax(); ++i)
        EXPECT_EQ(loaded.mmPlanetobjekte(i), planet->mmPlanetobjekte(i)) << i;
    EXPECT_EQ(loaded.iFlußfeld(1), (BytePunkt{255, 255}));
    ASSERT_EQ(loaded.cllCities.Count(), 2);
    ASSERT_EQ(loaded.cllTradeStations.Count(), 2);
    EXPECT_EQ(int(loaded.iNumberOfCities), 2);
    EXPECT_EQ(int(loaded.iNumberOfTSs), 2);
    for (int k = 1; k <= 2; ++k) {
        EXPECT_EQ(loaded.cllCities.KeyAt(k), planet->cllCities.KeyAt(k));
        EXPECT_EQ(loaded.cllTradeStations.KeyAt(k), planet->cllTradeStations.KeyAt(k));
    }
    auto c = loaded.cllCities.Item(1);
    auto original = planet->cllCities.Item(1);
    EXPECT_EQ(c->sName, QStringLiteral("Town, \"Old\""));
    for (int slot = 0; slot <= 11; ++slot)
        EXPECT_EQ(int(c->byteExpertAndLand(slot)), int(original->byteExpertAndLand(slot))) << slot;
    EXPECT_EQ(int(c->byteExpertAndLand(9)), otChocolateExpert);
    EXPECT_EQ(int(c->iStorage(3)), 77);
    EXPECT_EQ(int(c->iFactorySteps(1)), 2);
    EXPECT_EQ(int(c->byteMobil2Produce(2)), 255);
    EXPECT_EQ(int(c->iFoodStorage), 31);
    auto ts = loaded.cllTradeStations.Item(2);
    EXPECT_EQ(ts->sName, planet->cllTradeStations.Item(2)->sName);
    EXPECT_EQ(int(ts->iInterestRatePerCent()), 5);
    EXPECT_EQ(int(ts->iImmo(15)), 990);
    EXPECT_EQ(int(ts->iMobil(9)), 980);

    // The next placement takes the index it would have taken before saving.
    vb::Integer a, b;
    planet->AddMm(modAnalysis::mmFill(1, otTank, 0), 5, 5, a);
    loaded.AddMm(modAnalysis::mmFill(1, otTank, 0), 5, 5, b);
    EXPECT_EQ(int(a), int(b));
}

// With one station, the station block follows the river points at once: its count 1, then the
// rate, written as 5 though 0 was set.
TEST_F(PlanetFile, AStationWithRateZeroIsWrittenWithTheRateItsGetReturns) {
    make(7);
    put(2, otTradeStation, 7, 7);
    planet->cllTradeStations.Item(1)->iInterestRatePerCent(0);
    planet->Save(QStringLiteral("g\\Planet 01.qz"));
    const auto l = lines(bytes());
    const int stations = 5 + 49 + 98 + 39 * 28 + 39 + 157 * 2;
    EXPECT_EQ(l[stations], "1\r");
    EXPECT_EQ(l[stations + 1], "5\r");
}

// Mended: a damaged file is refused as a whole, with the file and the line named;
// the planet keeps everything it had.
TEST_F(PlanetFile, DamagedFilesAreRefusedAndThePlanetIsUntouched) {
    furnish();
    planet->Save(QStringLiteral("g\\Planet 01.qz"));
    const QByteArray good = bytes();
    const auto l = lines(good);
    const int n = static_cast<int>(l.size());
    // c is 78 here, since furnish grew the table.
    const int s = 7, c = planet->iPlanetobjekteCounterMax();
    // 0-based start of each block; messages count lines from 1, so 0-based line i is reported as
    // Line i+1.
    const int heads = 5, surface = heads + s * s, records = surface + 2 * s * s, stack = records + 28 * c,
              river = stack + c, stations = river + 2 * (4 * c + 1);
    // Replaces one 0-based line with value, restoring its '\r', and returns the whole file.
    auto with = [&](int line, const QByteArray& value) {
        auto copy = l;
        copy[line] = value + "\r";
        return join(copy);
    };
    // The head of field (4, 4) and its record.
    const int head44 = planet->iPlanetReferenz(4, 4);
    // Heads are written column by column: field (x, y) is at heads + (x - 1) * s + (y - 1), here 5
    // + 21 + 3 = 29.
    const int head44Line = heads + 3 * s + 3;
    // Record k spans the 28 lines starting at records + 28 * (k - 1).
    const int record44 = records + 28 * (head44 - 1);
    // A station listed under another record leaves its own record without a station.
    const int firstStation = planet->cllTradeStations.Item(1)->iIndex;
    // Record fields: 0 colour, 1-8 amounts, 9-16 cargo, 17 x, 18 y, 19-20 reserves,
    // 21 placed, 22 flags, 23 Nacher, 24 crew, 25 type, 26 Vorher, 27 space range.
    struct Case {
        const char* what;
        QByteArray content;
        int line; // the line the message names (from 1)
    };
    // A bad Nacher or colour is named at the last line of its record, while a record reached
    // through a loop or from another field's head is named at its first line.
    const Case cases[] = {
        {"empty file", QByteArray(), 0}, // no line: the message says the file is empty
        {"truncated in the records", join(l.mid(0, records + 100)), records + 101},
        {"truncated before the city count", join(l.mid(0, n - 55)), n - 54},
        {"garbage text", "hello\r\nworld\r\n", 1},
        {"side 0", with(0, "0"), 1},
        {"side 31", with(0, "31"), 1},
        {"capacity 1000", with(1, "1000"), 2},
        {"capacity not a number", with(1, "x"), 2},
        {"free count above capacity", with(4, QByteArray::number(c + 1)), 5},
        {"head beyond the table", with(head44Line, QByteArray::number(c + 1)), head44Line + 1},
        {"head of another field", with(head44Line, "1"), records + 1},
        {"surface byte no terrain", with(surface, "24"), surface + 1},
        {"surface byte too large", with(surface, "300"), surface + 1},
        {"Nacher beyond the table", with(record44 + 23, QByteArray::number(c + 1)), record44 + 28},
        {"chain loop", with(record44 + 23, QByteArray::number(head44)), record44 + 1},
        {"colour 8", with(record44, "8"), record44 + 28},
        {"free index in use", with(stack, QByteArray::number(head44)), stack + 1},
        {"free index out of table", with(stack, "-1"), stack + 1},
        // A third station is read from the city count on; its index is the sixth city value.
        {"station count too high", with(stations, "3"), stations + 1 + 2 * 55 + 7},
        {"station index not a station", with(stations + 7, "1"), records + 28 * (firstStation - 1) + 1},
        {"extra line at the end", good + "0\r\n", n + 1},
        {"free record with flags", with(records + 28 * (c - 1) + 22, "3"), records + 28 * (c - 1) + 1},
    };
    // Each refused load must leave the planet able to save exactly these bytes again.
    const QByteArray before = good;
    for (const Case& t : cases) {
        write(t.content);
        QString sError;
        // The long form returns false and puts its message in sError; no box is shown, as the last
        // check confirms.
        EXPECT_FALSE(planet->load(QStringLiteral("g\\Bad.qz"), sError)) << t.what;
        EXPECT_TRUE(sError.contains(vb::NativePath(file(QStringLiteral("g\\Bad.qz"))))) << t.what;
        if (t.line == 0) {
            EXPECT_TRUE(sError.endsWith(QStringLiteral("\r\nThe file is empty."))) << sError.toStdString();
        } else {
            EXPECT_TRUE(sError.contains(QStringLiteral("Line %1:").arg(t.line)))
                << t.what << ": " << sError.toStdString();
        }
        // Saving after the refused load and comparing with the good bytes shows that nothing was
        // changed.
        planet->Save(QStringLiteral("g\\Planet 03.qz"));
        EXPECT_EQ(bytes(QStringLiteral("g\\Planet 03.qz")), before) << t.what;
    }
    EXPECT_TRUE(recorder.boxes.empty());
}

// The short form shows nothing itself: the file's error reaches its caller.
TEST_F(PlanetFile, TheShortFormRaisesTheFileErrorToItsCaller) {
    // One tank, record 1 at (2, 2), is the state that every failed load below must leave in place.
    make(7);
    put(1, otTank, 2, 2);
    planet->Save(QStringLiteral("g\\Planet 01.qz"));
    const QByteArray good = bytes(QStringLiteral("g\\Planet 01.qz"));
    struct Case {
        const char* what;
        QByteArray content;
        int number;
    };
    const std::vector<Case> cases = {
        {"ends early", good.left(good.indexOf("\r\n", good.size() / 2) + 2), vb::errInputPastEndOfFile},
        {"a word for a number", "7\r\nseven\r\n", vb::errTypeMismatch},
        {"a side out of range", "99\r\n" + good.mid(good.indexOf('\n') + 1), vb::errInvalidPropertyValue},
    };
    for (const Case& t : cases) {
        write(t.content);
        QString sError;
        // The long form first supplies the message that the raised error's description must equal.
        EXPECT_FALSE(planet->load(QStringLiteral("g\\Bad.qz"), sError)) << t.what;
        try {
            planet->load(QStringLiteral("g\\Bad.qz"));
            ADD_FAILURE() << t.what << ": no error raised";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number(), t.number) << t.what;
            EXPECT_EQ(e.description(), sError) << t.what;
        }
    }
    // A missing file raises file not found, and the message names the file.
    try {
        planet->load(QStringLiteral("g\\Missing.qz"));
        ADD_FAILURE() << "no error for a missing file";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), vb::errFileNotFound);
        EXPECT_TRUE(e.description().contains(QStringLiteral("Missing.qz")));
    }
    EXPECT_TRUE(recorder.boxes.empty());
    EXPECT_EQ(int(planet->iPlanetReferenz(2, 2)), 1) << "the planet is left as it was";
    EXPECT_FALSE(vb::IsOpen(1));
}

} // namespace
