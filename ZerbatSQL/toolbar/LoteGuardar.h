#pragma once
// How a record's save batch is run: what the windows do with the batch the
// record toolbar hands them in GuardarScript, and what the toolbar does
// itself when no window listens.
//
// The statements run in order on one data environment as one all-or-nothing
// unit (GuardarTodoOnada): a statement that fails, or a connection lost
// between two statements, leaves nothing of the batch written. For a new
// record the first statement that carries numbering entries draws the
// document's number inside that transaction, so a rollback gives it back and
// two workstations never get the same number; the number then takes the
// place of every {NUMDOC}, {NUMCOM} and {NUMERO} that stands in code (never
// inside a literal: a user's text reading "{NUMDOC}" stays as typed). A
// statement that must touch an exact number of rows (cSentencia::FilasExactas)
// and touches another undoes the batch with its own reason, and so does a
// guarding read (cSentencia::Revisar) whose rows refuse it.
#include <QString>
#include <QStringList>
#include <functional>

class cScriptSQL;
namespace zbt::ado {
class ZbtADO;
class ZbtFuente;
}

// Draws a document number; "" (with the reason in error) when there is none.
using NumeroDocumento = std::function<QString(QString& error)>;

// The next number of a voucher numbering already configured (fuente) for
// the branch and cash box, drawn by NuevoComprobante inside the batch's
// transaction; the one place that reads its failure. Every window's save
// draws through it, whichever numbering it chose.
NumeroDocumento NumeroDeFuente(zbt::ado::ZbtADO& ed, zbt::ado::ZbtFuente* fuente, int Sucursal, int Caja);

// The number of a document type as the windows draw it: the type's voucher
// numbering for the session's branch and cash box (NuevoComprobante).
NumeroDocumento NumeroComprobante(zbt::ado::ZbtADO& ed, const QString& TipoDocumento, int Sucursal, int Caja);

// Why a batch was not saved: the text told to the user and the statement
// that failed ("" when the number could not be drawn).
struct FallaLote {
  QString Texto;
  QString Sentencia;
};

// How a window wants its batch numbered, and what goes with it.
struct OpcionesLote {
  // Each NUMDOC entry of a statement draws a number of its own, {NUMERO}
  // takes the last number drawn so far ('' before the first) and {NUMCOM}
  // stays as written: the documents, whose batch may create two numbered
  // documents at once. Otherwise the first numbered statement draws one
  // number for every marker of the batch.
  bool NumeroPorEntrada = false;
  // Written inside the save's transaction after the batch, so it is undone
  // with it; its own failures do not stop the save (the caller tells them
  // once the save is over).
  std::function<void()> Despues;
  // Receives, for each numbering entry met, its name, " = " and the last
  // number drawn at that point.
  QStringList* Numeros = nullptr;
};

// Runs the batch; False when nothing was saved. A failure is told to the
// user ("Ocurrio el error N: desc", passwords masked) unless Mudo; Falla,
// when given, receives it (passwords masked too).
bool EjecutarLoteGuardar(zbt::ado::ZbtADO& ed, const cScriptSQL& lote, bool EsNuevo, const NumeroDocumento& numero,
                         bool Mudo = false, FallaLote* Falla = nullptr, const OpcionesLote& opciones = {});

// Every {Marca} of the text that stands in code replaced by the literal.
QString ReemplazarMarcaEnCodigo(const QString& sql, const QString& marca, const QString& literal);
