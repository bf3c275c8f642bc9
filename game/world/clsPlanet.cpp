// clsPlanet: the surface grid, the object table with its chains and free stack,
// placing and removing objects, the field queries, fuel, the shown object and the
// movement cost. The planet file is in clsPlanet_file.cpp, the random city in
// clsPlanet_city.cpp, the surface generation in clsPlanet_generate.cpp.
#include "game/world/clsPlanet.h"

#include "game/rules/modAI.h"
#include "game/rules/modAnalysis.h"
#include "game/startup/codes.h"
#include "game/startup/globals.h"
#include "game/startup/trace.h"
#include "game/world/clsEconomy.h"
#include "game/world/clsNamesList.h"
#include "game/world/clssCities.h"
#include "game/world/clssTradeStations.h"
#include "platform/ui/services.h"
#include "platform/vb/error.h"

#include <algorithm>

using namespace modMain;

namespace {

const QString kOwner = QStringLiteral("clsPlanet");

// The trace line of a procedure; the text is built only while tracing is on.
template <typename F> void trace(F&& callText) {
    // bDebug is checked before the lambda runs, so the string concatenation costs nothing while
    // tracing is off.
    if (bDebug)
        Trace(kOwner, callText());
}

QString num(int v) {
    return QString::number(v);
}

// The initial capacity of a table for side s, and the growth step.
int capacityStep(int s) {
    // For s = 10: 10 × 10 / 5 = 20, plus 30 gives 50 records. s = 30 gives 180 + 30 = 210. Callers
    // cap the result at iMaxObjects.
    return static_cast<int>(vb::Int(static_cast<double>(s) * s / 5.0)) + 30;
}

// These three terrain codes count as water both for placing on solid ground and for movement cost.
bool isWater(int terrain) {
    return terrain == tcWater || terrain == tcDeepSea || terrain == tcWater2;
}

} // namespace

// ---- Surface and object table ----

void clsPlanet::setIPlanetgröße(vb::Integer vData) {
    trace([&] { return QStringLiteral("Let iPlanetgröße(") + num(vData) + ')'; });
    const int s = vData;
    // A size below 1 raises invalid procedure call before any table changes.
    if (s < 1)
        vb::raise(vb::errInvalidProcedureCall);
    const int capacity = std::min(capacityStep(s), iMaxObjects);
    iPlanetgroesse_ = vData;
    // Setting the size reallocates every table. iPlanet_ holds two layer bytes per field, stored
    // side by side and zeroed. iFlussfeld_ holds entries 0 to 4 × capacity.
    iPlanetReferenz_.ReDim(1, s, 1, s);
    iPlanetobjekteCounterMax_ = capacity;
    mmPlanetobjekte_.ReDim(1, capacity);
    iFreeIndexStack_.ReDim(1, capacity);
    iPlanet_.assign(static_cast<size_t>(s) * s * 2, vb::Byte());
    iFlussfeld_.ReDim(0, vb::Integer(4 * capacity));
    iFreeIndexCount_ = capacity;
    // The stack is filled top-down so that index 1 is on top and handed out first. For capacity
    // 50, stack(1) = 50 … stack(50) = 1, and the count is 50.
    for (int i = 1; i <= capacity; ++i)
        iFreeIndexStack_(i) = capacity + 1 - i;
    // The chain index is rebuilt lazily by chainIndex on the next query that needs it.
    index_.valid = false;
}

MoImobil clsPlanet::mmPlanetobjekte(vb::Integer i) const {
    trace([&] { return QStringLiteral("Get mmPlanetobjekte(") + num(i) + QStringLiteral(") As MoImobil"); });
    // An index outside the table gives a default record instead of raising.
    if (!mmPlanetobjekte_.inBounds(i))
        return MoImobil{};
    return mmPlanetobjekte_(i);
}

void clsPlanet::setMmPlanetobjekte(vb::Integer i, const MoImobil& record) {
    trace([&] { return QStringLiteral("Let mmPlanetobjekte(") + num(i) + QStringLiteral(", mmTemp)"); });
    MoImobil& m = mmPlanetobjekte_(i);
    // A record rewritten with another owner, field or chain link: the chains are
    // read afresh when next asked.
    if (m.byteFarbe != record.byteFarbe || m.iPosX != record.iPosX || m.iPosY != record.iPosY ||
        m.Vorher != record.Vorher || m.Nacher != record.Nacher)
        index_.valid = false;
    m = record;
}

