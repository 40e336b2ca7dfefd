#pragma once
// The posting run of the posting screen: the entry or the exit documents of
// the working date, as the program's views "06ContabDE" and "06ContabDS" list
// them, posted one by one by the posting class under one process log.
//
// Both views are read on the session's data environment, named in every
// catalogue call, and the posting runs on that same environment, so a run
// posts what it listed whichever environment the catalogue served last.
// Unexpected failures of a step go to the one error prompt titled "Error
// Inesperado << CmdContab >>" (Abort ends the run, Retry repeats the step,
// Ignore goes on with the next); a document the posting class refuses is
// told by the class itself and the run goes on, unless the class stops
// ("DETENIDA"): then no further document is posted and the summary is
// still offered.
#include <QString>
#include <memory>

#include "platform/recordset/Recordset.h"

class Sesion;

enum class GrupoDocumentos { Entradas = 0, Salidas = 1 };

// The title of the run's error prompt.
inline const QString kTituloErrorContab = QStringLiteral("Error Inesperado << CmdContab >>");

// The documents of the working date of that group, as its view lists them
// (INCLUIR "NORMAL" when the view asks it: approved and annulled documents
// stay out); any other parameter the view declares is asked. Null when the
// view did not open, which is told ("Ocurrio un Error con la Vista [...]").
zbt::recordset::RecordsetPtr DocumentosDelDia(Sesion& sesion, GrupoDocumentos grupo);

// The rest of the run once the documents are on screen: an empty day told
// with its date ("DD/MMM/YYYY"), the question "Desea Contabilizar Estos
// Documentos", every document posted, then the log's summary offered (or
// "Proceso terminado" when no log could be opened).
void ContabilizarDocumentosDelDia(const std::shared_ptr<Sesion>& sesion, GrupoDocumentos grupo,
                                  const zbt::recordset::RecordsetPtr& Documentos);
