/*
 * Runs modMain::main under vb::Guard, returns 1 if it fails, then enters the event loop.
 */
#include "game/startup/modMain.h"
#include "platform/ui/application.h"
#include "platform/vb/guard.h"

int main(int argc, char** argv) {
    ui::Application app(argc, argv);
    if (!vb::Guard([] { modMain::main(); }))
        return 1;
    return QApplication::exec();
}