vb::Integer clsPlanet::iPlanetReferenz(vb::Integer imX, vb::Integer imY) const {
    trace([&] {
        return QStringLiteral("Get iPlanetReferenz(") + num(imX) + QStringLiteral(", ") + num(imY) +
               QStringLiteral(") As Integer");
    });
    return iPlanetReferenz_(imX, imY);
}

void clsPlanet::setIPlanetReferenz(vb::Integer imX, vb::Integer imY, vb::Integer vData) {
    trace([&] {
        return QStringLiteral("Let iPlanetReferenz(") + num(imX) + QStringLiteral(", ") + num(imY) +
               QStringLiteral(", ") + num(vData) + ')';
    });
    iPlanetReferenz_(imX, imY) = vData;
    // A head written directly can change which records are in use, so the cached index is dropped.
    index_.valid = false;
}

vb::Byte clsPlanet::iPlanet(vb::Integer imX, vb::Integer imY, vb::Byte imLayer) const {
    trace([&] {
        return QStringLiteral("Get iPlanet(") + num(imX) + QStringLiteral(", ") + num(imY) +
               QStringLiteral(", ") + num(imLayer) + QStringLiteral(") As Byte");
    });
    const int s = iPlanetgroesse_;
    if (imX < 1 || imX > s || imY < 1 || imY > s || imLayer < 1 || imLayer > 2)
        vb::raise(vb::errSubscriptOutOfRange);
    // Index example for s = 10, field (3, 4), layer 2: ((3 − 1) × 10 + (4 − 1)) × 2 + 1 = 47.
    return iPlanet_[(static_cast<size_t>(imX - 1) * s + (imY - 1)) * 2 + (imLayer - 1)];
}

void clsPlanet::setIPlanet(vb::Integer imX, vb::Integer imY, vb::Byte imLayer, vb::Byte vData) {
    trace([&] {
        return QStringLiteral("Let iPlanet(") + num(imX) + QStringLiteral(", ") + num(imY) +
               QStringLiteral(", ") + num(imLayer) + QStringLiteral(", ") + num(vData) + ')';
    });
    const int s = iPlanetgroesse_;
    if (imX < 1 || imX > s || imY < 1 || imY > s || imLayer < 1 || imLayer > 2)
        vb::raise(vb::errSubscriptOutOfRange);
    iPlanet_[(static_cast<size_t>(imX - 1) * s + (imY - 1)) * 2 + (imLayer - 1)] = vData;
}

BytePunkt clsPlanet::iFlußfeld(double i) const {
    trace([&] {
        return QStringLiteral("Get iFlußfeld(") + QString::number(i) + QStringLiteral(") As BytePunkt");
    });
    // The double index is turned into a whole number with vb::CLng before it indexes iFlussfeld_.
    return iFlussfeld_(vb::CLng(i));
}

void clsPlanet::setIFlußfeld(double i, const BytePunkt& vData) {
    trace([&] {
        return QStringLiteral("Let iFlußfeld(") + QString::number(i) + QStringLiteral(", (") + num(vData.X) +
               QStringLiteral(", ") + num(vData.Y) + QStringLiteral("))");
    });
    iFlussfeld_(vb::CLng(i)) = vData;
}

void clsPlanet::setITypischesLand(vb::Integer vData) {
    trace([&] { return QStringLiteral("Let iTypischesLand(") + num(vData) + ')'; });
    iTypischesLand_ = vData;
}

void clsPlanet::setITypischeWahrscheinlichkeit(vb::Integer vData) {
    trace([&] { return QStringLiteral("Let iTypischeWahrscheinlichkeit(") + num(vData) + ')'; });
    iTypischeWahrscheinlichkeit_ = vData;
}

// Layer 1 of every field is set to deep sea outright, so no other bits of that byte survive; layer
// 2 is untouched.
void clsPlanet::GenerateAllOrbitsDisplay() {
    trace([] { return QStringLiteral("GenerateAllOrbitsDisplay()"); });
    const int s = iPlanetgroesse_;
    for (int x = 1; x <= s; ++x)
        for (int y = 1; y <= s; ++y)
            setIPlanet(x, y, 1, tcDeepSea);
}

IntegerPunkt clsPlanet::XyMm(vb::Integer i) const {
    trace([&] { return QStringLiteral("XyMm(") + num(i) + QStringLiteral(") As IntegerPunkt"); });
    if (i > 1000) {
        // No object has such an index (it would read as a position code).
        ui::MsgBox(QStringLiteral("Error: in XyMm()!"), ui::vbOKOnly);
        return IntegerPunkt{};
    }
    // An object in use of well linked chains stands where its record says.
    if (mmPlanetobjekte_.inBounds(i)) {
        const ChainIndex& ix = chainIndex();
        // inUse has capacity + 1 entries, so the record index addresses it directly.
        if (ix.linked && ix.inUse[static_cast<size_t>(i.value())]) {
            const MoImobil& m = mmPlanetobjekte_(i);
            return IntegerPunkt{m.iPosX, m.iPosY};
        }
    }
    return xyWalked(i);
}

