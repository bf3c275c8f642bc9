#pragma once
// clsPlanet: one square map of the game, a planet surface or the orbit view above a
// planet. It holds the surface grid (terrain code and river mark per field), the
// table of object records with its stack of free indexes and a doubly linked chain
// of records per field, the river list, the typical-land values, and the planet's
// cities and trade stations.
//
// Chains: iPlanetReferenz(x, y) is the first object of a field; each record's Nacher
// names the next object of the field (0 at the last), its Vorher the previous one;
// the first object of a field holds instead the position code x * 1000 + y. Object
// indexes therefore stay below 1000: the table never holds more than 999 records.
//
// Accessors follow one naming rule: X(...) reads, setX(..., value) writes. The names
// with umlauts have ASCII twins (iPlanetgroesse, iFlussfeld) for callers that prefer
// them.
#include "game/world/moImobil.h"
#include "game/startup/records.h"
#include "platform/vb/array.h"
#include "platform/vb/collection.h"
#include "platform/vb/types.h"

#include <QString>
#include <memory>
#include <vector>

class clssCities;
class clssTradeStations;

class clsPlanet {
public:
    // The largest object table: index 1000 would read as a position code.
    static constexpr int iMaxObjects = 999;

    // The planet's trade stations and cities, keyed by the index of their object
    // record as decimal text; the counts go with the collections.
    vb::Collection<std::shared_ptr<clssTradeStations>> cllTradeStations;
    vb::Integer iNumberOfTSs;
    vb::Collection<std::shared_ptr<clssCities>> cllCities;
    vb::Integer iNumberOfCities;

    // ---- Surface and object table ----

    // Side length s. Setting it initialises the planet for that side: empty grid,
    // empty object table of capacity Int(s * s / 5) + 30, full free stack, empty river
    // list. Cities, stations, their counts and the typical land are kept.
    vb::Integer iPlanetgröße() const { return iPlanetgroesse_; }
    void setIPlanetgröße(vb::Integer vData);
    vb::Integer iPlanetgroesse() const { return iPlanetgroesse_; }
    void setIPlanetgroesse(vb::Integer vData) { setIPlanetgröße(vData); }

    // Number of records of the object table, used and free.
    vb::Integer iPlanetobjekteCounterMax() const { return iPlanetobjekteCounterMax_; }

    // A copy of record i. An index outside the table gives an empty record.
    MoImobil mmPlanetobjekte(vb::Integer i) const;
    // Overwrites record i as a whole (chains, collections and points are not
    // updated). An index outside the table raises "subscript out of range".
    void setMmPlanetobjekte(vb::Integer i, const MoImobil& record);

    // First object of field (x, y); 0 = none.
    vb::Integer iPlanetReferenz(vb::Integer imX, vb::Integer imY) const;
    void setIPlanetReferenz(vb::Integer imX, vb::Integer imY, vb::Integer vData);

    // The surface grid: layer 1 is the surface byte (terrain code And 31, river mark
    // 32); layer 2 is stored but never written by the game.
    vb::Byte iPlanet(vb::Integer imX, vb::Integer imY, vb::Byte imLayer) const;
    void setIPlanet(vb::Integer imX, vb::Integer imY, vb::Byte imLayer, vb::Byte vData);

    // The river list, entries 0 to 4 x capacity; i is taken as a whole number.
    BytePunkt iFlußfeld(double i) const;
    void setIFlußfeld(double i, const BytePunkt& vData);
    BytePunkt iFlussfeld(double i) const { return iFlußfeld(i); }
    void setIFlussfeld(double i, const BytePunkt& vData) { setIFlußfeld(i, vData); }

    vb::Integer iTypischesLand() const { return iTypischesLand_; }
    void setITypischesLand(vb::Integer vData);
    vb::Integer iTypischeWahrscheinlichkeit() const { return iTypischeWahrscheinlichkeit_; }
    void setITypischeWahrscheinlichkeit(vb::Integer vData);

    // The free-index stack, read-only: entries 1 to iFreeIndexCount are free indexes,
    // the top one is handed out next.
    vb::Integer iFreeIndexCount() const { return iFreeIndexCount_; }
    vb::Integer iFreeIndexStack(vb::Integer i) const { return iFreeIndexStack_(i); }

    // Makes the map an orbit view: every field deep sea.
    void GenerateAllOrbitsDisplay();
    // The field object i stands on, found along its chain. (0, 0) for an index of
    // 1000 or more (after a message) and for an object not in use.
    IntegerPunkt XyMm(vb::Integer i) const;
    // Sets the terrain code of field (x, y), keeping its river mark.
    void SetPlanetBackground(vb::Integer iX, vb::Integer iY, vb::Byte byteLandtype);
    // The terrain code of field (x, y).
    vb::Byte byteGetPlanetBackground(vb::Integer iX, vb::Integer iY) const;

    // Makes the surface of a new planet: terrain, rivers and deposits. Defined in
    // clsPlanet_generate.cpp.
    void Generieren();

    // ---- Placing and removing ----

