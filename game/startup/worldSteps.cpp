// The steps of start-up and of the new-game command that build on the world model:
// the galaxy, the planets, the economy and the start scenarios.
#include "game/screens/main/frmMDI.h"
#include "game/startup/modMain.h"
#include "game/startup/trace.h"
#include "game/world/clsEconomy.h"
#include "game/world/clsPlanet.h"
#include "game/world/clsSpace.h"
#include "platform/vb/runtime.h"

namespace modMain {

void NewGame(vb::Integer a, vb::Integer b) {
    Trace(QStringLiteral("modMain"), QStringLiteral("NewGame(") + QString::number(a.value()) +
                                         QStringLiteral(", ") + QString::number(b.value()) + ')');
    iAktuellerOrt = 1;
    iRunde = 1;
    // A selection of the old world would name objects of the new one.
    iIndexAktuell = 0;
    iIndexVorher = 0;
    iIndexOrt = 0;
    frmMDI->DisplayIRunde();
    Planeten.ReDim(1, 2 * b);
    vb::Randomize();
    // The sizes are drawn before the galaxy and the surfaces, which reseed themselves.
    for (int i = 1; i <= b; ++i) {
        auto planet = std::make_shared<clsPlanet>();
        planet->setIPlanetgröße(static_cast<int>(vb::Int(vb::Rnd() * 24.0f)) + 7);
        const int s = planet->iPlanetgröße();
        Planeten(i) = planet;
        auto orbit = std::make_shared<clsPlanet>();
        orbit->setIPlanetgröße(static_cast<int>(vb::Int((s - 1) / 10.0)) + 1);
        Planeten(iErsterOrbit - 1 + i) = orbit;
    }
    bDisplay = true;
    bUseAIOnOwn = false;

    if (!Cosmos)
        Cosmos = std::make_shared<clsSpace>();
    Cosmos->Generieren(a, b);

    Economy = std::make_shared<clsEconomy>();
    for (int i = 1; i <= 7; ++i)
        for (int j = 1; j <= 7; ++j)
            Economy->setISharesOwner(i, j, 0);
    for (int k = 1; k <= 7; ++k)
        Economy->setISharesOwner(k, k, 100);

    for (int i = 1; i <= b; ++i) {
        Planeten(i)->Generieren();
        Planeten(iErsterOrbit - 1 + i)->GenerateAllOrbitsDisplay();
    }
}

// GamebDusk and GameSettler: scenarios.cpp.

void EconomySetHistory() {
    Trace(QStringLiteral("modMain"), QStringLiteral("EconomySetHistory()"));
    if (Economy)
        Economy->SetHistory();
}

} // namespace modMain