// Follows Vorher links back to the chain head, whose Vorher holds the field as x × 1000 + y. A
// broken or looping chain, an index outside the table, or a field off the map gives (0, 0).
IntegerPunkt clsPlanet::xyWalked(vb::Integer i) const {
    const int capacity = iPlanetobjekteCounterMax_;
    int c = i;
    // A chain visits each record at most once; more steps mean a broken chain.
    for (int steps = 0; c < 1000; ++steps) {
        if (c < 1 || c > capacity || steps > capacity)
            return IntegerPunkt{};
        c = mmPlanetobjekte_(c).Vorher;
    }
    // For example, code 12005 gives x = 12 and y = 5.
    const int x = c / 1000;
    const int y = c % 1000;
    if (x < 1 || x > iPlanetgroesse_ || y < 1 || y > iPlanetgroesse_)
        return IntegerPunkt{};
    return IntegerPunkt{x, y};
}

void clsPlanet::SetPlanetBackground(vb::Integer iX, vb::Integer iY, vb::Byte byteLandtype) {
    trace([&] {
        return QStringLiteral("SetPlanetBackground(") + num(iX) + QStringLiteral(", ") + num(iY) +
               QStringLiteral(", ") + num(byteLandtype) + ')';
    });
    const int b = iPlanet(iX, iY, 1);
    // Only the bits under byteTerrainMask are replaced; every other bit of layer 1 stays.
    setIPlanet(iX, iY, 1, (b & ~static_cast<int>(byteTerrainMask)) | byteLandtype);
}

vb::Byte clsPlanet::byteGetPlanetBackground(vb::Integer iX, vb::Integer iY) const {
    trace([&] {
        return QStringLiteral("byteGetPlanetBackground(") + num(iX) + QStringLiteral(", ") + num(iY) +
               QStringLiteral(") As Byte");
    });
    return iPlanet(iX, iY, 1) & byteTerrainMask;
}

template <typename F> void clsPlanet::forEachOnField(vb::Integer x, vb::Integer y, F&& visit) const {
    const int capacity = iPlanetobjekteCounterMax_;
    // Starts at the field's head and follows Nacher links. The visitor returns false to stop
    // early, and at most capacity records are visited, so a looping chain still ends.
    int k = iPlanetReferenz_(x, y);
    for (int steps = 0; k != 0 && steps < capacity; ++steps) {
        const MoImobil& m = mmPlanetobjekte_(k);
        if (!visit(k, m))
            return;
        k = m.Nacher;
    }
}

// ---- Placing and removing ----

vb::Integer clsPlanet::takeFreeIndex() {
    // An empty stack gives 0; AddMm checks bRoomForNewItem before it asks.
    if (iFreeIndexCount_ < 1)
        return 0;
    const int idx = iFreeIndexStack_(iFreeIndexCount_);
    const int capacity = iPlanetobjekteCounterMax_;
    if (iFreeIndexCount_ == 1 && capacity < iMaxObjects) {
        // The last free index: grow the table first, so that it keeps free records.
        const int add = std::min(capacityStep(iPlanetgroesse_), iMaxObjects - capacity);
        // The stack is rebuilt with the new indices from newCapacity down to capacity + 1, and the
        // pending index idx goes on top. idx is still the one returned, and the new block is then
        // handed out lowest first.
        const int newCapacity = capacity + add;
        mmPlanetobjekte_.ReDimPreserve(1, newCapacity);
        iFreeIndexStack_.ReDimPreserve(1, newCapacity);
        iFlussfeld_.ReDimPreserve(0, vb::Integer(4 * newCapacity));
        for (int k = 1; k <= add; ++k)
            iFreeIndexStack_(k) = newCapacity + 1 - k;
        iFreeIndexStack_(add + 1) = idx;
        iFreeIndexCount_ = add + 1;
        iPlanetobjekteCounterMax_ = newCapacity;
        // A valid index is widened with false for the new records instead of being rebuilt.
        if (index_.valid)
            index_.inUse.resize(static_cast<size_t>(newCapacity) + 1, false);
    }
    // The popped slot is zeroed, so entries above the count are always 0.
    iFreeIndexStack_(iFreeIndexCount_) = 0;
    iFreeIndexCount_ -= 1;
    return idx;
}

