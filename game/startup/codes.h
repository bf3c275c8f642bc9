#pragma once
// The small numbers the game names its things by: goods, terrain, object types,
// colours, player kinds, record flags, directions, name lists, sounds and fight
// results. Save files, the rule tables and the display names rely on these values.
#include <cstdint>

namespace modMain {

// Goods codes: the type of an ownerless object and the content of a cargo slot.
using GoodsCode = std::uint8_t;
constexpr GoodsCode gcBestWood = 1;
constexpr GoodsCode gcBestFish = 2;
constexpr GoodsCode gcBestWheat = 3;
constexpr GoodsCode gcOilSpring = 4;
constexpr GoodsCode gcBestCoffeeBeans = 5;
constexpr GoodsCode gcBestCocoa = 6;
constexpr GoodsCode gcBestTobacco = 7;
constexpr GoodsCode gcUranium = 8;
constexpr GoodsCode gcAluminum = 9;
constexpr GoodsCode gcIron = 10;
constexpr GoodsCode gcCopper = 11;
constexpr GoodsCode gcGold = 12;
constexpr GoodsCode gcCastle = 13;
constexpr GoodsCode gcCacao = 14;
constexpr GoodsCode gcChocolate = 15;
constexpr GoodsCode gcCoffeeBeans = 16;
constexpr GoodsCode gcCoffee = 17;
constexpr GoodsCode gcTobacco = 18;
constexpr GoodsCode gcCigars = 19;
constexpr GoodsCode gcBlackMarker = 20; // drawn over a field that holds more than one object
constexpr GoodsCode gcEmptyStorageRoom = 21;
constexpr GoodsCode gcStreet = 22;
constexpr GoodsCode gcRedMarker = 23;       // the blinking mark of the selected unit
constexpr std::uint8_t byteLastProduce = 7; // 1 to 7: natural produce
constexpr std::uint8_t byteLastMetal = 12;  // 8 to 12: metals
constexpr int iGoodsCount = 23;

// Terrain codes, held in the low five bits of a surface byte.
using TerrainCode = std::uint8_t;
constexpr TerrainCode tcDesert = 1;
constexpr TerrainCode tcGreeneryLand = 2;
constexpr TerrainCode tcGreeneryForest = 3;
constexpr TerrainCode tcTundra = 4;
constexpr TerrainCode tcArctic = 5;
constexpr TerrainCode tcConiferForest = 6;
constexpr TerrainCode tcConiferLand = 7;
constexpr TerrainCode tcMountain = 8;
constexpr TerrainCode tcHill = 9;
constexpr TerrainCode tcMixedForest = 10;
constexpr TerrainCode tcMixedLand = 11;
constexpr TerrainCode tcLawn = 12;
constexpr TerrainCode tcWater = 13;
constexpr TerrainCode tcDeepSea = 14;
constexpr TerrainCode tcWater2 = 15; // a second water code with the same name
constexpr TerrainCode tcMountainMine = 16;
constexpr TerrainCode tcHillMine = 17;
constexpr TerrainCode tcGreeneryLandFarmed = 18;
constexpr TerrainCode tcMixedLandFarmed = 19;
constexpr TerrainCode tcConiferLandFarmed = 20;
constexpr TerrainCode tcTundraFarmed = 21;
constexpr TerrainCode tcLawnFarmed = 22;
constexpr TerrainCode tcRiver = 23;
constexpr std::uint8_t byteTerrainMask = 31; // surface byte And 31 = terrain code
constexpr std::uint8_t byteRiverBit = 32;    // the field lies on a river
constexpr int iTerrainCount = 23;
constexpr int iTerrainTableCount = 22; // the river has no record in the terrain table

// Object-type codes: the type of an owned object. 31 to 37 name no object.
using ObjectType = std::uint8_t;
constexpr ObjectType otMan = 1;
constexpr ObjectType otSettler = 2;
constexpr ObjectType otBeansPlanter = 3;
constexpr ObjectType otCoffeeExpert = 4;
constexpr ObjectType otCocoaPlanter = 5;
constexpr ObjectType otChocolateExpert = 6;
constexpr ObjectType otTobaccoPlanter = 7;
constexpr ObjectType otCigarsExpert = 8;
constexpr ObjectType otSoldier = 9;
constexpr ObjectType otFarmer = 10;
constexpr ObjectType otFisher = 11;
constexpr ObjectType otMariner = 12;
constexpr ObjectType otPilot = 13;
constexpr ObjectType otCosmonaut = 14;
constexpr ObjectType otFinancier = 15;
constexpr ObjectType otTrucker = 16;
constexpr ObjectType otBomber = 17;
constexpr ObjectType otContainerVessel = 18;
constexpr ObjectType otFerry = 19;
constexpr ObjectType otAircraftCarrier = 20;
constexpr ObjectType otFrigate = 21;
constexpr ObjectType otLightPlane = 22;
constexpr ObjectType otMusketry = 23;
constexpr ObjectType otTank = 24;
constexpr ObjectType otRocket = 25;
constexpr ObjectType otSpaceCruiser = 26;
constexpr ObjectType otSailBoat = 27;
constexpr ObjectType otTruck = 28;
constexpr ObjectType otTools = 29;
constexpr ObjectType otCity = 30;
constexpr ObjectType otTradeStation = 38;
constexpr std::uint8_t byteLastPerson = 16;  // 1 to 16: persons
constexpr std::uint8_t byteLastVehicle = 29; // 17 to 29: vehicles and tools
constexpr int iObjectTypeCount = 38;

// Colours (players) 1 to 7.
using Colour = std::uint8_t;
constexpr Colour colBrown = 1;
constexpr Colour colYellow = 2;
constexpr Colour colGrey = 3;
constexpr Colour colGreen = 4;
constexpr Colour colOrange = 5;
constexpr Colour colRed = 6;
constexpr Colour colWhite = 7;
constexpr int iColourCount = 7;
constexpr int iBankOwner = 8; // the bank as an owner of shares

// Player kinds; any other value is a computer player of that level.
constexpr std::uint8_t byteHotSeat = 0;
constexpr std::uint8_t byteNotIncluded = 9;

// Relations between two colours. The drift keeps them within -10 to 10 and fights
// lower them only down to -5; bought points raise a pair up to iNoRelation, which
// marks a pair without relation and is the highest value a relation takes.
constexpr int iRelationLowest = -10;
constexpr int iNoRelation = 99;

// The round counter is an Integer: the game cannot go on past this round.
constexpr int iLastRound = 32767;

// Object record flags.
constexpr int iFlagMovable = 1;
constexpr int iFlagShown = 2;
constexpr int iFuelMask = 252; // fuel count x 4

// Movement abilities (object-type table column 5).
constexpr std::uint8_t byteAbilityLand = 1;
constexpr std::uint8_t byteAbilityWater = 2;
constexpr std::uint8_t byteAbilitySpace = 4;

// The eight step directions, numbered like the keys of a numeric keypad around 5:
// 8 up (y - 1), 2 down (y + 1), 4 left (x - 1), 6 right (x + 1).
using Direction = int;
constexpr Direction dirDownLeft = 1;
constexpr Direction dirDown = 2;
constexpr Direction dirDownRight = 3;
constexpr Direction dirLeft = 4;
constexpr Direction dirRight = 6;
constexpr Direction dirUpLeft = 7;
constexpr Direction dirUp = 8;
constexpr Direction dirUpRight = 9;

// Indexes of the name lists; list 0 names the planets.
using NameListIndex = std::uint8_t;
constexpr NameListIndex nlAll = 0;
constexpr NameListIndex nlAegypten = 1;
constexpr NameListIndex nlAntarktis = 2;
constexpr NameListIndex nlAustralien = 3;
constexpr NameListIndex nlBrasilien = 4;
constexpr NameListIndex nlDeutschland = 5;
constexpr NameListIndex nlFidschi = 6;
constexpr NameListIndex nlGriechenland = 7;
constexpr NameListIndex nlNigeria = 8;
constexpr NameListIndex nlRussland = 9;
constexpr NameListIndex nlUsa = 10;
constexpr int iNameListCount = 11;

// Sound codes.
constexpr int iSoundExplosion = 0;
constexpr int iSoundFerry = 1001;
constexpr int iSoundFrigate = 1002;

// Fight results.
constexpr std::uint8_t byteFightNone = 0;
constexpr std::uint8_t byteFightWon = 1;
constexpr std::uint8_t byteFightLost = 2;

// Indexes of the display-name table.
constexpr int iTerrainNameBase = 50;
constexpr int iObjectNameBase = 100;
constexpr int iFactoryStepChocolate = 163;
constexpr int iFactoryStepCoffee = 164;
constexpr int iFactoryStepCigars = 165;
constexpr int iColourNameBase = 200;

} // namespace modMain
