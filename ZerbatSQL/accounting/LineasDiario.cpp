// The journal lines of a posting (one per rule) and its completion.
#include <QCoreApplication>

#include "ZerbatSQL/accounting/PosteoDocumento.h"
#include "ZerbatSQL/accounting/ValoresContables.h"
#include "ZerbatSQL/accounting/cContabilidad.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/recordset/RowRange.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Format.h"

namespace ado = zbt::ado;
namespace ui = zbt::ui;
using zbt::recordset::Recordset;
using zbt::vb::Currency;
using namespace contab;

namespace {

const QString kNoSeContabilizara = QStringLiteral("Este documento no se contabiliará");

// What the voucher already holds for a rule: the line a re-post rewrites.
struct LineaExistente {
  // The asiento is the key the UPDATE finds the row by, so it goes back unchanged. The concepto
  // survives the re-post when the line settles another one.
  QString asiento, cruzarCon, concepto;
  QVariant orden;
};

}  // namespace

// Answers false only when the query fails, after undoing the posting. A workstation without a row
// gives an unset cuenta, which Regla logs and skips. A null account arrives from the SQL as the
// text ERROR and ends with escribir false, so the rule writes no line but the posting goes on.
bool PosteoDocumento::CajaPuesto(std::optional<QString>& cuenta, bool& escribir) {
  if (!cajaPuesto_) {
    const QVariant puesto = rs_.value(u"Puesto");
    const auto rs = ed_.OpenRS(
        QStringLiteral("SELECT IF(CuentaCajaPref IS NULL, 'ERROR', CuentaCajaPref) AS CtaCaja FROM puestos WHERE "
                       "IdPuesto = ") +
        ado::Literal(puesto) + u';');
    if (!rs) {
      Deshacer();
      Aviso(QStringLiteral("Ocurrio un error Buscando la Caja Predeterminada para el Puesto << ") + puesto.toString() +
                QStringLiteral(" >>"),
            QStringLiteral("Error inesperado"), int(ui::Icon::Critical));
      return false;
    }
    std::optional<QString> leida;
    if (rs->recordCount() > 0) {
      rs->moveFirst();
      leida = Texto(*rs, QStringLiteral("CtaCaja"));
    }
    // cajaPuesto_ is an optional inside an optional: assigning an empty leida still fills the
    // outer one. "Asked and not found" is thus kept apart from "not asked yet", and the query is
    // not repeated for each rule.
    cajaPuesto_ = leida;
  }
  cuenta = *cajaPuesto_;
  if (cuenta && *cuenta == u"ERROR") {
    if (!mudo_)
      Aviso(QStringLiteral("Esta mal definido el Parametro CAJAPUESTO"), QStringLiteral("Error en Definicion de Parametros"),
            int(ui::Icon::Information));
    escribir = false;
  }
  return true;
}

// The chart's data of every account the pass may post to, read with the
// first one it needs: the rules' own accounts, the payment's, the
// receivable and the workstation's cash account once known. An account
// the server finds under another spelling is read again on its own.
bool PosteoDocumento::LeerCuenta(const QString& cuenta, const DatosCuenta*& datos) {
  // Two answers to tell apart: false means the chart could not be read, while true with datos
  // still null means it was read and holds no such account. Regla words its message by that
  // difference.
  datos = nullptr;
  const auto buscar = [&] {
    const auto it = cuentas_.constFind(cuenta);
    // The pointer leads into cuentas_ itself, and a later read inserts there, so the values are to
    // be copied out before the next call, as Regla does.
    if (it != cuentas_.constEnd()) datos = &it.value();
    return datos != nullptr;
  };
  if (buscar()) return true;
  if (!cuentasLeidas_) {
    QStringList pedir = cuentasPase_;
    if (cajaPuesto_ && *cajaPuesto_) pedir << **cajaPuesto_;
    // The account asked for joins the list even if the pass did not foresee it, so the first read
    // can answer this call too. Duplicates go, since the payment or cash account may repeat a
    // rule's own.
    pedir << cuenta;
    pedir.removeDuplicates();
    if (!LeerCuentas(pedir, {})) return false;
    cuentasLeidas_ = true;
    if (buscar()) return true;
  }
  // Alone, the one row the server finds is this account, however spelled.
  if (!LeerCuentas({cuenta}, cuenta)) return false;
  // The second read files its row under the spelling asked for. If the rule says 11a and the
  // server matches it to 11A, the batch stored 11A and the search missed; now 11a is a key as
  // well, and later rules with that spelling need no query. Without a row, datos stays null.
  buscar();
  return true;
}

