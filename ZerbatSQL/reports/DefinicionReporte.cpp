/*
 * Turns a folder and a report name into the path of a definition, rewrites keys in such a file,
 * and asks for a page size when the definition lacks one. RutaDefinicion resolves the folder
 * through CarpetaReal and then checks both parts before joining them. EscribirClavesINI works on
 * whatever path it is given, so a caller with a name from outside has to go through RutaDefinicion
 * first.
 */
#include "ZerbatSQL/reports/DefinicionReporte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>

#include "ZbtReportes/modelo/ErrorReporte.h"
#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/views/dlgParametros.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/settings/IniFile.h"

namespace {
// The null character is refused as well, because C file calls read a path just up to the first
// one.
bool NombreSeguro(const QString& nombre) {
  return !nombre.contains(QLatin1Char('/')) && !nombre.contains(QLatin1Char('\\')) &&
         !nombre.contains(QLatin1String("..")) && !nombre.contains(QChar(0));
}
}  // namespace

QString CarpetaReal(const QString& rutaApp, const QString& carpeta) {
  const QString c = carpeta.trimmed();
  // A folder spelled exactly so wins over one differing in case. When nothing matches, the name
  // comes back as given, so a result does not prove that the folder exists.
  if (c.isEmpty() || QDir(rutaApp).exists(c)) return c;
  for (const QString& d : QDir(rutaApp).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    if (d.compare(c, Qt::CaseInsensitive) == 0) return d;
  return c;
}

QString RutaDefinicion(const QString& rutaApp, const QString& carpeta, const QString& nombre) {
  const QString c = CarpetaReal(rutaApp, carpeta);
  if (nombre.trimmed().isEmpty() || !NombreSeguro(nombre) || !NombreSeguro(c))
    throw zbt::report::ErrorReporte(52, QStringLiteral("Nombre o número de archivo incorrecto: %1").arg(nombre));
  QDir base(rutaApp);
  return c.isEmpty() ? base.filePath(nombre + QStringLiteral(".ini"))
                     : base.filePath(c + QLatin1Char('/') + nombre + QStringLiteral(".ini"));
}

bool EscribirClavesINI(const QString& ruta, const QList<ClaveINI>& claves) {
  const QFileInfo info(ruta);
  // The copy is made in the definition's own folder because a rename replaces a file in one step
  // just within one file system.
  QTemporaryFile copia(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
  copia.setAutoRemove(true);
  if (!copia.open()) return false;
  QFile original(ruta);
  // A missing definition leaves the copy empty, so the new file is made of the given keys alone.
  if (original.open(QIODevice::ReadOnly)) copia.write(original.readAll());
  // Closed before the keys are written, since EscribirINI opens the copy by its name and has to
  // find the content already there.
  copia.close();
  for (const ClaveINI& c : claves) zbt::settings::EscribirINI(copia.fileName(), c.seccion, c.clave, c.valor);
  // A temporary file is created for its owner alone; without this the renamed definition could
  // become unreadable to other users.
  copia.setPermissions(original.exists() ? original.permissions() : copia.permissions() | QFileDevice::ReadOther);
  if (std::rename(QFile::encodeName(copia.fileName()).constData(), QFile::encodeName(ruta).constData()) != 0)
    return false;
  // Switched off after the rename has succeeded; the failing returns above leave it on, so the
  // copy is removed.
  copia.setAutoRemove(false);
  return true;
}

bool PedirTamanoPagina(double& anchoTwips, double& altoTwips) {
  zbt::basic::ZbtParametros medidas;
  medidas.Add(QStringLiteral("AnchoPag"), QStringLiteral("NUMERO"), QStringLiteral("STANDARD"), QStringLiteral("21,7"));
  medidas.Add(QStringLiteral("AltoPag"), QStringLiteral("NUMERO"), QStringLiteral("STANDARD"), QStringLiteral("27,9"));
  dlgParametros dlg;
  dlg.Parametros = &medidas;
  dlg.DlgMensaje = QStringLiteral(
      "Ha especificado un tamaño de Página personalizado. Pero no ha esecificado las Medidas del papel");
  dlg.Show();
  if (!dlg.Ok) return false;
  // The offered 21,7 by 27,9 is a letter page: the measures are centimetres.
  constexpr double kTwipsCm = 567;
  // 21,7 cm times 567 gives 12303.9 twips and 27,9 cm gives 15819.3. A refused dialog returns
  // earlier and leaves both arguments untouched.
  anchoTwips = ConvertirANumero(medidas.Item(QStringLiteral("AnchoPag")).Valor().toString(), QStringLiteral(".")) * kTwipsCm;
  altoTwips = ConvertirANumero(medidas.Item(QStringLiteral("AltoPag")).Valor().toString(), QStringLiteral(".")) * kTwipsCm;
  return true;
}
