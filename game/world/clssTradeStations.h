#pragma once
// clssTradeStations: one trade station on a planet surface. It holds stocks of goods
// (iImmo, by goods code 1 to 19) and of units (iMobil, by object type 1 to 29, 100
// points a unit) that grow every month by an interest rate worked out from the
// trade value of the 3 x 3 block of fields round the station.
//
// The planet keeps its stations in cllTradeStations under the decimal text of iIndex.
#include "platform/vb/array.h"
#include "platform/vb/types.h"

#include <QString>

class clssTradeStations {
public:
    clssTradeStations();

    vb::Integer iPlanet;
    vb::Integer iX;
    vb::Integer iY;
    QString sName;
    vb::Integer iIndex;  // record index in the planet's object table; the collection key
    vb::Integer imFarbe; // owner colour 1 to 7

    // Recomputes the monthly rate from the fields round the station.
    void CalculateInterestRate();
    // The monthly growth in per cent; a stored 0 reads (and is stored) as 5.
    vb::Integer iInterestRatePerCent();
    void iInterestRatePerCent(vb::Integer vData);
    // Goods stock by goods code 1 to 19.
    vb::Integer iImmo(int imIndex) const;
    void iImmo(int imIndex, vb::Integer vData);
    // Unit stock by object type 1 to 29.
    vb::Integer iMobil(int imIndex) const;
    void iMobil(int imIndex, vb::Integer vData);
    // One month of interest; every stock capped at 999 with the excess sold.
    void PlusMonthTurn();
    // iTemp capped at 999; the part above is paid to the owner at iIncrease a point.
    vb::Integer iCutTurn999(vb::Long iTemp, vb::Integer iIncrease = 0);

private:
    vb::Integer m_iInterestRatePerCent;
    vb::Array<vb::Integer> m_iImmo{1, 19};
    vb::Array<vb::Integer> m_iMobil{1, 29};
};
