#pragma once
// The session: what one login establishes and the next login replaces whole.
// The login creates it with IniciarSesion() once its data environment (fmED)
// is connected; the loaders of the session area fill it (user, company,
// branch, workstation, working date and the month codes derived from it).
// Every per-company cache lives in it too: the program and application
// parameters here, and the caches of the areas above (rounding rules,
// product-code pattern, view catalogue, script engine, module configuration)
// through Cache<T>(), so a login to another company starts with none of the
// previous company's values and nobody has to remember to clear them.
//
// Windows receive the session they belong to; procedures that only run SQL
// take the data environment (ZbtADO&) explicitly.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

#include "ZerbatSQL/contexto/ParametrosPrograma.h"
#include "libs/ZbtBasic/ZbtParametros.h"

namespace zbt::ado {
class ZbtADO;
}
namespace zbt::recordset {
class Recordset;
}

class Sesion {
 public:
  explicit Sesion(zbt::ado::ZbtADO* ed = nullptr) : fmED(ed) {}
  Sesion(const Sesion&) = delete;
  Sesion& operator=(const Sesion&) = delete;

  // The session's data environment; the login window owns it. Null only
  // before the first login.
  zbt::ado::ZbtADO* fmED = nullptr;
  // fmED, for code that cannot run without it (a programming fault otherwise).
  zbt::ado::ZbtADO& ED() const;

  // User of the session.
  QString UsuarioActivo;
  QString NombreUsuarioActivo;
  QString GrupoUsuario;
  std::uint8_t NivelUsuario = 0;
  // The session's database account; its password is kept only by fmED's
  // connection (what reconnects and what a second connection to another
  // server takes it from).
  QString UsuarioBD;
  QString ClaveUsuarioActivo;
  // The login runs itself again with what its boxes hold when the session's
  // connection is lost for good; a user who changed his password tells it
  // the new one here (the login window installs it; empty when none does).
  std::function<void(const QString&)> ClaveDeIngresoCambiada;
  std::shared_ptr<zbt::recordset::Recordset> RsUsuarios;

  // Company, branch, workstation, cost centre and cash box.
  QString EmpresaActiva;
  QString NombreEmpresaActiva;
  QString EstablecimientoActivo;
  QString RegimenEmpresa;
  std::uint8_t SucursalActiva = 0;
  QString PrefijoSucursal;
  QString FormatoSucursal;
  std::uint8_t PuestoActivo = 0;
  QString NombrePuestoActivo;
  QString NombreSucursalActiva;
  std::uint8_t CentroCostosActivo = 0;
  QString NombreCentroCostosActivo;
  bool LogoEmpresaOk = false;
  bool LogoFacturaOk = false;
  std::uint8_t IndiceEmpresa = 0;
  // Entry 0 empty, entry n the n-th company in code order: code, Nit, names,
  // address, phones, Email and Regimen. As many entries as companies.
  QList<QStringList> ListaEmpresas{QStringList()};
  std::shared_ptr<zbt::recordset::Recordset> RsEmpresa;
  std::shared_ptr<zbt::recordset::Recordset> RsDatosEmpresas;
  bool MultiSucursal = false;
  QString TipoEmpresaTexto;
  std::uint8_t CodTipoEmpresa = 0;
  std::int16_t CajaActiva = 0;

  // Working date, the month codes and dates derived from it, and the
  // general parameters.
  QDate FechaPrograma;
  QString MesActivo;
  QString MesAnterior;
  QString MesInicial;
  QString MesCero;
  QString PeriodoActivo;
  QDate PrimerDiaAnio;
  QDate UltimoDiaAnio;
  QDate PrimerDiaMes;
  QDate UltimoDiaMes;
  QString TipoDocCotizacion;
  QString GenerarEn;
  bool RequerirAprobacionCT = false;
  QString TipoServidorActivo;
  QString IPMaestro;
  QString PrefijoDocumentos;
  QString MetodoContable;
  QString BDOrigen;
  // A documents window of this session has its outside connection open (a
  // quotation window's load decides it); a new login starts without one.
  bool SincroAbierta = false;

  // The general parameters by name, and the program parameters the form
  // definitions take as placeholders.
  zbt::basic::ZbtParametros ParametrosApp;
  ParametrosPrograma ParametrosPrg;

  // The session's cache of type T (default-constructed at first use), kept
  // until the session is replaced. T is the owning area's cache type. Safe to
  // call from several threads; what T holds is T's owner's to guard.
  template <class T>
  T& Cache() {
    return Cache<T>([](T&) {});
  }
  // The same, with Preparar run on the cache once, when it is created (a
  // cache that reads the database is given the session's fmED there). A
  // cache built on its session (a constructor taking Sesion&) is given this
  // one, and reads its values from it.
  template <class T, class Preparar>
  T& Cache(Preparar preparar) {
    std::lock_guard<std::mutex> bloqueo(cachesMutex_);
    auto& slot = caches_[std::type_index(typeid(T))];
    if (!slot) {
      std::shared_ptr<T> nuevo;
      if constexpr (std::is_constructible_v<T, Sesion&>)
        nuevo = std::make_shared<T>(*this);
      else
        nuevo = std::make_shared<T>();
      preparar(*nuevo);
      slot = std::move(nuevo);
    }
    return *static_cast<T*>(slot.get());
  }
  // Whether the cache of type T has been created in this session.
  template <class T>
  bool TieneCache() const {
    std::lock_guard<std::mutex> bloqueo(cachesMutex_);
    return caches_.count(std::type_index(typeid(T))) != 0;
  }

 private:
  mutable std::mutex cachesMutex_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> caches_;
};

// The session in force: the last one IniciarSesion() created (an empty one,
// without data environment, before any login).
Sesion& SesionActual();
// A new session on that data environment replaces the one in force, with
// everything it held; what still refers to the old one keeps it alive.
Sesion& IniciarSesion(zbt::ado::ZbtADO* fmED);
// The session in force as a shared object (for windows that keep it).
std::shared_ptr<Sesion> SesionCompartida();
