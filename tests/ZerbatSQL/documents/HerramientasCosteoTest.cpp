// The cost tools of the purchases window (panel 4), on the purchase
// definition with the tools the program carries: the reversal of the cost
// marks, alone and inside a transaction already open, and the sale-price
// review of two purchases in turn, each window told its own purchase; and
// the server's costing procedure run for the open purchase (by its type) or
// for every purchase of a family.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "Esperar.h"
#include "SesionEmpresa.h"
#include "SesionGerente.h"
#include "ZerbatSQL/RegistroAreas.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/documents/MarcosOpciones.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/forms/frmMaestro.h"
#include "ZerbatSQL/login/dlgAutorizar.h"
#include "ZerbatSQL/shell/DefinicionFormularios.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtAdoDB/ZbtFuente.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "tests/ZerbatSQL/ContextoLanzador.h"
#include "tests/support/VentanaModal.h"

namespace {

using zbt::ui::Answer;

class HerramientasCosteoTest : public zbt::test::SesionEmpresa {
 protected:
  QString etiqueta() const override { return QStringLiteral("hco"); }

  void SetUp() override {
    SesionEmpresa::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    SesionGerente(SesionActual(), ed_);
    Preparar({"INSERT INTO terceros (IdTercero, Nombre) VALUES ('900777888E', 'PROVEEDOR ''{X}''; --')",
              "INSERT INTO productos (IdProd, NomProd) VALUES ('A1', 'CINTA'), ('A2', 'LLAVE [X]'), ('B1', 'BROCA')",
              "INSERT INTO preciob (CodProducto, PrecioVenta01) VALUES ('A1', 100), ('A2', 200), ('B1', 300)",
              "INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc, CodTercero, Fecha) VALUES "
              "('01-7', 'FC', '7', '900777888E', CURDATE()), ('01-8', 'FC', '8''; --', '900777888E', CURDATE())",
              "INSERT INTO itemsentradas (IdEntrada, DocRelacionado, Orden, CodProducto, Cant, ValorUnit, AfectoCosto) VALUES "
              "('01-7-1', '01-7', 1, 'A1', 1, 10, -1), ('01-7-2', '01-7', 2, 'A2', 1, 10, -1), "
              "('01-8-1', '01-8', 1, 'B1', 1, 10, -1)"});
    RegistrarAreas();
    Programa().Aplicacion = std::make_shared<zbt::app::cAplicacion>();
    ConectarAplicacion(*Programa().Aplicacion);
    QString id = QStringLiteral("-1"), prg, codigo = QStringLiteral("P0210");
    ASSERT_TRUE(Programa().Aplicacion->AddForm(id, prg, codigo));
    v_.reset(qobject_cast<frmDocumentosES*>(CrearVentana(QStringLiteral("frmDocumentosES"), zbt::test::ContextoLanzador(ed_))));
    ASSERT_TRUE(v_ && !v_->Cancelado);
    v_->resize(1200, 800);
    v_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(v_.get(), zbt::test::kEsperaMs));
  }
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<frmMaestro*>(w)) delete w;
    v_.reset();
    SesionEmpresa::TearDown();
  }
  void Pulsar(const char* boton) {
    auto* b = qobject_cast<QPushButton*>(v_->Marcos().Control(boton));
    ASSERT_TRUE(b && b->isVisible()) << boton;
    b->click();
  }
  QString Marcas() { return Valor("SELECT GROUP_CONCAT(AfectoCosto ORDER BY IdEntrada) FROM itemsentradas"); }
  // The purchase 01-7 ready for the server's costing: A1 held 100 at a base
  // cost of 10 and 50 come at 13 (sale price 150); A2 comes at a foreign
  // cost.
  void SinCostear() {
    Preparar({"UPDATE itemsentradas SET AfectoCosto = 0, CosPP = NULL, CostoUS = 0 WHERE DocRelacionado = '01-7'",
              "UPDATE itemsentradas SET Cant = 50, CostoIN = 13, Costo = 13, ValorUnit = 12, PreVe = 150 WHERE IdEntrada = '01-7-1'",
              "UPDATE itemsentradas SET CostoUS = 7.5 WHERE IdEntrada = '01-7-2'",
              "UPDATE productos SET CostoIMP = 0",
              "DELETE FROM existencias", "DELETE FROM costos",
              "INSERT INTO existencias (Puesto, Mes, CodProducto, EntraPAP, SalidPAP) VALUES (1, '2601', 'A1', 120, 20)",
              "INSERT INTO costos (CodProducto, CostoBase, CostoVal) VALUES ('A1', 10, 10)"});
  }
  // Marks, A1's base and total cost and sale price, the items' earlier
  // cost and the products' import cost.
  QString Costeo() {
    return Valor("SELECT CONCAT_WS('|', (SELECT GROUP_CONCAT(AfectoCosto ORDER BY IdEntrada) FROM itemsentradas), "
                 "(SELECT CONCAT(CostoBase, '/', CostoVal) FROM costos WHERE CodProducto = 'A1'), "
                 "(SELECT PrecioVenta01 FROM preciob WHERE CodProducto = 'A1'), "
                 "(SELECT IFNULL(CosPP, '-') FROM itemsentradas WHERE IdEntrada = '01-7-1'), "
                 "(SELECT GROUP_CONCAT(IFNULL(CostoIMP, 0) ORDER BY IdProd) FROM productos))");
  }

  std::unique_ptr<frmDocumentosES> v_;
};

