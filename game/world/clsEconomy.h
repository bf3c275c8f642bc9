#pragma once
// clsEconomy: every colour is also a company worth its running points. The class
// keeps the running points, their history over up to 100 months for the share
// chart, and the share register (owner 8 is the bank). Saved as "Economy.qz".
#include "platform/vb/array.h"
#include "platform/vb/types.h"

#include <QString>
#include <optional>

class clsEconomy {
public:
    // The owner (1 to 8) whose holdings the bank screen trades; not saved.
    vb::Integer iIndexBankLading;

    // Shares of company iIndexShares (1 to 7; 8 is accepted too) held by owner
    // iIndexOwner (1 to 8). A cell never written reads 0.
    void setISharesOwner(vb::Integer iIndexShares, vb::Integer iIndexOwner, vb::Integer vData);
    vb::Integer iSharesOwner(vb::Integer iIndexShares, vb::Integer iIndexOwner) const;
    // Whether a share cell was ever written (an unset cell is saved as an empty line).
    bool isShareCellSet(int iIndexShares, int iIndexOwner) const;

    // Running points of colour 1 to 7.
    void setDRunningTotalPoints(vb::Integer iIndex, double vData);
    double dRunningTotalPoints(vb::Integer iIndex) const;

    // Records one history month; the 101st month starts the history again at slot 1.
    void SetHistory();
    // A copy of colour iColorIndex's history, slots 1 to 100.
    vb::Array<double> vGetSingleHistory(vb::Integer iColorIndex) const;
    vb::Integer iHistoryPos() const { return iHistoryPos_; }

    // Writes / reads the saved-game file smFile (modMain::SavedFilePath). A read that
    // fails, also for a line after the last value, raises a run-time error whose
    // source names the file and the line.
    void Save(const QString& smFile) const;
    void load(const QString& smFile);
    // The lines of the file that hold colour p's running points and share cell (i, j).
    static int FileLineOfPoints(int p) { return 1 + 101 * p; }
    static int FileLineOfShare(int i, int j) { return 1 + 7 * 101 + 8 * (i - 1) + j; }

private:
    vb::Array2<std::optional<vb::Integer>> shares_{1, 8, 1, 8};
    vb::Array<double> points_{1, 7};
    vb::Array2<double> dHistory_{1, 100, 1, 7};
    vb::Integer iHistoryPos_;
};
