// Nothing of the demo company is lost at the edges a person reaches, tried
// through the real main window, login and launcher: "Cerrar Año" into the
// company in use is refused; the lines of a sale change only through
// "Items" (typing, the keypad and F3 in the lines grid store nothing); a
// date the field refused is never saved; a line typed while the server is
// stopped is saved once it is back (the item dialog and the counter), after
// the user changed his password too ("Cambiar Password" or "Usuarios"; not
// after another user's password, nor after a save that failed); and
// AUXILIAR is offered only what his level can save. Everything is read back
// with the test's own SQL.
#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTreeWidget>
#include <optional>

#include "CorteServidor.h"
#include "ListaModal.h"
#include "LineasDemo.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/controls/RejillaEsp.h"
#include "ZerbatSQL/counter/frmVentaEL.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/forms/frmMaestroDetalles.h"
#include "ZerbatSQL/listas/OrigenFilas.h"
#include "ZerbatSQL/forms/frmCalculadora.h"
#include "ZerbatSQL/items/FrmItemsFV.h"
#include "ZerbatSQL/login/DlgPassword.h"
#include "ZerbatSQL/login/frmUsuarios.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/MatrizCampos.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "tests/ZerbatSQL/controls/AbridorNuevoContado.h"
#include "tests/ZerbatSQL/digitacion/Persona.h"
#include "tests/support/DialogosConAccion.h"
#include "tests/support/Teclear.h"
#include "tests/support/VentanaModal.h"

using zbt::ui::Answer;
namespace persona = zbt::test::persona;

namespace zbt::test {
namespace {

class Bordes : public LineasDemo {
 protected:
  QString etiqueta() const override { return QStringLiteral("bor"); }
  // The relay goes before the program does, as it went with the test.
  void TearDown() override {
    conAccion_.reset();
    corte_.reset();
    LineasDemo::TearDown();
  }

  // The program reaches the server through a relay the test stops and
  // starts (corte_), its port the one the login connects to.
  void PorRelevo() {
    corte_.emplace(server_->host, server_->port);
    ASSERT_NE(corte_->Puerto(), 0u);
    Programa().PuertoBD = QString::number(corte_->Puerto());
  }
  // From now on, the server is started again while the program's question
  // to reconnect is up, as a person starts it before answering.
  void ReanudarAlPreguntarReconectar() {
    conAccion_.emplace();
    conAccion_->durante = [this](const ui::MessageRequest& r) {
      if (r.text.contains(ado::ZbtADO::PreguntaReconectar())) corte_->Reanudar();
    };
  }

  // A sale of the test's own, last among the demo's invoices, with one line.
  void VentaPropia() {
    const QString mes = *sql_->scalar("SELECT MAX(Mes) FROM documentossalida");
    Preparar({"INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, CodTercero, FormaPago, Mes, Puesto) VALUES "
              "('ZZ-9', 'FV', '9', '800100200E', 1, '" + mes + "', 0)",
              "INSERT INTO itemssalidas (IdSalida, DocRelacionado, Orden, CodProducto, Cant, ValorUnit, DtoDir, IVA) VALUES "
              "('ZZ-9-1', 'ZZ-9', 1, 'HER001', 3, 1000, 0, 0)"});
  }
  // That sale opened from the launcher (the last of the invoices) and
  // "Editar" clicked; nothing when it is not so.
  frmDocumentosES* EditarVentaPropia() {
    frmDocumentosES* v = AbrirUltimo(QStringLiteral("Facturas de Venta"));
    if (!v || v->Botones->IdRS.toString() != QLatin1String("ZZ-9")) return nullptr;
    v->activateWindow();
    persona::Pulsar(*v->Botones, ComandoBarra::Editar);
    return v->Botones->EsEditado() ? v : nullptr;
  }
  // GERENTE, through the relay, with the test's sale edited in its window.
  void GerenteEditaVentaPorRelevo(frmDocumentosES*& v) {
    VentaPropia();
    ASSERT_NO_FATAL_FAILURE(PorRelevo());
    Entrar(QStringLiteral("GERENTE"));
    v = EditarVentaPropia();
    ASSERT_TRUE(v) << "the sale opens on the launcher and is edited";
  }
  std::string LineasVenta() { return Lineas("CodProducto, Cant + 0, ValorUnit + 0, DtoDir + 0", "ZZ-9").toStdString(); }