TEST_F(HerramientasCosteoTest, RevertirCosteo) {
  ASSERT_EQ(v_->Botones->IdRS.toString(), "01-7");
  dialogos().answer(Answer::Ok, "Proceso terminado");
  Pulsar("cmdRevCosteo");
  EXPECT_EQ(Marcas(), "0,0,-1");

  // Inside a transaction already open it is part of it: that transaction's
  // rollback takes it back.
  Preparar({"UPDATE itemsentradas SET AfectoCosto = -1"});
  ASSERT_TRUE(ed_.BEGIN());
  dialogos().answer(Answer::Ok, "Proceso terminado");
  Pulsar("cmdRevCosteo");
  EXPECT_EQ(ValorSesion("SELECT GROUP_CONCAT(AfectoCosto ORDER BY IdEntrada) FROM itemsentradas"), "0,0,-1");
  ASSERT_TRUE(ed_.ROLLBACK());
  EXPECT_EQ(Marcas(), "-1,-1,-1");
}

TEST_F(HerramientasCosteoTest, PreciosDeVentaDeDosCompras) {
  const auto ventanas = [] {
    QList<frmMaestro*> l;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* m = qobject_cast<frmMaestro*>(w); m && m->isVisible()) l << m;
    return l;
  };
  const auto productos = [](frmMaestro* m) {
    QStringList l;
    const auto rs = m->Botones->ConjuntoDatos();
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) l << rs->value(u"CodProducto").toString();
    return l.join(',');
  };
  v_->LiquidarPreciosVenta();
  ASSERT_EQ(ventanas().size(), 1);
  frmMaestro* primera = ventanas().first();
  EXPECT_EQ(primera->windowTitle(), "Liquidar Precio de Venta - Compra: 7");
  EXPECT_EQ(productos(primera), "A1,A2");

  v_->Botones->MoverFinal();
  ASSERT_EQ(v_->Botones->IdRS.toString(), "01-8");
  v_->LiquidarPreciosVenta();
  ASSERT_EQ(ventanas().size(), 2);
  frmMaestro* segunda = ventanas().first() == primera ? ventanas().last() : ventanas().first();
  EXPECT_EQ(segunda->windowTitle(), "Liquidar Precio de Venta - Compra: 8'; --");
  EXPECT_EQ(productos(segunda), "B1");
  EXPECT_EQ(productos(primera), "A1,A2");
}


