/*
 * Posts one commercial document to the accounting tables: a voucher header in transacciones and
 * its lines in diario, following the rules of the interface table. Ejecutar reads the document's
 * identity, prepares the split-payment table and opens the rules once, then runs passes. A pass
 * works in its own transaction: it looks for an existing voucher, writes the header and then
 * applies the rules line by line. When a pass repairs a broken link it ends with Reiniciar, and a
 * new pass starts from the repaired data. The members filled early, such as idDoc_, modo_ and
 * idTransaccion_, are what the later steps build their SQL from.
 */
#include "ZerbatSQL/accounting/PosteoDocumento.h"
#include "ZerbatSQL/accounting/ValoresContables.h"

#include <QCoreApplication>
#include <QDateTime>

#include <algorithm>

#include "ZerbatSQL/accounting/cContabilidad.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ErroresADO.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/recordset/RowRange.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/ErrorStep.h"
#include "platform/vb/Format.h"
#include "platform/vb/VbError.h"

namespace ado = zbt::ado;
namespace ui = zbt::ui;
using zbt::recordset::Recordset;
using zbt::vb::Currency;
using namespace contab;

namespace {

// The two values of modo_. ComprobanteExistente chooses one, and Encabezado and Lineas branch on
// it, so it must be settled before either runs.
const QString kInsert = QStringLiteral("INSERT");
const QString kUpdate = QStringLiteral("UPDATE");
const QString kSinTransaccion = QStringLiteral("No se pudo inciciar una Transacción, el documento no se Contabilizó");


// The split-payment table as the company schema defines it.
const QString kCrearTablaPagos = QStringLiteral(
    "CREATE TABLE `documentossal_fp` ( \r\n"
    "`ID` varchar(30) NOT NULL DEFAULT '0', \r\n"
    "`IdDoc` varchar(15) DEFAULT '0', \r\n"
    "`FormaPago` int(10) DEFAULT NULL, \r\n"
    "`Valor` decimal(19,4) DEFAULT '0.0000', \r\n"
    "PRIMARY KEY (`ID`), \r\n"
    "UNIQUE KEY `DocFP` (`IdDoc`,`FormaPago`), \r\n"
    "CONSTRAINT `fky_DocSal` FOREIGN KEY (`IdDoc`) REFERENCES `documentossalida` (`IdDocSal`) ON DELETE CASCADE ON "
    "UPDATE CASCADE \r\n"
    ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 ");

}  // namespace

QString DireccionSoporte() { return QStringLiteral("soporte@zerbatsql.com"); }

// Has three outcomes, which the caller must keep apart: nullopt when the query fails, false when
// there is no row or the flag is NULL, and true only when the flag is exactly -1.
std::optional<bool> LeerAprobado(ado::ZbtADO& ed, const QString& tabla, const QString& campoLlave,
                                 const QString& valorLlave) {
  const QString sql = QStringLiteral("SELECT if(Aprobado IS NULL, 0, Aprobado) AS Aprobado FROM ") +
                      ado::NombreSQL(tabla.toLower()) + QStringLiteral(" WHERE ") + ado::NombreSQL(campoLlave) +
                      QStringLiteral(" = ") + V(valorLlave);
  if (Programa().EnDepuracion) MostrarTexto(sql);
  const auto rs = ed.OpenRS(sql);
  if (!rs) return std::nullopt;
  if (rs->recordCount() == 0) return false;
  rs->moveFirst();
  return rs->value(u"Aprobado").toInt() == -1;
}

PosteoDocumento::PosteoDocumento(cContabilidad& clase, Recordset& documento, const QString& grupo, bool& ok, bool mudo)
    : c_(clase), ed_(clase.ed_), s_(*clase.sesion_), rs_(documento), grupo_(grupo), ok_(ok), mudo_(mudo) {}

// --- plumbing ---------------------------------------------------------------

bool PosteoDocumento::Paso(const std::function<void()>& paso) {
  // Runs one step with its errors handled by the step service. A VbError becomes a StepError with
  // its number and description, and the rollback is offered only while a transaction is open. The
  // result is true for Done and also for Ignored, so a step whose error was ignored lets the
  // posting go on.
  ui::StepOptions opciones;
  opciones.inTransaction = t_ && t_->Iniciada();
  if (opciones.inTransaction) opciones.rollback = [this] { Deshacer(); };
  const auto r = ui::runStep(
      [&]() -> std::optional<ui::StepError> {
        try {
          paso();
          return std::nullopt;
        } catch (const zbt::vb::VbError& e) {
          return ui::StepError{e.number(), e.description(), {}};
        }
      },
      opciones);
  // After a false result the transaction has already been undone, so callers just return.
  if (r != ui::StepResult::Done && r != ui::StepResult::Ignored) Deshacer();
  return r == ui::StepResult::Done || r == ui::StepResult::Ignored;
}

// The row count is handed back even when the statement fails, so it means something only together
// with a true result.
bool PosteoDocumento::Ejecutar(const QString& sql, long* filas) {
  long n = 0;
  const bool ok = ed_.ExecuteSQL(sql, n);
  if (filas) *filas = n;
  return ok;
}

// Commits a repair on its own, before any posting, so that the next pass reads it as stored data.
// Call it only inside a pass, since it uses t_ unchecked. A commit that fails ends the posting
// instead of trying again.
PosteoDocumento::Sigue PosteoDocumento::Confirmada() {
  if (t_->Confirmar()) return Sigue::Reiniciar;
  Log(QStringLiteral("No se pudo confirmar la corrección del interface contable: ") + ed_.LastErrorDesc());
  return Sigue::Fin;
}

// Does nothing when there is no transaction object, as in the steps that run before the first
// pass.
void PosteoDocumento::Deshacer() {
  if (t_) t_->Deshacer();
}

void PosteoDocumento::Log(const QString& texto) { c_.RegistrarLog(texto); }

void PosteoDocumento::Aviso(const QString& texto, const QString& titulo, int icono) {
  ui::dialogs().message({titulo, texto, ui::Buttons::Ok, static_cast<ui::Icon>(icono)});
}

bool PosteoDocumento::Pregunta(const QString& titulo, const QString& texto) {
  return ui::dialogs().message({titulo, texto, ui::Buttons::YesNo, ui::Icon::Question}) == ui::Answer::Yes;
}

QString PosteoDocumento::Texto(Recordset& rs, const QString& campo) const {
  const QVariant v = rs.value(campo);
  return isNullOrEmpty(v) ? QString() : v.toString();
}

// Document groups do not all bring the same columns; optional ones are tested here before they are
// read.
bool PosteoDocumento::Tiene(const QString& campo) const { return rs_.fieldIndex(campo) >= 0; }

// Joins the prefix and the order number with a hyphen: prefix "A" and order 57 give "A-57", and
// without a prefix the result is "57".
QString PosteoDocumento::IdDeOrden(const QVariant& orden) const {
  const QString n = orden.toString();
  return s_.PrefijoDocumentos.isEmpty() ? n : s_.PrefijoDocumentos + u'-' + n;
}

// An empty optional tells Encabezado to choose another concept text. For CUENTASCOBROV with
// container X and provider Y the result is "Salida: X Prov. Y"; CUENTASCOBROC also puts the
// packages and the volume before the provider.
std::optional<QString> PosteoDocumento::ConceptoCobro(const QString& grupo) const {
  // Only these groups' rows carry the provider and the packages.
  if (grupo != u"CUENTASCOBROC" && grupo != u"CUENTASCOBROV") return std::nullopt;
  const QString proveedor = QStringLiteral(" Prov. ") + Texto(rs_, QStringLiteral("Proveedor"));
  if (grupo == u"CUENTASCOBROC")
    return QStringLiteral("Salida: ") + contenedor_ + QStringLiteral(" Blts. ") + Texto(rs_, QStringLiteral("Blts")) +
           QStringLiteral(" Cubic. ") + Texto(rs_, QStringLiteral("Cubic")) + proveedor;
  return QStringLiteral("Salida: ") + contenedor_ + proveedor;
}

QString PosteoDocumento::DocumentoNo() const { return tipoDoc_ + QStringLiteral(" No. ") + numeroDoc_; }

// --- once per call ----------------------------------------------------------

void PosteoDocumento::Ejecutar() {
  c_.setGrpDatos(grupo_);
  // Comes first because all the following checks, log texts and queries use the type, number and
  // identifier it stores.
  if (!Paso([this] { LeerIdentidad(); })) return;
  if ((tipoDoc_ == u"TS" || tipoDoc_ == u"TE") && !TrasladoSeContabiliza()) return;
  // Must precede AbrirReglas, whose query may join documentossal_fp, and the passes, which may
  // read and delete its rows. It also has to stay outside the pass's transaction, because creating
  // a table in MySQL commits whatever transaction is open.
  if (!PrepararTablaPagos()) return;
  Log(kCrLf + QString(95, u'-') + kCrLf + QStringLiteral("***** Contabilizando ") + grupo_ +
      QStringLiteral(" IdDocumento: ") + idDoc_ + QStringLiteral(" - ") + DocumentoNo() + QStringLiteral(" ****"));
  if (!AbrirReglas()) return;
  if (reglas_->recordCount() == 0) return SinReglas();
  // Only Reiniciar leads to another pass; any other result ends the posting, whether it succeeded
  // or not. The limit stops a document that needs a new repair in every pass.
  for (int pase = 1; pase <= cContabilidad::kMaxPases; ++pase) {
    const Sigue s = Pase();
    // The transaction object is dropped before the next pass, which refuses to start while the
    // connection reports an open transaction.
    t_.reset();
    if (s != Sigue::Reiniciar) return;
  }
  // Every pass repaired something and the next found more to repair: give up
  // rather than loop.
  const QString texto = QStringLiteral("El documento (") + DocumentoNo() +
                        QStringLiteral(") no se contabilizó: el interface contable siguió inconsistente después de ") +
                        QString::number(cContabilidad::kMaxPases) + QStringLiteral(" intentos");
  Log(texto);
  MensajeEstado(texto);
}

// tipoDoc_ is the document's own type and tipoComp_ the type of the voucher to write. They are
// equal unless the recordset has TipoDocDestino, and ComprobanteExistente compares them to decide
// how to search for the voucher.
void PosteoDocumento::LeerIdentidad() {
  tipoDoc_ = Texto(rs_, QStringLiteral("TipoDocumento")).toUpper();
  tipoComp_ = tipoDoc_;
  if (Tiene(QStringLiteral("TipoDocDestino"))) tipoComp_ = Texto(rs_, QStringLiteral("TipoDocDestino"));
  if (Tiene(QStringLiteral("Contenedor"))) contenedor_ = Texto(rs_, QStringLiteral("Contenedor"));
  idDoc_ = Texto(rs_, QStringLiteral("IdDoc"));
  numeroDoc_ = Texto(rs_, QStringLiteral("NumeroDoc"));
  if (Tiene(QStringLiteral("NumeroRef"))) {
    numeroRef_ = Texto(rs_, QStringLiteral("NumeroRef"));
  } else if (!c_.tablaDocumento_.isEmpty()) {
    // When the recordset lacks the reference, it is looked up in the document's table. The text
    // "ERROR" counts as no reference, so the word never reaches the voucher.
    const QString ref = ed_.ObtenerDato(c_.tablaDocumento_, c_.llaveDocumento_, idDoc_, QStringLiteral("NumeroRef"),
                                        QStringLiteral("'"), QString())
                            .toString();
    numeroRef_ = ref == u"ERROR" ? QString() : ref;
  }
  transaccion_ = Texto(rs_, QStringLiteral("Transaccion"));
  variableFP_ = Texto(rs_, QStringLiteral("VariableFP"));
  // Compared in upper case, so "Multiple" also marks a split payment. The flag decides whether the
  // rules include the split rows and whether a pass may delete them.
  multiple_ = variableFP_.toUpper() == u"MULTIPLE";
}

// A transfer is posted only when it moves goods between branches. The origin is found by the
// document's Puesto and the destination by the name held in CodTercero.
bool PosteoDocumento::TrasladoSeContabiliza() {
  const QString sql =
      QStringLiteral("SELECT d.IdDocSal, d.NumeroDoc TS, d.Puesto PtoOri, pd.IdPuesto PtoDes, \r\n"
                     "       po.Sucursal SucOri, pd.Sucursal SucDes, po.Nombre PtoOrigen, pd.Nombre PtoDestino \r\n"
                     "FROM (documentossalida d JOIN puestos po ON d.Puesto = po.IdPuesto)\r\n"
                     "JOIN puestos pd ON d.CodTercero = pd.Nombre \r\n"
                     "WHERE TipoDocumento = 'TS' AND IdDocSal = ") +
      V(idDoc_);
  const auto rs = ed_.OpenRS(sql);
  if (!rs) {
    Aviso(QStringLiteral("Ocurrio un error verificando si TS y TE pertenecen a Sucursales Diferentes"));
    return false;
  }
  // Missing data counts in favour of posting: no row found, or a branch left empty on either side,
  // gives true. Branches 1 and 1 give false, 1 and 2 give true. Only a failed query, handled
  // above, stops the posting for lack of information.
  if (rs->recordCount() == 0) return true;
  rs->moveFirst();
  const QVariant ori = rs->value(u"SucOri"), des = rs->value(u"SucDes");
  return isNullOrEmpty(ori) || isNullOrEmpty(des) || ori.toInt() != des.toInt();
}

// Returns true when posting may go on. With the table present, the one obstacle is a split payment
// on a document outside documentossalida, since split rows refer to that table by foreign key.
// With the table missing, it is created here.
bool PosteoDocumento::PrepararTablaPagos() {
  if (ed_.ExisteTabla(QStringLiteral("documentossal_fp"))) {
    if (multiple_ && c_.tablaDocumento_ != u"documentossalida") {
      Aviso(QStringLiteral(
          "No está implementado el medio de pago << MULTIPLE >> para documentos de Entrada de Mercancía"));
      return false;
    }
    return true;
  }
  if (ed_.ExecuteSQL(kCrearTablaPagos)) {
    Log(QStringLiteral("***** SE ACTUALIZO EL PROGRAMA PARA SOPORTAR MEDIO DE PAGO MULTIPLE EN VENTAS  *****") + kCrLf);
    return true;
  }
  Log(QStringLiteral("***** NO SE PUDO ACTUALIZAR EL PROGRAMA PARA SOPORTAR MEDIO DE PAGO MULTIPLE EN VENTAS  *****"));
  Log(QStringLiteral("***** ESTO IMPIDE CONTINUAR EL PROCESO. Consulte a Soporte Tecnico                      *****"));
  // Without the table the posting cannot continue for any payment type, because even documents
  // that are not split look for leftover rows in it. The state and ok_ record the stop as well as
  // the message.
  c_.EstadoCls = QStringLiteral("DETENIDA");
  ok_ = false;
  Aviso(QStringLiteral("Ocurrio un error creando la tabla << documentossal_fp >>, Consulte a ") + DireccionSoporte());
  return false;
}

bool PosteoDocumento::AbrirReglas() {
  // The literal columns CuentaPUC and Valor give the interface rows the same shape as the split
  // rows, which bring a real account and amount. Both halves of the UNION must keep the same
  // number and order of columns.
  QString sql = QStringLiteral(
                    "SELECT TD, IdItem, partida, Cuenta, Concepto, Campo, Id, '' CuentaPUC, 0 Valor FROM interface "
                    "WHERE TD = ") +
                V(tipoDoc_);
  // The split rows count only while the payment is split: a document whose
  // payment changed keeps its old rows until the pass deletes them.
  if (multiple_)
    sql += kCrLf + QStringLiteral("UNION ALL ") + kCrLf +
           QStringLiteral("SELECT TipoDocumento, 200 + x.FormaPago IdItem, 'Debito', 'MULTIPLE', f.FormaPago, "
                          "'MULTIPLE' Campo, 200, CuentaPUC, x.Valor ") +
           kCrLf +
           QStringLiteral("FROM (documentossalida d JOIN documentossal_fp x ON d.IdDocSal = x.IdDoc) JOIN formaspago "
                          "f ON f.IDFormaPago = x.FormaPago ") +
           kCrLf + QStringLiteral("WHERE IdDocSal = ") + V(idDoc_) + u' ';
  // The order applies to the whole union. A split row gets 200 plus its payment form as IdItem, so
  // form 3 becomes 203 and is handled after the rules numbered below it.
  sql += kCrLf + QStringLiteral("ORDER BY IdItem ");
  reglas_ = ed_.OpenRS(sql);
  if (reglas_) return true;
  ok_ = false;
  Aviso(QStringLiteral("Ocurrio un error abriendo la tabla de Interface Contable"), QStringLiteral("Error inesperado"),
        int(ui::Icon::Critical));
  return false;
}

// A type without rules is not treated as a failure: ok_ is left as it was. The log gets the text
// in every case, while mudo_ silences just the second notice.
void PosteoDocumento::SinReglas() {
  const QString texto = QStringLiteral("No se conabilizo el Documento << ") + tipoComp_ + QStringLiteral(" No. ") +
                        numeroDoc_ + QStringLiteral(" >> Porque no está definido en el interface");
  if (Programa().EnDepuracion)
    Aviso(QStringLiteral("Este comprobante tiene interface contable pero todavia no se han definido parametros en la "
                         "tabla [iterface]"));
  else
    MensajeEstado(texto);
  if (!mudo_) Aviso(QStringLiteral("No se ha definido Interface para este documento"));
  Log(texto);
}

// --- one pass ---------------------------------------------------------------

PosteoDocumento::Sigue PosteoDocumento::Pase() {
  // The posting's transaction is its own: inside a caller's it could neither
  // commit nor undo what it wrote.
  if (ed_.TransaccionIniciada()) {
    MensajeEstado(kSinTransaccion);
    return Sigue::Fin;
  }
  // Kept in a member so that Paso, Confirmada and Deshacer all act on this same transaction.
  t_ = std::make_unique<ado::TransaccionADO>(ed_);
  if (!t_->Iniciada()) {
    MensajeEstado(kSinTransaccion);
    return Sigue::Fin;
  }
  // A restarted pass applies every rule again from the first, so totals and cached accounts left
  // by an abandoned pass must not be carried over.
  debitos_ = creditos_ = Currency();
  cajaPuesto_.reset();
  cuentas_.clear();
  cuentasLeidas_ = false;
  // The document's row is held for the pass: a second workstation posting
  // the same document waits here and then finds the voucher this one made.
  // The link is read again from it, so a pass sees what the last one wrote.
  // An exit whose payment is not split also holds its split rows, the ones
  // the pass deletes below, and learns whether there are any. Split rows
  // belong to exits only: an entry or a container may carry the identifier
  // of a sale, whose split is none of its business.
  bool conPagos = false;
  {
    const TablaGrupo t = TablaVinculo(grupo_);
    const bool pagosPropios = !multiple_ && t.tabla == u"documentossalida";
    QString sql = QStringLiteral("SELECT d.Transaccion");
    if (pagosPropios) sql += QStringLiteral(", x.ID");
    sql += QStringLiteral(" FROM ") + t.tabla + QStringLiteral(" d");
    // The left join keeps the document's row when it has no split rows; x.ID is then NULL and
    // conPagos stays false. With several split rows the first is enough to know that there are
    // some.
    if (pagosPropios) sql += QStringLiteral(" LEFT JOIN documentossal_fp x ON x.IdDoc = ") + V(idDoc_);
    const auto rs = ed_.OpenRS(sql + QStringLiteral(" WHERE d.") + t.llave + QStringLiteral(" = ") + V(idDoc_) +
                               QStringLiteral(" FOR UPDATE"));
    if (!rs) {
      Deshacer();
      Log(QStringLiteral("No fué posible verificar si este documento ya está contabilizado (") + DocumentoNo() + u')');
      return Sigue::Fin;
    }
    // If the document's row is not found, transaccion_ keeps the value it already had and nothing
    // is marked for deletion.
    if (rs->recordCount() > 0) {
      rs->moveFirst();
      transaccion_ = Texto(*rs, QStringLiteral("Transaccion"));
      if (pagosPropios) conPagos = !isNullOrEmpty(rs->value(u"ID"));
    }
  }
  // The amounts are read inside a step because a value that cannot be converted may raise an
  // error, which then goes through the step's handling and rollback.
  if (!Paso([this] { LeerMontos(); })) return Sigue::Fin;
  if (Texto(rs_, QStringLiteral("TipoDocumento")).isEmpty()) {
    const QString texto = QStringLiteral("El campo TipoDocumento esta errado");
    if (mudo_)
      MensajeEstado(texto);
    else
      Aviso(texto);
    return Sigue::Fin;
  }
  // A document whose payment is no longer split keeps no split rows; inside
  // the pass, so a posting that fails leaves them as they were.
  if (conPagos) {
    const QString sql = QStringLiteral("DELETE FROM documentossal_fp WHERE IdDoc = ") + V(idDoc_);
    if (!Ejecutar(sql)) {
      Deshacer();
      Log(QStringLiteral("No Se pudo Ejecutar la sentencia: ") + kCrLf + sql + kCrLf +
          QStringLiteral("No se contabilizo el documento"));
      return Sigue::Fin;
    }
  }
  MensajeEstado(QStringLiteral("Contabilizando: ") + tipoComp_ + QStringLiteral(" - ") + numeroDoc_);
  emit c_.CambioEstado(QStringLiteral("Contabilizando: ") + tipoDoc_ + QStringLiteral(" - ") + numeroDoc_ +
                           QStringLiteral("   [") + tipoDoc_ + u']',
                       0, 0);
  // The order is fixed: the search sets modo_ and idTransaccion_, the header needs both, and the
  // lines refer to the header's identifier. Any result other than Si goes straight back to
  // Ejecutar, which restarts or stops.
  Sigue s = ComprobanteExistente();
  if (s != Sigue::Si) return s;
  s = Encabezado();
  if (s != Sigue::Si) return s;
  // Completar runs only when every rule went through, so a voucher with some lines missing is not
  // completed.
  if (Lineas()) Completar();
  return Sigue::Fin;
}

void PosteoDocumento::LeerMontos() {
  auto monto = [this](const QString& campo) { return zbt::vb::CCur(rs_.value(campo)); };
  // Starts from a fresh set of amounts, so an optional column the document lacks (CREE, Utilidad,
  // Perdida) does not keep a figure from an earlier pass. The other amounts are read without
  // checking that the column exists.
  m_ = MontosDocumento{};
  m_.SubTotal = monto(QStringLiteral("SubTotal"));
  m_.StIva = monto(QStringLiteral("StIva"));
  m_.StDtoFin = monto(QStringLiteral("StDtoFin"));
  m_.ReteIVA = monto(QStringLiteral("ReteIVA"));
  m_.ReteFuente = monto(QStringLiteral("ReteFuente"));
  m_.ReteICA = monto(QStringLiteral("ReteICA"));
  m_.Total = monto(QStringLiteral("Total"));
  if (Tiene(QStringLiteral("CREE")))
    m_.CREE = monto(QStringLiteral("CREE"));
  else
    MensajeEstado(QStringLiteral("Se recomienda obtener actualziaciones automáticas"));
  if (Tiene(QStringLiteral("Utilidad"))) m_.Utilidad = monto(QStringLiteral("Utilidad"));
  if (Tiene(QStringLiteral("Perdida"))) m_.Perdida = monto(QStringLiteral("Perdida"));
  plazo_ = rs_.value(u"Plazo").toInt();
  // "NAL" stands when the column is missing or empty; any other value is upper-cased.
  origen_ = QStringLiteral("NAL");
  if (Tiene(QStringLiteral("Origen")) && !isNullOrEmpty(rs_.value(u"Origen"))) origen_ = Texto(rs_, QStringLiteral("Origen")).toUpper();
  fecha_ = rs_.value(u"Fecha");
}

// Decides between a new voucher and a re-post, and mends the link between document and voucher on
// the way. Si means that modo_ and idTransaccion_ are ready, Reiniciar that a repair was
// committed, and Fin that the posting ends here.
PosteoDocumento::Sigue PosteoDocumento::ComprobanteExistente() {
  idTransaccion_ = transaccion_;
  modo_ = kInsert;
  // With equal types the voucher carries the document's own number, so it is searched by type and
  // number, even if the document has no link. With a different target type only the stored link
  // can find it; without a link there is no search and a new voucher is made.
  const bool porTipo = tipoComp_ == tipoDoc_;
  QString sql;
  if (porTipo)
    sql = QStringLiteral("SELECT * FROM transacciones WHERE TipoComprobante = ") + V(tipoComp_) +
          QStringLiteral(" AND NumeroComp = ") + V(numeroDoc_);
  else if (!idTransaccion_.isEmpty())
    sql = QStringLiteral("SELECT * FROM transacciones WHERE IdTransaccion = ") + V(idTransaccion_);
  if (!sql.isEmpty()) {
    const auto enc = ed_.OpenRS(sql);
    if (!enc) {
      Deshacer();
      Log(QStringLiteral("No fué posible verificar si este documento ya está contabilizado (") + DocumentoNo() + u')');
      return Sigue::Fin;
    }
    // With two vouchers under one number there is no way to tell which to update, so nothing is
    // touched.
    if (enc->recordCount() > 1) {
      Deshacer();
      Log(QStringLiteral("El comprobante: (") + DocumentoNo() +
          QStringLiteral(") Está duplicado en la tabla transacciones, consulte a ") + DireccionSoporte());
      return Sigue::Fin;
    }
    if (enc->recordCount() == 1) {
      enc->moveFirst();
      const QString idEncontrado = Texto(*enc, QStringLiteral("IdTransaccion"));
      ordenEncontrado_ = enc->value(u"Orden");
      const QString dondeTipoNumero = QStringLiteral(" WHERE TipoComprobante = ") + V(tipoDoc_) +
                                      QStringLiteral(" AND NumeroComp = ") + V(numeroDoc_);
      if (porTipo && idEncontrado.isEmpty()) {
        // A voucher without identifier takes the document's link if it has one, otherwise one
        // rebuilt from its order number: order 57 with prefix "A" gives "A-57". The update has to
        // find the row by type and number, since there is no identifier to use.
        const QString nuevo = !idTransaccion_.isEmpty() ? idTransaccion_ : IdDeOrden(ordenEncontrado_);
        if (Ejecutar(QStringLiteral("UPDATE transacciones SET IdTransaccion = ") + V(nuevo) + dondeTipoNumero + u';')) {
          transaccion_ = nuevo;
          return Confirmada();
        }
        // The question is asked only while the transaction is still alive, because the deletions
        // that follow a yes need it.
        if (ed_.TransaccionPerdida() ||
            !Pregunta(QStringLiteral("Error de Interface Contable"),
                      QStringLiteral("El comprobante: (") + DocumentoNo() +
                          QStringLiteral(") Tiene un error en el interface contable, la transacción no tiene ID y no "
                                         "se pudo arreglar ") +
                          kCrLf + QStringLiteral("¿Desea eliminar el interface contable? "))) {
          Deshacer();
          return Sigue::Fin;
        }
        // The journal lines go first: their statement finds them through the rows of
        // transacciones, which the next deletion removes.
        if (!Ejecutar(QStringLiteral("DELETE FROM diario WHERE CodTransaccion IN (SELECT IdTransaccion FROM "
                                     "transacciones") +
                      dondeTipoNumero + QStringLiteral(");"))) {
          Deshacer();
          Aviso(QStringLiteral("No fué posible eliminar asientos de diario correspondientes al documento: (") +
                DocumentoNo() + u')');
          return Sigue::Fin;
        }
        if (!Ejecutar(QStringLiteral("DELETE FROM transacciones") + dondeTipoNumero + u';')) {
          Deshacer();
          Aviso(QStringLiteral("No fué posible eliminar la transaccion correspondientes al documento: (") +
                DocumentoNo() + u')');
          return Sigue::Fin;
        }
        transaccion_.clear();
        return Confirmada();
      }
      // The voucher exists but the document points to another one or to none. The document is
      // linked to the voucher found, and in the next pass both identifiers agree, so the voucher
      // is updated instead of duplicated.
      if (porTipo && idEncontrado != idTransaccion_) {
        if (!Ejecutar(SentenciaVinculo(grupo_, idEncontrado, idDoc_))) {
          Deshacer();
          Aviso(QStringLiteral("No fué posible vincular este documento con el interface contable. consulte a ") +
                DireccionSoporte());
          return Sigue::Fin;
        }
        transaccion_ = idEncontrado;
        return Confirmada();
      }
      // The linked voucher is of another type than the one to be written, so it is not
      // overwritten. The user decides whether to drop the link; a no leaves everything as it was.
      if (!porTipo && Texto(*enc, QStringLiteral("TipoComprobante")) != tipoComp_) {
        const bool desvincular = Pregunta(
            QStringLiteral("Error de interface contable"),
            QStringLiteral("El Documento Generado: [") + Texto(*enc, QStringLiteral("TipoComprobante")) +
                QStringLiteral(" No. ") + Texto(*enc, QStringLiteral("NumeroComp")) +
                QStringLiteral("] no concuerda con el Tipo de Comprobante Destino:  [") + tipoComp_ + u']' + kCrLf +
                QStringLiteral("¿Desea desvincular este documento del interface contable?"));
        if (!desvincular) {
          Deshacer();
          return Sigue::Fin;
        }
        if (!Ejecutar(SentenciaVinculo(grupo_, QString(), idDoc_))) {
          Deshacer();
          Aviso(QStringLiteral("No fué posible desvincular del interface contable. consulte a ") + DireccionSoporte());
          return Sigue::Fin;
        }
        transaccion_.clear();
        return Confirmada();
      }
      idTransaccion_ = idEncontrado;
      modo_ = kUpdate;
    }
  }
  // No voucher was found, so an old link is discarded and Encabezado assigns a new identifier. A
  // total of zero or less stops only a new voucher; an existing one is still updated.
  if (modo_ == kInsert) {
    idTransaccion_.clear();
    if (m_.Total <= Currency()) {
      Deshacer();
      Log(QStringLiteral("Este documento no se contabilizó porque el Total es 0 (CERO)"));
      return Sigue::Fin;
    }
  }
  return Sigue::Si;
}

PosteoDocumento::Sigue PosteoDocumento::Encabezado() {
  QString orden;
  if (modo_ == kInsert) {
    numeroComp_ = numeroDoc_;
    // A number is generated in two cases: the document carries "*", or it has none and the voucher
    // type is UC. Any other document without a number is rejected just below.
    const bool pedirNumero = numeroDoc_ == u"*" || (numeroDoc_.isEmpty() && tipoComp_ == u"UC");
    if (numeroDoc_.isEmpty() && !pedirNumero) {
      const QString texto = QStringLiteral("El campo NumeroDoc esta errado");
      if (!mudo_) Aviso(texto);
      Deshacer();
      Log(texto);
      return Sigue::Fin;
    }
    if (pedirNumero) {
      // The voucher type's numbering is read only for a voucher that needs a number.
      fuente_.setED(&ed_);
      fuente_.setID(tipoDoc_);
      QString mensaje;
      if (numeroDoc_.isEmpty()) fuente_.ConfigConsec(s_.CajaActiva, s_.SucursalActiva, mensaje);
      numeroComp_ = ed_.NuevoComprobante(&fuente_, s_.SucursalActiva, s_.CajaActiva, mensaje);
      // The numbering may fail (no counter, an exhausted resolution): a
      // voucher never goes out without a number.
      if (numeroComp_.isEmpty() || numeroComp_ == u"ERROR") {
        Deshacer();
        const QString texto = QStringLiteral("No fué posible numerar el comprobante (") + DocumentoNo() +
                              QStringLiteral("), no se contabilizo el documento. ") + mensaje;
        Log(texto);
        MensajeEstado(texto);
        return Sigue::Fin;
      }
    }
    // Zero means that no number could be reserved. The order number also forms the identifier, so
    // without it there is nothing to insert.
    const long consecutivo = ed_.ConsecReservado(QStringLiteral("transacciones"));
    if (consecutivo == 0) {
      Aviso(QStringLiteral("No fué posible generar un nuevo consecutivo para la tabla [transacciones]"));
      Deshacer();
      return Sigue::Fin;
    }
    orden = QString::number(consecutivo);
    idTransaccion_ = IdDeOrden(orden);
  } else {
    // A re-post keeps the order number already stored, so the voucher's place and identifier do
    // not change.
    orden = ado::Literal(ordenEncontrado_);
    numeroComp_ = numeroDoc_;
    const auto aprobado = LeerAprobado(ed_, QStringLiteral("Transacciones"), QStringLiteral("IdTransaccion"), idTransaccion_);
    // A failed query must not pass for "not approved", or an approved voucher could be rewritten;
    // the posting stops instead.
    if (!aprobado) {
      Deshacer();
      Log(QStringLiteral("No fué posible verificar si este documento ya está contabilizado (") + DocumentoNo() + u')');
      return Sigue::Fin;
    }
    // An approved voucher is locked. The rollback also restores any split rows deleted earlier in
    // this pass.
    if (*aprobado) {
      ok_ = false;
      Log(QStringLiteral("La Transaccion: ") + idTransaccion_ + QStringLiteral(" (") + tipoComp_ + QStringLiteral(" - ") +
          numeroComp_ + QStringLiteral(") YA ESTA APROBADA Y NO SE PUEDE MODIFICAR"));
      if (!mudo_)
        Aviso(QStringLiteral("Esta transacción ya fué abrobada y no admite modifiaciones. Consulte con el "
                             "Administrador del Sistema"));
      Deshacer();
      return Sigue::Fin;
    }
  }
  QString concepto;
  if (const auto cobro = ConceptoCobro(grupo_))
    concepto = *cobro;
  else if (grupo_ == u"CONTENEDORES")
    concepto = QStringLiteral("Salida: ") + contenedor_;
  else
    concepto = QStringLiteral(" FormaPago: ") + variableFP_;
  const QString mes = V(s_.MesActivo), sucursal = QString::number(s_.SucursalActiva);
  QString sql;
  if (modo_ == kInsert) {
    sql = QStringLiteral("INSERT INTO transacciones (\r\nIdTransaccion, \r\nTipoComprobante, \r\nNumeroComp, ");
    // An empty reference is left out of the column list and, further down, out of the values; the
    // two conditions must stay alike or the values shift. In the update, leaving it out keeps the
    // reference already stored.
    if (!numeroRef_.isEmpty()) sql += QStringLiteral("\r\nNumeroRef, ");
    sql += QStringLiteral("\r\nFecha, \r\nConcepto, \r\nModulo, \r\nMes, \r\nConte, Documento, Auto, Orden, Sucursal) "
                          "\r\nVALUES (\r\n") +
           V(idTransaccion_) + QStringLiteral(", \r\n") + V(tipoComp_) + QStringLiteral(", \r\n") + V(numeroComp_) +
           QStringLiteral(", ");
    if (!numeroRef_.isEmpty()) sql += kCrLf + V(numeroRef_) + QStringLiteral(", ");
    // The values follow the column list: 3 is Modulo, then the month, '' for Conte, the document's
    // identifier for Documento, -1 for Auto, and the order and branch last. The update below sets
    // the same constants by name.
    sql += kCrLf + Fecha(fecha_) + QStringLiteral(", \r\n") + V(concepto) + QStringLiteral(", \r\n3, \r\n") + mes +
           QStringLiteral(", \r\n'', ") + V(idDoc_) + QStringLiteral(" , -1, ") + orden + QStringLiteral(", ") +
           sucursal + QStringLiteral(");");
  } else {
    sql = QStringLiteral("UPDATE transacciones SET \r\nTipoComprobante = ") + V(tipoComp_) +
          QStringLiteral(" , \r\nNumeroComp = ") + V(numeroComp_) + QStringLiteral(", ");
    if (!numeroRef_.isEmpty()) sql += QStringLiteral("\r\nNumeroRef = ") + V(numeroRef_) + QStringLiteral(", ");
    sql += QStringLiteral("\r\nFecha = ") + Fecha(fecha_) + QStringLiteral(", \r\nConcepto = ") + V(concepto) +
           QStringLiteral(", \r\nModulo = 3, \r\nMes = ") + mes + QStringLiteral(", \r\nConte = '', \r\nDocumento = ") +
           V(idDoc_) + QStringLiteral(", \r\nAuto = -1, \r\nOrden = ") + orden + QStringLiteral(", \r\nSucursal = ") +
           sucursal + QStringLiteral(" \r\nWHERE IdTransaccion = ") + V(idTransaccion_) + u';';
  }
  if (Programa().EnDepuracion) MostrarTexto(sql);
  if (Ejecutar(sql, &filasEncabezado_)) return Sigue::Si;
  // The error number is read before the rollback, so nothing the rollback does on the connection
  // can replace it.
  const bool inconsistencia = ado::EsIndiceUnicoDuplicado(ed_.LastErrorNumber());
  Deshacer();
  Log(QStringLiteral("No Se pudo Ejecutar la sentencia: ") + kCrLf + sql + kCrLf +
      QStringLiteral("No se contabilizo el documento"));
  // Only a duplicate key offers the repair, and the question comes after the rollback, so no rows
  // stay locked while the user decides. The repair matches documents and vouchers by type and
  // number over both whole tables, not just this document; the exits are handled only if the
  // entries succeeded.
  if (inconsistencia &&
      Pregunta(QStringLiteral("Error 150"), QStringLiteral("Hay una inconsistencia en el Interface Contable.") + kCrLf +
                                                QStringLiteral("¿Desea que ZerbatSQL intente corregirla?"))) {
    // Outside any transaction: the repair stays whatever the new pass does.
    if (Ejecutar(QStringLiteral(
            "UPDATE documentosentrada d JOIN transacciones t ON d.TipoDocumento = t.TipoComprobante AND d.NumeroDoc = "
            "t.NumeroComp SET d.Transaccion = t.IdTransaccion, t.Documento = IdDocEnt")) &&
        Ejecutar(QStringLiteral(
            "UPDATE documentossalida d JOIN transacciones t ON d.TipoDocumento = t.TipoComprobante AND d.NumeroDoc = "
            "t.NumeroComp SET d.Transaccion = t.IdTransaccion, t.Documento = IdDocSal;"))) {
      return Sigue::Reiniciar;  // the new pass reads the link the repair wrote
    }
  }
  MensajeEstado(QStringLiteral("Error contablizando documento, consulte a ") + DireccionSoporte());
  ok_ = false;
  return Sigue::Fin;
}

// Goes through the rules twice, first to gather the accounts they need and then to apply them.
// False means the voucher must not be completed.
bool PosteoDocumento::Lineas() {
  const QString documento = QStringLiteral("El documento [") + tipoComp_ + QStringLiteral(": ") + numeroComp_ +
                            QStringLiteral("]  No se contabilizo");
  // A new voucher has no lines yet: only a re-post marks the ones it keeps.
  if (modo_ == kUpdate &&
      !Ejecutar(QStringLiteral("UPDATE diario SET Revisado = 0 WHERE CodTransaccion = ") + V(idTransaccion_) + u';')) {
    Deshacer();
    Log(QStringLiteral("No Se pudo Acceder a la Tabla diario con permisos de Lectura y Escritura: ") + kCrLf + documento);
    return false;
  }
  // An insert must have written exactly one header. The count is not checked for a re-post, since
  // MySQL can report 0 affected rows when the update changes no value.
  if (modo_ != kUpdate && filasEncabezado_ != 1) {
    Deshacer();
    Log(QStringLiteral("Ocurrio un Error creando el Encabezado de la transaccion: ") + kCrLf + documento);
    return false;
  }
  // The accounts the rules name, for one read of the chart.
  cuentasPase_.clear();
  for (Recordset& regla : zbt::recordset::eachRow(*reglas_)) {
    std::optional<QString> cuenta;
    bool escribir = true;
    // The last argument is false in this first round, whose only product is the list of accounts;
    // rules that give no account, or an empty one, add nothing.
    ResolverCuenta(regla, cuenta, escribir, false);
    if (cuenta && !cuenta->isEmpty()) cuentasPase_ << *cuenta;
  }
  for (Recordset& regla : zbt::recordset::eachRow(*reglas_)) {
    bool sigue = true;
    // Two things stop the lines: a step that failed, or a rule that returned false. If a rule's
    // error is ignored, sigue keeps its initial true and the next rule is applied.
    if (!Paso([&] { sigue = Regla(regla); }) || !sigue) return false;
  }
  return true;
}

// A new line's number comes from the environment's reserve of journal
// numbers: most lines cost no draw. A number of a rolled-back pass is used
// up, as it always was.
long PosteoDocumento::NuevoOrdenLinea() { return ed_.ConsecReservado(QStringLiteral("diario")); }