  // The launcher's option of that title, "Nuevo" clicked on its toolbar and
  // the third party typed into his box with Enter.
  frmDocumentosES* Nuevo(const QString& titulo, const QString& tercero) {
    frmDocumentosES* v = AbrirUltimo(titulo);
    if (!v) return nullptr;
    v->activateWindow();
    persona::Pulsar(*v->Botones, ComandoBarra::Nuevo);
    if (v->Botones->EsNuevo()) DigitarTercero(*v, tercero);
    return v;
  }

  // "Venta en Linea" from VENDEDOR's launcher with a new ticket of the
  // demo's customer; nothing when it does not open.
  frmVentaEL* MostradorConTicket() {
    Entrar(QStringLiteral("VENDEDOR"));
    frmVentaEL* v = AbrirOpcion<frmVentaEL>(*Menu(), [this] { return Hijas(); }, QStringLiteral("Venta en Linea"));
    if (!v) return nullptr;
    dialogos().type("800100200E", "CodigoCliente").type("0", "Bodega").type("1", "FormaPago");
    dialogos().answer(Answer::Yes, "¿Acepta estos valores?");
    v->BarraH1_Click("BHNUEVO");
    return v;
  }

  // The session after a change of GERENTE's password, whichever the
  // password in force: the line typed in the open sale v is saved across a
  // server stop, the windows that open a connection of their own ("Cierre
  // de Contenedores" among them) open after it, and the login the lost
  // session runs again succeeds.
  void LaSesionSigueTrasUnCorte(frmDocumentosES* v) {
    ReanudarAlPreguntarReconectar();
    const auto lineas = [&] { return Lineas("CodProducto, Cant + 0", "ZZ-9").toStdString(); };
    bool dialogo = false;
    AlMostrarse<FrmItemsFV> fv([&](FrmItemsFV& d) {
      dialogo = true;
      persona::Clic(d.cmdBD[4]);
      QTest::keyClicks(d.txtCodigo, "her002");
      QTest::keyClick(d.txtCodigo, Qt::Key_Return);
      Teclear(d.txtCampo[1], QStringLiteral("5"));
      corte_->Cortar();
      dialogos().answer(Answer::Ok, "El registro no se guardó").answer(Answer::Ok, "No se ha establecido conexión con el Servidor");
      persona::Clic(d.cmdBD[7]);
      QCoreApplication::processEvents();
      EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
      corte_->Reanudar();
      const qsizetype n = dialogos().prompts().size();
      persona::Clic(d.cmdBD[7]);
      EXPECT_FALSE(d.ItemNuevo) << Textos().join(" | ").toStdString();
      EXPECT_EQ(dialogos().prompts().size(), n) << Textos().join(" | ").toStdString();
      persona::Clic(d.cmdBD[8]);
    });
    persona::Clic(v->CmdItems);
    EXPECT_TRUE(dialogo);
    EXPECT_EQ(lineas(), "HER001 3.0000 | HER002 5.0000");
    v->Botones->cmdBD_Click(ComandoBarra::Cancelar);

    // Windows that open a connection of their own: another sales window, and
    // "Cierre de Contenedores" with the containers' closing picked.
    frmDocumentosES* otra = AbrirUltimo(QStringLiteral("Facturas de Venta"));
    ASSERT_TRUE(otra) << Textos().join(" | ").toStdString();
    EXPECT_NE(otra, v);
    EXPECT_EQ(otra->Botones->IdRS.toString(), "ZZ-9");
    {
      auto cierre = EnLista([](OrigenFilas& w, QTableView& rejilla) {
        for (qint64 r = 0; w.datOrigen && r < w.datOrigen->recordCount(); ++r)
          if (w.datOrigen->valueAt(r, 0).toString() == QLatin1String("CC"))
            rejilla.setCurrentIndex(rejilla.model()->index(int(r), std::max(rejilla.currentIndex().column(), 0)));
        QTest::keyClick(&rejilla, Qt::Key_Return);
      });
      const QList<QWidget*> antes = Hijas();
      for (const OpcionLanzador& o : OpcionesDe(*Menu()))
        if (o.titulo == QLatin1String("Cierre de Contenedores") && !o.reporte) Menu()->ModuloN(o.panel)->EnviarClick(o.indice, o.tab);
      QCoreApplication::processEvents();
      EXPECT_TRUE(cierre.vista().mostrada);
      frmMaestroDetalles* z = nullptr;
      for (QWidget* h : Hijas())
        if (!antes.contains(h)) z = qobject_cast<frmMaestroDetalles*>(h);
      ASSERT_TRUE(z) << Textos().join(" | ").toStdString();
      EXPECT_FALSE(z->Botones->IdRS.toString().isEmpty()) << "its containers are read";
    }
    EXPECT_FALSE(dialogos().pending());

    // The login run again, as a connection lost for good runs it.
    principal_->Escritorio()->closeAllSubWindows();
    QCoreApplication::processEvents();
    Menu()->Ok = false;
    Menu()->Ingresar();
    EXPECT_TRUE(Menu()->Ok) << Textos().join(" | ").toStdString();
    EXPECT_EQ(SesionActual().UsuarioActivo, "GERENTE");
  }

