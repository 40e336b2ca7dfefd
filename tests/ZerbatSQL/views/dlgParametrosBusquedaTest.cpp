// Filling a row of the parameter dialog without typing: the lookup button's
// pick list by origin, the scale on F4 (played on a socat pty pair) and the
// calculator on F9.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "../scripts/SesionPrueba.h"
#include "DialogoModal.h"
#include "ListaModal.h"
#include "ParPty.h"
#include "ParametrosGuionados.h"
#include "ZerbatSQL/shell/VentanaProvisional.h"
#include "ZerbatSQL/views/dlgParametros.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/settings/UserSettings.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/WindowFactory.h"

namespace {

using zbt::basic::ZbtParametros;
using zbt::test::EnDialogoParametros;

// Runs the real parameter window against a test database. SetUp installs the window and collects
// the status texts of panel 1 in estado_. Each test fills a ZbtParametros and passes mostrar an
// action that plays on the open window; mostrar then presses OK, and the test reads the accepted
// values back from the collection. Whatever a key press or click will open, such as a pick list or
// a typed answer, has to be armed before that press.
class BusquedaParametros : public zbt::test::SesionConBase {
 protected:
  void SetUp() override {
    SesionConBase::SetUp();
    // A skip or fatal failure in the base SetUp returns from that function alone, so it is asked
    // here before anything is built on the session.
    if (IsSkipped() || HasFatalFailure()) return;
    InstalarVentanaParametros();
    // The sink holds this, so TearDown has to clear it before the fixture goes away.
    zbt::ui::setStatusSink([this](const QString& t, int panel) {
      if (panel == 1) estado_ << t;
    });
  }
  void TearDown() override {
    zbt::ui::setStatusSink({});
    zbt::test::InstalarParametrosPorEntradas();
    SesionConBase::TearDown();
  }
  // Shows one row (after a check box that takes the first focus) and runs the action on it.
  bool mostrar(ZbtParametros& p, const std::function<void(dlgParametros&)>& accion, int limiteMs = 2000) {
    // Set up before Show, because the action runs while Show is still on the stack; by the time
    // Show returns the window has been closed by the OK click.
    EnDialogoParametros en([&](dlgParametros& d) {
      accion(d);
      QTest::mouseClick(d.OKButton(), Qt::LeftButton);
    });
    dlgParametros dlg;
    dlg.Parametros = &p;
    // The limit is static and shared by every dialog, so it is put back to 2000 after Show;
    // otherwise the 400 ms of one test would carry over to the next.
    dlgParametros::LimiteBasculaMs = limiteMs;
    dlg.Show();
    dlgParametros::LimiteBasculaMs = 2000;
    EXPECT_TRUE(en.mostrado());
    return dlg.Ok;
  }
  QStringList estado_;
};

TEST_F(BusquedaParametros, EachOriginReturnsItsFirstColumnAndAQuoteInTheFilterFindsItsRows) {
  Preparar({"DELETE FROM terceros", "DELETE FROM productos",
            "INSERT INTO terceros (IdTercero, Nombre, Apellido, TipoTercero) VALUES ('101', 'D''Artagnan', 'Gascuña', 1), "
            "('102', 'Ana', 'Zapata', 2), ('103', 'Beto', 'D''Artagnan', 1)",
            "INSERT INTO productos (IdProd, NomProd, Marca, Referencia) VALUES ('P1', 'Tubo 100% cobre', 'ACME', 'X'), "
            "('P2', 'Tubo 1000', 'ACME', 'Y'), ('P3', 'Codo_1', 'ACME', 'Z')",
            "UPDATE subcuentas SET ManejaSaldosIniciales = 1"});
  // The expected codes are read from the database itself, and a query without a row becomes an
  // empty text.
  const QString cxc = sql_->scalar("SELECT Codigo FROM 06cuentas WHERE ManejaSaldosIniciales AND Codigo LIKE '1%'").value_or("");
  const QString cxp = sql_->scalar("SELECT Codigo FROM 06cuentas WHERE ManejaSaldosIniciales AND Codigo LIKE '2%'").value_or("");
  const QString cuenta11 = sql_->scalar("SELECT Codigo FROM 06cuentas WHERE Codigo LIKE '11%' ORDER BY Codigo").value_or("");
  const QString puesto = sql_->scalar("SELECT * FROM puestos").value_or("");
  // cxp and puesto are not asserted: when they are empty, the loop below expects that no list
  // opens.
  ASSERT_FALSE(cxc.isEmpty());
  ASSERT_FALSE(cuenta11.isEmpty());
  struct Caso {
    const char* origen;
    const char* tipo;
    const char* filtro;  // what the row holds when the button is pressed
    QString devuelto;
    int filas;  // rows the list offers (-1: not counted)
  };
  // The text filters are literal. "d'art" finds 101 by its name and 103 by its surname, so two
  // rows. "100%" finds P1 alone, though as a pattern it would also match "Tubo 1000"; "o_" finds
  // just "Codo_1", though as a pattern it would match "Tubo" followed by a blank.
  const Caso casos[] = {
      {"TERCEROS", "TEXTO", "d'art", "103", 2},  // "Beto D'Artagnan" sorts before "D'Artagnan Gascuña"
      {"terceros", "NUMERO", "7", "102", 3},     // a number filters nothing
      {"PRODUCTOS", "TEXTOSL", "100%", "P1", 1},
      {"Productos", "TEXTOML", "o_", "P3", 1},
      {"06CUENTAS", "TEXTO", "11", cuenta11, -1},
      {"EscogerCtaCxC", "TEXTO", "zzz", cxc, -1},
      {"ESCOGERCTACXP", "TEXTO", "", cxp, -1},
      {"puestos", "TEXTO", "", puesto, -1},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.origen);
    ZbtParametros p;
    p.Add("Marca", "LOGICO");
    p.Add("Valor", c.tipo, {}, QString::fromUtf8(c.filtro), QString::fromUtf8(c.origen));
    // Declared outside the action because the list is armed inside it but examined after the
    // dialog has closed.
    std::optional<zbt::test::EnLista> lista;
    ASSERT_TRUE(mostrar(p, [&](dlgParametros& d) {
      // A failed ASSERT leaves just this lambda, so mostrar still clicks OK and the dialog does
      // not stay open.
      ASSERT_TRUE(d.cmdBuscar(1));
      EXPECT_TRUE(d.cmdBuscar(1)->isVisible());
      // Armed before the click, since the click opens the list and the choice of row 0 must
      // already be waiting.
      lista.emplace(zbt::test::ElegirEnLista(0));
      QTest::mouseClick(d.cmdBuscar(1), Qt::LeftButton);
    }));
    if (c.devuelto.isEmpty()) {
      EXPECT_FALSE(lista->vista().mostrada);
      continue;
    }
    ASSERT_TRUE(lista->vista().mostrada);
    if (c.filas >= 0) EXPECT_EQ(lista->vista().filas.size(), c.filas) << lista->vista().sql.toStdString();
    EXPECT_EQ(p.Item("Valor").Valor().toString(), c.devuelto);
  }
}

