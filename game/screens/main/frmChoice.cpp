/*
 * Implements the list-choice dialog: createWidget builds a single-selection list with OK and
 * Cancel, an event filter sets bCancel on every show, OK passes the selected row as a number from
 * 1 to the Choice callback, and both buttons only hide the dialog, which ends a modal Show. After
 * the show, callers read bCancel to tell an accepted choice from Cancel or closing.
 */
#include "game/screens/main/frmChoice.h"
#include "game/startup/trace.h"
#include "platform/vb/guard.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kForm = QStringLiteral("frmChoice");

// Form_Activate: each showing starts without an accepted entry.
class ActivateFilter : public QObject {
public:
    ActivateFilter(QObject* parent, frmChoiceForm* form) : QObject(parent), form_(form) {}
    // Returns false so the show event still reaches the window.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Show)
            form_->bCancel = true;
        return false;
    }

private:
    frmChoiceForm* form_;
};

} // namespace

QString frmChoiceForm::Caption() {
    return widget()->windowTitle();
}

void frmChoiceForm::setCaption(const QString& caption) {
    widget()->setWindowTitle(caption);
}

QListWidget* frmChoiceForm::lstChoice() {
    return widget()->findChild<QListWidget*>(QStringLiteral("lstChoice"));
}

QPushButton* frmChoiceForm::cmdOk() {
    return widget()->findChild<QPushButton*>(QStringLiteral("cmdOk"));
}

QPushButton* frmChoiceForm::cmdCancel() {
    return widget()->findChild<QPushButton*>(QStringLiteral("cmdCancel"));
}

void frmChoiceForm::cmdOk_Click() {
    Trace(kForm, QStringLiteral("cmdOk_Click()"));
    QListWidget* list = lstChoice();
    const QList<QListWidgetItem*> selected = list->selectedItems();
    // With no entry selected OK does nothing and the dialog stays open.
    if (selected.isEmpty())
        return;
    const int index = list->row(selected.first());
    // bCancel is cleared before Choice runs, so the handler already sees an accepted choice.
    bCancel = false;
    // The list's row 0 is reported as 1.
    if (Choice)
        Choice(vb::Integer(index + 1));
    // Hiding rather than unloading keeps the list's entries and caption for the next show.
    Hide();
}

void frmChoiceForm::cmdCancel_Click() {
    Trace(kForm, QStringLiteral("cmdCancel_Click()"));
    Hide();
}

QWidget* frmChoiceForm::createWidget() {
    auto* w = new QWidget(nullptr, Qt::Dialog);
    w->setObjectName(kForm);
    w->setWindowTitle(QStringLiteral("Form1"));
    w->installEventFilter(new ActivateFilter(w, this));

    auto* list = new QListWidget(w);
    list->setObjectName(QStringLiteral("lstChoice"));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* ok = new QPushButton(QStringLiteral("OK"), w);
    ok->setObjectName(QStringLiteral("cmdOk"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), w);
    cancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(w);
    layout->addWidget(list);
    layout->addLayout(buttons);
    w->resize(300, 260);

    QObject::connect(ok, &QPushButton::clicked, w, [this] { vb::Guard([this] { cmdOk_Click(); }); });
    QObject::connect(cancel, &QPushButton::clicked, w, [this] { vb::Guard([this] { cmdCancel_Click(); }); });
    return w;
}
