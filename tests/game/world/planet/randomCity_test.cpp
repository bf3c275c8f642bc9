// The random city: size checks, the neighbourhood test, workers on the map only, and
// the five months of life.
#include "planetFixture.h"

using namespace modMain;

namespace {

class RandomCity : public planettest::PlanetTest {
protected:
    void SetUp() override {
        PlanetTest::SetUp();
        make(12, tcGreeneryLand);
        iAktuelleFarbe = 3;
    }
    std::shared_ptr<clssCities> cityAt(int x, int y) {
        for (auto& c : planet->cllCities)
            if (c->iX == x && c->iY == y)
                return c;
        return nullptr;
    }
    bool create(int size) {
        vb::Integer s = size;
        return planet->bCreateRandomCity(s);
    }
};

// Mended: a size outside 1 to 11 shows the message and founds nothing.
TEST_F(RandomCity, ASizeOutsideOneToElevenIsRefusedWithItsMessage) {
    iIndexAktuell = put(3, otSettler, 5, 5);
    for (int size : {0, 12, -4}) {
        recorder.boxes.clear();
        EXPECT_FALSE(create(size));
        ASSERT_EQ(recorder.boxes.size(), 1u);
        EXPECT_EQ(recorder.boxes[0].prompt,
                  QStringLiteral("Parameter iSize is outside range from 1 to 11:\r\n") +
                      QString::number(size));
        EXPECT_EQ(recorder.boxes[0].title,
                  QStringLiteral("Error in: clsPlanet.bCreateRandomCity(%1) As Boolean").arg(size));
        EXPECT_EQ(recorder.boxes[0].buttons, ui::vbCritical + ui::vbOKOnly);
    }
    EXPECT_EQ(planet->cllCities.Count(), 0);
}

// Mended: with nothing selected (or a stale selection) nothing is founded.
TEST_F(RandomCity, NothingSelectedFoundsNothing) {
    for (int selected : {0, 5, 500}) {
        iIndexAktuell = selected;
        EXPECT_FALSE(create(11)) << selected;
    }
    EXPECT_EQ(planet->cllCities.Count(), 0);
    EXPECT_TRUE(recorder.boxes.empty());
}

TEST_F(RandomCity, ANearCityOrStationPreventsIt) {
    iIndexAktuell = put(3, otSettler, 5, 5);
    put(6, otCity, 7, 3); // a foreign city two fields away on both axes
    EXPECT_FALSE(create(11));
    EXPECT_EQ(planet->cllCities.Count(), 1);

    iIndexAktuell = put(3, otSettler, 10, 10);
    put(3, otTradeStation, 12, 11);
    EXPECT_FALSE(create(4));
    // An ownerless city record does not count.
    iIndexAktuell = put(3, otSettler, 2, 10);
    put(0, otCity, 3, 11);
    EXPECT_TRUE(create(1));
}

TEST_F(RandomCity, SizeOneHoldsOnlyTheSettlerAndLivesFiveMonths) {
    const int unit = put(3, otTank, 6, 6);
    iIndexAktuell = unit;
    EXPECT_TRUE(create(1));
    auto c = cityAt(6, 6);
    ASSERT_TRUE(c);
    EXPECT_EQ(int(c->byteExpertAndLand(4)), otSettler);
    for (int slot = 0; slot <= 11; ++slot)
        if (slot != 4) {
            EXPECT_EQ(int(c->byteExpertAndLand(slot)), 0) << slot;
        }
    for (int k = 0; k <= 2; ++k)
        EXPECT_EQ(int(c->iFactorySteps(k)), 0);
    EXPECT_EQ(int(c->imFarbe), 3);
    // The unit stays the shown object: the city is appended after it.
    EXPECT_EQ(chain(6, 6), (std::vector<int>{unit, int(c->iIndex)}));
    EXPECT_TRUE(shown(unit));
    // Five months of food from one worked field of greenery land.
    EXPECT_GT(int(c->iFoodStorage), 0);
    EXPECT_EQ(int(c->iFoodStorage) % 5, 0);
}

TEST_F(RandomCity, ElevenPeopleFillTheBlockAndTheFactories) {
    iIndexAktuell = put(3, otSettler, 6, 6);
    EXPECT_TRUE(create(11));
    auto c = cityAt(6, 6);
    ASSERT_TRUE(c);
    int workers = 0;
    for (int slot = 0; slot <= 11; ++slot)
        workers += c->byteExpertAndLand(slot) != 0 ? 1 : 0;
    EXPECT_EQ(workers, 11);
}

// Mended: on a corner only three fields of the block lie on the map; no worker is
// placed off it, and the loop stops when the six reachable slots are full.
TEST_F(RandomCity, ACornerCityPlacesNoWorkerOffTheMapAndEnds) {
    iIndexAktuell = put(3, otSettler, 1, 1);
    EXPECT_TRUE(create(11));
    auto c = cityAt(1, 1);
    ASSERT_TRUE(c);
    for (int slot : {0, 1, 2, 3, 6})
        EXPECT_EQ(int(c->byteExpertAndLand(slot)), 0) << slot;
    for (int slot : {4, 5, 7, 8, 9, 10, 11})
        EXPECT_NE(int(c->byteExpertAndLand(slot)), 0) << slot;
}

TEST_F(RandomCity, TheSameSeedGivesTheSameCity) {
    auto found = [&]() {
        planet->setIPlanetgröße(12);
        for (int x = 1; x <= 12; ++x)
            for (int y = 1; y <= 12; ++y)
                planet->setIPlanet(x, y, 1, 1 + (x + y) % 12);
        planet->cllCities.Clear();
        planet->iNumberOfCities = 0;
        vb::SetRndState(777);
        iIndexAktuell = put(3, otSettler, 5, 7);
        EXPECT_TRUE(create(8));
        auto c = cityAt(5, 7);
        std::vector<int> state;
        for (int slot = 0; slot <= 11; ++slot)
            state.push_back(c->byteExpertAndLand(slot));
        for (int k = 0; k <= 2; ++k)
            state.push_back(c->iFactorySteps(k));
        state.push_back(c->iFoodStorage);
        state.push_back(int(vb::RndState()));
        return state;
    };
    EXPECT_EQ(found(), found());
}

} // namespace