TEST_F(BusquedaParametros, ALockedRowAnOriginThatIsNoNameAndAnEmptyChoiceChangeNothing) {
  Preparar({"INSERT INTO terceros (IdTercero, Nombre, Apellido) VALUES ('T1', 'Ana', 'Zapata')",
            "CREATE TABLE vacios (Codigo varchar(5), Nombre varchar(10))", "INSERT INTO vacios VALUES ('', 'nada')"});
  // Taken before the dialog opens, to show at the end that the statement hidden in the origin of
  // "Raro" did not run.
  const QString terceros = sql_->scalar("SELECT COUNT(*) FROM terceros").value_or("");
  ZbtParametros p;
  p.Add("Fijo", "TEXTO", {}, "zapata", "TERCEROS", {}, true);
  p.Add("Raro", "TEXTO", {}, "x", "terceros; DROP TABLE terceros");
  p.Add("Vacio", "TEXTO", {}, "v", "vacios");
  std::optional<zbt::test::EnLista> fijo, raro, vacio;
  ASSERT_TRUE(mostrar(p, [&](dlgParametros& d) {
    fijo.emplace(zbt::test::ElegirEnLista(0));
    QTest::mouseClick(d.cmdBuscar(0), Qt::LeftButton);
    raro.emplace(zbt::test::ElegirEnLista(0));
    QTest::mouseClick(d.cmdBuscar(1), Qt::LeftButton);
    EXPECT_FALSE(raro->vista().mostrada);
    // No list opened for this choice, so it is dropped before the next one is armed and cannot be
    // the one that meets the list of row 2.
    raro.reset();
    vacio.emplace(zbt::test::ElegirEnLista(0));
    QTest::mouseClick(d.cmdBuscar(2), Qt::LeftButton);
  }));
  // The locked row does open its list; it is the chosen value that is not written, so "zapata"
  // stays.
  EXPECT_TRUE(fijo->vista().mostrada);
  EXPECT_TRUE(vacio->vista().mostrada);
  EXPECT_EQ(p.Item("Fijo").Valor().toString(), "zapata");
  EXPECT_EQ(p.Item("Raro").Valor().toString(), "x");
  // The chosen row has an empty first column, and an empty result leaves the "v" that was there.
  EXPECT_EQ(p.Item("Vacio").Valor().toString(), "v");
  EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM terceros").value_or(""), terceros);
}

