// The bank's number boxes as the player types into them and presses Buy.
#include "game/screens/economy/frmBank.h"
#include "tests/game/screens/main/playerFixture.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace modMain;

namespace maintest {
namespace {

class BankBox : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        Economy->setISharesOwner(1, 8, 95);
        lMoney(0) = 1000000;
    }
    static QLineEdit* box(int k) {
        return frmBank->widget()
            ->findChild<QWidget*>(QStringLiteral("niBank%1").arg(k))
            ->findChild<QLineEdit*>();
    }
    // Types text into box k, as the player does after clicking into it.
    static void typeInto(int k, const QString& text) {
        QLineEdit* edit = box(k);
        edit->setFocus();
        edit->selectAll();
        for (QChar c : text) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_0 + (c.unicode() - '0'), Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &key);
        }
    }
    // Buy Shares, with `play` acting on the bank screen while it is shown.
    void buyShares(std::function<void()> play) {
        QTimer::singleShot(0, [play] {
            play();
            frmBank->Hide();
        });
        menu("BuyShares");
    }
};

// A typed amount counts when the player presses Buy; an amount above the box's maximum
// is rejected as the box is left, before Buy acts: the box shows the last accepted
// value again and nothing is bought.
TEST_F(BankBox, TypedAmountsAreTakenOrRejectedBeforeBuyActs) {
    const int held = Economy->iSharesOwner(1, 1);
    QString shownAtPress;
    buyShares([&] {
        ASSERT_EQ(frmBank->niBank(0).lMaxValue(), 95);
        typeInto(0, QStringLiteral("50"));
        click(frmBank->cmdSell(), QPoint(5, 5));
    });
    EXPECT_EQ(int(Economy->iSharesOwner(1, 1)), held + 50);
    EXPECT_EQ(int(Economy->iSharesOwner(1, 8)), 45);

    buyShares([&] {
        typeInto(0, QStringLiteral("999"));
        QObject::connect(frmBank->cmdSell(), &QPushButton::pressed,
                         [&shownAtPress] { shownAtPress = box(0)->text(); });
        click(frmBank->cmdSell(), QPoint(5, 5));
    });
    EXPECT_EQ(shownAtPress, "0");
    EXPECT_EQ(int(Economy->iSharesOwner(1, 1)), held + 50);
    EXPECT_TRUE(recorder->boxes.empty());
}

} // namespace
} // namespace maintest
