/*
 * Builds a property page with a fixed layout: four labelled boxes for font size, the two text
 * colours and dRadius, plus a read-only help text. selectionChanged fills the boxes from the first
 * selected control, and applyChanges sends their texts back by property name. Edits set changed_
 * and notify onChanged. The two colour boxes open the colour dialog when they take focus, through
 * the event filter, and a flag keeps the dialog from reopening while focus stays in the box.
 */
#include "platform/com/pagewidgets.h"
#include "controls/support/brimlet/pbrimlet.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLabel>

namespace brimlet {

// Every line gets a CRLF pair after it, including the last; the constructor turns these into plain
// line feeds for the text box.
QString pBrimlet::explanatoryText() {
    const char* const lines[] = {
        "The values of sText(), Point and lAssignment()",
        "cannot be adjusted by the properties window,",
        "but must be programmed in the code,",
        "because the dimension of this variables cannot",
        "be known at design time. The dimension is produced by",
        "the method Generate() at runtime. This call can take",
        "place only in the code.",
        "",
        "The only adjustable characteristic beside the ones",
        "concerning the display format is dRadius:",
        "",
        " 280 [Twip] mean approximately a square centimeter ",
        " to meet the point, if the container should have",
        " the ScaleMode Twip.",
    };
    QString text;
    for (const char* line : lines)
        text += QString::fromLatin1(line) + QStringLiteral("\r\n");
    return text;
}

pBrimlet::pBrimlet(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Brimlet Properties Page"));
    resize(680, 330);
    auto* heading = com::PageLabel(this, QStringLiteral("Display format of the help texts:"), 8, 8, 260);
    heading->setObjectName(QStringLiteral("Label2"));
    com::PageBanner(this, QStringLiteral("Brimlet"), 190, 180);
    // Each row gives the member to fill, its object name, its caption and a shared vertical
    // position: the label sits at x 8 and the box at x 200 on that line.
    const struct {
        QLineEdit** box;
        const char* name;
        const char* caption;
        int y;
    } rows[] = {
        {&txtFontSize, "txtFontSize", "font size:", 36},
        {&txtFontForeColor, "txtFontForeColor", "foreground color of the texts:", 66},
        {&txtFontBackColor, "txtFontBackColor", "background color of the texts:", 96},
        {&txtfBreite, "txtfBreite", "dRadius:", 146},
    };
    for (const auto& r : rows) {
        com::PageLabel(this, QString::fromLatin1(r.caption), 8, r.y, 190);
        *r.box = new QLineEdit(this);
        (*r.box)->setObjectName(QString::fromLatin1(r.name));
        (*r.box)->setGeometry(200, r.y, 90, 22);
        // Any edit sets the flag and calls onChanged when it is set, whether it comes from typing,
        // from a setText in selectionChanged or from a colour pick.
        QObject::connect(*r.box, &QLineEdit::textChanged, this, [this] {
            changed_ = true;
            if (onChanged)
                onChanged();
        });
    }
    txtFontForeColor->installEventFilter(this);
    txtFontBackColor->installEventFilter(this);
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    // The text box shows the lines as they are, without wrapping them.
    Text1->setPlainText(explanatoryText().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setReadOnly(true);
    Text1->setGeometry(300, 36, 370, 260);
    com::PageLabel(this, QStringLiteral("Brimlet 7.0"), 8, 250, 200)->setObjectName(QStringLiteral("Label1"));
    com::PageLabel(this, QStringLiteral("zarnith.example/controls"), 8, 280, 240)
        ->setObjectName(QStringLiteral("Label3"));
}

void pBrimlet::selectionChanged(PropertyTarget& first) {
    txtFontBackColor->setText(first.get(QStringLiteral("lFontBackColor")).toString());
    txtFontForeColor->setText(first.get(QStringLiteral("lFontForeColor")).toString());
    txtFontSize->setText(first.get(QStringLiteral("lFontSize")).toString());
    txtfBreite->setText(first.get(QStringLiteral("dRadius")).toString());
    // Cleared last, because the four setText calls above fired textChanged and set the flag.
    changed_ = false;
}

void pBrimlet::applyChanges(PropertyTarget& first) {
    first.let(QStringLiteral("lFontBackColor"), txtFontBackColor->text());
    first.let(QStringLiteral("lFontForeColor"), txtFontForeColor->text());
    first.let(QStringLiteral("lFontSize"), txtFontSize->text());
    first.let(QStringLiteral("dRadius"), txtfBreite->text());
    // Each value goes over as the box's text; the control converts it itself.
    changed_ = false;
}

void pBrimlet::colorBoxFocusIn(QLineEdit* box) {
    // The dialog opens once per stay in the box: the flag stays set until focus leaves, so another
    // focus-in before then reuses the stored result instead of opening the dialog again.
    if (!bColorDialogShown_) {
        cmdlg.call(dialogs::CommonDialog::dispShowColor);
        bColorDialogShown_ = true;
        dialogCancelled_ = cmdlg.cancelled();
    }
    // A cancelled dialog leaves the box as it was.
    if (dialogCancelled_)
        return;
    const std::int32_t colour = cmdlg.getProperty(dialogs::CommonDialog::dispColor).toInt();
    (box == txtFontForeColor ? lForeColor : lBackColor) = colour;
    box->setText(QString::number(colour));
}

void pBrimlet::colorBoxFocusOut() {
    bColorDialogShown_ = false;
}

bool pBrimlet::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtFontForeColor || watched == txtFontBackColor) {
        // The focus going to the modal dialog and back is not leaving the box.
        const auto type = event->type();
        // Focus coming back when the dialog closes arrives with ActiveWindowFocusReason and is
        // passed on untouched, so it neither reopens the dialog nor clears the shown flag.
        if ((type == QEvent::FocusIn || type == QEvent::FocusOut) &&
            static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason)
            return QWidget::eventFilter(watched, event);
        if (event->type() == QEvent::FocusIn)
            colorBoxFocusIn(static_cast<QLineEdit*>(watched));
        else if (event->type() == QEvent::FocusOut)
            colorBoxFocusOut();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace brimlet
