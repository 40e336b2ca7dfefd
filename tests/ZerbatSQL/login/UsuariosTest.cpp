// The users window through its buttons, offscreen, on the demo company:
// one transaction per edit on the window's own connection, the password and
// name rules, the server accounts of levels 4 and 5, deleting with and
// without the server account, and a connection lost before "Guardar".
#include <gtest/gtest.h>

#include <QDir>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "ListaModal.h"
#include "PruebaIngreso.h"
#include "PruebaUsuarios.h"
#include "ScriptedDialogs.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/shell/Principal.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtModulo/cModulo.h"

using namespace zbt::test;
using zbt::ui::Answer;

TEST_F(PruebaUsuarios, CrearEditarCopiarYCancelarEnUnaTransaccionPorEdicion) {
  Preparar({QStringLiteral("INSERT INTO privilegios (CodUser, CodForm, Ver, PriInsertar, Filtro) VALUES ('CAJERO', 'C0420', -1, -1, "
                           "'''FV'', ''R;--{X}''')")});
  Abrir(QStringLiteral("GERENTE"), 5);
  // Users below the session's level and the session's own user, shown first.
  const QStringList lista = Codigos(ventana_->LstUsuarios());
  for (const char* u : {"GERENTE", "CONTADOR", "SUPERVISOR", "CAJERO", "VENDEDOR", "AUXILIAR"})
    EXPECT_TRUE(lista.contains(QLatin1String(u))) << u;
  EXPECT_FALSE(lista.contains(QStringLiteral("root")));
  EXPECT_FALSE(lista.contains(QStringLiteral("Admin")));
  EXPECT_EQ(ventana_->TxtUser(0)->text(), QStringLiteral("GERENTE"));
  if (const QString capturas = qEnvironmentVariable("ZBT_CAPTURAS"); !capturas.isEmpty()) {
    QDir().mkpath(capturas);
    ventana_->grab().save(QDir(capturas).filePath(QStringLiteral("usuarios.png")));
  }

  // A new user whose texts carry quotes and the system's own markers.
  const QString nombre = Nombre("O'N;--");
  const QString clave = QStringLiteral("Cl'a\\ve;--[X]");
  Click(1);
  Llenar({{0, nombre}, {1, clave}, {2, clave}, {3, QStringLiteral("Ana 'María' {X} [Y]")}, {5, QStringLiteral("VENTAS")},
          {6, QStringLiteral("0")}, {7, QString()}, {8, QStringLiteral("a'b@x.co")}});
  QTest::keyClicks(ventana_->TxtUser(4), QStringLiteral("2"));
  EXPECT_EQ(ventana_->TxtUser(4)->text(), QStringLiteral("2"));
  // The cash box from its pick list: the code in the box, the row's second column as its tip.
  auto caja = ElegirEnLista(1);
  QTest::mouseClick(ventana_->BuscarCaja(), Qt::LeftButton);
  ASSERT_TRUE(caja.vista().mostrada);
  EXPECT_EQ(ventana_->TxtUser(7)->text(), caja.vista().filas.value(1).value(0));
  EXPECT_EQ(ventana_->TxtUser(7)->toolTip(), caja.vista().filas.value(1).value(1));
  Click(2);
  const QString donde = QStringLiteral(" FROM usuarios WHERE IdUsuario = ") + Literal(nombre);
  EXPECT_EQ(sql_->rows(QStringLiteral("SELECT Nombre, Nivel, GrupoUser, Caja IS NULL, Email, Password = PASSWORD(%1)").arg(Literal(clave)) + donde)
                .join("\n"),
            QStringLiteral("Ana 'María' {X} [Y]|2|VENTAS|0|a'b@x.co|1"));
  EXPECT_EQ(Uno(QStringLiteral("SELECT Caja") + donde), ventana_->TxtUser(7)->text());
  EXPECT_FALSE(ventana_->NuevoUsuario());
  EXPECT_EQ(ventana_->TxtUser(0)->text(), nombre);
  EXPECT_TRUE(SinTransaccionAbierta(*sql_, ventana_->EntornoUsuarios()));

  // Edited without touching the password: the stored digest stays.
  const QString digesto = Uno(QStringLiteral("SELECT Password") + donde);
  Click(0);
  Llenar({{3, QStringLiteral("Otro Nombre")}, {7, QStringLiteral("255")}});
  Click(2);
  EXPECT_EQ(Uno(QStringLiteral("SELECT CONCAT(Nombre, '|', Password, '|', IFNULL(Caja, 'NULL'))") + donde),
            QStringLiteral("Otro Nombre|") + digesto + QStringLiteral("|NULL"));

  // Privileges copied from another user, inside the edit's transaction.
  Click(0);
  auto elegir = ElegirEnLista(1);  // AUXILIAR, CAJERO, VENDEDOR: level 2 at most
  dialogos().choose(0, QStringLiteral("del Usuario [CAJERO] al Usuario [") + nombre).answer(Answer::Ok, QStringLiteral("Proceso terminado"));
  Click(5);
  EXPECT_TRUE(elegir.vista().mostrada);
  const QString privilegios = QStringLiteral("SELECT CodForm, Ver, PriInsertar, Filtro FROM privilegios WHERE CodUser = %1 ORDER BY CodForm");
  EXPECT_TRUE(sql_->rows(privilegios.arg(Literal(nombre))).isEmpty()) << "seen before the commit";
  Click(2);
  const QStringList deCajero = sql_->rows(privilegios.arg(QStringLiteral("'CAJERO'")));
  EXPECT_EQ(sql_->rows(privilegios.arg(Literal(nombre))), deCajero);
  // The copy holds the two credit forms the next steps work on.
  const QStringList copiados = sql_->rows(QStringLiteral("SELECT CodForm FROM privilegios WHERE CodUser = %1 AND "
                                                         "MID(CodForm, 2, 2) = '04' AND CodForm LIKE 'C%' ORDER BY CodForm")
                                              .arg(Literal(nombre)));
  EXPECT_EQ(copiados, (QStringList{QStringLiteral("C0405"), QStringLiteral("C0420")}));

  // "Cancelar" takes back a form dragged out of the granted list.
  Click(0);
  ventana_->SstUsuarios()->setCurrentIndex(1);
  ClickEn(ventana_->LstModulos(), QStringLiteral("Cartera"));
  EXPECT_EQ(Codigos(ventana_->LstPrivAsig()), (QStringList{QStringLiteral("C0405"), QStringLiteral("C0420")}));
  Arrastrar(ventana_->LstPrivAsig(), QStringLiteral("C0405"), ventana_->LstprivDisp());
  EXPECT_EQ(Codigos(ventana_->LstPrivAsig()), QStringList{QStringLiteral("C0420")});
  EXPECT_EQ(ventana_->EntornoUsuarios().Formula(QStringLiteral("SELECT COUNT(*) FROM privilegios WHERE CodUser = %1 AND CodForm = 'C0405'")
                                                    .arg(Literal(nombre))).toInt(), 0);
  // The window cannot be closed meanwhile.
  dialogos().answer(Answer::Ok, QStringLiteral("Primero debe Cancelar o Guardar"));
  EXPECT_FALSE(ventana_->close());
  Click(3);
  EXPECT_EQ(sql_->rows(privilegios.arg(Literal(nombre))), deCajero);
  EXPECT_TRUE(ventana_->close());
}

