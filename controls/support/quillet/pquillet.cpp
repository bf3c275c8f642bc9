#include "controls/support/quillet/pquillet.h"

#include "platform/vb/error.h"
#include "platform/vb/types.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <optional>

namespace quillet {

namespace {

QLabel* label(QWidget* parent, const QString& text, int x, int y, int w) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(x, y, w, 20);
    return l;
}

// The text as a Long the way the runtime converts text to numbers (fractions round
// halves to even). Nothing when the text is no number or does not fit.
std::optional<int> textToLong(const QString& text) {
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    try {
        return static_cast<int>(vb::CLng(d));
    } catch (const vb::Error&) {
        return std::nullopt;
    }
}

// The page's 100 by 40 pixel picture: the control's name on a banner.
QLabel* banner(QWidget* parent, const QString& name, int x, int y) {
    QPixmap pm(100, 40);
    pm.fill(QColor(0, 64, 128));
    QPainter p(&pm);
    p.setPen(Qt::white);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(18);
    f.setBold(true);
    p.setFont(f);
    p.drawText(pm.rect(), Qt::AlignCenter, name);
    p.end();
    auto* l = new QLabel(parent);
    l->setPixmap(pm);
    l->setGeometry(x, y, 100, 40);
    return l;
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
    auto* heading = label(this, QStringLiteral("Properties"), 8, 8, 200);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto* web = label(this, QStringLiteral("zarnith.example/controls"), 8, 190, 240);
    web->setObjectName(QStringLiteral("Label2"));
    banner(this, QStringLiteral("Quillet"), 250, 8);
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
    int y = 40;
    for (const auto& r : rows) {
        label(this, QString::fromUtf8(r.caption), 8, y, 150);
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
    for (const auto& o : order)
        if (auto v = textToLong(o.box->text()))
            first.let(QString::fromLatin1(o.name), *v);
    changed_ = false;
}

} // namespace quillet
