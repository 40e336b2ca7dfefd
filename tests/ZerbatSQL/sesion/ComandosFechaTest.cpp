// The date and month commands of the menu "&Sistema".
#include <QAction>
#include <QCoreApplication>
#include <QMdiArea>

#include "PruebaSesion.h"
#include "ZerbatSQL/sesion/RegistroSesion.h"
#include "ZerbatSQL/shell/Principal.h"
#include "ZerbatSQL/sesion/ComandosFecha.h"
#include "ZerbatSQL/sesion/FechaSesion.h"

namespace {

using zbt::ui::Answer;

// Drives the date and month commands with scripted dialog answers, then checks the FechaProg row
// in parametros, the session's date and the server's session variables. The fixture adds a level-5
// supervisor and sets the date to 15/03/2024 through FechaPrg, so session and server start in
// step. Within a test the steps build on each other: a date accepted by one command is the
// starting point of the next.
class ComandosFecha : public PruebaSesion {
 protected:
  void SetUp() override {
    PruebaSesion::SetUp();
    // A skip or fatal failure in the base SetUp only leaves that function, so it must be checked
    // here before the database is used.
    if (IsSkipped() || HasFatalFailure()) return;
    Preparar({"INSERT INTO usuarios (IdUsuario, Nombre, Password, Nivel, GrupoUser) VALUES "
              "('jefe', 'Jefe', PASSWORD('clave'), 5, 'GERENCIA')"});
    // The opening month lies before March, so the 15th is neither refused as too early nor moved
    // to a month's end.
    SesionActual().MesInicial = "2400";
    ASSERT_TRUE(FechaPrg(SesionActual(), QString(), QDate(2024, 3, 15)));
  }
  // A null result becomes a visible text, so a released date can be compared like a stored one.
  QString FechaFija() { return sql_->scalar("SELECT Valor FROM parametros WHERE Variable = 'FechaProg'").value_or("<null>"); }
};

TEST_F(ComandosFecha, FechaFijaEnElServidor) {
  Preparar({"INSERT INTO parametros (Variable, Modulo, Valor, Tipo) VALUES ('FechaProg', 1, '10/03/2024', 'Texto')"});
  // The rows run in order on one stored date: three refusals leave 10/03/2024 and the last row
  // replaces it. The session stands at 15/03/2024, so the "misma Fecha" refusal of 10/03/2024
  // comes from the stored date, not the session's.
  const struct {
    const char* nueva;
    const char* aviso;  // nullptr: applied
    const char* fija;
  } casos[] = {
      {"05/03/2024", "No se permite establecer una Fecha Fija en el Servidor Inferior a la Fecha Actual", "10/03/2024"},
      {"10/03/2024", "Esta tratando de Establecer la misma Fecha", "10/03/2024"},
      {"02/01/2025", "Esta tratando de Establecer una fecha de un Año diferente", "10/03/2024"},
      {"18/03/2024", nullptr, "18/03/2024"},
  };
  for (const auto& c : casos) {
    dialogos().reset();
    // Authorisation always asked (ForzarAut), then the dates and the release flag.
    dialogos().type("jefe").type("clave").type(QLatin1String(c.nueva), "Fecha Nueva").type("0", "Borrar Fecha").answer(Answer::Yes);
    if (c.aviso) dialogos().answer(Answer::Ok, QString::fromUtf8(c.aviso));
    mnuCambiarFecha_Click(SesionActual());
    EXPECT_EQ(FechaFija(), QLatin1String(c.fija)) << c.nueva;
  }
  EXPECT_EQ(SesionActual().FechaPrograma, QDate(2024, 3, 18));
  EXPECT_EQ(Variable("FechaProg"), "2024/03/18");

  // Releasing the date leaves the session's date as it is; answering No leaves the row.
  dialogos().type("jefe").type("clave").type("20/03/2024").type("-1").answer(Answer::Yes);
  dialogos().answer(Answer::No, "Esta a punto de Borrar la Fecha Establecida en el Servidor para todos los Usuarios");
  mnuCambiarFecha_Click(SesionActual());
  EXPECT_EQ(FechaFija(), "18/03/2024");
  // The second Yes confirms the deletion that was declined above.
  dialogos().type("jefe").type("clave").type("20/03/2024").type("-1").answer(Answer::Yes).answer(Answer::Yes);
  mnuCambiarFecha_Click(SesionActual());
  EXPECT_EQ(FechaFija(), "<null>");
  EXPECT_EQ(SesionActual().FechaPrograma, QDate(2024, 3, 18));

  // Without a fixed date the user confirms a new one; a refused authorisation changes nothing.
  dialogos().type("jefe").type("clave").type("25/03/2024").answer(Answer::Yes);
  dialogos().answer(Answer::Yes, "Esta a punto de Establecer una Fecha fija en el Servidor");
  mnuCambiarFecha_Click(SesionActual());
  EXPECT_EQ(FechaFija(), "25/03/2024");
  dialogos().type("");
  mnuCambiarFecha_Click(SesionActual());
  EXPECT_EQ(FechaFija(), "25/03/2024");

  // With a database per year no date of another year is fixed nor taken:
  // the sessions of this database would work in another year's.
  Programa().BDPorAnio = true;
  // An empty value takes the command down the path without a fixed date again, while the session
  // stays on 25/03/2024 from the step before.
  Preparar({"UPDATE parametros SET Valor = NULL WHERE Variable = 'FechaProg'"});
  dialogos().type("jefe").type("clave").type("02/01/2025").answer(Answer::Yes);
  dialogos().answer(Answer::Ok, "Esta tratando de Establecer una fecha de un Año diferente");
  mnuCambiarFecha_Click(SesionActual());
  EXPECT_EQ(FechaFija(), "<null>");
  EXPECT_EQ(SesionActual().FechaPrograma, QDate(2024, 3, 25));
  EXPECT_EQ(Variable("FechaProg"), "2024/03/25");
  EXPECT_EQ(Programa().AnioSesion, "2024");
}

TEST_F(ComandosFecha, FechaTemporalYSaltosDeMes) {
  auto& g = SesionActual();
  // A level-5 user passes the check; only the new date is asked.
  dialogos().type("20/04/2024", "Fecha Nueva").answer(Answer::Yes);
  mnuCambiarFechaTmp_Click(SesionActual());
  EXPECT_EQ(g.FechaPrograma, QDate(2024, 4, 20));
  EXPECT_EQ(Variable("MesACT"), "2404");
  // The date typed is the one the previous command has just set, so it is refused as the same.
  dialogos().type("20/04/2024").answer(Answer::Yes).answer(Answer::Ok, "Esta tratando de Establecer la misma Fecha");
  mnuCambiarFechaTmp_Click(SesionActual());
  // Another year: refused only with a database per year.
  Programa().BDPorAnio = true;
  dialogos().type("02/01/2025").answer(Answer::Yes).answer(Answer::Ok, "Esta tratando de Establecer una fecha de un Año diferente");
  mnuCambiarFechaTmp_Click(SesionActual());
  EXPECT_EQ(g.FechaPrograma, QDate(2024, 4, 20));
  EXPECT_EQ(Programa().AnioSesion, "2024");
  Programa().BDPorAnio = false;
  dialogos().type("02/01/2025").answer(Answer::Yes);
  mnuCambiarFechaTmp_Click(SesionActual());
  EXPECT_EQ(g.FechaPrograma, QDate(2025, 1, 2));

  // The accepted change to 2025 moved the working year too. It goes back to 2024 because the jumps
  // below expect dates in that year.
  Programa().AnioBD = "2024";
  // An opening month of 2400 lands on 1 January, but 2403 lands on the last day of March. The
  // closing jump gives month 2413 on 31 December, a day whose calendar code would be 2412.
  const struct {
    const char* mesInicial;
    void (*comando)(Sesion&);
    QDate fecha;
    const char* mes;
  } saltos[] = {
      {"2400", mnuMesINI_Click, QDate(2024, 1, 1), "2400"},
      {"2403", mnuMesINI_Click, QDate(2024, 3, 31), "2403"},
      {"2400", mnuMesCIERRE_Click, QDate(2024, 12, 31), "2413"},
  };
  // The closing jump has to stay last: the cancelled jump after the loop expects to find 2413
  // still active.
  for (const auto& s : saltos) {
    g.MesInicial = QLatin1String(s.mesInicial);
    s.comando(g);
    EXPECT_EQ(g.FechaPrograma, s.fecha) << s.mesInicial;
    EXPECT_EQ(g.MesActivo, QLatin1String(s.mes));
    EXPECT_EQ(Variable("MesACT"), QLatin1String(s.mes));
  }
  // A level-3 user needs a supervisor for the jump; cancelling changes nothing.
  g.NivelUsuario = 3;
  dialogos().type("", "Cambiar a Mes Inicial...");
  mnuMesINI_Click(SesionActual());
  EXPECT_EQ(g.MesActivo, "2413");
}

}  // namespace

