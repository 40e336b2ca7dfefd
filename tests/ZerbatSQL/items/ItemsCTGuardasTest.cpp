// The counter-sales item dialog where it guards the document and itself:
// a purchase line whose cost is posted is not deleted, the customer's credit
// left after this ticket, an older product view that lacks columns, the
// discount limits asked through the real authorisation dialog, and item
// rows found closed (a lost connection included) opened again.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include "Esperar.h"
#include "PruebaItemsCT.h"
#include "ZerbatSQL/login/dlgAutorizar.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

using zbt::ui::Answer;
using zbt::test::Pulsar;
using zbt::test::CancelarDocumento;

namespace {

// Lets one test reopen the same ticket for several cases. A case may delete a line or change its
// columns, so the lines have to be written afresh before the next case or its result would carry
// over.
class ItemsCTGuardas : public PruebaItemsCT {
 protected:
  // The ticket's three lines as the fixture writes them.
  void LineasIniciales() {
    // The delete comes first so that lines left by an earlier case don't clash with the new ones.
    // The doubled quote is SQL escaping: the stored code is O'B{X}--.
    Preparar({"DELETE FROM itemssalidas WHERE DocRelacionado = '01-7'",
              "INSERT INTO itemssalidas (IdSalida, DocRelacionado, Orden, CodProducto, Cant, ValorUnit, DtoDir) VALUES "
              "('01-7-1', '01-7', 1, 'MAR-1', 2, 190, 0), ('01-7-2', '01-7', 2, 'CINTA', 1, 98, 0), "
              "('01-7-3', '01-7', 3, 'O''B{X}--', 3, 9.5, 0)"});
  }
};

// The refusal needs three things together: a document of type CO or FC, an items section that
// names IdEntrada, and a purchase line whose AfectoCosto is not zero. If one is absent, the usual
// question is asked and the line goes.
TEST_F(ItemsCTGuardas, UnaLineaDeCompraConCostoAfectadoNoSeElimina) {
  // An installation whose sale lines name the purchase line they came from.
  Preparar({"ALTER TABLE itemssalidas ADD IdEntrada VARCHAR(30) DEFAULT NULL",
            "INSERT INTO itemsentradas (IdEntrada, DocRelacionado, Orden, CodProducto, Cant, AfectoCosto) VALUES "
            "('E-1', 'C-1', 1, 'MAR-1', 2, -1), ('E-2', 'C-1', 2, 'CINTA', 1, 0)"});
  // This text replaces the seam between the items section and the subtotals, so it has to end with
  // the same two markers. The new field becomes the last entry of the items section.
  const QString campoEntrada = QStringLiteral(
      "Cmp11 = 11 ¬ IdEntrada ¬ Entrada ¬ 1400 ¬ 0 ¬ 0 ¬ NORMAL ¬  ¬  ¬ 0 ¬  ¬ itemssalidas ¬ IdEntrada ¬ Texto ¬ Index ¬ Digitar ¬  ¬  "
      "¬ 0 ¬ 0 ¬  ¬ 0 ¬ 0 ¬ TABSIG ¬ \r\n[FINSECCION]\r\n\r\n[SUBTOTALES]");
  // E-1 has its cost posted, E-2 has not, and E-9 matches no purchase line. The first two rows are
  // refused; each later row takes away one condition and is deleted: the posted cost, the document
  // type, the field in the section, the purchase line itself.
  const struct {
    const char* tipo;
    const char* entrada;  // the purchase line of the ticket's first line
    bool conCampo;        // the items section names IdEntrada
    bool borrada;
  } casos[] = {
      {"CO", "E-1", true, false},  {"FC", "E-1", true, false}, {"CO", "E-2", true, true},
      {"TV", "E-1", true, true},   {"FC", "E-1", false, true}, {"FC", "E-9", true, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.tipo) + " " + c.entrada + (c.conCampo ? " with the field" : " without the field"));
    // Must run before the update below: it inserts the lines with IdEntrada at its NULL default,
    // and a previous case may have deleted 01-7-1, which the update needs.
    LineasIniciales();
    Preparar({QStringLiteral("UPDATE itemssalidas SET IdEntrada = '%1' WHERE IdSalida = '01-7-1'").arg(c.entrada),
              QStringLiteral("UPDATE documentossalida SET TipoDocumento = '%1'").arg(c.tipo)});
    // The document query has to filter on the case's own type, or it would not find the ticket
    // just retyped. IdEntrada is selected in every case, so the case without the field shows that
    // the section's entry decides, not the column in the rows.
    QList<std::pair<QString, QString>> cambios{
        {"WHERE TipoDocumento = 'TV'", QStringLiteral("WHERE TipoDocumento = '%1'").arg(c.tipo)},
        {"(1 - i.DtoDir) VrTotal FROM", "(1 - i.DtoDir) VrTotal, i.IdEntrada FROM"}};
    if (c.conCampo) cambios.append({"[FINSECCION]\r\n\r\n[SUBTOTALES]", campoEntrada});
    auto v = Abrir(cambios);
    ASSERT_TRUE(v);
    Items(*v, [&](FrmItemsCT& d) {
      EXPECT_EQ(d.TipDoc, c.tipo);
      EXPECT_EQ(d.txtCodigo->text(), "MAR-1");
      // The answer is queued before the button is pressed because the box blocks until it is
      // answered. The expected text also tells the question apart from the refusal.
      if (c.borrada)
        dialogos().answer(Answer::Yes, "Esta seguro que desea eliminar el Item seleccionado");
      else
        dialogos().answer(Answer::Ok, "Este Item ya Afectó Costo. No se puede Eliminar en este momento");
      Pulsar(d.cmdBD[9]);
      // An answer still waiting would mean that the box never came up.
      EXPECT_FALSE(dialogos().pending());
      EXPECT_EQ(Filas(), c.borrada ? "01-7-2,01-7-3" : "01-7-1,01-7-2,01-7-3");
      // After a delete the dialog stays in the same place, now held by the row that followed:
      // CINTA, first of two.
      EXPECT_EQ(d.txtCodigo->text(), c.borrada ? "CINTA" : "MAR-1");
      EXPECT_EQ(d.Panel(1), c.borrada ? "1 / 2" : "1 / 3");
    });
    CancelarDocumento(*v);
  }
}

