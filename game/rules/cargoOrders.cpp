// The cargo order's dispatch, the unloading of a transport and the trade-station
// exchange.
#include "game/rules/cargoOrders.h"

#include "game/rules/buildOrder.h"
#include "game/rules/modAnalysis.h"
#include "game/rules/ordersScreen.h"
#include "game/screens/economy/frmCargo.h"
#include "game/screens/economy/frmCity.h"
#include "game/screens/economy/frmTradeStation.h"
#include "game/startup/codes.h"
#include "game/startup/globals.h"
#include "game/startup/trace.h"
#include "game/world/clsPlanet.h"
#include "game/world/clssTradeStations.h"

#include <algorithm>
#include <memory>

using namespace modMain;

namespace modAnalysis {

namespace {

constexpr int iFullSlot = 100;     // one whole unit, a full slot
constexpr int iLastGoods = 19;     // the station's goods stocks: codes 1 to 19
constexpr int iUnitSlotCode = 100; // a slot code above it carries a unit of code - 100

int capacity(int type) {
    return type >= 1 && type <= iObjectTypeCount ? int(byteUnitTable(type - 1, 2)) : 0;
}

bool ticked(int slot) {
    return (frmCargo->bLadung & (1 << (slot - 1))) != 0;
}

void redrawField() {
    vb::Integer anzahl = 0;
    buildOrderScreen().OrtElementeDarstellen(iKlickX, iKlickY, iAktuellerOrt, anzahl);
}

// The station of record index k on planet; nullptr when the planet has none under
// that key.
std::shared_ptr<clssTradeStations> stationOf(clsPlanet& planet, int k) {
    const QString key = QString::number(k);
    if (!planet.cllTradeStations.Contains(key))
        return nullptr;
    return planet.cllTradeStations.Item(key);
}

// The station and the city: the planet screen and the location view give way to the
// modal dialog and come back after it.
void showOverHiddenScreens(forms::Form& dialog) {
    OrdersScreen& screen = ordersScreen();
    screen.bRepaint(false);
    screen.HidePlanetAndLocation();
    dialog.Show(forms::vbModal);
    screen.bRepaint(true);
    screen.ShowPlanetAndLocation();
}

// One-unit mode of the cargo dialog: a person leaves the transport, driving the
// vehicle of the lowest ticked vehicle slot if there is one.
void unloadOneUnit(clsPlanet& planet, const MoImobil& O) {
    int P = 0, V = 0;
    for (int n = 8; n >= 1; --n) {
        if (!ticked(n) || O.iCargoAmount(n) < iFullSlot)
            continue;
        const int code = O.iCargo(n);
        if (code > iUnitSlotCode && code <= iUnitSlotCode + byteLastPerson)
            P = n;
        else if (code > iUnitSlotCode + byteLastPerson && code <= iUnitSlotCode + byteLastVehicle)
            V = n;
    }
    if (P == 0)
        return;

    MoImobil unit;
    unit.byteFarbe = O.byteFarbe;
    const int person = O.iCargo(P) - iUnitSlotCode;
    if (V != 0) {
        const int vehicle = O.iCargo(V) - iUnitSlotCode;
        unit.byteTyp = vehicle;
        unit.iCrew = istSpezialist(person, vehicle) ? person + 100 : person;
    } else {
        unit.byteTyp = person;
    }
    // The unit is placed first, so a full map loses nothing.
    if (!planet.bRoomForNewItem(true, sTypeNames(100 + unit.byteTyp)) ||
        !planet.AddMm(unit, iKlickX, iKlickY))
        return;
    MoImobil R = planet.mmPlanetobjekte(iIndexOrt);
    for (int n : {P, V}) {
        if (n == 0)
            continue;
        R.iCargoAmount(n) -= iFullSlot;
        if (R.iCargoAmount(n) == 0)
            R.iCargo(n) = 0;
    }
    planet.setMmPlanetobjekte(iIndexOrt, R);
    redrawField();
}

// Percentage mode of the cargo dialog: the share bProzent of every ticked slot goes
// to the own trade station on the field.
void unloadShare(clsPlanet& planet) {
    int S = 0;
    for (int k = planet.iPlanetReferenz(iKlickX, iKlickY); k != 0; k = planet.mmPlanetobjekte(k).Nacher) {
        const MoImobil m = planet.mmPlanetobjekte(k);
        if (m.byteFarbe == iAktuelleFarbe && m.byteTyp == otTradeStation)
            S = k;
    }
    if (S == 0)
        return;
    const std::shared_ptr<clssTradeStations> station = stationOf(planet, S);
    if (!station)
        return;
    tsAktuell = station;

    // More than the whole slot cannot be handed over.
    const double share = std::min<int>(frmCargo->bProzent, 100) / 100.0;
    // Everything is worked out on copies first, so a value out of range changes nothing.
    vb::Array<vb::Integer> immo(1, iLastGoods), mobil(1, byteLastVehicle);
    for (int i = 1; i <= iLastGoods; ++i)
        immo(i) = station->iImmo(i);
    for (int i = 1; i <= byteLastVehicle; ++i)
        mobil(i) = station->iMobil(i);
    MoImobil R = planet.mmPlanetobjekte(iIndexOrt);
    for (int n = 8; n >= 1; --n) {
        if (!ticked(n))
            continue;
        const int code = R.iCargo(n);
        const int a = R.iCargoAmount(n);
        // A slot without a stock of its own at the station (empty, or a code the
        // station does not keep) stays as it is.
        if (code > iUnitSlotCode && code - iUnitSlotCode <= byteLastVehicle)
            mobil(code - iUnitSlotCode) = vb::Integer(mobil(code - iUnitSlotCode) + share * a);
        else if (code >= 1 && code <= iLastGoods)
            immo(code) = vb::Integer(immo(code) + share * a);
        else
            continue;
        R.iCargoAmount(n) = vb::Integer((1 - share) * a);
        if (R.iCargoAmount(n) == 0)
            R.iCargo(n) = 0;
    }
    for (int i = 1; i <= iLastGoods; ++i)
        if (immo(i) != station->iImmo(i))
            station->iImmo(i, immo(i));
    for (int i = 1; i <= byteLastVehicle; ++i)
        if (mobil(i) != station->iMobil(i))
            station->iMobil(i, mobil(i));
    planet.setMmPlanetobjekte(iIndexOrt, R);
}

// Take-out mode of the station dialog: one unit of the highest ticked person kind in
// stock leaves the station, driving one of the highest ticked vehicle kind in stock.
void takeOut(clsPlanet& planet, clssTradeStations& station) {
    int P = 0, V = 0;
    for (int k = 1; k <= byteLastPerson; ++k)
        if (frmTradeStation->bMobil(k - 1) && station.iMobil(k) >= iFullSlot)
            P = k;
    for (int k = byteLastPerson + 1; k <= byteLastVehicle; ++k)
        if (frmTradeStation->bMobil(k - 1) && station.iMobil(k) >= iFullSlot)
            V = k;
    if (P == 0)
        return;
    const MoImobil unit = V == 0 ? mmFill(iAktuelleFarbe, P, 0) : mmFill(iAktuelleFarbe, V, P);
    // The unit is placed first, so a full map loses nothing.
    if (!planet.bRoomForNewItem(true, sTypeNames(100 + unit.byteTyp)) ||
        !planet.AddMm(unit, iKlickX, iKlickY))
        return;
    station.iMobil(P, station.iMobil(P) - iFullSlot);
    if (V != 0)
        station.iMobil(V, station.iMobil(V) - iFullSlot);
    redrawField();
}

// Loading mode of the station dialog: the selected transport is filled from the
// station's stocks.
void loadTransport(clsPlanet& planet, clssTradeStations& station) {
    if (iIndexAktuell == 0 || !planet.bIsInUse(iIndexAktuell))
        return;
    const MoImobil T = planet.mmPlanetobjekte(iIndexAktuell);
    const int cap = capacity(T.byteTyp);
    if (T.byteFarbe == 0 || T.byteTyp <= byteLastPerson || cap == 0)
        return;
    // A selection left over from another colour never takes this colour's stock.
    if (T.byteFarbe != iAktuelleFarbe)
        return;
    frmTradeStationForm& dialog = *frmTradeStation;

    for (int j = 1; j <= cap; ++j) {
        const int a = T.iCargoAmount(j);
        const int c = T.iCargo(j);
        if (a > 0 && a < iFullSlot) {
            int room = iFullSlot - a;
            if (c > iUnitSlotCode) {
                const int k = c - iUnitSlotCode;
                if (k > byteLastVehicle)
                    continue; // no stock of that kind
                room = std::min<int>(room, station.iMobil(k));
                if (!dialog.bMobil(k - 1))
                    room = 0;
                if (room != 0)
                    station.iMobil(k, station.iMobil(k) - room);
            } else {
                if (c < 1 || c > iLastGoods)
                    continue; // no stock of those goods
                room = std::min<int>(room, station.iImmo(c));
                if (!dialog.bImmo(c - 1))
                    room = 0;
                if (room != 0)
                    station.iImmo(c, station.iImmo(c) - room);
            }
            MoImobil R = planet.mmPlanetobjekte(iIndexAktuell);
            R.iCargoAmount(j) += room;
            planet.setMmPlanetobjekte(iIndexAktuell, R);
        } else if (a == 0) {
            int G = 0;
            for (int g = 1; g <= iLastGoods; ++g)
                if (dialog.bImmo(g - 1))
                    G = g;
            if (G != 0) {
                int load = iFullSlot;
                if (station.iImmo(G) < iFullSlot) {
                    load = station.iImmo(G);
                    dialog.bImmo(G - 1, false);
                }
                station.iImmo(G, station.iImmo(G) - load);
                MoImobil R = planet.mmPlanetobjekte(iIndexAktuell);
                R.iCargoAmount(j) += load;
                R.iCargo(j) = G;
                planet.setMmPlanetobjekte(iIndexAktuell, R);
            }
            int U = 0;
            for (int k = 1; k <= byteLastVehicle; ++k)
                if (dialog.bMobil(k - 1))
                    U = k;
            if (G == 0 && U != 0) {
                int load = iFullSlot;
                if (station.iMobil(U) < iFullSlot)
                    load = station.iMobil(U);
                station.iMobil(U, station.iMobil(U) - load);
                MoImobil R = planet.mmPlanetobjekte(iIndexAktuell);
                R.iCargoAmount(j) += load;
                R.iCargo(j) = U + iUnitSlotCode;
                planet.setMmPlanetobjekte(iIndexAktuell, R);
                dialog.bMobil(U - 1, false);
            }
        }
    }
}

} // namespace

void CheckIfCargo() {
    Trace(QStringLiteral("modAnalysis"), QStringLiteral("CheckIfCargo()"));
    if (iIndexOrt == 0)
        return;
    if (!Planeten.inBounds(iAktuellerOrt) || !Planeten(iAktuellerOrt))
        return;
    const std::shared_ptr<clsPlanet> planet = Planeten(iAktuellerOrt);
    const MoImobil O = planet->mmPlanetobjekte(iIndexOrt);
    if (O.byteFarbe == 0 || O.byteFarbe != iAktuelleFarbe)
        return;

    if (O.byteTyp > byteLastPerson && capacity(O.byteTyp) > 0) {
        frmCargo->Show(forms::vbModal);
        // Its close box is a cancel: the choice of an earlier showing stays unused.
        if (frmCargo->closedByCloseBox())
            return;
        if (frmCargo->bOneUnit)
            unloadOneUnit(*planet, O);
        else
            unloadShare(*planet);
        return;
    }
    if (O.byteTyp == otTradeStation) {
        showOverHiddenScreens(*frmTradeStation);
        const std::shared_ptr<clssTradeStations> station = stationOf(*planet, iIndexOrt);
        if (!station || frmTradeStation->closedByCloseBox())
            return;
        tsAktuell = station;
        if (frmTradeStation->bOneUnit)
            takeOut(*planet, *station);
        else
            loadTransport(*planet, *station);
        return;
    }
    if (O.byteTyp == otCity)
        showOverHiddenScreens(*frmCity);
}

} // namespace modAnalysis