bool clsPlanet::AddMm(const MoImobil& mmTemp, vb::Integer x, vb::Integer y) {
    vb::Integer index;
    return AddMm(mmTemp, x, y, index);
}

bool clsPlanet::AddMm(const MoImobil& mmTemp, vb::Integer x, vb::Integer y, vb::Integer& index) {
    // The call text names the index the caller passed in.
    const auto callText = [&] {
        return QStringLiteral("AddMm(mmTemp") + QStringLiteral(", ") + num(x) + QStringLiteral(", ") +
               num(y) + QStringLiteral(", ") + num(index) + ')';
    };
    trace(callText);
    const int s = iPlanetgroesse_;
    // A field off the map gives a message titled with the owner and the call text, then index 0
    // and false.
    if (x < 1 || x > s || y < 1 || y > s) {
        ui::MsgBox(QStringLiteral("A new item on planet surface cannot be placed beyond planet size."),
                   ui::vbCritical + ui::vbOKOnly, kOwner + QLatin1Char('.') + callText());
        index = 0;
        return false;
    }
    // When the table is full even after growth, the result is false with index 0.
    if (!bRoomForNewItem()) {
        index = 0;
        return false;
    }

    // Everything that can fail is read before the table changes.
    const int typ = mmTemp.byteTyp;
    const int colour = mmTemp.byteFarbe;
    // Row typ − 1 of byteUnitTable gives in column 3 the value stored in the fuel bits, and in
    // column 4 the space range set on movable objects.
    const int fuel = byteUnitTable(typ - 1, 3);
    const int spaceRange = byteUnitTable(typ - 1, 4);
    const bool isStation = typ == otTradeStation;
    const bool isCity = typ == otCity;
    std::shared_ptr<clsNamesList> names;
    if (isStation || isCity) {
        // The name list is the one of iAktuelleFarbe, not of mmTemp.byteFarbe. A missing list is
        // created empty, and an empty list hands out "".
        auto& list = NameLists(iAktuelleFarbe);
        if (!list)
            list = std::make_shared<clsNamesList>();
        names = list;
    }
    double points = 0;
    // The colour's points are read before placement, so the sum below is worth plus the earlier
    // value.
    if (colour != 0 && Economy)
        points = Economy->dRunningTotalPoints(colour);

    const int head = iPlanetReferenz_(x, y);
    const int idx = takeFreeIndex();
    index = idx;
    MoImobil& rec = mmPlanetobjekte_(idx);

    // On an empty field the new record becomes the head and is marked shown. Its Vorher holds the
    // field code, for example 12005 for (12, 5).
    if (head == 0) {
        rec.iFlags = rec.iFlags | iFlagShown;
        iPlanetReferenz_(x, y) = idx;
        rec.Nacher = 0;
        rec.Vorher = x * 1000 + y;
    } else {
        // Otherwise the new record is appended after the tail, found in at most capacity steps,
        // and its Vorher names that tail.
        int last = head;
        for (int steps = 0; mmPlanetobjekte_(last).Nacher != 0 && steps < iPlanetobjekteCounterMax_; ++steps)
            last = mmPlanetobjekte_(last).Nacher;
        mmPlanetobjekte_(last).Nacher = idx;
        rec.Nacher = 0;
        rec.Vorher = last;
    }

    rec.iPosY = y;
    rec.iPosX = x;
    rec.bPlaced = true;
    // A valid index is updated in place. An owned object is now the last on its chain, so it
    // becomes the field's last owner.
    if (index_.valid) {
        index_.inUse[static_cast<size_t>(idx)] = true;
        if (colour != 0)
            index_.lastOwner[fieldIndex(x, y)] = colour;
    }
    rec.byteFarbe = mmTemp.byteFarbe;
    rec.iCargoAmount = mmTemp.iCargoAmount;
    rec.iCargo = mmTemp.iCargo;
    rec.byteTyp = mmTemp.byteTyp;
    rec.iCrew = mmTemp.iCrew;

    // For an owned person or vehicle type, an earlier +100 on iCrew is removed and added back only
    // if istSpezialist says so. For example, 105 becomes 5, and then 105 again for a specialist.
    // All other objects get crew 0.
    if (colour != 0 && typ >= byteLastPerson && typ <= byteLastVehicle) {
        if (rec.iCrew > 100)
            rec.iCrew -= 100;
        if (modAnalysis::istSpezialist(rec.iCrew, rec.byteTyp))
            rec.iCrew += 100;
    } else {
        rec.iCrew = 0;
    }

    // The fuel is stored as fuel × 4, which GetGetankt divides back out.
    rec.iFlags = rec.iFlags | (fuel * 4);
    // Owned objects are movable except cities and trade stations. Unowned objects are not marked
    // movable here.
    if (colour != 0) {
        rec.iFlags = rec.iFlags | iFlagMovable;
        if (isCity || isStation)
            rec.iFlags = rec.iFlags & ~iFlagMovable;
    }
    if (rec.iFlags & iFlagMovable)
        rec.byteSpaceRange = spaceRange;

    if (isStation || isCity) {
        // Every station or city whose name starts with the drawn name counts. With "Alpha" and
        // "Alpha 2" present, the new one is "Alpha 3", and "Alphaville" would count too.
        const QString name = names->NamenHolen();
        int n = 0;
        for (const auto& ts : cllTradeStations)
            if (ts->sName.startsWith(name, Qt::CaseSensitive))
                ++n;
        for (const auto& city : cllCities)
            if (city->sName.startsWith(name, Qt::CaseSensitive))
                ++n;
        const QString fullName = n > 0 ? name + QLatin1Char(' ') + num(n + 1) : name;
        // Both collections are keyed by the record index as text, the key DelMm uses to remove the
        // entry.
        const QString key = num(idx);
        if (isStation) {
            auto ts = std::make_shared<clssTradeStations>();
            ts->sName = fullName;
            ts->iIndex = idx;
            ts->iPlanet = iAktuellerOrt;
            ts->iX = x;
            ts->iY = y;
            ts->imFarbe = colour;
            cllTradeStations.Add(ts, key);
            iNumberOfTSs += 1;
            cllTradeStations.Item(key)->CalculateInterestRate();
        } else {
            auto city = std::make_shared<clssCities>();
            city->sName = fullName;
            city->iIndex = idx;
            city->iPlanet = iAktuellerOrt;
            city->iX = x;
            city->iY = y;
            city->imFarbe = colour;
            cllCities.Add(city, key);
            iNumberOfCities += 1;
        }
    }

    if (colour != 0 && Economy) {
        // Stations and cities add 50 points, and other types add iAuCrossSum(typ, 127). DelMm
        // subtracts the same amount.
        const double worth = (isStation || isCity) ? 50.0 : static_cast<double>(modAI::iAuCrossSum(typ, 127));
        Economy->setDRunningTotalPoints(colour, worth + points);
    }
    return true;
}