// The credit shown is the limit less the ticket being edited, so the user sees what is left once
// this ticket counts.
TEST_F(ItemsCTGuardas, ElCupoDisponibleDescuentaElDocumento) {
  // A credit ticket of one line: 100 plus 20 % IVA = 120.
  Preparar({"DELETE FROM itemssalidas WHERE IdSalida <> '01-7-1'",
            "UPDATE itemssalidas SET Cant = 1, ValorUnit = 100, IVA = 0.2 WHERE IdSalida = '01-7-1'",
            "UPDATE documentossalida SET FormaPago = 2, Fecha = CURDATE()",
            "INSERT INTO documentos (IdDocumento, TipoComp, Numero, Tabla) VALUES ('01-7', 'TV', '7', 'documentossalida')"});
  // The ticket is worth 120. With the limit of 500, 500 - 120 = 380; with 200 authorised, 200 -
  // 120 = 80, the 500 being set aside. With ControlCupo at 0 the label shows zero, not 500 and not
  // a negative amount.
  const struct {
    const char* caso;
    int controlCupo;
    const char* autorizado;  // "" none
    const char* disp;
  } casos[] = {
      {"a limit of 500", -1, "", "$ 380.00"},
      {"a value authorised for this ticket goes first", -1, "200", "$ 80.00"},
      {"a plan that controls nothing gives nothing", 0, "", "$ 0.00"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // Clearing the authorisations keeps the 200 of the second case from reaching the third.
    Preparar({"UPDATE clientes SET Cartera = -1, CodPlan = 'P01', Cupo = 500 WHERE IdCliente = '800100200E'",
              QStringLiteral("UPDATE planescartera SET ControlCupo = %1, RequiereAut = 0 WHERE IdPlan = 'P01'").arg(c.controlCupo),
              "DELETE FROM documentossal_aut"});
    if (*c.autorizado)
      Preparar({QStringLiteral("INSERT INTO documentossal_aut (IdDoc, FormaPago, ValorAut) VALUES ('01-7', 2, %1)").arg(c.autorizado)});
    auto v = Abrir();
    ASSERT_TRUE(v);
    Items(*v, [&](FrmItemsCT& d) {
      EXPECT_EQ(d.lblPlan->text(), "P01");
      EXPECT_EQ(d.lblDisp->text(), c.disp) << "as loaded";
      // The stock refresh after a move says the same.
      Pulsar(d.cmdBD[3]);
      // 1 × 100 × (1 + 0.2), the amount taken off the credit in the cases above.
      EXPECT_EQ(d.txtST0->text(), "$ 120.00");
      EXPECT_EQ(d.lblDisp->text(), c.disp) << "after a move";
    });
    CancelarDocumento(*v);
  }
}

TEST_F(ItemsCTGuardas, UnaVistaAntiguaSinColumnasAvisaUnaVezPorColumna) {
  Preparar({"CREATE TABLE vistas35 (Titulo VARCHAR(60) PRIMARY KEY, vista TEXT)"});
  // Five columns are optional, and each missing one brings a box. A missing column leaves its
  // value at zero or false, except ManejaExistencias, which counts as true. The last row gives it
  // as 0 to show that a column present overrides that default.
  const struct {
    const char* columnas;  // the optional columns the view has
    int avisos;
    double iva;
    bool remate;
    double exisLoc, exisGlo;
    bool manejaExistencias;
  } casos[] = {
      {"", 5, 0, false, 0, 0, true},
      {", 0.19 PorIVA, -1 Remate, 4 ExisLocal, 9 ExisGlobal", 1, 0.19, true, 4, 9, true},
      {", -1 Remate, 4 ExisLocal, 9 ExisGlobal, 0 ManejaExistencias", 1, 0, true, 4, 9, false},
  };
  int n = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.columnas);
    // Each case its own view: the program keeps a view once read.
    const QString id = QStringLiteral("VIEJA_%1").arg(++n);
    // The case's columns are spliced in right after PrecioVenta, so each text starts with its own
    // comma and the empty one leaves a valid statement.
    const QString definicion = QStringLiteral(
                                   "[GENERAL]\r\nParametros = CODIGO\r\nSeparadorPar = {\r\n[FINSECCION]\r\n[STRSQL]\r\n"
                                   "SELECT p.IdProd Codigo, p.NomProd NombreProd, p.Origen, 0 CostoVal, pb.PrecioVenta01 PrecioVenta%1 "
                                   "FROM productos p LEFT JOIN preciob pb ON pb.CodProducto = p.IdProd WHERE p.IdProd = {CODIGO}\r\n"
                                   "[FINSECCION]\r\n")
                                   .arg(QString::fromUtf8(c.columnas));
    // The two-argument arg() fills both places in one pass, so a percent mark inside the
    // definition is not taken for a placeholder. Doubling the quotes keeps the definition a valid
    // SQL literal.
    Preparar({QStringLiteral("INSERT INTO vistas35 VALUES ('%1', '%2')").arg(id, QString(definicion).replace("'", "''"))});
    // The dialog looks its starting line up as it loads: the boxes come then too.
    for (int i = 0; i < c.avisos; ++i) dialogos().answer(Answer::Ok, "Se recomienda obtener Actualizacioes Automáticas");
    auto v = Abrir({{"Llave                     = IdSalida\r\nInterfaceItems",
                     QStringLiteral("Llave                     = IdSalida\r\nVistaVal = %1\r\nInterfaceItems").arg(id)}});
    ASSERT_TRUE(v);
    Items(*v, [&](FrmItemsCT& d) {
      // The boxes of the load must be used up before more are queued, or the two lookups could not
      // be told apart.
      EXPECT_FALSE(dialogos().pending());
      // The warnings are repeated on a second lookup: with no optional column that makes five at
      // load and five here.
      for (int i = 0; i < c.avisos; ++i) dialogos().answer(Answer::Ok, "Se recomienda obtener Actualizacioes Automáticas");
      ASSERT_TRUE(d.EstaEnLista("CINTA", ""));
      EXPECT_FALSE(dialogos().pending());
      EXPECT_EQ(d.lblProducto->text(), "CINTA AISLANTE");
      // PrecioVenta01 of the product, as the view selects it, which shows that the lookup went
      // through this view.
      EXPECT_EQ(d.PrecioLis, zbt::vb::Currency::fromString("120"));
      EXPECT_DOUBLE_EQ(d.IVA, c.iva);
      EXPECT_EQ(d.REMATE, c.remate);
      EXPECT_DOUBLE_EQ(d.ExisLoc, c.exisLoc);
      EXPECT_DOUBLE_EQ(d.ExisGlo, c.exisGlo);
      EXPECT_EQ(d.ManejaExistencia, c.manejaExistencias);
      EXPECT_EQ(d.Panel(3), QStringLiteral("Exis. Glob: %1").arg(c.exisGlo, 0, 'f', 2));
    });
    CancelarDocumento(*v);
  }
}

