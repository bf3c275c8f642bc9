#pragma once
// The city screen's fixture: a planet of side 10 with a city of colour 1 on field
// (4, 5) as the current city, our pictures loaded, and the screen's window shown.
#include "game/screens/economy/cityScreen.h"
#include "game/screens/economy/frmCity.h"
#include "game/startup/pictureFiles.h"
#include "tests/game/world/planet/planetFixture.h"

#include <QApplication>
#include <QMouseEvent>

namespace citytest {

class CityScreenTest : public planettest::PlanetTest {
protected:
    void SetUp() override {
        PlanetTest::SetUp();
        gametest::EnsureApplication();
        folder.writePictures();
        modMain::LoadGlobalPictureSources();
        make(10);
        nameList(1, "Harbour");
        cityIndex = put(1, modMain::otCity, 4, 5);
        modMain::iIndexOrt = cityIndex;
        city = planet->cllCities.Item(QString::number(cityIndex));
        for (int i = 1; i <= 6; ++i)
            city->iStorage(i, 0);
        city->iFoodStorage = 0;
        modMain::lMoney(0) = 1000;
    }
    // The screen's window; loaded and shown (which refreshes it) when not loaded yet.
    cityScreen::frmCityWindow& screen() {
        if (!frmCity->isLoaded())
            frmCity->Show();
        return *frmCity->window();
    }
    void unload() { frmCity->Unload(); }

    // A player's click on entry `row` of a list.
    static void clickRow(QListWidget* list, int row) {
        QListWidgetItem* item = list->item(row);
        ASSERT_NE(item, nullptr);
        list->scrollToItem(item);
        const QPoint p = list->visualItemRect(item).center();
        const QPoint g = list->viewport()->mapToGlobal(p);
        QMouseEvent press(QEvent::MouseButtonPress, p, g, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, p, g, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &release);
    }
    // The colour of pixel (x, y) of a picture label, 0 when it shows none.
    static QRgb pixel(const QLabel* label, int x = 16, int y = 16) {
        const QPixmap pm = label->pixmap();
        if (pm.isNull())
            return 0;
        return pm.toImage().pixel(x, y) | 0xFF000000u;
    }
    // The records on the city's field after the city.
    std::vector<int> units() const {
        const std::vector<int> all = chain(4, 5);
        return all.empty() ? all : std::vector<int>(all.begin() + 1, all.end());
    }

    int cityIndex = 0;
    std::shared_ptr<clssCities> city;
};

} // namespace citytest
