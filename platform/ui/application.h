#pragma once
// The application object of the program and of its tests. It knows which objects are
// handling an event at any moment, so that a window is never destroyed under one of
// its own running handlers: a click that ends the turn may close the very screen it
// came from, and the computer's turn, run inside that click, may close and reopen a
// screen hundreds of times.
#include "platform/export.h"

#include <QApplication>

namespace ui {

class PLATFORM_API Application : public QApplication {
public:
    Application(int& argc, char** argv);
    ~Application() override;
    bool notify(QObject* receiver, QEvent* event) override;
};

// True while an event of `object` or of one of its children is being handled.
PLATFORM_API bool IsHandlingEvent(const QObject* object);

// Destroys `object` with its children: at once when none of their events is being
// handled, else as soon as the last of those handlers (and the event delivery that
// called it) has returned. Without a ui::Application it is left to deleteLater.
PLATFORM_API void DestroyOutsideHandlers(QObject* object);

// Lets the windows repaint what changed and what the window system uncovered, while a
// long command runs: user input waits until the command is done, timers wait, and a
// window's close box does nothing meanwhile, so no handler of the game re-enters it.
PLATFORM_API void RepaintWindows();

// While one lives, the input the player gives is dropped: mouse buttons, moves and
// wheel, keys, shortcuts and so menu choices. The computer's turn runs inside one, so
// that what the player clicks or types while the computer plays is not handled once
// the next player's turn has begun. Windows still repaint, move and resize, and a
// modal window opened meanwhile (a message box) takes its input as usual.
//
// When the last one ends, the input that the window system held back meanwhile is
// taken and dropped too. A close box does nothing meanwhile, as while the windows
// repaint.
class PLATFORM_API DropUserInput {
public:
    DropUserInput();
    ~DropUserInput();
    DropUserInput(const DropUserInput&) = delete;
    DropUserInput& operator=(const DropUserInput&) = delete;

private:
    bool active_ = false;
};

} // namespace ui