bool clsPlanet::AddMmOnSolidGround(const MoImobil& mmTemp, vb::Integer x, vb::Integer y) {
    vb::Integer index;
    return AddMmOnSolidGround(mmTemp, x, y, index);
}

bool clsPlanet::AddMmOnSolidGround(const MoImobil& mmTemp, vb::Integer x, vb::Integer y, vb::Integer& index) {
    trace([&] {
        return QStringLiteral("AddMmOnSolidGround(mmTemp, ") + num(x) + QStringLiteral(", ") + num(y) +
               QStringLiteral(", ") + num(index) + ')';
    });
    const int s = iPlanetgroesse_;
    // A field off the map is refused by AddMm with its message, terrain untouched.
    if (x >= 1 && x <= s && y >= 1 && y <= s && iFreeIndexCount_ >= 1 &&
        isWater(iPlanet(x, y, 1) & byteTerrainMask))
        SetPlanetBackground(x, y, tcTundra);
    return AddMm(mmTemp, x, y, index);
}

bool clsPlanet::bRoomForNewItem(bool bTell, const QString& sTitle) const {
    if (iFreeIndexCount_ >= 1)
        return true;
    // bTell decides whether the full-table message is shown, and sTitle is its caption.
    if (bTell)
        ui::MsgBox(QStringLiteral("No new item can be placed here.") + QStringLiteral("\r\n") +
                       QStringLiteral("This map already holds ") + num(iMaxObjects) +
                       QStringLiteral(" items, the most it can hold."),
                   ui::vbInformation + ui::vbOKOnly, sTitle);
    return false;
}

bool clsPlanet::bIsInUse(vb::Integer iIndex) const {
    if (!mmPlanetobjekte_.inBounds(iIndex))
        return false;
    const ChainIndex& ix = chainIndex();
    // With well linked chains the answer is a table lookup. Otherwise the chain of the field the
    // record names is walked to look for this index.
    if (ix.linked)
        return ix.inUse[static_cast<size_t>(iIndex.value())];
    return inUseWalked(iIndex);
}

