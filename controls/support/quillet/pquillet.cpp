/*
 * Builds the number box's property page and moves four of the box's Long properties between text
 * boxes and the first selected control. The constructor lays out one caption and one edit box per
 * row, and every edit marks the page changed and calls onChanged. selectionChanged fills the boxes
 * from the control and clears the mark. applyChanges writes back each box whose text converts to a
 * Long, then clears the mark again.
 */
#include "platform/com/pagewidgets.h"
#include "controls/support/quillet/pquillet.h"

#include "platform/vb/error.h"
#include "platform/vb/types.h"

#include <QFont>
#include <optional>

namespace quillet {

namespace {

// The text as a Long the way the runtime converts text to numbers (fractions round
// halves to even). Nothing when the text is no number or does not fit.
std::optional<int> textToLong(const QString& text) {
    bool ok = false;
    // Surrounding blanks are dropped and the text is read as a double, so "2.5" becomes 2 and
    // "3.5" becomes 4 after CLng; an overflow raises vb::Error, which is turned into nothing.
    const double d = text.trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    try {
        return static_cast<int>(vb::CLng(d));
    } catch (const vb::Error&) {
        return std::nullopt;
    }
}

} // namespace

pQuillet::pQuillet(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Quillet Properties"));
    resize(360, 220);
    auto* text1 = new QLineEdit(this);
    text1->setObjectName(QStringLiteral("Text1"));
    text1->setStyleSheet(QStringLiteral("background: white"));
    text1->setGeometry(8, 190, 100, 20);
    text1->setReadOnly(true);
    text1->hide();
    auto* heading = com::PageLabel(this, QStringLiteral("Properties"), 8, 8, 200);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto* web = com::PageLabel(this, QStringLiteral("zarnith.example/controls"), 8, 190, 240);
    web->setObjectName(QStringLiteral("Label2"));
    com::PageBanner(this, QStringLiteral("Quillet"), 250, 8);
    const struct {
        QLineEdit** box;
        const char* name;
        const char* caption;
    } rows[] = {
        {&txtRollabstand, "txtRollabstand", "scrolling difference:"},
        {&txtMindestwert, "txtMindestwert", "minimum value:"},
        {&txtHoechstwert, "txtHöchstwert", "maximum value:"},
        {&txtWert, "txtWert", "value:"},
    };
    // Rows start at y 40 and are 32 apart, so the boxes sit at 40, 72, 104 and 136.
    int y = 40;
    for (const auto& r : rows) {
        com::PageLabel(this, QString::fromUtf8(r.caption), 8, y, 150);
        *r.box = new QLineEdit(this);
        (*r.box)->setObjectName(QString::fromUtf8(r.name));
        (*r.box)->setGeometry(160, y, 120, 22);
        QObject::connect(*r.box, &QLineEdit::textChanged, this, [this] {
            changed_ = true;
            if (onChanged)
                onChanged();
        });
        y += 32;
    }
}

void pQuillet::selectionChanged(PropertyTarget& first) {
    txtRollabstand->setText(first.get(QStringLiteral("lScrollingDifference")).toString());
    txtMindestwert->setText(first.get(QStringLiteral("lMinValue")).toString());
    txtHoechstwert->setText(first.get(QStringLiteral("lMaxValue")).toString());
    txtWert->setText(first.get(QStringLiteral("lValue")).toString());
    // The setText calls above fire textChanged, which sets the flag and calls onChanged, so the
    // flag is cleared only after all four boxes are filled.
    changed_ = false;
}

void pQuillet::applyChanges(PropertyTarget& first) {
    // A box that holds no number leaves its property as it is.
    const struct {
        QLineEdit* box;
        const char* name;
    } order[] = {{txtRollabstand, "lScrollingDifference"},
                 {txtMindestwert, "lMinValue"},
                 {txtHoechstwert, "lMaxValue"},
                 {txtWert, "lValue"}};
    // Each let goes through the control's own setter, so writing both limits before lValue means
    // the new value is checked against the new limits.
    for (const auto& o : order)
        if (auto v = textToLong(o.box->text()))
            first.let(QString::fromLatin1(o.name), *v);
    changed_ = false;
}

} // namespace quillet