  // GERENTE's sale edited as above, then "Usuarios" opened from the main
  // window's menu (Sistema).
  void GerenteConUsuarios(frmDocumentosES*& v, frmUsuarios*& u) {
    ASSERT_NO_FATAL_FAILURE(GerenteEditaVentaPorRelevo(v));
    principal_->Menu(QStringLiteral("Usuarios"))->trigger();
    QCoreApplication::processEvents();
    for (QWidget* h : Hijas())
      if (!u) u = qobject_cast<frmUsuarios*>(h);
    ASSERT_TRUE(u) << Textos().join(" | ").toStdString();
  }
  // The user's row clicked in the list, "Editar" and the password typed
  // into both boxes; "Guardar" is the caller's.
  void ClaveEnUsuarios(frmUsuarios& u, const QString& usuario, const QString& clave) {
    QTreeWidget* lista = u.LstUsuarios();
    const auto filas = lista->findItems(usuario, Qt::MatchFixedString, 0);
    ASSERT_EQ(filas.size(), 1) << usuario.toStdString();
    lista->scrollToItem(filas.first());
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(filas.first()).center());
    ASSERT_EQ(u.UsuarioSeleccionado(), usuario);
    persona::Clic(u.CmdUser(0));
    for (int i : {1, 2}) {
      u.TxtUser(i)->setFocus();
      QTest::keyClicks(u.TxtUser(i), clave);
    }
  }
  // That, "Guardar", and the password read back from his row and his account.
  void GuardarClaveEnUsuarios(frmUsuarios& u, const QString& usuario, const QString& clave) {
    ASSERT_NO_FATAL_FAILURE(ClaveEnUsuarios(u, usuario, clave));
    persona::Clic(u.CmdUser(2));
    EXPECT_FALSE(u.EditandoUsuario()) << Textos().join(" | ").toStdString();
    EXPECT_EQ(ClaveGuardada(usuario, clave), "1 1");
  }
  // The users window closed, as a person closes it, and the sale v in front.
  void CerrarUsuarios(frmUsuarios& u, frmDocumentosES& v) {
    u.parentWidget()->close();
    QCoreApplication::processEvents();
    principal_->Escritorio()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(v.parentWidget()));
  }
  // Whether the row and the server account of the user hold that password.
  std::string ClaveGuardada(const QString& usuario, const QString& clave) {
    const QString digesto = "PASSWORD(" + ado::ValorSQL(clave) + ")";
    const QString u = ado::ValorSQL(usuario);
    return sql_->scalar("SELECT CONCAT((SELECT Password = " + digesto + " FROM usuarios WHERE IdUsuario = " + u +
                        "), ' ', (SELECT authentication_string = " + digesto + " FROM mysql.user WHERE User = " + u +
                        " AND Host = '%'))")
        .value_or(QStringLiteral("<null>"))
        .toStdString();
  }

