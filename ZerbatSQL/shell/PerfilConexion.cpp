/*
 * Finds the connection profile and loads its data into the shared Programa() object.
 * LeerPerfilConexion must run first: it sets RutaINI, has crearPerfil write the file if it is
 * missing, and settles the section. LeerDatosConexion then reads that section from the same
 * RutaINI. Between them, ListaPerfiles collects the numbered sections and elegirPerfil asks the
 * user when there is a choice to make. Both steps answer false to stop the start.
 */
#include "PerfilConexion.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include "ZerbatSQL/shell/CarpetaPrograma.h"
#include "ZerbatSQL/shell/ConfigRegional.h"
#include "ZerbatSQL/contexto/DialogoParametros.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/listas/ElegirDeLista.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/settings/IniFile.h"
#include "platform/ui/DialogService.h"

using zbt::settings::EscribirINI;
using zbt::settings::LeerINI;

namespace {

const QString kConexion = QStringLiteral("CONEXION");
const QString kAnio = QStringLiteral("AÑO");
// Proposed for a new profile and also used when a MYSQL50 file has no Driver key.
const QString kDriverPorDefecto = QStringLiteral("DRIVER={MySQL ODBC 5.1 Driver}");
const char* const kTitulo = "ZerbatSQL";

QString carpetaFotosPorDefecto() { return QDir(RutaApp()).filePath(QStringLiteral("Imagenes")); }

// First run: the profile CN1 and the kind of database, proposed from the older
// file when there is one, confirmed by the user.
bool crearPerfil(const QString& ini) {
  const QString viejo = QDir(RutaApp()).filePath(QStringLiteral("vbZerbat.ini"));
  QString base, anio, host, puerto;
  if (QFileInfo(viejo).isFile()) {
    base = LeerINI(viejo, kConexion, QStringLiteral("BaseDatos"), QString());
    anio = LeerINI(viejo, kConexion, kAnio, QString());
    host = LeerINI(viejo, kConexion, QStringLiteral("Host"), QString());
    // The port is not looked for in the older file; MySQL's usual one is proposed. Without that
    // file the field starts blank.
    puerto = QStringLiteral("3306");
  }
  const QString tipo = QStringLiteral("MySQL50");
  zbt::basic::ZbtParametros p;
  const QString texto = QStringLiteral("TEXTO");
  // The " - " keeps the proposed comment from being empty even with no base or host. ListaPerfiles
  // takes an empty Comentario as the end of the profiles, so CN1 would not be listed.
  p.Add(QStringLiteral("Comentario"), texto, {}, base + QStringLiteral(" - ") + host, {}, QString());
  p.Add(QStringLiteral("Host"), texto, {}, host, {}, host);
  p.Add(QStringLiteral("Puerto"), texto, {}, puerto, {}, puerto);
  p.Add(QStringLiteral("BaseDatos"), texto, {}, base, {}, base);
  p.Add(kAnio, texto, {}, anio, {}, anio);
  p.Add(QStringLiteral("RutaFotos"), texto, {}, carpetaFotosPorDefecto(), {}, QString());
  p.Add(QStringLiteral("TipoBD"), texto, {}, tipo, {}, tipo);
  p.Add(QStringLiteral("Driver"), texto, {}, kDriverPorDefecto, {}, kDriverPorDefecto);
  // Nothing has been written yet, so a cancelled dialog leaves no file and the next start asks
  // again.
  if (!MostrarDialogoParametros(p, QStringLiteral("Parametros de Conexion"))) return false;

  auto valor = [&](const QString& nombre) { return p.Item(nombre).Valor().toString(); };
  Programa().CarpetaFotos = valor(QStringLiteral("RutaFotos"));
  const QString cn1 = QStringLiteral("CN1");
  for (const QString& clave : {QStringLiteral("Comentario"), QStringLiteral("Host"), QStringLiteral("Puerto")})
    EscribirINI(ini, cn1, clave, valor(clave));
  EscribirINI(ini, cn1, QStringLiteral("BaseDatos"), valor(QStringLiteral("BaseDatos")).trimmed());
  EscribirINI(ini, cn1, kAnio, valor(kAnio));
  EscribirINI(ini, cn1, QStringLiteral("RutaFotos"), valor(QStringLiteral("RutaFotos")));
  // The kind of database and its driver go to [CONEXION], not to CN1: they hold for all the
  // profiles, and LeerDatosConexion reads them there.
  EscribirINI(ini, kConexion, QStringLiteral("TipoBD"), valor(QStringLiteral("TipoBD")));
  EscribirINI(ini, kConexion, QStringLiteral("Driver"), valor(QStringLiteral("Driver")));
  return true;
}

// The fixed list's rows, "CN1, Local; CN2, Norte". The list's own separators
// inside a comment become blanks, so a comment with a comma stays one
// description instead of breaking the list.
QString filasLista(const QStringList& perfiles) {
  QStringList filas;
  for (const QString& perfil : perfiles) {
    // The first comma is the one ListaPerfiles put after the section name, so later ones belong to
    // the comment. "CN2, Norte, sede" gives "CN2, Norte  sede", still two columns.
    const qsizetype coma = perfil.indexOf(QLatin1Char(','));
    QString comentario = perfil.mid(coma + 1);
    comentario.replace(QLatin1Char(','), QLatin1Char(' ')).replace(QLatin1Char(';'), QLatin1Char(' '));
    filas << perfil.left(coma) + QLatin1Char(',') + comentario;
  }
  return filas.join(QStringLiteral("; "));
}

QString elegirPerfil(const QStringList& perfiles, const QString& porDefecto) {
  // A single profile has to be CN1, because the numbering starts at 1 and stops at the first gap.
  if (perfiles.size() == 1) return QStringLiteral("CN1");
  OrigenLista lista;
  lista.ModoOrigen = QStringLiteral("UBOUND");
  lista.TextoCampos = QStringLiteral("Opcion TEXTO; Descripcion Texto");
  lista.TextoFilas = filasLista(perfiles);
  EleccionLista eleccion;
  // An empty section tells LeerPerfilConexion that nothing was chosen.
  if (!ElegirDeLista(QStringLiteral("1000; 4000"), porDefecto, 0, lista, eleccion)) return QString();
  return eleccion.ValorDev;
}

}  // namespace

