/*
 * Ties four tools to their menu entries: an HTML export of consolidated orders, a save or check of
 * the documentador table as XML, a folder opener and the launch of a remote viewer. Each command
 * runs start to finish on its own and keeps no state between calls; they share only the program
 * folder and the per-user settings. Session commands take their database and session from the
 * window context, while the other two need neither. Registration has to run before the menu
 * entries can reach any of them.
 */
#include "HerramientasPrincipal.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryFile>

#include "ZerbatSQL/contexto/AnfitrionVentanas.h"
#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/general/Ventanas.h"
#include "ZerbatSQL/shell/CarpetaPrograma.h"
#include "ZerbatSQL/shell/ComandosMenu.h"
#include "ZerbatSQL/tools/ProcedimientosEspeciales.h"
#include "ZerbatSQL/tools/mHTML.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/recordset/Persistence.h"
#include "platform/recordset/RecordsetError.h"
#include "platform/recordset/RowRange.h"
#include "platform/settings/UserSettings.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Numbers.h"

namespace {

// These two names form the path to the stored viewer settings; changing either leaves values
// already saved under the old path unread.
const QString kPrograma = QStringLiteral("ZerbatSQL");
const QString kSeccionVisor = QStringLiteral("VisorRemoto");

void informar(const QString& texto) { zbt::ui::message(texto, zbt::ui::Buttons::Ok, zbt::ui::Icon::Critical); }

}  // namespace

void ExportarPedidoConsolidado(zbt::ado::ZbtADO& ed, const Sesion& sesion, QWidget* ventana) {
  // Rows that share product and packing unit are added up: quantities 5 and 7 of one product in
  // the same UndEmp give one row with Cant 12, while another UndEmp stays a separate row.
  const auto rs = ed.OpenRS(QStringLiteral("SELECT Referencia, Descripcion, SUM(Cant) Cant, UndEmp FROM "
                                           "v_pedidos_consolidados GROUP BY CodProducto, UndEmp"));
  if (!rs) return;
  ExportarRsHTML(sesion, rs, QStringLiteral("Referencia"), ventana, QString(), nullptr);
}

// Saving and reading back both take the path from here, so they always meet at the same file.
QString RutaDocumentador() { return QDir(RutaApp()).filePath(QStringLiteral("tmp/documentador.xml")); }

void Documentador(zbt::ado::ZbtADO& ed) {
  const QString respuesta =
      zbt::ui::dialogs().inputBox(QStringLiteral("Digite 1: para guardar o  2: para Cargar"), QString(),
                                  QStringLiteral("1"));
  // CDbl below relies on this test: the catch takes only RecordsetError, so another exception from
  // a bad answer would leave the command.
  if (respuesta.trimmed().isEmpty() || !zbt::vb::IsNumeric(respuesta)) return;
  try {
    // Just the value 1 saves; 2, 0 or 7 all fall through to the reading.
    if (zbt::vb::CDbl(respuesta) == 1) {
      const auto rs = ed.OpenRS(QStringLiteral("SELECT * FROM documentador ORDER BY Orden;"));
      if (!rs) return;
      QDir().mkpath(QDir(RutaApp()).filePath(QStringLiteral("tmp")));
      zbt::recordset::saveAdoXml(*rs, RutaDocumentador());
      return;
    }
    // Reading the list back only checks that it reads; the table is left as it is.
    const auto rs = zbt::recordset::openRecordset(RutaDocumentador());
    for (zbt::recordset::Recordset& fila : zbt::recordset::eachRow(*rs)) (void)fila;
  } catch (const zbt::recordset::RecordsetError& e) {
    informar(e.description());
  }
}

void ExportarRecurso() {
  const QString titulo = QStringLiteral("Exportar Recurso...");
  if (zbt::ui::dialogs().inputBox(QStringLiteral("Digite el tipo de Recurso"), titulo, QString()).trimmed().isEmpty())
    return;
  if (zbt::ui::dialogs().inputBox(QStringLiteral("Digite el Nombre del Recurso"), titulo, QString()).trimmed().isEmpty())
    return;
  AbrirArchivo(QDir(RutaApp()).filePath(QStringLiteral("AR")));
}

QString ProgramaVisorRemoto() {
  return zbt::settings::GetSetting(kPrograma, kSeccionVisor, QStringLiteral("Programa"),
                                   QDir(RutaApp()).filePath(QStringLiteral("visor")));
}

QString ClaveVisorRemoto() { return zbt::settings::GetSetting(kPrograma, kSeccionVisor, QStringLiteral("Clave")); }

void AbrirVisorRemoto() {
  const QString direccion = zbt::ui::dialogs().inputBox(QStringLiteral("Digite Direccion IP"), QString(), QString());
  // The password goes on the viewer's standard input, never on its command
  // line, which every user of the machine reads in the process list. The
  // file that carries it is the user's alone and is gone once the viewer has
  // started (the viewer keeps it open as its input).
  QTemporaryFile clave;
  // The flush matters because the viewer opens the file by name and would miss bytes still held in
  // this object's buffer. The three calls run in order and the first failure stops before any
  // process is started.
  if (!clave.open() || clave.write(ClaveVisorRemoto().toUtf8() + '\n') < 0 || !clave.flush())
    return informar(QStringLiteral("En conectar con el visor: ") + clave.errorString());
  QProcess visor;
  visor.setProgram(ProgramaVisorRemoto());
  // The address travels as one list element, so spaces in it do not split it into several
  // arguments.
  visor.setArguments({direccion});
  visor.setStandardInputFile(clave.fileName());
  // A detached viewer outlives this local QProcess. The password file must stay in scope until
  // this call returns, since its destructor deletes it.
  if (!visor.startDetached()) informar(QStringLiteral("En conectar con el visor: ") + visor.errorString());
}

void RegistrarComandosHerramientas() {
  RegistrarComandosProcedimientos();
  // Both pointers are tested because the command takes references; without a database or session
  // the entry does nothing.
  RegistrarComandoSesion(QStringLiteral("MnuExportarPedidoConso"), [](const ContextoVentana& c) {
    if (c.ED && c.sesion) ExportarPedidoConsolidado(*c.ED, *c.sesion, c.anfitrion->VentanaPrincipal());
  });
  RegistrarComandoSesion(QStringLiteral("mnuDocumentador"), [](const ContextoVentana& c) {
    if (c.ED) Documentador(*c.ED);
  });
  RegistrarComandoMenu(QStringLiteral("mnuExportarRecurso"), [](AnfitrionVentanas&) { ExportarRecurso(); });
  RegistrarComandoMenu(QStringLiteral("mnuVNC"), [](AnfitrionVentanas&) { AbrirVisorRemoto(); });
}
