// Company data and data-row values filled into header and footer texts.
#include <gtest/gtest.h>

#include "Apoyo.h"
#include "Reloj.h"
#include "ZbtReportes/modelo/Conversion.h"
#include "ZbtReportes/modelo/mDeclaraciones.h"

using namespace zbt::report;
using prueba::RegistrosMemoria;

namespace {

// Must stay in step with the values in empresa(), which are matched by position. The markers need
// not equal the column names: @TELEFONO1 takes its value from Tel1.
const QStringList kCamposEmpresa = {"Nit",  "Empresa", "Establecimiento", "RepLegal", "Regimen", "Direccion",
                                    "Ciudad", "Pais",  "Tel1",            "Tel2",     "Fax",     "Email"};

// The fax is a parameter so that one company can have a null value, which leaves its marker in the
// text.
std::vector<QVariant> empresa(const QString& nombre, const QVariant& fax) {
  return {"900123", nombre, "Principal", "Ana Ruiz", "Común", "Calle 1", "Cali", "Colombia", "555", "556", fax,
          "ventas@zerbat.co"};
}

class Textos : public ::testing::Test {
 protected:
  // Positions count from 1 over two records: 0 is before the first and 3 after the last. The
  // returned recordset is the one held by the settings, so a test can change it or see where a
  // call left it.
  std::shared_ptr<RegistrosMemoria> usarEmpresas(int posicion) {
    auto rs = std::make_shared<RegistrosMemoria>(
        kCamposEmpresa, std::vector<std::vector<QVariant>>{empresa("Zerbat", QVariant()), empresa("Otra", "557")},
        posicion);
    ajustes().RsVariablesPrg = rs;
    return rs;
  }

  prueba::AjustesLimpios limpios;
};

}  // namespace

TEST_F(Textos, CompanyMarkersAreFilledInAnyCase) {
  usarEmpresas(1);
  ajustes().FechaSesion = QDate(2024, 3, 5);
  // A null value such as this company's fax leaves the marker as written. Markers match without a
  // word end, so "@EstablecimientoX" gives "PrincipalX". @FECHA is also the start of @FECHAPRG, so
  // the longer one has to be handled first, or the session date would become today's date followed
  // by "PRG". Bars are removed from "|@NIT|" and "abc|", but a text that is just a bar, with or
  // without spaces, stays.
  struct Caso {
    const char* texto;
    QString esperado;
  } casos[] = {
      {"@Empresa y @empresa", "Zerbat y Zerbat"},
      {"NIT:|@NIT| - Ventas Regimen |@Regimen", "NIT:900123 - Ventas Regimen Común"},
      {"Fecha: @FECHAPRG", "Fecha: 05/mar/2024"},
      {"Hoy @fecha", "Hoy <hoy>"},
      {"@Fax - @Email - @TELEFONO1", "@Fax - ventas@zerbat.co - 555"},
      {"@EstablecimientoX @REPLEGAL @DIRECCION @CIUDAD @PAIS @TELEFONO2",
       "PrincipalX Ana Ruiz Calle 1 Cali Colombia 556"},
      {"ab", "ab"},
      {"-", "-"},
      {"|", "|"},
      {" | ", " | "},
      {"abc|", "abc"},
      {"", ""},
  };
  for (const Caso& c : casos) {
    // Today is read next to the call, written with the month's short Spanish name.
    static const char* const kMeses[] = {"ene", "feb", "mar", "abr", "may", "jun",
                                         "jul", "ago", "sep", "oct", "nov", "dic"};
    const QDate hoy = QDate::currentDate();
    const QString obtenido = SustituirDatosEmpresa(QString::fromUtf8(c.texto));
    // The expected text is built from a date instead of being fixed, because the day may change
    // between reading the clock and making the call. For 5 March 2024, <hoy> becomes
    // "05/mar/2024".
    EXPECT_TRUE(zbt::test::SegunHoy(obtenido, hoy, [&c](const QDate& d) {
      return QString(c.esperado).replace(QStringLiteral("<hoy>"), QStringLiteral("%1/%2/%3")
                                                                    .arg(d.day(), 2, 10, QLatin1Char('0'))
                                                                    .arg(QLatin1String(kMeses[d.month() - 1]))
                                                                    .arg(d.year()));
    })) << c.texto;
  }
}

