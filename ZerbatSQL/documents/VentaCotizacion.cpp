// The sale made from the quotation on screen: the quotation read again and
// its marks checked (repairing the two that disagree under permission
// 12_500), its items, the cash box, the payment form, the credit and the
// serving warehouse; then every line weighed against the stock, with the
// user's answers, before anything is written, so the header, the
// quotation's mark and the lines are saved as one batch (fCrearEncOS) and a
// sale is never left half copied.
#include "ZerbatSQL/documents/VentaCotizacion.h"

#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/documents/ControlCredito.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/listas/ElegirDeLista.h"
#include "ZerbatSQL/sesion/Autorizacion.h"
#include "ZerbatSQL/sesion/CajaSesion.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"

using zbt::recordset::RecordsetPtr;
using zbt::ui::Answer;
using zbt::ui::Buttons;
using zbt::ui::Icon;
using zbt::vb::Decimal;

namespace {

const QString kMalGenerado = QStringLiteral("Este documento se ha generado de manera incorrecta");
const QString kYaGenerado = QStringLiteral("Este Documento ya fué Generado");

// A Null, or a value exactDecimal cannot convert, reads as zero, so the checks below treat a
// missing amount or mark the same as 0.
Decimal Exacto(const QVariant& v) { return v.isNull() ? Decimal() : zbt::vb::exactDecimal(v).value_or(Decimal()); }

// Any nonzero value counts as marked, which covers the -1 that the repair further down writes.
bool Marcada(const QVariant& sincronizado) { return !sincronizado.isNull() && !Exacto(sincronizado).isZero(); }
// The unmarking statement writes '' into IdDocOS, so an empty or blank link has to count as no
// link, just like Null.
bool Vinculada(const QVariant& idDocOS) { return !idDocOS.isNull() && !idDocOS.toString().trimmed().isEmpty(); }

}  // namespace

// Scans an optional sign, then digits with at most one point, and stops at the first other
// character: "12.5 kg" gives 12.5, "1.2.3" gives 1.2 and "1,5" gives 1.
Decimal NumeroDeRespuesta(const QString& texto) {
  const QString t = texto.trimmed();
  qsizetype n = 0;
  if (n < t.size() && (t[n] == u'-' || t[n] == u'+')) ++n;
  bool punto = false;
  while (n < t.size() && (t[n].isDigit() || (t[n] == u'.' && !punto))) {
    punto = punto || t[n] == u'.';
    ++n;
  }
  // A prefix that parse rejects becomes zero, which CantidadVendida takes as leaving the line out.
  return Decimal::parse(t.left(n)).value_or(Decimal());
}

// Tries the cheapest answer first: the full request if the warehouse covers it or may go negative,
// then the full request if the company covers it, and only then the user's own figure.
std::optional<Decimal> CantidadVendida(const Decimal& pedida, const PesajeLinea& p) {
  if (pedida <= p.Local || p.PermiteNegativos) return pedida;
  // Read once and kept, so the test, the question and the loop below all use the same figure.
  // Without a Global callback the company's stock counts as zero.
  const Decimal global = p.Global ? p.Global() : Decimal();
  if (pedida <= global) return pedida;
  if (global <= Decimal()) {
    if (p.SinExistencia) p.SinExistencia();
    return std::nullopt;
  }
  Decimal respuesta;
  // With 10 requested and 6 in the company, typing 8 asks again and 6 is accepted. An empty answer
  // reads as 0, which also ends the loop, so the user can always get out. The request is above the
  // company's stock here, so an accepted answer is always below the request.
  do respuesta = NumeroDeRespuesta(p.Preguntar ? p.Preguntar(pedida, global) : QString());
  while (respuesta > global);
  // Zero, a negative number or text without a number all skip the line rather than sell it.
  if (respuesta <= Decimal()) return std::nullopt;
  return respuesta;
}

