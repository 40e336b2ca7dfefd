/*
 * Manages the Excel templates of the balance sheet and exports the balance through one of them. A
 * click makes sure the folder exists and lists its workbooks; the button's index then decides
 * between creating a template, opening one and exporting. The list is a recordset built in memory
 * from the folder, and the picked row supplies the path, name and extension for the later steps.
 * An empty folder leads to the offer to create a template first.
 */
#include "ZerbatSQL/accounting/PanelSaldosCuentas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "ZerbatSQL/accounting/LibroBalance.h"
#include "ZerbatSQL/contexto/Recursos.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/data/CrearRsLista.h"
#include "ZerbatSQL/forms/frmMaestro.h"
#include "ZerbatSQL/general/Ventanas.h"
#include "ZerbatSQL/listas/ElegirDeLista.h"
#include "ZerbatSQL/shell/CarpetaPrograma.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Strings.h"

using zbt::recordset::RecordsetPtr;
using zbt::ui::Answer;
using zbt::ui::Buttons;
using zbt::ui::Icon;

namespace {

const QString kTitulo = QStringLiteral("Plantilla de Balance");

struct TipoLibro {
  const char* extension;
  const char* tipo;
};
constexpr TipoLibro kTipos[] = {{"XLS", "Excel 97-2003"}, {"XLSX", "Excel 2007-2013"}};

QString TipoDe(const QString& extension) {
  // The extension is compared in upper case, so xlsx and XLSX give the same type. One outside the
  // table, such as xlsm, is still listed, as "Excel ?".
  for (const TipoLibro& t : kTipos)
    if (extension.toUpper() == QLatin1String(t.extension)) return QString::fromLatin1(t.tipo);
  return QStringLiteral("Excel ?");
}

void Avisar(const QString& texto) { zbt::ui::message(texto, Buttons::Ok, Icon::Information); }

// The folder, created when missing; "" (told) when it cannot be.
QString PrepararCarpeta() {
  const QString carpeta = CarpetaPlantillasBalance();
  // mkpath also succeeds when the folder is already there, so one call covers both cases.
  if (QDir().mkpath(carpeta)) return carpeta;
  Avisar(QStringLiteral("No existe la ruta: ") + QDir::toNativeSeparators(carpeta));
  return {};
}

// A name the user typed stays inside the templates folder.
bool NombreValido(const QString& nombre) {
  return !nombre.contains(u'/') && !nombre.contains(u'\\') && nombre != QLatin1String(".") && nombre != QLatin1String("..");
}

// A new template written from the built-in one under a name the user gives.
void NuevaPlantilla(const QString& carpeta, int plantillas) {
  // The question doubles as the error message: a refused name changes its text and the loop asks
  // again. An empty answer, which is also what cancelling gives, ends without a file.
  QString pregunta = QStringLiteral("Digite un nombre para esta Plantilla");
  for (;;) {
    const QString nombre = zbt::ui::dialogs().inputBox(pregunta, kTitulo, NombrePlantillaPropuesto(plantillas)).trimmed();
    if (nombre.isEmpty()) return;
    if (!NombreValido(nombre)) {
      pregunta = QStringLiteral("El nombre no puede llevar \\ ni /") + zbt::vb::kCrLf + QStringLiteral(" Digite otro nombre:");
      continue;
    }
    const QString ruta = QDir(carpeta).filePath(nombre + QStringLiteral(".xlsx"));
    // An existing template is not overwritten. This check also catches a proposed name that is
    // already taken, since the proposal comes from a count and not from the names in the folder.
    if (QFileInfo::exists(ruta)) {
      pregunta = QStringLiteral("Ya existe una plantilla con el nombre: ") + nombre + zbt::vb::kCrLf +
                 QStringLiteral(" Digite otro nombre:");
      continue;
    }
    QByteArray datos;
    if (!LeerRecursoBytes(datos, QStringLiteral("balance"), QStringLiteral("PLANTILLAS"))) continue;
    QFile archivo(ruta);
    // A short write counts as a failure too, so a truncated workbook is not opened as if it were
    // complete.
    if (!archivo.open(QIODevice::WriteOnly) || archivo.write(datos) != datos.size()) {
      Avisar(QStringLiteral("No se pudo escribir ") + QDir::toNativeSeparators(ruta));
      return;
    }
    // Closed first, so that the data is on file and the program that opens it does not find it
    // still held here.
    archivo.close();
    AbrirArchivo(ruta);
    return;
  }
}

// The template the user picks from the list; false when none was picked.
bool ElegirPlantilla(const RecordsetPtr& lista, QString& ruta, QString& nombre, QString& extension) {
  OrigenLista origen;
  origen.RsLista = lista;
  EleccionLista eleccion;
  if (!ElegirDeLista(QStringLiteral("4000; 2000"), QString(), 0, origen, eleccion) || !eleccion.RsFila) return false;
  ruta = eleccion.RsFila->value(u"Folder").toString();
  nombre = eleccion.RsFila->value(u"Descripcion").toString();
  extension = eleccion.RsFila->value(u"Extension").toString();
  return true;
}

void Exportar(frmMaestro& v, const QString& plantilla, const QString& nombre, QString extension) {
  Sesion& s = *v.Contexto().sesion;
  // An .xls template gives an .xlsx: the target is named so from the start.
  if (extension.toUpper() == QLatin1String("XLS")) extension = QStringLiteral("xlsx");
  zbt::ui::FileRequest pedido;
  pedido.title = QStringLiteral("Exportar Balance a MS Excel");
  pedido.filter = TipoDe(extension) + QStringLiteral(" (*.") + extension + QStringLiteral(")|*.") + extension;
  pedido.folder = RutaApp();
  // The program's date goes into the proposed name: template Balance on 31 March 2024 gives
  // Balance_2024_03_31.
  pedido.fileName = nombre + s.FechaPrograma.toString(QStringLiteral("_yyyy_MM_dd"));
  const zbt::ui::FileResult elegido = zbt::ui::dialogs().saveFile(pedido);
  if (elegido.cancelled() || elegido.path.isEmpty()) return;
  QString destino = elegido.path;
  // A name typed without an extension gets that of the export; one typed with an extension is
  // kept.
  if (QFileInfo(destino).suffix().isEmpty()) destino += u'.' + extension;
  // The answer is the file to open; when it is empty there is nothing to show.
  const QString abrir = ExportarBalance(*v.Botones->EntornoDatos(), s, v.Botones->ConjuntoDatos(), plantilla, destino);
  if (!abrir.isEmpty()) AbrirArchivo(abrir);
}

}  // namespace