TEST_F(PruebaUsuarios, LosNombresDeCuentasDelSistemaYLasClavesVaciasSeRechazan) {
  Abrir(QStringLiteral("GERENTE"), 5);
  const QString libre = Nombre("ZL");
  const struct {
    QString usuario, clave, confirmacion;
    const char* mensaje;
  } casos[] = {
      {QStringLiteral("nivel1"), QStringLiteral("x1"), QStringLiteral("x1"), "El nombre << nivel1 >> es de una cuenta del sistema"},
      {QStringLiteral("ADMIN"), QStringLiteral("x1"), QStringLiteral("x1"), "El nombre << ADMIN >> es de una cuenta del sistema"},
      {QStringLiteral(" Root "), QStringLiteral("x1"), QStringLiteral("x1"), "El nombre << Root >> es de una cuenta del sistema"},
      {QStringLiteral("INVITADO"), QStringLiteral("x1"), QStringLiteral("x1"), "es de una cuenta del sistema"},
      {libre, QString(), QString(), "Debe digitar un Password para el Usuario"},
      {libre, QStringLiteral("Abc"), QStringLiteral("abc"), "El PassWord y la Confirmación no concuerdan"},
  };
  const QString usuarios = QStringLiteral("SELECT GROUP_CONCAT(IdUsuario ORDER BY IdUsuario) FROM usuarios");
  const QString antes = Uno(usuarios);
  for (const auto& k : casos) {
    SCOPED_TRACE(k.usuario.toStdString());
    Click(1);
    Llenar({{0, k.usuario}, {1, k.clave}, {2, k.confirmacion}, {4, QStringLiteral("1")}, {6, QStringLiteral("0")}});
    dialogos().answer(Answer::Ok, QString::fromUtf8(k.mensaje));
    Click(2);
    EXPECT_TRUE(ventana_->NuevoUsuario());
    Click(3);
  }
  EXPECT_EQ(Uno(usuarios), antes);
  EXPECT_EQ(Uno(QStringLiteral("SELECT COUNT(*) FROM mysql.user WHERE BINARY User IN ('nivel1', 'ADMIN', 'Root', 'INVITADO')")),
            QStringLiteral("0"));

  // Below the level that creates users nobody sets another user's password;
  // his own he may. A user who stays below level 4 has no account of his own:
  // nothing is asked of the accounts' environment (here one that answers nothing).
  Programa().ADOUsuarios = std::make_shared<zbt::ado::ZbtADO>();
  Abrir(QStringLiteral("VENDEDOR"), 1);
  const QString digesto = QStringLiteral("SELECT Password = PASSWORD('%1') FROM usuarios WHERE IdUsuario = '%2'");
  ClickEn(ventana_->LstUsuarios(), QStringLiteral("AUXILIAR"));
  Click(0);
  Llenar({{1, QStringLiteral("nueva")}, {2, QStringLiteral("nueva")}});
  dialogos().answer(Answer::Ok, QStringLiteral("cambiar el Password de otro Usuario"));
  Click(2);
  Click(3);
  EXPECT_EQ(Uno(digesto.arg("auxiliar", "AUXILIAR")), QStringLiteral("1"));
  ClickEn(ventana_->LstUsuarios(), QStringLiteral("VENDEDOR"));
  Click(0);
  Llenar({{1, QStringLiteral("nueva")}, {2, QStringLiteral("nueva")}});
  Click(2);
  EXPECT_EQ(Uno(digesto.arg("nueva", "VENDEDOR")), QStringLiteral("1"));

  // The level box takes one digit not above the session's level.
  Abrir(QStringLiteral("SUPERVISOR"), 3);
  Click(0);
  const struct {
    const char* teclas;
    const char* queda;
  } teclas[] = {{"2", "2"}, {"4", ""}, {"1", "1"}, {"a", "1"}, {"\b", "1"}};
  for (const auto& t : teclas) {
    SCOPED_TRACE(t.teclas);
    QTest::keyClicks(ventana_->TxtUser(4), QLatin1String(t.teclas));
    EXPECT_EQ(ventana_->TxtUser(4)->text(), QLatin1String(t.queda));
  }
  QTest::keyClicks(ventana_->TxtUser(0), QStringLiteral("X"));
  EXPECT_EQ(ventana_->TxtUser(0)->text(), QStringLiteral("SUPERVISOR"));
  Click(3);
}