  std::optional<CorteServidor> corte_;
  std::optional<DialogosConAccion> conAccion_;
};

// "Cerrar Año" as GERENTE types it into the authorisation dialog, every
// phase chosen, with the company in use as the new year's database (in
// capitals, blanks around it): refused before any phase, every row, view,
// routine and trigger of the company as it was.
TEST_F(Bordes, ElCierreDeAnioNoSeHaceSobreLaEmpresaEnUso) {
  Entrar(QStringLiteral("GERENTE"));
  const QString b = ado::ValorSQL(db_->name());
  const auto estado = [&] {
    QStringList e = sql_->rows("SELECT CONCAT(TABLE_TYPE, ' ', TABLE_NAME) FROM information_schema.TABLES WHERE TABLE_SCHEMA = " + b +
                               " UNION ALL SELECT CONCAT(ROUTINE_TYPE, ' ', ROUTINE_NAME) FROM information_schema.ROUTINES WHERE "
                               "ROUTINE_SCHEMA = " + b + " UNION ALL SELECT CONCAT('TRIGGER ', TRIGGER_NAME) FROM "
                               "information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = " + b + " ORDER BY 1");
    for (const QString& t : sql_->rows("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = " + b +
                                       " AND TABLE_TYPE = 'BASE TABLE' ORDER BY 1"))
      e << t + "=" + sql_->rows(QStringLiteral("CHECKSUM TABLE `%1`.`%2`").arg(db_->name(), t)).value(0).section(u'|', 1);
    return e;
  };
  const QStringList antes = estado();
  ASSERT_GT(antes.size(), 100);
  for (const QString& destino : {db_->name(), "  " + db_->name().toUpper() + " "}) {
    SCOPED_TRACE(destino.toStdString());
    dialogos().reset();
    dialogos().answer(Answer::Ok, "] es la de la empresa en uso: el año nuevo no puede crearse sobre ella.");
    ASSERT_TRUE(CerrarAnioComoGerente(destino));
    EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
    EXPECT_EQ(dialogos().prompts().size(), 1) << Textos().join(" | ").toStdString();
    EXPECT_EQ(estado(), antes);
  }
}

// A sale's lines grid as GERENTE works it: "-5" typed into the quantity,
// the keypad (F9) on it and a new product (F3) on the product's cell store
// nothing when the document is saved; "Items" changes the line.
TEST_F(Bordes, LasLineasDeUnaVentaCambianSoloPorItems) {
  VentaPropia();
  Entrar(QStringLiteral("GERENTE"));
  frmDocumentosES* v = EditarVentaPropia();
  ASSERT_TRUE(v) << "the sale opens on the launcher and is edited";
  RejillaEsp& r = *v->Rejilla;
  bool teclado = false;
  AlMostrarse<frmCalculadora> calculadora([&](frmCalculadora& d) {
    teclado = true;
    d.reject();
  });
  AbridorNuevoContado nuevos(QStringLiteral("HER002"));
  ClicCelda(r, 1, kCantidad);
  persona::Escribir("-5");
  persona::Tecla(Qt::Key_Tab);
  ClicCelda(r, 1, kCantidad);
  persona::Tecla(Qt::Key_F9);
  ClicCelda(r, 1, kProducto);
  persona::Tecla(Qt::Key_F3);
  persona::Pulsar(*v->Botones, ComandoBarra::Guardar);
  EXPECT_FALSE(v->Botones->EsEditado()) << Textos().join(" | ").toStdString();
  EXPECT_FALSE(teclado) << "no keypad on a cell nothing is typed into";
  EXPECT_EQ(nuevos.abiertos(), 0);
  EXPECT_EQ(LineasVenta(), "HER001 3.0000 1000.0000 0.0000");

  persona::Pulsar(*v->Botones, ComandoBarra::Editar);
  bool dialogo = false;
  AlMostrarse<FrmItemsFV> fv([&](FrmItemsFV& d) {
    dialogo = true;
    persona::Clic(d.cmdBD[5]);
    Teclear(d.txtCampo[1], QStringLiteral("2"));
    persona::Clic(d.cmdBD[7]);
    EXPECT_FALSE(d.ItemEditado) << Textos().join(" | ").toStdString();
    persona::Clic(d.cmdBD[8]);
  });
  persona::Clic(v->CmdItems);
  EXPECT_TRUE(dialogo);
  EXPECT_EQ(LineasVenta(), "HER001 2.0000 1000.0000 0.0000");
  v->Botones->cmdBD_Click(ComandoBarra::Cancelar);
  EXPECT_EQ(Textos(), QStringList());
}

