/*
 * Carries a prepared costing workbook into the database and saves the workbook afterwards, even
 * when the run stopped early. LeerResumen goes first because it puts the container and its rate
 * into the shared state that the later phases read. FasesPrevias imports subheadings and third
 * parties and fetches the container's present rows, about which the user decides. LeerEncabezados
 * then maps the columns, ImportarFilas hands each goods row to GuardarFilaCosteo and writes the
 * product codes back into the sheet, and a repeated import ends with Reprecio.
 */
#include "ZerbatSQL/containers/ImportacionLibro.h"

#include "ZerbatSQL/containers/EstadoFacturacion.h"
#include "ZerbatSQL/containers/FilaCosteo.h"
#include "ZerbatSQL/containers/GuardarLibro.h"
#include "ZerbatSQL/containers/TablaFacturacion.h"
#include "ZerbatSQL/data/Libros.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/TransaccionADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"
#include "platform/workbook/Sheet.h"
#include "platform/workbook/Workbook.h"

using zbt::ado::ValorSQL;
using zbt::workbook::Sheet;

namespace {

void Mensaje(const QString& texto) { zbt::ui::message(texto); }

const QString kVinculado = QStringLiteral("Parece que este contenedor no ha sido vinculado.  No existe una columna << %1 >>");
const QString kNoExiste = QStringLiteral("No existe una columna << %1 >>");

// The headings the rows need, in the order they are checked, each with its message.
struct Requerida {
  const char* titulo;
  // Refers to one of the two constants above; the missing heading fills its %1.
  const QString& mensaje;
};
// The link columns come first, so an unlinked workbook is reported as such before a costing column
// is missed. LeerFila looks up its columns without checking, so a heading it reads must also be
// listed here.
const Requerida kRequeridas[] = {
    {"IDITEM", kVinculado},      {"CODIGO", kVinculado},    {"CATEGORIA", kVinculado},  {"UNDCOMERCIAL", kVinculado},
    {"POSICION", kNoExiste},     {"UNIDAD", kNoExiste},     {"CLIENTE", kNoExiste},     {"REFERENCIA", kNoExiste},
    {"MARCAPROD", kNoExiste},    {"DESCRIPCION", kNoExiste}, {"COSTOBASE", kNoExiste},  {"GASTO", kNoExiste},
    {"COSTOUS", kNoExiste},      {"PRECIOVENTA", kNoExiste}, {"CANT", kNoExiste},       {"IVA", kNoExiste},
    {"CODIGO_IVA", kNoExiste},
};

const QString kErrorTabla = QStringLiteral("Errot accediendo a la Tabla << productos_facturacion >>");

// Filled in two steps: FasesPrevias sets hoja, LeerEncabezados sets rango and columnas. Before
// both, columna and texto have nothing to work on. The sheet belongs to the workbook that
// ImportarLibro holds open.
struct Costeo {
  Sheet* hoja = nullptr;
  RangoCeldas rango;
  ColumnasHoja columnas;
  int columna(const char* titulo) const { return columnas.IndexCol(QString::fromLatin1(titulo)); }
  QString texto(int fila, const char* titulo) const { return TextoCelda(*hoja, fila, columna(titulo)); }
};

// "Resumen" names the container and its exchange rate; false ends the run.
bool LeerResumen(PasoImportacion& paso) {
  Sheet* resumen = nullptr;
  if (!ExisteHoja(paso.libro, QStringLiteral("Resumen"), resumen)) {
    Mensaje(QStringLiteral("No se encontro la Hoja Resumen, Es necesario << Preparar datos >> antes de Importar"));
    return false;
  }
  // B1 holds the container and B2 the rate. Both go into the shared state before they are checked,
  // so a refused summary still changes it.
  paso.estado.SalidaActiva = resumen->text(1, 2);
  paso.estado.TasaCambioSalida = zbt::vb::Currency::fromString(MonedaCeldaSQL(*resumen, 2, 2));
  // Collected instead of returned at once, so a summary lacking both values is told of both in one
  // run.
  bool falta = false;
  if (paso.estado.SalidaActiva.isEmpty()) {
    Mensaje(QStringLiteral("Debe especificar la << SALIDA  >> En la Hoja Resumen"));
    falta = true;
  }
  if (paso.estado.TasaCambioSalida == zbt::vb::Currency()) {
    Mensaje(QStringLiteral("Debe especificar la << TasaDeCambio  >> En la Hoja Resumen"));
    falta = true;
  }
  return !falta;
}

// Subheadings and third parties, then the container's rows as they stand;
// a database without the table gets it and the phases run again. Nothing
// when the run ends.
zbt::recordset::RecordsetPtr FasesPrevias(PasoImportacion& paso, Costeo& costeo) {
  // Another round happens only after ScriptActualizacion succeeded. If the table exists and the
  // query still fails, creating it would not help, so the run ends there instead of looping.
  for (;;) {
    if (!ImportarSubpartidas(paso) || !ImportarTerceros(paso)) return {};
    if (!ExisteHoja(paso.libro, QStringLiteral("Costeo"), costeo.hoja)) {
      Mensaje(QStringLiteral("No existe una Hoja llamada << Costeo >>"));
      return {};
    }
    // A recordset without rows is still returned; it means a first import, while an empty pointer
    // means the run is over.
    if (auto rs = paso.ed.OpenRS(ConsultaFilasSalida(paso.estado.SalidaActiva), 1, 3)) return rs;
    if (paso.ed.ExisteTabla(kTablaFacturacion)) {
      Mensaje(kErrorTabla);
      return {};
    }
    if (!ScriptActualizacion(paso.ed)) {
      Mensaje(QStringLiteral("Errot creando la Tabla << productos_facturacion >>"));
      return {};
    }
  }
}

enum class Reimportar { No, Si, Terminar };

// Si stands for reprocessing over the old rows as well as for importing after they were deleted;
// in both cases Importar goes on and prices the documents again.
Reimportar ElegirReimportacion(PasoImportacion& paso) {
  zbt::ui::PersonalRequest p;
  p.title = QStringLiteral("Ya hay datos");
  p.message = QStringLiteral("Parece que ya importó los datos de esta Salida.\r\n¿Qué desea hacer?");
  p.buttons = QStringLiteral("Reprocesar; Eliminar; Cancelar");
  p.defaultIndex = 1;
  p.cancelIndex = 1;
  switch (zbt::ui::dialogs().personal(p)) {
    case 0:
      return Reimportar::Si;
    case 1:
      // Eliminar alone goes on below the switch, where a second question must be answered with yes
      // before the rows are deleted.
      break;
    default:
      return Reimportar::Terminar;
  }
  const QString salida = paso.estado.SalidaActiva;
  if (zbt::ui::message(QStringLiteral("Está seguro que desea eliminar los datos de la SALIDA <<") + salida + QStringLiteral(">> "),
                       zbt::ui::Buttons::YesNo, zbt::ui::Icon::Question,
                       QStringLiteral("ADVERTENCIA...")) != zbt::ui::Answer::Yes)
    return Reimportar::Terminar;
  if (paso.ed.ExecuteSQL(QStringLiteral("DELETE FROM `productos_facturacion` WHERE Salida = %1;").arg(ValorSQL(salida))))
    return Reimportar::Si;
  Mensaje(QStringLiteral("No fue posible eliminar los datos de la SALIDA <<") + salida + QStringLiteral(">>\r\n") +
          paso.ed.LastErrorDesc());
  return Reimportar::Terminar;
}

// The heading map of "Costeo" and its required headings; false ends the run.
bool LeerEncabezados(Costeo& costeo) {
  // An empty sheet or one without a used range ends the run without a message.
  if (costeo.hoja->isEmpty() || !RangoUsado(costeo.hoja, costeo.rango)) return false;
  costeo.columnas = MapaColumnas(*costeo.hoja, costeo.rango);
  for (const Requerida& r : kRequeridas)
    if (!costeo.columnas.ExisteClave(QString::fromLatin1(r.titulo))) {
      Mensaje(r.mensaje.arg(QString::fromLatin1(r.titulo)));
      return false;
    }
  // Besides the map, the first row of the range must hold IDITEM letter for letter, in upper case
  // and without surrounding spaces.
  for (int col = costeo.rango.ColIni; col <= costeo.rango.ColFin; ++col)
    if (costeo.hoja->text(costeo.rango.FilaIni, col) == QLatin1String("IDITEM")) return true;
  Mensaje(QStringLiteral("Parece que este archivo no ha sido vinculado, falta la columna << IdItem >> "));
  return false;
}

// Needs the headings checked by LeerEncabezados. A number that cannot be converted throws
// ErrorCelda, which is caught only in ImportarLibro: it ends the whole run, not just this row, and
// the rows written before it stay.
FilaCosteo LeerFila(const Costeo& c, int fila) {
  FilaCosteo f;
  f.fila = fila;
  f.iditem = c.texto(fila, "IDITEM");
  f.codigo = c.texto(fila, "CODIGO");
  f.descripcion = c.texto(fila, "DESCRIPCION").trimmed();
  f.marca = c.texto(fila, "MARCAPROD").trimmed();
  f.referencia = c.texto(fila, "REFERENCIA").trimmed();
  f.cliente = c.texto(fila, "CLIENTE");
  f.posicion = c.texto(fila, "POSICION");
  f.unidad = c.texto(fila, "UNIDAD");
  f.categoria = c.texto(fila, "CATEGORIA");
  f.codigoIva = c.texto(fila, "CODIGO_IVA");
  f.undComercial = EnteroCeldaSQL(*c.hoja, fila, c.columna("UNDCOMERCIAL"));
  const auto numero = [&](const char* titulo) { return NumeroCeldaSQL(c.hoja->value(fila, c.columna(titulo))); };
  f.iva = numero("IVA");
  f.cant = numero("CANT");
  f.precioVenta = numero("PRECIOVENTA");
  // The three cost columns go through the money conversion, the same one that reads the exchange
  // rate; the quantity, tax and sale price use the general number conversion.
  f.costoUS = MonedaCeldaSQL(*c.hoja, fila, c.columna("COSTOUS"));
  f.costoBase = MonedaCeldaSQL(*c.hoja, fila, c.columna("COSTOBASE"));
  f.gasto = MonedaCeldaSQL(*c.hoja, fila, c.columna("GASTO"));
  return f;
}

// The goods rows; false when the run ended before the last one.
bool ImportarFilas(PasoImportacion& paso, const Costeo& c, QList<int>& noGuardadas) {
  const QString tasa = paso.estado.TasaCambioSalida.toString();
  // Starts under the heading row: with headings in row 1, the first goods row is 2.
  for (int fila = c.rango.FilaIni + 1; fila <= c.rango.FilaFin; ++fila) {
    // A row without a description is no goods row, so it is passed over and not listed as unsaved.
    if (c.texto(fila, "DESCRIPCION").trimmed().isEmpty()) continue;
    FilaCosteo f = LeerFila(c, fila);
    paso.Estado(QStringLiteral("ITEM # %1:  ").arg(fila) + f.descripcion + QStringLiteral(" - ") + f.marca +
                QStringLiteral(" - ") + f.referencia);
    const DestinoFila destino = GuardarFilaCosteo(paso, f, paso.estado.SalidaActiva, tasa);
    if (destino == DestinoFila::Guardada) {
      // GuardarFilaCosteo may have found or created the product, so the code in f can differ from
      // the one read. Writing it back lets the next import of this workbook start from it.
      c.hoja->setValue(fila, c.columna("CODIGO"), f.codigo);
    } else {
      // The row that ends the run is listed too, before returning, so the caller's list is
      // complete up to that point.
      noGuardadas << fila;
      if (destino == DestinoFila::Terminar) return false;
    }
    // Runs after saved and left-out rows, but not after blank ones or the one that ends the run.
    paso.EntreFilas();
  }
  return true;
}

// The container's purchase and sales items priced again from its new rows,
// both or neither.
bool Reprecio(PasoImportacion& paso) {
  const QString salida = ValorSQL(paso.estado.SalidaActiva);
  // Purchase items find their container row through IdSal. A CostoUS of 2.50 at a rate of 4000
  // makes the unit value 10000.
  const QString entradas = QStringLiteral(
                               "UPDATE (itemsentradas i JOIN documentosentrada d ON i.DocRelacionado = d.IdDocEnt) \r\n"
                               "JOIN productos_facturacion f ON i.IdSal = f.IDITEM \r\n"
                               "SET i.ValorUnit = f.CostoUS * f.TasaCambio \r\n"
                               "WHERE f.Salida = %1 AND TipoDocumento IN('CO', 'IM', 'EM'); ")
                               .arg(salida);
  // Sales items find it through IdEnt instead, and only documents of type FV and TV are touched.
  const QString salidas = QStringLiteral(
                              "UPDATE (itemssalidas i JOIN documentossalida d ON i.DocRelacionado = d.IdDocSal) \r\n"
                              "JOIN productos_facturacion f ON i.IdEnt = f.IDITEM \r\n"
                              "SET i.ValorUnit = f.CostoUS * f.TasaCambio \r\n"
                              "WHERE f.Salida = %1 AND TipoDocumento IN('FV', 'TV'); ")
                              .arg(salida);
  // If the first update fails the second is not sent, and the guard undoes what was done.
  return zbt::ado::GuardarTodoOnada(paso.ed, [&] { return paso.ed.ExecuteSQL(entradas) && paso.ed.ExecuteSQL(salidas); });
}

// Empty when all rows were saved, so callers append it without asking. Rows 4 and 9 give a new
// line ending in 4, 9.
QString FilasNoGuardadas(const QList<int>& filas) {
  if (filas.isEmpty()) return {};
  QStringList t;
  for (int f : filas) t << QString::number(f);
  return QStringLiteral("\r\nFilas de la hoja << Costeo >> no guardadas: ") + t.join(QStringLiteral(", "));
}

// Leads the phases in order, each early return leaving the later ones undone. Results go into r as
// they arise, so ImportarLibro still has them when an ErrorCelda breaks off the run.
void Importar(PasoImportacion& paso, ResultadoImportacion& r) {
  if (!LeerResumen(paso)) return;
  Costeo costeo;
  const auto existentes = FasesPrevias(paso, costeo);
  if (!existentes) return;
  bool reimportar = false;
  if (existentes->recordCount() > 0) {
    const Reimportar eleccion = ElegirReimportacion(paso);
    // Set before the choice is acted on, so the caller receives the container's rows even when the
    // user cancels.
    r.filas = existentes;
    if (eleccion == Reimportar::Terminar) return;
    reimportar = true;
  }
  if (!LeerEncabezados(costeo)) return;
  const bool completo = ImportarFilas(paso, costeo, r.noGuardadas);
  r.filas = existentes;
  // A run ended midway gets no closing message and no new prices; its unsaved rows remain in
  // r.noGuardadas.
  if (!completo) return;
  const QString pendientes = FilasNoGuardadas(r.noGuardadas);
  // Documents are priced again only when the container already had rows. If that fails, the
  // imported rows stay and only the closing message differs.
  if (!reimportar)
    Mensaje(QStringLiteral("Proceso terminado") + pendientes);
  else if (Reprecio(paso))
    Mensaje(QStringLiteral("Proceso terminado!!!") + pendientes);
  else
    Mensaje(QStringLiteral("Proceso terminado, con errores") + pendientes);
}

}  // namespace