bool clsPlanet::inUseWalked(vb::Integer iIndex) const {
    const MoImobil& m = mmPlanetobjekte_(iIndex);
    const int s = iPlanetgroesse_;
    // A record naming a field off the map, such as a cleared one, is not in use.
    if (m.iPosX < 1 || m.iPosX > s || m.iPosY < 1 || m.iPosY > s)
        return false;
    bool found = false;
    forEachOnField(m.iPosX, m.iPosY, [&](int k, const MoImobil&) {
        found = k == iIndex;
        return !found;
    });
    return found;
}

bool clsPlanet::DelMm(vb::Integer iIndex) {
    trace([&] { return QStringLiteral("DelMm(") + num(iIndex) + ')'; });
    // An index not in use returns false and changes nothing.
    if (!bIsInUse(iIndex))
        return false;
    // The record is copied because its slot is cleared below.
    const MoImobil r = mmPlanetobjekte_(iIndex);
    const QString key = num(iIndex);
    const int typ = r.byteTyp;

    // Only the collection that matches the type is touched, and only if it holds the key.
    if (typ == otTradeStation && cllTradeStations.Contains(key)) {
        cllTradeStations.Remove(key);
        iNumberOfTSs -= 1;
    } else if (typ == otCity && cllCities.Contains(key)) {
        cllCities.Remove(key);
        iNumberOfCities -= 1;
    }

    const int colour = r.byteFarbe;
    if (colour != 0 && Economy) {
        const double worth = (typ == otTradeStation || typ == otCity)
                                 ? 50.0
                                 : static_cast<double>(modAI::iAuCrossSum(typ, 127));
        Economy->setDRunningTotalPoints(colour, Economy->dRunningTotalPoints(colour) - worth);
    }

    const int P = r.Vorher;
    const int N = r.Nacher;
    const bool shown = (r.iFlags & iFlagShown) != 0;
    // A Vorher above 1000 marks the head. The field's head becomes the next record, which takes
    // over the field code. A tail only clears its predecessor's Nacher, and a middle record joins
    // its two neighbours. If the removed record was shown, the flag passes to the next record, or
    // for a tail to the previous one.
    if (P > 1000) {
        iPlanetReferenz_(P / 1000, P % 1000) = N;
        if (N != 0) {
            mmPlanetobjekte_(N).Vorher = P;
            if (shown)
                mmPlanetobjekte_(N).iFlags = mmPlanetobjekte_(N).iFlags | iFlagShown;
        }
    } else if (N == 0) {
        mmPlanetobjekte_(P).Nacher = 0;
        if (shown)
            mmPlanetobjekte_(P).iFlags = mmPlanetobjekte_(P).iFlags | iFlagShown;
    } else {
        mmPlanetobjekte_(N).Vorher = P;
        mmPlanetobjekte_(P).Nacher = N;
        if (shown)
            mmPlanetobjekte_(N).iFlags = mmPlanetobjekte_(N).iFlags | iFlagShown;
    }

    // The slot is reset to a default record with bPlaced true before it goes back on the free
    // stack.
    MoImobil cleared;
    cleared.bPlaced = true;
    mmPlanetobjekte_(iIndex) = cleared;
    if (index_.valid) {
        index_.inUse[static_cast<size_t>(iIndex.value())] = false;
        if (colour != 0)
            index_.lastOwner[fieldIndex(r.iPosX, r.iPosY)] = lastOwnerOf(r.iPosX, r.iPosY);
    }

    iFreeIndexCount_ += 1;
    iFreeIndexStack_(iFreeIndexCount_) = iIndex;
    return true;
}

// ---- Queries, fuel and shown object ----

void clsPlanet::Sichtbarmachen(vb::Integer iIndex) {
    trace([&] { return QStringLiteral("Sichtbarmachen(") + num(iIndex) + ')'; });
    // An object whose field can't be found raises subscript out of range. The flag is cleared only
    // on the last record of the field that carried it, then set on iIndex.
    const IntegerPunkt p = XyMm(iIndex);
    if (p.X == 0)
        vb::raise(vb::errSubscriptOutOfRange);
    int last = 0;
    forEachOnField(p.X, p.Y, [&](int k, const MoImobil& m) {
        if (m.iFlags & iFlagShown)
            last = k;
        return true;
    });
    if (last != 0)
        mmPlanetobjekte_(last).iFlags = mmPlanetobjekte_(last).iFlags & ~iFlagShown;
    mmPlanetobjekte_(iIndex).iFlags = mmPlanetobjekte_(iIndex).iFlags | iFlagShown;
}

vb::Byte clsPlanet::GetGetankt(vb::Integer i) const {
    trace([&] { return QStringLiteral("GetGetankt(") + num(i) + QStringLiteral(") As Byte"); });
    // The fuel is the iFuelMask bits divided by 4.
    return (mmPlanetobjekte_(i).iFlags & iFuelMask) / 4;
}

