#include "game/screens/economy/frmCity.h"

#include <QWidget>

QWidget* frmCityForm::createWidget() {
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("frmCity"));
    return w;
}
