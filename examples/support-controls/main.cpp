// A host program for the support controls Holiday, Quillet, Tavenne and Brimlet. Each
// control is created by program identifier and called through its typed proxy, as the
// game does; the property pages of Quillet and Brimlet open from buttons.
#include "controls/support/brimlet/BrimletProxy.h"
#include "controls/support/holiday/HolidayProxy.h"
#include "controls/support/quillet/QuilletProxy.h"
#include "controls/support/tavenne/TavenneProxy.h"
#include "platform/com/registry.h"
#include "platform/vb/guard.h"
#include "platform/vb/runtime.h"
#include "platform/win/window.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Positions are in Galaxy pixel coordinates.
struct Planet {
    int x, y;
    const char* name;
};
const Planet kPlanets[] = {{60, 50, "Tarsis (1)"},
                           {210, 70, "Quorra (2)"},
                           {120, 160, "Velm (3)"},
                           {300, 170, "Odrin (4)"},
                           {190, 120, "See all Units in Orbits"}};

// The hooked picture: a small galaxy with its planets as hot points.
class Galaxy : public QWidget {
public:
    // Mouse tracking delivers move events even with no button pressed.
    explicit Galaxy(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(10, 10, 40));
        p.setRenderHint(QPainter::Antialiasing);
        for (const Planet& pl : kPlanets) {
            // The centre entry is recognised by its name beginning with "See", and is drawn larger
            // and yellow.
            const bool centre = QString::fromLatin1(pl.name).startsWith(QLatin1String("See"));
            p.setBrush(centre ? QColor(255, 220, 120) : QColor(90, 160, 255));
            p.setPen(Qt::NoPen);
            p.drawEllipse(QPoint(pl.x, pl.y), centre ? 9 : 6, centre ? 9 : 6);
        }
    }
};

