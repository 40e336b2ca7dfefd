// The counter window's product look-up: a code (the product's own, its
// barcode or its reference) shown with its price, price code, stock per
// point and photos, leaving the product's state for the item entry.
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/counter/BusquedaVenta.h"
#include "ZerbatSQL/counter/ExistenciasVenta.h"
#include "ZerbatSQL/counter/frmVentaEL.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/CursorEspera.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Twips.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"

using zbt::recordset::RecordsetPtr;
using zbt::vb::Decimal;

namespace {

QString Estandar(const QVariant& v) { return zbt::vb::Format(v, QStringLiteral("Standard")); }
// Asks for the column before it is read, since the view's columns may differ from one company to
// another.
bool Tiene(const RecordsetPtr& rs, const char* campo) { return rs->fieldIndex(QString::fromLatin1(campo)) >= 0; }
Decimal Exacto(const QVariant& v) { return zbt::vb::exactDecimal(v).value_or(Decimal()); }

}  // namespace

// For callers that hold a constant code: the search runs on a copy, so the product's own code
// found by it is not handed back.
bool frmVentaEL::EstaEnLista(const QString& Codigo) {
  QString codigo = Codigo;
  return EstaEnLista(codigo);
}

// When exactly one product is found, codigo is overwritten with the product's own code, so a
// barcode or reference typed in comes back translated. The stock look-up at the end then uses that
// code. With no row found, codigo keeps what was typed and the result is false.
bool frmVentaEL::EstaEnLista(QString& codigo) {
  if (!ED) return false;
  zbt::ui::CursorEspera espera;
  bool encontrado = false;
  // A company made before the price code was carried lacks its function:
  // the first look-up that misses it creates it and tries once more.
  for (bool crear = true;; crear = false) {
    // The view is fetched and its parameters are set again on each pass, so the second try starts
    // from a fresh statement.
    ZbtVistaPtr v = Vistas().IdSql(*ED, QStringLiteral("03VentaEnLineaVal"), QStringLiteral("VISTA"));
    if (!v) return false;
    FijarParametro(v, QStringLiteral("CODIGO"), codigo);
    FijarParametro(v, QStringLiteral("TC"), int(ListaPrecios));
    FijarParametro(v, QStringLiteral("ClaveCif"), FormulaCF);
    if (!Vistas().GenerarSQL(*ED, v)) return false;
    if (Programa().EnDepuracion) MostrarTexto(v->StrSQL, QStringLiteral("Titulo"));
    RsProducto = ED->OpenRS(v->StrSQL, 1, 3, false, true);
    if (RsProducto) break;
    // crear is false on the second pass, which limits the loop to two tries even if the function
    // still seems to be missing.
    if (!crear || !FaltaClaveCif()) break;
    // If the function cannot be created, the loop ends with no record set: the product part below
    // is skipped, but the stock is still looked up.
    if (!ED->ExecuteSQL(SentenciaClaveCif())) break;
  }
  if (RsProducto) {
    // Cleared before the rows are counted, so the minimum price of an earlier product doesn't
    // outlive a search that finds none or several.
    PrecioMinimo = {};
    if (RsProducto->recordCount() > 1) {
      zbt::ui::message(QStringLiteral("Hay mas de 1 Articulo con el Mismo Codigo del Fabricante"));
      return false;
    }
    if (RsProducto->recordCount() == 1) {
      MostrarProducto(codigo);
      encontrado = true;
    }
    BuscarFotos();
    // RsProducto serves twice: up to here it holds the product's row, and MostrarExistencias then
    // fills it with the stock rows.
    RsProducto.reset();
  }
  MostrarExistencias(codigo);
  return encontrado;
}

// The leading :: picks the free function; without it the name would resolve to this method, which
// takes no argument.
bool frmVentaEL::FaltaClaveCif() { return ::FaltaClaveCif(*ED); }