// Adds the accounts found to cuentas_. A null clave files each row under its own Codigo; a given
// clave replaces that key, which suits a list of one code only, as several rows would overwrite
// each other. Codes without a row are simply absent afterwards.
bool PosteoDocumento::LeerCuentas(const QStringList& codigos, const QString& clave) {
  QStringList valores;
  for (const QString& c : codigos) valores << V(c);
  // The left joins keep an account that has no sub-account row: it counts as currency 1, without
  // opening balances. Its Cambio is 0, because the currency table is joined on the stored Moneda
  // and not on the default.
  const auto rs = ed_.OpenRS(
      QStringLiteral("SELECT p.Codigo, IF(ISNULL(s.ManejaSaldosIniciales), 0, s.ManejaSaldosIniciales) "
                     "ManejaSaldosIniciales, IF(ISNULL(s.Moneda), 1, s.Moneda) Moneda, IF(ISNULL(m.Cambio), 0, "
                     "m.Cambio) Cambio \r\nFROM (puc p LEFT JOIN subcuentas s ON p.SubCta = s.IdSubCuenta) \r\nLEFT "
                     "JOIN monedas m ON s.Moneda = m.IdMoneda \r\nWHERE p.Codigo IN (") +
      valores.join(QStringLiteral(", ")) + u')');
  if (!rs) return false;
  for (Recordset& fila : zbt::recordset::eachRow(*rs))
    cuentas_.insert(clave.isNull() ? Texto(fila, QStringLiteral("Codigo")) : clave,
                    DatosCuenta{fila.value(u"Moneda").toInt(), zbt::vb::CCur(fila.value(u"Cambio")),
                                fila.value(u"ManejaSaldosIniciales").toInt() != 0});
  return true;
}

// Turns a rule's account word into an account. An unset cuenta means none was found, which Regla
// logs; an empty one means there is deliberately nothing to write here, which it skips silently.
// With leerCaja false the workstation's account is not looked up and stays unset, so accounts can
// be resolved without that query or its messages. False comes only from a failed CajaPuesto.
bool PosteoDocumento::ResolverCuenta(Recordset& regla, std::optional<QString>& cuenta, bool& escribir, bool leerCaja) {
  const QString token = Texto(regla, QStringLiteral("Cuenta")).toUpper();
  cuenta.reset();
  if (token == u"FORMAPAGO") {
    const QVariant cuentaPago = rs_.value(u"CuentaPuc");
    if (isNullOrEmpty(cuentaPago)) return true;
    const QString forma = cuentaPago.toString().toUpper();
    if (forma == u"CAJAPUESTO") return !leerCaja || CajaPuesto(cuenta, escribir);
    if (forma == u"CARTERA")
      cuenta = Texto(rs_, QStringLiteral("CtaCartera"));
    else if (forma == u"MULTIPLE")
      cuenta = QString();  // the split rows post the payment
    else
      cuenta = cuentaPago.toString();
  } else if (token == u"MULTIPLE") {
    const QString cuentaMedio = Texto(regla, QStringLiteral("CuentaPUC"));
    const QString forma = cuentaMedio.toUpper();
    if (forma == u"CAJAPUESTO") {
      // Origin IMP has a fixed cash account and so does not depend on the workstation's setting.
      if (origen_ == u"IMP")
        cuenta = QStringLiteral("110515");
      else
        return !leerCaja || CajaPuesto(cuenta, escribir);
    } else if (forma == u"CARTERA") {
      cuenta = Texto(rs_, QStringLiteral("CtaCartera"));
    } else {
      cuenta = cuentaMedio;
    }
  } else if (token != u"CAJAPUESTO" && token != u"CTACARTERA") {
    QString literal = Texto(regla, QStringLiteral("Cuenta"));
    // One trailing asterisk is a mark and not part of the code: 1305* posts to 1305. The text is
    // read again because token was put in upper case for the comparisons.
    if (literal.endsWith(u'*')) literal.chop(1);
    cuenta = literal;
  }
  return true;
}

