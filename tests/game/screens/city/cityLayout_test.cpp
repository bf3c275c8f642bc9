// Where the city screen's placed controls stand, and that what they show fits them.
#include "tests/game/screens/city/cityScreenFixture.h"

#include <QFontMetrics>

using namespace modMain;
using citytest::CityScreenTest;

namespace {

using CityLayout = CityScreenTest;

// Every placed picture and label at its design position (twips, 15 to a pixel); the
// pictures are boxes of the 32 by 32 pictures they hold, the storage labels 408 twips
// square.
TEST_F(CityLayout, PlacedControlsStandAtTheirDesignPositions) {
    auto& s = screen();
    struct Placed {
        QString name;
        const QWidget* control;
        int left, top; // twips
        int side;      // pixels; 0 for a label whose width the design leaves open
    };
    std::vector<Placed> table;
    for (int k = 0; k <= 8; ++k)
        table.push_back({QStringLiteral("picLand(%1)").arg(k), s.picLand[k], 120 + 480 * (k % 3),
                         480 + 480 * (k / 3), 32});
    for (int k = 0; k <= 2; ++k) {
        table.push_back({QStringLiteral("picExpert(%1)").arg(k), s.picExpert[k], 6000, 120 + 480 * k, 32});
        table.push_back({QStringLiteral("lblFactory(%1)").arg(k), s.lblFactory[k], 6480, 120 + 480 * k, 0});
        table.push_back({QStringLiteral("lblSteps(%1)").arg(k), s.lblSteps[k], 9600, 120 + 480 * k, 0});
    }
    const std::pair<int, int> stores[] = {{0, 1680},  {2, 2160},  {13, 5880}, {15, 6360}, {17, 6840},
                                          {7, 1680},  {8, 2160},  {9, 2640},  {10, 3120}, {11, 3600},
                                          {14, 5880}, {16, 6360}, {18, 6840}};
    for (const auto& [i, left] : stores) {
        const int top = (i <= 2 || i == 13 || i == 15 || i == 17) ? 3720 : 4680;
        table.push_back({QStringLiteral("lblImmo(%1)").arg(i), s.lblImmo[i], left, top, 408 / 15});
        table.push_back({QStringLiteral("picImmo(%1)").arg(i), s.picImmo[i], left, top - 480, 32});
    }
    for (const Placed& p : table) {
        SCOPED_TRACE(p.name.toStdString());
        ASSERT_NE(p.control, nullptr);
        EXPECT_EQ(p.control->pos(), QPoint(p.left / 15, p.top / 15));
        if (p.side != 0) {
            EXPECT_EQ(p.control->size(), QSize(p.side, p.side));
        }
        // No placed control covers another.
        for (const Placed& other : table) {
            if (other.control != p.control) {
                EXPECT_FALSE(p.control->geometry().intersects(other.control->geometry()))
                    << other.name.toStdString();
            }
        }
    }
}

// The widest values the labels show fit them whole.
TEST_F(CityLayout, TheWidestValuesFitTheirLabels) {
    for (int k = 0; k <= 2; ++k) {
        city->iFactoryInput(k, 999);
        city->iFactoryResult(k, 999);
        city->iFactorySteps(k, 254);
        city->iFactoryInputStorage(k, 32767);
        city->iFactoryResultStorage(k, 32767);
    }
    for (int i = 1; i <= 6; ++i)
        city->iStorage(i, 32767);
    city->iFoodStorage = 32767;
    auto& s = screen();
    std::vector<QLabel*> labels(s.lblFactory.begin(), s.lblFactory.end());
    labels.insert(labels.end(), s.lblSteps.begin(), s.lblSteps.end());
    for (QLabel* l : s.lblImmo)
        if (l)
            labels.push_back(l);
    for (QLabel* l : labels) {
        SCOPED_TRACE(l->text().toStdString());
        EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->contentsRect().width());
    }
}

} // namespace
