#pragma once
// Tavenne: keeps a copy of a two-dimensional matrix of numbers and shows it on
// request in a modal pop-up with a grid (the form frmMatrix, one per thread and
// shared by every instance). This is the control's core; the dispatch layer of the
// library forwards the host's calls here.
#include "platform/grid/flexgrid.h"
#include "platform/vb/array.h"

#include <QDialog>
#include <QVariant>
#include <QWidget>
#include <functional>

namespace tavenne {

using PropertyReader = std::function<QVariant(const QString& key, const QVariant& defaultValue)>;
using PropertyWriter =
    std::function<void(const QString& key, const QVariant& value, const QVariant& defaultValue)>;

// The argument of Assign as the core reads it: whether it holds an array, the bounds
// of a dimension and an element by two indexes. Bounds of a missing dimension and an
// element of an array that does not have exactly two dimensions raise run-time errors.
struct ArrayArgument {
    virtual ~ArrayArgument() = default;
    virtual bool isArray() const = 0;
    virtual int lowerBound(int dimension) const = 0;
    virtual int upperBound(int dimension) const = 0;
    virtual QVariant element(int i, int j) const = 0;
};

// The pop-up form with its grid fgrd; a double-click on the grid hides it.
class frmMatrix : public QDialog {
public:
    frmMatrix();
    grid::FlexGrid* fgrd;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

class Tavenne : public QWidget {
public:
    explicit Tavenne(QWidget* parent = nullptr);
    // Termination unloads the thread's pop-up form.
    ~Tavenne() override;

    std::function<void(const QString& key)> onPropertyChanged;

    void initProperties();
    void readProperties(const PropertyReader& read);
    void writeProperties(const PropertyWriter& write) const;

    void Show();
    void SetadMatrix(int lRow, int lColumn, double dData);
    double adMatrix(int lRow, int lColumn);
    int lTwipsWidth() const { return lTwipsWidth_; }
    void setLTwipsWidth(int lData);
    void Assign(const ArrayArgument& adMatrix);

    bool assigned() const { return bAssigned_; }
    // The thread's pop-up form, created on first use; nullptr while not loaded.
    static frmMatrix* loadedForm();
    static frmMatrix& form();
    static void unloadForm();

protected:
    // The control's face: a small grid.
    void paintEvent(QPaintEvent* event) override;

private:
    bool checkCell(int lRow, int lColumn, const QString& declaration);
    void shapeGrid();
    void applyWidth();

    vb::Array2<double> adValues_;
    int lRowLow_ = 0, lRowHigh_ = 0, lColumnLow_ = 0, lColumnHigh_ = 0;
    bool bAssigned_ = false;
    int lTwipsWidth_ = 750;
};

// The runtime's Double-to-String form: up to 15 significant digits, the user's
// decimal separator.
QString DoubleText(double d);

} // namespace tavenne
