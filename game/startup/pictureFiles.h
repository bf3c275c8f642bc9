#pragma once
// The picture files below the folder "images" of the program folder, as the program
// spells them (file names are matched exactly). Both the screens' pictures and the
// map control's pictures are loaded from these literals; each path is the program
// folder followed by one of them.
#include "game/startup/codes.h"
#include "platform/vb/error.h"

#include <QString>

namespace modMain {

namespace detail {
// An index outside a file list raises "subscript out of range".
inline int fileIndex(int code, int first, int last) {
    if (code < first || code > last)
        vb::raise(vb::errSubscriptOutOfRange);
    return code - first;
}
} // namespace detail

// Folder action.
inline QString ActionPictureFile(int position) {
    static const char* const files[] = {"direct fight.bmp", "distance fight.bmp", "terraforming.bmp"};
    return QStringLiteral("\\images\\action\\") + QString::fromUtf8(files[detail::fileIndex(position, 1, 3)]);
}
// The main window's picture, directly in the folder images.
inline QString MainWindowPictureFile() {
    return QStringLiteral("\\images\\frmMDI.jpg");
}
inline QString BankPictureFile() {
    return QStringLiteral("\\images\\action\\bank.bmp");
}

// Folder color, by colour code.
inline QString ColourPictureFile(int colour) {
    static const char* const files[] = {"braun.bmp",  "gelb.bmp", "grau.bmp", "gruen.bmp",
                                        "orange.bmp", "rot.bmp",  "weiss.bmp"};
    return QStringLiteral("\\images\\color\\") +
           QString::fromUtf8(files[detail::fileIndex(colour, 1, iColourCount)]);
}

// Folder land, by terrain code. Water (13 and 15) shares one file; the river file is
// spelled "Fluss.bmp" everywhere.
inline QString TerrainPictureFile(int terrain) {
    static const char* const files[] = {
        "wueste.bmp",    "laub_ro.bmp",   "laub.bmp",       "tundra.bmp",    "arktis.bmp",    "nadel.bmp",
        "nadel_ro.bmp",  "berge.bmp",     "huegel.bmp",     "misch.bmp",     "misch_ro.bmp",  "wiese.bmp",
        "wasser.bmp",    "tiefsee.bmp",   "wasser.bmp",     "berge_mi.bmp",  "huegel_mi.bmp", "laub_roa.bmp",
        "misch_roa.bmp", "nadel_roa.bmp", "tundra_roa.bmp", "wiese_roa.bmp", "Fluss.bmp"};
    return QStringLiteral("\\images\\land\\") +
           QString::fromUtf8(files[detail::fileIndex(terrain, 1, iTerrainCount)]);
}

// Folder resources, by goods code.
inline QString ResourcePictureFile(int goods) {
    static const char* const files[] = {
        "N_bestes_Holz.bmp", "N_Fisch.bmp", "N_Weizen.bmp",   "N_Oel.bmp",   "N_Bohnen.bmp",  "N_Kakao.bmp",
        "N_Tabak.bmp",       "Uran.bmp",    "Aluminium.bmp",  "Eisen.bmp",   "Kupfer.bmp",    "Gold.bmp",
        "Festung.bmp",       "Kakao.bmp",   "Schokolade.bmp", "Bohnen.bmp",  "Kaffee.bmp",    "Tabak.bmp",
        "Zigarren.bmp",      "Schwarz.bmp", "Laderaum.bmp",   "Strasse.bmp", "Rotanzeige.bmp"};
    return QStringLiteral("\\images\\resources\\") +
           QString::fromUtf8(files[detail::fileIndex(goods, 1, iGoodsCount)]);
}

// Folder colored, by object-type code 1 to 30 and 38.
inline QString UnitPictureFile(int type) {
    static const char* const files[] = {"Mensch.bmp",         "Siedler.bmp",         "Bohnenpflanzer.bmp",
                                        "Kaffeexperte.bmp",   "Kakaopflanzer.bmp",   "Schokoladenexperte.bmp",
                                        "Tabakpflanzer.bmp",  "Zigarrenexperte.bmp", "Soldat.bmp",
                                        "Farmer.bmp",         "Fischer.bmp",         "Seemann.bmp",
                                        "Pilot.bmp",          "Raumfahrer.bmp",      "Bankier.bmp",
                                        "Trucker.bmp",        "Bomber.bmp",          "Containerschiff.bmp",
                                        "Faehre.bmp",         "Flugzeugtraeger.bmp", "Fregatte.bmp",
                                        "Leichtflugzeug.bmp", "Musketen.bmp",        "Panzer.bmp",
                                        "Rakete.bmp",         "Raumkreuzer.bmp",     "Segelboot.bmp",
                                        "Truck.bmp",          "Werkzeuge.bmp",       "Stadt.bmp"};
    if (type == otTradeStation)
        return QStringLiteral("\\images\\colored\\Handelsposten.bmp");
    return QStringLiteral("\\images\\colored\\") +
           QString::fromUtf8(files[detail::fileIndex(type, 1, otCity)]);
}

// The canvas of the picture composition.
inline QString TemplatePictureFile() {
    return QStringLiteral("\\images\\template.bmp");
}

} // namespace modMain