TEST_F(ItemsCTGuardas, LosLimitesDeDescuentoPorElDialogoDeAutorizacion) {
  // Typed values are percentages and the limits are fractions: 30 becomes 0.3. With one shared row
  // the value goes to both origins, so 150 is refused twice; with separate rows 20 is taken as 0.2
  // while the imported limit stays as loaded. AplicaDtoTipoCliente is turned off in the separate
  // case alone.
  const struct {
    const char* caso;
    bool distinguir;
    int nivelExigido;  // the permission's row for the limits; 0 none (level 5, the manager's)
    QStringList filas;
    QStringList tecleado;  // "" : the dialog is cancelled
    QStringList avisos;
    double maxDN, maxDI;  // -1: as loaded
    bool aplicaDto;
  } casos[] = {
      {"one limit for both origins", false, 5, {"Max. Dto."}, {"30"}, {}, 0.3, 0.3, true},
      {"a limit of four decimals of a percentage, on every digit", false, 5, {"Max. Dto."}, {"33.3333"}, {}, 0.333333, 0.333333, true},
      {"above 100 % is refused for both origins",
       false,
       5,
       {"Max. Dto."},
       {"150"},
       {"Mercancia Nacional.\r\nValor digitado << 150% >>", "Mercancia Importada.\r\nValor digitado << 150% >>"},
       -1,
       -1,
       true},
      {"national and imported apart",
       true,
       5,
       {"Max. Dto. Nal", "Max. Dto. Imp"},
       {"20", "150"},
       {"Mercancia Importada.\r\nValor digitado << 150% >>"},
       0.2,
       -1,
       false},
      {"a permission above the manager's, nobody signs", false, 9, {"Max. Dto."}, {""}, {"No tiene privilegios suficientes"}, -1, -1, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Preparar({"DELETE FROM permisos_especiales WHERE Codigo = '03_001'"});
    if (c.nivelExigido)
      Preparar({QStringLiteral("INSERT INTO permisos_especiales (Codigo, NivelReq, Descripcion, UsuariosPermitidos, Accion, "
                               "RegistrarEvento) VALUES ('03_001', %1, 'Limites de descuento', '', 'Solicitar', -1)")
                    .arg(c.nivelExigido)});
    auto v = Abrir();
    ASSERT_TRUE(v);
    Items(*v, [&](FrmItemsCT& d) {
      // Set before the double click, since it decides whether the authorisation dialog shows one
      // row or two.
      d.DISTINGUIR_NAL_IMP = c.distinguir;
      // Kept from before the dialog opens, to compare with when a value is refused or the dialog
      // is cancelled.
      const zbt::vb::Decimal dn = d.MaxDN, di = d.MaxDI;
      EXPECT_TRUE(d.AplicaDtoTipoCliente);
      QStringList filas;
      bool pidioFirma = false;
      // Registered before the double click, which does not return while the authorisation dialog
      // is up. What it sees is stored in outer variables and checked once that dialog has gone.
      zbt::test::AlMostrarse<dlgAutorizar> autoriza([&](dlgAutorizar& a) {
        for (QLabel* l : a.Etiqueta) filas << l->text().trimmed();
        // Read as the dialog appears: a login not yet granted means that someone with a higher
        // level has to sign.
        pidioFirma = !a.LoginSucceeded;
        // Focus and the Tab key below need an active window.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&a, zbt::test::kEsperaMs));
        if (c.tecleado.value(0).isEmpty()) {
          QTest::mouseClick(a.cmdCancel, Qt::LeftButton);
          return;
        }
        // Bounded by both lists, so a wrong number of boxes fails in the later comparison of
        // labels instead of reading past the end.
        for (int i = 0; i < a.TxtValor.size() && i < c.tecleado.size(); ++i) {
          a.TxtValor[i]->setFocus();
          a.TxtValor[i]->setText(c.tecleado[i]);
          // Tab moves the focus out of the box, as a user would, so whatever runs on leaving it
          // has run before OK.
          QTest::keyClick(a.TxtValor[i], Qt::Key_Tab);
        }
        QTest::mouseClick(a.cmdOK, Qt::LeftButton);
      });
      for (const QString& aviso : c.avisos) dialogos().answer(Answer::Ok, aviso);
      QTest::mouseDClick(d.BarraEstado, Qt::LeftButton, {}, QPoint(5, 5));
      EXPECT_TRUE(autoriza.mostrada());
      EXPECT_FALSE(dialogos().pending());
      EXPECT_EQ(filas, c.filas);
      // The session's level 5 is enough for a permission of level 5; level 9 asks for a signature.
      EXPECT_EQ(pidioFirma, c.nivelExigido > 5);
      EXPECT_EQ(d.MaxDN, c.maxDN < 0 ? dn : zbt::vb::Decimal::fromDouble(c.maxDN));
      EXPECT_EQ(d.MaxDI, c.maxDI < 0 ? di : zbt::vb::Decimal::fromDouble(c.maxDI));
      EXPECT_EQ(d.AplicaDtoTipoCliente, c.aplicaDto);
      // The limits hold for this opening only: nothing is written.
      EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM parametros WHERE Variable IN ('MaxDesNal', 'MaxDesImp') AND Valor IN ('0.3', '0.2')"),
                "0");
    });
    CancelarDocumento(*v);
  }
}

