/*
 * Runs one pass over an invoice workbook, choosing between preparing its summary and importing
 * from it by whether the summary sheet exists. The cell map is read and checked before the
 * workbook is opened, since both passes depend on it. Preparing fills one summary row per sheet
 * and saves once at the end; importing walks the summary rows, hands each prepared one to the
 * caller's callback and saves after it. The summary's state column is what carries progress from
 * one run to the next.
 */
#include "ZerbatSQL/containers/LibroFacturas.h"

#include <QDateTime>
#include <memory>

#include "ZerbatSQL/containers/GuardarLibro.h"
#include "ZerbatSQL/data/Libros.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtBasic/ZbtCadenas.h"
#include "libs/ZbtBasic/ZbtDividirSeccion.h"
#include "libs/ZbtBasic/ZbtSistemaArchivos.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Format.h"
#include "platform/workbook/CellAddress.h"
#include "platform/workbook/Workbook.h"

using zbt::basic::ZbtDividirSeccion;
using zbt::workbook::Sheet;
using zbt::workbook::Workbook;
namespace ui = zbt::ui;

namespace {

// The summary's columns.
enum Col { kHoja = 1, kMarca, kNumero, kFecha, kEstado, kCliente, kMensaje };
// In the order of Col, whose first value is 1, so title c belongs to column c + 1. The message
// column has no title.
const char* const kTitulos[] = {"HOJA", "MARCA", "NUMERO", "FECHA", "ESTADO", "CLIENTE"};
const QString kResumen = QStringLiteral("Resumen");
const QString kError = QStringLiteral("ERROR");
const QString kNoExiste = QStringLiteral("NO EXISTE");

bool Pregunta(const QString& texto, const QString& titulo) {
  return ui::message(texto, ui::Buttons::YesNo, ui::Icon::Question, titulo) == ui::Answer::Yes;
}

// The run needs these cells of the map; the others name columns nobody reads.
bool MapaValido(const ZbtDividirSeccion& mapa) {
  for (const char* clave : {"Id", "Fecha", "Cant", "Referencia"}) {
    if (zbt::workbook::parseAddress(mapa.ValorClave(QString::fromLatin1(clave)))) continue;
    ui::message(QStringLiteral("El archivo ConfigFV.ini no indica una celda válida para << %1 >>").arg(QString::fromLatin1(clave)));
    return false;
  }
  return true;
}

QString Celda(const Sheet& hoja, const ZbtDividirSeccion& mapa, const char* clave) {
  return hoja.textAt(mapa.ValorClave(QString::fromLatin1(clave)));
}

// The sheet's date as the summary shows it: "DD/MMM/YYYY".
QString FechaHoja(const Sheet& hoja, const ZbtDividirSeccion& mapa) {
  // A true date cell gives its value; anything else goes through its text, so a date typed as text
  // is formatted too.
  const auto& c = hoja.cellAt(mapa.ValorClave(QStringLiteral("Fecha")));
  const QVariant v = c.type == zbt::workbook::CellType::Date ? c.value : QVariant(Celda(hoja, mapa, "Fecha"));
  return zbt::vb::Format(v, QStringLiteral("DD/MMM/YYYY"));
}

// The customer's full name, or "NO EXISTE" when no third party has the brand
// as id. The key the look-up filters on goes out with the name.
QString Cliente(zbt::ado::ZbtADO& ed, const QString& marca) {
  return ed.ObtenerDato(QStringLiteral("SELECT IdTercero, IF(ISNULL(Apellido), Nombre, CONCAT(Nombre, ' ', Apellido))Cliente "
                                       "FROM terceros"),
                        QStringLiteral("IdTercero"), marca, QStringLiteral("Cliente"), QStringLiteral("'"), kNoExiste)
      .toString();
}

// One row of "Resumen" per invoice sheet; False at a sheet of another
// container (told), before anything is saved.
bool ListarHojas(zbt::ado::ZbtADO& ed, Workbook& libro, Sheet& resumen, const ZbtDividirSeccion& mapa,
                 const OpcionesLibroFV& o) {
  // The summary was added as sheet 0, so invoices start at 1. Sheet 1 lands on row 2, which leaves
  // row 1 for the titles.
  for (int i = 1; i < libro.sheetCount(); ++i) {
    const Sheet& hoja = *libro.sheet(i);
    const int fila = i + 1;
    const QString id = Celda(hoja, mapa, "Id");
    resumen.setValue(fila, kHoja, hoja.name());
    // A sheet without an id is listed as an error and the pass goes on, whereas an id of another
    // container ends it.
    if (id.trimmed().isEmpty()) {
      resumen.setValue(fila, kEstado, kError);
      resumen.setValue(fila, kCliente, QStringLiteral("PARECE QUE ESTA HOJA NO ES UNA FACTURA"));
      continue;
    }
    const auto [salida, marca] = DividirIdHoja(id, false);
    if (salida.toUpper() != o.salida.toUpper()) {
      ui::message(QStringLiteral("La hoja [%1] no Corresponde al Contenedor << %2 >>").arg(hoja.name(), o.salida));
      return false;
    }
    const QString cliente = Cliente(ed, marca);
    resumen.setValue(fila, kMarca, marca);
    resumen.setValue(fila, kFecha, FechaHoja(hoja, mapa));
    resumen.setValue(fila, kCliente, cliente);
    // Only a prepared state is picked up by the import, so a row whose customer is unknown stays
    // out until the user changes its state.
    resumen.setValue(fila, kEstado, cliente == kNoExiste ? kError : QStringLiteral("PREPARADO"));
    if (o.entreFilas) o.entreFilas();
  }
  return true;
}

void Preparar(zbt::ado::ZbtADO& ed, Workbook& libro, const QString& archivo, const ZbtDividirSeccion& mapa,
              const OpcionesLibroFV& o) {
  if (!Pregunta(QStringLiteral("No se encontro la Hoja Resumen, ¿Desea crearla ahora?"), QStringLiteral("Preparar Facturación")))
    return;
  Sheet* resumen = libro.addSheet(zbt::workbook::SheetPosition::First, kResumen);
  // When the listing stops, the new sheet exists only in memory and the file keeps its former
  // content.
  if (!resumen || !ListarHojas(ed, libro, *resumen, mapa, o)) return;
  for (int c = 0; c < 6; ++c) resumen->setValue(1, c + 1, QString::fromLatin1(kTitulos[c]));
  QString guardado;
  if (GuardarLibroPaso(libro, archivo, guardado) && o.abrir) o.abrir(guardado);
}

// The summary's date: a date cell, or a text that reads as a date.
QDate FechaResumen(const Sheet& resumen, int fila) {
  // The listing writes the date as text, while a date the user enters in the cell may come back as
  // a date value; both forms are accepted. Text that is no date gives an invalid QDate, which
  // Impedimento turns into a reason.
  const QVariant v = resumen.value(fila, kFecha);
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
  const QString t = resumen.text(fila, kFecha).trimmed();
  return zbt::vb::IsDate(t) ? zbt::vb::CDate(t).date() : QDate();
}

// Why the row cannot be imported now ("" when it can); `saltar` when the
// user chose to leave it without a remark.
QString Impedimento(const Sheet& resumen, int fila, const OpcionesLibroFV& o, const QDate& fecha, bool& saltar) {
  // The checks run from missing to unreadable to unsuitable, so the user gets the most basic
  // reason first and the year is read only from a valid date.
  if (resumen.text(fila, kNumero).trimmed().isEmpty()) return QStringLiteral("FALTA NUMERO DE FACTURA");
  if (resumen.text(fila, kFecha).trimmed().isEmpty()) return QStringLiteral("FALTA FECHA");
  if (!fecha.isValid()) return QStringLiteral("LA FECHA NO ES VALIDA");
  if (fecha.year() == o.fechaPrograma.year()) return {};
  const QString aviso = QStringLiteral("ESTA FACTURA PERTENECE A UN AÑO DIFERENTE");
  // With bdPorAnio another year is refused outright; otherwise the user decides. With a working
  // date in 2024, an invoice of 30 December 2023 gets the remark in the first case and a question
  // in the second, where No sets saltar and leaves the reason empty.
  if (o.bdPorAnio) return aviso;
  saltar = !Pregunta(aviso + QStringLiteral("\r\n¿Desea importarla de todas maneras?"), QStringLiteral("ADVERTENCIA"));
  return {};
}

void ImportarFila(Workbook& libro, Sheet& resumen, int fila, const ZbtDividirSeccion& mapa, const OpcionesLibroFV& o) {
  const QDate fecha = FechaResumen(resumen, fila);
  bool saltar = false;
  const QString impedimento = Impedimento(resumen, fila, o, fecha, saltar);
  // The reason replaces the customer's name but the state is left as it was, so the row is tried
  // again on the next run once the user has corrected it.
  if (!impedimento.isEmpty()) resumen.setValue(fila, kCliente, impedimento);
  if (!impedimento.isEmpty() || saltar) return;
  const QString nombre = resumen.text(fila, kHoja);
  Sheet* hoja = nullptr;
  // The sheet is found by the name kept in the summary, so renaming an invoice sheet after the
  // preparation breaks the link.
  if (!ExisteHoja(&libro, nombre, hoja)) {
    ui::message(QStringLiteral("No existe una hoja llamada << %1 >>").arg(nombre));
    return;
  }
  QString msg;
  // Brand, number and date come from the summary row, where the user may have edited them, not
  // from the invoice sheet.
  const DatosHojaFV datos{resumen.text(fila, kMarca), resumen.text(fila, kNumero).trimmed(), fecha};
  if (o.importar && o.importar(*hoja, datos, msg, mapa)) {
    resumen.setValue(fila, kEstado, QStringLiteral("IMPORTADA"));
    return;
  }
  resumen.setValue(fila, kCliente, kError);
  resumen.setValue(fila, kMensaje, msg);
}

// The path is taken by value because it can change during the pass, when a save puts the workbook
// under another name.
void Importar(Workbook& libro, Sheet& resumen, QString archivo, const ZbtDividirSeccion& mapa, const OpcionesLibroFV& o) {
  RangoCeldas rango;
  if (!RangoUsado(&resumen, rango)) {
    ui::message(QStringLiteral("Ocurrio un error Obteniendo el Rango de Datos"));
    return;
  }
  for (int fila = 2; fila <= rango.FilaFin; ++fila) {
    const QString estado = resumen.text(fila, kEstado).trimmed().toUpper();
    // Rows already imported, in error or with an empty state are passed over without a save.
    if (estado != QLatin1String("PREPARADO") && estado != QLatin1String("PREPARADA")) continue;
    ImportarFila(libro, resumen, fila, mapa, o);
    // A row written to the database but not marked would be imported again
    // by the next run: a workbook that cannot be saved ends the pass.
    QString guardado;
    if (!GuardarLibroPaso(libro, archivo, guardado)) return;
    // The next save must start from where this one put the workbook, as an .xls continues as an
    // .xlsx.
    archivo = guardado;
    if (o.entreFilas) o.entreFilas();
  }
}

}  // namespace