    // Places a copy of mmTemp at the end of field (x, y)'s chain; index receives the
    // new object's index. Cities and trade stations are named and entered into the
    // collections, the owner's running points grow by the object's worth. A field
    // outside the map is refused with a message, a full table (999 records) without
    // one (callers ask bRoomForNewItem first): nothing changes, index becomes 0 and
    // the result is False.
    bool AddMm(const MoImobil& mmTemp, vb::Integer x, vb::Integer y, vb::Integer& index);
    bool AddMm(const MoImobil& mmTemp, vb::Integer x, vb::Integer y);
    // As AddMm, after turning a water field into tundra (keeping the river mark).
    bool AddMmOnSolidGround(const MoImobil& mmTemp, vb::Integer x, vb::Integer y, vb::Integer& index);
    bool AddMmOnSolidGround(const MoImobil& mmTemp, vb::Integer x, vb::Integer y);
    // Removes object iIndex: unlinks it (the shown mark passes to a neighbour in the
    // chain), removes its city or station, takes its worth from the owner's running
    // points and returns the index to the free stack. An index that names no object
    // in use is refused: nothing changes and the result is False.
    bool DelMm(vb::Integer iIndex);
    // Whether the table can take another object (it holds fewer than 999). When it
    // cannot and bTell is set, the player is told why nothing is placed, in a message
    // box with the given title (the program's title when empty).
    bool bRoomForNewItem(bool bTell = false, const QString& sTitle = {}) const;
    // Whether record iIndex is in use (reachable from its field's chain).
    bool bIsInUse(vb::Integer iIndex) const;

    // ---- Queries, fuel and shown object ----

    // Object iIndex becomes the object drawn for its field.
    void Sichtbarmachen(vb::Integer iIndex);
    // Fuel count 0 to 63 of object i; SetGetankt clamps larger values to 63.
    vb::Byte GetGetankt(vb::Integer i) const;
    void SetGetankt(vb::Integer i, vb::Byte value);
    // An ownerless castle / street object lies on the field.
    bool bIsFortress(vb::Integer iX, vb::Integer iY) const;
    bool bIsStreet(vb::Integer iX, vb::Integer iY) const;
    // An owned city / an owned object of type bytemTyp lies on the field.
    bool IstStadt(vb::Integer iX, vb::Integer iY) const;
    bool IstTyp(vb::Byte bytemTyp, vb::Integer iX, vb::Integer iY) const;
    // Number of ownerless natural deposits (goods 1 to 12) on the field; bytearray
    // becomes a Byte array 1 To 20 with the codes of the first twenty in chain order.
    vb::Integer iIsNaturalProduceOrMetal(vb::Integer iX, vb::Integer iY,
                                         vb::Array<vb::Byte>& bytearray) const;
    // Colour of the first owned object of the field; 0 when there is none.
    vb::Byte IstGegner(vb::Integer iOrtX, vb::Integer iOrtY) const;
    // Colour of the last owned object of the field's chain; 0 when there is none.
    vb::Byte byteLastOwner(vb::Integer iX, vb::Integer iY) const;

    // ---- Movement cost ----

    // Cost 1 to 4 for movable object i to enter field Punkt (4 = not admitted).
    vb::Integer Bewegungskosten(const IntegerPunkt& Punkt, vb::Integer i) const;

    // ---- Planet file ----

    // Writes the planet to the saved-game file smFile (modMain::SavedFilePath).
    void Save(const QString& smFile) const;
    // Reads a planet written by Save. Everything is read and checked first; only a
    // complete, consistent file replaces this planet, so on failure the planet is left
    // as it was. The first form raises the file's run-time error to the caller (its
    // text names the file and the line); the second gives that text back and returns
    // False instead.
    void load(const QString& smFile);
    bool load(const QString& smFile, QString& sError);
    // The line of the planet file where object record k of a map of side s begins.
    static int FileLineOfRecord(int s, int k) { return 5 + 3 * s * s + 28 * (k - 1) + 1; }

    // ---- Random city ----

    // Founds a grown city of the current colour on the selected unit's field, unless
    // a city or station lies within two fields. iSize (1 to 11) is its population.
    bool bCreateRandomCity(vb::Integer& iSize);

private:
    // The planet file's reader: False with the text and the run-time error number of
    // the failure.
    bool read(const QString& smFile, QString& sError, int& number);
    // Takes a free index for a new object (growing the table when it is the last
    // one); 0 when the table is full.
    vb::Integer takeFreeIndex();
    // Runs the visitor over the objects of field (x, y) in chain order.
    template <typename F> void forEachOnField(vb::Integer x, vb::Integer y, F&& visit) const;

    vb::Integer iPlanetgroesse_;
    vb::Integer iPlanetobjekteCounterMax_;
    vb::Integer iTypischesLand_;
    vb::Integer iTypischeWahrscheinlichkeit_;
    vb::Integer iFreeIndexCount_;
    vb::Array2<vb::Integer> iPlanetReferenz_;
    vb::Array<MoImobil> mmPlanetobjekte_;
    std::vector<vb::Byte> iPlanet_; // (x, y, layer) flattened, layer innermost
    vb::Array<BytePunkt> iFlussfeld_;
    vb::Array<vb::Integer> iFreeIndexStack_;
    // What the chains say, for the questions the rules ask for every unit and field:
    // per field (x, y flattened) the colour of its last owned object, per record
    // whether a chain holds it. Placing and removing keep it up to date; it is
    // rebuilt from the chains when next asked after a new size, a load, or a record
    // or chain head written from outside. When some chain is not linked as placing
    // links it (a record's predecessor or field not matching), the questions walk the
    // chains as before.
    struct ChainIndex {
        bool valid = false;
        bool linked = false;
        std::vector<vb::Byte> lastOwner;
        std::vector<bool> inUse;
    };
    mutable ChainIndex index_;
    const ChainIndex& chainIndex() const;
    size_t fieldIndex(int x, int y) const { return static_cast<size_t>(x - 1) * iPlanetgroesse_ + (y - 1); }
    // The colour of the last owned object of field (x, y)'s chain, walked.
    vb::Byte lastOwnerOf(int x, int y) const;
    bool inUseWalked(vb::Integer iIndex) const;
    IntegerPunkt xyWalked(vb::Integer i) const;
};
