#include "ZerbatSQL/containers/PreparacionLibro.h"

#include "ZerbatSQL/containers/GuardarLibro.h"
#include "ZerbatSQL/containers/PasoPreparacion.h"
#include "ZerbatSQL/data/Libros.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"
#include "platform/workbook/Workbook.h"

using zbt::workbook::Sheet;
using zbt::workbook::Workbook;

namespace {

const QString kNoExisteUna = QStringLiteral("Preparando archivo...  No existe una columna << %1 >>");

// The headings the later steps need, added right of the used range when the
// sheet lacks them, in this order, each with its notice.
struct Requerida {
  const char* titulo;
  bool caja;  // a message box; otherwise the status bar
  QString aviso;
};
const Requerida kRequeridas[] = {
    {"CATEGORIA", true,
     QStringLiteral("No existe la columna << CATEGORIA >> \nEn esta columna deberá digitar el Codigo de Categoría tal "
                    "como está registrada en el sistema")},
    {"NOMBRE_CATEGORIA", false, kNoExisteUna},
    {"CODIGO_IVA", false, QStringLiteral("No existe la columna << %1 >> ")},
    {"UNDCOMERCIAL", false, kNoExisteUna},
    {"CODIGO", false, kNoExisteUna},
    {"IDITEM", false, kNoExisteUna},
};

// The headings whose values the rows read: without one of them the step
// stops before the rows, rather than reading or writing another column.
const char* const kLeidas[] = {"DESCRIPCION", "MARCAPROD", "REFERENCIA", "POSICION", "UNIDAD", "COSTOUS", "IVA", "CLIENTE"};

void Mensaje(const QString& texto) { zbt::ui::message(texto); }

// "Resumen" names the container: a workbook without it gets one for the
// chosen container; one naming another container is refused.
bool RevisarResumen(Workbook& libro, const QString& salida) {
  if (Sheet* resumen = libro.findSheet(QStringLiteral("Resumen"))) {
    const QString b1 = resumen->text(1, 2);
    if (b1 == salida) return true;
    Mensaje(QStringLiteral("El codigo de SALIDA seleccionado (") + salida + QStringLiteral(") no coincide con el del Archivo (") +
            b1 + QLatin1Char(')'));
    return false;
  }
  Sheet* resumen = libro.addSheet(zbt::workbook::SheetPosition::BeforeActive, QStringLiteral("Resumen"));
  const char* const etiquetas[] = {"SALIDA: ", "TasaCambio: ", "FOB US", "FOB PESOS", "FLETE", "SEGURO",
                                   "OTROS", "ARANCEL", "SUBTOTAL", "CIF (BASE IVA)", nullptr, "FACTOR"};
  for (int fila = 1; fila <= 12; ++fila)
    if (etiquetas[fila - 1]) resumen->setValue(fila, 1, QString::fromLatin1(etiquetas[fila - 1]));
  resumen->setValue(1, 2, QStringLiteral("'") + salida);
  resumen->setValue(2, 2, 0.0);
  return true;
}

// The column map of the heading row; a repeated heading is told and the
// first column carrying it stays.
void MapearColumnas(PasoPreparacion& paso, const RangoCeldas& rango) {
  for (int col = rango.ColIni; col <= rango.ColFin; ++col) {
    const QString titulo = paso.costeo->text(rango.FilaIni, col);
    if (titulo.isEmpty()) continue;
    if (!paso.columnas.AdicionarClave(col, titulo, false))
      Mensaje(QStringLiteral("Revise la Columna [") + titulo +
              QStringLiteral("]. Recuerde no deben haber nombres de columna repetidas, porque sólo se tomaría como válida "
                             "la primera"));
  }
}

bool FaltaLeida(const PasoPreparacion& paso) {
  for (const char* titulo : kLeidas)
    if (!paso.columnas.ExisteClave(QString::fromLatin1(titulo))) {
      Mensaje(QStringLiteral("No existe la columna << %1 >>").arg(QString::fromLatin1(titulo)));
      return true;
    }
  return false;
}

void AgregarRequeridas(PasoPreparacion& paso, const RangoCeldas& rango) {
  int libre = rango.ColFin + 1;
  for (const Requerida& r : kRequeridas) {
    const QString titulo = QString::fromLatin1(r.titulo);
    if (paso.columnas.ExisteClave(titulo)) continue;
    if (r.caja)
      Mensaje(r.aviso);
    else
      paso.Estado(r.aviso.arg(titulo));
    paso.costeo->setValue(rango.FilaIni, libre, titulo);
    paso.columnas.AdicionarClave(libre, titulo, false);
    ++libre;
  }
}

// The rows, each one step under the error prompt. False when the rows
// stopped early (a failed product query, or Abort).
bool RecorrerFilas(PasoPreparacion& paso, const RangoCeldas& rango) {
  for (int fila = rango.FilaIni + 1; fila <= rango.FilaFin; ++fila) {
    bool consultaFallida = false;
    const auto resultado = zbt::ui::runStep([&] { return ConciliarFila(paso, fila, consultaFallida); });
    if (consultaFallida || resultado == zbt::ui::StepResult::Aborted) return false;
    if (paso.opciones.entreFilas) paso.opciones.entreFilas();
  }
  return true;
}

// Everything between opening and saving; false when the step went straight
// to saving.
bool Preparar(PasoPreparacion& paso) {
  if (!RevisarResumen(*paso.libro, paso.salida)) return false;
  if (!ExisteHoja(paso.libro, QStringLiteral("COSTEO"), paso.costeo)) {
    Mensaje(QStringLiteral("No existe una Hoja  llamada << COSTEO >>"));
    return false;
  }
  RangoCeldas rango;
  RangoUsado(paso.costeo, rango);
  MapearColumnas(paso, rango);
  if (FaltaLeida(paso)) return false;
  AgregarRequeridas(paso, rango);
  if (!RecorrerFilas(paso, rango)) return false;
  EscribirHojasRevision(paso);
  return true;
}

}  // namespace

void PasoPreparacion::Estado(const QString& texto) const {
  if (opciones.estado) opciones.estado(texto);
}

QVariant PasoPreparacion::Dato(const QString& tabla, const QString& llave, const QString& valor, const QString& campo,
                               const QString& sep, const QVariant& defecto) {
  const QString clave = tabla + QChar(1) + campo + QChar(1) + defecto.toString() + QChar(1) + valor;
  if (const auto it = consultas.constFind(clave); it != consultas.cend()) return *it;
  const QVariant dato = ed.ObtenerDato(tabla, llave, valor, campo, sep, defecto);
  if (ed.LastErrorNumber() == 0) consultas.insert(clave, dato);
  return dato;
}

ResultadoPreparacion PrepararLibro(zbt::ado::ZbtADO& ed, const QString& salida, const QString& archivo,
                                   const OpcionesPreparacion& opciones) {
  ResultadoPreparacion r;
  QString error;
  const auto libro = Workbook::open(archivo, &error);
  if (!libro) {
    Mensaje(error);
    return r;
  }
  PasoPreparacion paso(ed, salida, opciones);
  paso.libro = libro.get();
  r.procesado = Preparar(paso);
  r.guardado = GuardarLibroPaso(*libro, archivo, r.archivo);
  if (!r.guardado) return r;
  if (opciones.abrir) opciones.abrir(r.archivo);
  return r;
}
