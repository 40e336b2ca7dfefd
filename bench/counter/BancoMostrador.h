#pragma once
// What the counter benchmarks share: the seller's session on the scratch
// company, a program folder and a photo folder of their own, and the
// context the launcher hands the counter window.
#include <QDir>
#include <QTemporaryDir>
#include <memory>

#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/counter/RegistroMostrador.h"
#include "ZerbatSQL/shell/CarpetaPrograma.h"
#include "libs/ZbtApp/LectorDefinicion.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "platform/text/Resources.h"

namespace zbt::bench {

struct BancoMostrador {
  explicit BancoMostrador(ado::ZbtADO& ed) : sesion(std::make_shared<Sesion>(&ed)) {
    sesion->UsuarioActivo = QStringLiteral("VEND1");
    sesion->MesActivo = QStringLiteral("2603");
    sesion->FechaPrograma = QDate(2026, 3, 14);
    FijarRutaApp(carpeta.filePath(QStringLiteral("app")));
    fotos = carpeta.filePath(QStringLiteral("fotos/"));
    QDir().mkpath(fotos);
    Programa().CarpetaFotos = fotos;
    RegistrarVentanasMostrador();
    const auto f = zbt::app::LeerDefinicionTexto(
        zbt::text::readResourceText(QStringLiteral("FORMS03"), QStringLiteral("P0340")), QStringLiteral("P0340"));
    contexto = ContextoVentana{sesion, &ed, nullptr, std::make_shared<zbt::app::cAplicacion>(), f};
  }
  std::shared_ptr<Sesion> sesion;
  QTemporaryDir carpeta;
  QString fotos;
  ContextoVentana contexto;
};

}  // namespace zbt::bench