void clsPlanet::SetGetankt(vb::Integer i, vb::Byte value) {
    trace([&] { return QStringLiteral("SetGetankt(") + num(i) + QStringLiteral(", ") + num(value) + ')'; });
    // A value above iFuelMask / 4 is clamped to it. Adding instead of OR-ing is exact because the
    // fuel bits were just cleared, and the other flag bits stay.
    const int fuel = std::min<int>(value, iFuelMask / 4);
    MoImobil& m = mmPlanetobjekte_(i);
    m.iFlags = (m.iFlags & ~iFuelMask) + fuel * 4;
}

bool clsPlanet::bIsFortress(vb::Integer iX, vb::Integer iY) const {
    trace([&] {
        return QStringLiteral("bIsFortress(") + num(iX) + QStringLiteral(", ") + num(iY) + ") As Boolean";
    });
    bool found = false;
    forEachOnField(iX, iY, [&](int, const MoImobil& m) {
        // Only an unowned castle counts, and bIsStreet likewise counts only an unowned street. The
        // walk runs to the chain's end.
        found = found || (m.byteFarbe == 0 && m.byteTyp == gcCastle);
        return true;
    });
    return found;
}

bool clsPlanet::bIsStreet(vb::Integer iX, vb::Integer iY) const {
    trace([&] {
        return QStringLiteral("bIsStreet(") + num(iX) + QStringLiteral(", ") + num(iY) + ") As Boolean";
    });
    bool found = false;
    forEachOnField(iX, iY, [&](int, const MoImobil& m) {
        found = found || (m.byteFarbe == 0 && m.byteTyp == gcStreet);
        return true;
    });
    return found;
}

bool clsPlanet::IstStadt(vb::Integer iX, vb::Integer iY) const {
    trace([&] {
        return QStringLiteral("IstStadt(") + num(iX) + QStringLiteral(", ") + num(iY) + ") As Boolean";
    });
    return IstTyp(otCity, iX, iY);
}

bool clsPlanet::IstTyp(vb::Byte bytemTyp, vb::Integer iX, vb::Integer iY) const {
    trace([&] {
        return QStringLiteral("IstTyp(") + num(bytemTyp) + QStringLiteral(", ") + num(iX) +
               QStringLiteral(", ") + num(iY) + ") As Boolean";
    });
    bool found = false;
    forEachOnField(iX, iY, [&](int, const MoImobil& m) {
        // Unlike the castle and street checks, this counts only owned objects, so an unowned city
        // is not found.
        found = found || (m.byteFarbe != 0 && m.byteTyp == bytemTyp);
        return true;
    });
    return found;
}

vb::Integer clsPlanet::iIsNaturalProduceOrMetal(vb::Integer iX, vb::Integer iY,
                                                vb::Array<vb::Byte>& bytearray) const {
    trace([&] {
        return QStringLiteral("iIsNaturalProduceOrMetal(") + num(iX) + QStringLiteral(", ") + num(iY) +
               QStringLiteral(", bytearray) As Integer");
    });
    // The caller's array is filled in place (a city asks for each of its fields).
    if (!bytearray.isDimensioned() || bytearray.LBound() != 1 || bytearray.UBound() != 20)
        bytearray.ReDim(1, 20);
    for (auto& code : bytearray)
        code = 0;
    int n = 0;
    forEachOnField(iX, iY, [&](int, const MoImobil& m) {
        // An unowned object of a type up to byteLastMetal counts as a deposit, and the count
        // returned can exceed 20.
        if (m.byteFarbe == 0 && m.byteTyp <= byteLastMetal) {
            ++n;
            // The array holds the first twenty; further deposits are only counted.
            if (n <= 20)
                bytearray(n) = m.byteTyp;
        }
        return true;
    });
    return n;
}

vb::Byte clsPlanet::IstGegner(vb::Integer iOrtX, vb::Integer iOrtY) const {
    trace([&] {
        return QStringLiteral("IstGegner(") + num(iOrtX) + QStringLiteral(", ") + num(iOrtY) + ") As Byte";
    });
    vb::Byte colour;
    forEachOnField(iOrtX, iOrtY, [&](int, const MoImobil& m) {
        // The first owned object on the chain decides. When none is owned, the result is a default
        // vb::Byte.
        if (m.byteFarbe != 0) {
            colour = m.byteFarbe;
            return false;
        }
        return true;
    });
    return colour;
}

