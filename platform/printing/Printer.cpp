/*
 * Runs print jobs on top of the shared drawing surface. Asking for painter() is what starts a job,
 * so drawing, newPage() and beginJob() all go through it, and jobRunning() tells whether it
 * worked. QtPrinter's job lives as long as its painter; RecordingPrinter has only a flag and never
 * paints. Ending a job puts the page number and the position back for the next one.
 */
#include "platform/printing/Printer.h"

#include <QDateTime>
#include <QDir>
#include <QPainter>
#include <QPageSize>
#include <cmath>

#include "platform/printing/RecorderSurface.h"

namespace zbt::printing {

void Printer::newPage() {
  logOperation(Operation::of(Operation::Kind::NewPage));
  // A page that nothing was drawn on is still a page of the job.
  if (!jobRunning()) painter();
  // Tested again because painter() may have failed to start the job. The page number and position
  // advance either way.
  if (jobRunning()) ejectPage();
  advancePage();
  currentX = 0;
  currentY = 0;
}

bool Printer::beginJob() {
  if (!jobRunning()) painter();
  return jobRunning();
}

// Without a running job nothing is finished or counted, but the call is still logged and the page
// number returns to 1.
void Printer::endDoc() {
  logOperation(Operation::of(Operation::Kind::EndDoc));
  if (jobRunning()) {
    finishJob();
    ++jobsEnded_;
  }
  resetPage();
  currentX = 0;
  currentY = 0;
}

// ---- QtPrinter

QtPrinter::QtPrinter(const QString& name, const QString& pdfFolder)
    : name_(name), pdfFolder_(pdfFolder), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  if (pdfFolder_.isEmpty()) {
    printer_->setPrinterName(name);
  } else {
    printer_->setOutputFormat(QPrinter::PdfFormat);
  }
  // The full page puts the origin at the paper's corner instead of at the printer's margins.
  printer_->setFullPage(true);
  printer_->setPageSize(QPageSize(QPageSize::A4));
  printer_->setPageOrientation(QPageLayout::Portrait);
}

QtPrinter::~QtPrinter() {
  // A job still open is closed here while printer_ exists, without being added to jobsEnded().
  if (painter_) painter_->end();
}

double QtPrinter::width() const {
  return printer_->pageLayout().fullRect(QPageLayout::Millimeter).width() * kTwipsPerInch / 25.4;
}

double QtPrinter::height() const {
  return printer_->pageLayout().fullRect(QPageLayout::Millimeter).height() * kTwipsPerInch / 25.4;
}

void QtPrinter::setPaper(double widthTwips, double heightTwips) {
  // The page size is given upright and the orientation turns it. For 16838 by 11906 twips, w is
  // 11906 (210 mm) and h is 16838 (297 mm), set as landscape.
  const bool landscape = widthTwips > heightTwips;
  const double w = landscape ? heightTwips : widthTwips;
  const double h = landscape ? widthTwips : heightTwips;
  printer_->setPageSize(
      QPageSize(QSizeF(w * 25.4 / kTwipsPerInch, h * 25.4 / kTwipsPerInch), QPageSize::Millimeter, QString(),
                QPageSize::FuzzyMatch));
  printer_->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  printer_->setFullPage(true);
}

// Builds a file name from the document name and the current time. Forbidden and control characters
// become underscores, so "a/b" gives "a_b"; an empty name or one starting with a dot becomes
// "Documento". If the file exists, " (2)", " (3)" and so on are tried.
QString QtPrinter::nextPdfFile() const {
  QString base = docName();
  static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
  for (QChar& c : base) {
    if (forbidden.contains(c) || c.unicode() < 32) c = QLatin1Char('_');
  }
  base = base.trimmed();
  if (base.isEmpty() || base.startsWith(QLatin1Char('.'))) base = QStringLiteral("Documento");
  const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  QDir dir(pdfFolder_);
  QString file = dir.filePath(base + QLatin1Char(' ') + stamp + QStringLiteral(".pdf"));
  for (int n = 2; QFile::exists(file); ++n) {
    file = dir.filePath(base + QLatin1Char(' ') + stamp + QStringLiteral(" (%1).pdf").arg(n));
  }
  return file;
}

QPainter* QtPrinter::painter() {
  if (!painter_) {
    // File, document name and copy count must be set before begin(), which opens the job with
    // them.
    if (!pdfFolder_.isEmpty()) {
      QDir().mkpath(pdfFolder_);
      lastFile_ = nextPdfFile();
      printer_->setOutputFileName(lastFile_);
    }
    printer_->setDocName(docName());
    printer_->setCopyCount(1);  // copies are printed page by page by the caller
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(printer_.get())) {
      // Dropping the painter keeps jobRunning() false, so a later drawing call tries to begin
      // again.
      painter_.reset();
      return nullptr;
    }
    painter_->setRenderHint(QPainter::Antialiasing);
  }
  return painter_.get();
}

void QtPrinter::ejectPage() { printer_->newPage(); }

void QtPrinter::finishJob() {
  painter_->end();
  painter_.reset();
}

// ---- RecordingPrinter

RecordingPrinter::RecordingPrinter(const QString& name, double widthTwips, double heightTwips, double dpi)
    : name_(name), width_(widthTwips), height_(heightTwips), reference_(measuringDevice(dpi)) {
  setLogging(true);
}

void RecordingPrinter::setPaper(double widthTwips, double heightTwips) {
  width_ = widthTwips;
  height_ = heightTwips;
}

QPainter* RecordingPrinter::painter() {
  // The null painter makes the drawing calls only log, yet the flag lets newPage() and endDoc()
  // see a job as on a real printer.
  running_ = true;
  return nullptr;
}

}  // namespace zbt::printing
