#pragma once
// The demo company's windows over a changed copy of their shipped
// definition, as an installation's own copy of a form would be: the demo's
// definition text with some lines changed, opened through the window
// factory in place of the shipped one. For the rules a demo window has no
// column or source of.
#include <gtest/gtest.h>

#include <QTest>
#include <memory>
#include <utility>
#include <vector>

#include "Esperar.h"
#include "EmpresaDemo.h"
#include "ZerbatSQL/data/SqlVistas.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "libs/ZbtApp/LectorDefinicion.h"
#include "platform/text/Resources.h"

namespace zbt::test {

// A field line to change: the section ("[SECCION2]"), the field (NomCampo)
// and the columns of its line to set, by the names of the section's DefCmp.
struct CambioCampo {
  QString seccion;
  QString campo;
  std::vector<std::pair<QString, QString>> valores;
};
// A key line of a section to set ("SQL", "Tipo_Obj_Sql"...).
struct CambioClave {
  QString seccion;
  QString clave;
  QString valor;
};

// The shipped definition text of a form (module "06", code "C0610") with those lines changed.
inline QString DefinicionCambiada(const QString& modulo, const QString& codigo, const std::vector<CambioCampo>& campos,
                                  const std::vector<CambioClave>& claves = {}) {
  QStringList texto = zbt::text::readResourceText(QStringLiteral("FORMS") + modulo, codigo).split(QStringLiteral("\r\n"));
  EXPECT_GT(texto.size(), 10) << "no definition " << codigo.toStdString();
  QString seccion;
  QStringList columnas;
  for (QString& linea : texto) {
    if (linea.startsWith(QLatin1Char('['))) seccion = linea.trimmed();
    const QString clave = linea.section(QLatin1Char('='), 0, 0).trimmed();
    for (const CambioClave& c : claves)
      if (seccion == c.seccion && clave.compare(c.clave, Qt::CaseInsensitive) == 0) linea = clave + QStringLiteral(" = ") + c.valor;
    const QStringList partes = linea.section(QLatin1Char('='), 1).split(QChar(0xAC));
    if (clave == QLatin1String("DefCmp")) {
      columnas.clear();
      for (const QString& p : partes) columnas << p.trimmed();
      continue;
    }
    if (!clave.startsWith(QLatin1String("Cmp")) || partes.size() < 2) continue;
    for (const CambioCampo& c : campos) {
      if (seccion != c.seccion || partes[1].trimmed() != c.campo) continue;
      QStringList nuevas = partes;
      for (const auto& [columna, valor] : c.valores) {
        const auto i = columnas.indexOf(columna);
        EXPECT_GE(i, 0) << "no column " << columna.toStdString();
        if (i >= 0) nuevas[i] = QLatin1Char(' ') + valor + QLatin1Char(' ');
      }
      linea = linea.section(QLatin1Char('='), 0, 0) + QLatin1Char('=') + nuevas.join(QChar(0xAC));
    }
  }
  return texto.join(QStringLiteral("\r\n"));
}

// The window the definition names, over that definition text, on the
// session's environment ed; a window that does not open tells the messages
// the user saw (textos()).
template <class Ventana, class Textos>
std::unique_ptr<Ventana> AbrirCopiaEn(ado::ZbtADO& ed, const QString& texto, const QString& codigo, const Textos& textos) {
  auto f = zbt::app::LeerDefinicionTexto(texto, codigo);
  EXPECT_TRUE(f) << "the changed definition of " << codigo.toStdString() << " does not read";
  if (!f) return nullptr;
  QWidget* w = CrearVentana(f->FormPrg, {SesionCompartida(), &ed, nullptr, Programa().Aplicacion, f});
  auto* v = qobject_cast<Ventana*>(w);
  EXPECT_TRUE(v && !v->Cancelado) << codigo.toStdString() << ": " << textos().join(" | ").toStdString();
  if (!v) {
    delete w;
    return nullptr;
  }
  v->resize(1100, 750);
  v->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(v, zbt::test::kEsperaMs));
  return std::unique_ptr<Ventana>(v);
}

class SesionDemoCopias : public SesionDemo {
 protected:
  // The named views reach the grids' lists as the start-up wires them.
  void SetUp() override {
    SesionDemo::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    InstalarGeneradorVistas([](zbt::ado::ZbtADO& ed, const PeticionVista& p) { return SqlDeVistaDelCatalogo(ed, SesionActual(), p); });
  }
  void TearDown() override {
    InstalarGeneradorVistas({});
    SesionDemo::TearDown();
  }

  // The window the definition names, over that definition text.
  template <class Ventana>
  std::unique_ptr<Ventana> AbrirCopia(const QString& texto, const QString& codigo) {
    return AbrirCopiaEn<Ventana>(ed_, texto, codigo, [this] { return Textos(); });
  }
};

}  // namespace zbt::test