// A new invoice whose date is typed "31/02/2026": leaving the field says
// so; "Guardar" clicked then (the toolbar takes no focus: the field is
// never left) says it again and writes nothing.
TEST_F(Bordes, UnaFechaRechazadaNoSeGuarda) {
  Entrar(QStringLiteral("GERENTE"));
  const QString cuenta = QStringLiteral("SELECT COUNT(*) FROM documentossalida");
  const QString antes = *sql_->scalar(cuenta);
  frmDocumentosES* v = Nuevo(QStringLiteral("Facturas de Venta"), QStringLiteral("800100200E"));
  ASSERT_TRUE(v && v->Botones->EsNuevo());
  Campo& fecha = v->campo(Indice(*v, "Fecha"));
  persona::Clic(persona::Caja(fecha));
  persona::Tecla(Qt::Key_A, Qt::ControlModifier);
  persona::Escribir("31/02/2026");
  const QString rechazo = QStringLiteral("En este campo debe digitar una Fecha");
  dialogos().answer(Answer::Ok, rechazo);
  persona::Tecla(Qt::Key_Tab);
  ASSERT_FALSE(dialogos().pending());
  ASSERT_TRUE(fecha.isAncestorOf(QApplication::focusWidget())) << "the refused field keeps the focus";
  dialogos().answer(Answer::Ok, rechazo);
  persona::Pulsar(*v->Botones, ComandoBarra::Guardar);
  EXPECT_FALSE(dialogos().pending()) << "the save tells the field's refusal";
  EXPECT_TRUE(v->Botones->EsNuevo());
  EXPECT_EQ(*sql_->scalar(cuenta), antes) << "nothing written";
  v->Botones->cmdBD_Click(ComandoBarra::Cancelar);
}