// The server's costing of the open purchase: an imported one, or one with
// nothing left to cost, is left alone without a word; otherwise only a
// "si" (any case) costs it, and a refused call is told.
TEST_F(HerramientasCosteoTest, CalCostoLlamaAlProcedimientoDelServidor) {
  SinCostear();
  const QString antes = Costeo();
  const QString costeado = "-1,-1,-1|11.0000000/11.0000000|150.0000|13.0000000|0.0000000,0.0000000,0.0000000";
  const QString pregunta = QString::fromUtf8("¿Desea ponderar costos ahora? Si / No ");
  const QString recordatorio = "NO SE PONDERARON COSTOS, NO OLVIDE HACERLO CUANDO TERMINE";
  const struct {
    const char* nombre;
    const char* origen;
    const char* respuesta;  // nullptr: nothing is asked
    bool costea;
  } casos[] = {
      {"importada", "IMP", nullptr, false},
      {"caja cancelada", "NAL", "", false},
      {"no", "NAL", "no", false},
      {"si", "nal", "sI", true},
      {"ya costeada", "NAL", nullptr, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    const qsizetype preguntas = dialogos().prompts().size();
    if (c.respuesta) dialogos().type(QString::fromUtf8(c.respuesta), pregunta);
    if (c.respuesta && !c.costea) dialogos().answer(Answer::Ok, recordatorio);
    v_->CalCosto(QString::fromLatin1(c.origen));
    EXPECT_EQ(Costeo(), c.costea ? costeado : antes);
    if (!c.respuesta) EXPECT_EQ(dialogos().prompts().size(), preguntas) << "not even the question";
  }

  // The procedure refused halfway: told; what it did before stays.
  SinCostear();
  Preparar({"CREATE TRIGGER niega BEFORE UPDATE ON costos FOR EACH ROW "
            "IF NEW.CodProducto = 'A2' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'negado'; END IF"});
  dialogos().type("SI", pregunta).answer(Answer::Ok, "Ocurrio un error en la Llamada al Procedimiento 01_Act_Cos");
  v_->CalCosto("NAL");
  EXPECT_EQ(Marcas(), "-1,0,-1") << "the first item was costed before the refusal";
}

// By document type: "AC" sets its products' costs from its own unit values
// after a yes; "CO" imported hands on the foreign costs after the server's
// costing; any other type is the server's costing alone.
TEST_F(HerramientasCosteoTest, CalCostoOLDSegunElTipo) {
  const struct {
    const char* tipo;
    const char* origen;
    Answer si;            // AC's yes/no (Ok: the "si" box instead)
    const char* despues;  // Costeo() afterwards ("" unchanged)
  } casos[] = {
      {"AC", "NAL", Answer::No, ""},
      // A2 has no cost row to join, so it stays to be costed.
      {"AC", "NAL", Answer::Yes, "-1,0,-1|12.0000000/12.0000000|100.0000|10.0000000|0.0000000,0.0000000,0.0000000"},
      {"CO", "imp", Answer::Ok, "-1,-1,-1|11.0000000/11.0000000|150.0000|13.0000000|0.0000000,7.5000000,0.0000000"},
      {"CO", "NAL", Answer::Ok, "-1,-1,-1|11.0000000/11.0000000|150.0000|13.0000000|0.0000000,0.0000000,0.0000000"},
      {"FC", "IMP", Answer::Ok, "-1,-1,-1|11.0000000/11.0000000|150.0000|13.0000000|0.0000000,0.0000000,0.0000000"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.tipo) + "/" + c.origen);
    SinCostear();
    const QString antes = Costeo();
    v_->FUENTE->setID(QString::fromLatin1(c.tipo));
    v_->OrigenCompra = QString::fromLatin1(c.origen);
    if (c.si == Answer::Ok)
      dialogos().type("si", QString::fromUtf8("¿Desea ponderar costos ahora?"));
    else
      dialogos().answer(c.si, QString::fromUtf8("¿Desea establecer costos ahora?"));
    v_->CalCostoOLD();
    EXPECT_EQ(Costeo(), *c.despues ? QString::fromLatin1(c.despues) : antes);
  }
}

// Every purchase invoice through the server's costing, under the root's
// authorisation: a document the server refuses is passed over; cancelled,
// or with no document of the family, nothing is said at the end.
TEST_F(HerramientasCosteoTest, ReprocesarCosteo) {
  Preparar({"UPDATE usuarios SET Password = PASSWORD('clave') WHERE IdUsuario = 'root'",
            "INSERT INTO costos (CodProducto, CostoBase) VALUES ('A1', 0), ('A2', 0), ('B1', 0)",
            "UPDATE itemsentradas SET AfectoCosto = 0",
            "CREATE TRIGGER niega BEFORE UPDATE ON costos FOR EACH ROW "
            "IF NEW.CodProducto = 'A2' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'negado'; END IF"});
  const auto autoriza = [](bool si) {
    return std::make_unique<zbt::test::AlMostrarse<dlgAutorizar>>([si](dlgAutorizar& d) {
      if (!si) return QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
      d.txtUserName->setText("root");
      d.txtPassword->setText("clave");
      QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    });
  };
  const QString pregunta = "Pondera los Costos de todos los documentos que aun no han afectado costos";
  {
    auto usuario = autoriza(false);
    v_->ReprocesarCosteo();
    EXPECT_TRUE(usuario->mostrada());
  }
  {
    auto usuario = autoriza(true);
    dialogos().choose(2, pregunta);
    v_->ReprocesarCosteo();
  }
  {
    auto usuario = autoriza(true);
    dialogos().closeBox(pregunta);
    v_->ReprocesarCosteo();
  }
  {
    auto usuario = autoriza(true);
    dialogos().choose(1, pregunta);  // no consignment entry
    v_->ReprocesarCosteo();
  }
  EXPECT_EQ(Marcas(), "0,0,0");
  auto usuario = autoriza(true);
  dialogos().choose(0, pregunta).answer(Answer::Ok, "Proceso Terminado");
  v_->ReprocesarCosteo();
  EXPECT_TRUE(usuario->mostrada());
  EXPECT_EQ(Marcas(), "-1,0,-1") << "01-7 stopped at A2, 01-8 costed";
}


