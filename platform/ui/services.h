#pragma once
// The desktop services the program and the controls ask of the platform: message
// boxes, waits, the folder browser, starting another program, ending the application.
// The Qt implementation is installed by default; tests install a Recorder, which
// keeps what was asked and answers at once.
#include "platform/export.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

namespace ui {

// MsgBox buttons and icon style (combined by adding).
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton2 = 256,
    vbApplicationModal = 0,
    vbSystemModal = 4096,
};
// MsgBox answers.
enum MsgBoxResult : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7
};

class PLATFORM_API Services {
public:
    virtual ~Services() = default;
    virtual int msgBox(const QString& prompt, int buttons, const QString& title) = 0;
    virtual void sleep(int milliseconds) = 0;
    // The chosen folder's full path, or an empty string when cancelled. The start
    // folder and the answer are names as the system gives them; the program asks
    // through BrowseForFolder.
    virtual QString browseForFolder(const QString& prompt, const QString& startFolder) = 0;
    // Opens a document or starts a program; False when it could not.
    virtual bool startProgram(const QString& pathOrUrl) = 0;
    // Ends the program at once, as its End statement: open files are closed, nothing
    // else runs.
    virtual void exitApplication(int code) = 0;
};

PLATFORM_API Services& services();
// Installs other services (a Recorder in tests); nullptr restores the Qt ones.
PLATFORM_API void setServices(Services* s);

// The application's title, used as a message box's title when none is given.
PLATFORM_API void setAppTitle(const QString& title);
PLATFORM_API QString appTitle();

PLATFORM_API int MsgBox(const QString& prompt, int buttons = vbOKOnly, const QString& title = {});
// The folder browser as the program asks it: the start folder and the chosen folder
// are paths as the program spells them (vb::ProgramPath), so that a "\" in the name
// of the chosen folder stays a letter of it when the program adds "\main.qz". Empty
// when cancelled.
PLATFORM_API QString BrowseForFolder(const QString& prompt, const QString& startFolder);

// Answers at once and keeps every request. Answers are taken from a queue; when it
// is empty a message box answers with its first button (OK, Abort, Yes or Retry).
class PLATFORM_API Recorder : public Services {
public:
    struct Box {
        QString prompt;
        int buttons;
        QString title;
    };
    Recorder();
    ~Recorder() override;

    int msgBox(const QString& prompt, int buttons, const QString& title) override;
    void sleep(int milliseconds) override;
    QString browseForFolder(const QString& prompt, const QString& startFolder) override;
    bool startProgram(const QString& pathOrUrl) override;
    void exitApplication(int code) override;

    std::vector<Box> boxes;
    std::deque<int> answers;
    std::vector<int> sleeps;
    std::vector<QString> folderPrompts;
    std::deque<QString> folders;
    QStringList started;
    bool startSucceeds = true;
    std::vector<int> exits;
    // Called for each message box before it answers (a test can act on the dialog).
    std::function<void(const Box&)> onBox;

private:
    Services* previous_;
};

} // namespace ui