namespace {

// Triggers the opening-month command through the main window's menu, first with a data window open
// and then without one. The refused attempt leaves March active; the accepted one also reaches the
// printer control's FechaSesion property.
TEST_F(ComandosFecha, MenuDelSistemaYVentanaDeDatosAbierta) {
  RegistrarVentanasSesion();
  Principal principal;
  Programa().Anfitrion = &principal;
  auto* datos = new QWidget;
  // This property is what makes a plain widget count as an open data form.
  datos->setProperty("EsFormDatos", true);
  principal.MostrarHija(datos);

  dialogos().answer(Answer::Ok, "Tiene Formularios de datos Abiertos");
  principal.Menu("mnuMesINI")->trigger();
  EXPECT_EQ(SesionActual().MesActivo, "2403");

  principal.Escritorio()->closeAllSubWindows();
  // No event loop runs here, so pending deletions are delivered by hand; otherwise a closed window
  // could still exist when the command looks for data forms.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  principal.Menu("mnuMesINI")->trigger();
  EXPECT_EQ(SesionActual().MesActivo, "2400");
  EXPECT_EQ(principal.ZbtPrinterCOM1()->property("FechaSesion").toDate(), QDate(2024, 1, 1));
  SesionActual().CentroCostosActivo = 10;
  EXPECT_EQ(principal.LeerCentroCostos(SesionActual(), "01"), 10);
  // The host pointer refers to a local object and must be cleared before that object is destroyed,
  // or later tests would reach a dead window.
  Programa().Anfitrion = nullptr;
}

}  // namespace
