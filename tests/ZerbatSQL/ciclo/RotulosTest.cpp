// What a user reads on the demo company's forms: every caption a carried
// definition shows (a field with room on screen, a grid column, a subtotal)
// is a word of the language, not the name of the column behind it.
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>

#include "libs/ZbtApp/LectorDefinicion.h"
#include "libs/ZbtApp/cFormulario.h"

namespace {

// A name written as the database writes it: words run together
// ("CodigoCliente"), a letter before a digit ("PrecioVenta01", "M1") or an
// underscore.
bool PareceColumna(const QString& rotulo) {
  static const QRegularExpression kColumna(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  static const QRegularExpression kJuntas(QStringLiteral("[a-z][A-Z]|[A-Za-z][0-9]|_"));
  return kColumna.match(rotulo).hasMatch() && kJuntas.match(rotulo).hasMatch();
}

TEST(RotulosDefiniciones, NingunRotuloVisibleEsUnNombreDeColumna) {
  // The captions the program gives in these words: the subtotal box's and the
  // forms editor's default-view flag.
  static const QStringList kPropios = {QStringLiteral("SubTotal"), QStringLiteral("VistaFormulario")};
  int leidas = 0;
  for (const QString& tipo : QDir(QStringLiteral(":/")).entryList({QStringLiteral("FORMS*")}, QDir::Dirs)) {
    for (const QString& nombre : QDir(QStringLiteral(":/") + tipo).entryList(QDir::Files)) {
      SCOPED_TRACE((tipo + QLatin1Char('/') + nombre).toStdString());
      const auto f = zbt::app::LeerDefinicionRecurso(tipo, nombre, nombre);
      if (!f) continue;  // a text that is not a form definition
      ++leidas;
      for (int seccion : {1, 2, 3}) {
        if (seccion == 3 && !f->SeccionIT()) continue;
        for (const auto& c : f->Campos(seccion).Items()) {
          if (c->AnchoCampo <= 0) continue;
          const QString rotulo = c->Titulo.trimmed();
          EXPECT_TRUE(kPropios.contains(rotulo) || !PareceColumna(rotulo)) << c->Nombre.toStdString() << ": " << rotulo.toStdString();
        }
      }
      for (const auto& st : f->ClnRsST) {
        const QString rotulo = st.EtiquetaST.trimmed();
        EXPECT_TRUE(kPropios.contains(rotulo) || !PareceColumna(rotulo)) << rotulo.toStdString();
      }
    }
  }
  EXPECT_GT(leidas, 50) << "the carried definitions were read";
}

TEST(RotulosDefiniciones, ReconoceLosNombresDeColumna) {
  for (const char* c : {"CodigoCliente", "PrecioVenta01", "M1", "Id_Doc"}) EXPECT_TRUE(PareceColumna(QString::fromLatin1(c))) << c;
  for (const char* c : {"Medida 1", "Precio de Venta 1", "Descripción", "IVA", "Total US", "Und x Caja"})
    EXPECT_FALSE(PareceColumna(QString::fromUtf8(c))) << c;
}

}  // namespace
