/*
 * Reads module options from the configuration table and keeps the parsed readers in a cache held
 * by the session. CfgMod first makes sure the connection is alive, then looks in the cache, and
 * only then queries the table and parses the CONFIG section. If the connection is lost and not
 * recovered, a replaceable end-of-program function is called.
 */
#include "ZerbatSQL/views/ModulosCfg.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdlib>

#include "ZerbatSQL/scripts/CargasDefiniciones.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "libs/ZbtAdoBasic/ZbtAdoBL.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtBasic/ZbtCadenas.h"
#include "libs/ZbtBasic/ZbtDividirSeccion.h"
#include "platform/ui/DialogService.h"

namespace {

void terminarPrograma() {
  QCoreApplication::exit(0);
  // exit() above only asks the event loop to stop; this ends the process at once, so control does
  // not return to the caller.
  std::exit(0);
}

std::function<void()>& finPrograma() {
  static std::function<void()> fin = terminarPrograma;
  return fin;
}

}  // namespace

// An empty function restores the default ending.
void setFinPrograma(std::function<void()> fin) { finPrograma() = fin ? std::move(fin) : terminarPrograma; }

bool ModulosCfg::ComprobarConexion(zbt::ado::ZbtADO& ed) {
  if (ed.VariablesEntorno()) return true;
  const auto respuesta = zbt::ui::message(QStringLiteral("Ha perdido conexión con el servidor. ¿Desea reconectar?"),
                                          zbt::ui::Buttons::YesNo, zbt::ui::Icon::None,
                                          QStringLiteral("Error de conexión"));
  if (respuesta == zbt::ui::Answer::Yes) {
    if (ed.ReAbrirCN()) return true;
    zbt::ui::message(QStringLiteral("No se ha podido reestablecer la conexión"));
  }
  finPrograma()();
  // Reached only when a replacement ending returns, since the default one does not.
  return false;
}

std::shared_ptr<zbt::basic::ZbtDividirSeccion> ModulosCfg::CfgMod(zbt::ado::ZbtADO& ed, const QString& Opcion) {
  auto lector = std::make_shared<zbt::basic::ZbtDividirSeccion>();
  // The reader is empty here but not null, so callers can chain ValorCol directly; it is not
  // cached.
  if (!ComprobarConexion(ed)) return lector;
  // In debug mode the whole cache is dropped on each call, so edited options are seen at once.
  // Readers already handed out stay alive through their shared pointers.
  if (Programa().EnDepuracion) cache_.clear();
  std::shared_ptr<zbt::basic::ZbtDividirSeccion> cacheado;
  if (ExisteItem(Opcion, cacheado)) return cacheado;
  const QString texto = LeerCfg(ed, Opcion);
  if (!texto.trimmed().isEmpty())
    lector->ConfigSeccion(zbt::basic::ZbtCadenas::MidSeccion(texto, QStringLiteral("CONFIG")));
  // An option without text is cached too, as an empty reader, which saves repeating the query. The
  // upper-case key must match the one ExisteItem builds.
  cache_.insert(Opcion.toUpper(), lector);
  return lector;
}

bool ModulosCfg::ExisteItem(const QString& Key, std::shared_ptr<zbt::basic::ZbtDividirSeccion>& cfg) const {
  cfg = cache_.value(Key.toUpper());
  return cfg != nullptr;
}

QString ModulosCfg::LeerCfg(zbt::ado::ZbtADO& ed, const QString& Opcion) {
  ContarCargaDefinicion();
  auto rs = ed.OpenRS(QStringLiteral("SELECT * FROM configuracion WHERE Opcion = ") + zbt::ado::ValorSQL(Opcion), 1,
                       3, false, true);
  if (!rs) return QString();
  QString texto;
  if (!rs->eof()) texto = zbt::ado::zbtAdoBL().CargarTexto(rs, QStringLiteral("datos"));
  rs->close();
  return texto;
}

ModulosCfg& ConfigModulos(Sesion& sesion) { return sesion.Cache<ModulosCfg>(); }