// The one row found: its code, name, price, price code and the product's state.
void frmVentaEL::MostrarProducto(QString& codigo) {
  const RecordsetPtr& rs = RsProducto;
  rs->moveFirst();
  // Written back through the reference, so the cost query further down and the stock look-up both
  // work with the product's own code.
  codigo = rs->value(u"Codigo").toString();
  txtCodigo->setText(codigo);
  OrigenProd = rs->value(u"Origen").toString();
  LblNombreProd->setText(rs->value(u"NombreProd").toString());
  // Starts as false so that a null or absent column doesn't leave the previous product's value; an
  // absent column is also told on the status bar.
  Remate = false;
  if (!Tiene(rs, "Remate")) Estado(QStringLiteral("Este formulario está desactualizado"));
  else if (!rs->value(u"Remate").isNull()) Remate = rs->value(u"Remate").toBool();
  if (Tiene(rs, "Referencia")) LblDet[0]->setText(rs->value(u"Referencia").toString().trimmed().toUpper());
  UndEmpaque = 0;
  if (Tiene(rs, "UndEmpaque")) {
    UndEmpaque = rs->value(u"UndEmpaque").toFloat();
    LblDet[1]->setText(Estandar(rs->value(u"UndEmpaque")));
  }
  // The price is kept without its decimals, not just shown so: 2500.75 is stored in
  // PrecioVentaProd as 2500.
  PrecioVentaProd = ParteEntera(rs->value(u"PrecioVenta"));
  LblDet[3]->setText(zbt::vb::Format(PrecioVentaProd, QStringLiteral("Currency")));
  LblDet[4]->setText(rs->value(u"Clave").toString());
  // The minimum price is the sixth price when the view carries it; otherwise it is the product's
  // CostoVal in costos, looked up by the code set above.
  const QVariant minimo =
      Tiene(rs, "PrecioVenta06")
          ? rs->value(u"PrecioVenta06")
          : ED->ObtenerDato(QStringLiteral("costos"), QStringLiteral("CodProducto"), codigo, QStringLiteral("CostoVal"),
                            QStringLiteral("'"), 0);
  // A minimum that is unreadable, or that gives no Currency value, becomes zero.
  PrecioMinimo = Exacto(minimo).toCurrency().value_or(zbt::vb::Currency());
}

// The stock of the code at every point: the grid, the active point's and the sum.
void frmVentaEL::MostrarExistencias(const QString& codigo) {
  // ED is used here without a test; EstaEnLista has already returned if there is no connection.
  ZbtVistaPtr v = Vistas().IdSql(*ED, QStringLiteral("03ExistenciasPtosVentas"), QStringLiteral("VISTA"));
  QString sql;
  if (v) {
    FijarParametro(v, QStringLiteral("CODIGO"), codigo);
    if (Vistas().GenerarSQL(*ED, v)) sql = v->StrSQL;
  }
  // A missing view, a statement that could not be generated and a query that failed all end in the
  // same message below.
  RsProducto = sql.isEmpty() ? nullptr : ED->OpenRS(sql, 1, 3, false, true);
  if (!RsProducto) {
    zbt::ui::message(QStringLiteral("No se pudo Abrir el DataSet para calcular Existencias Globales << 01_ExistenciaGlb >>"));
    return;
  }
  // Bound before the rows are counted, so a code without stock rows empties the grid instead of
  // leaving the previous product's points in it.
  EnlazarExistencias();
  ExistenciaGlobal = Decimal();
  if (RsProducto->recordCount() == 0) return;
  const SumaExistencias suma = SumarExistencias(*RsProducto, contexto_.sesion->PuestoActivo);
  ExistenciaGlobal = suma.Global;
  // The sum left the record set at its end, and the grid shares these same rows.
  RsProducto->moveFirst();
  LblDet[2]->setText(Estandar(QVariant::fromValue(suma.Local)));
  LblDet[5]->setText(Estandar(QVariant::fromValue(ExistenciaGlobal)));
}

void frmVentaEL::EnlazarExistencias() {
  // The model is made once and belongs to the grid; later searches only change its record set.
  if (!existencias_) {
    existencias_ = new ModeloExistencias(DGprod);
    DGprod->setModel(existencias_);
  }
  existencias_->setRecordset(RsProducto);
  const float escala = Programa().EscalaPantallaX > 0 ? Programa().EscalaPantallaX : 1.0f;
  // Widths in twips before scaling, where 0 means hidden. With a scale of 1.5 the first two
  // columns become 1800 and 1350 twips. They are applied again after each new record set, and
  // columnCount() guards against a view with fewer than four columns.
  const int anchos[] = {1200, 900, 0, 0};
  for (int c = 0; c < 4 && c < existencias_->columnCount(); ++c) {
    DGprod->setColumnHidden(c, anchos[c] == 0);
    if (anchos[c]) DGprod->setColumnWidth(c, zbt::ui::twipsToPixels(int(anchos[c] * escala)));
  }
}