QStringList ListaPerfiles(const QString& RutaINI) {
  QStringList perfiles;
  // The sections must be numbered without gaps: with CN1, CN2 and CN4, the search ends at CN3 and
  // CN4 is not offered.
  for (int n = 1;; ++n) {
    const QString seccion = QStringLiteral("CN%1").arg(n);
    const QString comentario = LeerINI(RutaINI, seccion, QStringLiteral("Comentario"), QString());
    if (comentario.isEmpty()) break;
    perfiles << seccion + QStringLiteral(", ") + comentario;
  }
  return perfiles;
}

bool LeerPerfilConexion(QString& Seccion, bool& HayUserAnt) {
  auto& g = Programa();
  g.RutaINI = QDir(RutaApp()).filePath(QStringLiteral("vbZerbatMnu.ini"));
  // crearPerfil runs only when the file is missing; an existing one goes straight to the choice of
  // profile.
  if (!QFileInfo(g.RutaINI).isFile() && !crearPerfil(g.RutaINI)) return false;

  Seccion = elegirPerfil(ListaPerfiles(g.RutaINI), LeerINI(g.RutaINI, QStringLiteral("Menu"), QStringLiteral("DEFAULT"), QString()));
  if (Seccion.isEmpty()) return false;
  // Remembered once the choice is made, so giving up keeps the earlier default.
  EscribirINI(g.RutaINI, QStringLiteral("MENU"), QStringLiteral("DEFAULT"), QStringLiteral(" ") + Seccion);

  g.UltimoUsuario = LeerINI(g.RutaINI, kConexion, QStringLiteral("Usuario"), QString());
  HayUserAnt = true;
  // A blank stored user counts as none: the system's user name is proposed, and HayUserAnt tells
  // the caller that it was not remembered from the file.
  if (g.UltimoUsuario.trimmed().isEmpty()) {
    HayUserAnt = false;
    g.UltimoUsuario = UsuarioSistema();
  }
  return true;
}

bool LeerDatosConexion(const QString& Seccion) {
  auto& g = Programa();
  // A missing key reads as a blank, which matches no kind and ends in the error message below.
  const QString tipo = LeerINI(g.RutaINI, kConexion, QStringLiteral("TipoBD"), QStringLiteral(" ")).toUpper();
  if (tipo == QLatin1String("ACCES")) {
    // Every statement of the program is written for the MySQL server.
    zbt::ui::message(QStringLiteral("El perfil de conexión es de una base de datos de Access (TipoBD = ACCES), que esta "
                                    "version no puede usar. Cambie TipoBD a MYSQL50 en el archivo vbZerbatMnu.ini."),
                     zbt::ui::Buttons::Ok, zbt::ui::Icon::Critical, QString::fromLatin1(kTitulo));
    return false;
  }
  if (tipo == QLatin1String("MYSQL35")) {
    g.TipoConexionBD = 2;
  } else if (tipo == QLatin1String("MYSQL50")) {
    g.TipoConexionBD = 3;
    // The driver is loaded for this kind alone; MYSQL35 leaves DriverODBC as it was.
    g.DriverODBC = LeerINI(g.RutaINI, kConexion, QStringLiteral("Driver"), kDriverPorDefecto);
  } else {
    zbt::ui::message(QStringLiteral("Error en la Variable TipoBD"), zbt::ui::Buttons::Ok, zbt::ui::Icon::None,
                     QString::fromLatin1(kTitulo));
    return false;
  }

  const QString seccion = Seccion.isEmpty() ? kConexion : Seccion;
  auto leer = [&](const QString& clave, const QString& defecto = QString()) {
    return LeerINI(g.RutaINI, seccion, clave, defecto);
  };
  g.NombreBaseDatos = leer(QStringLiteral("BaseDatos")).toLower();
  const QString anio = leer(kAnio).toLower().trimmed();
  const QString anioActual = QString::number(QDate::currentDate().year());
  // "0000" means one database for all years: the session has no year of its own and AnioBD takes
  // the current one. A blank year means a database per year, with the current year for both the
  // session and the database.
  if (anio == QLatin1String("0000")) {
    g.BDPorAnio = false;
    g.AnioSesion.clear();
    g.AnioBD = anioActual;
  } else if (anio.isEmpty() || anio == QLatin1String("2010")) {
    g.BDPorAnio = true;
    g.AnioSesion = anio.isEmpty() ? anioActual : anio;
    g.AnioBD = g.AnioSesion;
  }
  g.ServidorBD = leer(QStringLiteral("Host"));
  g.PuertoBD = leer(QStringLiteral("Puerto"), QStringLiteral("3306"));
  // This replaces the folder that crearPerfil set on a first run, now taken from the chosen
  // section.
  g.CarpetaFotos = leer(QStringLiteral("RutaFotos"), carpetaFotosPorDefecto());
  return true;
}
