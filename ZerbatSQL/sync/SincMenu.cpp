/*
 * Runs the pending scripts of the company database in ID order. The recordset is walked twice:
 * first to build the texts shown to the user, then, after a Yes, to execute each script and clear
 * its Pendiente flag. A user below level 5 only gets the list.
 */
#include "ZerbatSQL/sync/SincMenu.h"

#include <QStringList>

#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "platform/recordset/Recordset.h"
#include "platform/ui/DialogService.h"

using zbt::ado::IdentificadorSQL;
namespace ui = zbt::ui;

void SincMenu::EjecutarScripts(int nivelUsuario) {
  const QString tabla = Programa().NombreTablaScript;
  auto& ed = EntornoDatosL();
  const auto rs = ed.OpenRS(QStringLiteral("SELECT * FROM ") + IdentificadorSQL(tabla) +
                                QStringLiteral(" WHERE Pendiente ORDER BY ID;"),
                            2, 2);
  if (!rs) {
    ui::message(QStringLiteral("No fué posible acceder a la taba ") + tabla);
    return;
  }
  // With nothing pending the user is not disturbed by any message.
  if (rs->recordCount() == 0) return;
  // Scripts come from another server: they run only when a user who may
  // change the company's structure has read what each one does and said so.
  QStringList lista, sentencias;
  for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
    lista << rs->value(QStringLiteral("ID")).toString() + QStringLiteral(" - ") +
                 rs->value(QStringLiteral("Comentario")).toString();
    // The heading just added to lista is reused, so the confirmation shows ID, comment and full
    // script text, while the short list leaves the script out.
    sentencias << lista.last() + QStringLiteral(":\r\n") + rs->value(QStringLiteral("sentencia")).toString().trimmed();
  }
  const QString texto = QStringLiteral("Hay scripts pendientes de ejecutar:\r\n");
  if (nivelUsuario < 5) {
    ui::message(texto + lista.join(QStringLiteral("\r\n")) +
                QStringLiteral("\r\nSolo un usuario de nivel 5 puede ejecutarlos; quedan pendientes."));
    return;
  }
  // No is the default: Enter pressed without reading runs nothing.
  if (ui::dialogs().message({QString(), texto + sentencias.join(QStringLiteral("\r\n\r\n")) + QStringLiteral("\r\n\r\n¿Desea ejecutarlos ahora?"),
                             ui::Buttons::YesNo, ui::Icon::Question, 1}) != ui::Answer::Yes)
    return;
  // The first pass left the cursor at the end, so it must go back to the first row.
  for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
    const QVariant id = rs->value(QStringLiteral("ID"));
    const QString sentencia = rs->value(QStringLiteral("sentencia")).toString();
    // Declared inside the loop so that one script's success cannot carry over to the next.
    bool ok = false;
    ed.ExecuteScript({}, sentencia, ok, true);
    if (ok) {
      // Clearing the flag only after success takes the script out of the next run's WHERE
      // Pendiente.
      ed.ExecuteSQL(QStringLiteral("UPDATE ") + IdentificadorSQL(tabla) + QStringLiteral(" SET Pendiente = 0 WHERE ID = ") +
                    zbt::ado::Literal(rs->storedValue(rs->fieldIndex(QStringLiteral("ID")))));
      continue;
    }
    // A failure does not stop the loop: if script 3 of 5 fails, 4 and 5 are still tried. The "#"
    // lines head the text as SQL comments.
    QString falla = QStringLiteral("# \r\n# Script No. ") + id.toString() + QStringLiteral(": ") +
                    rs->value(QStringLiteral("Comentario")).toString() + QStringLiteral("\r\n# \r\n") + sentencia;
    MsgBoxPersonal(QStringLiteral("Error ejecutando Script"),
                   QStringLiteral("Ocurrio un error ejecutando el scrit No. ") + id.toString() +
                       QStringLiteral(". Para ver el script haga click en el logo"),
                   QStringLiteral("Aceptar"), 0, 0, 5000, 0, falla);
  }
}
