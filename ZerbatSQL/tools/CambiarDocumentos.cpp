/*
 * Two commands that correct a stored document: one gives it, and the voucher that goes with it, a
 * new date and month; the other moves it to another warehouse. Both ask for authorization first
 * and take the type and number from that same parameter set, then search exits and entries
 * together and go on only with a single match. Months and the session's year are checked before
 * anything is written, and the updates come last. A refusal along the way ends the command with
 * the data untouched.
 */
#include "CambiarDocumentos.h"

#include "ZerbatSQL/contexto/DialogoParametros.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/sesion/Autorizacion.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtAdoDB/TransaccionADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/VbError.h"

namespace {

using zbt::ado::CondicionLike;
using zbt::ado::NombreSQL;
using zbt::ado::ValorSQL;

const QString kForzar = QStringLiteral("ForzarAut");

// Only the answer -1 counts as permission. The parameters go in by pointer and the callers read
// the typed values from them afterwards, so this must run before any Texto call on them.
bool Autorizado(const Sesion& sesion, const QString& codigo, zbt::basic::ZbtParametros& parametros) {
  return AutorizarProcedimiento(sesion, codigo, 5, {}, kForzar, {}, QStringLiteral("BD"), &parametros) == -1;
}

QString Texto(zbt::basic::ZbtParametros& p, const QString& nombre) { return p.Item(nombre).Valor().toString(); }

using zbt::vb::isFlagSet;

using zbt::ado::LiteralFecha;

// The month code of a date: the year's last two digits and the month.
QString MesDeFecha(const QDate& fecha) { return fecha.toString(QStringLiteral("yyMM")); }

// The month a row belongs to: its month code, or its date's when it has none.
QString MesDeFila(const QVariant& mes, const QVariant& fecha) {
  // With an empty month and the date 15 March 2024 the result is "2403"; a stored code wins over
  // the date, even when the two differ.
  const QString codigo = mes.toString().trimmed();
  return codigo.isEmpty() ? MesDeFecha(fecha.toDate()) : codigo;
}

// A closed month is not changed, neither by taking a document out of it nor
// by putting one into it: its closing stands on what it held. False after
// the month's own message.
bool MesAbierto(zbt::ado::ZbtADO& ed, const QString& tabla, const QString& mes) {
  QString codigo, descripcion;
  // A true answer from DependenciaMes means the month is blocked, and descripcion is then the text
  // shown to the user.
  if (!ed.DependenciaMes(tabla, mes, codigo, descripcion)) return true;
  zbt::ui::message(descripcion);
  return false;
}

// The session's year: a document dated in another one belongs to another
// year's books (with a database per year, to another database).
bool DelAnio(const QDate& fecha, const QString& mensaje) {
  // The years are compared as text, so AnioBD is trimmed first. An invalid QDate has year 0 and is
  // refused like a date of another year.
  if (QString::number(fecha.year()) == Programa().AnioBD.trimmed()) return true;
  zbt::ui::message(mensaje);
  return false;
}

// One search result, document or voucher; while existe is false the other fields are empty. For a
// document, tabla, campo and id address the row to update. A voucher leaves campo and id empty,
// because its update goes by tipo and numero.
struct Hallado {
  bool existe = false;
  QString tipo, numero, tabla, campo, id;
  QVariant fecha;
  QString mes;
};

// What a search found; false (after the message) when it blocks the change.
struct Mensajes {
  const char* fallo;      // no recordset
  const char* varios;     // "documentos", "transacciones"
  const char* aprobado;
  const char* preAprobado;
};
const Mensajes kDeDocumento{"Ocurrió un error abriendo el DataSet, virifique los datos ingresados e intente de nuevo",
                            "documentos", "No se puede cambiar la fecha a un documento << Aprobado >>",
                            "No se puede cambiar la fecha a un documento << PreAprobado >>"};
const Mensajes kDeComprobante{"Ocurrió un error mientras intentaba acceder a la tabla [transacciones]", "transacciones",
                              "No se puede cambiar la fecha a una transacción << Aprobado >>",
                              "No se puede cambiar la fecha a una transaccion << PreAprobada >>"};

// At most one row, not approved nor pre-approved; the row, if any, is current.
bool Admisible(const zbt::recordset::RecordsetPtr& rs, const Mensajes& m) {
  // Shows the text and yields false, so each refusal below is a single return.
  const auto decir = [](const char* texto) {
    zbt::ui::message(QString::fromUtf8(texto));
    return false;
  };
  if (!rs) return decir(m.fallo);
  // Tested before the approval flags, which are read from one row only and would say nothing about
  // the other matches.
  if (rs->recordCount() > 1) {
    zbt::ui::message(QStringLiteral("Hay << ") + QString::number(rs->recordCount()) + QStringLiteral(" >> ") +
                     QLatin1String(m.varios) +
                     QStringLiteral(" que coinciden con el criterio de busqueda, debe especificar un critero de "
                                    "búsqueda mas preciso"));
    return false;
  }
  // No row is not a refusal here: each caller decides what an empty result means, and must test
  // for it before reading values.
  if (rs->recordCount() == 0) return true;
  rs->moveFirst();
  if (isFlagSet(rs->value(u"Aprobado"))) return decir(m.aprobado);
  if (isFlagSet(rs->value(u"PreAprobado"))) return decir(m.preAprobado);
  return true;
}

// The document of that type whose number ends in the typed text, among
// exits and entries; false when the command ends here.
bool BuscarDocumento(zbt::ado::ZbtADO& ed, const QString& tipo, const QString& numero, Hallado& doc) {
  // Builds one half of the union. The table and key names go in both as SQL names and as quoted
  // literals, so the row found tells which table and key column its update needs. The placeholders
  // are filled before the typed values are appended, so a percent sign in those values is never
  // taken for a placeholder.
  auto mitad = [&](const char* tabla, const char* llave) {
    return QStringLiteral("SELECT TipoDocumento TIPO, NumeroDoc NUMERO, Fecha, CONCAT(t.Nombre, ' ', t.Apellido) "
                          "Tercero, %2 IdDoc, '%1' Tabla, '%2' Campo, Aprobado, PreAprobado, d.Mes "
                          "FROM %1 d JOIN terceros t ON CodTercero = IdTercero WHERE TipoDocumento = ")
               .arg(QLatin1String(tabla), QLatin1String(llave)) +
           ValorSQL(tipo) + QStringLiteral(" AND ") + CondicionLike(QStringLiteral("NumeroDoc"), numero, QStringLiteral("%"), {});
  };
  // Both tables count towards the single match allowed: typing 45 when exits hold 145 and entries
  // hold 2045 gives two rows, and Admisible refuses them.
  const auto rs = ed.OpenRS(mitad("documentossalida", "IdDocSal") + QStringLiteral(" UNION ALL ") +
                            mitad("documentosentrada", "IdDocEnt") + QStringLiteral("; "));
  if (!Admisible(rs, kDeDocumento)) return false;
  // Still true, with doc left empty: the typed text may match a voucher that has no document, and
  // BuscarComprobante looks for it next.
  if (rs->recordCount() == 0) {
    zbt::ui::message(QStringLiteral("No se encontró un documento que coincida con el criterio de busqueda"));
    return true;
  }
  // The values are matched by position, so their order must follow the fields of Hallado.
  doc = {true,
         rs->value(u"TIPO").toString(),
         rs->value(u"NUMERO").toString(),
         rs->value(u"Tabla").toString(),
         rs->value(u"Campo").toString(),
         rs->value(u"IdDoc").toString(),
         rs->value(u"Fecha"),
         MesDeFila(rs->value(u"Mes"), rs->value(u"Fecha"))};
  return true;
}

// The voucher of the document (by its full number) or, without a document,
// the one voucher whose number ends in the typed text.
bool BuscarComprobante(zbt::ado::ZbtADO& ed, const QString& tipo, const QString& numero, const Hallado& doc,
                       Hallado& cmp) {
  // If 45 found document 2045, the voucher is looked up as exactly 2045; searching by the ending
  // again could also bring in 145.
  const QString numeroCmp = doc.existe ? QStringLiteral("NumeroComp = ") + ValorSQL(doc.numero)
                                       : CondicionLike(QStringLiteral("NumeroComp"), numero, QStringLiteral("%"), {});
  // The join to diario repeats a voucher for each of its entries; grouping by IdTransaccion folds
  // them into one row, so that the record count is a count of vouchers.
  const auto rs = ed.OpenRS(
      QStringLiteral("SELECT TipoComprobante TIPO, NumeroComp NUMERO, t.Fecha, CONCAT(p.Nombre, ' ', p.Apellido) "
                     "Tercero, IdTransaccion IdDoc, Aprobado, PreAprobado, t.Mes FROM (transacciones t LEFT JOIN diario a ON "
                     "t.IdTransaccion = a.CodTransaccion) LEFT JOIN terceros p ON  a.Tercero = p.IdTercero WHERE "
                     "TipoComprobante = ") +
      ValorSQL(doc.existe ? doc.tipo : tipo) + QStringLiteral(" AND ") + numeroCmp +
      QStringLiteral(" GROUP BY IdTransaccion; "));
  if (!Admisible(rs, kDeComprobante)) return false;
  // A document without a voucher can still be changed. With neither there is nothing to do, and
  // BuscarDocumento has already told the user so.
  if (rs->recordCount() == 0) return doc.existe;
  // The table name is filled in because the closed-month check needs it.
  cmp = {true, rs->value(u"TIPO").toString(), rs->value(u"NUMERO").toString(), QStringLiteral("transacciones"), {}, {},
         rs->value(u"Fecha"), MesDeFila(rs->value(u"Mes"), rs->value(u"Fecha"))};
  return true;
}

// Writes the date and its month code together, the same pair in both tables, so that Mes keeps
// agreeing with Fecha: 15 March 2024 goes in with Mes 2403.
bool EscribirFecha(zbt::ado::ZbtADO& ed, const Hallado& doc, const Hallado& cmp, const QDate& fecha) {
  const QString valores = QStringLiteral(" SET Fecha = ") + LiteralFecha(fecha, {u'/'}) + QStringLiteral(", Mes = ") +
                          ValorSQL(MesDeFecha(fecha));
  // Document and voucher change in one transaction; a failed update returns before Confirmar, so
  // the change is never confirmed with only one of them written.
  zbt::ado::TransaccionADO t(ed);
  if (!t.Iniciada()) return false;
  if (doc.existe && !ed.ExecuteSQL(QStringLiteral("UPDATE ") + NombreSQL(doc.tabla) + valores + QStringLiteral(" WHERE ") +
                                   NombreSQL(doc.campo) + QStringLiteral(" = ") + ValorSQL(doc.id) + QLatin1Char(';')))
    return false;
  if (cmp.existe && !ed.ExecuteSQL(QStringLiteral("UPDATE transacciones") + valores +
                                   QStringLiteral(" WHERE TipoComprobante = ") + ValorSQL(cmp.tipo) +
                                   QStringLiteral(" AND NumeroComp = ") + ValorSQL(cmp.numero) + QLatin1Char(';')))
    return false;
  return t.Confirmar();
}

}  // namespace