TEST_F(ItemsCTGuardas, LasFilasCerradasSeAbrenOtraVezDosVeces) {
  auto v = Abrir();
  ASSERT_TRUE(v);
  // The window's own connection, whose id is needed to kill it later. The test's SQL runs on
  // another one and survives.
  zbt::ado::ZbtADO* ed = v->Botones->EntornoDatos();
  ASSERT_TRUE(ed);
  Items(*v, [&](FrmItemsCT& d) {
    // Closed behind the dialog's back: opened again from its statement and
    // the command goes on.
    d.RsPrimary->close();
    // The move goes from row 1 to row 2, so the reopening keeps the place and doesn't start over.
    Pulsar(d.cmdBD[2]);
    EXPECT_TRUE(d.RsPrimary->isOpen());
    EXPECT_EQ(d.txtCodigo->text(), "CINTA");
    EXPECT_EQ(d.Panel(1), "2 / 3");
    // The same with the connection lost: the reopening connects again.
    d.RsPrimary->close();
    // Killed from the test's connection, after the rows are closed, so the next command finds both
    // the rows and the connection gone.
    ASSERT_TRUE(sql_->exec(QStringLiteral("KILL ") + ed->ConectionID()));
    Pulsar(d.cmdBD[3]);
    EXPECT_TRUE(d.RsPrimary->isOpen());
    EXPECT_EQ(d.txtCodigo->text(), "O'B{X}--");
    EXPECT_EQ(d.Panel(1), "3 / 3");
    // Both silent reopenings were counted; the next failure goes to the user.
    EXPECT_EQ(d.ContErrores, 2);
    // A third time the error box decides; Abort leaves the dialog as it was.
    d.RsPrimary->close();
    // Error 3704 is ADO's for an operation on a closed object.
    dialogos().answer(Answer::Abort, "Ocurrio el error 3704");
    Pulsar(d.cmdBD[0]);
    EXPECT_FALSE(dialogos().pending());
    EXPECT_EQ(d.txtCodigo->text(), "O'B{X}--");
    EXPECT_EQ(d.Panel(1), "0 / 0") << "no rows to place";
    EXPECT_TRUE(d.isVisible());
  });
  // The window binds its rows again once the dialog is gone.
  CancelarDocumento(*v);
  // Reopening and aborting left the ticket's lines as they were.
  EXPECT_EQ(Filas(), "01-7-1,01-7-2,01-7-3");
}

}  // namespace
