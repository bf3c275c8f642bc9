/*
 * Provides the printers behind printers(). QtPrinters opens a QtDocument on a system printer.
 * PdfPrinters, used by tests, opens a RecordingDocument: it wraps a QtDocument that writes a PDF
 * and logs each picture into a Job. g_printers holds whatever setPrinters or a PdfPrinters
 * installed. A PdfPrinters restores the previous printers when destroyed, so nested instances must
 * be destroyed in reverse order of creation.
 */
#include "platform/capture/printers.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace capture {

namespace {

// A document on a QPrinter; the painter is opened on the first picture.
class QtDocument : public PrintDocument {
public:
    explicit QtDocument(std::unique_ptr<QPrinter> printer) : printer_(std::move(printer)) {}
    // The destructor ends the document, so a document dropped without end() is still finished.
    // done_ keeps a second end() from doing anything.
    ~QtDocument() override { end(); }

    QSizeF pageTwips() const override {
        const QSizeF pt = printer_->pageLayout().paintRect(QPageLayout::Point).size();
        // The paint rectangle is read in points, and 20 twips make a point, so 72 points (one
        // inch) give 1440 twips.
        return pt * 20.0;
    }
    void paintPicture(const QImage& image, const QRectF& twips) override {
        // The painter begins on the first picture. If it cannot begin on the printer, the picture
        // is dropped without any error.
        if (!painter_.isActive() && !painter_.begin(printer_.get()))
            return;
        // This gives device pixels per twip. At a resolution of 1200, a rectangle starting at 1440
        // twips starts at device pixel 1200.
        const double perTwip = printer_->resolution() / 1440.0;
        const QRectF target(twips.x() * perTwip, twips.y() * perTwip, twips.width() * perTwip,
                            twips.height() * perTwip);
        painter_.drawImage(target, image);
    }
    void end() override {
        if (done_)
            return;
        done_ = true;
        if (!painter_.isActive())
            painter_.begin(printer_.get()); // an empty page still makes a document
        painter_.end();
    }
    QPrinter& printer() { return *printer_; }

private:
    std::unique_ptr<QPrinter> printer_;
    QPainter painter_;
    bool done_ = false;
};

QPageLayout::Orientation qtOrientation(int orientation) {
    return orientation == OrientationLandscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

class QtPrinters : public Printers {
public:
    QStringList deviceNames() override { return QPrinterInfo::availablePrinterNames(); }
    QString defaultName() override { return QPrinterInfo::defaultPrinterName(); }
    std::unique_ptr<PrintDocument> begin(const QString& deviceName, int orientation) override {
        const QPrinterInfo info = QPrinterInfo::printerInfo(deviceName);
        // An unknown device name yields no document.
        if (info.isNull())
            return nullptr;
        auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        printer->setPageOrientation(qtOrientation(orientation));
        return std::make_unique<QtDocument>(std::move(printer));
    }
};

// Stays null while the Qt printers are in force.
Printers* g_printers = nullptr;

// Records what a PdfPrinters document printed.
class RecordingDocument : public PrintDocument {
public:
    RecordingDocument(std::unique_ptr<QPrinter> printer, PdfPrinters& owner, size_t job)
        : doc_(std::move(printer)), owner_(owner), job_(job) {}
    QSizeF pageTwips() const override { return doc_.pageTwips(); }
    void paintPicture(const QImage& image, const QRectF& twips) override {
        doc_.paintPicture(image, twips);
        // The job is reached through an index, not a reference, because later begin calls
        // push_back into jobs and may move the Job elements.
        owner_.jobs[job_].pictures.push_back(twips);
        owner_.jobs[job_].pictureSizes.push_back(image.size());
    }
    void end() override {
        doc_.end();
        owner_.jobs[job_].ended = true;
    }

private:
    QtDocument doc_;
    PdfPrinters& owner_;
    size_t job_;
};

} // namespace

Printers& printers() {
    static QtPrinters qt;
    return g_printers ? *g_printers : qt;
}

void setPrinters(Printers* p) {
    g_printers = p;
}

CurrentPrinter& currentPrinter() {
    static CurrentPrinter current;
    return current;
}

PdfPrinters::PdfPrinters(QStringList names, QString folder)
    : names_(std::move(names)), folder_(std::move(folder)), previous_(g_printers),
      savedCurrent_(currentPrinter()) {
    g_printers = this;
}

PdfPrinters::~PdfPrinters() {
    g_printers = previous_;
    currentPrinter() = savedCurrent_;
}

std::unique_ptr<PrintDocument> PdfPrinters::begin(const QString& deviceName, int orientation) {
    // Only the names given to the constructor count as printers.
    if (!names_.contains(deviceName))
        return nullptr;
    const QString file =
        QStringLiteral("%1/%2-%3.pdf").arg(folder_, deviceName).arg(static_cast<int>(jobs.size()) + 1);
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(file);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageOrientation(qtOrientation(orientation));
    printer->setDocName(deviceName);
    jobs.push_back({deviceName, file, orientation, {}, {}, {}, false});
    auto doc = std::make_unique<RecordingDocument>(std::move(printer), *this, jobs.size() - 1);
    // The page size is read back only after the printer is set up, so pageTwips reflects A4 in the
    // chosen orientation.
    jobs.back().pageTwips = doc->pageTwips();
    return doc;
}

} // namespace capture
