// The generators that write every file the game reads beside its executable.
#pragma once

#include <QString>

namespace assetgen {

// images/land: one picture per terrain.
void writeTerrain(const QString& imagesDir);
// images/colored: one figure per unit type, city and trade station.
void writeUnits(const QString& imagesDir);
// images/resources: goods, deposits, street, castle and the two map markers.
void writeGoods(const QString& imagesDir);
// images/color, images/action and images/template.bmp.
void writeColoursAndActions(const QString& imagesDir);
// images/frmMDI.jpg: the main window's picture.
void writeMainWindowPicture(const QString& imagesDir);
// ueber_1.bmp to ueber_5.bmp in the program folder.
void writeAbout(const QString& binDir);
// Sounds/<name>.wav.
void writeSounds(const QString& soundsDir);
// NamesLists/<list>.txt, copied from the name files kept with the sources.
void writeNames(const QString& sourceDir, const QString& namesDir);
// "Zarnith 7 Rules.pdf".
void writeRules(const QString& pdfPath);

} // namespace assetgen