// Writes the journal line of one rule: it resolves the account and amount, reads the account's
// chart data, converts foreign currency, then rewrites a waiting line or inserts a new one and
// adds to the totals that Completar weighs. True also covers a rule that rightly wrote nothing.
// False means the posting has already been undone, so the caller must stop and not run further
// rules.
bool PosteoDocumento::Regla(Recordset& regla) {
  const QString conceptoRegla = Texto(regla, QStringLiteral("Concepto"));
  const QString grupo = grupo_.toUpper();
  QString concepto;
  // The first source that applies wins: a collection's concept, the container text, the rule's own
  // concept, and last the voucher's name, such as FV# 123 for type FV and number 123.
  if (const auto cobro = ConceptoCobro(grupo))
    concepto = *cobro;
  else if (grupo == u"CONTENEDORES")
    concepto = QStringLiteral("Utilidad / Perdida Salida: ") + contenedor_;
  else
    concepto = conceptoRegla.isEmpty() ? tipoComp_ + QStringLiteral("# ") + numeroComp_ : conceptoRegla;
  // Kept apart from concepto, which may still be replaced by the text of a settled line. The group
  // concept stays the rule's own text, or variableFP_ when that is empty.
  QString conceptoGrupo = conceptoRegla;
  // Repaint only: no user command may start while the posting holds its transaction.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

  const QString nombreRegla = QStringLiteral("La regla ") + Texto(regla, QStringLiteral("IdItem")) + QStringLiteral(" (") +
                              Texto(regla, QStringLiteral("Partida")) + u' ' + Texto(regla, QStringLiteral("Cuenta")) +
                              u' ' + Texto(regla, QStringLiteral("Campo")) + QStringLiteral(") ");
  std::optional<QString> cuenta;
  bool escribir = true;
  if (!ResolverCuenta(regla, cuenta, escribir)) return false;
  if (!cuenta) {
    // Borrowing the previous rule's account would post this amount where no
    // rule says: the line is left out and the log says so.
    Log(nombreRegla + QStringLiteral("no tiene cuenta: no se escribió su asiento"));
    return true;
  }
  Currency monto;
  QString token;
  const QVariant campo = regla.value(u"Campo");
  // A rule without a field is reported but does not stop the posting: monto stays 0 and the next
  // test leaves the rule out.
  if (isNullOrEmpty(campo)) {
    Aviso(QStringLiteral("Hay un error en el Interface Contable de este comprobante << ") + tipoComp_ + QStringLiteral(" >>"));
  } else {
    token = campo.toString().toUpper();
    monto = MontoDeCampo(token, m_, zbt::vb::CCur(regla.value(u"Valor")));
  }
  // Tested before the chart is read, so a rule with nothing to post cannot make the whole document
  // fail over an account that is missing from the chart.
  if (!escribir || monto == Currency() || cuenta->isEmpty()) return true;
  const Lado lado = LadoDePartida(Texto(regla, QStringLiteral("Partida")));
  if (lado == Lado::Ninguno) {
    Log(nombreRegla + QStringLiteral("no es DEBITO ni CREDITO: no se escribió su asiento"));
    return true;
  }

  const DatosCuenta* datos = nullptr;
  const bool leida = LeerCuenta(*cuenta, datos);
  if (!leida || !datos) {
    // Undone before the message, so the transaction does not stay open while the user reads it.
    Deshacer();
    Aviso(!leida ? QStringLiteral("No fué posible consultar la Cuenta: ") + *cuenta +
                       QStringLiteral(". este documento no se contabiliará")
                 : QStringLiteral("La Cuenta: ") + *cuenta + QStringLiteral(". No esta definida en el PUC.") + kCrLf +
                       kNoSeContabilizara);
    return false;
  }
  const int moneda = datos->moneda;
  const Currency cambioMoneda = datos->cambio;
  const bool saldosIniciales = datos->saldosIniciales;
  static const QStringList sinPrincipal{QStringLiteral("DC"), QStringLiteral("DE"), QStringLiteral("DP"),
                                        QStringLiteral("DS")};
  // A line is principal when its account keeps opening balances and the voucher is not one of the
  // four types above.
  const bool principal = !sinPrincipal.contains(tipoComp_) && saldosIniciales;

  Currency tasaLinea = Uno();
  QString tasaSQL = QStringLiteral("1");
  // Accounts in currency 2 are kept in foreign currency and need the document's rate. Other
  // accounts keep tasaLinea at 1 and the amount as it is.
  if (moneda == 2) {
    const QString prefijo = QStringLiteral("La Cuenta: ") + *cuenta +
                            QStringLiteral(" está configurada en moneda extranjera, pero este documento ");
    QString falla;
    QVariant tasa;
    // The order of these tests matters, as tasa and tasaLinea are filled inside the conditions:
    // the column must exist before it is read, and the rate must be above 0 before the division
    // below. A rate of 1 is refused unless the currency table also says 1.
    if (!Tiene(QStringLiteral("TasaCambio")))
      falla = QStringLiteral("no incluye el campo [Tasa de Cambio]");
    else if (isNullOrEmpty(tasa = rs_.value(u"TasaCambio")))
      falla = QStringLiteral("no especifica la Tasa de Cambio");
    else if ((tasaLinea = zbt::vb::CCur(tasa)) <= Currency())
      falla = QStringLiteral("tien Tasa de Cambio = 0 (Cero)");
    else if (tasaLinea == Uno() && cambioMoneda != Uno())
      falla = QStringLiteral("tiene Tasa de Cambio = 1 (Uno)");
    if (!falla.isEmpty()) {
      Deshacer();
      Aviso(prefijo + falla + kCrLf + kNoSeContabilizara);
      return false;
    }
    tasaSQL = ado::Literal(tasa);
    // The line holds the foreign amount: 4,000,000 at a rate of 4,000 is written as 1,000, with
    // the rate in Cambio.
    monto = monto / tasaLinea;
  }
  const Currency debito = lado == Lado::Debito ? monto : Currency();
  const Currency credito = lado == Lado::Credito ? monto : Currency();

  // The rule's line in a re-posted voucher: one still waiting to be
  // confirmed, so two rules on one account write two lines, never one line
  // counted twice.
  std::optional<LineaExistente> existente;
  // Only Revisado = 0 lines are candidates, lowest Orden first. Writing a line sets Revisado to
  // -1, which takes it out of this search for the next rule. For CONTENEDORES the concept must
  // match too, as one account may carry a line per container. Finding none is no error: the rule
  // gets a new line.
  if (modo_ == QLatin1String("UPDATE")) {
    QString sql = QStringLiteral("SELECT Asiento, Orden, CruzarCon, Concepto FROM diario WHERE CodTransaccion = ") +
                  V(idTransaccion_) + QStringLiteral(" AND Cuenta = ") + V(*cuenta);
    if (grupo == u"CONTENEDORES") sql += QStringLiteral(" AND Concepto = ") + V(concepto);
    const auto rs = ed_.OpenRS(sql + QStringLiteral(" AND Revisado = 0 ORDER BY Orden LIMIT 1;"));
    if (!rs) {
      Deshacer();
      Aviso(QStringLiteral("ocurrio un Error buscando los Asientos de la transaccion << ") + idTransaccion_ +
                QStringLiteral(" >>"),
            QStringLiteral("Error inesperado"), int(ui::Icon::Critical));
      Log(QStringLiteral("Ocurrio un Error buscando los Asientos de la transaccion << ") + idTransaccion_ +
          QStringLiteral(" >>"));
      return false;
    }
    if (rs->recordCount() > 0) {
      rs->moveFirst();
      existente = LineaExistente{Texto(*rs, QStringLiteral("Asiento")), Texto(*rs, QStringLiteral("CruzarCon")).trimmed(),
                                 Texto(*rs, QStringLiteral("Concepto")), rs->value(u"Orden")};
    }
  }
  QString asiento, orden, cruzarCon;
  // A rewritten line keeps its number, its key and the line it settles, so whatever refers to it
  // by Asiento still finds it.
  if (existente) {
    asiento = existente->asiento;
    orden = ado::Literal(existente->orden);
    cruzarCon = existente->cruzarCon;
  } else {
    // 0 means no number could be had. Otherwise transaction 77 with number 5 gives the key 77-5.
    const long n = NuevoOrdenLinea();
    if (n == 0) {
      Deshacer();
      Log(QStringLiteral("No fué posible generar un nuevo consecutivo para la tabla [diario]"));
      return false;
    }
    orden = QString::number(n);
    asiento = idTransaccion_ + u'-' + orden;
    if (Tiene(QStringLiteral("CruzarCon"))) cruzarCon = Texto(rs_, QStringLiteral("CruzarCon")).trimmed();
  }
  // A line that settles another says so in its concept. A rewritten line keeps the concept it has;
  // otherwise the text comes from the settled line: its own concept for type IN, or else its
  // voucher, as in "Cruzado con: FV No. 12". If that look-up fails or finds nothing, the concept
  // chosen above stays and the posting continues.
  if (!cruzarCon.isEmpty()) {
    if (existente && !existente->concepto.trimmed().isEmpty()) {
      concepto = existente->concepto;
    } else {
      const auto rs = ed_.OpenRS(
          QStringLiteral("SELECT IF(t.TipoComprobante = 'IN', d.Concepto, CONCAT('Cruzado con: ', t.TipoComprobante, "
                         "' No. ', t.NumeroComp))Concepto  FROM transacciones t JOIN diario d ON t.Idtransaccion = "
                         "d.CodTransaccion WHERE Asiento = ") +
          V(cruzarCon));
      if (rs && rs->recordCount() > 0) {
        rs->moveFirst();
        concepto = Texto(*rs, QStringLiteral("Concepto"));
      }
    }
  }
  if (conceptoGrupo.isEmpty()) conceptoGrupo = variableFP_;

  const QString tercero = V(Texto(rs_, QStringLiteral("CodTercero")));
  const QString puesto = ado::Literal(rs_.value(u"Puesto"));
  const QString fecha = Fecha(rs_.value(u"Fecha"));
  const QString principalSQL = ado::LiteralLogico(principal);
  QString sql;
  // Both statements must carry the same columns, so that a re-posted line ends up like a newly
  // posted one. ConceptoGrp is named only where the table has it, and in the INSERT both the
  // column and its value hang on that same test.
  if (existente) {
    sql = QStringLiteral("UPDATE diario SET CodTransaccion = ") + V(idTransaccion_) + QStringLiteral(", Cuenta = ") +
          V(*cuenta) + QStringLiteral(", Concepto = ") + V(concepto) + QStringLiteral(", Debito = ") + Monto(debito) +
          QStringLiteral(", Credito = ") + Monto(credito) + QStringLiteral(", Cambio = ") + tasaSQL +
          QStringLiteral(", Tercero = ") + tercero + QStringLiteral(", Puesto = ") + puesto +
          QStringLiteral(", Fecha = ") + fecha + QStringLiteral(", EsPrincipal = ") + principalSQL +
          QStringLiteral(", Asiento = ") + V(asiento) + QStringLiteral(", Orden = ") + orden +
          QStringLiteral(", Conte = ") + V(contenedor_) + QStringLiteral(", Plazo = ") + QString::number(plazo_) +
          QStringLiteral(", CruzarCon = ") + V(cruzarCon) + QStringLiteral(", Revisado = -1, VariableIC = ") + V(token) +
          u' ';
    if (c_.existeConceptoGrp_) sql += QStringLiteral(", ConceptoGrp = ") + V(conceptoGrupo);
    sql += QStringLiteral(" WHERE Asiento = ") + V(asiento);
  } else {
    // The settled line is written from the first posting on, as a re-post
    // writes it.
    sql = QStringLiteral("INSERT INTO diario (CodTransaccion, Cuenta, Concepto, Debito, Credito, Cambio, Tercero, Puesto, "
                         "Fecha, EsPrincipal, Orden, Asiento, Conte, Plazo, CruzarCon, Revisado, VariableIC");
    if (c_.existeConceptoGrp_) sql += QStringLiteral(", ConceptoGrp");
    sql += QStringLiteral(") VALUES (") + V(idTransaccion_) + QStringLiteral(", ") + V(*cuenta) + QStringLiteral(", ") +
           V(concepto) + QStringLiteral(", ") + Monto(debito) + QStringLiteral(", ") + Monto(credito) +
           QStringLiteral(", ") + tasaSQL + QStringLiteral(", ") + tercero + QStringLiteral(", ") + puesto +
           QStringLiteral(", ") + fecha + QStringLiteral(", ") + principalSQL + QStringLiteral(", ") + orden +
           QStringLiteral(", ") + V(asiento) + QStringLiteral(", ") + V(contenedor_) + QStringLiteral(", ") +
           QString::number(plazo_) + QStringLiteral(", ") + V(cruzarCon) + QStringLiteral(", -1, ") + V(token);
    if (c_.existeConceptoGrp_) sql += QStringLiteral(", ") + V(conceptoGrupo);
    sql += u')';
  }
  if (!Ejecutar(sql)) {
    Deshacer();
    Log(QStringLiteral("Ocurrio un error mientras se escribia un Asiento en el [diario]. La operacion se cancelo ") +
        kCrLf + QStringLiteral("Sentencia enviada: ") + kCrLf + sql + kCrLf + QStringLiteral("######### FIN ##########"));
    return false;
  }
  // The totals are in local currency, so a foreign line is multiplied back by its rate: 1,000 at
  // 4,000 counts as 4,000,000. Without this, a voucher mixing currencies could not be compared.
  // They grow only after the statement has succeeded.
  const Currency factor = moneda == 1 ? Uno() : tasaLinea;
  debitos_ = debitos_ + debito * factor;
  creditos_ = creditos_ + credito * factor;
  return true;
}