// Changes the date of a document and its voucher, or of a voucher alone. The final message appears
// only once the transaction is confirmed.
void CambiarDocumentoMes(zbt::ado::ZbtADO& ed, const Sesion& sesion) {
  zbt::basic::ZbtParametros permiso;
  permiso.Add(QStringLiteral("Tipo"), QStringLiteral("TEXTO"), {}, {}, QStringLiteral("comprobantes"));
  permiso.Add(QStringLiteral("Numero"), QStringLiteral("TEXTO"));
  if (!Autorizado(sesion, QStringLiteral("01_302"), permiso)) return;
  const QString tipo = Texto(permiso, QStringLiteral("Tipo"));
  const QString numero = Texto(permiso, QStringLiteral("Numero"));
  if (tipo.isEmpty()) return;

  Hallado doc, cmp;
  // The document search must come first, since its result decides how the voucher is looked up.
  if (!BuscarDocumento(ed, tipo, numero, doc) || !BuscarComprobante(ed, tipo, numero, doc, cmp)) return;
  // Both months are checked, as document and voucher each carry their own and one may be closed
  // while the other is open.
  for (const Hallado* h : {&doc, &cmp})
    if (h->existe && !MesAbierto(ed, h->tabla, h->mes)) return;
  // At least one of the two exists here, because BuscarComprobante returns false otherwise. The
  // document takes precedence when both do.
  const Hallado& base = doc.existe ? doc : cmp;
  const QString formato = QStringLiteral("DD/MMM/YYYY");
  zbt::basic::ZbtParametros fechas;
  fechas.Add(QStringLiteral("Tipo"), QStringLiteral("TEXTO"), {}, {}, {}, base.tipo, true);
  fechas.Add(QStringLiteral("Numero"), QStringLiteral("TEXTO"), {}, {}, {}, base.numero, true);
  fechas.Add(QStringLiteral("FechaActual"), QStringLiteral("FECHA"), formato, {}, {}, base.fecha, true);
  // The new date starts out as the current one and is the only value read back from the dialog.
  fechas.Add(QStringLiteral("FechaNueva"), QStringLiteral("FECHA"), formato, {}, {}, base.fecha);
  if (!MostrarDialogoParametros(fechas, {})) return;
  const QDate nueva = fechas.Item(QStringLiteral("FechaNueva")).Valor().toDate();
  // The order matters: the write is the last operand, reached only when the new date lies in the
  // session's year and its month is open.
  if (!DelAnio(nueva, QStringLiteral("Esta fecha no pertenece a este Año")) ||
      !MesAbierto(ed, base.tabla, MesDeFecha(nueva)) || !EscribirFecha(ed, doc, cmp, nueva))
    return;
  zbt::ui::message(QStringLiteral("Proceso terminado."));
}

