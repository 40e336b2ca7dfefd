/*
 * Finds printers by name and opens them, with the PDF printer always among them. Callers go
 * through printers(), which gives the catalogue installed by installPrinters() or else the
 * system's. The PDF folder is a shared setting read when the PDF printer is opened, so a later
 * change does not reach printers already open.
 */
#include "platform/printing/PrinterCatalog.h"

#include <QDir>
#include <QPrinterInfo>

namespace zbt::printing {

namespace {
QString& pdfFolderSetting() {
  static QString folder;
  return folder;
}
PrinterCatalog*& installed() {
  static PrinterCatalog* catalog = nullptr;
  return catalog;
}
}  // namespace

void setPdfFolder(const QString& folder) { pdfFolderSetting() = folder; }

QString pdfFolder() {
  const QString& folder = pdfFolderSetting();
  return folder.isEmpty() ? QDir::current().filePath(QStringLiteral("PDF")) : folder;
}

QStringList SystemPrinterCatalog::names() const {
  QStringList list = QPrinterInfo::availablePrinterNames();
  // An installed printer with the built-in name is dropped, so the name appears once, at the end
  // of the list.
  list.removeIf([](const QString& n) { return n.compare(kPdfPrinterName, Qt::CaseInsensitive) == 0; });
  list.append(kPdfPrinterName);
  return list;
}

QString SystemPrinterCatalog::defaultName() const {
  const QString name = QPrinterInfo::defaultPrinterName();
  return name.isEmpty() ? kPdfPrinterName : name;
}

std::unique_ptr<Printer> SystemPrinterCatalog::open(const QString& name) const {
  if (name.compare(kPdfPrinterName, Qt::CaseInsensitive) == 0) {
    return std::make_unique<QtPrinter>(kPdfPrinterName, pdfFolder());
  }
  for (const QString& n : QPrinterInfo::availablePrinterNames()) {
    // The system's own spelling of the name is passed on, not the caller's.
    if (n.compare(name, Qt::CaseInsensitive) == 0) return std::make_unique<QtPrinter>(n);
  }
  return nullptr;
}

PrinterCatalog& printers() {
  static SystemPrinterCatalog system;
  return installed() ? *installed() : system;
}

// Only the pointer is kept: the catalogue must outlive its use here.
void installPrinters(PrinterCatalog* catalog) { installed() = catalog; }

}  // namespace zbt::printing
