/*
 * Runs a save batch as one transaction and fills its numbering markers on the way.
 * EjecutarLoteGuardar walks the statements in order inside GuardarTodoOnada; for a new record
 * Numerador first swaps the markers of each statement that carries parameters, drawing through the
 * NumeroDocumento it was given. Each statement then goes either to a checked read or to
 * ExecuteSQL. A false return from the unit leads to one failure path, which takes its text from
 * falla or, when that is empty, from the connection's last error.
 */
#include "ZerbatSQL/toolbar/LoteGuardar.h"

#include "ZerbatSQL/scripts/cScriptSQL.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/FilasLeidas.h"
#include "libs/ZbtAdoDB/LexicoSQL.h"
#include "libs/ZbtAdoDB/OcultarClaves.h"
#include "libs/ZbtAdoDB/TransaccionADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtAdoDB/ZbtFuente.h"
#include "platform/ui/DialogService.h"

namespace {

const QString kMarcas[] = {QStringLiteral("NUMDOC"), QStringLiteral("NUMCOM"), QStringLiteral("NUMERO")};

}  // namespace

// The lexer reads every piece copied through, so it knows at each position whether it stands in
// code. With the literal '15', ({NUMDOC}, '{NUMDOC}') becomes ('15', '{NUMDOC}'). The inserted
// literal is not fed to the lexer nor scanned again, so its own quotes cannot upset the state.
// Case is ignored in the marker.
QString ReemplazarMarcaEnCodigo(const QString& sql, const QString& marca, const QString& literal) {
  const QString buscada = QLatin1Char('{') + marca + QLatin1Char('}');
  QString salida;
  zbt::ado::LectorSQL lector;
  for (qsizetype i = 0; i < sql.size();) {
    if (lector.enCodigo() && QStringView(sql).mid(i).startsWith(buscada, Qt::CaseInsensitive)) {
      salida += literal;
      i += buscada.size();
      continue;
    }
    if (sql[i] == QLatin1Char('\n')) lector.finLinea();
    // At least one character is taken per turn, otherwise a zero from the lexer would loop
    // forever.
    const int n = std::max(1, lector.leer(sql, i));
    salida += QStringView(sql).mid(i, n);
    i += n;
  }
  return salida;
}

// The returned function keeps a reference to ed and the bare fuente pointer, so both must outlive
// it. The text "ERROR" is turned into the empty string that callers test for.
NumeroDocumento NumeroDeFuente(zbt::ado::ZbtADO& ed, zbt::ado::ZbtFuente* fuente, int Sucursal, int Caja) {
  return [&ed, fuente, Sucursal, Caja](QString& error) {
    const QString n = ed.NuevoComprobante(fuente, Sucursal, Caja, error);
    return n == QLatin1String("ERROR") ? QString() : n;
  };
}

NumeroDocumento NumeroComprobante(zbt::ado::ZbtADO& ed, const QString& TipoDocumento, int Sucursal, int Caja) {
  return [&ed, TipoDocumento, Sucursal, Caja](QString& error) {
    // The source is local to each draw; the inner function is called at once, while the pointer to
    // it is still valid.
    zbt::ado::ZbtFuente fuente;
    fuente.setED(&ed);
    fuente.setID(TipoDocumento);
    if (!fuente.ConfigConsec(Caja, Sucursal, error)) return QString();
    return NumeroDeFuente(ed, &fuente, Sucursal, Caja)(error);
  };
}

namespace {

// The numbers of one save as they are drawn, statement by statement.
class Numerador {
 public:
  Numerador(const NumeroDocumento& numero, const OpcionesLote& opciones) : numero_(numero), opciones_(opciones) {}

