#pragma once
// The program-wide state every window and procedure shares: the session
// context (who is logged in, where, on which date and database), what was read
// at start (version block, connection profile, locale), the program-wide
// objects, the modes and flags and the shared working buffers. One instance,
// Global(); each member keeps the name the whole program knows it by.
//
// Objects of libraries and areas built elsewhere are held by shared pointer;
// their owners create them and read them with their full type.
#include <QDate>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>

#include "ZerbatSQL/shell/OperadoresFiltro.h"
#include "platform/vb/Regional.h"

class Principal;
class QStatusBar;
class ModulosCfg;
class ZbtVistas;
class Scripts;
namespace zbt::app {
class cAplicacion;
}
namespace zbt::ado {
class ZbtADO;
class Conexion;
}  // namespace zbt::ado
namespace zbt::basic {
class ZbtParametros;
class ZbtLog;
}  // namespace zbt::basic
namespace zbt::recordset {
class Recordset;
}

// The debug mode is the program-wide debug switch of the dialog layer; this
// name reads and sets it.
struct InterruptorDepuracion {
  operator bool() const;
  InterruptorDepuracion& operator=(bool on);
};

struct Globales {
  // Program-wide objects.
  QPointer<Principal> FormPrincipal;
  std::shared_ptr<zbt::app::cAplicacion> Aplicacion;
  zbt::basic::ZbtParametros* ParametrosApp = nullptr;  // belongs to Aplicacion
  std::shared_ptr<zbt::basic::ZbtLog> LogApp;
  std::shared_ptr<ModulosCfg> ConfigModulos;
  std::shared_ptr<zbt::ado::ZbtADO> ADOUsuarios;
  QPointer<QStatusBar> BarraEstadoPrincipal;
  std::shared_ptr<ZbtVistas> VistasApp;
  std::shared_ptr<Scripts> ScriptsApp;
  std::shared_ptr<zbt::ado::Conexion> ConexionADO;

  // Connection profile and version block.
  QString RutaINI;
  QString UltimoUsuario;
  QString ServidorBD;
  QString PuertoBD;
  QString CarpetaFotos;
  std::int32_t TipoConexionBD = 0;  // 1 ACCES, 2 MYSQL35, 3 MYSQL50
  QString DriverODBC;
  QString NombreBaseDatos;
  bool BDPorAnio = false;
  QString AnioSesion;
  QString AnioBD;
  QString VersionEjecutable;
  QString VersionPrograma;
  QString ComentarioVersion;
  QDate FechaEjecutable;
  QString VersionBaseDatos;
  QString VersionFormularios;
  QString VersionReportes;
  QString NombreTablaForms;
  QString NombreTablaReportes;
  QString NombreTablaVistas;
  QString NombreTablaScript;
  QString DireccionSoporte;
  // The regional values start as the program's fixed regional setting, which
  // the main window's load reads again; conversions may run before it.
  QString SeparadorDecimal = QString(zbt::vb::regional().decimal);
  QString SeparadorFecha = QString(zbt::vb::regional().dateSeparator);
  QString FormatoFechaCorta = zbt::vb::regional().shortDate;

  // Modes and flags.
  InterruptorDepuracion EnDepuracion;
  bool ModoConfiguracion = false;
  bool SalidaConfirmada = false;
  bool SincroAbierta = false;
  double ToleranciaDescuadre = 0;  // 1.0 once the main window has loaded

  // User and workstation of the session.
  QString UsuarioActivo;
  QString NombreUsuarioActivo;
  QString GrupoUsuario;
  std::uint8_t NivelUsuario = 0;
  QString UsuarioBD;
  QString ClaveBD;
  QString ClaveUsuarioActivo;
  std::shared_ptr<zbt::recordset::Recordset> RsUsuarios;
  QString NombrePC;
  float EscalaPantallaX = 0;
  float EscalaPantallaY = 0;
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
  std::int16_t CantidadSucursales = 0;  // -1 once the main window has loaded
  bool MultiSucursal = false;
  QString TipoEmpresaTexto;
  std::uint8_t CodTipoEmpresa = 0;
  std::int16_t CajaActiva = 0;

  // Date, month and general parameters.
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
  bool CfgUsarScanner = false;
  bool CfgUsarBascula = false;
  QString CfgPrefijoScanner;
  QString CfgPedirPeso;
  QString CfgUndMedBascula;
  bool CfgEnviarEnter = false;

  // Filter operators and shortcut letters.
  std::array<OperadorFiltro, 13> OperadoresFiltro;
  std::array<int, 16> TeclasAtajo{};
  std::array<int, 16> TeclasAtajoCtrl{};

  // Shared working buffers.
  QString TextoSQL;
  QString TextoSQL2;
  QString TextoSQL3;
  QString TextoMensaje;
  std::uint8_t RespuestaMsg = 0;
  std::int32_t IndiceGlobal = 0;
  QString UltimoSQL;
};

Globales& Global();
// Every variable back to its start value (a new process, for the tests).
void ReiniciarGlobales();
