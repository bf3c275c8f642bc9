// Shows Corvisk with ten sample series, its legend and its navigation buttons, so
// that zooming and scrolling can be tried by hand.
//
//   corvisk_example                     a window to try
//   corvisk_example --ordinal           the x axis with numbered texts instead of dates
//   corvisk_example --screenshot F.png  saves a picture of the window and ends
#include "controls/corvisk/CorviskProxy.h"
#include "platform/com/registry.h"
#include "platform/vb/guard.h"
#include "platform/vb/runtime.h"

#include <QApplication>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <cmath>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int shot = static_cast<int>(args.indexOf(QStringLiteral("--screenshot")));
    const QString shotFile = shot > 0 ? args.value(shot + 1) : QString();

    QWidget window;
    window.setWindowTitle(QStringLiteral("Corvisk"));
    window.resize(960, 560);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);

    std::shared_ptr<com::ControlSite> site;
    const bool ok = vb::Guard([&] {
        site = com::CreateControl(corvisk::kProgId, &window);
        layout->addWidget(site->widget());
        corvisk::CorviskProxy cv(site);
        cv.bNavigation(true);
        cv.bLegend(true);
        if (args.contains(QStringLiteral("--ordinal")))
            cv.bTimeAxle(false);
        cv.lNumberValues(100);
        const double pi = std::acos(-1.0);
        for (int s = 0; s < 10; ++s) {
            vb::VariantArray a(vb::vbDouble, {{0, 99}});
            for (int i = 0; i < 100; ++i) {
                const double x = i / 100.0;
                a.set({i}, 10.0 * s + 8.0 * std::sin(2 * pi * (x * (1 + s % 3) + s / 10.0)) + 6.0 * x);
            }
            cv.SetSeries(s, vb::Variant(a));
            cv.SetLegendLabel(s, QStringLiteral("Series %1").arg(s + 1));
        }
        cv.DetermineInfoLine(0, 4, true);
        cv.DetermineInfoLine(0, 16, true);
    });
    if (!ok)
        return 1;
    window.show();

    if (!shotFile.isEmpty()) {
        QTimer::singleShot(300, &window, [&] {
            window.grab().save(shotFile);
            app.quit();
        });
    }
    return app.exec();
}
