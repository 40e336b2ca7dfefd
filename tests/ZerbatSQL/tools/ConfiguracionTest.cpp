// The configuration backup into the company's backup database and the
// activation of a hidden product, on a scratch company.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "../../support/ListaModal.h"
#include "PruebaMantenimiento.h"
#include "ZerbatSQL/login/dlgAutorizar.h"
#include "ZerbatSQL/sesion/DialogoAutorizacion.h"
#include "ZerbatSQL/tools/CopiaConfiguracion.h"
#include "tests/support/VentanaModal.h"

using zbt::ui::Answer;

namespace {

// Fixture for the configuration backup and the activation of hidden products. SetUp seeds values
// that are awkward to copy or quote: apostrophes, line breaks, semicolons, braces and NULLs. The
// commands work through ed_, while the checks read through sql_, a separate connection that stays
// usable when ed_'s is killed.
class Configuracion : public zbt::test::PruebaMantenimiento {
 protected:
  void SetUp() override {
    PruebaMantenimiento::SetUp();
    // A skip or ASSERT in the base SetUp leaves that function alone and returns here, so without
    // this test the inserts would run with no company prepared.
    if (IsSkipped() || HasFatalFailure()) return;
    // P1 and P'3 are hidden (Activo 0) and P2 is active (-1), so a list of hidden products must
    // hold two rows.
    Preparar({QString::fromUtf8("INSERT INTO menup (CodForm, Titulo, Informacion) VALUES "
                                "('F1', 'Línea', 'uno\\r\\ndos -- ; {X} [X] ''q'''), ('F2', NULL, NULL)"),
              QStringLiteral("INSERT INTO menu (IdItem, CodForm, Titulo, Tipo) VALUES ('M1', 'F1', 'T;1', 'FORM')"),
              QStringLiteral("INSERT INTO permisos_especiales (Codigo, NivelReq, Descripcion) VALUES "
                             "('T_1', 3, 'Con ''comillas''\\r\\ny dos lineas')"),
              QStringLiteral("INSERT INTO productos (IdProd, NomProd, Marca, Referencia, Activo) VALUES "
                             "('P1', 'Clavo ''x''', 'Acme', 'R-1', 0), ('P''3', 'Tuerca\\r\\nfina', 'M', 'R;3', 0), "
                             "('P2', 'Visible', 'M', 'R', -1)")});
  }
  // Source tables in the order the result message follows. menup is copied too, but the message
  // has no line for it.
  static const QStringList& Tablas() {
    static const QStringList t{"menup", "menu", "vistas350", "forms350", "rpts350", "permisos_especiales"};
    return t;
  }
  // The answer is queued before the run because the result box opens inside CopiarConfiguracion.
  // It matches just the start of the text; the whole message is compared afterwards.
  void Copiar(const QDateTime& momento, const QString& resultado) {
    dialogos().answer(Answer::Ok, QStringLiteral("Resultados: "));
    CopiarConfiguracion(ed_, momento);
    EXPECT_EQ(dialogos().prompts().last().text, resultado);
  }
  // Rows read as "P1|0". The apostrophe sorts before the digits, so P'3 comes first.
  QStringList Activos() {
    return sql_->rows(QStringLiteral("SELECT IdProd, Activo FROM productos ORDER BY IdProd"));
  }
  // Empty until the activation command has made its permission row; the T_1 row from SetUp is
  // filtered out.
  QStringList Permiso() {
    return sql_->rows(QStringLiteral("SELECT Codigo, NivelReq, Descripcion, UsuariosPermitidos, Accion, RegistrarEvento "
                                     "FROM permisos_especiales WHERE Codigo = '01_304'"));
  }
};

TEST_F(Configuracion, TheBackupCopiesSixTablesOncePerMinuteAndReportsEachOne) {
  // The 40 seconds matter: 15 more give 09:07:55, the same minute and so the same copy names,
  // while 60 more give 09:08:40 and fresh names.
  const QDateTime momento(QDate(2011, 3, 5), QTime(9, 7, 40));
  Copiar(momento, QStringLiteral("Resultados: \r\nmenu Ok\r\nvistas350 Ok\r\nforms350 Ok\r\nrpts350 Ok\r\n"
                                 "permisos_especiales Ok"));
  QStringList esperadas;
  for (const QString& t : Tablas()) {
    const QString copia = t + QStringLiteral("_2011_03_05_09_07");
    esperadas << copia;
    // Ordering both sides by the first column makes the comparison cover contents, so a lost NULL
    // or an altered quote or line break fails it.
    EXPECT_EQ(sql_->rows(QStringLiteral("SELECT * FROM `") + Respaldo() + QStringLiteral("`.") + copia +
                         QStringLiteral(" ORDER BY 1")),
              sql_->rows(QStringLiteral("SELECT * FROM ") + t + QStringLiteral(" ORDER BY 1")))
        << t.toStdString();
  }
  // Built in table order, with menup first; sorted, menu_2011... precedes menup_2011... because
  // '_' is lower than 'p'.
  esperadas.sort();
  EXPECT_EQ(CopiasEnRespaldo(), esperadas) << CopiasEnRespaldo().join(' ').toStdString();

  // The same minute again: every copy is taken, and menu is not even tried.
  Copiar(momento.addSecs(15), QStringLiteral("Resultados: \r\nvistas350 Falló\r\nforms350 Falló\r\nrpts350 Falló\r\n"
                                             "permisos_especiales Falló"));
  // A definition table the version block names that is missing fails alone;
  // the backup database is reused and earlier copies stay.
  Programa().NombreTablaReportes = QStringLiteral("no existe`x");
  Copiar(momento.addSecs(60), QStringLiteral("Resultados: \r\nmenu Ok\r\nvistas350 Ok\r\nforms350 Ok\r\n"
                                             "no existe`x Falló\r\npermisos_especiales Ok"));
  EXPECT_TRUE(CopiasEnRespaldo().contains(QStringLiteral("menup_2011_03_05_09_07")));
  EXPECT_TRUE(CopiasEnRespaldo().contains(QStringLiteral("menup_2011_03_05_09_08")));

  // A lost connection is reopened and nothing is copied in that run.
  const QStringList copias = CopiasEnRespaldo();
  // Killed from sql_, so ed_ finds out at its next use. If the kill failed, the reconnection
  // question below would never come.
  ASSERT_TRUE(sql_->exec(QStringLiteral("KILL CONNECTION ") + ed_.ConectionID()));
  dialogos().answer(Answer::Yes, QStringLiteral("Ha perdido conexión con el servidor. ¿Desea reconectar?"));
  CopiarConfiguracion(ed_, momento.addSecs(120));
  // 09:09 is a minute without copies, so a copy made in this run would show up as a new name.
  EXPECT_EQ(CopiasEnRespaldo(), copias);

  // Through the menu, at the workstation's clock.
  dialogos().answer(Answer::Ok, QStringLiteral("Resultados: \r\nmenu Ok"));
  Menu("mnuBackUpConfig");
}

TEST_F(Configuracion, AHiddenProductChosenInTheAuthorisationBecomesActive) {
  // A destructor, so the installed dialog is removed even when an ASSERT leaves the test early.
  struct Reponer {
    ~Reponer() { InstalarDialogoAutorizar({}); }
  } reponer;
  InstalarVentanaAutorizar();
  zbt::test::ListaVista lista;
  // Set up before Menu() because the dialog is modal: this code plays the user while the command
  // is still waiting inside that call.
  zbt::test::AlMostrarse<dlgAutorizar> usuario([&](dlgAutorizar& d) {
    {
      // The list opens within the click, so the choice must be armed first. Index 1 is the second
      // row, P'3; what the list showed is taken before eleccion ends with the block.
      auto eleccion = zbt::test::ElegirEnLista(1);
      QTest::mouseClick(d.cmdBuscar[0], Qt::LeftButton);
      lista = eleccion.vista();
    }
    QApplication::setActiveWindow(&d);
    d.txtUserName->setText(QStringLiteral("jefe"));
    d.txtPassword->setText(QStringLiteral("clave"));
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
  });
  dialogos().answer(Answer::Ok, QString::fromUtf8("Se ha activado correctamente el producto con código << P'3 >>"));
  Menu("MnuInvenActProd");
  EXPECT_TRUE(usuario.mostrada());
  ASSERT_TRUE(lista.mostrada);
  QStringList codigos;
  for (const QStringList& f : lista.filas) codigos << f.value(0);
  EXPECT_EQ(codigos, QStringList({"P1", "P'3"}));
  // The second column joins name, brand and reference in capitals: Clavo 'x', Acme and R-1.
  EXPECT_EQ(lista.filas.value(0).value(1), QStringLiteral("CLAVO 'X' MARCA: ACME REF. R-1"));
  EXPECT_TRUE(lista.filas.value(1).value(1).startsWith(QStringLiteral("TUERCA"))) << lista.filas.value(1).value(1).toStdString();
  // P'3 went from 0 to -1 while P1 stayed at 0, so the apostrophe in the code was matched as data.
  EXPECT_EQ(Activos(), QStringList({"P'3|-1", "P1|0", "P2|-1"}));
  EXPECT_EQ(Permiso(), QStringList({"01_304|5|Activar productos Ocultos||ForzarAut|-1"}));
}

TEST_F(Configuracion, ThePermissionIsCreatedOnceAndAnyCodeTypedIsNamed) {
  // No permission row yet: it is made, and a cancelled dialog is a refusal.
  dialogos().type(QString()).answer(Answer::Ok, QStringLiteral("Usted no tiene privilegios suficientes para este procedimiento"));
  Menu("MnuInvenActProd");
  // The row is there although the run was refused, so creating it does not depend on the dialog
  // being accepted.
  EXPECT_EQ(Permiso(), QStringList({"01_304|5|Activar productos Ocultos||ForzarAut|-1"}));
  // An administrator's change stays; the permission still asks a level-4 user.
  Preparar({QStringLiteral("UPDATE permisos_especiales SET NivelReq = 4, Descripcion = 'Editada' WHERE Codigo = '01_304'"),
            QStringLiteral("UPDATE usuarios SET Nivel = 4 WHERE IdUsuario = 'jefe'")});
  // The cases share their data, so P1 stays active in the second. That one types text which,
  // pasted raw into a condition, would match each row; P'3 staying at 0 shows it is treated as a
  // value. The message names it though no product has that code.
  const struct {
    const char* codigo;
    const char* mensaje;
    QStringList activos;
  } casos[] = {
      {"P1", "Se ha activado correctamente el producto con código << P1 >>", {"P'3|0", "P1|-1", "P2|-1"}},
      {"' OR ''='", "Se ha activado correctamente el producto con código << ' OR ''=' >>", {"P'3|0", "P1|-1", "P2|-1"}},
  };
  for (const auto& c : casos) {
    Autoriza({QString::fromUtf8(c.codigo)}, {QStringLiteral("Codigo")});
    dialogos().answer(Answer::Ok, QString::fromUtf8(c.mensaje));
    Menu("MnuInvenActProd");
    EXPECT_EQ(Activos(), c.activos);
  }
  // Level 4 and the edited description survive both activations, so an existing row is not written
  // over.
  EXPECT_EQ(Permiso(), QStringList({"01_304|4|Editada||ForzarAut|-1"}));
}

}  // namespace
