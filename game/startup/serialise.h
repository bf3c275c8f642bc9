#pragma once
// The print and input pairs of the small record types of the save files. Each
// writes its record's fields one value per line to an open file number, in the
// record's serial order, and reads them back the same way; they neither open nor
// close the file.
//
// Serial orders: BytePunkt X, Y. IntegerPunkt X, Y. IntegerRect Width, Height, Left,
// Top. MoImobil 28 lines: byteFarbe; iCargoAmount(1 to 8); iCargo(1 to 8); iPosX;
// iPosY; iReserve1; iReserve2; bPlaced; iFlags; Nacher; iCrew; byteTyp; Vorher;
// byteSpaceRange.
#include "game/world/moImobil.h"
#include "game/startup/records.h"

namespace modMain {

void bpPrint(int iFile, const BytePunkt& bpm);
void bpInput(int iFile, BytePunkt& bpm);
void ipPrint(int iFile, const IntegerPunkt& ipm);
void ipInput(int iFile, IntegerPunkt& ipm);
void irPrint(int iFile, const IntegerRect& irm);
void irInput(int iFile, IntegerRect& irm);
void mmPrint(int iFile, const MoImobil& MM);
void mmInput(int iFile, MoImobil& MM);

} // namespace modMain
