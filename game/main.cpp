#include "game/startup/modMain.h"
#include "platform/vb/guard.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (!vb::Guard([] { modMain::main(); }))
        return 1;
    return QApplication::exec();
}
