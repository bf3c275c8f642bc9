// The About box as the player opens it from the Help menu.
#include "game/screens/main/frmAbout.h"
#include "tests/game/screens/main/playerFixture.h"

#include <QFontMetrics>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>

namespace maintest {
namespace {

using AboutBox = PlayerTest;

// Every line of the text stands on one line of the box, whole, and the web button shows
// its whole address.
TEST_F(AboutBox, ShowsEveryLineAndTheWholeAddress) {
    menu("über");
    ASSERT_TRUE(frmAbout->isLoaded());
    QCoreApplication::processEvents();
    QTextEdit* text = frmAbout->Text1();
    const QFontMetrics fm(text->font());
    const int room = text->viewport()->width() - 2 * int(text->document()->documentMargin());
    for (QTextBlock b = text->document()->begin(); b.isValid(); b = b.next()) {
        SCOPED_TRACE(b.text().toStdString());
        EXPECT_LE(fm.horizontalAdvance(b.text()), room);
    }
    EXPECT_LE(text->document()->size().height(), text->viewport()->height());
    QPushButton* web = frmAbout->cmdMarvendi();
    EXPECT_GE(web->width(), web->sizeHint().width());
    EXPECT_TRUE(recorder->boxes.empty());
}

} // namespace
} // namespace maintest
