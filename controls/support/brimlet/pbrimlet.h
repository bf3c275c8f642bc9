#pragma once
// pBrimlet: the property page of the pointer help. It edits the font size, the two
// colours (chosen with the colour dialog) and the catch radius of the first selected
// control, late-bound by name.
#include "platform/dialogs/colordialog.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVariant>
#include <QWidget>
#include <functional>

namespace brimlet {

// The selected control as the page sees it: properties by name. let() hands the
// text over; the control converts it (and may raise a type mismatch).
struct PropertyTarget {
    virtual ~PropertyTarget() = default;
    virtual QVariant get(const QString& name) = 0;
    virtual void let(const QString& name, const QVariant& value) = 0;
};

class pBrimlet : public QWidget {
public:
    explicit pBrimlet(QWidget* parent = nullptr);

    static QString explanatoryText();

    void selectionChanged(PropertyTarget& first);
    void applyChanges(PropertyTarget& first);
    bool changed() const { return changed_; }
    std::function<void()> onChanged;

    // The colour boxes' focus handlers (the event filter calls them).
    void colorBoxFocusIn(QLineEdit* box);
    void colorBoxFocusOut();

    QLineEdit* txtFontSize;
    QLineEdit* txtFontForeColor;
    QLineEdit* txtFontBackColor;
    QLineEdit* txtfBreite;
    QPlainTextEdit* Text1;
    dialogs::CommonDialog cmdlg;
    std::int32_t lForeColor = 0;
    std::int32_t lBackColor = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool changed_ = false;
    bool bColorDialogShown_ = false;
    bool dialogCancelled_ = false;
};

} // namespace brimlet
