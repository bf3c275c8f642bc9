#include "tests/game/screens/city/cityScreenFixture.h"

using namespace modMain;
using citytest::CityScreenTest;

namespace {

QRgb terrainColour(int t) {
    return qRgb(0, t, 0);
}
QRgb goodsColour(int g) {
    return qRgb(g, g, 0);
}

class CityLand : public CityScreenTest {
protected:
    // Workers on every field of the city's block but the unworked ones given.
    void work(std::initializer_list<int> unworked = {}) {
        for (int k = 0; k <= 8; ++k)
            city->byteExpertAndLand(k, vb::Byte(otMan + k));
        for (int k : unworked)
            city->byteExpertAndLand(k, 0);
    }
    // Moves the current city to a new one on field (x, y).
    void cityAt(int x, int y) {
        iIndexOrt = put(1, otCity, x, y);
        city = planet->cllCities.Item(QString::number(iIndexOrt));
    }
};

TEST_F(CityLand, PersonsViewShowsEachWorkerOnItsTerrain) {
    iAktuelleFarbe = 2;
    work({2, 6});
    planet->setIPlanet(3, 4, 1, tcDesert); // field of cell 0
    auto& s = screen();
    for (int k = 0; k <= 8; ++k) {
        if (k == 2 || k == 6) {
            EXPECT_TRUE(s.picLand[k]->pixmap().isNull()) << k;
            EXPECT_EQ(s.picLand[k]->toolTip(), "") << k;
            continue;
        }
        EXPECT_EQ(pixel(s.picLand[k]), gametest::FigureColour(otMan + k)) << k;
        EXPECT_EQ(pixel(s.picLand[k], 1, 1), gametest::BackgroundColour(2)) << k;
        EXPECT_EQ(s.picLand[k]->toolTip(), sTypeNames(100 + otMan + k)) << k;
    }
}

TEST_F(CityLand, TerrainViewShowsTheLastOwnerlessObject) {
    work({1});
    planet->setIPlanet(3, 4, 1, tcDesert);
    planet->setIPlanet(5, 6, 1, tcHill);
    put(0, gcBestWheat, 4, 4); // cell 1, unworked: stays empty
    put(0, gcBestFish, 5, 4);  // cell 2
    put(0, gcBestWood, 3, 5);  // cell 3: produce, then a street and a unit
    put(0, gcStreet, 3, 5);
    put(1, otMan, 3, 5);
    put(0, gcCopper, 4, 5); // cell 4: the city's own field
    auto& s = screen();
    s.cmdTerrain->click();
    EXPECT_EQ(pixel(s.picLand[0]), terrainColour(tcDesert)); // bare terrain
    EXPECT_TRUE(s.picLand[1]->pixmap().isNull());
    EXPECT_EQ(pixel(s.picLand[2]), goodsColour(gcBestFish));
    EXPECT_EQ(pixel(s.picLand[3]), goodsColour(gcStreet));
    EXPECT_EQ(pixel(s.picLand[4]), goodsColour(gcCopper));
    EXPECT_EQ(pixel(s.picLand[8]), terrainColour(tcHill));
    // Tool tips stay those of the persons view.
    EXPECT_EQ(s.picLand[0]->toolTip(), "man");

    s.cmdPersons->click();
    for (int k : {0, 2, 3, 4, 8})
        EXPECT_EQ(pixel(s.picLand[k]), gametest::FigureColour(otMan + k)) << k;
    EXPECT_TRUE(s.picLand[1]->pixmap().isNull());
}

TEST_F(CityLand, FieldsOffThePlanetGetNoPicture) {
    cityAt(1, 1);
    work();
    auto& s = screen();
    for (bool terrain : {false, true}) {
        if (terrain)
            s.cmdTerrain->click();
        for (int k = 0; k <= 8; ++k) {
            const bool on = (k == 4 || k == 5 || k == 7 || k == 8);
            EXPECT_EQ(s.picLand[k]->pixmap().isNull(), !on) << k;
            EXPECT_EQ(s.picLand[k]->toolTip(), sTypeNames(100 + otMan + k)) << k; // named all the same
        }
    }
}

TEST_F(CityLand, RefreshRemovesPicturesOfFieldsNoLongerWorked) {
    work();
    auto& s = screen();
    EXPECT_FALSE(s.picLand[3]->pixmap().isNull());
    city->byteExpertAndLand(3, 0);
    s.ActivateForm();
    EXPECT_TRUE(s.picLand[3]->pixmap().isNull());
    EXPECT_EQ(s.picLand[3]->toolTip(), "");
}

} // namespace
