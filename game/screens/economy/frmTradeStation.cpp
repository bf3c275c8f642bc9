#include "game/screens/economy/frmTradeStation.h"

#include "platform/vb/error.h"

#include <QWidget>

namespace {

size_t checked(int i, size_t n) {
    if (i < 0 || i >= static_cast<int>(n))
        vb::raise(vb::errSubscriptOutOfRange);
    return static_cast<size_t>(i);
}

} // namespace

bool frmTradeStationForm::bImmo(int i) const {
    return m_bImmo[checked(i, m_bImmo.size())];
}

void frmTradeStationForm::bImmo(int i, bool value) {
    m_bImmo[checked(i, m_bImmo.size())] = value;
}

bool frmTradeStationForm::bMobil(int i) const {
    return m_bMobil[checked(i, m_bMobil.size())];
}

void frmTradeStationForm::bMobil(int i, bool value) {
    m_bMobil[checked(i, m_bMobil.size())] = value;
}

QWidget* frmTradeStationForm::createWidget() {
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("frmTradeStation"));
    return w;
}
