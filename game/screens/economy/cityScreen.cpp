/*
 * Provides the city window: a 3 by 3 view of the land, three factories, the goods stores and six
 * production lists, plus the selling and loading of factory products. ActivateForm fills every
 * label and list from the city found by CurrentCity and remembers it. ClickOK writes the lists'
 * selections back into that same city only. A click on a list runs the city rules, which build,
 * charge and then call back into the window through g_seam: first ClickOK, then ActivateForm. The
 * window registers itself in g_loaded and as the rules' screen at the end of construction and
 * withdraws both on destruction; the selling and loading functions refresh it through g_loaded.
 */
#include "game/screens/economy/cityScreen.h"

#include "game/rules/modAI.h"
#include "game/screens/main/clsWinFormsTransparency.h"
#include "game/screens/main/frmMDI.h"
#include "game/startup/codes.h"
#include "game/startup/globals.h"
#include "game/startup/pictureFiles.h"
#include "game/world/clsPlanet.h"
#include "game/world/clssCities.h"
#include "platform/files/seqfile.h"
#include "platform/ui/services.h"
#include "platform/vb/guard.h"
#include "platform/vb/runtime.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPixmap>
#include <algorithm>
#include <functional>
#include <vector>

namespace cityScreen {

using namespace modMain;

namespace {

// The one window the rules and the product functions refresh; null while none exists.
frmCityWindow* g_loaded = nullptr;

// The rules reach the loaded window; without one they draw and store nothing.
class LoadedScreen : public frmCityRules::CityRulesScreen {
public:
    // Each call is forwarded only while a window is loaded, so rules run by computer players
    // without a window draw and store nothing.
    void ClickOK() override {
        if (g_loaded)
            g_loaded->ClickOK();
    }
    void ActivateForm() override {
        if (g_loaded)
            g_loaded->ActivateForm();
    }
    bool bWhileActivateForm() override { return g_loaded && g_loaded->bWhileActivateForm; }
};
// Installed as the rules' screen by the window's constructor and removed by its destructor.
LoadedScreen g_seam;

// The entries behind "to storage" (0) and "to trade" (255) of each production list,
// by storage index 1 to 6, as selection values.
const std::vector<int>& catalogue(int iList) {
    // Row k holds list k + 1's units after "to storage" and "to trade". In the resources list the
    // values 3, 4 and 5 are the factory steps (see isFactoryStep), not unit types.
    static const std::vector<int> lists[6] = {
        {otTools, otTruck},
        {otLightPlane, otBomber},
        {otSailBoat, otFrigate, otContainerVessel, otAircraftCarrier},
        {otRocket, otFerry, otSpaceCruiser},
        {otMusketry, otTank},
        {otSettler, 3, 4, 5, otTools, otLightPlane, otSailBoat, otRocket, otMusketry},
    };
    // iList must lie in 1..6; nothing else is checked.
    return lists[iList - 1];
}

bool isFactoryStep(int iList, int value) {
    return iList == 6 && value >= 3 && value <= 5;
}

// The selection value of list row `row`; 0 when no valid row is selected.
int valueOfRow(int iList, int row) {
    const std::vector<int>& c = catalogue(iList);
    // Row 0 ("to storage") falls through to 0, row 1 is 255 and row 2 on follows the catalogue,
    // e.g. list 3 row 4 gives its third unit.
    if (row == 1)
        return 255;
    if (row >= 2 && row - 2 < static_cast<int>(c.size()))
        return c[static_cast<size_t>(row - 2)];
    return 0;
}

// The row of selection value `value`, -1 when the list offers none.
int rowOfValue(int iList, int value) {
    // The inverse of valueOfRow: value 0 is row 0 and 255 is row 1.
    if (value == 0)
        return 0;
    if (value == 255)
        return 1;
    const std::vector<int>& c = catalogue(iList);
    const auto it = std::find(c.begin(), c.end(), value);
    // A value the list does not offer gives -1, and ActivateForm then leaves that list's row as it
    // was.
    return it == c.end() ? -1 : static_cast<int>(it - c.begin()) + 2;
}

QString entryText(int iList, int value) {
    using namespace modMain;
    if (isFactoryStep(iList, value))
        return sTypeNames(iFactoryStepChocolate - 3 + value) + QStringLiteral(" x80");
    // The resources list's settler is named without a price; every other unit shows its cross-sum
    // cost.
    if (iList == 6 && value == otSettler)
        return sTypeNames(100 + value);
    return sTypeNames(100 + value) + QStringLiteral(" ") +
           QString::number(static_cast<int>(modAI::iAuCrossSum(vb::Byte(value), 127)));
}

QString format000(int value) {
    return vb::Format(value, QStringLiteral("000"));
}

// A design text whose trailing "xxx" stands for a value.
QString withValue(const QString& designText, int value) {
    // Replaces the last three characters with the value padded to three digits: "Food: xxx" with 7
    // gives "Food: 007".
    return designText.left(designText.size() - 3) + format000(value);
}

void showPicture(QLabel* label, const StdPicturePtr& picture) {
    if (picture)
        label->setPixmap(QPixmap::fromImage(picture->image()));
    else
        label->clear();
}

// The foreground laid over the background through the shared composition object.
StdPicturePtr compose(const StdPicturePtr& foreground, const StdPicturePtr& background) {
    using namespace modMain;
    // The composition object is shared program-wide and created on first use.
    if (!wftGlobal)
        wftGlobal = std::make_shared<clsWinFormsTransparency>();
    clsWinFormsTransparency& wft = *wftGlobal;
    // Every call sets the template file and the 32 by 32 size again and builds the mask from this
    // foreground before composing, since the shared object may have been set up differently since
    // the last call.
    wft.sFileNameAndPath(vb::ProgramFolder() + TemplatePictureFile());
    wft.lPixelHeight(32);
    wft.lPixelWidth(32);
    wft.picoMask(wft.picoCreateMaskForComposition(foreground));
    return wft.picoCreateComposition(foreground, background, true);
}

// Row 0 holds the unfinished products and row 1 the finished ones, with column k pairing both by
// factory (cacao with chocolate, and so on).
constexpr int kProducts[2][3] = {{gcCacao, gcCoffeeBeans, gcTobacco}, {gcChocolate, gcCoffee, gcCigars}};

vb::Integer store(const clssCities& city, bool bFinished, int k) {
    return bFinished ? city.iFactoryResultStorage(k) : city.iFactoryInputStorage(k);
}
void setStore(clssCities& city, bool bFinished, int k, int value) {
    if (bFinished)
        city.iFactoryResultStorage(k, value);
    else
        city.iFactoryInputStorage(k, value);
}

// A production list whose Click comes for a selection moved by the keys as for one
// made with the mouse.
class ProductionList : public QListWidget {
public:
    using QListWidget::QListWidget;
    std::function<void()> onKeySelect;

protected:
    // The Click handler runs only when the key actually moved the current row, so a key that
    // changes nothing builds nothing.
    void keyPressEvent(QKeyEvent* event) override {
        const int before = currentRow();
        QListWidget::keyPressEvent(event);
        if (currentRow() != before && onKeySelect)
            onKeySelect();
    }
};

void refreshLoaded() {
    if (g_loaded)
        g_loaded->ActivateForm();
}

// The design texts of the labels that show a value in place of "xxx".
const QString kFactoryText[3] = {QStringLiteral("xxx - (cacao to chocolate) - xxx"),
                                 QStringLiteral("xxx - (beans to coffee) - xxx"),
                                 QStringLiteral("xxx - (tobacco to cigars) - xxx")};
const QString kStepsText = QStringLiteral("xxx steps");

constexpr int kTwipsPerPixel = 15;
constexpr int kBox = 32;
// 408 twips are 27 pixels after integer division (27.2 rounded down).
constexpr int kStoreLabel = 408 / kTwipsPerPixel;

// A text in the screen's font, or in a smaller one where that does not fit the label:
// the labels keep their design sizes, and the machine's font may be wider than the one
// they were made for.
void showFitted(QLabel* label, const QString& text) {
    QFont f = label->parentWidget()->font();
    // Shrinks by half a point until the text fits the label's inner width. It never goes below 5
    // points, even if the text still does not fit then.
    while (f.pointSizeF() > 5 && QFontMetrics(f).horizontalAdvance(text) > label->contentsRect().width())
        f.setPointSizeF(f.pointSizeF() - 0.5);
    label->setFont(f);
    label->setText(text);
}

} // namespace

// The same lookup as the rules' own: bounds and an empty slot are checked before the map is read,
// and null means no city under iIndexOrt.
std::shared_ptr<clssCities> CurrentCity() {
    using namespace modMain;
    if (iAktuellerOrt < Planeten.LBound() || iAktuellerOrt > Planeten.UBound() || !Planeten(iAktuellerOrt))
        return nullptr;
    clsPlanet& planet = *Planeten(iAktuellerOrt);
    const QString key = QString::number(iIndexOrt);
    if (!planet.cllCities.Contains(key))
        return nullptr;
    return planet.cllCities.Item(key);
}

void SellProducts(bool bFinished) {
    using namespace modMain;
    const std::shared_ptr<clssCities> city = CurrentCity();
    if (!city)
        return;
    // Unfinished goods sell at 2 coins a unit, finished ones at 4. Finished stores 10, 0 and 5
    // bring (10 + 5) * 4 = 60 coins.
    const vb::Long price = bFinished ? 4 : 2;
    vb::Long total = 0;
    for (int k = 0; k <= 2; ++k) {
        const vb::Long v = vb::Long(store(*city, bFinished, k));
        lMoney(iAktuelleFarbe - 1) = lMoney(iAktuelleFarbe - 1) + price * v;
        total = total + price * v;
        // Every store of the chosen kind is emptied, including empty ones.
        setStore(*city, bFinished, k, 0);
    }
    // The message is always shown, even for a total of 0.
    ui::MsgBox(QStringLiteral("You received ") + QString::number(static_cast<long>(total)) +
                   QStringLiteral(" trade coins."),
               ui::vbInformation,
               bFinished ? QStringLiteral("Sold finished Products")
                         : QStringLiteral("Sold unfinished Products"));
    frmMDI->DisplayIRunde();
    refreshLoaded();
}

void ProductsToUnits(bool bFinished) {
    using namespace modMain;
    const std::shared_ptr<clssCities> city = CurrentCity();
    if (!city)
        return;
    clsPlanet& planet = *Planeten(iAktuellerOrt);
    const int* product = kProducts[bFinished ? 1 : 0];
    int S[3];
    for (int k = 0; k <= 2; ++k)
        S[k] = store(*city, bFinished, k);

    // Walks the object chain of the city's field from its head through Nacher until index 0.
    vb::Integer index = planet.iPlanetReferenz(city->iX, city->iY);
    while (index != 0) {
        MoImobil record = planet.mmPlanetobjekte(index);
        const int type = record.byteTyp;
        // Capacity is column 2 of the unit table, capped at 8 cargo slots; a type outside
        // 1..iObjectTypeCount carries nothing.
        const int capacity =
            (type >= 1 && type <= iObjectTypeCount) ? std::min<int>(byteUnitTable(type - 1, 2), 8) : 0;
        // Records of colour 0 take no cargo.
        if (record.byteFarbe != 0 && capacity > 0) {
            for (int s = 1; s <= capacity; ++s) {
                const int code = record.iCargo(s);
                const int* hit = std::find(product, product + 3, code);
                // A slot that already holds one of these products is topped up to 100: a slot at
                // 70 with 50 in the store ends at 100 and leaves 20 in the store.
                if (code != 0 && hit != product + 3) {
                    const int k = static_cast<int>(hit - product);
                    const int sum = record.iCargoAmount(s) + S[k];
                    record.iCargoAmount(s) = std::min(100, sum);
                    S[k] = std::max(0, sum - 100);
                } else if (code == 0) {
                    for (int k = 0; k <= 2; ++k) {
                        if (S[k] <= 0)
                            continue;
                        const int amount = std::min(100, S[k]);
                        record.iCargo(s) = product[k];
                        record.iCargoAmount(s) = amount;
                        S[k] -= amount;
                        break;
                    }
                }
            }
        }
        // The record is written back on every pass, whether or not it changed.
        planet.setMmPlanetobjekte(index, record);
        index = record.Nacher;
    }
    // What no slot could take goes back into the stores.
    for (int k = 0; k <= 2; ++k)
        setStore(*city, bFinished, k, S[k]);
    refreshLoaded();
}

frmCityWindow::frmCityWindow() {
    setObjectName(QStringLiteral("frmCity"));
    setWindowTitle(QStringLiteral("City"));
    // The window keeps its design size, which the twip-based positions below assume.
    setFixedSize(928, 592);

    auto label = [this](const QString& text, int x, int y, int w, int h) {
        auto* l = new QLabel(text, this);
        l->setGeometry(x, y, w, h);
        return l;
    };
    // The placed pictures and labels, at their design positions in twips; a picture box
    // is as large as the 32 by 32 picture it holds.
    auto placed = [this](QLabel* l, int leftTwips, int topTwips) {
        l->setParent(this);
        // Twips are turned into pixels by integer division by 15: 480 twips give 32 pixels and
        // 6480 give 432.
        l->setGeometry(leftTwips / kTwipsPerPixel, topTwips / kTwipsPerPixel, kBox, kBox);
        return l;
    };
    auto picture = [&](int leftTwips, int topTwips) {
        auto* l = placed(new QLabel, leftTwips, topTwips);
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    auto button = [this](const QString& text, int x, int y, int w) {
        auto* b = new QPushButton(text, this);
        b->setGeometry(x, y, w, 24);
        return b;
    };

    // The land around the city, 3 by 3 fields.
    for (int k = 0; k <= 8; ++k) {
        // Field k sits in column k % 3 and row k / 3. The centre field k = 4 is at 600 by 960
        // twips, i.e. 40 by 64 pixels.
        picLand[k] = picture(120 + 480 * (k % 3), 480 + 480 * (k / 3));
        picLand[k]->setFrameShape(QFrame::NoFrame);
    }
    cmdPersons = button(QStringLiteral("Persons"), 8, 136, 62);
    cmdTerrain = button(QStringLiteral("Terrain"), 74, 136, 62);

    // Food and trade beside the land; the storage results head their lists below.
    lblFood = label(QStringLiteral("Food: xxx"), 150, 40, 110, 20);
    lblTrade = label(QStringLiteral("Trade: xxx"), 150, 62, 110, 20);
    cmdNewMan = button(QStringLiteral("new Man"), 150, 96, 90);

    // The factories: expert, input and result, steps.
    for (int k = 0; k <= 2; ++k) {
        const int top = 120 + 480 * k;
        picExpert[k] = picture(6000, top);
        lblFactory[k] = placed(new QLabel(kFactoryText[k]), 6480, top);
        // The factory label spans up to the steps label: (9600 - 6480) / 15 = 208 pixels.
        lblFactory[k]->resize((9600 - 6480) / kTwipsPerPixel, kBox);
        lblSteps[k] = placed(new QLabel(kStepsText), 9600, top);
        lblSteps[k]->resize(80, kBox);
    }

    // The stores: each picture 480 twips above its amount; each factory's unfinished
    // product above its finished one.
    auto storeCell = [&](int i, int leftTwips, int topTwips) {
        // The indices chosen here must match the store table in ActivateForm; picImmo and lblImmo
        // slots not named there stay empty.
        picImmo[static_cast<size_t>(i)] = picture(leftTwips, topTwips - 480);
        QLabel* amount = placed(new QLabel(QStringLiteral("Label1")), leftTwips, topTwips);
        amount->resize(kStoreLabel, kStoreLabel);
        amount->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        lblImmo[static_cast<size_t>(i)] = amount;
    };
    // Five stores head the upper row and eight the lower one; each factory's unfinished product
    // sits above its finished one.
    for (auto [i, left] : {std::pair{0, 1680}, {2, 2160}, {13, 5880}, {15, 6360}, {17, 6840}})
        storeCell(i, left, 3720);
    for (auto [i, left] : {std::pair{7, 1680},
                           {8, 2160},
                           {9, 2640},
                           {10, 3120},
                           {11, 3600},
                           {14, 5880},
                           {16, 6360},
                           {18, 6840}})
        storeCell(i, left, 4680);
    cmdSellUnfinished = button(QStringLiteral("sell"), 500, 236, 70);
    cmdToUnitsUnfinished = button(QStringLiteral("to units"), 576, 236, 80);
    cmdSellFinished = button(QStringLiteral("sell"), 500, 300, 70);
    cmdToUnitsFinished = button(QStringLiteral("to units"), 576, 300, 80);

    // The six production lists, each headed by its storage's monthly result.
    const QString heads[6] = {QStringLiteral("Copper: xxx"), QStringLiteral("Alu.: xxx"),
                              QStringLiteral("Iron: xxx"),   QStringLiteral("Uran.: xxx"),
                              QStringLiteral("Gold: xxx"),   QStringLiteral("Resources: xxx")};
    QLabel** headLabels[6] = {&lblCopper, &lblAluminum, &lblIron, &lblUranium, &lblGold, &lblResources};
    QListWidget** lists[6] = {&lstCopper, &lstAluminum, &lstIron, &lstUranium, &lstGold, &lstResources};
    const int widths[6] = {130, 130, 160, 140, 120, 200};
    // Each list starts 6 pixels after the previous one: the second at 8 + 130 + 6 = 144.
    for (int i = 0, x = 8; i < 6; x += widths[i] + 6, ++i) {
        *headLabels[i] = label(heads[i], x, 356, widths[i], 20);
        auto* list = new ProductionList(this);
        list->setGeometry(x, 378, widths[i], 172);
        *lists[i] = list;
        const int iList = i + 1;
        // Mouse clicks and key moves both end in lstProduction_Click with the list's number, each
        // inside vb::Guard.
        connect(list, &QListWidget::itemClicked, this,
                [this, iList](QListWidgetItem*) { vb::Guard([&] { lstProduction_Click(iList); }); });
        list->onKeySelect = [this, iList] { vb::Guard([&] { lstProduction_Click(iList); }); };
    }

    cmdOk = button(QStringLiteral("OK"), 828, 560, 90);

    auto onClick = [this](QPushButton* b, void (frmCityWindow::*handler)()) {
        // Each button's handler runs inside vb::Guard.
        connect(b, &QPushButton::clicked, this, [this, handler] { vb::Guard([&] { (this->*handler)(); }); });
    };
    onClick(cmdPersons, &frmCityWindow::cmdPersons_Click);
    onClick(cmdTerrain, &frmCityWindow::cmdTerrain_Click);
    onClick(cmdNewMan, &frmCityWindow::cmdNewMan_Click);
    onClick(cmdSellFinished, &frmCityWindow::cmdSellFinished_Click);
    onClick(cmdSellUnfinished, &frmCityWindow::cmdSellUnfinished_Click);
    onClick(cmdToUnitsFinished, &frmCityWindow::cmdToUnitsFinished_Click);
    onClick(cmdToUnitsUnfinished, &frmCityWindow::cmdToUnitsUnfinished_Click);
    onClick(cmdOk, &frmCityWindow::cmdOK_Click);

    // The lists are filled and the window registers itself only after every widget exists, so the
    // rules' calls back into the window always find them.
    Form_Load();
    g_loaded = this;
    frmCityRules::SetCityRulesScreen(&g_seam);
}

frmCityWindow::~frmCityWindow() {
    // A window that is no longer the registered one leaves the registration alone; the registered
    // one clears it and puts the do-nothing rules screen back.
    if (g_loaded == this) {
        g_loaded = nullptr;
        frmCityRules::SetCityRulesScreen(nullptr);
    }
}

frmCityWindow* frmCityWindow::loaded() {
    return g_loaded;
}

QListWidget* frmCityWindow::productionList(int iList) const {
    switch (iList) {
    case 1:
        return lstCopper;
    case 2:
        return lstAluminum;
    case 3:
        return lstIron;
    case 4:
        return lstUranium;
    case 5:
        return lstGold;
    default:
        // Any number other than 1 to 5 gives the resources list.
        return lstResources;
    }
}

void frmCityWindow::Form_Load() {
    for (int i = 1; i <= 6; ++i) {
        QListWidget* list = productionList(i);
        list->addItem(QStringLiteral("to storage"));
        list->addItem(QStringLiteral("to trade"));
        for (int value : catalogue(i))
            list->addItem(entryText(i, value));
        // No row is selected until ActivateForm sets the city's choices.
        list->setCurrentRow(-1);
    }
}

void frmCityWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Every showing refills the window from the current city.
    vb::Guard([this] { ActivateForm(); });
}

void frmCityWindow::ActivateForm() {
    using namespace modMain;
    // The guard object below resets the flag on every way out, the early return without a city
    // included; lstProduction_Click and the rules' bWhileActivateForm read it.
    bWhileActivateForm = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{bWhileActivateForm};

    // The city is remembered so that ClickOK writes only into the city this refill showed.
    m_city = CurrentCity();
    if (!m_city)
        return;
    const clssCities& city = *m_city;

    setWindowTitle(QStringLiteral("City - ") + city.sName);

    const std::pair<QLabel*, QString> results[8] = {
        {lblCopper, QStringLiteral("Copper: xxx")}, {lblAluminum, QStringLiteral("Alu.: xxx")},
        {lblIron, QStringLiteral("Iron: xxx")},     {lblUranium, QStringLiteral("Uran.: xxx")},
        {lblGold, QStringLiteral("Gold: xxx")},     {lblResources, QStringLiteral("Resources: xxx")},
        {lblFood, QStringLiteral("Food: xxx")},     {lblTrade, QStringLiteral("Trade: xxx")}};
    const int values[8] = {city.iCopperResult, city.iAluminumResult,  city.iIronResult, city.iUraniumResult,
                           city.iGoldResult,   city.iResourcesResult, city.iFoodResult, city.iTradeResult};
    for (int i = 0; i < 8; ++i)
        results[i].first->setText(withValue(results[i].second, values[i]));

    for (int k = 0; k <= 2; ++k) {
        const QString& design = kFactoryText[k];
        // Strips the "xxx" at both ends. Input 5 and result 12 give "005 - (cacao to chocolate) -
        // 012".
        const QString middle = design.mid(3, design.size() - 6);
        showFitted(lblFactory[k],
                   format000(city.iFactoryInput(k)) + middle + format000(city.iFactoryResult(k)));
        // The shown step is one more than the stored count: a count of 0 reads "001 steps".
        // right(6) keeps " steps".
        showFitted(lblSteps[k], format000(city.iFactorySteps(k) + 1) + kStepsText.right(6));
    }

    struct Store {
        int i;
        int value;
        QString tip;
        int goods;
    };
    // Each entry names the picImmo and lblImmo slot placed by the constructor, the value shown,
    // the picture's tooltip and the goods whose picture it gets.
    const Store stores[] = {
        {0, city.iStorage(6), QStringLiteral("resources"), gcBestWood},
        {2, city.iFoodStorage, QStringLiteral("wheat"), gcBestWheat},
        {7, city.iStorage(4), sTypeNames(gcUranium), gcUranium},
        {8, city.iStorage(2), sTypeNames(gcAluminum), gcAluminum},
        {9, city.iStorage(3), sTypeNames(gcIron), gcIron},
        {10, city.iStorage(1), sTypeNames(gcCopper), gcCopper},
        {11, city.iStorage(5), sTypeNames(gcGold), gcGold},
        {13, city.iFactoryInputStorage(0), sTypeNames(gcCacao), gcCacao},
        {14, city.iFactoryResultStorage(0), sTypeNames(gcChocolate), gcChocolate},
        {15, city.iFactoryInputStorage(1), sTypeNames(gcCoffeeBeans), gcCoffeeBeans},
        {16, city.iFactoryResultStorage(1), sTypeNames(gcCoffee), gcCoffee},
        {17, city.iFactoryInputStorage(2), sTypeNames(gcTobacco), gcTobacco},
        {18, city.iFactoryResultStorage(2), sTypeNames(gcCigars), gcCigars},
    };
    for (const Store& s : stores) {
        showFitted(lblImmo[static_cast<size_t>(s.i)], QString::number(s.value));
        QLabel* pic = picImmo[static_cast<size_t>(s.i)];
        pic->setToolTip(s.tip);
        // The goods pictures belong to the screen's design: drawn once they exist.
        if (pic->pixmap().isNull())
            showPicture(pic, picResources(s.goods));
    }

    // All nine fields are cleared first, because drawLand skips empty fields and fields off the
    // map and would otherwise leave their old pictures.
    for (QLabel* land : picLand)
        land->clear();
    cmdPersons_Click();

    for (int k = 0; k <= 2; ++k) {
        // Bytes 0 to 8 are the land fields and 9 to 11 the three factories' experts; 0 means none.
        const int b = city.byteExpertAndLand(9 + k);
        if (b != 0) {
            showPicture(picExpert[k], picUnitsColored(b, iAktuelleFarbe));
            picExpert[k]->setToolTip(sTypeNames(100 + b));
        } else {
            picExpert[k]->clear();
            picExpert[k]->setToolTip(QString());
        }
    }

    // In the order aluminium, copper, gold, iron, resources, uranium.
    for (int iList : {2, 1, 5, 3, 6, 4}) {
        const int row = rowOfValue(iList, city.byteMobil2Produce(iList));
        // A value the list does not offer leaves its row unchanged.
        if (row >= 0)
            productionList(iList)->setCurrentRow(row);
    }
}

void frmCityWindow::ClickOK() {
    const std::shared_ptr<clssCities> city = CurrentCity();
    // The selections belong to the city the screen shows; another city's build (a
    // computer player's) must not take them over.
    if (!city || city != m_city)
        return;
    for (int iList : {2, 1, 5, 3, 6, 4}) {
        const int row = productionList(iList)->currentRow();
        // A list with no selection keeps the city's stored choice.
        if (row < 0 || row >= productionList(iList)->count())
            continue;
        city->byteMobil2Produce(iList, vb::Byte(valueOfRow(iList, row)));
    }
}

void frmCityWindow::cmdOK_Click() {
    ClickOK();
    // The window is hidden, not destroyed, so it stays registered for the rules.
    hide();
}

void frmCityWindow::cmdNewMan_Click() {
    frmCityRules::NewManCmd(true);
}

void frmCityWindow::cmdSellFinished_Click() {
    SellProducts(true);
}

void frmCityWindow::cmdSellUnfinished_Click() {
    SellProducts(false);
}

void frmCityWindow::cmdToUnitsFinished_Click() {
    ProductsToUnits(true);
}

void frmCityWindow::cmdToUnitsUnfinished_Click() {
    ProductsToUnits(false);
}

void frmCityWindow::cmdPersons_Click() {
    drawLand(true);
}

void frmCityWindow::cmdTerrain_Click() {
    drawLand(false);
}

void frmCityWindow::drawLand(bool bPersons) {
    using namespace modMain;
    const std::shared_ptr<clssCities> city = CurrentCity();
    if (!city)
        return;
    const clsPlanet& planet = *Planeten(iAktuellerOrt);
    const int size = planet.iPlanetgroesse();
    for (int k = 0; k <= 8; ++k) {
        const int b = city->byteExpertAndLand(k);
        // Field k maps to the offset (k % 3 - 1, k / 3 - 1) from the city, e.g. k = 0 is up-left
        // and k = 8 down-right.
        const int x = city->iX + k % 3 - 1;
        const int y = city->iY + k / 3 - 1;
        const bool onPlanet = x >= 1 && x <= size && y >= 1 && y <= size;
        // Tooltips change only in the persons view; the terrain view keeps them.
        if (bPersons)
            picLand[k]->setToolTip(b == 0 ? QString() : sTypeNames(100 + b));
        if (b == 0 || !onPlanet)
            continue;
        // The terrain picture is taken from the low 5 bits of layer 1.
        const StdPicturePtr terrain = picTerrain(planet.iPlanet(x, y, 1) & 31);
        if (bPersons) {
            showPicture(picLand[k], compose(picUnitsColored(b, iAktuelleFarbe), terrain));
            continue;
        }
        int goods = 0;
        // If several records of colour 0 lie on the field, the last one on the chain gives the
        // goods picture.
        for (int i = planet.iPlanetReferenz(x, y); i != 0;) {
            const MoImobil record = planet.mmPlanetobjekte(i);
            if (record.byteFarbe == 0)
                goods = record.byteTyp;
            i = record.Nacher;
        }
        if (goods == 0)
            showPicture(picLand[k], terrain);
        else
            showPicture(picLand[k], compose(picResources(goods), terrain));
    }
}

void frmCityWindow::lstProduction_Click(int iList) {
    const int value = valueOfRow(iList, productionList(iList)->currentRow());
    // Selections set by the refill itself must not build or buy anything.
    if (bWhileActivateForm)
        return;
    // Factory steps are always paid from storage 6, the resources.
    if (isFactoryStep(iList, value))
        frmCityRules::CityUpgradeSelected(6, value, true);
    else
        frmCityRules::ListSelected(iList, value, true);
}

} // namespace cityScreen