QString ConsultaFilasSalida(const QString& salida) {
  return QStringLiteral("SELECT * FROM `productos_facturacion` WHERE Salida = %1;").arg(ValorSQL(salida));
}

// Returns an untouched result when the workbook cannot be opened. Otherwise the outcome of the
// import and that of the save are reported separately, so one can fail without the other.
ResultadoImportacion ImportarLibro(zbt::ado::ZbtADO& ed, const Sesion& sesion, EstadoFacturacion& estado,
                                   const QString& archivo, const OpcionesImportacion& opciones) {
  ResultadoImportacion r;
  QString error;
  const auto libro = zbt::workbook::Workbook::open(archivo, &error);
  if (!libro) {
    Mensaje(error);
    return r;
  }
  PasoImportacion paso(ed, sesion, estado, opciones);
  // A plain pointer: libro keeps ownership and must live until the save below.
  paso.libro = libro.get();
  try {
    Importar(paso, r);
  } catch (const ErrorCelda& e) {
    // The rows left out before the error are added here, since Importar did not reach its own
    // closing message.
    Mensaje(e.Mensaje() + FilasNoGuardadas(r.noGuardadas));
  }
  // Placed after the catch, so the product codes written back for rows already saved reach the
  // file even when the run broke off.
  r.guardado = GuardarLibroPaso(*libro, archivo, r.archivo);
  return r;
}