  // Run at the start of the unit, so that no number from an earlier run is reused or reported.
  void Reiniciar() {
    literal_.clear();
    ultimo_.clear();
    if (opciones_.Numeros) opciones_.Numeros->clear();
  }
  // The statement's markers replaced; false (with the reason) when a number
  // could not be drawn.
  bool Numerar(const cSentencia& s, QString& sql, QString& falla) {
    if (!opciones_.NumeroPorEntrada) return UnoParaTodo(sql, falla);
    // For example, entries NUMDOC, NUMERO, NUMDOC, NUMERO in successive statements, with 15 and 16
    // drawn, put 15 in the first two and 16 in the last two.
    for (const EntradaNumeracion& e : LeerEntradasNumeracion(s.Parametros())) {
      if (e.nombre == QLatin1String("NUMDOC")) {
        if (!Sacar(falla)) return false;
        sql = ReemplazarMarcaEnCodigo(sql, e.nombre, literal_);
      } else if (e.nombre == QLatin1String("NUMERO")) {
        sql = ReemplazarMarcaEnCodigo(sql, e.nombre, ultimo_.isEmpty() ? QStringLiteral("''") : literal_);
      }
      if (opciones_.Numeros) opciones_.Numeros->append(e.nombre + QStringLiteral(" = ") + ultimo_);
    }
    return true;
  }

 private:
  bool Sacar(QString& falla) {
    QString error;
    const QString n = numero_ ? numero_(error) : QString();
    if (n.isEmpty()) {
      falla = error.isEmpty() ? QStringLiteral("No fué posible numerar el documento") : error;
      return false;
    }
    ultimo_ = n;
    literal_ = zbt::ado::ValorSQL(n);
    return true;
  }
  bool UnoParaTodo(QString& sql, QString& falla) {
    // An empty literal_ means nothing has been drawn yet; later statements find it filled and
    // share the same number.
    if (literal_.isEmpty() && !Sacar(falla)) return false;
    for (const QString& m : kMarcas) sql = ReemplazarMarcaEnCodigo(sql, m, literal_);
    return true;
  }

  const NumeroDocumento& numero_;
  const OpcionesLote& opciones_;
  QString literal_, ultimo_;
};

}  // namespace

bool EjecutarLoteGuardar(zbt::ado::ZbtADO& ed, const cScriptSQL& lote, bool EsNuevo, const NumeroDocumento& numero,
                         bool Mudo, FallaLote* Falla, const OpcionesLote& opciones) {
  QString falla;
  QString sentencia;
  Numerador numerador(numero, opciones);
  const bool ok = zbt::ado::GuardarTodoOnada(ed, [&] {
    falla.clear();
    sentencia.clear();
    numerador.Reiniciar();
    for (int i = 1; i <= lote.Count(); ++i) {
      const cSentencia& s = lote.Item(i);
      // Work on a copy: the batch is const and keeps its markers.
      QString sql = s.Sentencia;
      if (EsNuevo && !s.Parametros().isEmpty() && !numerador.Numerar(s, sql, falla)) return false;
      if (s.Revisar) {
        zbt::ado::FilasLeidas leidas;
        if (!ed.LeerFilas(sql, leidas)) {
          sentencia = sql;
          return false;
        }
        // An empty answer accepts the rows; any text is the reason for the refusal. A checked
        // statement is only read, never passed to ExecuteSQL.
        falla = s.Revisar(leidas);
        if (!falla.isEmpty()) return false;
        continue;
      }
      long filas = 0;
      if (!ed.ExecuteSQL(sql, filas)) {
        sentencia = sql;
        return false;
      }
      if (s.FilasExactas && filas != *s.FilasExactas) {
        falla = s.FallaFilas;
        return false;
      }
    }
    // Reached only when every statement has passed, and still inside the unit.
    if (opciones.Despues) opciones.Despues();
    return true;
  });
  if (ok) return ok;
  const QString texto = falla.isEmpty() ? QStringLiteral("Ocurrio el error %1: %2").arg(ed.LastErrorNumber()).arg(ed.LastErrorDesc())
                                        : falla;
  // Filled even when Mudo silences the message, so a silent caller can still tell the reason.
  if (Falla) *Falla = {zbt::ado::OcultarClaves(texto), zbt::ado::OcultarClaves(sentencia)};
  if (Mudo) return ok;
  zbt::ui::message(zbt::ado::OcultarClaves(texto), zbt::ui::Buttons::Ok, zbt::ui::Icon::Critical,
                   QStringLiteral("Error guardando datos"));
  return false;
}
