#pragma once
// The printer object: a surface in twips of its paper (origin at the paper's
// top-left corner) that starts its job with the first drawing call, ejects a
// page on newPage() and ends the job on endDoc(). QtPrinter prints through a
// QPrinter (an installed printer, or a PDF file for the built-in "PDFCreator");
// RecordingPrinter records for the tests.
#include <QPrinter>
#include <QString>
#include <memory>

#include "platform/printing/Surface.h"

class QPainter;

namespace zbt::printing {

class Printer : public Surface {
 public:
  bool isPrinter() const override { return true; }
  virtual QString name() const = 0;

  int copies() const { return copies_; }
  void setCopies(int n) { copies_ = n < 1 ? 1 : n; }

  // Paper size in twips; a paper wider than tall prints in landscape.
  virtual void setPaper(double widthTwips, double heightTwips) = 0;
  void setDocName(const QString& name) { docName_ = name; }
  QString docName() const { return docName_; }

  void newPage();
  void endDoc();
  // Starts the job now, as the first drawing would; false when the printer
  // cannot begin one (the caller tells the user, nothing else would).
  bool beginJob();
  // Pages of the running (or last) job.
  int jobPages() const { return pageNumber(); }
  int jobsEnded() const { return jobsEnded_; }

 protected:
  Printer() = default;
  virtual void ejectPage() = 0;
  virtual void finishJob() = 0;
  virtual bool jobRunning() const = 0;

 private:
  int copies_ = 1;
  QString docName_ = QStringLiteral("Documento");
  int jobsEnded_ = 0;
  bool pageStarted_ = false;
};

class QtPrinter : public Printer {
 public:
  // pdfFolder empty: the installed printer of that name; else a PDF printer
  // writing each job as a new file into that folder.
  QtPrinter(const QString& name, const QString& pdfFolder = {});
  ~QtPrinter() override;

  QString name() const override { return name_; }
  double width() const override;
  double height() const override;
  void setPaper(double widthTwips, double heightTwips) override;
  // The file the last PDF job was written to ("" for a real printer).
  QString lastOutputFile() const { return lastFile_; }

 protected:
  QPaintDevice* device() const override { return printer_.get(); }
  QPainter* painter() override;
  void clearDevice() override {}
  void ejectPage() override;
  void finishJob() override;
  bool jobRunning() const override { return painter_ != nullptr; }

 private:
  QString nextPdfFile() const;

  QString name_;
  QString pdfFolder_;
  QString lastFile_;
  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<QPainter> painter_;
};

class RecordingPrinter : public Printer {
 public:
  RecordingPrinter(const QString& name = QStringLiteral("Recorder"), double widthTwips = 11906,
                   double heightTwips = 16838, double dpi = 600);

  QString name() const override { return name_; }
  double width() const override { return width_; }
  double height() const override { return height_; }
  void setPaper(double widthTwips, double heightTwips) override;

 protected:
  QPaintDevice* device() const override { return const_cast<QImage*>(&reference_); }
  QPainter* painter() override;
  void clearDevice() override {}
  void ejectPage() override {}
  void finishJob() override { running_ = false; }
  bool jobRunning() const override { return running_; }

 private:
  QString name_;
  double width_;
  double height_;
  QImage reference_;
  bool running_ = false;
};

}  // namespace zbt::printing
