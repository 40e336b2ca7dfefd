#pragma once
// The filters of the file dialogs as the callers write them: pairs of a
// description and a pattern, separated by "|" or by NUL characters (the form
// the platform's dialogs once took), with or without a closing separator.
#include <QString>

// The filter in the dialog service's form, "desc|pattern|desc|pattern", with
// no closing "|"; "" when nothing but separators and blanks is given.
QString FiltroDialogo(const QString& texto);

// The extension the pattern of pair number Indice (from 1) gives a file name,
// with its dot (".html" for "*.html"); "" for "*.*", for a pattern of several
// extensions and for a pair the filter lacks.
QString ExtensionDeFiltro(const QString& filtro, int Indice);