QString CarpetaPlantillasBalance() { return QDir(RutaApp()).filePath(QStringLiteral("Plantillas/Balances")); }

RecordsetPtr ListaPlantillasBalance(const QString& carpeta) {
  const RecordsetPtr lista = CrearRsLista(QStringLiteral("Descripcion TEXTO; Tipo TEXTO; Extension TEXTO; Folder TEXTO"), QString());
  // The pattern takes in every extension beginning with xl, and hidden files are listed too.
  // Sorting ignores case.
  const QFileInfoList archivos =
      QDir(carpeta).entryInfoList({QStringLiteral("*.xl*")}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& f : archivos) {
    lista->addNew();
    // The values follow the column order of the definition above, as they are set by position. The
    // name loses only its last extension: Balance.Anual.xlsx is listed as Balance.Anual.
    const QString valores[] = {f.completeBaseName(), TipoDe(f.suffix()), f.suffix(), f.absoluteFilePath()};
    for (int i = 0; i < 4; ++i) lista->setValue(i, valores[i]);
    lista->update();
  }
  lista->updateBatch();
  if (lista->recordCount() > 0) lista->moveFirst();
  return lista;
}

QString NombrePlantillaPropuesto(int plantillas) {
  // The number is the count of templates in two digits: none gives Balance, 7 gives Balance07, and
  // 112 wraps to Balance12.
  if (plantillas == 0) return QStringLiteral("Balance");
  return QStringLiteral("Balance%1").arg(plantillas % 100, 2, 10, QLatin1Char('0'));
}

void cmdBalance_Click(frmMaestro& v, int indice) {
  const QString carpeta = PrepararCarpeta();
  if (carpeta.isEmpty()) return;
  const RecordsetPtr lista = ListaPlantillasBalance(carpeta);
  const int n = int(lista->recordCount());
  // Index 1 creates a template and is served before the empty-folder question, which would
  // otherwise ask for what the user has just chosen. Index 2 opens the picked template, and any
  // other index exports with it.
  if (indice == 1) return NuevaPlantilla(carpeta, n);
  if (n == 0) {
    if (zbt::ui::message(QStringLiteral("No hay plantillas de Balance") + zbt::vb::kCrLf + QStringLiteral("¿Desea crear una ahora?"),
                         Buttons::YesNo, Icon::Question, kTitulo) == Answer::Yes)
      NuevaPlantilla(carpeta, n);
    return;
  }
  QString ruta, nombre, extension;
  if (!ElegirPlantilla(lista, ruta, nombre, extension)) return;
  if (indice == 2) return AbrirArchivo(ruta);
  // The list was read before the user chose, so the file may have gone in the meantime.
  if (!QFileInfo(ruta).isFile()) return Avisar(QStringLiteral("No existe Plantilla de Balance"));
  Exportar(v, ruta, nombre, extension);
}