// Shows a property page for one selected control, with an Apply button.
void showPage(const char* progId, const std::shared_ptr<com::ControlSite>& selected, QWidget* parent) {
    QDialog dlg(parent);
    auto page = com::CreatePropertyPage(QString::fromLatin1(progId), &dlg);
    dlg.setWindowTitle(page->widget()->windowTitle());
    auto* layout = new QVBoxLayout(&dlg);
    // The page's initial size becomes its minimum, so the layout cannot shrink it.
    page->widget()->setMinimumSize(page->widget()->size());
    layout->addWidget(page->widget());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Apply | QDialogButtonBox::Close, &dlg);
    layout->addWidget(buttons);
    // The page is bound to the one selected control before the dialog runs, so Apply acts on it.
    page->setSelectedControls({selected});
    QObject::connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, &dlg,
                     [&] { vb::Guard([&] { page->apply(); }); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    // exec blocks, so the lambdas' reference captures of page and dlg stay valid while the dialog
    // can fire them.
    dlg.exec();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Support controls"));
    auto* grid = new QGridLayout(&window);

    // ---- Holiday ------------------------------------------------------------------
    auto* holidayBox = new QGroupBox(QStringLiteral("Holiday"), &window);
    auto* hl = new QGridLayout(holidayBox);
    auto holidaySite = com::CreateControl(QString::fromLatin1(HolidayProxy::progId), holidayBox);
    HolidayProxy hd(holidaySite);
    auto* date = new QDateEdit(QDate::currentDate(), holidayBox);
    date->setCalendarPopup(true);
    auto* country = new QComboBox(holidayBox);
    country->addItems({QStringLiteral("Germany"), QStringLiteral("USA")});
    auto* answer = new QLabel(holidayBox);
    auto* list = new QListWidget(holidayBox);
    hl->addWidget(holidaySite->widget(), 0, 0);
    hl->addWidget(date, 0, 1);
    hl->addWidget(country, 0, 2);
    hl->addWidget(answer, 1, 0, 1, 3);
    hl->addWidget(list, 2, 0, 1, 3);
    // State is the combo index plus one: 1 for Germany and 2 for USA. The date is turned into a
    // serial before it is queried.
    auto refreshHoliday = [&] {
        vb::Guard([&] {
            const QDate d = date->date();
            const double dt = vb::DateSerial(d.year(), d.month(), d.day());
            hd.lState(country->currentIndex() + 1);
            const QString name = hd.sIsHoliday(dt);
            // Index 0 is the fallback. A weekday outside 1 to 7 prints an empty name, while 3
            // prints "Wednesday".
            const char* const days[] = {"",         "Monday", "Tuesday",  "Wednesday",
                                        "Thursday", "Friday", "Saturday", "Sunday"};
            const int wd = hd.lWhichWeekday(dt);
            answer->setText(
                QStringLiteral("%1: %2").arg(QString::fromLatin1(days[wd < 1 || wd > 7 ? 0 : wd]),
                                             name.isEmpty() ? QStringLiteral("no holiday") : name));
            list->clear();
            // Eleven holidays are listed. The first country uses dtHoliday(i) and the other
            // dtHoliday(-1, i); each date's name is looked up again, with "-" shown when it is
            // empty.
            for (int i = 1; i <= 11; ++i) {
                const double h = country->currentIndex() == 0 ? hd.dtHoliday(i) : hd.dtHoliday(-1, i);
                const QString hname = hd.sIsHoliday(h);
                list->addItem(vb::FormatDate(h, QStringLiteral("yyyy-mm-dd")) + QStringLiteral("  ") +
                              (hname.isEmpty() ? QStringLiteral("-") : hname));
            }
        });
    };
    // Both signals run the same lambda. Its reference captures point at locals of main, which live
    // as long as app.exec runs.
    QObject::connect(date, &QDateEdit::dateChanged, &window, refreshHoliday);
    QObject::connect(country, &QComboBox::currentIndexChanged, &window, refreshHoliday);
    grid->addWidget(holidayBox, 0, 0);

    // ---- Quillet ------------------------------------------------------------------
    auto* quilletBox = new QGroupBox(QStringLiteral("Quillet"), &window);
    auto* ql = new QGridLayout(quilletBox);
    std::vector<std::shared_ptr<com::ControlSite>> quillets;
    // Each row holds the minimum, maximum and starting value, for example {0, 99999, 2500}.
    const int limits[][3] = {{0, 100, 1}, {-50, 50, 0}, {0, 99999, 2500}};
    for (int i = 0; i < 3; ++i) {
        auto site = com::CreateControl(QString::fromLatin1(QuilletProxy::progId), quilletBox);
        QuilletProxy ni(site);
        // The range is set before lValue, so each starting value is given once its range already
        // covers it.
        ni.lMinValue(limits[i][0]);
        ni.lMaxValue(limits[i][1]);
        ni.lValue(limits[i][2]);
        site->widget()->setFixedSize(110, 34);
        ql->addWidget(new QLabel(QStringLiteral("%1 to %2").arg(limits[i][0]).arg(limits[i][1]), quilletBox),
                      i, 0);
        ql->addWidget(site->widget(), i, 1);
        quillets.push_back(site);
    }
    auto* quilletValues = new QPushButton(QStringLiteral("Read values"), quilletBox);
    auto* quilletPage = new QPushButton(QStringLiteral("Properties of the first..."), quilletBox);
    auto* quilletShown = new QLabel(quilletBox);
    ql->addWidget(quilletValues, 3, 0);
    ql->addWidget(quilletPage, 3, 1);
    ql->addWidget(quilletShown, 4, 0, 1, 2);
    QObject::connect(quilletValues, &QPushButton::clicked, &window, [&] {
        QStringList values;
        for (const auto& s : quillets)
            values << QString::number(QuilletProxy(s).lValue());
        quilletShown->setText(QStringLiteral("lValue: ") + values.join(QStringLiteral(", ")));
    });
    QObject::connect(quilletPage, &QPushButton::clicked, &window,
                     [&] { showPage(QuilletProxy::pageProgId, quillets.front(), &window); });
    grid->addWidget(quilletBox, 0, 1);

    // ---- Tavenne ------------------------------------------------------------------
    auto* tavenneBox = new QGroupBox(QStringLiteral("Tavenne"), &window);
    auto* tl = new QHBoxLayout(tavenneBox);
    auto tavenneSite = com::CreateControl(QString::fromLatin1(TavenneProxy::progId), tavenneBox);
    TavenneProxy ms(tavenneSite);
    // Rows run from 0 to 3 and columns from 1 to 5, so the lower bounds differ. Element (2, 3)
    // holds 2 × 1.5 + 9 = 12.
    vb::VariantArray values(vb::vbDouble, {{0, 3}, {1, 5}});
    for (int r = 0; r <= 3; ++r)
        for (int c = 1; c <= 5; ++c)
            values.set({r, c}, vb::Variant(r * 1.5 + c * c));
    vb::Variant matrix(values);
    // The array is two-dimensional, as the core's ArrayArgument requires for its elements. Assign
    // comes first, and the column width of 900 twips follows.
    ms.Assign(matrix);
    ms.lTwipsWidth(900);
    auto* showMatrix =
        new QPushButton(QStringLiteral("Show the matrix (double-click the grid to close)"), tavenneBox);
    tl->addWidget(tavenneSite->widget());
    tl->addWidget(showMatrix);
    QObject::connect(showMatrix, &QPushButton::clicked, &window, [&] { vb::Guard([&] { ms.Show(); }); });
    grid->addWidget(tavenneBox, 1, 1);

    // ---- Brimlet ------------------------------------------------------------------
    auto* brimletBox = new QGroupBox(QStringLiteral("Brimlet: rest the pointer on a planet"), &window);
    auto* bl = new QVBoxLayout(brimletBox);
    auto* frame = new QWidget(brimletBox); // the container: the picture fills it from (0, 0)
    frame->setFixedSize(360, 220);
    auto* galaxy = new Galaxy(frame);
    galaxy->setGeometry(0, 0, 360, 220);
    // Brimlet is created inside frame as a sibling of galaxy, with the ambient values given here.
    auto brimletSite = com::CreateControl(QString::fromLatin1(BrimletProxy::progId), frame, nullptr,
                                          com::Ambient{true, QStringLiteral("Pixel")});
    BrimletProxy sh(brimletSite);
    const int n = static_cast<int>(std::size(kPlanets));
    // The galaxy's window handle is passed with the number of planets as both counts.
    sh.Generate(win::HandleOf(galaxy), n, n);
    sh.dRadius(20);
    sh.lFontBackColor(0xC0FFFF);
    for (int i = 0; i < n; ++i) {
        // Point numbers start at 1, so planet i is number i + 1.
        sh.Point(i + 1, kPlanets[i].x, kPlanets[i].y);
        sh.sText(i + 1, QString::fromLatin1(kPlanets[i].name));
    }
    auto* brimletPage = new QPushButton(QStringLiteral("Properties..."), brimletBox);
    bl->addWidget(frame);
    bl->addWidget(brimletPage);
    QObject::connect(brimletPage, &QPushButton::clicked, &window,
                     [&] { showPage(BrimletProxy::pageProgId, brimletSite, &window); });
    grid->addWidget(brimletBox, 1, 0);

    // The signals fire only on change, so the first answer and list are filled here before the
    // window is shown.
    refreshHoliday();
    window.show();
    const int rc = app.exec();
    // Subclassing is switched off after the event loop ends, while sh and the galaxy widget still
    // exist.
    sh.SubclassingOff();
    return rc;
}
