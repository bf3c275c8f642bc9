#include "game/startup/modMain.h"

#include <QMainWindow>

namespace modMain {

void main() {
    static QMainWindow* window = nullptr;
    if (!window) {
        window = new QMainWindow;
        window->setWindowTitle(QStringLiteral("Zarnith"));
    }
    window->show();
}

} // namespace modMain
