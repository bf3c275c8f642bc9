#pragma once
// pQuillet: the property page of the number box. It edits four properties of the
// first selected control as text, reading and writing them by name.
#include <QLabel>
#include <QLineEdit>
#include <QVariant>
#include <QWidget>
#include <functional>

namespace quillet {

// The selected control as the page sees it: properties by name.
struct PropertyTarget {
    virtual ~PropertyTarget() = default;
    virtual QVariant get(const QString& name) = 0;
    virtual void let(const QString& name, const QVariant& value) = 0;
};

class pQuillet : public QWidget {
public:
    explicit pQuillet(QWidget* parent = nullptr);

    // The designer selected controls: fill the boxes from the first one.
    void selectionChanged(PropertyTarget& first);
    // Apply: write the four boxes to the first selected control, lValue last.
    void applyChanges(PropertyTarget& first);

    bool changed() const { return changed_; }
    void setChanged(bool c) { changed_ = c; }
    // Called when the page becomes changed (the designer offers to apply).
    std::function<void()> onChanged;

    QLineEdit* txtRollabstand;
    QLineEdit* txtMindestwert;
    QLineEdit* txtHoechstwert;
    QLineEdit* txtWert;

private:
    bool changed_ = false;
};

} // namespace quillet