TEST_F(Textos, WithoutACompanyRecordTextsComeBackUnchanged) {
  // The text has a field marker, bars and a date, none of which may be touched when there is no
  // record to read from.
  const QString texto = QStringLiteral("NIT:|@NIT| @FECHA");
  EXPECT_EQ(SustituirDatosEmpresa(texto), texto) << "no recordset";
  ajustes().RsVariablesPrg = std::make_shared<RegistrosMemoria>(kCamposEmpresa, std::vector<std::vector<QVariant>>{});
  EXPECT_EQ(SustituirDatosEmpresa(texto), texto) << "an empty recordset";
}

TEST_F(Textos, TheRecordsetGoesToTheSessionCompanyOnlyWhenOffItsRecords) {
  // The index counts from 0 and the position from 1, so index 1 leads to record 2. The last row
  // starts past the end and moves to the first record. When the index has no record, the recordset
  // stays where it was.
  struct Caso {
    int posicion, indice;
    const char* esperado;
    int posicionFinal;
  } casos[] = {
      {0, 1, "Otra 557", 2},            // before the first record: to company 2
      {1, 1, "Zerbat @FAX", 1},         // on a record: that one counts
      {3, 2, "@EMPRESA @FAX", 3},       // after the last, index past the end: nothing read
      {3, 0, "Zerbat @FAX", 1},
  };
  for (const Caso& c : casos) {
    // A new recordset for each row, since the call may move it and the final position is checked.
    const auto rs = usarEmpresas(c.posicion);
    ajustes().IndexEmpresa = c.indice;
    EXPECT_EQ(SustituirDatosEmpresa(QStringLiteral("@EMPRESA @FAX")), c.esperado) << c.posicion << "," << c.indice;
    EXPECT_EQ(rs->posicion(), c.posicionFinal);
  }
  ajustes().FechaSesion = QDate(2024, 3, 5);
  // Two companies and index 2: there is no record to go to. Unlike an empty recordset, this one
  // still lets the dates and bars be handled.
  usarEmpresas(3);
  ajustes().IndexEmpresa = 2;
  EXPECT_EQ(SustituirDatosEmpresa(QStringLiteral("|@Empresa| @FECHAPRG")), "@Empresa 05/mar/2024")
      << "dates are filled and bars removed even without a record";
  // The flag is set on the object the settings already hold, so the next call sees a recordset
  // that has records but does not tell how many.
  usarEmpresas(1)->sinCuenta = true;
  EXPECT_EQ(SustituirDatosEmpresa(QStringLiteral("@EMPRESA")), "Zerbat") << "a count it cannot tell is no stop";
}

TEST_F(Textos, FieldMarkersTakeTheCurrentRow) {
  const RegistrosMemoria fila({"Cant", "Precio", "Nota"}, {{12, 1234.5, QVariant()}});
  const RegistrosMemoria vacio({"Cant"}, {});
  // Field markers respect case, unlike the company ones: {cant} stays although Cant exists. A null
  // value or an unknown field also keeps its marker. The result is trimmed in every row, even with
  // no recordset or no rows.
  struct Caso {
    const char* texto;
    const Registros* rs;
    const char* esperado;
  } casos[] = {
      {"  Total {Cant}  ", &fila, "Total 12"},
      {"{Precio} {Nota} {cant} {Otro}", &fila, "1234.5 {Nota} {cant} {Otro}"},
      {"  sin marcas  ", &fila, "sin marcas"},
      {"  {Cant}  ", &vacio, "{Cant}"},
      {"  {Cant}  ", nullptr, "{Cant}"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(SustituirCamposTexto(QString::fromUtf8(c.texto), c.rs), QString::fromUtf8(c.esperado)) << c.texto;

  // One row and position 2, just past it. An empty recordset leaves the markers alone, but one
  // that has rows and no current row raises the error.
  RegistrosMemoria alFinal({"Cant"}, {{1}}, 2);
  EXPECT_EQ(prueba::errorDe([&] { SustituirCamposTexto(QStringLiteral("{Cant}"), &alFinal); }), 3021)
      << "records but no current one";
}
