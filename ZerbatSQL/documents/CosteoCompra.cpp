/*
 * Averages the items of a purchase into the stored product costs, all of them in one transaction.
 * Ejecutar checks the permission and has the costing date prepared before the transaction opens;
 * FaseB then takes the pending items in order, and Item reads each one's row from a view, settles
 * a missing price, works out the new cost parts and writes them. A step that must stop returns
 * Paso::Para and leaves its notice in the shared Parada, which is shown after the rollback.
 * AfectoCosto marks what is done: only unmarked items are read, so a later run takes up those left
 * pending.
 */
#include "ZerbatSQL/documents/CosteoCompra.h"

#include <optional>

#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/documents/AritmeticaCosteo.h"
#include "ZerbatSQL/documents/AvisosCosteo.h"
#include "ZerbatSQL/documents/PreparacionCosteo.h"
#include "ZerbatSQL/sesion/Autorizacion.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "libs/ZbtAdoDB/ErroresADO.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtAdoDB/TransaccionADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/ErrorStep.h"
#include "platform/vb/Format.h"
#include "platform/vb/VbError.h"

namespace {

using zbt::vb::Currency;
using zbt::vb::Decimal;
using A = AvisoCosteo;

QString Lineas(const QStringList& l) { return l.join(QStringLiteral("\r\n")); }
QString Num(Currency c) { return zbt::ado::Literal(QVariant::fromValue(c)); }
QString Texto(const QString& s) { return zbt::ado::ValorSQL(s); }

// A stop inside the transaction: the message shown once it is rolled back.
struct Parada {
  // Empty when the user chose to stop, since there is then nothing left to tell.
  std::optional<A> aviso;
  QString n, nombre;
};

// The cost parts of one item and of its product.
struct Partes {
  Currency base, impuesto, gasto, descFN;
  // The discount is subtracted: base 100, tax 19, expense 5 and discount 4 give 120.
  Currency val() const { return base + impuesto + gasto - descFN; }
};

// One item as the view gives it: existencia is the stock before the purchase and cant the quantity
// bought; producto holds the costs stored so far and compra those of this purchase.
struct FilaVista {
  QString codigo, origen, nombre;
  Decimal existencia, cant;
  Currency costoIMP, gastoIMP, costoUS;
  Partes producto, compra;
};

FilaVista LeerFila(const zbt::recordset::Recordset& rs, const QString& regimen) {
  const auto c = [&](const char16_t* n) { return Currency::fromVariant(rs.value(QStringView(n))); };
  FilaVista f;
  f.codigo = rs.value(u"Codigo").toString();
  // Upper case here lets the later comparisons with "IMP" be exact.
  f.origen = rs.value(u"Origen").toString().toUpper();
  f.nombre = rs.value(u"NombreProd").toString();
  f.existencia = DecimalExacto(rs.value(u"Existencia"));
  f.cant = DecimalExacto(rs.value(u"Cant"));
  f.costoIMP = c(u"CostoIMP");
  f.gastoIMP = c(u"GastoIMP");
  f.costoUS = c(u"CostoUS");
  f.producto = {c(u"CostoBase"), c(u"Impuesto"), c(u"Gasto"), c(u"DescFN")};
  // Under the simplified regime the tax is no credit: it belongs to the base.
  const bool simplificado = regimen.toUpper() == QLatin1String("SIMPLIFICADO");
  const Currency im = c(u"CostoIM");
  // With CostoIN 100 and CostoIM 19, the simplified regime gives base 119 and tax 0, any other
  // gives 100 and 19. The total is the same; only the split changes.
  f.compra = {c(u"CostoIN") + (simplificado ? im : Currency()), simplificado ? Currency() : im, c(u"CostoFL"),
              c(u"DtoFN")};
  return f;
}

class Costeo {
 public:
  Costeo(ModoCosteo modo, CompraACostear& compra) : reglas_(Reglas(modo)), c_(compra), ed_(compra.ed) {}