// Ends the posting once the rules have run: links the document, removes leftover lines, then
// commits if the totals balance. Each failing step undoes everything, the lines Regla wrote
// included. There is no return value: the outcome is told by the log and, for an unbalanced
// voucher, by the error fields of c_.
void PosteoDocumento::Completar() {
  if (!Ejecutar(SentenciaVinculo(grupo_, idTransaccion_, idDoc_))) {
    Deshacer();
    Log(QStringLiteral("No se pudo Asociar el documento origen con la transaccion"));
    return;
  }
  // Lines still at Revisado 0 are those no rule claimed in this pass, such as one whose amount is
  // now 0. This has to follow the last rule, or lines yet to be rewritten would go too. Regla did
  // not count them, so the totals need no correction.
  if (!Ejecutar(QStringLiteral("DELETE FROM diario  WHERE (CodTransaccion = ") + V(idTransaccion_) +
                QStringLiteral(")  AND (Revisado = 0);"))) {
    Deshacer();
    Log(QStringLiteral("No se han podido eliminar Asientos errados del Diario"));
    return;
  }
  const QString palabra = modo_ == QLatin1String("INSERT") ? QStringLiteral("Contabilizó") : QStringLiteral("Reprocesó");
  const QString comprobante = QStringLiteral("La transaccion ") + idTransaccion_ + QStringLiteral(" ( ") + tipoComp_ +
                              QStringLiteral(" No. ") + numeroComp_ + u')';
  if (!Descuadrada(debitos_, creditos_)) {
    // Marked and committed together: a voucher is never left balanced but
    // not Ok, nor Ok with its lines undone.
    if (!Ejecutar(QStringLiteral("UPDATE transacciones SET Ok = -1 WHERE IdTransaccion = ") + V(idTransaccion_) + u';') ||
        !t_->Confirmar()) {
      Deshacer();
      Log(comprobante + QStringLiteral(" no se ") + palabra + QStringLiteral(": ") + ed_.LastErrorDesc());
      return;
    }
    Log(comprobante + QStringLiteral("  Se ") + palabra + QStringLiteral("  correctamente."));
    return;
  }
  // The caller learns of the imbalance from these fields, with both totals in the text.
  c_.errorNum_ = 1;
  c_.errorDes_ = QStringLiteral("No fué posible CONTABILIZAR/REPROCESAR porque la transacción quedaría descuadrada") +
                 kCrLf + QStringLiteral("Revise el interface contable para este Comprobante") + kCrLf +
                 QStringLiteral("Debitos: ") + zbt::vb::Format(QVariant::fromValue(debitos_), QStringLiteral("Standard")) +
                 kCrLf + QStringLiteral("Creditos: ") +
                 zbt::vb::Format(QVariant::fromValue(creditos_), QStringLiteral("Standard"));
  // Both totals 0 included: an unbalanced posting leaves nothing behind and
  // no transaction open on the environment it shares with its caller.
  Deshacer();
  // With both totals at 0 the error above is still set, but no log entry is made.
  if (debitos_ != Currency() || creditos_ != Currency())
    Log(comprobante + QStringLiteral(" no se ") + palabra +
        QStringLiteral(" porque quedaria descuadrada. Revise los Parametros de Contabilizacion o consulte a Soporte"));
}