// AUXILIAR (level 0, whose shared account saves no document) is given the
// inventory's goods entries, exits and transfers to read: each opens from
// his launcher on its documents, and none offers him "Nuevo", "Editar" or
// "Eliminar" (Ctrl+N says why), so no save of his ends in the server's
// refusal.
TEST_F(Bordes, ElAuxiliarConsultaLosDocumentosDelInventario) {
  Entrar(QStringLiteral("AUXILIAR"));
  for (const char* titulo : {"Entradas de Mercancia", "Salidas de Mercancia", "Traslados Salida", "Traslados Entrada"}) {
    SCOPED_TRACE(titulo);
    frmDocumentosES* v = AbrirUltimo(QString::fromUtf8(titulo));
    ASSERT_TRUE(v) << "the launcher offers AUXILIAR the option";
    EXPECT_GT(v->Botones->ConjuntoDatos()->recordCount(), 0) << "he reads its documents";
    for (ComandoBarra c : {ComandoBarra::Nuevo, ComandoBarra::Editar, ComandoBarra::Eliminar})
      EXPECT_FALSE(v->Botones->cmdBD(c)->isEnabled()) << int(Posicion(c));
    // Ctrl+N, the key of "Nuevo", is refused and says why.
    dialogos().answer(Answer::Ok, "Usted no tiene permiso para crear registros en este formulario.");
    QTest::keyClick(v->Rejilla->Rejilla(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_FALSE(dialogos().pending());
    EXPECT_FALSE(v->Botones->EsNuevo());
  }
}

// A line typed in the item dialog while the server stops: its save fails,
// says so, and the line stays in hand. The server back, "Guardar" saves it
// without a word; stopped again and still stopped at the next "Guardar",
// the user is asked to reconnect and, the server started meanwhile, the
// line is saved after it.
TEST_F(Bordes, UnaLineaDelDialogoSeGuardaCuandoVuelveElServidor) {
  frmDocumentosES* v = nullptr;
  ASSERT_NO_FATAL_FAILURE(GerenteEditaVentaPorRelevo(v));
  ReanudarAlPreguntarReconectar();
  const auto lineas = [&] { return Lineas("CodProducto, Cant + 0", "ZZ-9").toStdString(); };
  bool dialogo = false;
  AlMostrarse<FrmItemsFV> fv([&](FrmItemsFV& d) {
    dialogo = true;
    const auto linea = [&](const char* codigo, const char* cant) {
      persona::Clic(d.cmdBD[4]);
      QTest::keyClicks(d.txtCodigo, codigo);
      QTest::keyClick(d.txtCodigo, Qt::Key_Return);
      Teclear(d.txtCampo[1], QLatin1String(cant));
    };
    // The failed save, then the login the lost session runs again: no server.
    const auto sinServidor = [&] {
      dialogos().answer(Answer::Ok, "El registro no se guardó").answer(Answer::Ok, "No se ha establecido conexión con el Servidor");
      persona::Clic(d.cmdBD[7]);
      QCoreApplication::processEvents();
      EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
      EXPECT_TRUE(d.ItemNuevo) << "the line stays in hand";
    };
    linea("her002", "5");
    corte_->Cortar();
    sinServidor();
    corte_->Reanudar();
    const int antes = dialogos().prompts().size();
    persona::Clic(d.cmdBD[7]);
    EXPECT_FALSE(d.ItemNuevo) << Textos().join(" | ").toStdString();
    EXPECT_EQ(dialogos().prompts().size(), antes) << "nothing asked";
    EXPECT_EQ(lineas(), "HER001 3.0000 | HER002 5.0000");

    linea("her003", "1");
    corte_->Cortar();
    sinServidor();
    dialogos().answer(Answer::Yes, ado::ZbtADO::PreguntaReconectar());
    persona::Clic(d.cmdBD[7]);
    EXPECT_FALSE(dialogos().pending());
    EXPECT_FALSE(d.ItemNuevo) << Textos().join(" | ").toStdString();
    persona::Clic(d.cmdBD[8]);
  });
  persona::Clic(v->CmdItems);
  EXPECT_TRUE(dialogo);
  EXPECT_EQ(lineas(), "HER001 3.0000 | HER002 5.0000 | HER003 1.0000");
  v->Botones->cmdBD_Click(ComandoBarra::Cancelar);
}

// GERENTE changes his password in "Cambiar Password" (markers in it) with
// the sale open in its window, and the session goes on with it.
TEST_F(Bordes, UnaClaveCambiadaSigueSirviendoALaSesion) {
  frmDocumentosES* v = nullptr;
  ASSERT_NO_FATAL_FAILURE(GerenteEditaVentaPorRelevo(v));
  const QString nueva = QStringLiteral("g'e;--{X}[X]");
  AlMostrarse<DlgPassword> cambio([&](DlgPassword& d) {
    for (auto [i, t] : {std::pair{3, QStringLiteral("gerente")}, std::pair{1, nueva}, std::pair{2, nueva}}) {
      d.TxtUser[i]->setFocus();
      QTest::keyClicks(d.TxtUser[i], t);
    }
    persona::Clic(d.CmdGuardar);
  });
  principal_->Menu(QStringLiteral("mnuCambiarPassword"))->trigger();
  ASSERT_TRUE(cambio.mostrada());
  EXPECT_EQ(*sql_->scalar("SELECT Password = PASSWORD(" + ado::ValorSQL(nueva) + ") FROM usuarios WHERE IdUsuario = 'GERENTE'"),
            "1");

  ASSERT_NO_FATAL_FAILURE(LaSesionSigueTrasUnCorte(v));
}

// GERENTE (level 5) changes his own password in "Usuarios", his row and so
// his own server account, with the sale open in its window: the session
// goes on with the new password.
TEST_F(Bordes, UnaClaveCambiadaEnUsuariosSigueSirviendoALaSesion) {
  frmDocumentosES* v = nullptr;
  frmUsuarios* u = nullptr;
  ASSERT_NO_FATAL_FAILURE(GerenteConUsuarios(v, u));
  const QString nueva = QStringLiteral("u'S;--{X}[X]");
  ASSERT_NO_FATAL_FAILURE(GuardarClaveEnUsuarios(*u, QStringLiteral("GERENTE"), nueva));
  EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  CerrarUsuarios(*u, *v);
  ASSERT_NO_FATAL_FAILURE(LaSesionSigueTrasUnCorte(v));
}

// In "Usuarios" GERENTE saves another manager's new password, then his own
// in a save whose connection was lost before "Guardar": the session goes on
// with the password it had.
TEST_F(Bordes, LaClaveDeOtroOUnaNoGuardadaNoTocaLaSesion) {
  frmDocumentosES* v = nullptr;
  frmUsuarios* u = nullptr;
  ASSERT_NO_FATAL_FAILURE(GerenteConUsuarios(v, u));
  const QString otra = QStringLiteral("c'O;--{X}[X]");
  ASSERT_NO_FATAL_FAILURE(GuardarClaveEnUsuarios(*u, QStringLiteral("CONTADOR"), otra));
  EXPECT_EQ(Menu()->txtPassword()->text().toStdString(), "gerente");

  const QString nueva = QStringLiteral("n'O;--{X}[X]");
  ASSERT_NO_FATAL_FAILURE(ClaveEnUsuarios(*u, QStringLiteral("GERENTE"), nueva));
  ASSERT_TRUE(sql_->exec(QStringLiteral("KILL ") + u->EntornoUsuarios().ConectionID()));
  dialogos().answer(Answer::Ok, QStringLiteral("Ocurrio un error no se guardaron los Datos"));
  persona::Clic(u->CmdUser(2));
  EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  persona::Clic(u->CmdUser(3));
  EXPECT_EQ(ClaveGuardada(QStringLiteral("GERENTE"), QStringLiteral("gerente")), "1 1");
  EXPECT_EQ(Menu()->txtPassword()->text().toStdString(), "gerente");
  CerrarUsuarios(*u, *v);
  ASSERT_NO_FATAL_FAILURE(LaSesionSigueTrasUnCorte(v));
}

// The counter seller's line (F3) while the server stops: refused with the
// counter's error box; the server back, F3 saves the line without a word;
// stopped again and still stopped at the next F3, the user is asked to
// reconnect and, the server started meanwhile, the line is saved after it.
TEST_F(Bordes, UnaLineaDelMostradorSeGuardaCuandoVuelveElServidor) {
  ASSERT_NO_FATAL_FAILURE(PorRelevo());
  frmVentaEL* v = MostradorConTicket();
  ASSERT_TRUE(v && !v->IdDocumento.isEmpty()) << Textos().join(" | ").toStdString();
  ReanudarAlPreguntarReconectar();
  const auto lineas = [&] { return Lineas("CodProducto, Cant + 0", v->IdDocumento).toStdString(); };
  // The product shown, then the server stopped under it: F3 fails with the
  // counter's box, and the login the lost session runs again finds no server.
  const auto productoSinServidor = [&](const char* codigo) {
    v->txtCodigo->setFocus();
    v->txtCodigo->clear();
    QTest::keyClicks(v->txtCodigo, codigo);
    QTest::keyClick(v->txtCodigo, Qt::Key_Return);
    corte_->Cortar();
    dialogos().answer(Answer::Ok, "Se perdió la conexión con el servidor").answer(Answer::Ok, "No se ha establecido conexión con el Servidor");
    QTest::keyClick(v->txtCodigo, Qt::Key_F3);
    QCoreApplication::processEvents();
    EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  };
  // The line's values as the counter asks them.
  const auto valores = [&](const char* cant) {
    dialogos().type(QLatin1String(cant), "Cant");
    if (!v->ParametrosItem.Item("ValorUnit").Locked) dialogos().type("52000", "ValorUnit");
    if (!v->ParametrosItem.Item("DtoDir").Locked) dialogos().type("0", "DtoDir");
    dialogos().answer(Answer::Yes, "¿Acepta estos valores?");
  };
  productoSinServidor("HER001");
  EXPECT_EQ(lineas(), "");
  corte_->Reanudar();
  valores("1");
  QTest::keyClick(v->txtCodigo, Qt::Key_F3);
  EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  EXPECT_EQ(lineas(), "HER001 1.0000");

  productoSinServidor("HER002");
  dialogos().answer(Answer::Yes, ado::ZbtADO::PreguntaReconectar());
  valores("2");
  QTest::keyClick(v->txtCodigo, Qt::Key_F3);
  EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  EXPECT_EQ(lineas(), "HER001 1.0000 | HER002 2.0000");
}

// "Venta en Linea" as the screen meets an outage: the server stops and starts
// again while the line's dialog is open; "Aceptar" writes the line once,
// nothing asked, and the session (its month with it) is the one there was.
// Stopped and still stopped at "Aceptar": the user is asked to reconnect
// and, the server started meanwhile, the same line is written once.
TEST_F(Bordes, UnaLineaDelMostradorCruzaUnCorteConElDialogoAbierto) {
  ASSERT_NO_FATAL_FAILURE(PorRelevo());
  frmVentaEL* v = MostradorConTicket();
  ASSERT_TRUE(v && !v->IdDocumento.isEmpty()) << Textos().join(" | ").toStdString();
  const Sesion* sesion = &SesionActual();
  const QString mes = sesion->MesActivo;
  const auto lineas = [&] { return Lineas("CodProducto, Cant + 0", v->IdDocumento).toStdString(); };
  // The server stops (and, with reanudar, starts again) while the dialog's
  // "Aceptar" is up; with it still stopped, it starts when the program asks
  // to reconnect, before the user answers.
  bool reanudar = true;
  conAccion_.emplace();
  conAccion_->durante = [&](const ui::MessageRequest& r) {
    if (r.title == QLatin1String("Adicionando Item...") && r.text.startsWith(QStringLiteral("¿Acepta estos valores?"))) {
      corte_->Cortar();
      if (reanudar) corte_->Reanudar();
    }
    if (r.text.contains(ado::ZbtADO::PreguntaReconectar())) corte_->Reanudar();
  };
  // A line as the seller gives it; `reconectar` answers the question to reconnect after the dialog.
  const auto linea = [&](const char* codigo, const char* cant, bool reconectar) {
    v->txtCodigo->setFocus();
    v->txtCodigo->clear();
    QTest::keyClicks(v->txtCodigo, codigo);
    QTest::keyClick(v->txtCodigo, Qt::Key_Return);
    dialogos().type(QLatin1String(cant), "Cant");
    if (!v->ParametrosItem.Item("ValorUnit").Locked) dialogos().type("52000", "ValorUnit");
    if (!v->ParametrosItem.Item("DtoDir").Locked) dialogos().type("0", "DtoDir");
    dialogos().answer(Answer::Yes, "¿Acepta estos valores?");
    if (reconectar) dialogos().answer(Answer::Yes, ado::ZbtADO::PreguntaReconectar());
    QTest::keyClick(v->txtCodigo, Qt::Key_F3);
    QCoreApplication::processEvents();
    EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  };
  // What was asked besides the dialog's own boxes since the prompt n.
  const auto ajenos = [&](qsizetype n) {
    QStringList otros;
    for (const auto& p : dialogos().prompts().mid(n))
      if (p.title != QLatin1String("Adicionando Item...")) otros << p.text;
    return otros;
  };
  qsizetype antes = dialogos().prompts().size();
  linea("HER001", "3", false);
  EXPECT_EQ(lineas(), "HER001 3.0000");
  EXPECT_EQ(ajenos(antes), QStringList()) << "nothing asked";

  reanudar = false;
  antes = dialogos().prompts().size();
  linea("HER002", "2", true);
  EXPECT_EQ(lineas(), "HER001 3.0000 | HER002 2.0000");
  EXPECT_EQ(ajenos(antes), QStringList{ado::ZbtADO::PreguntaReconectar()});
  EXPECT_EQ(&SesionActual(), sesion) << "the login did not run again";
  EXPECT_EQ(SesionActual().MesActivo, mes);
}

}  // namespace
}  // namespace zbt::test
