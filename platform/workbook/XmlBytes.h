#pragma once
// Scanning a part's XML as the UTF-8 bytes it is stored in. Every mark of
// the markup is ASCII and no byte of a multi-byte UTF-8 sequence is, so tags,
// quotes and names are found byte by byte, and a sheet of tens of thousands
// of rows is patched without being turned into UTF-16 and back.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace zbt::workbook::detail {

// Position just past the ">" ending the tag that starts at `from`, quoted
// values read whole; -1 when the tag does not end.
qsizetype tagEndIn(QByteArrayView xml, qsizetype from);
// The next start tag opening with `open` ("<x:row") at or after `from`;
// "<c" does not match "<col". -1 when there is none.
qsizetype startTagIn(QByteArrayView xml, QByteArrayView open, qsizetype from);
// The namespace prefix ("x:" or "") the part uses for an element name.
QByteArray prefixIn(QByteArrayView xml, QByteArrayView name);
// The value of a tag's r attribute written without blanks around "=" (as
// every writer does), read in place; empty when not found that way.
QByteArrayView referenceIn(QByteArrayView tag);
// The raw value of a tag's attribute `name` (blanks around "=" allowed),
// read in place and not unescaped; empty when the tag has none.
QByteArrayView attributeIn(QByteArrayView tag, QByteArrayView name);
// The column of a reference such as "AB12" or "$AB$12"; 0 when it has none.
int columnIn(QByteArrayView reference);
// The row of a plain ASCII reference such as "AB12" or "$AB$12"; 0 when it
// is not one (the caller then reads it the slow way).
int rowIn(QByteArrayView reference);
// "AB12" appended.
void appendAddress(QByteArray& out, int row, int column);
// Text as element content: the markup characters as entities, control
// characters XML 1.0 has no place for left out.
void appendEscaped(QByteArray& out, const QString& text);
// Makes the memory behind a large buffer's capacity present at once, in
// large pages where the system gives them, so that filling it does not stop
// at every small page: on a virtual machine each stop is costly, and a sheet
// part is tens of megabytes. Nothing happens where the system cannot do it.
void prefault(QByteArray& buffer);
// A small edit of one tag through the text helpers of XmlText.h.
template <typename Edit>
QByteArray editedTag(QByteArrayView tag, Edit edit) {
  return edit(QString::fromUtf8(tag)).toUtf8();
}

}  // namespace zbt::workbook::detail