LineaVenta LineaVendida(const QString& CodProducto, const Decimal& cant, const Decimal& local) {
  LineaVenta l;
  l.CodProducto = CodProducto;
  l.Cant = cant;
  // Measured against the warehouse's stock, not the company's: selling 8 with 5 in the warehouse
  // marks the line and gives Faltante 3. An exact match, 5 against 5, is not marked and Faltante
  // keeps its default.
  l.DesSinExis = cant > local;
  if (l.DesSinExis) l.Faltante = cant - local;
  return l;
}

// The preferred warehouses in order: the first one whose view leaves no
// line short serves the document.
bool frmDocumentosES::HayDisponibilidad(const QString& IdDoc, int& IdPuesto) {
  const Sesion& s = *contexto_.sesion;
  // With this option the active workstation serves the document without any stock check here;
  // shortages are still weighed line by line in PesarLineas.
  if (GenerarEnBodegaActiva()) {
    IdPuesto = s.PuestoActivo;
    return true;
  }
  ZbtVistas& vistas = VistasApp(*contexto_.sesion);
  for (const QString& entrada : opciones_.BodegasFacturacion) {
    const QString e = entrada.trimmed().toUpper();
    // P and PA, in either case, stand for the active workstation; any other entry goes into the
    // view as it was written, trimmed.
    const bool activa = e == QLatin1String("P") || e == QLatin1String("PA");
    const QString bodega = activa ? QString::number(s.PuestoActivo) : entrada.trimmed();
    ZbtVistaPtr v = vistas.IdSql(*ed_, QStringLiteral("03ExistenciasVsVentas"), QStringLiteral("VISTA"));
    if (!v) continue;
    // Both parameters must be set before GenerarSQL, which builds the statement for this warehouse
    // and document.
    v->setParametro(QStringLiteral("Bodega = ") + bodega);
    v->setParametro(QStringLiteral("IdDoc = ") + IdDoc);
    if (!vistas.GenerarSQL(*ed_, v) || v->StrSQL.isEmpty()) continue;
    const RecordsetPtr rs = ed_->OpenRS(v->StrSQL, 1, 3, false, true);
    if (!rs) {
      // Unlike a view that is absent or yields no SQL, which just moves on to the next entry, a
      // query that fails ends the search. The caller then offers the user a choice of warehouse,
      // as it does when none can serve.
      zbt::ui::message(QStringLiteral("Ocurrió un error"));
      return false;
    }
    // No rows proves nothing about the stock, so the warehouse is not taken as able to serve.
    if (rs->recordCount() == 0) continue;
    bool servida = true;
    // Stops at the first line with a positive Faltante, since one short line is enough to reject
    // the warehouse.
    for (rs->moveFirst(); !rs->eof() && servida; rs->moveNext()) servida = Exacto(rs->value(u"Faltante")) <= Decimal();
    if (servida) {
      // IdPuesto is written only on the paths that return true, so after a false the caller still
      // holds its own value.
      IdPuesto = bodega.toInt();
      return true;
    }
  }
  return false;
}

// A repair of the marks: the permission asked (the question shown), then
// the statement; the rows it touched, -1 when it failed, none when refused.
std::optional<long> frmDocumentosES::RepararMarcas(std::uint8_t nivel, const QString& pregunta, const QString& asignacion,
                                                   const QString& IdDocSal) {
  if (!AutorizarProcedimiento(*contexto_.sesion, QStringLiteral("12_500"), nivel, {}, QStringLiteral("ForzarAut"),
                              kMalGenerado + QStringLiteral("\r\n") + pregunta))
    return std::nullopt;
  long filas = 0;
  // The three results stay distinct for the caller: an empty optional for a refused permission, -1
  // for a failed statement, and otherwise the row count, which may be 0.
  return ed_->ExecuteSQL(MarcasCotizacionSQL(asignacion, IdDocSal), filas) ? filas : -1;
}

