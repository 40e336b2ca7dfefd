#pragma once
// The parts of an .xlsx package (a ZIP file) through libzip: read a part,
// replace or add parts, remove parts, and write the package back. Parts that
// are not replaced are copied as they were.
#include <QByteArray>
#include <QString>
#include <QMap>
#include <list>

struct zip;

namespace zbt::workbook::detail {

class XlsxPackage {
 public:
  XlsxPackage() = default;
  ~XlsxPackage();
  XlsxPackage(const XlsxPackage&) = delete;
  XlsxPackage& operator=(const XlsxPackage&) = delete;

  bool open(const QString& path, bool forWriting, QString& error);
  bool has(const QString& part) const;
  QByteArray read(const QString& part) const;
  void write(const QString& part, const QByteArray& data);
  void remove(const QString& part);
  // Writes the package over its file; false keeps the file as it was.
  bool commit(QString& error);

 private:
  struct zip* zip_ = nullptr;
  QString path_;
  QMap<QString, QByteArray> pending_;  // parts written, added at commit
  std::list<QByteArray> buffers_;      // their data, alive until the archive is closed
};

// Makes the pages behind a buffer's capacity present in one call to the
// system. A save fills buffers of hundreds of kilobytes that are new memory
// the first times round; on a virtual machine a stop at every page as it is
// first written costs more than the writing. Buffers of a few pages, and
// systems without the call, are left alone.
void populate(QByteArray& buffer);

// Part names as the package lists them: "xl/worksheets/sheet1.xml", from a
// target relative to the part that names it ("worksheets/sheet1.xml" seen
// from "xl/workbook.xml") or absolute ("/xl/worksheets/sheet1.xml").
QString resolvePart(const QString& fromPart, const QString& target);

}  // namespace zbt::workbook::detail
