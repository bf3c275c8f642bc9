/*
 * Builds the About dialog: a picture box animated through eight loaded bitmaps, a read-only text
 * box sized to its unwrapped lines, a button for the maker's web address and a Ready button.
 * createWidget makes the controls and wires their signals; formLoad then loads the frames and
 * starts the one-second timer, whose ticks step frame_ from 1 to 8 and round again; formUnload
 * stops the timer and drops the pictures. The accessors find controls by the object names set in
 * createWidget, so the two must match.
 */
#include "game/screens/main/frmAbout.h"
#include "game/screens/main/frmMDI.h"
#include "game/startup/trace.h"
#include "platform/files/seqfile.h"
#include "platform/ui/services.h"
#include "platform/vb/guard.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {
const QString kForm = QStringLiteral("frmAbout");
}

QString frmAboutForm::MakerAddress() {
    return QStringLiteral("https://www.marvendi.example/zarnith");
}

// Each accessor calls widget(), which builds and loads the form on first use, then finds the child
// by object name; findChild gives null when no child has that name.
QLabel* frmAboutForm::img() {
    return widget()->findChild<QLabel*>(QStringLiteral("img"));
}
QTextEdit* frmAboutForm::Text1() {
    return widget()->findChild<QTextEdit*>(QStringLiteral("Text1"));
}
QTimer* frmAboutForm::tmr() {
    return widget()->findChild<QTimer*>(QStringLiteral("tmr"));
}
QPushButton* frmAboutForm::cmd() {
    return widget()->findChild<QPushButton*>(QStringLiteral("cmd"));
}
QPushButton* frmAboutForm::cmdMarvendi() {
    return widget()->findChild<QPushButton*>(QStringLiteral("cmdMarvendi"));
}

QWidget* frmAboutForm::createWidget() {
    auto* w = new QWidget(nullptr, Qt::Dialog);
    w->setObjectName(kForm);
    w->setWindowTitle(QStringLiteral("About Zarnith 7"));

    auto* picture = new QLabel(w);
    picture->setObjectName(QStringLiteral("img"));
    picture->setMinimumSize(120, 120);
    picture->setAlignment(Qt::AlignCenter);
    auto* text = new QTextEdit(w);
    text->setObjectName(QStringLiteral("Text1"));
    text->setReadOnly(true);
    text->setPlainText(QStringLiteral("Zarnith 7 Version 0.1\n"
                                      "A turn-based game of space, trade and settlement.\n"
                                      "Developed for Linux desktops with C++ and Qt.\n"
                                      "Made by Marvendi."));
    auto* site = new QPushButton(MakerAddress(), w);
    site->setObjectName(QStringLiteral("cmdMarvendi"));
    auto* ready = new QPushButton(QStringLiteral("Ready"), w);
    ready->setObjectName(QStringLiteral("cmd"));
    ready->setDefault(true);
    auto* timer = new QTimer(w);
    timer->setObjectName(QStringLiteral("tmr"));
    timer->setInterval(1000);

    // Every line of the text and the whole web address are shown as they are: the text
    // box is wide and high enough for its lines, which are never wrapped.
    text->setLineWrapMode(QTextEdit::NoWrap);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QFontMetrics fm(text->font());
    const QStringList lines = text->toPlainText().split(u'\n');
    int widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, fm.horizontalAdvance(line));
    // Room for the document margin and the frame on both sides; the width also leaves room for a
    // vertical scroll bar. Example: four text lines give a height of five line spacings plus these
    // margins, one line spare.
    const int margins = 2 * int(text->document()->documentMargin()) + 2 * text->frameWidth();
    text->setMinimumSize(widest + margins + text->verticalScrollBar()->sizeHint().width(),
                         int(lines.size() + 1) * fm.lineSpacing() + margins);
    // Two average characters of extra width around the caption keep the whole address visible in
    // the button.
    site->setMinimumWidth(site->sizeHint().width() + site->fontMetrics().averageCharWidth() * 2);

    auto* top = new QHBoxLayout;
    top->addWidget(picture);
    top->addWidget(text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(site);
    buttons->addStretch();
    buttons->addWidget(ready);
    auto* layout = new QVBoxLayout(w);
    layout->addLayout(top);
    layout->addLayout(buttons);
    w->resize(w->sizeHint());

    // Each handler runs inside vb::Guard; because w is the context object, Qt drops these
    // connections when the window is destroyed.
    QObject::connect(timer, &QTimer::timeout, w, [this] { vb::Guard([this] { tmr_Timer(); }); });
    QObject::connect(ready, &QPushButton::clicked, w, [this] { vb::Guard([this] { cmd_Click(); }); });
    QObject::connect(site, &QPushButton::clicked, w, [this] { vb::Guard([this] { cmdMarvendi_Click(); }); });

    // Shown in the main window when it is there.
    if (frmMDI.exists() && frmMDI->isLoaded()) {
        // The dialog flag is cleared so the widget can sit inside an MDI sub-window instead of
        // being a window of its own.
        w->setWindowFlags(Qt::Widget);
        QMdiSubWindow* sub = frmMDI->mdiArea()->addSubWindow(w);
        sub->setObjectName(QStringLiteral("frmAboutWindow"));
        sub->setWindowTitle(w->windowTitle());
        sub->resize(sub->sizeHint());
        // Returning the sub-window makes it the form's widget, so Form::frame, Hide and Unload act
        // on the sub-window.
        return sub;
    }
    return w;
}