TEST_F(PruebaUsuarios, LosNiveles4y5TienenSuCuentaDesdeLaVentana) {
  Abrir(QStringLiteral("GERENTE"), 5);
  ServerConfig como = NuevoJefe();
  const QString nombre = como.user;
  EXPECT_TRUE(TestConnection(como, db_->name()).ok());
  EXPECT_TRUE(sql_->rows(QStringLiteral("SHOW GRANTS FOR %1@'%'").arg(Literal(nombre))).join("\n").contains(
      QStringLiteral("ON `%1`.*").arg(db_->name())));

  // A new password reaches the account; lowered to level 3 it goes.
  Click(0);
  Llenar({{1, QStringLiteral("Otra2")}, {2, QStringLiteral("Otra2")}});
  Click(2);
  como.password = QStringLiteral("Otra2");
  EXPECT_TRUE(TestConnection(como, db_->name()).ok());
  Click(0);
  Llenar({{4, QStringLiteral("3")}});
  Click(2);
  EXPECT_EQ(ExisteCuentaServidor(*Programa().ADOUsuarios, nombre), std::optional<bool>(false));
  EXPECT_FALSE(TestConnection(como, db_->name()).ok());
}

// A level typed and cancelled is no longer in the boxes: a later save of
// the same user's name alone keeps the stored level, and a level-4 user's
// server account stays as it was (typed through the keys, "Cancelar" and
// "Guardar" pressed).
TEST_F(PruebaUsuarios, CancelarMuestraLoGuardadoYUnGuardadoPosteriorNoLoCambia) {
  Abrir(QStringLiteral("GERENTE"), 5);
  const ServerConfig como = NuevoJefe();
  const QString jefe = como.user;
  ASSERT_TRUE(TestConnection(como, db_->name()).ok());
  const struct {
    const char* usuario;
    const char* tecleado;
  } casos[] = {{"VENDEDOR", "2"}, {nullptr, "3"}};
  for (const auto& c : casos) {
    const QString usuario = c.usuario ? QString::fromLatin1(c.usuario) : jefe;
    SCOPED_TRACE(usuario.toStdString());
    ClickEn(ventana_->LstUsuarios(), usuario);
    ASSERT_EQ(ventana_->TxtUser(0)->text(), usuario);
    const QString donde = QStringLiteral(" FROM usuarios WHERE IdUsuario = ") + Literal(usuario);
    const QString nivel = Uno(QStringLiteral("SELECT Nivel") + donde);
    Click(0);
    QTest::mouseClick(ventana_->TxtUser(4), Qt::LeftButton);
    QTest::keyClicks(ventana_->TxtUser(4), QString::fromLatin1(c.tecleado));
    ASSERT_EQ(ventana_->TxtUser(4)->text(), QString::fromLatin1(c.tecleado));
    Click(3);
    EXPECT_EQ(ventana_->TxtUser(4)->text(), nivel) << "the box shows the stored level again";
    Click(0);
    QTest::mouseClick(ventana_->TxtUser(3), Qt::LeftButton);
    QTest::keyClick(ventana_->TxtUser(3), Qt::Key_End);
    QTest::keyClicks(ventana_->TxtUser(3), QStringLiteral("X"));
    Click(2);
    EXPECT_EQ(Uno(QStringLiteral("SELECT CONCAT(Nivel, '|', RIGHT(Nombre, 1))") + donde), nivel + QStringLiteral("|X"));
  }
  EXPECT_TRUE(TestConnection(como, db_->name()).ok()) << "the level-4 user's account untouched";
}

