#pragma once
// frmChoice: the small dialog in which the player picks one entry of a list. The
// caller sets the caption, fills lstChoice and shows it modal; OK on a selected entry
// raises Choice with the entry's number (from 1) before the dialog hides. Each user
// holds an instance of its own and handles its Choice; frmChoice is the program's
// shared instance.
#include "game/screens/main/form.h"
#include "platform/vb/types.h"

#include <QString>
#include <functional>

class QListWidget;
class QPushButton;

class frmChoiceForm : public forms::Form {
public:
    // True from the moment the dialog is shown until OK accepts an entry.
    bool bCancel = true;
    // The event Choice(iNummer): the handler of the instance's holder.
    std::function<void(vb::Integer iNummer)> Choice;

    // The caption ("Form1" when the dialog is loaded).
    QString Caption();
    void setCaption(const QString& caption);

    // The list of entries (loads the dialog).
    QListWidget* lstChoice();
    QPushButton* cmdOk();
    QPushButton* cmdCancel();

    void cmdOk_Click();
    void cmdCancel_Click();

protected:
    QWidget* createWidget() override;
};

inline forms::DefaultInstance<frmChoiceForm> frmChoice;
