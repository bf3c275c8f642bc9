#pragma once
// frmAbout: the About box ("About Zarnith 7"): the program's name and version beside
// a small animation, a button to the maker's web page and "Ready".
#include "game/screens/main/form.h"
#include "game/startup/stdPicture.h"

#include <QPointer>
#include <array>

class QLabel;
class QPushButton;
class QTextEdit;
class QTimer;

class frmAboutForm : public forms::Form {
public:
    // The maker's web address: the button's caption and the page it opens.
    static QString MakerAddress();

    void tmr_Timer();
    void cmd_Click();
    void cmdMarvendi_Click();

    // The number (1 to 8) of the frame shown, and the controls (load the form).
    int FrameCounter() const { return frame_; }
    QLabel* img();
    QTextEdit* Text1();
    QTimer* tmr();
    QPushButton* cmd();
    QPushButton* cmdMarvendi();

protected:
    QWidget* createWidget() override;
    void formLoad() override;
    void formUnload() override;

private:
    void showFrame();
    std::array<StdPicturePtr, 8> frames_{};
    int frame_ = 1;
};

inline forms::DefaultInstance<frmAboutForm> frmAbout;
