#pragma once
// What the documents window's suites share: the session values the login
// leaves for a manager at the first branch, and the window opened by class
// name, as the launcher opens it, over a definition the program carries
// (the sale invoice unless said; with each replacement made in its text).
#include <gtest/gtest.h>

#include <QTest>
#include <memory>

#include "Esperar.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtApp/LectorDefinicion.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "platform/text/Resources.h"
#include "tests/ZerbatSQL/ContextoLanzador.h"

namespace zbt::test {

inline void SesionDeGerente(Sesion& s, ado::ZbtADO& ed, int caja) {
  s.UsuarioActivo = QStringLiteral("GERENTE");
  s.NivelUsuario = 5;
  s.FechaPrograma = ed.FechaServer();
  s.MesActivo = s.FechaPrograma.toString(QStringLiteral("yyMM"));
  s.PuestoActivo = 0;
  s.SucursalActiva = 1;
  s.CajaActiva = static_cast<std::int16_t>(caja);
  s.PrefijoDocumentos = QStringLiteral("01");
}

// How a definition's window is opened: shown (at the size the tests look at
// it) or not, in the window host given, and whether each replacement must
// find its text (a suite that reshapes a definition says so, so that a
// changed definition fails instead of quietly testing the one shipped).
struct Apertura {
  bool mostrar = true;
  AnfitrionVentanas* anfitrion = nullptr;
  bool cambiosPresentes = false;
};

// Any documents definition the program carries, by its code (its resource
// folder is its module's: P0205 is FORMS02's), opened the same way.
inline std::unique_ptr<frmDocumentosES> AbrirDefinicion(ado::ZbtADO& ed, const QString& codigo,
                                                        const QList<std::pair<QString, QString>>& cambios = {},
                                                        const Apertura& como = {}) {
  QString texto = text::readResourceText(QStringLiteral("FORMS") + codigo.mid(1, 2), codigo);
  for (const auto& [de, a] : cambios) {
    if (como.cambiosPresentes) {
      EXPECT_TRUE(texto.contains(de)) << de.toStdString();
    }
    texto.replace(de, a);
  }
  auto f = app::LeerDefinicionTexto(texto, codigo);
  EXPECT_TRUE(f);
  if (!f) return nullptr;
  Programa().Aplicacion->setFormLoad(f);
  auto* v = qobject_cast<frmDocumentosES*>(
      CrearVentana(QStringLiteral("frmDocumentosES"), ContextoLanzador(ed, como.anfitrion)));
  EXPECT_TRUE(v && !v->Cancelado);
  if (v && como.mostrar) {
    v->resize(1200, 800);
    v->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(v, zbt::test::kEsperaMs));
  }
  return std::unique_ptr<frmDocumentosES>(v);
}

inline std::unique_ptr<frmDocumentosES> AbrirFactura(ado::ZbtADO& ed, const QList<std::pair<QString, QString>>& cambios = {},
                                                     bool mostrar = true) {
  return AbrirDefinicion(ed, QStringLiteral("P0310"), cambios, {.mostrar = mostrar});
}

}  // namespace zbt::test