// Deleting a user asks whether his account leaves the server too; kept,
// it loses this company all the same.
TEST_F(PruebaUsuarios, EliminarPreguntaPorLaCuentaDelServidorEnAmbosSentidos) {
  const QString conserva = Nombre("ZC"), quita = Nombre("ZQ");
  for (const QString& u : {conserva, quita}) {
    Preparar({QStringLiteral("INSERT INTO usuarios (IdUsuario, Password, Nivel) VALUES (%1, PASSWORD('k'), 4)").arg(Literal(u)),
              QStringLiteral("INSERT INTO privilegios (CodUser, CodForm) VALUES (%1, 'C0405')").arg(Literal(u))});
    ASSERT_TRUE(CuentaDeUsuarioGuardado(*Programa().ADOUsuarios, u, 4, false, db_->name()).ok);
  }
  Preparar({QStringLiteral("UPDATE permisos_especiales SET UsuariosPermitidos = '{%1} {%2} {root}' WHERE Codigo = '07_350'")
                .arg(conserva, quita)});
  Abrir(QStringLiteral("root"), 5);
  // root and Admin stay whoever asks.
  ClickEn(ventana_->LstUsuarios(), QStringLiteral("Admin"));
  dialogos().answer(Answer::Ok, QStringLiteral("Esta cuenta no se puede Eliminar"));
  Click(4);
  for (const auto& [usuario, respuesta] : {std::pair{conserva, Answer::No}, std::pair{quita, Answer::Yes}}) {
    SCOPED_TRACE(usuario.toStdString());
    ClickEn(ventana_->LstUsuarios(), usuario);
    dialogos()
        .answer(Answer::Yes, QStringLiteral("Está seguro que desea Eliminar el Usuario << ") + usuario)
        .answer(respuesta, QStringLiteral("¿Desea eliminarlo tambien del Servidor"));
    Click(4);
    EXPECT_EQ(Uno(QStringLiteral("SELECT COUNT(*) FROM usuarios WHERE IdUsuario = %1").arg(Literal(usuario))), QStringLiteral("0"));
    EXPECT_EQ(Uno(QStringLiteral("SELECT COUNT(*) FROM privilegios WHERE CodUser = %1").arg(Literal(usuario))), QStringLiteral("0"));
    EXPECT_FALSE(Codigos(ventana_->LstUsuarios()).contains(usuario));
    EXPECT_EQ(ExisteCuentaServidor(*Programa().ADOUsuarios, usuario), std::optional<bool>(respuesta == Answer::No));
    // Kept on the server, the account no longer opens this company; the
    // window goes back to the session's user either way.
    ServerConfig como = *server_;
    como.user = usuario;
    como.password = QStringLiteral("k");
    EXPECT_FALSE(TestConnection(como, db_->name()).ok());
    if (respuesta == Answer::No)
      EXPECT_FALSE(sql_->rows(QStringLiteral("SHOW GRANTS FOR %1@'%'").arg(Literal(usuario))).join("\n").contains(db_->name()));
    EXPECT_EQ(ventana_->TxtUser(0)->text(), QStringLiteral("root"));
  }
  EXPECT_EQ(Uno(QStringLiteral("SELECT UsuariosPermitidos FROM permisos_especiales WHERE Codigo = '07_350'")), QStringLiteral("  {root}"));
}