bool LeerMapaFV(const QString& archivo, ZbtDividirSeccion& mapa) {
  auto& fs = zbt::basic::sistemaArchivos();
  const QString ini = fs.UbicacionArchivo(archivo) + QStringLiteral("/ConfigFV.ini");
  QString texto;
  if (fs.ExisteArchivo(ini)) {
    texto = fs.LeerTextoCompleto(ini);
  } else if (Pregunta(QStringLiteral("¿Desea usar una configuracion basica?"), QStringLiteral("Advertencia"))) {
    texto = MapaCeldasBasico();
  } else {
    ui::message(QStringLiteral("Debe crear el Archivo ConfigFV.ini"));
    return false;
  }
  // File and built-in text go through the same section reading and the same check, so the built-in
  // map too needs a VARIABLES section with the required cells.
  mapa.ConfigSeccion(zbt::basic::ZbtCadenas::MidSeccion(texto, QStringLiteral("VARIABLES")));
  return MapaValido(mapa);
}

void ImportarLibroFacturas(zbt::ado::ZbtADO& ed, const QString& archivo, const OpcionesLibroFV& opciones) {
  ZbtDividirSeccion mapa;
  if (!LeerMapaFV(archivo, mapa)) return;
  QString error;
  const std::unique_ptr<Workbook> libro = Workbook::open(archivo, &error);
  if (!libro) {
    ui::message(error);
    return;
  }
  Sheet* resumen = nullptr;
  if (ExisteHoja(libro.get(), kResumen, resumen))
    Importar(*libro, *resumen, archivo, mapa, opciones);
  else
    Preparar(ed, *libro, archivo, mapa, opciones);
}
