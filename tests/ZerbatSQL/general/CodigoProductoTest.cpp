/*
 * Checks how product codes are built from the pattern kept in the CodProd row of configuracion,
 * against a scratch company database. A test writes a pattern with Patron, seeds existing codes
 * with Productos where a counter matters, and compares the code generated from a small fake form.
 * The pattern stays in memory between calls, so a test that changes it has to log in again before
 * the change counts. The last test saves from two threads, each on its own environment, through
 * the function that generates and inserts in one go.
 */
#include "ZerbatSQL/general/CodigoProducto.h"

#include <QVector>
#include <algorithm>
#include <thread>

#include "EntornoEmpresa.h"
#include "tests/support/SalidaDiagnostico.h"
#include "platform/vb/VbError.h"

using zbt::test::Preparar;
using zbt::test::scriptedDialogs;

namespace {

// The product form's fields: value and description by index.
class Campos : public CamposProducto {
 public:
  // The name sits in value slot 1 and the category in description slot 5, the positions that the
  // custom groups below name as IdxCampo 1 and 5. The other slots stay empty.
  Campos(const QString& nombre, const QString& categoria) {
    texto_.resize(6);
    desc_.resize(6);
    texto_[1] = nombre;
    desc_[5] = categoria;
  }
  int Count() const override { return int(texto_.size()); }
  // The index is not checked here, so a caller has to keep it below Count(), which is 6.
  QString Texto(int i) const override { return texto_[i]; }
  QString Descripcion(int i) const override { return desc_[i]; }
  QVector<QString> texto_, desc_;
};

class Codigo : public zbt::test::PruebaEmpresa {
 protected:
  void SetUp() override {
    PruebaEmpresa::SetUp();
    IniciarSesion(&ed_);  // a new login reads the pattern again
  }
  // The login may come before the row is written because the pattern is read at the first
  // generation after it, not during the login itself.
  void Patron(const QString& general, const QStringList& grupos = {}) {
    IniciarSesion(&ed_);  // a new login reads the pattern again
    QString datos = QStringLiteral("[GENERAL]\r\nForGenCodigo = %1\r\n[FINSECCION]\r\n").arg(general);
    // Sections are numbered from 1, so the first entry of the list becomes [Grupo1].
    for (int i = 0; i < grupos.size(); ++i)
      datos += QStringLiteral("[Grupo%1]\r\n%2\r\n[FINSECCION]\r\n").arg(i + 1).arg(grupos[i]);
    Preparar(ed_, {QStringLiteral("REPLACE INTO configuracion (Opcion, datos) VALUES ('CodProd', %1)").arg(zbt::ado::ValorSQL(datos))});
  }
  void Productos(const QStringList& codigos) {
    for (const QString& c : codigos)
      Preparar(ed_, {QStringLiteral("INSERT INTO productos (IdProd, NomProd) VALUES (%1, %1)").arg(zbt::ado::ValorSQL(c))});
  }
};

TEST_F(Codigo, FixedPatterns) {
  // With no CodProd row at all the result is an empty code, without a message or an exception.
  Preparar(ed_, {QStringLiteral("DELETE FROM configuracion WHERE Opcion = 'CodProd'")});
  EXPECT_EQ(GenerarCodigoProducto(ed_, Campos(QStringLiteral("Silla"), QStringLiteral("Hogar")), {}), QString());

  struct Caso {
    const char* patron;
    const char* nombre;
    const char* categoria;
    const char* actual;
    const char* esperado;
  };
  // ELE0071 sorts after ELE007 as text but has one digit too many for a three-digit counter; the
  // expected ELE008 shows that it is left out of the maximum.
  Productos({QStringLiteral("ELE001"), QStringLiteral("ELE007"), QStringLiteral("ELE0071"), QStringLiteral("HOGSIL044")});
  // CATCON joins the first three letters of the category, in capitals, to the next number: Electro
  // gives ELE, the highest is 007, so ELE008. CATCONSEC trims its category and fills it up with a
  // dash, TV-. CATNOMCON adds three letters of the name, so HOGSIL044 leads to HOGSIL045.
  const Caso casos[] = {
      {"CATCON", "x", "Electro", "", "ELE008"},
      {"CATCONSEC", "x", "  tv ", "", "TV-001"},
      {"CATNOMCON", "Silla roja", "Hogar", "", "HOGSIL045"},
      {"CATNOMCON", "Silla roja", "Hogar", "hogsil045", "hogsil045"},  // already fits
      {"CATNOMCON", "Silla roja", "Hogar", "HOGSIL45", "HOGSIL045"},   // one character short
      {"CATCON", "x", "a_b", "", "A_B001"},                            // "_" is no wildcard
      {"GENERAL", "x", "Electro", "", ""},
  };
  // Generated codes are not inserted, so the cases do not move each other's counters.
  for (const Caso& c : casos) {
    Patron(QLatin1String(c.patron));
    EXPECT_EQ(GenerarCodigoProducto(ed_, Campos(QLatin1String(c.nombre), QLatin1String(c.categoria)), QLatin1String(c.actual)),
              QLatin1String(c.esperado))
        << c.patron << " " << c.categoria;
  }
}

TEST_F(Codigo, CustomPattern) {
  // Descripcion takes its text from the field's description, Campo from its value and Consecutivo
  // from the counter. Largo is the width of the part each group adds.
  const QString grupos3[] = {QStringLiteral("Origen = Descripcion\r\nIdxCampo = 5\r\nLargo = 3"),
                             QStringLiteral("Origen = Campo\r\nIdxCampo = 1\r\nLargo = 3"),
                             QStringLiteral("Origen = Consecutivo\r\nLargo = 3")};
  struct Caso {
    QStringList grupos;
    const char* nombre;
    const char* categoria;
    const char* esperado;
  };
  // In the second case " Tv" already fills three places with its leading blank, 7 becomes 007 and
  // the counter starts at 001. Short text is filled with dashes instead of zeros, and a group of
  // unknown origin adds nothing, which leaves only MES in the last case.
  const Caso casos[] = {
      {{grupos3[0], grupos3[1], grupos3[2]}, "Silla roja", "Hogar", "HOGSIL001"},
      {{grupos3[0], grupos3[1], grupos3[2]}, "7", " Tv", " TV007001"},  // not trimmed; numbers padded with zeros
      {{QStringLiteral("Origen = Campo\r\nIdxCampo = 1\r\nLargo = 4")}, "7", "", "0007"},
      {{QStringLiteral("Origen = Campo\r\nIdxCampo = 1\r\nLargo = 4")}, "ab", "", "AB--"},
      {{QStringLiteral("Origen = Otro\r\nLargo = 4"), grupos3[1]}, "mesa", "", "MES"},
  };
  for (const Caso& c : casos) {
    Patron(QStringLiteral("PERSONALIZADO"), c.grupos);
    EXPECT_EQ(GenerarCodigoProducto(ed_, Campos(QLatin1String(c.nombre), QLatin1String(c.categoria)), {}),
              QLatin1String(c.esperado))
        << c.esperado;
  }
  // Index 9 lies beyond the form's six fields and must raise an error, not yield an empty part.
  Patron(QStringLiteral("PERSONALIZADO"), {QStringLiteral("Origen = Campo\r\nIdxCampo = 9\r\nLargo = 2")});
  EXPECT_THROW(GenerarCodigoProducto(ed_, Campos(QStringLiteral("x"), QStringLiteral("y")), {}), zbt::vb::VbError);
}

// The pattern is read once: a new row takes effect at the next start.
TEST_F(Codigo, PatternIsReadOnce) {
  Patron(QStringLiteral("CATCON"));
  const Campos campos(QStringLiteral("Silla"), QStringLiteral("Hogar"));
  EXPECT_EQ(GenerarCodigoProducto(ed_, campos, {}), QStringLiteral("HOG001"));
  Preparar(ed_, {QStringLiteral("UPDATE configuracion SET datos = '[GENERAL]\r\nForGenCodigo = CATNOMCON\r\n[FINSECCION]' "
                                "WHERE Opcion = 'CodProd'")});
  // The first code was not saved, so the same number comes again. Had the new pattern been read,
  // the result would be HOGSIL001.
  EXPECT_EQ(GenerarCodigoProducto(ed_, campos, {}), QStringLiteral("HOG001"));
}

// Three digits end at 999. Once ELE999 is taken the generator must warn and throw, since a fourth
// digit would break the code's fixed width.
TEST_F(Codigo, ConsecutiveRefusesToWrapAround) {
  Patron(QStringLiteral("CATCON"));
  Productos({QStringLiteral("ELE998")});
  const Campos campos(QStringLiteral("x"), QStringLiteral("Electro"));
  EXPECT_EQ(GenerarCodigoProducto(ed_, campos, {}), QStringLiteral("ELE999"));
  Productos({QStringLiteral("ELE999")});
  scriptedDialogs().answer(zbt::ui::Answer::Ok, QStringLiteral("Debe aumentar el numero de digitos para el consecutivo"));
  // Set up before the call so that the SQL trace written while it fails is collected in lineas.
  zbt::test::SalidaDiagnostico salida;
  EXPECT_THROW(GenerarCodigoProducto(ed_, campos, {}), zbt::vb::VbError);
  EXPECT_TRUE(std::any_of(salida.lineas.begin(), salida.lineas.end(),
                          [](const QString& l) { return l.startsWith(QStringLiteral("SQL: SELECT MAX(IdProd)MAXCODIGO")); }))
      << salida.lineas.join(" | ").toStdString();
}

// Two workstations saving products of the same beginning at once: each code
// is saved once, the loser of a clash draws the next code.
TEST_F(Codigo, ConcurrentSavesGetDistinctCodes) {
  Patron(QStringLiteral("CATCON"));
  constexpr int kPuestos = 2, kPorPuesto = 15;
  std::unique_ptr<zbt::ado::ZbtADO> entornos[kPuestos] = {OtroEntorno(), OtroEntorno()};
  QStringList guardados[kPuestos];
  std::vector<std::thread> hilos;
  // The index p is copied because the loop goes on changing it. The rest is captured by reference,
  // which holds because both threads are joined before those locals go away.
  for (int p = 0; p < kPuestos; ++p)
    hilos.emplace_back([&, p] {
      zbt::ado::ZbtADO& ed = *entornos[p];
      const Campos campos(QStringLiteral("x"), QStringLiteral("Electro"));
      for (int n = 0; n < kPorPuesto; ++n) {
        // The callback reports whether the insert worked. A code already taken by the other thread
        // makes it fail on the key, and that failure is what leads to another draw.
        const QString codigo = GuardarConCodigoProducto(
            ed, campos, {},
            [&](const QString& c) {
              return ed.ExecuteSQL(QStringLiteral("INSERT INTO productos (IdProd, NomProd) VALUES (%1, %2)")
                                       .arg(zbt::ado::ValorSQL(c), zbt::ado::ValorSQL(QStringLiteral("p%1-%2").arg(p).arg(n))));
            });
        // Each thread appends only to its own list, so no lock is needed.
        if (!codigo.isEmpty()) guardados[p] << codigo;
      }
    });
  for (auto& h : hilos) h.join();
  EXPECT_EQ(guardados[0].size() + guardados[1].size(), kPuestos * kPorPuesto);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM productos WHERE IdProd LIKE 'ELE%'")), QString::number(kPuestos * kPorPuesto));
  // 2 x 15 = 30 rows with ELE030 as the highest also means that no number was skipped.
  EXPECT_EQ(Valor(QStringLiteral("SELECT MAX(IdProd) FROM productos")), QStringLiteral("ELE030"));
}

}  // namespace
