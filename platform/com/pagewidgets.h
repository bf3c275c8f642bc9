#pragma once
// Small pieces that the controls' property pages share: a text label and the page's
// 100 by 40 pixel banner picture with the control's name.
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace com {

inline QLabel* PageLabel(QWidget* parent, const QString& text, int x, int y, int w) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(x, y, w, 20);
    return l;
}

inline QLabel* PageBanner(QWidget* parent, const QString& name, int x, int y) {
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

} // namespace com
