// The working date: every derived value and server session variable moves
// together, a refused change moves none of them, and the variables survive a
// reconnection.
#include <QWidget>

#include "ZerbatSQL/contexto/Sesion.h"
#include "PruebaSesion.h"
#include "ZerbatSQL/sesion/FechaSesion.h"
#include "libs/ZbtBasic/ZbtParametros.h"

namespace {

const QString kMsgMesInicial = QStringLiteral("Fecha Inferior al Mes Inicial");
const QString kMsgFormularios = QStringLiteral("Tiene Formularios de datos Abiertos");
const QString kMsgOtroAnio = QStringLiteral("Esta tratando de Establecer una fecha de un Año diferente");

class FechaSesion : public PruebaSesion {
 protected:
  void SetUp() override {
    PruebaSesion::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Preparar({QStringLiteral("DELETE FROM periodos"),
              QStringLiteral("INSERT INTO periodos VALUES ('2024', '2024-01-01', '2024-12-31', 'A')")});
  }
  QStringList Variables() {
    QStringList v;
    for (const char* n : {"FechaProg", "FechaPrg", "PERIODO", "MesACT", "PDA", "UDA", "PDM", "UDM"})
      v << Variable(QLatin1String(n));
    return v;
  }
  // Every value a date change touches, to compare before and after.
  QStringList Estado() {
    const auto& g = SesionActual();
    return {g.FechaPrograma.toString(Qt::ISODate), g.MesActivo, g.MesAnterior, Programa().AnioBD, Programa().AnioSesion,
            g.PeriodoActivo, g.PrimerDiaMes.toString(Qt::ISODate), g.UltimoDiaMes.toString(Qt::ISODate),
            Variables().join(QLatin1Char(','))};
  }
};

TEST_F(FechaSesion, CambiaTodoLoDerivadoYLasVariablesDelServidor) {
  auto& g = SesionActual();
  g.MesInicial = QStringLiteral("2401");
  // A date in the initial month becomes its last day.
  ASSERT_TRUE(FechaPrg(QString(), QDate(2024, 1, 15)));
  EXPECT_EQ(g.FechaPrograma, QDate(2024, 1, 31));
  EXPECT_EQ(g.MesActivo, "2401");
  EXPECT_EQ(g.MesAnterior, "2400");
  EXPECT_EQ(Variables(), (QStringList{"2024/01/31", "2024/01/31", "2024", "2401", "2024/01/01", "2024/12/31",
                                      "2024/01/01", "2024/01/31"}));

  Programa().BDPorAnio = true;
  ASSERT_TRUE(FechaPrg(QString(), QDate(2024, 2, 10)));
  EXPECT_EQ(g.FechaPrograma, QDate(2024, 2, 10));
  EXPECT_EQ(g.MesAnterior, "2401");
  EXPECT_EQ(g.UltimoDiaMes, QDate(2024, 2, 29));
  EXPECT_EQ(SesionActual().ParametrosApp.Item("MesAbierto").Valor().toString(), "2402");
  EXPECT_EQ(SesionActual().ParametrosPrg.ParametroPrg("fechaprog").toDate(), QDate(2024, 2, 10));
  EXPECT_EQ(Variables(), (QStringList{"2024/02/10", "2024/02/10", "2024", "2402", "2024/01/01", "2024/12/31",
                                      "2024/02/01", "2024/02/29"}));

  // A date no period covers: "0000" in the session and on the server. With
  // one database for every year the working year moves, the database's stays.
  Programa().BDPorAnio = false;
  ASSERT_TRUE(FechaPrg(QString(), QDate(2025, 6, 1)));
  EXPECT_EQ(g.PeriodoActivo, "0000");
  EXPECT_EQ(Variable("PERIODO"), "0000");
  EXPECT_EQ(Programa().AnioBD, "2025");
  EXPECT_EQ(Programa().AnioSesion, "2024");
}

TEST_F(FechaSesion, UnCambioRechazadoNoMueveNada) {
  auto& g = SesionActual();
  g.MesInicial = QStringLiteral("2401");
  Programa().BDPorAnio = true;
  ASSERT_TRUE(FechaPrg(QString(), QDate(2024, 3, 15)));
  QWidget maestro;  // a window with month data, like the master windows
  maestro.setObjectName("frmMaestro");

  const struct {
    bool ventanaDatos;
    const char* bandera;
    QDate fecha;
    QStringList mensajes;
  } casos[] = {
      {false, "", QDate(2023, 12, 20), {kMsgMesInicial}},
      {true, "", QDate(2024, 4, 2), {kMsgFormularios}},
      {true, "2401", QDate(2024, 3, 20), {kMsgFormularios}},
      {true, "", QDate(2023, 11, 30), {kMsgMesInicial, kMsgFormularios}},
      // A database per year: the names built from the session's year keep
      // addressing its database, so no date of another year is taken.
      {false, "", QDate(2025, 1, 10), {kMsgOtroAnio}},
      {false, "2401", QDate(2025, 12, 31), {kMsgOtroAnio}},
      {true, "", QDate(2025, 1, 10), {kMsgFormularios}},
  };
  for (const auto& c : casos) {
    maestro.setProperty("EsFormDatos", c.ventanaDatos);
    const QStringList antes = Estado();
    dialogos().reset();
    for (const QString& m : c.mensajes) dialogos().answer(zbt::ui::Answer::Ok, m);
    EXPECT_FALSE(FechaPrg(QLatin1String(c.bandera), c.fecha)) << c.fecha.toString().toStdString();
    EXPECT_EQ(Estado(), antes) << c.fecha.toString().toStdString();
    EXPECT_EQ(dialogos().prompts().size(), c.mensajes.size());
  }
  // The same month with a data window open is allowed; the main and login windows never count.
  maestro.setProperty("EsFormDatos", true);
  EXPECT_TRUE(FechaPrg(QString(), QDate(2024, 3, 28)));
  maestro.setObjectName("FrmMenu");
  EXPECT_TRUE(ValidarFD());
}

TEST_F(FechaSesion, LasVariablesSobrevivenALaReconexion) {
  SesionActual().MesInicial = QStringLiteral("2400");
  ASSERT_TRUE(FechaPrg(QString(), QDate(2024, 5, 6)));
  zbt::test::TestConnection otra(*server_);
  ASSERT_TRUE(otra.exec(QStringLiteral("KILL %1").arg(ed_.ConectionID())));
  EXPECT_EQ(Variable("MesACT"), "2405");
  EXPECT_EQ(Variable("UDM"), "2024/05/31");
}

}  // namespace
