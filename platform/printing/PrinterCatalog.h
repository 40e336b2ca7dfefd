#pragma once
// The list of printers the program may print to: the installed ones plus the
// built-in PDF printer "PDFCreator", which writes each job as a PDF file into
// the program folder's "PDF" folder. Tests install a catalogue of their own.
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/printing/Printer.h"

namespace zbt::printing {

inline const QString kPdfPrinterName = QStringLiteral("PDFCreator");

class PrinterCatalog {
 public:
  virtual ~PrinterCatalog() = default;
  virtual QStringList names() const = 0;
  virtual QString defaultName() const = 0;
  // A printer by name (case ignored); null when there is none of that name.
  virtual std::unique_ptr<Printer> open(const QString& name) const = 0;
};

// Installed printers through QPrinterInfo, and "PDFCreator".
class SystemPrinterCatalog : public PrinterCatalog {
 public:
  QStringList names() const override;
  QString defaultName() const override;
  std::unique_ptr<Printer> open(const QString& name) const override;
};

// The folder "PDFCreator" writes into; the report control sets it to the
// program folder's "PDF" when it learns the program folder.
void setPdfFolder(const QString& folder);
QString pdfFolder();

// The installed catalogue (the system's unless a test installed another).
// Installing does not take ownership; null restores the system's.
PrinterCatalog& printers();
void installPrinters(PrinterCatalog* catalog);

}  // namespace zbt::printing