  bool Ejecutar();

 private:
  // Sigue goes on, Para ends the costing and undoes the items before it, and Pendiente leaves one
  // item unmarked for a later run while the rest continue.
  enum class Paso { Sigue, Pendiente, Para };

  bool FaseB(const zbt::recordset::RecordsetPtr& items, Parada& parada);
  Paso Item(ZbtVistaPtr& vista, const zbt::recordset::Recordset& item, int n, Parada& parada);
  Paso SinPrecio(FilaVista& f, int n, bool& ignorar, Parada& parada);
  std::optional<Partes> NuevasPartes(const FilaVista& f, Currency& costoIMP, Currency& gastoIMP, int n);
  Paso Importado(const FilaVista& f, Currency costoIMP, Currency gastoIMP, int n, Parada& parada);
  Paso Escribir(const FilaVista& f, const Partes& nuevas, const QString& idEntrada, int n, Parada& parada);
  bool Ejecutar(const QString& sql) { return ed_.ExecuteSQL(sql); }
  // Returns Para itself so that a caller can record the notice and leave in one statement.
  Paso Parar(Parada& p, A aviso, int n = 0, const QString& nombre = {}) {
    p = {aviso, QString::number(n), nombre};
    return Paso::Para;
  }

  const ReglasCosteo& reglas_;
  CompraACostear& c_;
  zbt::ado::ZbtADO& ed_;
  // Set once by Ejecutar before any item is read; the view's date parameter and the last purchase
  // date both come from it.
  QDate fecha_;
};

bool Costeo::Ejecutar() {
  if (!reglas_.permiso.isEmpty() &&
      !AutorizarProcedimiento(c_.sesion, reglas_.permiso, 5, {}, {}, c_.TituloVentana, QStringLiteral("BD")))
    return false;
  // Three outcomes are told apart: no value means the preparation did not go through, a null date
  // means that nothing is left to cost and counts as success, and a real date goes on to the
  // costing.
  std::optional<QDate> fecha;
  const bool preparado = PasoConAviso(QStringLiteral("Error inesperado"), [&] { fecha = PrepararCosteo(c_, reglas_); });
  if (!preparado || !fecha) return false;
  if (fecha->isNull()) return true;  // nothing left to cost
  fecha_ = *fecha;

  const auto items = ed_.OpenRS(QStringLiteral("SELECT * FROM itemsentradas WHERE DocRelacionado = ") + Texto(c_.IdDoc) +
                                QStringLiteral(" AND NOT AfectoCosto ORDER BY Orden;"));
  if (!items) return Avisar(A::SinItems), false;
  if (items->recordCount() == 0) return false;
  // A transaction already open on this connection belongs to someone else:
  // costing inside it would let that work's rollback undo the costs, or its
  // commit keep half of them.
  if (ed_.TransaccionIniciada()) return Avisar(A::SinTransaccion), false;
  // Another turn happens only when the transaction was lost and the user asks to run it again.
  // Each turn starts with a fresh Parada and from the first item, because nothing of the lost
  // attempt remains.
  for (;;) {
    Parada parada;
    bool confirmado = false, cuerpo = false;
    zbt::ui::StepError error;
    {
      // The guard lives only in this block: leaving it without a commit rolls back, so the
      // messages below do not hold the transaction open while they wait for the user.
      zbt::ado::TransaccionADO t(ed_);
      if (!t.Iniciada()) return Avisar(A::SinTransaccion), false;
      items->moveFirst();
      cuerpo = FaseB(items, parada);
      confirmado = cuerpo && t.Confirmar();
      // Read before the guard goes out of scope, so that its rollback cannot replace the error
      // being reported.
      if (!confirmado) error = zbt::ado::ErrorDelEntorno(ed_);
    }
    if (confirmado) return true;
    // A lost transaction comes before any recorded notice, which would only describe a consequence
    // of it.
    if (error.transactionLost) {
      if (zbt::ui::askRunAgain(error)) continue;
      return false;
    }
    // With no notice and an unfinished body the user ended the costing in a dialog, and nothing
    // more is shown.
    if (parada.aviso) Avisar(*parada.aviso, parada.n, parada.nombre);
    else if (cuerpo) Avisar(A::ConfirmacionRechazada, error.description);
    return false;
  }
}

bool Costeo::FaseB(const zbt::recordset::RecordsetPtr& items, Parada& parada) {
  // For an import purchase the present foreign cost and expense are kept on the items first: once
  // Importado has updated a product, its earlier values could no longer be read from there.
  if (c_.OrigenCompra.toUpper() == QLatin1String("IMP") &&
      !Ejecutar(Lineas({"UPDATE productos p JOIN itemsentradas i ON p.IdProd = i.CodProducto",
                        "SET i.bk_CostoIMP = p.CostoIMP, i.bk_GastoIMP = p.Gasto ",
                        "WHERE i.DocRelacionado = " + Texto(c_.IdDoc) + " AND NOT i.AfectoCosto;"}))) {
    Parar(parada, A::Respaldo);
    return false;
  }
  // The view is fetched once and reused for each item; Item checks that it exists.
  ZbtVistaPtr vista = VistasApp(c_.sesion).IdSql(ed_, QStringLiteral("01ExistProdPonCos"));
  for (int n = 1; !items->eof(); ++n, items->moveNext()) {
    if (Item(vista, *items, n, parada) == Paso::Para) return false;
  }
  return true;
}

Costeo::Paso Costeo::Item(ZbtVistaPtr& vista, const zbt::recordset::Recordset& item, int n, Parada& parada) {
  // The status bar repaints through the environment's own wait loop while
  // each statement runs; no further event loop is turned here.
  MensajeEstado(QStringLiteral("Actualizando item No. ") + QString::number(n), 1);
  const QString codigo = item.value(u"CodProducto").toString();
  const QString idEntrada = item.value(u"IdEntrada").toString();
  const QString orden = QString::number(item.value(u"Orden").toLongLong());
  auto& vistas = VistasApp(c_.sesion);
  // Looked up only for notices that arise before the view's row, which also carries the name, can
  // be relied on.
  const auto nombreItem = [&] {
    return ed_.ObtenerDato(QStringLiteral("productos"), QStringLiteral("IdProd"), codigo, QStringLiteral("NomProd"),
                           QStringLiteral("'"), QString()).toString();
  };
  if (!vista) return Parar(parada, A::SinInformacionNombre, n, nombreItem());
  // The view object is shared between items, so the parameters are set again for each one before
  // its SQL is generated.
  for (const QString& p : {"CODIGO = " + codigo, "IDENT = " + idEntrada, "ORDEN = " + orden,
                           "FechaDoc = " + fecha_.toString(QStringLiteral("yyyy/MM/dd")), "IDDOC = " + c_.IdDoc})
    vista->setParametro(p);
  if (!vistas.GenerarSQL(ed_, vista) || !vistas.ABRIR(ed_, vista))
    return Parar(parada, A::SinInformacionNombre, n, nombreItem());
  const auto& rs = vista->Rs1;
  // Exactly one row is accepted: with none there is no cost to read, and with several there is no
  // telling which one applies.
  if (!rs || rs->recordCount() == 0) return Parar(parada, A::SinInformacion, n);
  if (rs->recordCount() > 1) return Parar(parada, A::SinInformacionNombre, n, nombreItem());

  // Reading the row and averaging are the steps that can fail unexpectedly
  // (a column the view lacks, a stock and quantity adding up to 0): inside
  // the transaction the user may only retry them or abandon the costing.
  std::optional<FilaVista> fila;
  std::optional<Partes> nuevas;
  Currency costoIMP, gastoIMP;
  bool ignorar = false;
  Paso paso = Paso::Sigue;
  zbt::ui::StepOptions opciones;
  opciones.inTransaction = true;  // the guard of phase B rolls back on Abort
  const auto resultado = zbt::ui::runStep(
      [&]() -> std::optional<zbt::ui::StepError> {
        try {
          fila = LeerFila(*rs, c_.sesion.RegimenEmpresa);
          // A zero stock makes NuevasPartes take the purchase's cost as it is, with no averaging.
          if (reglas_.ignoraExistencia || c_.TipoDoc.toUpper() == QLatin1String("AC")) fila->existencia = Decimal();
          // A retry runs this body again from the reading of the row, so the choice made in the
          // failed attempt must not carry over.
          ignorar = false;
          if (reglas_.preguntaSinPrecio && fila->compra.base.raw() <= 0) {
            paso = SinPrecio(*fila, n, ignorar, parada);
            // Leaves nuevas empty; the code after the step deals with these outcomes before it
            // uses that value.
            if (paso != Paso::Sigue || ignorar) return std::nullopt;
          }
          nuevas = NuevasPartes(*fila, costoIMP, gastoIMP, n);
          // No parts means that the user declined to average with a zero cost, which ends the
          // whole costing.
          if (!nuevas) paso = Paso::Para;
          return std::nullopt;
        } catch (const zbt::vb::VbError& e) {
          return zbt::ui::StepError{e.number(), e.description(), {}, false};
        }
      },
      opciones);
  if (resultado == zbt::ui::StepResult::Aborted) return Paso::Para;
  // The item is neither costed nor marked, so the next costing finds it again.
  if (paso == Paso::Pendiente) return Paso::Sigue;
  if (paso == Paso::Para) return Paso::Para;
  // Marked as costed with the product's costs untouched, so this item does not come back in a
  // later run.
  if (ignorar) {
    if (!Ejecutar("UPDATE itemsentradas SET AfectoCosto = -1 WHERE IdEntrada = " + Texto(idEntrada)))
      return Parar(parada, A::ErrorMarca, n, fila->nombre);
    return Paso::Sigue;
  }
  if (Importado(*fila, costoIMP, gastoIMP, n, parada) == Paso::Para) return Paso::Para;
  return Escribir(*fila, *nuevas, idEntrada, n, parada);
}

// An item entered without a price: a gift, a bonus in kind or a typing
// error. The user says which.
Costeo::Paso Costeo::SinPrecio(FilaVista& f, int n, bool& ignorar, Parada& parada) {
  const bool conExistencia = f.existencia > Decimal();
  const QString texto = Lineas(
      {"Hay una inconsistencia con el item No. " + QString::number(n) +
           ". No se digitó ValorUnitario para el producto: ",
       "<< " + f.nombre + " >>",
       "Puede tratarse de un obsequio del proveedor, una bonificación en especie o un error de digitación.",
       "Ignorar Item: Marca el Item como si hubiera ponderado pero no altera el Costo Promedio Ponderado (CostoPP)",
       conExistencia ? QStringLiteral("Ponderar Item: Pondera con << CostoCompra >> cero (0)")
                     : QStringLiteral("Ponderar Item: ADVERTENCIA: No hay Existencia anterior, si usa esta opción el "
                                      "producto quedará con costo CERO (0)"),
       "Dejar Pendiente: Permite continuar con el resto de la Compra dejando este item pendiente",
       "¿Que desea hacer?"});
  // The answer is the button's position from 0: Cancelar 0, Ignorar 1, Ponderar 2, Dejar Pendiente
  // 3. Reordering the captions changes what the tests below mean.
  const int respuesta = MsgBoxPersonal(QStringLiteral("Inconsistencia Ponderando Costos"), texto,
                                       QStringLiteral("Cancelar; Ignorar item; Ponderar Item; Dejar Pendiente"), 0, 0,
                                       2400);
  if (respuesta == 0) return parada = {}, Paso::Para;
  // A previous stock without a cost does not count.
  const bool importado = f.origen == QLatin1String("IMP");
  // A national product with 8 in stock and a stored base of 0 goes on as if it had no stock, so
  // the 8 units do not pull the average down.
  if ((importado && f.costoIMP.raw() <= 0) || (!importado && f.producto.base.raw() <= 0)) f.existencia = Decimal();
  // Checked before the answer is applied, so a quantity of zero or less stops the costing even
  // when the item was to be ignored or left pending.
  if (f.cant <= Decimal()) return Parar(parada, A::SinCant, n, f.nombre);
  if (respuesta == 3) return Paso::Pendiente;
  if (respuesta == 1) ignorar = true;
  return Paso::Sigue;
}

std::optional<Partes> Costeo::NuevasPartes(const FilaVista& f, Currency& costoIMP, Currency& gastoIMP, int) {
  // Negative stock takes this way as well: -5 in stock and 5 bought would add up to 0, by which no
  // average can be divided.
  if (f.existencia <= Decimal()) {
    costoIMP = f.costoUS;
    gastoIMP = f.compra.gasto;
    return f.compra;
  }
  // Weights each cost by its quantity: 10 in stock at 100 and 5 bought at 130 give (1000 + 650) /
  // 15 = 110.
  const auto w = [&](Currency anterior, Currency compra) {
    return PromedioPonderado(anterior, f.existencia, compra, f.cant);
  };
  if (f.origen == QLatin1String("IMP")) {
    costoIMP = w(f.costoIMP, f.costoUS);
    gastoIMP = w(f.gastoIMP, f.compra.gasto);
  }
  Partes nuevas;
  nuevas.base = w(f.producto.base, f.compra.base);
  // A free purchase lowers the cost of the stock: 10 at 100 and 5 at 0 give about 66.67, so the
  // user sees the figures and confirms.
  if (f.compra.base.raw() == 0) {
    const auto num = [](const QVariant& v) { return zbt::vb::Format(v, QStringLiteral("#,###.##")); };
    const QString texto = Lineas(
        {"Esta a punto de ponderar con CostoCompra CERO (0) el producto: ", "<< " + f.nombre + " >>",
         "Exist: " + num(f.existencia.toString()) + "    CostoBaseAnterior: " + num(QVariant::fromValue(f.producto.base)),
         "CantCompra: " + num(f.cant.toString()) + "    CostoBaseCompra: " + num(QVariant::fromValue(f.compra.base)),
         "Si continua se establecerá como Nuevo CostoBase: " + num(QVariant::fromValue(nuevas.base)),
         "¿Está seguro que desea contunuar?"});
    if (zbt::ui::message(texto, zbt::ui::Buttons::YesNo, zbt::ui::Icon::None, QStringLiteral("Advertencia...")) !=
        zbt::ui::Answer::Yes)
      return std::nullopt;
  }
  nuevas.impuesto = w(f.producto.impuesto, f.compra.impuesto);
  nuevas.gasto = w(f.producto.gasto, f.compra.gasto);
  nuevas.descFN = w(f.producto.descFN, f.compra.descFN);
  return nuevas;
}

// The foreign-currency cost of an imported product; a national product in
// an import purchase is only noted.
Costeo::Paso Costeo::Importado(const FilaVista& f, Currency costoIMP, Currency gastoIMP, int n, Parada& parada) {
  const bool compraImportada = c_.OrigenCompra.toUpper() == QLatin1String("IMP");
  // A national product has no foreign cost to store, so its peso cost is still averaged after the
  // notice.
  if (f.origen != QLatin1String("IMP")) {
    if (compraImportada) Avisar(A::NacionalEnImportada, QString::number(n), f.nombre);
    return Paso::Sigue;
  }
  if (costoIMP.raw() > 0) {
    if (!Ejecutar(Lineas({"UPDATE productos SET ", "CostoIMP = " + Num(costoIMP) + ", ", "Gasto = " + Num(gastoIMP) + " ",
                          "WHERE IdProd = " + Texto(f.codigo)})))
      return Parar(parada, A::ErrorExtranjera, n, f.nombre);
    return Paso::Sigue;
  }
  // An import purchase must bring the foreign cost, so its absence stops everything; in any other
  // purchase the user may go on with the peso cost alone.
  if (compraImportada) return Parar(parada, A::ImportadoSinCosto, n, f.nombre);
  const QString texto = "El item No. " + QString::number(n) + " corresponde a un producto Importado y no tiene CostoUS" +
                        "\r\n<< " + f.nombre + " >>\r\n¿Desea continuar y ponderar solo el costo en pesos?";
  if (zbt::ui::message(texto, zbt::ui::Buttons::YesNo, zbt::ui::Icon::None, QStringLiteral("Advertencia")) !=
      zbt::ui::Answer::Yes)
    return parada = {}, Paso::Para;
  return Paso::Sigue;
}

// The product's peso cost, its highest and lowest cost, and the item's mark.
Costeo::Paso Costeo::Escribir(const FilaVista& f, const Partes& nuevas, const QString& idEntrada, int n,
                              Parada& parada) {
  // A base of zero or less is not written to costos: it stops the costing and undoes the earlier
  // items.
  if (nuevas.base.raw() <= 0) return Parar(parada, A::SinCostoPesos, n, f.nombre);
  QStringList costo{"UPDATE costos SET "};
  // A cost-setting document does not count as the last purchase.
  if (c_.TipoDoc.toUpper() != QLatin1String("AC"))
    costo << "FechaUC    = " + zbt::ado::LiteralFecha(fecha_, {u'/'}) + ", ";
  // CostoVAL and CostoPP take the sum of the averaged parts, while CostoUC takes this purchase's
  // own cost: in the example of 110 averaged from a purchase at 130, CostoUC gets 130.
  costo << "CostoBase = " + Num(nuevas.base) + ", " << "Impuesto  = " + Num(nuevas.impuesto) + ", "
        << "Gasto     = " + Num(nuevas.gasto) + ", " << "DescFN    = " + Num(nuevas.descFN) + ", "
        << "CostoVAL    = " + Num(nuevas.val()) + ", " << "CostoPP    = " + Num(nuevas.val()) + ", "
        << "CostoUC    = " + Num(f.compra.val()) + " " << "WHERE CodProducto = " + Texto(f.codigo);
  if (!Ejecutar(Lineas(costo))) return Parar(parada, A::ErrorPesos, n, f.nombre);
  // Compares with the CostoVAL stored by the statement before, so it has to run second. A CostoME
  // of 0 counts as not set. With CostoMA 120, CostoME 100 and a new CostoVAL of 95, the highest
  // stays 120 and the lowest becomes 95.
  if (!Ejecutar(Lineas({"UPDATE costos SET ",
                        "CostoMA    = IF(ISNULL(CostoMA) OR CostoVAL > CostoMA, CostoVAL, CostoMA), ",
                        "CostoME    = IF(ISNULL(CostoME) OR CostoME = 0 OR CostoVAL < CostoME, CostoVAL, CostoME) ",
                        "WHERE CodProducto = " + Texto(f.codigo)})))
    return Parar(parada, A::ErrorEstadisticas, n, f.nombre);
  // In the same transaction as the costs, so an item cannot end up averaged but unmarked and be
  // averaged again.
  if (!Ejecutar("UPDATE itemsentradas SET AfectoCosto = -1 WHERE IdEntrada = " + Texto(idEntrada)))
    return Parar(parada, A::ErrorMarca, n, f.nombre);
  return Paso::Sigue;
}

}  // namespace

// True when the costs were committed or the preparation found nothing left to cost; a refused
// permission, a stop by the user and a failed statement answer false.
bool CostearCompra(ModoCosteo modo, CompraACostear& compra) { return Costeo(modo, compra).Ejecutar(); }