void frmAboutForm::formLoad() {
    Trace(kForm, QStringLiteral("Form_Load()"));
    // The eight slots play files 1 to 5 and back through 4, 3 and 2, so the animation swings back
    // and forth without showing an end frame twice in a row.
    static const int order[8] = {1, 2, 3, 4, 5, 4, 3, 2};
    // A missing frame leaves its place empty; the box works without the animation.
    for (int i = 0; i < 8; ++i) {
        const QString path = vb::ProgramFolder() + QStringLiteral("\\ueber_%1.bmp").arg(order[i]);
        try {
            frames_[static_cast<size_t>(i)] = LoadPicture(path);
        } catch (...) {
            frames_[static_cast<size_t>(i)].reset();
        }
    }
    frame_ = 1;
    showFrame();
    tmr()->start();
}

void frmAboutForm::formUnload() {
    Trace(kForm, QStringLiteral("Form_Unload(Cancel As Integer)"));
    tmr()->stop();
    frames_ = {};
}

void frmAboutForm::showFrame() {
    // frame_ runs from 1 to 8, so frame_ - 1 indexes the array; a slot left empty by a failed load
    // clears the picture rather than keeping the previous frame.
    const StdPicturePtr& p = frames_[static_cast<size_t>(frame_ - 1)];
    if (p)
        img()->setPixmap(QPixmap::fromImage(p->image()));
    else
        img()->clear();
}

void frmAboutForm::tmr_Timer() {
    frame_ += 1;
    // After frame 8 the count wraps: 8 becomes 9, which is set back to 1.
    if (frame_ == 9)
        frame_ = 1;
    showFrame();
}

void frmAboutForm::cmd_Click() {
    Trace(kForm, QStringLiteral("cmd_Click()"));
    // Closing is an unload, so formUnload stops the timer and the next show loads the frames
    // again.
    Unload();
}

void frmAboutForm::cmdMarvendi_Click() {
    Trace(kForm, QStringLiteral("cmdMarvendi_Click()"));
    // The desktop's web browser opens the page.
    if (!ui::services().startProgram(MakerAddress()))
        ui::MsgBox(QStringLiteral("I could not find a suitable browser.") + QStringLiteral("\r\n") +
                       QStringLiteral("Please visit ") + MakerAddress() + QStringLiteral(" yourself."),
                   ui::vbInformation + ui::vbOKOnly);
}
