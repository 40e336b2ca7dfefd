#pragma once
// The program-wide values: what the start-up reads once and keeps for every
// login (version block, connection profile, paths, regional marks, modes, the
// debug switch, the filter operators and shortcut letters) and the objects
// that live as long as the program. One instance, Programa(); each member
// keeps the name the whole program knows it by.
//
// What belongs to one login (user, company, working date, per-company caches)
// is not here: it lives in the Sesion (Sesion.h), which the next login
// replaces whole.
#include <QDate>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

#include "ZerbatSQL/contexto/OperadoresFiltro.h"
#include "platform/vb/Regional.h"

class AnfitrionVentanas;
namespace zbt::app {
class cAplicacion;
}
namespace zbt::ado {
class ZbtADO;
}
namespace zbt::basic {
class ZbtLog;
}

// The debug mode is the program-wide debug switch of the dialog layer; this
// name reads and sets it.
struct InterruptorDepuracion {
  operator bool() const;
  InterruptorDepuracion& operator=(bool on);
};

struct ValoresPrograma {
  // The main window, through the small interface areas may use (null until
  // the start-up creates it, and in tests that need none).
  AnfitrionVentanas* Anfitrion = nullptr;
  // The definitions library's application object, created by the main
  // window's load; it caches definitions by code and asks the main window
  // where they are.
  std::shared_ptr<zbt::app::cAplicacion> Aplicacion;
  std::shared_ptr<zbt::basic::ZbtLog> LogApp;
  // The second data environment, on the server's accounts (the main window
  // creates it).
  std::shared_ptr<zbt::ado::ZbtADO> ADOUsuarios;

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

  // The workstation's serial settings (scanner and scale), read by the main
  // window's load from the per-user settings: they belong to the machine,
  // so every login's windows open the port with them.
  bool CfgUsarScanner = false;
  bool CfgUsarBascula = false;
  QString CfgPrefijoScanner;
  QString CfgPedirPeso;
  QString CfgUndMedBascula;
  bool CfgEnviarEnter = false;

  // The machine.
  QString NombrePC;
  float EscalaPantallaX = 0;
  float EscalaPantallaY = 0;

  // Modes and flags.
  InterruptorDepuracion EnDepuracion;
  bool ModoConfiguracion = false;
  bool SalidaConfirmada = false;
  double ToleranciaDescuadre = 0;  // 1.0 once the main window has loaded
  std::int16_t CantidadSucursales = 0;  // -1 once the main window has loaded

  // Filter operators and shortcut letters.
  std::array<OperadorFiltro, 13> OperadoresFiltro;
  std::array<int, 16> TeclasAtajo{};
  std::array<int, 16> TeclasAtajoCtrl{};

  // The record a grid was last moved to (the row after it while that row is
  // below the top of the grid), for the item windows opened from it.
  std::int32_t PosicionRegistro = 0;
};

ValoresPrograma& Programa();
// Every program-wide value back to its start and no session (a new process,
// for the tests).
void ReiniciarPrograma();
