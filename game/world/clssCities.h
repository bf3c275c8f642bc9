#pragma once
// clssCities: one city on a planet surface. Its people work the 3 x 3 block of
// fields centred on the city's field (worker slots 0 to 8) and its three factories
// (slots 9 chocolate, 10 coffee, 11 cigars). CalculateWork turns the workers into
// the monthly yields; PlusMonthTurn banks them once per round.
//
// The planet keeps its cities in cllCities under the decimal text of iIndex, the
// index of the city's record in the planet's object table.
#include "platform/vb/array.h"
#include "platform/vb/types.h"

#include <QString>

class clssCities {
public:
    clssCities();

    // Identity and monthly yields (plain storage).
    vb::Integer iPlanet; // planet 1 to iPlanetenAnzahl the city stands on
    vb::Integer iX;      // field column
    vb::Integer iY;      // field row
    QString sName;
    vb::Integer iIndex;  // record index in the planet's object table; the collection key
    vb::Integer imFarbe; // owner colour 1 to 7
    vb::Integer iTradeResult;
    vb::Integer iFoodResult;
    vb::Integer iFoodStorage;
    vb::Integer iResourcesResult;
    vb::Integer iCopperResult;
    vb::Integer iAluminumResult;
    vb::Integer iIronResult;
    vb::Integer iUraniumResult;
    vb::Integer iGoldResult;

    // Indexed storage: Get (index), Let (index, value). An index outside the range
    // raises "subscript out of range".
    vb::Integer iStorage(int imIndex) const; // 1 to 6: copper, aluminium, iron, uranium, gold, resources
    void iStorage(int imIndex, vb::Integer vData);
    vb::Integer iFactoryResultStorage(int imIndex) const; // 0 to 2: finished products
    void iFactoryResultStorage(int imIndex, vb::Integer vData);
    vb::Integer iFactoryInputStorage(int imIndex) const; // 0 to 2: raw produce waiting
    void iFactoryInputStorage(int imIndex, vb::Integer vData);
    vb::Integer iFactoryInput(int imIndex) const; // 0 to 2: raw produce per month
    void iFactoryInput(int imIndex, vb::Integer vData);
    vb::Integer iFactoryResult(int imIndex) const; // 0 to 2: processing per month
    void iFactoryResult(int imIndex, vb::Integer vData);
    vb::Byte byteExpertAndLand(int imIndex) const; // 0 to 11: worker slots, person type or 0
    void byteExpertAndLand(int imIndex, vb::Byte vData);
    vb::Byte iFactorySteps(int imIndex) const; // 0 to 2: upgrade steps bought
    void iFactorySteps(int imIndex, vb::Byte vData);
    vb::Byte byteMobil2Produce(int imIndex) const; // 1 to 6: 255 = sell the output each month
    void byteMobil2Produce(int imIndex, vb::Byte vData);

    // One month: trade paid, food and outputs stored or sold, factories run, stocks
    // capped at 999 with the excess sold.
    void PlusMonthTurn();
    // iTemp capped at 999; the part above 999 is paid to the owner at iIncrease per
    // point. Computed in 32 bits, so a stock above the Integer range is capped too.
    vb::Integer iCutTurn999(vb::Long iTemp, vb::Integer iIncrease = 0);
    // Recomputes the yields from the worked fields and factories.
    void CalculateWork();
    // iTemp when below 256, else 255.
    vb::Integer iCutWork255(vb::Integer iTemp);
    // Moves experts into the factory slots and specialists onto the fields whose
    // yield they double.
    void HumansPositioning();
    // Puts the first worker on the city's own field.
    void FirstHuman(vb::Byte bytemType);
    // Adds a worker at offset (iDiffX, iDiffY), or to a factory for (0, 0). False
    // when the slot is taken or the offset lies beyond one field.
    bool bAdditionalHuman(vb::Byte bytemType, vb::Integer iDiffX, vb::Integer iDiffY);

    // Late-bound call by member name, as the build order reaches FirstHuman.
    // Raises "object doesn't support this property or method" (438) for other names.
    void CallByName(const QString& sMember, vb::Byte bytemType);

private:
    vb::Array<vb::Integer> m_iStorage{1, 6};
    vb::Array<vb::Integer> m_iFactoryResultStorage{0, 2};
    vb::Array<vb::Integer> m_iFactoryInputStorage{0, 2};
    vb::Array<vb::Integer> m_iFactoryInput{0, 2};
    vb::Array<vb::Integer> m_iFactoryResult{0, 2};
    vb::Array<vb::Byte> m_byteExpertAndLand{0, 11};
    vb::Array<vb::Byte> m_iFactorySteps{0, 2};
    vb::Array<vb::Byte> m_byteMobil2Produce{1, 6};
};