// Moves one document between warehouses by changing its Puesto; its date, month and voucher are
// not touched.
void CambiarDocumentoBodega(zbt::ado::ZbtADO& ed, const Sesion& sesion) {
  zbt::basic::ZbtParametros p;
  p.Add(QStringLiteral("Tipo"), QStringLiteral("TEXTO"), {}, {}, QStringLiteral("comprobantes"));
  p.Add(QStringLiteral("Numero"), QStringLiteral("TEXTO"));
  p.Add(QStringLiteral("BodegaOrigen"), QStringLiteral("NUMERO"), {}, {}, QStringLiteral("puestos"));
  p.Add(QStringLiteral("BodegaDestino"), QStringLiteral("NUMERO"), {}, {}, QStringLiteral("puestos"));
  if (!Autorizado(sesion, QStringLiteral("01_300"), p)) return;
  const QString tipo = Texto(p, QStringLiteral("Tipo"));
  const QString numero = Texto(p, QStringLiteral("Numero"));
  int origen = 0, destino = 0;
  // CInt throws on a value outside -32768 to 32767, such as 40000. One try covers both
  // conversions, so either failure ends the command before any query.
  try {
    origen = zbt::vb::CInt(p.Item(QStringLiteral("BodegaOrigen")).Valor());
    destino = zbt::vb::CInt(p.Item(QStringLiteral("BodegaDestino")).Valor());
  } catch (const zbt::vb::VbError&) {
    return;  // a warehouse beyond the 16-bit numbers names none
  }
  if (origen == destino) {
    zbt::ui::message(QStringLiteral("Bodega Origen [%1] y Destino [%2] son iguales ").arg(origen).arg(destino));
    return;
  }
  // Same scheme as the search by date, limited to the origin warehouse. The name falls back to
  // Nombre alone when Apellido is null, because CONCAT with a null argument gives null. The
  // trailing blank keeps the text apart from the UNION ALL that follows.
  auto mitad = [&](const char* tabla, const char* llave) {
    return QStringLiteral("SELECT '%1' Tabla, '%2' CampoLlave, %2 IdDoc, TipoDocumento, NumeroDoc, Fecha, d.Mes, Puesto, "
                          "CodTercero Codigo, IF(ISNULL(t.Apellido), t.Nombre, CONCAT(t.Nombre, ' ', t.Apellido)) Nombre "
                          "FROM %1 d LEFT JOIN terceros t ON d.CodTercero = t.IdTercero WHERE Puesto = %3 AND "
                          "TipoDocumento = ")
               .arg(QLatin1String(tabla), QLatin1String(llave))
               .arg(origen) +
           ValorSQL(tipo) + QStringLiteral(" AND ") + CondicionLike(QStringLiteral("NumeroDoc"), numero, QStringLiteral("%"), {}) +
           QLatin1Char(' ');
  };
  const auto rs = ed.OpenRS(mitad("documentosentrada", "IdDocEnt") + QStringLiteral("UNION ALL ") +
                            mitad("documentossalida", "IdDocSal") + QStringLiteral("; "));
  if (!rs) {
    zbt::ui::message(QStringLiteral("No se pudo acceder a la Base de Datos"));
    return;
  }
  if (rs->recordCount() == 0) {
    zbt::ui::message(QStringLiteral("No hay documentos que coincidan con el Creterio de busqueda [") + tipo +
                     QStringLiteral(" No. % ") + numero + QStringLiteral("] en la Bodega [") + QString::number(origen) +
                     QLatin1Char(']'));
    return;
  }
  // The question and the update below both work on the first row, so more than one match has to
  // stop here.
  if (rs->recordCount() > 1) {
    zbt::ui::message(QStringLiteral("Hay ") + QString::number(rs->recordCount()) +
                         QStringLiteral(" documentos que coinciden con el creterio de busqueda"),
                     zbt::ui::Buttons::Ok, zbt::ui::Icon::None, QStringLiteral("Error de ambuguedad"));
    return;
  }
  rs->moveFirst();
  // The move changes the stock of the document's month in both warehouses.
  const QDate fecha = rs->value(u"Fecha").toDate();
  // A row without a valid date skips the year check, having no year to compare, but its month is
  // still checked.
  if ((fecha.isValid() && !DelAnio(fecha, QStringLiteral("La fecha de este documento no pertenece a este Año"))) ||
      !MesAbierto(ed, rs->value(u"Tabla").toString(), MesDeFila(rs->value(u"Mes"), rs->value(u"Fecha"))))
    return;
  const QString pregunta = QStringLiteral("Esta seguro que desea cambiar el Documento: \r\n") +
                           rs->value(u"TipoDocumento").toString() + QStringLiteral(" # ") +
                           rs->value(u"NumeroDoc").toString() + QStringLiteral("\r\nDe ") +
                           rs->value(u"Nombre").toString() + QStringLiteral("\r\nDe la Bodega ") +
                           rs->value(u"Puesto").toString() + QStringLiteral(" para la Bodega ") + QString::number(destino);
  if (zbt::ui::message(pregunta, zbt::ui::Buttons::YesNo, zbt::ui::Icon::Question) != zbt::ui::Answer::Yes) return;
  // One statement, and only while the document is still in the origin
  // warehouse: a document another workstation moved meanwhile stays where it is.
  long filas = 0;
  // The affected row count tells a real move from a statement that ran and matched nothing; either
  // way out skips the closing message.
  if (!ed.ExecuteSQL(QStringLiteral("UPDATE ") + NombreSQL(rs->value(u"Tabla").toString()) +
                         QStringLiteral(" SET Puesto = ") + QString::number(destino) + QStringLiteral(" WHERE ") +
                         NombreSQL(rs->value(u"CampoLlave").toString()) + QStringLiteral(" = ") +
                         ValorSQL(rs->value(u"IdDoc").toString()) + QStringLiteral(" AND Puesto = ") +
                         QString::number(origen),
                     filas) ||
      filas == 0)
    return;
  zbt::ui::message(QStringLiteral("Proceso terminado"));
}