TEST_F(PruebaUsuarios, UnaConexionPerdidaAntesDeGuardarNoDejaNiUsuarioNiPrivilegios) {
  Abrir(QStringLiteral("GERENTE"), 5);
  const QString nombre = Nombre("ZK");
  Click(1);
  Llenar({{0, nombre}, {1, QStringLiteral("k1")}, {2, QStringLiteral("k2")}, {4, QStringLiteral("1")}, {6, QStringLiteral("0")}});
  // A save stopped by a check makes the typed user the one privileges go to.
  dialogos().answer(Answer::Ok, QStringLiteral("no concuerdan"));
  Click(2);
  Llenar({{2, QStringLiteral("k1")}});
  dialogos().answer(Answer::Ok, QStringLiteral("Hay Cambios sin Guardar"));
  ventana_->SstUsuarios()->setCurrentIndex(1);
  ClickEn(ventana_->LstModulos(), QStringLiteral("Cartera"));
  Arrastrar(ventana_->LstprivDisp(), QStringLiteral("C0420"), ventana_->LstPrivAsig());
  EXPECT_TRUE(Codigos(ventana_->LstPrivAsig()).contains(QStringLiteral("C0420")));
  ASSERT_TRUE(sql_->exec(QStringLiteral("KILL ") + ventana_->EntornoUsuarios().ConectionID()));
  dialogos().answer(Answer::Ok, QStringLiteral("Ocurrio un error no se guardaron los Datos"));
  Click(2);
  EXPECT_EQ(Uno(QStringLiteral("SELECT COUNT(*) FROM usuarios WHERE IdUsuario = %1").arg(Literal(nombre))), QStringLiteral("0"));
  EXPECT_EQ(Uno(QStringLiteral("SELECT COUNT(*) FROM privilegios WHERE CodUser = %1").arg(Literal(nombre))), QStringLiteral("0"));
}

