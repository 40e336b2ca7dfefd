#pragma once
// The text of a rich-text file, for the editors that load one as plain text:
// groups and control words are dropped (with everything inside the header's
// tables, pictures and hidden destinations), "\par" and "\line" end a line,
// "\tab" is a tab, "\'hh" is a Windows-1252 byte and "\uN" a Unicode
// character (its fallback skipped).
#include <QByteArray>
#include <QString>

// True when the bytes are rich text: they begin with "{\rtf".
bool EsRTF(const QByteArray& bytes);
QString TextoDeRTF(const QByteArray& rtf);
