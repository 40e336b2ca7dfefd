// The workbook commands of the containers' panels: "Vincular Excel ..." and
// "Exportar" of the import containers' panel, "Exportar" and "Importar..."
// of the commercial containers' panel. They read the window's current
// container and hand the work to the workbook code of this area.
#include <QDate>
#include <QStatusBar>

#include "ZerbatSQL/containers/LibrosContenedor.h"
#include "ZerbatSQL/containers/RegistroContenedores.h"
#include "ZerbatSQL/contexto/AnfitrionVentanas.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/forms/Comportamientos.h"
#include "ZerbatSQL/forms/frmMaestroDetalles.h"
#include "ZerbatSQL/general/DestinoLibro.h"
#include "ZerbatSQL/general/Ventanas.h"
#include "ZerbatSQL/sesion/Autorizacion.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/MatrizCampos.h"
#include "platform/ui/DialogService.h"

namespace {

// Each pair is a caption and its pattern, parted by "|". The export asks for its destination
// through ElegirDestinoLibro and does not use this filter.
const QString kFiltroLibros = QStringLiteral("Excel 97-2003 (*.xls)|*.xls|Excel 2007-2010 (*.xlsx)|*.xlsx");

// Gives an empty function when the window has no host or the host has no status bar. The returned
// function holds the host's bare pointer, so the host must outlive it.
AvisoEstado Estado(frmMaestroDetalles& v) {
  AnfitrionVentanas* anfitrion = v.Contexto().anfitrion;
  if (!anfitrion || !anfitrion->BarraEstado()) return {};
  return [anfitrion](const QString& texto) { anfitrion->BarraEstado()->showMessage(texto); };
}

// The container's state, read from the window's master rows: a container
// still in process (or with no state) takes no workbook. Answers the state.
bool EstadoPermite(frmMaestroDetalles& v, QString& estado) {
  // The window's RsPrimary is set anew here as well, so it follows the toolbar's recordset even
  // when the command is then refused.
  v.RsPrimary = v.Botones->ConjuntoDatos();
  const auto& rs = v.RsPrimary;
  // Trimmed and upper-cased, so " Proceso " counts as PROCESO. No recordset, a position off the
  // rows or a null state all give an empty text, which is refused with the same message.
  estado = rs && !rs->bof() && !rs->eof() ? rs->value(QStringLiteral("Estado")).toString().trimmed().toUpper() : QString();
  if (!estado.isEmpty() && estado != QLatin1String("PROCESO")) return true;
  zbt::ui::message(
      QStringLiteral("Este proceso no se puede realizar en este momento, Porque este Contenedor esta en << PROCESO >>"));
  return false;
}

// A field's value as the person reads it: a date day first, as the window shows it.
QString TextoCampo(frmMaestroDetalles& v, int i) {
  // An index past the last field gives an empty text, so Exportar can ask for ten fields of a
  // panel that has fewer.
  if (i >= v.Campos().Count()) return {};
  const QVariant valor = v.campo(i).Texto();
  // Only a true date value is reformatted, and its time is dropped: 5 March 2024 at 14:30 reads
  // "05/03/2024". A date already held as text passes unchanged.
  if (valor.typeId() == QMetaType::QDateTime || valor.typeId() == QMetaType::QDate)
    return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
  return valor.toString();
}

// Linking and importing share this dialog and its title. A cancelled choice comes back as an empty
// path, at which both callers stop.
QString ElegirLibro() {
  const zbt::ui::FileResult r = zbt::ui::dialogs().openFile({QStringLiteral("Importar Compra"), kFiltroLibros, {}, {}});
  return r.cancelled() ? QString() : r.path;
}

// The state is checked before the file is asked for. The saved workbook is opened only if
// VincularLibroCosteo answers a path; an empty one ends the command without a message here.
void VincularExcel(frmMaestroDetalles& v) {
  QString estado;
  if (!EstadoPermite(v, estado)) return;
  const QString archivo = ElegirLibro();
  if (archivo.isEmpty()) return;
  const QString guardado = VincularLibroCosteo(*v.Botones->EntornoDatos(), v.Botones->IdRS.toString(), TextoCampo(v, 0), archivo, Estado(v));
  if (!guardado.isEmpty()) AbrirArchivo(guardado);
}

void Exportar(frmMaestroDetalles& v) {
  const auto sesion = v.Contexto().sesion;
  // An answer of 0 refuses the export. Without a session the command ends before authorisation is
  // asked for.
  if (!sesion || AutorizarProcedimiento(*sesion, QStringLiteral("07_050"), 5, {}, QStringLiteral("FORZARAUT"), v.windowTitle(),
                                        QStringLiteral("BD")) == 0)
    return;
  QString estado;
  if (!EstadoPermite(v, estado)) return;
  // EstadoPermite has already normalised the state, so a plain comparison is enough. Any answer
  // but Ok, closing the box included, ends the export.
  if (estado == QLatin1String("TERMINADO") &&
      zbt::ui::message(QStringLiteral("Este contenedor esta Listo, pero aun no se ha Cerrado\rPuede descargar los Datos solo para Revisar"),
                       zbt::ui::Buttons::OkCancel, zbt::ui::Icon::None, QStringLiteral("Advertencia...")) != zbt::ui::Answer::Ok)
    return;
  DatosExportacion datos;
  for (int i = 0; i < 10; ++i) datos.texto[size_t(i)] = TextoCampo(v, i);
  datos.descripcionCompania = v.Campos().Count() > 2 ? v.campo(2).Descripcion() : QString();
  datos.detalle = v.Botones->cr2();
  // The workbook is built before a destination is asked for, so a failed preparation never brings
  // up the file dialog.
  const auto libro = PrepararExportacion(*v.Botones->EntornoDatos(), datos);
  if (!libro) return;
  const QString archivo = ElegirDestinoLibro(QStringLiteral("Exportando datos de ") + v.windowTitle() + QStringLiteral(" a MS Excel"),
                                             NombreExportacion(datos.texto[0]));
  if (archivo.isEmpty()) return;
  if (!libro->GuardarComo(archivo)) {
    zbt::ui::message(QStringLiteral("No se pudo guardar el libro ") + archivo + QStringLiteral(": ") + libro->Error());
    return;
  }
  AbrirArchivo(archivo);
}

// Hands over the connection, the file and the status notice only; the record's identifier and
// state are not passed on.
void ImportarDatos(frmMaestroDetalles& v) {
  const QString archivo = ElegirLibro();
  if (archivo.isEmpty()) return;
  ImportarDatosCosteo(*v.Botones->EntornoDatos(), archivo, Estado(v));
}

}  // namespace

// Both panels share one Exportar handler, which reads whichever window it is given.
// RegistrarComportamientosContenedores calls this inside its static initialiser, so that path
// registers the commands once.
void RegistrarLibrosContenedor() {
  RegistrarComandoPanel(1, QStringLiteral("Vincular Excel ..."), VincularExcel);
  RegistrarComandoPanel(1, QStringLiteral("Exportar"), Exportar);
  RegistrarComandoPanel(6, QStringLiteral("Exportar"), Exportar);
  RegistrarComandoPanel(6, QStringLiteral("Importar..."), ImportarDatos);
}