// What follows a purchase's save, by its origin and type: a national
// purchase is costed after a "si" and its prices offered for review; left
// uncosted (not confirmed, dated in another month than the session's), or
// imported without what its costing needs (a container, a costed one, its
// items generated from it, a consignment's rate), it is told and not
// posted; an import whose items no longer match their container's figures
// by more than one peso is told and nothing else happens at all.
TEST_F(HerramientasCosteoTest, DespuesDeGuardarUnaCompra) {
  struct Respuesta {
    enum { Tipea, Responde } forma;
    const char* texto;  // what is typed, or what the prompt must contain
    Answer respuesta = Answer::Ok;
  };
  const Respuesta revisar{Respuesta::Responde, "¿Desea revisar precios de venta ahora?", Answer::No};
  const Respuesta compuerta{Respuesta::Responde, "no se puede contabilizar en este momento"};
  // The container's goods came at 2.5 dollars, at 4 pesos each, one unit a box.
  const QString deContenedor = "UPDATE documentosentrada SET OrigenCompra = '', Contenedor = 'K''1;--', TasaCambio = 4 "
                               "WHERE IdDocEnt = '01-7'";
  const QString costeado = "UPDATE contenedores SET AfectoCosto = -1";
  const struct {
    const char* nombre;
    const char* tipo;
    QStringList preparar;
    const char* metodo;
    std::vector<Respuesta> usuario;
    const char* marcas;
    const char* origen;
  } casos[] = {
      {"nacional, costeada", "FC", {}, "", {{Respuesta::Tipea, "si"}, revisar}, "-1,-1,-1", "NAL"},
      {"nacional, sin costear", "FC", {}, "AUTO", {{Respuesta::Tipea, ""}, revisar, compuerta}, "0,0,-1", "NAL"},
      {"nacional, de otro mes",
       "FC",
       {"UPDATE documentosentrada SET Fecha = '2024-02-29' WHERE IdDocEnt = '01-7'"},
       "AUTO",
       {{Respuesta::Responde, "Cambie la Fecha de Sesion a << 29/02/2024 >> para poder ponderar costos"}, revisar, compuerta},
       "0,0,-1",
       "NAL"},
      {"importada sin contenedor",
       "FC",
       {"UPDATE documentosentrada SET OrigenCompra = 'IMP' WHERE IdDocEnt = '01-7'"},
       "AUTO",
       {{Respuesta::Responde, "no ha especificado un contenedor valido"}, revisar, compuerta},
       "0,0,-1",
       "IMP"},
      {"contenedor sin costear",
       "FC",
       {deContenedor},
       "",
       {{Respuesta::Responde, "Este contenedor no ha Afectado Costos"}, revisar, compuerta},
       "0,0,-1",
       "IMP"},
      {"contenedor costeado, items generados de el",
       "FC",
       {deContenedor, costeado},
       "",
       {{Respuesta::Tipea, "si"}, revisar},
       "-1,-1,-1",
       "IMP"},
      {"un peso de diferencia con el contenedor",
       "FC",
       {deContenedor, costeado, "UPDATE itemsentradas SET ValorUnit = 11 WHERE IdEntrada = '01-7-2'"},
       "",
       {{Respuesta::Tipea, "si"}, revisar},
       "-1,-1,-1",
       "IMP"},
      {"items no generados del contenedor",
       "FC",
       {deContenedor, costeado, "UPDATE itemsentradas SET CantCajas = 2 WHERE IdEntrada = '01-7-2'"},
       "AUTO",
       {{Respuesta::Responde, "Este documento no ha sido Generado"}, revisar, compuerta},
       "0,0,-1",
       "IMP"},
      {"generada con errores",
       "FC",
       {deContenedor, costeado, "UPDATE itemsentradas SET ValorUnit = 11.0001 WHERE IdEntrada = '01-7-2'"},
       "AUTO",
       {{Respuesta::Responde,
         "Este documento se generó con errores. \r\nEs probable que haya efectuado modificaciones en la cantidad de bultos"}},
       "0,0,-1",
       "IMP"},
      {"consignacion importada sin tasa",
       "CO",
       {"UPDATE documentosentrada SET OrigenCompra = 'IMP', TasaCambio = 0 WHERE IdDocEnt = '01-7'"},
       "",
       {{Respuesta::Responde, "No ha especificado una Tasa de Cambio"}, revisar, compuerta},
       "0,0,-1",
       "IMP"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    Preparar({"UPDATE itemsentradas SET AfectoCosto = 0, Cant = 1, ValorUnit = 10, CantCajas = 1, UndEmp = 1, CostoUS = 2.5 "
              "WHERE DocRelacionado = '01-7'",
              "UPDATE documentosentrada SET OrigenCompra = NULL, Contenedor = '', TasaCambio = 1, Fecha = CURDATE() "
              "WHERE IdDocEnt = '01-7'",
              "DELETE FROM contenedores",
              "INSERT INTO contenedores (Salida, Fecha, Tipo, TasaCambio, AfectoCosto) "
              "VALUES ('K''1;--', CURDATE(), 'COMPLETO', 4, 0)"});
    Preparar(c.preparar);
    v_->Botones->Refrescar();
    v_->FUENTE->setID(c.tipo);
    SesionActual().MetodoContable = c.metodo;
    const qsizetype antes = Textos().size();
    for (const Respuesta& r : c.usuario) {
      if (r.forma == Respuesta::Tipea)
        dialogos().type(QString::fromUtf8(r.texto), QString::fromUtf8("¿Desea ponderar costos ahora?"));
      else
        dialogos().answer(r.respuesta, QString::fromUtf8(r.texto));
    }
    v_->DespuesDeGuardar();
    EXPECT_FALSE(dialogos().pending());
    EXPECT_EQ(Textos().size() - antes, qsizetype(c.usuario.size())) << Textos().mid(antes).join(" | ").toStdString();
    EXPECT_EQ(Marcas(), c.marcas);
    EXPECT_EQ(v_->OrigenCompra, c.origen);
  }
}


// A clerk without the level the cost tools ask (5) who gets no supervisor's
// authorisation: each tool is refused and nothing changes, no window opens.
TEST_F(HerramientasCosteoTest, LasHerramientasSinPermisoNoHacenNada) {
  Preparar({"UPDATE itemsentradas SET AfectoCosto = 0"});
  SesionActual().UsuarioActivo = QStringLiteral("AUXILIAR");
  SesionActual().NivelUsuario = 1;
  const QString antes = Valor("SELECT CONCAT_WS('|', (SELECT GROUP_CONCAT(AfectoCosto) FROM itemsentradas), "
                              "(SELECT COUNT(*) FROM costos))");
  const struct {
    const char* boton;
    const char* aviso;  // "" none
  } casos[] = {
      {"cmdRevCosteo", "No tiene privilegios suficientes para este procedimiento"},
      {"CmdLiquidarPV", ""},
      {"CmdEstablecerCosto", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.boton);
    zbt::test::AlMostrarse<dlgAutorizar> supervisor([](dlgAutorizar& d) { QTest::mouseClick(d.cmdCancel, Qt::LeftButton); });
    if (*c.aviso) dialogos().answer(Answer::Ok, c.aviso);
    Pulsar(c.boton);
    EXPECT_TRUE(supervisor.mostrada()) << "the authorisation was asked";
    EXPECT_EQ(Valor("SELECT CONCAT_WS('|', (SELECT GROUP_CONCAT(AfectoCosto) FROM itemsentradas), "
                    "(SELECT COUNT(*) FROM costos))"),
              antes);
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(qobject_cast<frmMaestro*>(w) && w->isVisible());
  }
}

}  // namespace
