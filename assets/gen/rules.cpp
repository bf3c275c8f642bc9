// The rules document, "Zarnith 7 Rules.pdf": a few pages on how the game is played,
// laid out with QTextDocument and printed through QPdfWriter.
#include "art.h"
#include "generators.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <QUrl>
#include <stdexcept>

namespace assetgen {
namespace {

// One row of the unit table printed by unitTable. The numbers are printed as they stand, except
// spaceRange, which is shown multiplied by 100 (0 prints as "-"), and abilities, a bit set that
// abilities() turns into words.
struct UnitRow {
    // The code selects the picture: unitTable writes it into the img source as unit:<code>, and
    // writeRules registers one image under each of those names.
    int code;
    const char* name;
    // Bit 1 of abilities means land, bit 2 water and bit 4 space. ranged is the number of fields
    // beyond the neighbouring ones that a ranged attack reaches.
    int attack, defence, cargo, fuel, spaceRange, abilities, ranged;
    // specialist and builtFrom are free text placed straight into their table cells, with no
    // escaping.
    const char* specialist;
    const char* builtFrom;
};

// The object-type table of the game (attack, defence, cargo slots, fuel, space range
// in hundreds of galaxy units, movement abilities, ranged-attack range).
const UnitRow kUnits[] = {
    {1, "person (any of the 16 kinds)", 0, 1, 0, 2, 0, 1, 0, "-", "food (random kind) / resources (settler)"},
    {17, "bomber", 10, 5, 2, 7, 0, 3, 0, "pilot", "aluminium 27"},
    {18, "container vessel", 1, 1, 8, 8, 0, 2, 0, "mariner", "iron 20"},
    {19, "ferry", 1, 1, 2, 10, 5, 7, 0, "cosmonaut", "uranium 26"},
    {20, "aircraft carrier", 3, 10, 8, 5, 0, 2, 1, "mariner", "iron 29"},
    {21, "frigate", 6, 6, 4, 4, 0, 2, 2, "mariner", "iron 24"},
    {22, "light plane", 1, 1, 1, 6, 0, 3, 0, "pilot", "aluminium 12 or resources 12"},
    {23, "musketry", 3, 2, 0, 1, 0, 1, 0, "soldier", "gold 7 or resources 7"},
    {24, "tank", 6, 5, 0, 3, 0, 1, 1, "soldier", "gold 16"},
    {25, "rocket", 1, 1, 0, 5, 2, 7, 3, "cosmonaut", "uranium 19 or resources 19"},
    {26, "space cruiser", 5, 5, 3, 20, 7, 7, 1, "cosmonaut", "uranium 48"},
    {27, "sail boat", 1, 1, 3, 4, 0, 2, 0, "mariner", "iron 11 or resources 11"},
    {28, "truck", 1, 1, 2, 3, 0, 1, 0, "trucker", "copper 8"},
    {29, "tools", 1, 1, 0, 1, 0, 1, 0, "settler", "copper 4 or resources 4"},
};

// Turns the movement bit set into a comma-separated list, always in the order land, water, space.
// For example 3 gives "land, water", 7 gives "land, water, space", and 0 gives an empty string,
// which leaves the cell blank. Bits above 4 are ignored.
QString abilities(int bits) {
    QStringList parts;
    if (bits & 1)
        parts << "land";
    if (bits & 2)
        parts << "water";
    if (bits & 4)
        parts << "space";
    return parts.join(", ");
}

// Builds one HTML table with a header row and then one row per kUnits entry, in array order. The
// header widths add up to 100%, so the eleven columns fill the page width between the margins.
QString unitTable() {
    QString html =
        "<table border='1' cellspacing='0' cellpadding='2' width='100%'>"
        "<tr style='background-color:#d8e0f0'><th width='5%'></th><th align='left' width='13%'>unit</th>"
        "<th width='6%'>att.</th><th width='6%'>def.</th><th width='8%'>cargo</th>"
        "<th width='6%'>fuel</th><th width='8%'>space</th><th align='left' width='11%'>moves on</th>"
        "<th width='8%'>range</th><th align='left' width='13%'>specialist</th>"
        "<th align='left' width='16%'>built from</th></tr>";
    // Each .arg fills the lowest-numbered placeholder still left, so the eleven calls must stay in
    // the order %1 to %11. QString reads %10 and %11 as two-digit markers, not as %1 followed by a
    // digit. The space column shows, for example, "700" for the space cruiser's 7 and "-" for the
    // person's 0.
    for (const auto& u : kUnits) {
        html +=
            QString(
                "<tr><td align='center'><img src='unit:%1' width='24' height='24'></td><td>%2</td>"
                "<td align='center'>%3</td><td align='center'>%4</td><td align='center'>%5</td>"
                "<td align='center'>%6</td><td align='center'>%7</td><td>%8</td><td align='center'>%9</td>"
                "<td>%10</td><td>%11</td></tr>")
                .arg(u.code)
                .arg(u.name)
                .arg(u.attack)
                .arg(u.defence)
                .arg(u.cargo)
                .arg(u.fuel)
                .arg(u.spaceRange ? QString::number(u.spaceRange * 100) : QString("-"))
                .arg(abilities(u.abilities))
                .arg(u.ranged)
                .arg(u.specialist)
                .arg(u.builtFrom);
    }
    return html + "</table>";
}

// The terrain yields live only in this local array. The table prints them in two halves side by
// side, so the list takes about half the page height.
QString terrainTable() {
    // code picks the land:<code> picture that writeRules registers; food, resources and trade are
    // the three yield columns.
    const struct {
        int code;
        const char* name;
        int food, resources, trade;
    } rows[] = {
        {1, "desert", 0, 1, 1},
        {2, "greenery land", 4, 1, 3},
        {3, "greenery forest", 1, 2, 1},
        {4, "tundra", 1, 1, 1},
        {5, "arctic", 0, 0, 1},
        {6, "conifer forest", 1, 2, 1},
        {7, "conifer land", 3, 2, 2},
        {8, "mountain", 1, 3, 1},
        {9, "hill", 2, 3, 2},
        {10, "mixed forest", 2, 2, 2},
        {11, "mixed land", 3, 2, 3},
        {12, "lawn", 3, 2, 4},
        {13, "water", 2, 1, 3},
        {14, "deep sea", 3, 1, 2},
        {16, "mountain mine", 2, 5, 2},
        {17, "hill mine", 2, 4, 3},
        {18, "greenery land farmed", 5, 2, 3},
        {19, "mixed land farmed", 5, 2, 2},
        {20, "conifer land farmed", 3, 1, 3},
        {21, "tundra farmed", 3, 1, 2},
        {22, "lawn farmed", 5, 2, 4},
    };
    // The header repeats the same five columns for the left and right halves. Each group is 50%
    // wide (5 + 21 + 7 + 9 + 8), so the two together fill the width.
    QString html =
        "<table border='1' cellspacing='0' cellpadding='2' width='100%'>"
        "<tr style='background-color:#dcefd8'><th width='5%'></th><th align='left' width='21%'>terrain</th>"
        "<th width='7%'>food</th><th width='9%'>resources</th><th width='8%'>trade</th>"
        "<th width='5%'></th><th align='left' width='21%'>terrain</th><th width='7%'>food</th>"
        "<th width='9%'>resources</th><th width='8%'>trade</th></tr>";
    // std::size counts the local array's elements, 21 rows here, so adding or removing a row needs
    // no other change.
    const int n = int(std::size(rows));
    // Rounding up puts the odd row into the left half. With 21 rows half is 11, so the left column
    // shows rows 0 to 10 and the right column rows 11 to 20.
    const int half = (n + 1) / 2;
    for (int i = 0; i < half; ++i) {
        html += "<tr>";
        // k takes the left entry and then its partner half rows further down. For i = 10 the
        // partner index is 21, which is past the end.
        for (int k : {i, i + half}) {
            // A missing partner is padded with five empty cells, so every row keeps ten cells and
            // lines up under the header.
            if (k < n)
                html +=
                    QString("<td align='center'><img src='land:%1' width='20' height='20'></td><td>%2</td>"
                            "<td align='center'>%3</td><td align='center'>%4</td><td align='center'>%5</td>")
                        .arg(rows[k].code)
                        .arg(rows[k].name)
                        .arg(rows[k].food)
                        .arg(rows[k].resources)
                        .arg(rows[k].trade);
            else
                html += "<td></td><td></td><td></td><td></td><td></td>";
        }
        html += "</tr>";
    }
    return html + "</table>";
}

// Builds the whole rules text as one HTML string: a centred title, twelve numbered sections in
// order, and the two tables placed inside sections 5 and 6. Adjacent string literals are joined at
// compile time, so each section is one literal added with +=. All of the text is fixed and nothing
// is read from game data, so a change to the game's rules has to be copied here by hand.
QString rulesHtml() {
    QString h;
    // h1 and h2 get their colour and size from the default style sheet set in writeRules. The
    // align attributes centre the two title lines.
    h += "<h1 align='center'>Zarnith 7</h1>";
    h += "<p align='center'><i>The rules of the game</i></p>";

    h += "<h2>1. What the game is about</h2>"
         "<p>Up to seven colours (brown, yellow, grey, green, orange, red and white) settle and fight over "
         "the "
         "planets of a generated galaxy. Every colour is also a company: its value is the worth of all its "
         "units, "
         "cities and trade stations, and that value drives the price of its shares. Money is counted in "
         "<b>Trade Coins</b> (TC). A colour may run up debts, but buying is refused at 100 TC of debt or "
         "more.</p>";

    // Menu paths are written with the entity &gt; so that they print as, for example, File > New
    // Game in the PDF.
    h += "<h2>2. Starting a game</h2>"
         "<p><b>File &gt; New Game</b> opens the settings. For each colour choose a human at this computer "
         "(<i>hot seat</i>), a computer player of strength 1 to 8, or <i>not in the game</i>. Choose the "
         "number of "
         "planets (1, 5, 10 ... 30), the largest number of space fogs (nebulae) and the start "
         "scenario:</p><ul>"
         "<li><b>From Dusk till Dawn</b>: a single planet; two colours start with armies near the middle of "
         "the map, "
         "the second one inside a ring of castles; all colours are at war.</li>"
         "<li><b>Settler</b>: every colour in the game gets two settlers on a random field and founds its "
         "first city "
         "there at once; all colours are at peace.</li></ul>"
         "<p>When the program starts it plays the Dusk scenario with brown as the human and yellow as a "
         "computer "
         "player of strength 3.</p>";

    h += "<h2>3. Turns and rounds</h2>"
         "<p>The colours move in the order 1 to 7. <b>Time &gt; Next</b> (or a click on the small "
         "current-colour "
         "picture of the planet, cosmos and share screens) ends your turn. Computer colours then play at "
         "once, colours "
         "that are not in the game are skipped, and the command stops at the next human colour. Several "
         "humans take "
         "turns at the same computer.</p>"
         "<p>After colour 7 a <b>month</b> passes and the round counter in the title bar goes up by one. At "
         "every month "
         "change: the share history is recorded, every unit is refuelled, the planets move along their "
         "orbits, every "
         "city works its land and every trade station pays interest, and now and then relations between the "
         "colours "
         "drift. When no human colour owns anything any more, the game asks whether it should end.</p>"
         "<p><b>Time &gt; Use AI on own</b> lets the computer play your colour for one turn. <b>Time &gt; "
         "Silent</b> "
         "hides the computer players' moves, which makes long games much faster.</p>";

    h += "<h2>4. The planet screen and the location view</h2>"
         "<p><b>View &gt; Map</b> shows the current planet (or its orbit) as a map of square fields. Beside "
         "it the "
         "<b>location view</b> lists everything on the field clicked last: its terrain, a river, and every "
         "object "
         "standing there. Rest the mouse on a row to read its name.</p><ul>"
         "<li><b>Left click</b> on a field selects your unit shown there; a selected unit blinks with a red "
         "frame. A "
         "black mark in the corner of a field means that more objects stand on it; left-click a row in the "
         "location "
         "view to pick any of them.</li>"
         "<li><b>Right click</b> on a neighbouring field moves the selected unit one step; a right click "
         "farther away "
         "fires at that field (see Fighting). The <b>numeric keypad</b> (1-4, 6-9) moves the selected unit "
         "too.</li>"
         "<li>A right click on a row of the location view opens your transport's <b>cargo</b>, your <b>trade "
         "station</b> or your <b>city</b>.</li>"
         "<li>The buttons <b>Build</b>, <b>Start</b>, <b>Land</b>, <b>Orbit/Planet Toggle</b> and "
         "<b>Cosmos</b> give "
         "the orders described below; the zoom slider, <i>fit</i> and <i>raster</i> change the view, and the "
         "<i>Into the Foreground</i> buttons bring one kind of object to the top of every field.</li></ul>";

    // Section 5 has two paragraphs: the first on movement and fuel, the second naming the units.
    // The unit table follows them, before the legend.
    h += "<h2>5. Units, movement and fuel</h2>"
         "<p>Each unit has a number of <b>fuel</b> (movement) points, refilled at every month change. A step "
         "onto "
         "an ordinary field costs 1 point. Land units cannot enter water and ships cannot enter land; a "
         "field with a "
         "river counts as water for ships. Units that move on only one of land and water pay 2 points on "
         "hills and 3 "
         "on mountains. A field with a city, a trade station or a street always costs 1. When a step costs "
         "more than "
         "the points left, the unit may still get through by luck; otherwise it loses its remaining "
         "points.</p>"
         "<p>Units are persons (man, settler, planters, experts, soldier, farmer, fisher, mariner, pilot, "
         "cosmonaut, "
         "financier and trucker) and vehicles. A vehicle is always driven by a person; when that person is "
         "the "
         "vehicle's <b>specialist</b> it fights better.</p>";
    // The table comes before the legend paragraph that explains its abbreviated headings.
    h += unitTable();
    // <small> sets the legend below the 10 pt body text. Its wording explains unitTable's headings
    // (att., def., cargo, space, range, built from), so a renamed column needs the legend changed
    // too.
    h += "<p><small>Att., def.: attack and defence values. Cargo: number of cargo slots. Space: how far away "
         "(in galaxy units) a target planet may "
         "lie for a voyage. Range: fields beyond the neighbouring ones that a ranged attack reaches. Built "
         "from: the "
         "city storage and the units of it that one unit costs, plus 20 food.</small></p>";

    h += "<h2>6. Cities</h2>"
         "<p>A <b>settler</b> founds a city (or a trade station) with <b>Build</b>, provided no city and no "
         "trade "
         "station lies within two fields. Any person who stands next to one of your cities and is told to "
         "<b>Build</b> joins it as a worker of that field; a person on the city's own field joins one of its "
         "three "
         "factories (chocolate, coffee, cigars). A city works the 3 x 3 fields around it. Each worked field "
         "yields "
         "food, resources and trade according to its terrain; a river adds 2 of each, a street 2 trade. "
         "Natural "
         "deposits on a worked field add more: best wood and oil bring resources, best fish and best wheat "
         "food, "
         "coffee beans, cocoa and tobacco feed the factories, and copper, aluminium, iron, uranium and gold "
         "fill the "
         "metal storages (twice as much on a mine). A farmer doubles the food of land, a fisher that of "
         "water, and the "
         "planters double their crop.</p>";
    // The terrain table sits between the two paragraphs of section 6, right after the text that
    // says each worked field yields food, resources and trade according to its terrain, which are
    // the table's three number columns.
    h += terrainTable();
    h += "<p>Every month a city pays its trade to its owner, stores its food, stores or sells each metal and "
         "its "
         "resources (as chosen in its production lists), and lets its factories turn cacao into chocolate, "
         "coffee "
         "beans into coffee and tobacco into cigars. Every store holds at most 999; the rest is sold. In the "
         "<b>city screen</b> you raise a new person from 20 food, build units from the storages, add factory "
         "steps "
         "(80 resources each), sell products, and load products onto the units standing in the city. What a "
         "city "
         "lacks can be bought on the spot for 1 TC per missing unit.</p>";

    // Section 7 is two paragraphs, on the station's stock and on the transports' cargo slots.
    h +=
        "<h2>7. Trade stations and cargo</h2>"
        "<p>A <b>trade station</b> keeps a stock of goods and of units. Its stocks grow every month by an "
        "interest "
        "rate that depends on the trade value of the land around it; above 999 the excess is paid out in "
        "Trade "
        "Coins. Units standing on the station can be dismissed into it with everything they carry. From the "
        "station "
        "screen you take one unit out (a person, or a vehicle together with its driver) or fill the selected "
        "transport's cargo slots.</p>"
        "<p>Transports (ships, planes, trucks, the ferry and the space cruiser) carry goods and units in "
        "their cargo "
        "slots; 100 in a slot is one unit. The <b>cargo</b> screen lets one unit get out onto the field, or "
        "hands a "
        "percentage of the ticked slots to your trade station on the same field.</p>";

    h += "<h2>8. Launching, landing and voyages</h2>"
         "<p>Every planet has an <b>orbit</b>, a small map of the space above it (<b>Orbit/Planet Toggle</b> "
         "switches "
         "between them). Rockets and ferries lift off into their own orbit with <b>Start</b>; any unit in an "
         "orbit "
         "comes down with <b>Land</b> onto a free field of the planet. From an orbit, <b>Start</b> begins a "
         "<b>voyage</b> to another planet within the unit's space range: a ferry lands on the target planet "
         "itself, "
         "every other craft arrives in its orbit. A space cruiser can travel straight from a planet's "
         "surface. When "
         "several planets are in reach you choose one from a list.</p>"
         "<p>Space fogs (<b>nebulae</b>, the purple areas of the Cosmos screen) are dangerous: when a fog "
         "lies "
         "between the two planets, a craft is lost with a chance of one in three. Moving between a planet "
         "and its own "
         "orbit is always safe. <b>View &gt; Cosmos</b> shows the galaxy; click a planet (or double-click it "
         "in the "
         "list) to go there.</p>";

    // The fight rules are plain prose. The printed chance attack / (attack + defence) gives, for
    // example, 6 / 11 for an attack of 6 against a defence of 5.
    h += "<h2>9. Fighting</h2>"
         "<p>Moving onto a field that holds enemy units attacks the strongest defender there. The attack "
         "value of the "
         "attacker is set against the defence value of the defender; the defender gets +1 in forests, +2 on "
         "hills, "
         "+3 on mountains and +3 more in a castle, and each side gets +2 when its unit is manned by its "
         "specialist. "
         "The attacker wins with the chance attack / (attack + defence). The loser is destroyed. An attacker "
         "that wins "
         "moves in if nothing else of the enemy is left on the field, and enemy cities and trade stations "
         "that it "
         "enters without a guard are wiped out.</p>"
         "<p>A <b>ranged attack</b> (right click on a farther field) reaches as far as the unit's range plus "
         "one field "
         "and uses up all its points; a ranged attacker that loses is not destroyed. Every fight makes the "
         "two colours' "
         "relation worse.</p>";

    h += "<h2>10. Terraforming</h2>"
         "<p>Select a settler and press a key: <b>M</b> sinks a mine into a hill or mountain, <b>I</b> farms "
         "open "
         "land (greenery, mixed, conifer land, tundra, lawn), <b>G</b> clears a forest, <b>T</b> tries "
         "whichever of "
         "these fits, and <b>R</b> builds a street. Tools build a castle with <b>F</b> and demolish one with "
         "<b>D</b>. Every attempt succeeds with a chance of one half and uses up the unit's remaining "
         "points.</p>";

    h += "<h2>11. Shares, the bank and diplomacy</h2>"
         "<p>Every company starts owning 100 of its own shares. One share of a colour costs its running "
         "points / 100 "
         "TC. <b>Bank &gt; Stock Exchange</b> shows the value of all seven companies month by month. <b>Bank "
         "&gt; Sell "
         "Shares</b> sells your holdings to the bank (the <i>Federal Reserves</i>); <b>Bank &gt; Buy "
         "Shares</b> buys "
         "shares that the bank holds, as long as the total leaves you at most 100 TC in debt. Computer "
         "players trade "
         "shares too.</p>"
         "<p><b>View &gt; Diplomacy</b> shows the relations between the colours. For 50 TC you buy one point "
         "of "
         "relation between any two colours. Fights lower relations; about one month in five they drift at "
         "random.</p>";

    h += "<h2>12. Saving and loading</h2>"
         "<p><b>File &gt; Save</b> writes the whole game into a new folder under <i>Saves</i> beside the "
         "program, "
         "named after the date and time. <b>File &gt; Load</b> asks for a folder and loads the saved game of "
         "that name "
         "from <i>Saves</i>. <b>File &gt; End</b> quits at once, without saving.</p>"
         "<p align='center'><i>Have fun conquering the galaxy!</i></p>";
    return h;
}

} // namespace

// Lays the rules out on A4 pages and writes them as a PDF to pdfPath. The writer's page setup
// comes first. The default font and style sheet are set before setHtml, because QTextDocument
// applies its default style sheet to HTML as it is inserted. Images are registered under the exact
// names the tables' img tags use.
void writeRules(const QString& pdfPath) {
    QPdfWriter writer(pdfPath);
    writer.setTitle("Zarnith 7 Rules");
    writer.setCreator("Zarnith 7");
    writer.setPageSize(QPageSize(QPageSize::A4));
    // The margins are in millimetres and go in QMarginsF order left, top, right, bottom: 18 mm at
    // the sides and 16 mm at the top and bottom.
    writer.setPageMargins(QMarginsF(18, 16, 18, 16), QPageLayout::Millimeter);
    writer.setResolution(300);

    QTextDocument doc;
    // If that family is not installed, Qt's font matching picks a substitute. 10 pt is the body
    // size, and the style sheet overrides it for headings and table cells.
    QFont font("DejaVu Sans");
    font.setPointSizeF(10);
    doc.setDefaultFont(font);
    // Table cells are 8 pt and headers 7 pt so the eleven unit columns fit across an A4 page. Both
    // heading levels share one colour.
    doc.setDefaultStyleSheet("h1 { color: #1b2f6b; font-size: 22pt; }"
                             "h2 { color: #1b2f6b; font-size: 13pt; margin-top: 10px; }"
                             "th { font-size: 7pt; } td { font-size: 8pt; }");
    // the pictures of the units and the land, as the game shows them
    for (int code : {1, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29}) {
        // The loop's codes are the same fourteen codes as kUnits. Converting to ARGB32 gives every
        // pixel an alpha channel, so setPixel below can make it fully transparent.
        QImage icon = unitPicture(code).convertToFormat(QImage::Format_ARGB32);
        // Only pixels exactly equal to the opaque value 0xFFC8C8C8 are cleared, so that flat
        // colour does not show as a box in the table cell. A pixel that differs by even one level
        // stays as it is.
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x)
                if (icon.pixel(x, y) == 0xFFC8C8C8)
                    icon.setPixel(x, y, qRgba(0, 0, 0, 0));
        // The URL must match the unit:%1 source written by unitTable. Code 1 serves the person
        // row.
        doc.addResource(QTextDocument::ImageResource, QUrl(QString("unit:%1").arg(code)), icon);
    }
    // Terrain pictures 1 to 22 are added unchanged, with no transparency step. terrainTable asks
    // for land:<code> with codes inside this range.
    for (int code = 1; code <= 22; ++code)
        doc.addResource(QTextDocument::ImageResource, QUrl(QString("land:%1").arg(code)),
                        terrainPicture(code));
    // setHtml replaces any earlier content and parses the HTML under the default font and style
    // sheet set above.
    doc.setHtml(rulesHtml());
    // print lays the document out over as many pages of the writer's page layout as it needs and
    // writes them into the PDF.
    doc.print(&writer);
}

} // namespace assetgen
