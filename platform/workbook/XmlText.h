#pragma once
// Small edits on the text of XML parts, so that saving in place changes only
// the elements it must and leaves the rest of a part exactly as it was.
#include <QString>

namespace zbt::workbook::detail {

QString xmlEscape(const QString& text);
QString xmlUnescape(const QString& text);

// A start tag such as `<sheet name="A" r:id="rId1"/>`.
QString attribute(const QString& tag, const QString& name);
QString withAttribute(QString tag, const QString& name, const QString& value);
QString withoutAttribute(QString tag, const QString& name);

// Position just past the ">" that ends the tag starting at `from`, reading
// quoted attribute values whole; -1 when the tag does not end.
qsizetype tagEnd(const QString& xml, qsizetype from);
// The next start tag of element `name` (with its prefix) at or after `from`;
// -1 when there is none. "c" does not match "col".
qsizetype findStartTag(const QString& xml, const QString& name, qsizetype from);
// The namespace prefix ("x:" or "") the part uses for an element name.
QString prefixOf(const QString& xml, const QString& name);

}  // namespace zbt::workbook::detail