TEST_F(PruebaUsuarios, ElEditorDePermisosEscribeLosDerechosYElFiltro) {
  struct Padre : PadrePermiso {
    zbt::recordset::RecordsetPtr rs;
    zbt::recordset::RecordsetPtr RsPriv() const override { return rs; }
  } p;
  p.rs = ed_.OpenRS(QStringLiteral("SELECT 'C0410' CodForm, 'Clientes' Titulo, 2 VerEnMenu, -1 PriAdd, 0 PriEdit, NULL PriDelete, "
                                   "-1 SecAdd, 0 SecEdit, 0 SecDelete, 'ESCOGERCOMPROBANTE' Filtro"));
  ASSERT_TRUE(p.rs);
  RegistrarVentanasLogin();
  std::unique_ptr<dlgPermiso> d(qobject_cast<dlgPermiso*>(CrearVentana(QStringLiteral("dlgPermiso"), ContextoDeSesion())));
  ASSERT_TRUE(d);
  d->setFrmPadre(&p);
  EXPECT_EQ(d->txtCampo(0)->text(), QStringLiteral("C0410"));
  const bool habilitadas[] = {true, true, false, false, true, false, false};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(d->ChkP(i)->isEnabled(), habilitadas[i]) << i;
  EXPECT_TRUE(d->txtCampo(2)->isEnabled());
  EXPECT_FALSE(d->CmdMas()->isEnabled());

  const struct {
    const char* entrada;
    const char* lineas;
    const char* filtro;
  } filtros[] = {{"", "", ""},
                 {"'fv', 'rc'", "FV|RC", "'FV', 'RC'"},
                 {" a , ,b,  ", "A|B", "'A', 'B'"},
                 {"o''k;--, {x}", "OK;--|{X}", "'OK;--', '{X}'"}};
  for (const auto& f : filtros) {
    SCOPED_TRACE(f.entrada);
    d->setFiltro(QLatin1String(f.entrada));
    QStringList lineas;
    for (int i = 0; i < d->ListaF()->count(); ++i) lineas << d->ListaF()->item(i)->text();
    EXPECT_EQ(lineas.join("|"), QLatin1String(f.lineas));
    EXPECT_EQ(d->Filtro(), QLatin1String(f.filtro));
  }
  // Typed codes go in capitals; "+" adds a code once; "-" with nothing
  // selected empties the entry.
  d->show();
  QTest::keyClicks(d->txtCampo(2), QStringLiteral("rc"));
  EXPECT_EQ(d->txtCampo(2)->text(), QStringLiteral("RC"));
  QTest::mouseClick(d->CmdMas(), Qt::LeftButton);
  QTest::keyClicks(d->txtCampo(2), QStringLiteral("rc"));
  QTest::mouseClick(d->CmdMas(), Qt::LeftButton);
  EXPECT_EQ(d->Filtro(), QStringLiteral("'OK;--', '{X}', 'RC'"));
  EXPECT_EQ(d->txtCampo(2)->text(), QStringLiteral("RC"));
  d->ListaF()->clearSelection();
  QTest::mouseClick(d->CmdMenos(), Qt::LeftButton);
  EXPECT_TRUE(d->txtCampo(2)->text().isEmpty());
  // F11 offers the document types of the filter kind; an unknown kind empties the entry.
  d->setTipoFiltro(QStringLiteral("escogercomprobante"));
  auto lista = ElegirEnLista(0);
  QTest::keyClick(d->txtCampo(2), Qt::Key_F11);
  EXPECT_TRUE(lista.vista().mostrada);
  EXPECT_EQ(d->txtCampo(2)->text(), Uno(QStringLiteral("SELECT UPPER(IdComprobante) FROM comprobantes WHERE IdComprobante like '%' LIMIT 1")));
  d->setTipoFiltro(QStringLiteral("NINGUNO"));
  QTest::keyClick(d->txtCampo(2), Qt::Key_F11);
  EXPECT_TRUE(d->txtCampo(2)->text().isEmpty());

  // A right the form does not admit is stored as 0 even when ticked; the
  // statement runs as it is written.
  for (int i : {0, 1, 2, 4}) d->ChkP(i)->setChecked(true);
  Preparar({QStringLiteral("INSERT INTO privilegios (CodUser, CodForm) VALUES ('CAJERO', 'C0410')")});
  ASSERT_TRUE(ed_.ExecuteSQL(d->GenerarSQL(QStringLiteral("CAJERO")))) << ed_.LastErrorDesc().toStdString();
  EXPECT_EQ(sql_->rows(QStringLiteral("SELECT Ver, PriInsertar, PriEditar, PriEliminar, SecInsertar, SecEditar, SecEliminar, Filtro "
                                      "FROM privilegios WHERE CodUser = 'CAJERO' AND CodForm = 'C0410'")),
            QStringList{QStringLiteral("-1|-1|0|0|-1|0|0|'OK;--', '{X}', 'RC'")});
  EXPECT_TRUE(d->GenerarSQL(QStringLiteral("O'N")).endsWith(QStringLiteral("WHERE CodUser = 'O''N' AND CodForm = 'C0410';")));
}