vb::Byte clsPlanet::byteLastOwner(vb::Integer iX, vb::Integer iY) const {
    const int s = iPlanetgroesse_;
    if (iX < 1 || iX > s || iY < 1 || iY > s)
        vb::raise(vb::errSubscriptOutOfRange);
    const ChainIndex& ix = chainIndex();
    // Gives the colour of the last owned object on the chain: the cached value when chains are
    // well linked, otherwise a fresh walk.
    return ix.linked ? ix.lastOwner[fieldIndex(iX, iY)] : lastOwnerOf(iX, iY);
}

const clsPlanet::ChainIndex& clsPlanet::chainIndex() const {
    // Rebuilt once after any invalidation. Every field's chain is walked, each record is marked in
    // use, and the last owned colour is kept. The index is marked valid even when linked turns
    // false, and callers then fall back to walking.
    if (index_.valid)
        return index_;
    const int s = iPlanetgroesse_;
    const int capacity = iPlanetobjekteCounterMax_;
    index_.lastOwner.assign(static_cast<size_t>(s) * s, vb::Byte());
    index_.inUse.assign(static_cast<size_t>(capacity) + 1, false);
    index_.linked = true;
    for (int x = 1; x <= s; ++x)
        for (int y = 1; y <= s; ++y) {
            int prev = 0;
            int steps = 0;
            for (int k = iPlanetReferenz_(x, y); k != 0; k = mmPlanetobjekte_(k).Nacher) {
                // A record met twice means a loop or a record shared by two chains, and that
                // field's walk stops there.
                if (k < 1 || k > capacity || ++steps > capacity || index_.inUse[static_cast<size_t>(k)]) {
                    index_.linked = false;
                    break;
                }
                const MoImobil& m = mmPlanetobjekte_(k);
                // For example, the head of field (3, 7) must have Vorher 3007, and each later
                // record must name the one before it; its position must also match the field.
                if (m.Vorher != (prev == 0 ? x * 1000 + y : prev) || m.iPosX != x || m.iPosY != y)
                    index_.linked = false;
                index_.inUse[static_cast<size_t>(k)] = true;
                if (m.byteFarbe != 0)
                    index_.lastOwner[fieldIndex(x, y)] = m.byteFarbe;
                prev = k;
            }
        }
    index_.valid = true;
    return index_;
}

vb::Byte clsPlanet::lastOwnerOf(int x, int y) const {
    vb::Byte colour;
    forEachOnField(x, y, [&](int, const MoImobil& m) {
        if (m.byteFarbe != 0)
            colour = m.byteFarbe;
        return true;
    });
    return colour;
}

// ---- Movement cost ----

vb::Integer clsPlanet::Bewegungskosten(const IntegerPunkt& Punkt, vb::Integer i) const {
    trace([&] {
        return QStringLiteral("Bewegungskosten((") + num(Punkt.X) + QStringLiteral(", ") + num(Punkt.Y) +
               QStringLiteral("), ") + num(i) + QStringLiteral(") As Integer");
    });
    const MoImobil& m = mmPlanetobjekte_(i);
    // An immovable object gets a message and cost 4.
    if ((m.iFlags & iFlagMovable) == 0) {
        ui::MsgBox(QStringLiteral("Function Bewegungskosten for non movable objekt has been called!"),
                   ui::vbCritical + ui::vbOKOnly, QStringLiteral("Error in clsPlanet:"));
        return 4;
    }
    // Land costs 1 for a type with the land ability or on a river field, otherwise 4. Water costs
    // 1 for a type with the water ability, otherwise 4. When the cost is not 4, types without both
    // low ability bits pay 2 on hills and 3 on mountains. For example, a land-only type on a hill
    // pays 2.
    int cost = 1;
    const int b = iPlanet(Punkt.X, Punkt.Y, 1);
    const int t = b & byteTerrainMask;
    const int abilities = byteUnitTable(m.byteTyp - 1, 5);
    if (!isWater(t)) {
        if ((abilities & byteAbilityLand) == 0 && (b & byteRiverBit) == 0)
            cost = 4;
    } else if ((abilities & byteAbilityWater) == 0) {
        cost = 4;
    }
    if (cost != 4 && (abilities & 3) != 3) {
        if (t == tcHill)
            cost = 2;
        else if (t == tcMountain)
            cost = 3;
    }
    // An owned city, any trade station or an unowned street on the target field brings the cost
    // back to 1, even from 4.
    if (IstStadt(Punkt.X, Punkt.Y))
        cost = 1;
    if (IstTyp(otTradeStation, Punkt.X, Punkt.Y))
        cost = 1;
    if (bIsStreet(Punkt.X, Punkt.Y))
        cost = 1;
    return cost;
}
