#include "game/screens/economy/frmCargo.h"

#include <QWidget>

QWidget* frmCargoForm::createWidget() {
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("frmCargo"));
    w->setWindowTitle(QStringLiteral("Cargo"));
    return w;
}