// From the users window to the next login: the forms dragged in and out and
// the rights set in the editor are the launcher the user then sees.
TEST_F(PruebaIngreso, LosPermisosArrastradosSonElLanzadorDelSiguienteIngreso) {
  Preparar(FormasDePrueba());
  Ingresar(QStringLiteral("root"), server_->password);
  ASSERT_TRUE(ventana_->Ok) << Textos().join(" | ").toStdString();
  RegistrarVentanasLogin();
  std::unique_ptr<frmUsuarios> usuarios(qobject_cast<frmUsuarios*>(CrearVentana(QStringLiteral("frmUsuarios"), ContextoDeSesion())));
  ASSERT_TRUE(usuarios);
  usuarios->show();
  ClickEn(usuarios->LstUsuarios(), QStringLiteral("VENDEDOR"));
  QTest::mouseClick(usuarios->CmdUser(0), Qt::LeftButton);
  usuarios->SstUsuarios()->setCurrentIndex(1);
  ClickEn(usuarios->LstModulos(), QStringLiteral("Cartera"));
  EXPECT_EQ(Codigos(usuarios->LstPrivAsig()), QStringList{QStringLiteral("C0405")});
  // The module's forms and its report the user does not hold yet.
  EXPECT_EQ(Codigos(usuarios->LstprivDisp()),
            (QStringList{QStringLiteral("C0410"), QStringLiteral("C0420"), QStringLiteral("R0405")}));

  // Granting a form with rights opens the editor: add and change in the
  // main section, a change the secondary section does not admit, one code.
  EnPermiso editor([](dlgPermiso& d) {
    EXPECT_EQ(d.txtCampo(1)->text(), QStringLiteral("Clientes"));
    EXPECT_TRUE(d.ChkP(0)->isEnabled());
    for (int i : {1, 2, 5}) d.ChkP(i)->setChecked(true);
    QTest::keyClicks(d.txtCampo(2), QStringLiteral("fv"));
    QTest::mouseClick(d.CmdMas(), Qt::LeftButton);
    QTest::mouseClick(d.cmdAceptar(), Qt::LeftButton);
  });
  Arrastrar(usuarios->LstprivDisp(), QStringLiteral("C0410"), usuarios->LstPrivAsig());
  EXPECT_TRUE(editor.mostrado());
  // A form with nothing to give goes over by the button, without the editor;
  // the one the user had goes back by dragging.
  ClickEn(usuarios->LstprivDisp(), QStringLiteral("C0420"));
  QTest::mouseClick(usuarios->cmdPasar(1), Qt::LeftButton);
  Arrastrar(usuarios->LstPrivAsig(), QStringLiteral("C0405"), usuarios->LstprivDisp());
  EXPECT_EQ(Codigos(usuarios->LstPrivAsig()), (QStringList{QStringLiteral("C0410"), QStringLiteral("C0420")}));
  EXPECT_EQ(Codigos(usuarios->LstprivDisp()), (QStringList{QStringLiteral("R0405"), QStringLiteral("C0405")}));
  QTreeWidgetItem* clientes = usuarios->LstPrivAsig()->topLevelItem(0);
  QStringList fila;
  for (int c = 1; c < 10; ++c) fila << clientes->text(c);
  EXPECT_EQ(fila.join("|"), QStringLiteral("Clientes|Si|Si|Si|No|'FV'|No|Si|No"));
  if (const QString capturas = qEnvironmentVariable("ZBT_CAPTURAS"); !capturas.isEmpty()) {
    QDir().mkpath(capturas);
    usuarios->resize(1100, 650);
    usuarios->grab().save(QDir(capturas).filePath(QStringLiteral("usuarios_privilegios.png")));
  }
  QTest::mouseClick(usuarios->CmdUser(2), Qt::LeftButton);
  // The rights on the module's forms; those of other modules stay as they were.
  EXPECT_EQ(sql_->rows("SELECT CodForm, Ver, PriInsertar, PriEditar, SecEditar, Filtro FROM privilegios WHERE CodUser = 'VENDEDOR' "
                       "AND MID(CodForm, 2, 2) = '04' ORDER BY CodForm"),
            (QStringList{QStringLiteral("C0410|-1|-1|-1|0|'FV'"), QStringLiteral("C0420|-1|0|0|0|")}));
  EXPECT_TRUE(usuarios->close());
  usuarios.reset();

  ventana_ = std::make_unique<FrmMenu>();
  RelojDelPuesto(*ventana_);
  Ingresar(QStringLiteral("VENDEDOR"), QStringLiteral("vendedor"));
  ASSERT_TRUE(ventana_->Ok) << Textos().join(" | ").toStdString();
  // The module's panel, wherever the user's other modules put it.
  QStringList panel;
  for (int k = 1; zbt::modulo::cModulo* modulo = ventana_->ModuloN(k); ++k)
    if (modulo->Titulo() == QLatin1String("Cartera"))
      for (const auto& o : modulo->Opciones(2)) panel << o.Caption;
  EXPECT_EQ(panel, (QStringList{QStringLiteral("Clientes"), QStringLiteral("Consulta")}));
  auto rs = ventana_->RsMenuUsuario();
  ASSERT_TRUE(rs);
  QStringList derechos;
  for (rs->moveFirst(); !rs->eof(); rs->moveNext())
    if (rs->value(u"Modulo").toInt() == 4)
      derechos << QStringList{rs->value(u"CodForm").toString(), rs->value(u"PermitirAdd").toString(), rs->value(u"PermitirEdit").toString(),
                            rs->value(u"PermitirEditS").toString(), rs->value(u"FiltroUF").toString()}
                    .join("|");
  EXPECT_EQ(derechos, (QStringList{QStringLiteral("C0410|-1|-1|0|'FV'"), QStringLiteral("C0420|0|0|0|")}));
}

