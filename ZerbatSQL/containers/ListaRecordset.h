#pragma once
// A recordset shown in a list (a QTreeWidget used as a report view).
#include <QColor>
#include <QString>

#include "platform/recordset/Recordset.h"

class QTreeWidget;

// Fills the list with one column per field (captions the field names, widths
// by the fields' sizes, at least 10 each) and one row per record: the first
// field is the row's text, a boolean reads "YES" or "NO", a null is empty.
// A row in which a further field equals sValue (trimmed, any case) shows
// its first column in lColor. The rows end sorted by the first column. The
// caller's recordset is released; without one, or without rows, the list is
// left empty.
void Recordset_a_ListView(zbt::recordset::RecordsetPtr& rst, QTreeWidget& ListView, const QString& sValue,
                          const QColor& lColor);