// Only IdDocSal goes through ValorSQL; asignacion is joined as raw SQL, so it must be fixed text
// from the code and never a value typed or read from data.
QString MarcasCotizacionSQL(const QString& asignacion, const QString& IdDocSal) {
  return QStringLiteral("UPDATE documentossalida SET ") + asignacion + QStringLiteral(" WHERE IdDocSal = ") +
         zbt::ado::ValorSQL(IdDocSal);
}

bool frmDocumentosES::GenerarDocumentoSiguiente(const QString& TipoSolicitado) {
  // The returns inside the lambda leave only the lambda, so each early exit ends with this still
  // false; it turns true only after fCrearEncOS succeeds.
  bool generada = false;
  PasoConAviso(QStringLiteral("Error inesperado"), [&] {
    Sesion& s = *contexto_.sesion;
    zbt::ado::ZbtADO& ed = *ed_;
    const QString id = Botones->IdRS.toString();
    RecordsetPtr rsm;
    // A quotation whose sale is gone is unmarked and read again.
    for (;;) {
      rsm = ed.OpenRS(QStringLiteral("SELECT * FROM documentossalida WHERE IdDocSal = ") + zbt::ado::ValorSQL(id), 2, 2);
      if (!rsm) return void(zbt::ui::message(QStringLiteral("Ocurrio un Error abriendo el DataSet Principal")));
      if (rsm->recordCount() == 0) return void(zbt::ui::message(QStringLiteral("No se encontro el Registro buscado")));
      rsm->moveFirst();
      // Only a quotation with both marks set is checked against its sale here; one with neither,
      // or with just one, leaves the loop for the checks below.
      if (!(Marcada(rsm->value(u"Sincronizado")) && Vinculada(rsm->value(u"IdDocOS")))) break;
      const RecordsetPtr venta = ed.OpenRS(QStringLiteral("SELECT * FROM documentossalida WHERE IdDocSal = ") +
                                           zbt::ado::ValorSQL(rsm->value(u"IdDocOS").toString()));
      if (!venta)
        return void(zbt::ui::message(
            QStringLiteral("Este documento ya fué generado, pero ocurrió un error consultando [documentos de salida]")));
      if (venta->recordCount() > 0) return void(zbt::ui::message(kYaGenerado));
      const Answer r = zbt::ui::message(
          QStringLiteral("Esta cotización ya fué fué generada, pero el documento de venta parece haber sido eliminada.\r\n"
                         "¿Desea desmarcar ésta Cotización para que pueda Generarse nuevamente?"),
          Buttons::YesNo, Icon::Question, QStringLiteral("Generar Cotizaciones"));
      // A refusal skips the update, and both a refusal and a failed update end with the same
      // notice.
      if (r != Answer::Yes || !ed.ExecuteSQL(MarcasCotizacionSQL(QStringLiteral("Sincronizado = 0, IdDocOS = ''"), id)))
        return void(zbt::ui::message(kYaGenerado));
      // The screen is refreshed, then the loop reads the row again, so the later checks work on
      // the stored marks and not on the old recordset.
      Botones->Refrescar();
    }
    const QString idCT = rsm->value(u"IdDocSal").toString();
    const bool aprobada = !rsm->value(u"Aprobado").isNull() && !Exacto(rsm->value(u"Aprobado")).isZero();
    if (!aprobada && s.RequerirAprobacionCT)
      return void(zbt::ui::message(QStringLiteral("Esta Cotización no ha sido Aprobada")));
    // The loop ends only when the two marks are not both set, so at most one of the two repairs
    // below can apply.
    const bool marcada = Marcada(rsm->value(u"Sincronizado")), vinculada = Vinculada(rsm->value(u"IdDocOS"));
    if (marcada && !vinculada) {
      const auto filas = RepararMarcas(5, QStringLiteral("¿Deséa desmarcarlo para generarlo nuevamente?"),
                                       QStringLiteral("Sincronizado = 0, IdDocOS = ''"), idCT);
      if (!filas) return;
      // A successful unmarking ends the run here; the user has to start the generation again.
      if (*filas >= 1) return void(zbt::ui::message(QStringLiteral("Ahora puede Generarla nuevamente")));
    }
    if (vinculada && !marcada) {
      const auto filas = RepararMarcas(4, QStringLiteral("¿Deséa Marcarlo como Generado para poder Imprimirlo?"),
                                       QStringLiteral("Sincronizado = -1"), idCT);
      if (filas == -1) return;
      if (filas.value_or(0) >= 1) {
        Botones->Refrescar();
        return void(zbt::ui::message(QStringLiteral("Intente Imprimirla, si no puede consulte a Soporte Tecnico")));
      }
    }
    // A Null rate is read as 0 under the name PorIVA, which PesarLineas copies into the sale line.
    // The Orden sort fixes the order in which the user is asked about short lines.
    const RecordsetPtr items = ed.OpenRS(
        QStringLiteral("SELECT i.*, IF(ISNULL(t.PorIVA), 0, t.PorIVA) PorIVA FROM (itemssalidas i JOIN productos p ON "
                       "i.CodProducto = p.IdProd) JOIN tarifas t ON p.IVA = t.IdTar WHERE DocRelacionado = ") +
            zbt::ado::ValorSQL(idCT) + QStringLiteral(" ORDER BY Orden"),
        2, 2);
    if (!items) return void(zbt::ui::message(QStringLiteral("Ocurrio un Error abriendo el DataSet Secundario")));
    if (items->recordCount() == 0) return void(zbt::ui::message(QStringLiteral("Este documento no tiene Items")));
    // Any destination other than LOCAL needs the synchronization database already open, so this is
    // settled before the user is asked anything about credit or warehouses.
    if (s.GenerarEn.toUpper() != QLatin1String("LOCAL") && !s.SincroAbierta)
      return void(zbt::ui::message(QStringLiteral("No se ha estableido una Base de Datos para sincronizar")));
    // The cash box is stored in the session, not just tested, and stays there even if a later step
    // stops the sale; -1 means the account has none.
    s.CajaActiva = CAJA(s);
    if (s.CajaActiva == -1)
      return void(zbt::ui::message(
          QStringLiteral("Su cuenta no tiene una Caja configurada. por tal motivo no se le permite Generar este documento")));
    const QVariant forma = rsm->value(u"FormaPago");
    // A payment form of 0 is treated as blank, the same as Null.
    if (forma.isNull() || Exacto(forma).isZero())
      return void(zbt::ui::message(QStringLiteral("El campo Forma de Pago esta en blanco.\r.\rEste campo es obligatorio, "
                                                  "Corrija el problema y repita el proceso"),
                                   Buttons::Ok, Icon::Critical, QStringLiteral("Advertencia")));
    QString mensaje;
    int plazo = 0;
    // On refusal the text to show comes back in mensaje; on approval plazo is carried on to
    // fCrearEncOS.
    if (!Cartera().AutorizarCredito(id, mensaje, plazo, false)) return void(zbt::ui::message(mensaje));
    int puesto = s.PuestoActivo;
    if (HayDisponibilidad(idCT, puesto)) {
      // Confirmation is asked only when the warehouse found is not the active one; declining stops
      // before anything is written.
      if (puesto != s.PuestoActivo &&
          zbt::ui::message(QStringLiteral("Este se puede Generar de la Bodega << %1 >> Sin embargo esta no es la Bodega Activa "
                                          "\r\n\r\n¿Desea continuar de todas maneras?")
                               .arg(puesto),
                           Buttons::YesNo, Icon::Question) != Answer::Yes)
        return;
    } else {
      if (zbt::ui::message(QStringLiteral("Este pedido no se puede Generar completo en ninguna de las Bodegas preferidas\r\n"
                                          "Puede buscar ver una lista detallada del pedido por cada bodega por el Informe << "
                                          "Ver Disponibildad >>\r\n¿Desea escoger una Bodega para generarlo?"),
                           Buttons::YesNo, Icon::Question) != Answer::Yes)
        return;
      OrigenLista origen;
      origen.SQLLista = QStringLiteral("SELECT IdPuesto, Nombre FROM puestos;");
      EleccionLista eleccion;
      if (!ElegirDeLista(ed, QStringLiteral("800;3000"), QString::number(s.PuestoActivo), 0, origen, eleccion)) return;
      // The chosen warehouse replaces the active one for both the weighing and the save, even
      // though it may not cover every line; PesarLineas settles the shortages.
      puesto = eleccion.ValorDev.toInt();
    }
    std::vector<LineaVenta> lineas;
    // All questions about quantities are answered here, before fCrearEncOS writes, so an
    // unreadable warehouse stops the sale with nothing saved.
    if (!PesarLineas(items, puesto, lineas)) return;
    QString nuevo, numero;
    if (!fCrearEncOS(rsm, items, nuevo, plazo, TipoSolicitado, numero, puesto, lineas))
      return void(zbt::ui::message(QStringLiteral("No se puedo generar la Orden de Salida, Intente de nuevo. Si el problema "
                                                  "persiste consulte a ") +
                                   Programa().DireccionSoporte));
    generada = true;
  });
  return generada;
}

