// The program as the executable runs it, on a program folder given as the first
// argument: start-up, one sound, then the end the second argument names ("end": the
// main window's end command, "close": the player closes the main window). Nothing of
// the game is released by hand, so the process ends the way the program does.
#include "game/rules/soundChoice.h"
#include "game/screens/main/frmMDI.h"
#include "game/startup/codes.h"
#include "game/startup/globals.h"
#include "game/startup/modMain.h"
#include "platform/files/seqfile.h"
#include "platform/ui/application.h"
#include "platform/vb/guard.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char** argv) {
    ui::Application app(argc, argv);
    if (argc != 3)
        return 2;
    vb::SetProgramFolder(QString::fromLocal8Bit(argv[1]));
    const QString how = QString::fromLocal8Bit(argv[2]);
    if (!vb::Guard([] { modMain::main(); }))
        return 1;
    QTimer::singleShot(0, [how] {
        vb::Guard([how] {
            vb::Integer sound = modMain::iSoundExplosion;
            vb::Integer here = 1000;
            modAnalysis::Sound(sound, here);
            if (how == QLatin1String("end"))
                frmMDI->menuItem(QStringLiteral("ende"))->trigger();
            else
                frmMDI->window()->close();
        });
    });
    return QApplication::exec();
}
