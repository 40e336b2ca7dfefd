// The workstation chain (workstation, branch, company, cost centre), the
// company type, the company index and the workstation switch window.
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QListWidget>

#include "ZerbatSQL/contexto/Sesion.h"
#include "PruebaSesion.h"
#include "ZerbatSQL/sesion/PuestoActivo.h"
#include "ZerbatSQL/sesion/frmPuestos.h"
#include "platform/settings/UserSettings.h"

namespace {

using zbt::ui::Answer;

// Adds three companies, three branches, a cost centre and four workstations to the rows of the
// base fixture. Each workstation stands for one way the chain can go: 3 is complete, 4 names
// branch 9, which has no row, 5 reaches a company with an unknown regime, and 6 reaches company
// 04, which has no initial month.
class PuestoActivo : public PruebaSesion {
 protected:
  void SetUp() override {
    PruebaSesion::SetUp();
    // A skip or a fatal failure in the base SetUp only leaves that function, so it has to be
    // looked for here before the database is used.
    if (IsSkipped() || HasFatalFailure()) return;
    Preparar({"INSERT INTO empresas (Empresa, NombreEmpresa, NombreEstablecimiento, REGIMEN, MesIni) VALUES "
              "('02', 'SEGUNDA', 'La Segunda', 'simplificado', '2403'), ('03', 'TERCERA', '', 'Especial', ''), "
              "('04', 'CUARTA', '', 'COMUN', '')",
              "INSERT INTO sucursales (IdSucursal, Nombre, Prefijo, Formato, Empresa) VALUES "
              "(2, 'Norte', 'N', '0000', '02'), (3, 'Sur', '', '', '03'), (4, 'Oeste', '', '', '04')",
              "INSERT INTO centroscostos (IdCenCos, Nombre, Sucursal) VALUES (20, 'Ventas Norte', 2)",
              "INSERT INTO puestos (IdPuesto, Nombre, Sucursal, CentroCostos) VALUES "
              "(3, 'CAJA NORTE', 2, 20), (4, 'SIN SUCURSAL', 9, NULL), (5, 'SUR', 3, NULL), (6, 'OESTE', 4, NULL)"});
    auto& g = SesionActual();
    // The position in this list is the company index the tests expect: "02" gives 2 and "03" gives
    // 3. The blank entry at 0 keeps that index free for a company that is not in the list, and 04
    // is left out.
    g.ListaEmpresas = {{}, {"01"}, {"02"}, {"03"}};
  }
};

TEST_F(PuestoActivo, CadenaDelPuesto) {
  const struct {
    int puesto;
    bool resultado;
    QStringList mensajes;
    // Puesto, name, branch, its name, prefix, format, company, its name, cost centre, its name, regime, initial month, index
    QStringList esperado;
  } casos[] = {
      {3, true, {}, {"3", "CAJA NORTE", "2", "Norte", "N", "0000", "02", "SEGUNDA", "20", "Ventas Norte", "SIMPLIFICADO", "2403", "2"}},
      {0, true, {}, {"0", "PRINCIPAL", "1", "Sucursal01", "1", "", "01", "MI EMPRESA", "10", "General", "COMUN", "2400", "1"}},
      // The branch row is missing: branch 1, and the company is left undefined.
      {4, true, {"Revise Los datos de la Empresa"},
       {"4", "SIN SUCURSAL", "1", "Sucursal01", "", "", "01", "INDEFINIDA", "0", "INDEFINIDO", "COMUN", "2400", "1"}},
      // An unknown regime keeps the one before; no company initial month: the general one.
      {5, true, {"Hay un valor errado en campo Regimen [Especial] de la Empresa [TERCERA]"},
       {"5", "SUR", "3", "Sur", "", "", "03", "TERCERA", "0", "INDEFINIDO", "COMUN", "2400", "3"}},
      // No workstation row: everything stays.
      {8, true, {"Es necesario configurar Puestos, Centros de Costos y Sucursales"},
       {"5", "SUR", "3", "Sur", "", "", "03", "TERCERA", "0", "INDEFINIDO", "COMUN", "2400", "3"}},
  };
  // The cases share one session and their order matters: the last one, workstation 8, expects
  // exactly what workstation 5 left behind. A new case put between those two would change its
  // expected values.
  for (const auto& c : casos) {
    dialogos().reset();
    // Messages are scripted before the call, because the load shows them while it runs. They do
    // not make it fail: these cases all return true.
    for (const QString& m : c.mensajes) dialogos().answer(Answer::Ok, m);
    EXPECT_EQ(CargarPuestoActivo(SesionActual(), static_cast<std::uint8_t>(c.puesto)), c.resultado);
    const auto& g = SesionActual();
    const QStringList estado{QString::number(g.PuestoActivo), g.NombrePuestoActivo, QString::number(g.SucursalActiva),
                             g.NombreSucursalActiva, g.PrefijoSucursal, g.FormatoSucursal, g.EmpresaActiva,
                             g.NombreEmpresaActiva, QString::number(g.CentroCostosActivo), g.NombreCentroCostosActivo,
                             g.RegimenEmpresa, g.MesInicial, QString::number(g.IndiceEmpresa)};
    EXPECT_EQ(estado, c.esperado) << c.puesto;
    // The stored parameter follows the session even when the load finds no row: after asking for 8
    // both must still say 5.
    EXPECT_EQ(SesionActual().ParametrosPrg.ParametroPrg("PUESTO").toInt(), g.PuestoActivo);
  }
  // Neither the company nor the general parameters define an initial month: False.
  Preparar({"UPDATE parametros SET Valor = '' WHERE Variable = 'MesInicial'"});
  // Workstation 6 leads to branch 4 and company 04, whose MesIni is blank. Company 03 was blank
  // too, but there the general value 2400 filled the gap, and it has just been emptied.
  dialogos().answer(Answer::Ok, "No se hadefinido el Mes Inicial para ésta Empresa");
  EXPECT_FALSE(CargarPuestoActivo(SesionActual(), 6));
}

TEST_F(PuestoActivo, LogosYNombreParaLaVentanaDeIngreso) {
  // Width and height differ, so swapped dimensions would show up in the recorded text.
  QImage imagen(8, 4, QImage::Format_RGB32);
  imagen.fill(Qt::red);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  imagen.save(&buffer, "PNG");
  // The company logo is written as a hexadecimal literal holding real PNG bytes, while the invoice
  // logo is plain text that cannot be decoded. One load thus covers both outcomes.
  Preparar({"UPDATE empresas SET Logo = X'" + QString::fromLatin1(png.toHex()) + "', LogoFact = 'no es imagen' "
            "WHERE Empresa = '02'"});
  QStringList vistos;
  InstalarPresentadorLogos([&vistos](LogoSesion cual, const QImage& img, bool ok) {
    vistos << QStringLiteral("%1:%2x%3:%4").arg(cual == LogoSesion::Empresa ? "empresa" : "factura")
                  .arg(img.width()).arg(img.height()).arg(ok);
  });
  QString nombre;
  InstalarPresentadorEmpresa([&nombre](const QString& n) { nombre = n; });
  ASSERT_TRUE(CargarPuestoActivo(SesionActual(), 3));
  // Both presenters hold references to locals of this test, so they are taken out before those
  // locals go away.
  InstalarPresentadorLogos(nullptr);
  InstalarPresentadorEmpresa(nullptr);
  // The company logo is presented first. A logo that cannot be read is still presented, as an
  // empty image with the flag off, so the receiver learns of it.
  EXPECT_EQ(vistos, (QStringList{"empresa:8x4:1", "factura:0x0:0"}));
  EXPECT_EQ(nombre, "SEGUNDA");
  EXPECT_TRUE(SesionActual().LogoEmpresaOk);
  EXPECT_FALSE(SesionActual().LogoFacturaOk);
}

TEST_F(PuestoActivo, TipoDeEmpresaEIndice) {
  const struct {
    const char* tipo;
    const char* texto;
    int codigo;
  } casos[] = {{" sia ", "SIA", 2}, {"Otro", "OTRO", 2}, {"", "", 0}, {"multinivel", "MULTINIVEL", 3}};
  for (const auto& c : casos) {
    // The type is trimmed and put in capitals before it is kept: " sia " reads back as "SIA" with
    // code 2.
    setTipoEmpre(SesionActual(), QLatin1String(c.tipo));
    EXPECT_EQ(TipoEmpre(SesionActual()), QLatin1String(c.texto));
    EXPECT_EQ(SesionActual().CodTipoEmpresa, c.codigo) << c.tipo;
    // The code lives in the session, in the TipEmp variable and in the user settings, and one call
    // has to bring all three into line.
    EXPECT_EQ(Variable("TipEmp"), QString::number(c.codigo));
    EXPECT_EQ(zbt::settings::GetSetting("ZerbatSQL", "Opciones", "TipoEmpresa", ""), QString::number(c.codigo));
  }
  SesionActual().CentroCostosActivo = 20;
  EXPECT_EQ(LeerCentroCostos(SesionActual(), "03"), 20);
  // Reading the cost centre also sets the company index as a side effect: "03" is entry 3 of the
  // list.
  EXPECT_EQ(SesionActual().IndiceEmpresa, 3);
  LeerCentroCostos(SesionActual(), "99");
  // A company missing from the list resets the index to 0 and does not keep the earlier 3.
  EXPECT_EQ(SesionActual().IndiceEmpresa, 0);
  Preparar({"UPDATE empresas SET BDsincro = 'central' WHERE Empresa = '01'"});
  EXPECT_EQ(LeerBDSincro(SesionActual(), "OS"), "central");
}

TEST_F(PuestoActivo, VentanaDePuestosAbreSobreUnaTablaSinPuestos) {
  Preparar({"DELETE FROM puestos"});
  frmPuestos w;
  w.RecibirContexto(ContextoDeSesion());
  EXPECT_EQ(w.ListPuestos()->count(), 0);
  EXPECT_TRUE(w.lblPuesto()->text().isEmpty());
  w.cmdSalir_Click();  // nothing chosen, nothing asked
  EXPECT_TRUE(dialogos().prompts().isEmpty());
}

TEST_F(PuestoActivo, VentanaDePuestosUsaElNumeroDeCadaFila) {
  ASSERT_TRUE(CargarPuestoActivo(SesionActual(), 0));
  {
    frmPuestos w;
    w.RecibirContexto(ContextoDeSesion());
    EXPECT_FALSE(w.property("EsFormDatos").toBool());
    // Workstations 0, 3, 4, 5 and 6: the four added by the fixture and the one that was there
    // before.
    ASSERT_EQ(w.ListPuestos()->count(), 5);
    EXPECT_EQ(w.lblPuesto()->text(), "PRINCIPAL");
    // Leaving without a change asks nothing.
    w.cmdSalir_Click();
  }
  frmPuestos w;
  w.RecibirContexto(ContextoDeSesion());
  // The second row is workstation 3: numbers have gaps.
  emit w.ListPuestos()->itemClicked(w.ListPuestos()->item(1));
  // A click changes only the window's label. The session keeps its workstation until the window is
  // left and the question is answered with Yes.
  EXPECT_EQ(w.lblPuesto()->text(), "CAJA NORTE");
  dialogos().answer(Answer::No, "Ha cambiado a CAJA NORTE");
  w.cmdSalir_Click();
  EXPECT_EQ(SesionActual().PuestoActivo, 0);

  frmPuestos otra;
  otra.RecibirContexto(ContextoDeSesion());
  emit otra.ListPuestos()->itemClicked(otra.ListPuestos()->item(1));
  dialogos().answer(Answer::Yes, "¿Esta seguro que desea Cambiar el Puesto Activo?");
  otra.cmdSalir_Click();
  // Yes loads the whole chain and not just the number, so the company changes from 01 to 02 as
  // well.
  EXPECT_EQ(SesionActual().PuestoActivo, 3);
  EXPECT_EQ(SesionActual().EmpresaActiva, "02");
  EXPECT_EQ(SesionActual().NombrePuestoActivo, "CAJA NORTE");
}

}  // namespace