// Every quotation line weighed in its order against the stock of the
// serving warehouse (which may permit negative stock) and of the company;
// false when the warehouse's row cannot be read.
bool frmDocumentosES::PesarLineas(const RecordsetPtr& items, int puesto, std::vector<LineaVenta>& lineas) {
  const RecordsetPtr p = ed_->OpenRS(QStringLiteral("SELECT * FROM puestos WHERE IdPuesto = %1;").arg(puesto));
  if (!p) {
    zbt::ui::message(QStringLiteral("Ocurrió un error accediendo a la Tabla << puestos >>"));
    return false;
  }
  // Stays false when the warehouse has no row: the user is told, and the lines are then weighed
  // under the stricter rule that forbids negative stock.
  bool negativos = false;
  if (p->recordCount() > 0) {
    p->moveFirst();
    negativos = !Exacto(p->value(u"PerExNe")).isZero();
  } else {
    zbt::ui::message(QStringLiteral("No se puede establecer la Variable PerExNe"));
  }
  // Relies on the caller having already turned away a quotation without items, and rewinds because
  // the recordset may stand on any row.
  for (items->moveFirst(); !items->eof(); items->moveNext()) {
    const QString codigo = items->value(u"CodProducto").toString();
    PesajeLinea pesaje;
    pesaje.Local = fExist(codigo, QStringLiteral("LOCAL"), puesto);
    pesaje.PermiteNegativos = negativos;
    // Captures codigo and puesto by reference, which holds because CantidadVendida calls it within
    // this same pass of the loop; it must not be kept for later.
    pesaje.Global = [&] { return fExist(codigo, QStringLiteral("GLOBAL"), puesto); };
    pesaje.Preguntar = [](const Decimal& pedida, const Decimal& global) {
      return zbt::ui::dialogs().inputBox(QStringLiteral("La cantidad solicitada es: ") + pedida.toString() +
                                             QStringLiteral("\rLa existencia Global es: ") + global.toString(),
                                         QStringLiteral("Digite la cantidad que desea vender"), QString());
    };
    pesaje.SinExistencia = [] { zbt::ui::message(QStringLiteral("La existencia global es 0")); };
    const auto cant = CantidadVendida(Exacto(items->value(u"Cant")), pesaje);
    // A skipped line is simply left out of the sale and the weighing goes on with the next one.
    if (!cant) continue;
    // Uses the same local stock the line was weighed with, so the shortage mark agrees with the
    // decision just taken.
    LineaVenta l = LineaVendida(codigo, *cant, pesaje.Local);
    l.ValorUnit = items->value(u"ValorUnit");
    l.DtoDir = items->value(u"DtoDir");
    l.IVA = items->value(u"PorIVA");
    l.IdEnt = items->value(u"IdEnt");
    lineas.push_back(std::move(l));
  }
  return true;
}
