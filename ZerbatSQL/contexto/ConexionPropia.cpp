/*
 * Gives a window a second connection to the server and database of its own data environment, with
 * the same account. OrigenDe works out what to copy; from that the connection is opened either at
 * once or ahead of time, and AbrirConexionPropia takes up the early one when it is handed over.
 * Classes that want the early start must be registered first, and AdelantarConexionDe looks them
 * up by lower-cased name.
 */
#include "ZerbatSQL/contexto/ConexionPropia.h"

#include <QHash>

#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "libs/ZbtAdoDB/Conexion.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

struct ConexionAdelantada {
  QString servidor, base;
  std::shared_ptr<zbt::ado::ZbtADO::Apertura> apertura;
};

namespace {

// What the window's own connection copies: the server and the database of
// the window's data environment (the session's database of the working year
// when it names none), with its account. False when there is nothing to copy.
struct Origen {
  zbt::ado::ConexionPtr cn;
  QString servidor, base;
  int tipo = zbt::ado::kMySQL50;
};

bool OrigenDe(const ContextoVentana& contexto, Origen& o) {
  const auto& p = Programa();
  o.cn = contexto.ED ? contexto.ED->CN() : nullptr;
  o.base = contexto.ED ? contexto.ED->BaseDatosActiva() : QString();
  if (o.base.isEmpty()) o.base = p.NombreBaseDatos + p.AnioSesion;
  // Filled even when there is no connection to copy, so the caller can still report which server
  // was meant.
  o.servidor = o.cn ? o.cn->Parametros().servidor : p.ServidorBD;
  // Every type other than kMySQL35 is opened as kMySQL50.
  o.tipo = p.TipoConexionBD == zbt::ado::kMySQL35 ? zbt::ado::kMySQL35 : zbt::ado::kMySQL50;
  return o.cn && contexto.sesion;
}

std::shared_ptr<zbt::ado::ZbtADO::Apertura> Empezar(const Origen& o, const QString& primeraLectura) {
  const auto& par = o.cn->Parametros();
  return zbt::ado::ZbtADO::AbrirAdelantada(o.tipo, o.servidor, o.base, par.usuario, par.clave, QString::number(par.puerto),
                                           primeraLectura);
}

QHash<QString, PrimeraLecturaVentana>& ClasesAdelantadas() {
  // Built on first use, so a registration made during static initialisation finds it ready.
  static QHash<QString, PrimeraLecturaVentana> clases;
  return clases;
}

}  // namespace

std::shared_ptr<ConexionAdelantada> AdelantarConexionPropia(const ContextoVentana& contexto, const QString& primeraLectura) {
  Origen o;
  if (!OrigenDe(contexto, o)) return nullptr;
  // Server and database are kept beside the opening, so they can be reported later as they were
  // when it started.
  return std::make_shared<ConexionAdelantada>(ConexionAdelantada{o.servidor, o.base, Empezar(o, primeraLectura)});
}

bool AbrirConexionPropia(const ContextoVentana& contexto, zbt::ado::ZbtADO& propia, QString& Servidor, QString& Base,
                         ConexionAdelantada* adelantada) {
  Origen o;
  const bool hayOrigen = OrigenDe(contexto, o);
  Servidor = adelantada ? adelantada->servidor : o.servidor;
  Base = adelantada ? adelantada->base : o.base;
  // Tested only after Servidor and Base are set, because the window's message needs them on
  // failure. An opening started ahead does not replace this test.
  if (!hayOrigen) return false;
  zbt::ado::ConexionPtr cn;
  const auto& par = o.cn->Parametros();
  const bool abierta = adelantada ? propia.AbrirCN(cn, *adelantada->apertura)
                                  : propia.AbrirCN(cn, o.tipo, o.servidor, o.base, par.usuario, par.clave,
                                                   QString::number(par.puerto));
  if (!abierta) return false;
  propia.setZbtUsuario(contexto.sesion->UsuarioActivo);
  return true;
}

bool AbrirConexionPropia(const ContextoVentana& contexto, zbt::ado::ZbtADO& propia, QString& Servidor, QString& Base) {
  return AbrirConexionPropia(contexto, propia, Servidor, Base, nullptr);
}

void RegistrarConexionAdelantada(const QString& clase, PrimeraLecturaVentana primeraLectura) {
  // insert replaces an earlier entry for the same class, so the last registration counts.
  ClasesAdelantadas().insert(clase.toLower(), std::move(primeraLectura));
}

std::shared_ptr<ConexionAdelantada> AdelantarConexionDe(const QString& clase, const ContextoVentana& contexto) {
  const auto it = ClasesAdelantadas().constFind(clase.toLower());
  if (it == ClasesAdelantadas().constEnd()) return nullptr;
  // A class registered without a function is still opened ahead, with an empty first read.
  return AdelantarConexionPropia(contexto, *it ? (*it)(contexto) : QString());
}
