/*
 * Maps a menu index to a program name, reads that program's newest row of links over a connection
 * that lives only for the call, and opens the address found there. mnuDescargas_Click goes in a
 * fixed order: connect, query, check the link, and for index 3 compare dates. Addresses reach
 * AbrirArchivo only through AbrirDescarga, which first puts them to EsDireccionDescarga.
 */
#include "ZerbatSQL/sync/Descargas.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QUrl>

#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/general/Ventanas.h"
#include "ZerbatSQL/sync/dlgActualizar.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/recordset/Recordset.h"
#include "platform/ui/DialogService.h"

namespace ui = zbt::ui;

namespace {

// The position is the menu index and the text is matched against Nombre_Programa, so a change in
// order or spelling changes which row is found.
const char* const kProgramas[] = {"Adobe Reader", "PDFCreator", "Reportes", "ZerbatUpdate35"};

// Account and port are read again on each call, so the second attempt differs from the first only
// in host. An empty PuertoBD falls back to 3306.
bool Abrir(zbt::ado::ZbtADO& ed, zbt::ado::ConexionPtr& cn, const QString& host) {
  const CuentaRemota c = CuentaServidorRemoto();
  const QString puerto = Programa().PuertoBD.isEmpty() ? QStringLiteral("3306") : Programa().PuertoBD;
  return ed.AbrirCN(cn, zbt::ado::kMySQL50, host, QStringLiteral("cfgrefzbt35"), c.usuario, c.clave, puerto);
}

void AbrirDescarga(const QString& link) {
  // The test trims its own copy, so the link is trimmed again before opening.
  if (!EsDireccionDescarga(link)) {
    ui::message(QStringLiteral("El Link de descarga esta errado"));
    return;
  }
  AbrirArchivo(link.trimmed());
}

}  // namespace

bool EsDireccionDescarga(const QString& link) {
  // A local path such as C:\a.exe parses with scheme "c" and is refused; an address without a
  // scheme, or without a host, is refused too.
  const QUrl url(link.trimmed(), QUrl::TolerantMode);
  const QString esquema = url.scheme().toLower();
  return url.isValid() && !url.host().isEmpty() &&
         (esquema == QLatin1String("http") || esquema == QLatin1String("https") || esquema == QLatin1String("ftp"));
}

void mnuDescargas_Click(int Index) {
  if (Index < 0 || Index > 3) return;
  zbt::ado::ZbtADO ed;
  zbt::ado::ConexionPtr cn;
  QString host = Programa().DireccionSoporte;
  if (!Abrir(ed, cn, host)) {
    host = ui::dialogs().inputBox(QStringLiteral("No ha podigo conectar a soporte. Digite la Direccion IP"),
                                  QStringLiteral("Problemas de Conexión"), QString());
    if (!Abrir(ed, cn, host)) {
      ui::message(QStringLiteral("No se ha establecido conexion com ") + host);
      return;
    }
  }
  if (!cn) {
    ui::message(QStringLiteral("No se ha podido conectar a ZerbatSQL"));
    return;
  }
  const auto rs = ed.OpenRS(QStringLiteral("SELECT * FROM links WHERE Nombre_Programa = ") +
                            zbt::ado::ValorSQL(QLatin1String(kProgramas[Index])) +
                            QStringLiteral(" ORDER BY Fecha DESC LIMIT 1"));
  // A null result must be caught before recordCount() is called on it.
  if (!rs) {
    ui::message(QStringLiteral("No hay ninguna actualizacion disponible"));
    return;
  }
  if (rs->recordCount() == 0) {
    ui::message(QStringLiteral("No se encontraron actualizaciones"));
    return;
  }
  rs->moveFirst();
  const QString link = rs->value(QStringLiteral("link")).toString();
  if (link.trimmed().isEmpty()) {
    ui::message(QStringLiteral("El Link de descarga esta errado"));
    return;
  }
  if (Index < 3) {
    AbrirDescarga(link);
    return;
  }
  const QDate fecha = rs->value(QStringLiteral("Fecha")).toDate();
  // An invalid QDate sorts before valid ones, so without this test an unreadable Fecha would pass
  // for an old release.
  if (!fecha.isValid()) {
    ui::message(QStringLiteral("No se ha podido comparar la fecha de su version actual de ZerbatSQL con la ùltima "
                               "Actualización"));
    return;
  }
  // Strictly later: a release of the build day itself counts as current and leads to the question
  // below.
  if (fecha > Programa().FechaEjecutable) {
    AbrirDescarga(link);
    return;
  }
  // Copied before the question, so the address stays at hand whatever the answer.
  if (QClipboard* portapapeles = QGuiApplication::clipboard()) {
    portapapeles->clear();
    portapapeles->setText(link);
  }
  if (MsgBoxPersonal(QStringLiteral("ZerbatUpdate"),
                     QStringLiteral("Su sistema ya esta usando la Version mas reciente de ZerbatSQL\r\nEl Link se ha "
                                    "copiado al portapapeles\r\n¿Desea descargarlo de todas maneras?"),
                     QStringLiteral("Si; No"), 1, 1, 3000) == 0)
    AbrirDescarga(link);
}
