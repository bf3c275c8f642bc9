#pragma once
// The platform's printers: their device names in order, the default one, and
// the current printer with its orientation. A document prints pictures on one
// printer; its page and positions are in twips (1440 to the inch), as hosts
// measure a page.
//
// The Qt printers are installed by default; tests install PdfPrinters, which
// offers printers of chosen names that write each document into a PDF file and
// keeps what was printed.
#include "platform/export.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace capture {

enum Orientation : int { OrientationPortrait = 1, OrientationLandscape = 2 };

class PLATFORM_API PrintDocument {
public:
    virtual ~PrintDocument() = default;
    // The printable page in twips (the printer's scale width and height).
    virtual QSizeF pageTwips() const = 0;
    virtual void paintPicture(const QImage& image, const QRectF& twips) = 0;
    // Ends the document and sends it to the printer.
    virtual void end() = 0;
};

class PLATFORM_API Printers {
public:
    virtual ~Printers() = default;
    virtual QStringList deviceNames() = 0;
    virtual QString defaultName() = 0;
    // A new document on the named printer, or null when there is no such printer.
    virtual std::unique_ptr<PrintDocument> begin(const QString& deviceName, int orientation) = 0;
};

PLATFORM_API Printers& printers();
// Installs other printers; nullptr restores the Qt ones.
PLATFORM_API void setPrinters(Printers* p);

// The current printer: its device name (empty: the default printer) and
// orientation.
struct CurrentPrinter {
    QString deviceName;
    int orientation = OrientationPortrait;
};
PLATFORM_API CurrentPrinter& currentPrinter();

// Printers for tests: each name is a printer of A4 paper that writes its
// documents as PDF files into a folder. Installs itself on construction,
// restores the previous printers and the current printer when destroyed.
class PLATFORM_API PdfPrinters : public Printers {
public:
    struct Job {
        QString printer;
        QString file;
        int orientation;
        QSizeF pageTwips;
        std::vector<QRectF> pictures;    // twips
        std::vector<QSize> pictureSizes; // pixels
        bool ended = false;
    };
    PdfPrinters(QStringList names, QString folder);
    ~PdfPrinters() override;
    QStringList deviceNames() override { return names_; }
    QString defaultName() override { return names_.value(0); }
    std::unique_ptr<PrintDocument> begin(const QString& deviceName, int orientation) override;

    std::vector<Job> jobs;

private:
    QStringList names_;
    QString folder_;
    Printers* previous_;
    CurrentPrinter savedCurrent_;
};

} // namespace capture
