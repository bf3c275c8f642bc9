/*
 * Provides the Qt implementation of the desktop services and the switch that decides which
 * implementation the free functions reach. MsgBox and BrowseForFolder call through services(),
 * which returns whatever g_current points at: the Qt object by default, or a Recorder while one
 * lives, because its constructor installs it and its destructor puts back the one it found. The Qt
 * message box splits the style value into an icon part and a button-set part, then maps the Qt
 * button that was pressed back to a MsgBox answer.
 */
#include "platform/ui/services.h"
#include "platform/files/seqfile.h"
#include "platform/ui/application.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QThread>
#include <QUrl>
#include <cstdio>
#include <cstdlib>

namespace ui {

namespace {

class QtServices : public Services {
public:
    int msgBox(const QString& prompt, int buttons, const QString& title) override {
        // Without a widget application no dialog can be shown, so the box answers as if its first
        // button were pressed.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return firstButton(buttons);
        QMessageBox box;
        box.setWindowTitle(title);
        box.setText(prompt);
        // The icon values sit in the bits under 0x70 and the button set in the low three bits. For
        // 292 (vbYesNo + vbQuestion + vbDefaultButton2), 292 & 0x70 is 32, a question icon, and
        // 292 & 7 is 4, Yes and No.
        switch (buttons & 0x70) {
        case vbCritical:
            box.setIcon(QMessageBox::Critical);
            break;
        case vbQuestion:
            box.setIcon(QMessageBox::Question);
            break;
        case vbExclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case vbInformation:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            break;
        }
        struct B {
            QMessageBox::StandardButton qt;
            int answer;
        };
        // The buttons are listed in the order the style names them, and vbDefaultButton2 indexes
        // this order below.
        std::vector<B> list;
        switch (buttons & 7) {
        case vbOKCancel:
            list = {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}};
            break;
        case vbAbortRetryIgnore:
            list = {{QMessageBox::Abort, vbAbort},
                    {QMessageBox::Retry, vbRetry},
                    {QMessageBox::Ignore, vbIgnore}};
            break;
        case vbYesNoCancel:
            list = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
            break;
        case vbYesNo:
            list = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}};
            break;
        case vbRetryCancel:
            list = {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}};
            break;
        default:
            list = {{QMessageBox::Ok, vbOK}};
            break;
        }
        QMessageBox::StandardButtons all;
        for (const B& b : list)
            all |= b.qt;
        box.setStandardButtons(all);
        // vbDefaultButton2 picks the second button only when there are two or more, so a lone OK
        // stays the default; for 292, def is 1 and No becomes the default.
        const size_t def = (buttons & vbDefaultButton2) && list.size() > 1 ? 1 : 0;
        box.setDefaultButton(list[def].qt);
        const int r = box.exec();
        for (const B& b : list)
            if (r == b.qt)
                return b.answer;
        // When exec returned none of the listed buttons, an OK-only box still answers OK and any
        // other set answers Cancel.
        return (buttons & 7) == vbOKOnly ? vbOK : vbCancel;
    }
    void sleep(int milliseconds) override {
        // The pause shows what came before it.
        RepaintWindows();
        // A zero or negative wait only repaints.
        if (milliseconds > 0)
            QThread::msleep(static_cast<unsigned long>(milliseconds));
    }
    QString browseForFolder(const QString& prompt, const QString& startFolder) override {
        return QFileDialog::getExistingDirectory(nullptr, prompt, startFolder);
    }
    bool startProgram(const QString& pathOrUrl) override {
        // Text containing a scheme separator is opened as a URL; anything else, such as a plain
        // path, is opened as a local file.
        const QUrl url =
            pathOrUrl.contains(QLatin1String("://")) ? QUrl(pathOrUrl) : QUrl::fromLocalFile(pathOrUrl);
        return QDesktopServices::openUrl(url);
    }
    // The program's End: the open files are closed, then the process stops at once.
    // No object's terminate code and no destructor of a static runs: they would find
    // the application's windows and libraries half torn down.
    void exitApplication(int code) override {
        try {
            // A failure while closing files is swallowed, so the process still ends with the given
            // code.
            vb::CloseAll();
        } catch (...) {
        }
        // _Exit runs no atexit handlers and need not flush stdio, so buffered output is written
        // out first.
        std::fflush(nullptr);
        std::_Exit(code);
    }
    // Gives the same answer a Recorder gives when its queue is empty.
    static int firstButton(int buttons) {
        switch (buttons & 7) {
        case vbAbortRetryIgnore:
            return vbAbort;
        case vbYesNoCancel:
        case vbYesNo:
            return vbYes;
        case vbRetryCancel:
            return vbRetry;
        default:
            return vbOK;
        }
    }
};

QtServices g_qt;
// Every free function here goes through this pointer, and it never becomes null because
// setServices maps nullptr back to g_qt.
Services* g_current = &g_qt;
QString g_title = QStringLiteral("Zarnith");

} // namespace

Services& services() {
    return *g_current;
}
void setServices(Services* s) {
    g_current = s ? s : &g_qt;
}
void setAppTitle(const QString& title) {
    g_title = title;
}
QString appTitle() {
    return g_title;
}

int MsgBox(const QString& prompt, int buttons, const QString& title) {
    // An empty title is replaced before the services see it, so a Recorder records the title
    // actually shown.
    return services().msgBox(prompt, buttons, title.isEmpty() ? appTitle() : title);
}

QString BrowseForFolder(const QString& prompt, const QString& startFolder) {
    const QString folder = services().browseForFolder(prompt, vb::NativePath(startFolder));
    // A cancelled browse stays empty instead of being converted.
    return folder.isEmpty() ? folder : vb::ProgramPath(folder);
}

Recorder::Recorder() : previous_(g_current) {
    g_current = this;
}
Recorder::~Recorder() {
    // The recorder restores the previous services only while it is still the one installed, so a
    // later setServices call is not undone.
    if (g_current == this)
        g_current = previous_;
}

int Recorder::msgBox(const QString& prompt, int buttons, const QString& title) {
    boxes.push_back({prompt, buttons, title});
    if (onBox)
        onBox(boxes.back());
    // Queued answers are used in order whatever buttons were offered, and they are returned
    // unchecked.
    if (!answers.empty()) {
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    switch (buttons & 7) {
    case vbAbortRetryIgnore:
        return vbAbort;
    case vbYesNoCancel:
    case vbYesNo:
        return vbYes;
    case vbRetryCancel:
        return vbRetry;
    default:
        return vbOK;
    }
}
void Recorder::sleep(int milliseconds) {
    sleeps.push_back(milliseconds);
}
// The start folder is ignored; an empty queue answers as a cancelled browse.
QString Recorder::browseForFolder(const QString& prompt, const QString&) {
    folderPrompts.push_back(prompt);
    if (folders.empty())
        return {};
    QString f = folders.front();
    folders.pop_front();
    return f;
}
bool Recorder::startProgram(const QString& pathOrUrl) {
    started << pathOrUrl;
    return startSucceeds;
}
void Recorder::exitApplication(int code) {
    // This only records the code: the process keeps running, so code after the call still runs in
    // a test.
    exits.push_back(code);
}

} // namespace ui
