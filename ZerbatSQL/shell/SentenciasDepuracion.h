#pragma once
// With the debug switch on, the statements and connection texts a procedure
// uses are shown to support; passwords in them are masked first.
#include <QString>

// Shows the text in the text viewer when the debug switch is on.
void MostrarSentenciaDepuracion(const QString& Texto, const QString& Titulo = QString());