// "Usuarios" keeps one window: asked again while an edit is under way and the
// window lies minimised behind another, the menu brings that window to the
// front with its transaction, and opens no second window, connection or
// transaction beside it. Once it is closed, the menu opens a new one.
TEST_F(PruebaUsuarios, UsuariosOtraVezTraeAlFrenteLaVentanaAbierta) {
  auto& s = SesionActual();
  s.UsuarioActivo = QStringLiteral("GERENTE");
  s.NivelUsuario = 5;
  Principal principal;
  principal.resize(1200, 800);
  principal.show();
  const auto abiertas = [&] {
    QList<frmUsuarios*> v;
    for (QWidget* w : principal.VentanasHijas())
      if (auto* u = qobject_cast<frmUsuarios*>(w)) v << u;
    return v;
  };
  const auto conexiones = [&] {
    return Uno(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB = ") + Literal(db_->name()));
  };
  const auto marco = [](QWidget* w) { return qobject_cast<QMdiSubWindow*>(w->parentWidget()); };
  const QString sinVentana = conexiones();

  principal.Menu(QStringLiteral("Usuarios"))->trigger();
  ASSERT_EQ(abiertas().size(), 1);
  frmUsuarios* usuarios = abiertas().first();
  QTest::mouseClick(usuarios->CmdUser(0), Qt::LeftButton);
  ASSERT_TRUE(usuarios->EntornoUsuarios().TransaccionIniciada());
  const QString conUna = conexiones();
  EXPECT_GT(conUna.toInt(), sinVentana.toInt()) << "the window works on a connection of its own";
  auto* otra = new QWidget;
  otra->setWindowTitle(QStringLiteral("Otra"));
  QMdiSubWindow* delante = principal.MostrarVentana(otra);
  marco(usuarios)->showMinimized();
  principal.Escritorio()->setActiveSubWindow(delante);
  ASSERT_NE(principal.Escritorio()->activeSubWindow(), marco(usuarios));

  principal.Menu(QStringLiteral("Usuarios"))->trigger();
  EXPECT_EQ(abiertas(), QList<frmUsuarios*>{usuarios});
  EXPECT_EQ(principal.Escritorio()->activeSubWindow(), marco(usuarios));
  EXPECT_FALSE(marco(usuarios)->isMinimized());
  EXPECT_TRUE(usuarios->EntornoUsuarios().TransaccionIniciada()) << "the edit goes on";
  EXPECT_EQ(conexiones(), conUna);

  QTest::mouseClick(usuarios->CmdUser(3), Qt::LeftButton);
  ASSERT_TRUE(SinTransaccionAbierta(*sql_, usuarios->EntornoUsuarios()));
  marco(usuarios)->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(abiertas().isEmpty());
  principal.Menu(QStringLiteral("Usuarios"))->trigger();
  EXPECT_EQ(abiertas().size(), 1);
}
