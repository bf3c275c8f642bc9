#pragma once
// frmMDI: the main window, a multi-document frame holding the game's screens. Its
// caption shows the round and the current colour's money.
#include "game/screens/main/form.h"

#include <QMdiArea>
#include <QPointer>
#include <QString>

class QMainWindow;

class frmMDIForm : public forms::Form {
public:
    // The caption; the window shows it while loaded.
    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);

    // Rewrites the caption as its first 9 characters & " Round " & iRunde &
    // "| Trade: " & the current colour's money.
    void DisplayIRunde();

    QMainWindow* window();
    QMdiArea* mdiArea();

protected:
    QWidget* createWidget() override;

private:
    QString caption_ = QStringLiteral("Zarnith MDI");
    QPointer<QMdiArea> area_;
};

inline forms::DefaultInstance<frmMDIForm> frmMDI;