TEST_F(BusquedaParametros, F4ReadsTheFirstCompleteFrameOfTheScale) {
  zbt::test::ParPty par;
  ASSERT_TRUE(par.listo());
  // The dialog finds the scale through this setting, so COM1 has to name the pty's program end
  // before F4 is pressed.
  zbt::settings::SaveSetting("ZerbatSQL", "Puertos", "COM1", par.programa());
  struct Caso {
    const char* tipo;
    bool bloqueado;
    QByteArray envio;
    const char* esperado;
  };
  // A weight counts once a second WTST01 closes it. In the first case the leading "xx" is skipped
  // and 0012.50kg, between the two markers, gives 12.5; the later 13.00 is not taken. The second
  // keeps its sign past the padding blanks, and the locked row keeps its initial 7.
  const Caso casos[] = {
      {"NUMERO", false, "xxWTST01 0012.50kg\rWTST01 0013.00kg\r", "12.5"},
      {"TEXTO", false, "WTST01  -3.25kg\rWTST01  -3.25kg\r", "-3.25"},
      {"NUMERO", true, "WTST01 0012.50kg\rWTST01 0013.00kg\r", "7"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tipo);
    ZbtParametros p;
    p.Add("Peso", c.tipo, {}, 7, {}, {}, c.bloqueado);
    ASSERT_TRUE(mostrar(p, [&](dlgParametros& d) {
      // The scale sends once the events next turn: inside the reading, whose
      // loop turns them with the port open; for a locked row, which reads
      // nothing, right after the key.
      QTimer::singleShot(0, [&] { par.enviar(c.envio); });
      d.txtCampo(0)->setFocus();
      QTest::keyClick(d.txtCampo(0), Qt::Key_F4);
      // For the locked row this runs the pending singleShot here, inside the action, while the
      // window is still open.
      QCoreApplication::processEvents();
    }));
    EXPECT_EQ(p.Item("Peso").Valor().toString(), c.esperado);
  }
}

TEST_F(BusquedaParametros, AStreamWithoutASecondMarkerEndsWithinTheLimitAndAMissingScaleIsSaid) {
  zbt::test::ParPty par;
  ASSERT_TRUE(par.listo());
  zbt::settings::SaveSetting("ZerbatSQL", "Puertos", "COM1", par.programa());
  ZbtParametros p;
  p.Add("Peso", "NUMERO", {}, 7);
  // The scale never stops sending, so the reading ends only by its limit.
  ASSERT_TRUE(mostrar(
      p,
      [&](dlgParametros& d) {
        // Local to the action, so the sending stops as soon as the key press returns.
        QTimer envio;
        par.enviar("WTST01 0012.50kg\r");
        // Repeated, these pieces read "WTS0099.99 WTS", which never completes a second WTST01, so
        // the first weight stays open until the 400 ms run out.
        QObject::connect(&envio, &QTimer::timeout, [&] { par.enviar("0099.99 WTS"); });
        envio.start(20);
        QTest::keyClick(d.txtCampo(0), Qt::Key_F4);
      },
      400));
  EXPECT_EQ(p.Item("Peso").Valor().toString(), "7");

  // A path that does not exist makes the port impossible to open, which is reported on panel 1
  // instead of changing the value.
  zbt::settings::SaveSetting("ZerbatSQL", "Puertos", "COM1", carpeta_.filePath("no-existe"));
  ASSERT_TRUE(mostrar(p, [&](dlgParametros& d) { QTest::keyClick(d.txtCampo(0), Qt::Key_F4); }));
  EXPECT_EQ(estado_.last(), "No hay una pesa electrónica configurada");
  EXPECT_EQ(p.Item("Peso").Valor().toString(), "7");
}

TEST_F(BusquedaParametros, F9OpensTheCalculatorOnTheRow) {
  RegistrarVentanasProvisionales();
  ZbtParametros p;
  p.Add("Total", "NUMERO", "Currency", 10);
  p.Add("Fijo", "NUMERO", {}, 3, {}, {}, true);
  // Queued before the window opens, because the F9 press asks for the value at once.
  dialogos().type("1234.5", "Valor:");
  ASSERT_TRUE(mostrar(p, [&](dlgParametros& d) {
    QTest::keyClick(d.txtCampo(0), Qt::Key_F9);
    EXPECT_EQ(d.txtCampo(0)->text(), "1234.5");
    EXPECT_EQ(estado_.last(), "Evento KeyDown 1234.5");
    // Leaving the row applies its Currency format: 1234.5 becomes "$ 1,234.50", while the value
    // for a statement stays 1234.5.
    QTest::keyClick(d.txtCampo(0), Qt::Key_Tab);
    EXPECT_EQ(d.txtCampo(0)->text(), "$ 1,234.50");
    QTest::keyClick(d.txtCampo(1), Qt::Key_F9);  // a locked row opens nothing
  }));
  EXPECT_EQ(zbt::basic::valorSQL(p.Item("Total")), "1234.5");
  EXPECT_EQ(p.Item("Fijo").Valor().toDouble(), 3);

  dialogos().type("");  // cancelled: nothing changes
  ASSERT_TRUE(mostrar(p, [&](dlgParametros& d) { QTest::keyClick(d.txtCampo(0), Qt::Key_F9); }));
  EXPECT_EQ(zbt::basic::valorSQL(p.Item("Total")), "1234.5");
}

}  // namespace
