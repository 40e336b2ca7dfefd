#pragma once
// The sessions the window benchmarks work in: the company's parameters read
// as a login reads them, and the manager of March 2024 on branch 1 over a
// master window of the program's own definitions.
#include <QDate>
#include <QString>

#include <cstdio>
#include <memory>

#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/forms/frmMaestro.h"
#include "ZerbatSQL/sesion/ParametrosGenerales.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtApp/LectorDefinicion.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "platform/text/Resources.h"

namespace zbt::bench {

// A new session on ed with the company's general parameters read by the
// administrator, as the login does before the user's own values; null (the
// reason on stderr) when they cannot be read.
inline Sesion* SesionConParametros(ado::ZbtADO& ed) {
  Sesion& s = IniciarSesion(&ed);
  s.UsuarioActivo = QStringLiteral("root");
  if (!CargarParametrosGenerales(s)) {
    std::fprintf(stderr, "the general parameters could not be read\n");
    return nullptr;
  }
  return &s;
}

// The manager at work in March 2024 on branch 1.
inline std::shared_ptr<Sesion> SesionGerente(ado::ZbtADO& ed) {
  auto sesion = std::make_shared<Sesion>(&ed);
  sesion->UsuarioActivo = QStringLiteral("GERENTE");
  sesion->SucursalActiva = 1;
  sesion->MesActivo = QStringLiteral("2403");
  sesion->FechaPrograma = QDate(2024, 3, 15);
  return sesion;
}

// The master window over the program's definition codigo (in the resources'
// folder carpeta) for that session; null (the reason on stderr) when it did
// not open or does not show filas rows.
inline frmMaestro* AbrirMaestro(const std::shared_ptr<Sesion>& sesion, ado::ZbtADO& ed, const QString& carpeta,
                                const QString& codigo, qint64 filas) {
  auto definicion = app::LeerDefinicionTexto(text::readResourceText(carpeta, codigo), codigo);
  auto* v = qobject_cast<frmMaestro*>(CrearVentana(
      QStringLiteral("frmMaestro"),
      ContextoVentana{sesion, &ed, nullptr, std::make_shared<app::cAplicacion>(), definicion}));
  if (!v || v->Cancelado || v->Botones->ConjuntoDatos()->recordCount() != filas) {
    std::fprintf(stderr, "the window %s did not open: %s\n", qPrintable(codigo), qPrintable(ed.LastErrorDesc()));
    return nullptr;
  }
  return v;
}

}  // namespace zbt::bench
