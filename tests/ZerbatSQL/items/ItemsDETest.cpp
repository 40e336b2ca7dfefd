// The entry item dialog on a scratch company, opened over a purchase by the
// documents window's own opener (by InterfaceItems and by the main
// section's object): lines added, edited and deleted on itemsentradas with
// the family's keys, the VAT rate by the document type, the price review
// and the cost lock of a purchase invoice, the source-line view of a
// customer return that fills IdSal and caps the quantity, and the opening
// the master window makes, without the document's variables. Rows are read
// back with the test's own SQL.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTest>

#include "Esperar.h"
#include "PruebaItemsCT.h"
#include "Teclear.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/items/AreaCampos.h"
#include "ZerbatSQL/items/FrmItemsDE.h"
#include "ZerbatSQL/login/dlgAutorizar.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

using zbt::ui::Answer;
using zbt::test::Pulsar;
using zbt::test::CancelarDocumento;

namespace {

class EntradaItems : public zbt::test::TiqueteAbierto {
 protected:
  QString etiqueta() const override { return QStringLiteral("itde"); }

  void SetUp() override {
    TiqueteAbierto::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    const QString mes = SesionActual().MesActivo;
    // A purchase of four hammers from a supplier; a product whose code and
    // name hold a quote and the system's markers; container line L-1 of
    // ten hammers for the source-line view.
    Preparar({
        "INSERT IGNORE INTO categorias (IdCategoria, Descripcion, ManejaExistencias) VALUES ('HER', 'HERRAMIENTAS', -1)",
        "INSERT INTO productos (IdProd, NomProd, Marca, Referencia, Categoria, UndComercial, Origen, IVA, Activo) VALUES "
        "('MAR-1', 'MARTILLO', 'STANLEY', '', 'HER', 1, 'NAL', 1, -1), ('O''B{X}--', 'BROCA [X]; 3/8', '', '', 'HER', 1, 'NAL', 2, -1)",
        "INSERT INTO preciob (CodProducto, PrecioVenta01) VALUES ('MAR-1', 250.5)",
        "INSERT INTO terceros (IdTercero, Nombre) VALUES ('900100', 'FERRETERIA ''EL {X}''')",
        "INSERT INTO clientes (IdCliente, Plazo, TipoCliente) VALUES ('900100', 0, 1)",
        "INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc, CodTercero, FormaPago, Mes, Puesto) VALUES "
        "('E-7', 'FC', '7', '900100', 1, '" + mes + "', 0)",
        "INSERT INTO itemsentradas (IdEntrada, DocRelacionado, Orden, CodProducto, Cant, ValorUnit, DtoDir, IVA) VALUES "
        "('E-7-1', 'E-7', 1, 'MAR-1', 4, 36500, 0, 0.19)",
        "INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc, CodTercero, Mes, Puesto) VALUES "
        "('C-1', 'EM', '1', '900100', '" + mes + "', 0)",
        "INSERT INTO itemsentradas (IdEntrada, DocRelacionado, Orden, CodProducto, Cant, IdItem) VALUES ('C-1-1', 'C-1', 1, 'MAR-1', 10, 'L-1')",
        "REPLACE INTO consecutivos (tabla, Consecutivo) VALUES ('itemsentradas', 20)",
        "INSERT INTO existencias (Puesto, Mes, CodProducto, EntPAP, SalPAP) VALUES (0, '" + mes + "', 'MAR-1', 24, 4)",
    });
  }

  // The purchase window over the program's definition, its items naming
  // `interfaz` (none: the object chooses), on documents of type `tipo`.
  std::unique_ptr<frmDocumentosES> AbrirCompra(const QString& interfaz, const QString& tipo = QStringLiteral("FC"),
                                               const QString& vistaVal = {}) {
    QString items = QStringLiteral("InterfaceItems = ") + interfaz;
    if (!vistaVal.isEmpty()) items += QStringLiteral("\r\nVistaVal = ") + vistaVal;
    QList<std::pair<QString, QString>> cambios{{QStringLiteral("InterfaceItems            = FRMITEMSDE"), items}};
    if (tipo != QLatin1String("FC")) {
      Preparar({"UPDATE documentosentrada SET TipoDocumento = '" + tipo + "' WHERE IdDocEnt = 'E-7'"});
      cambios.append({QStringLiteral("WHERE TipoDocumento = 'FC'"), "WHERE TipoDocumento = '" + tipo + "'"});
      cambios.append({QStringLiteral("¬ NORMAL ¬  ¬ FC ¬ 0 ¬  ¬ documentosentrada ¬ TipoDocumento"),
                      "¬ NORMAL ¬  ¬ " + tipo + " ¬ 0 ¬  ¬ documentosentrada ¬ TipoDocumento"});
    }
    if (!vistaVal.isEmpty())
      cambios.append({QStringLiteral("IdEntrada ¬ Texto ¬ Index ¬ Digitar ¬  ¬  ¬ 0 ¬ 0 ¬  ¬ 0 ¬ 0 ¬ TABSIG ¬ "),
                      QStringLiteral("IdEntrada ¬ Texto ¬ Index ¬ Digitar ¬  ¬  ¬ 0 ¬ 0 ¬  ¬ 0 ¬ 0 ¬ TABSIG ¬ \r\n"
                                     "Cmp10 = 10 ¬ IdSal ¬ Origen ¬ 1400 ¬ 0 ¬ 0 ¬ NORMAL ¬  ¬  ¬ 0 ¬  ¬ itemsentradas ¬ IdSal ¬ Texto ¬ Index ¬ Digitar ¬  ¬  ¬ 0 ¬ 0 ¬  ¬ 0 ¬ 0 ¬ TABSIG ¬ ")});
    return AbrirDefinicion(QStringLiteral("P0205"), cambios);
  }

  void Items(frmDocumentosES& v, const QString& clase, const std::function<void(FrmItemsDE&)>& accion) {
    bool visto = false;
    zbt::test::AlMostrarse<FrmItemsFVC> usuario([&](FrmItemsFVC& d) {
      visto = true;
      d.activateWindow();
      auto* de = qobject_cast<FrmItemsDE*>(&d);
      EXPECT_TRUE(de && d.objectName() == clase) << "the definition opens " << clase.toStdString();
      if (de) accion(*de);
      if (d.isVisible()) zbt::test::SalirDelDialogo(d, d.EnNuevo || d.EnEdicion);
    });
    Pulsar(v.CmdItems);
    EXPECT_TRUE(visto && usuario.mostrada()) << "the dialog was not shown";
  }

  static void Nueva(FrmItemsDE& d, const QString& codigo) {
    Pulsar(d.cmdBD[4]);
    QTest::keyClicks(d.txtCodigo, codigo);
    QTest::keyClick(d.txtCodigo, Qt::Key_Return);
    QApplication::processEvents();
  }
  static void Escribir(FrmItemsDE& d, const QString& campo, const QString& texto) {
    zbt::test::Teclear(d.Area->Control(campo)->txtCampo(), texto);
  }
  static void Guardar(FrmItemsDE& d) { Pulsar(d.cmdBD[7]); }

  QString Lineas() {
    return sql_->rows("SELECT CONCAT_WS(' ', IdEntrada, Orden, CodProducto, CAST(Cant AS DOUBLE), CAST(ValorUnit AS DOUBLE), "
                      "CAST(IFNULL(IVA, 0) AS DOUBLE), NULLIF(IdSal, '')) FROM itemsentradas WHERE DocRelacionado = 'E-7' ORDER BY Orden")
        .join(" | ");
  }
};

// Added, edited and deleted, opened either way, on an entry type without
// VAT: the line's key is the document's and the counter's, its product the
// code typed (markers and a quote included).
TEST_F(EntradaItems, LineasPorInterfazYPorObjeto) {
  for (const bool porObjeto : {false, true}) {
    SCOPED_TRACE(porObjeto ? "by the object" : "by InterfaceItems");
    auto v = AbrirCompra(porObjeto ? QString() : QStringLiteral("FRMITEMSDE"), QStringLiteral("EN"));
    ASSERT_TRUE(v);
    Items(*v, QStringLiteral("FrmItemsDE"), [&](FrmItemsDE& d) {
      EXPECT_EQ(d.windowTitle(), "Insertar Items de Entradas");
      EXPECT_EQ(d.txtCodigo->text(), "MAR-1");
      EXPECT_EQ(d.lblProducto->text(), "MARTILLO STANLEY");
      EXPECT_EQ(d.DGprod->model()->rowCount(), 1) << "its stock per point";
      Nueva(d, "o'b{x}--");
      EXPECT_EQ(d.lblProducto->text(), "BROCA [X]; 3/8");
      Escribir(d, "Cant", "2,5");
      Escribir(d, "ValorUnit", "7,25");
      Guardar(d);
      EXPECT_FALSE(d.EnNuevo);
      EXPECT_EQ(Lineas().toStdString(), "E-7-1 1 MAR-1 4 36500 0.19 | E-7-21 21 O'B{X}-- 2.5 7.25 0");
      Pulsar(d.cmdBD[5]);
      Escribir(d, "Cant", "3");
      Guardar(d);
      EXPECT_EQ(Lineas().toStdString(), "E-7-1 1 MAR-1 4 36500 0.19 | E-7-21 21 O'B{X}-- 3 7.25 0");
      dialogos().answer(Answer::Yes, "Esta seguro que desea eliminar el Item seleccionado");
      Pulsar(d.cmdBD[9]);
    });
    EXPECT_EQ(Lineas().toStdString(), "E-7-1 1 MAR-1 4 36500 0.19");
    Preparar({"REPLACE INTO consecutivos (tabla, Consecutivo) VALUES ('itemsentradas', 20)"});
    CancelarDocumento(*v);
  }
  EXPECT_FALSE(dialogos().pending());
}

// What the boxes and the caption show: Escape on a line in hand (new or
// edited, a figure typed) leaves the dialog showing the line the rows stand
// on exactly as moving to it shows it, formatted and with its own product;
// Ctrl+A in the quantity box selects its whole text, so a figure typed
// replaces it as in any other field box.
TEST_F(EntradaItems, CancelarYSeleccionarTodo) {
  auto v = AbrirCompra(QStringLiteral("FRMITEMSDE"), QStringLiteral("EN"));
  ASSERT_TRUE(v);
  Items(*v, QStringLiteral("FrmItemsDE"), [&](FrmItemsDE& d) {
    const auto pantalla = [&d] {
      QStringList t{d.txtCodigo->text(), d.lblProducto->text(), d.Panel(1)};
      for (size_t k = 2; k < d.Campos().size(); ++k) t << d.Campos()[k]->txtCampo()->text();
      return t.join(QStringLiteral(" | ")).toStdString();
    };
    // Every button's caption shows whole inside it under the font in use.
    for (const auto& [i, boton] : d.cmdBD) {
      QStyleOptionButton opcion;
      opcion.initFrom(boton);
      const int ancho = boton->style()->subElementRect(QStyle::SE_PushButtonContents, &opcion, boton).width();
      EXPECT_LE(boton->fontMetrics().horizontalAdvance(boton->text()), ancho) << boton->text().toStdString();
    }
    Pulsar(d.cmdBD[3]);
    const std::string movido = pantalla();
    EXPECT_NE(movido.find("MARTILLO STANLEY"), std::string::npos) << movido;

    Nueva(d, "o'b{x}--");
    QLineEdit* cant = d.Area->Control(QStringLiteral("Cant"))->txtCampo();
    Escribir(d, "Cant", "12,5");
    QApplication::processEvents();
    cant->setCursorPosition(1);
    QTest::keyClick(cant, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(cant->text().size(), 4);
    EXPECT_EQ(cant->selectedText(), cant->text());
    QTest::keyClicks(cant, "3");
    EXPECT_EQ(cant->text(), "3");
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_FALSE(d.EnNuevo);
    EXPECT_EQ(pantalla(), movido) << "a cancelled new line";

    Pulsar(d.cmdBD[5]);
    Escribir(d, "ValorUnit", "99");
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_FALSE(d.EnEdicion);
    EXPECT_EQ(pantalla(), movido) << "a cancelled edit";
  });
  EXPECT_EQ(Lineas().toStdString(), "E-7-1 1 MAR-1 4 36500 0.19");
  CancelarDocumento(*v);
  EXPECT_FALSE(dialogos().pending());
}

// A purchase invoice: the line carries its product's VAT rate, a save
// reviews the product's prices (the first three written), and a line gone
// into the cost can be neither edited nor deleted.
TEST_F(EntradaItems, PreciosYCostoEnFacturas) {
  Preparar({"INSERT INTO permisos_especiales (Codigo, NivelReq, Descripcion, UsuariosPermitidos, Accion) VALUES "
            "('02_020', 5, 'Precios de venta', '', 'Solicitar')"});
  auto v = AbrirCompra(QStringLiteral("FRMITEMSDE"));
  ASSERT_TRUE(v);
  Items(*v, QStringLiteral("FrmItemsDE"), [&](FrmItemsDE& d) {
    Nueva(d, "O'B{X}--");
    Escribir(d, "Cant", "1");
    Escribir(d, "ValorUnit", "3");
    zbt::test::AlMostrarse<dlgAutorizar> autoriza([&](dlgAutorizar& a) {
      EXPECT_TRUE(QTest::qWaitForWindowActive(&a, zbt::test::kEsperaMs));
      const char* precios[] = {"10.25", "9", "8", "7", "6"};
      for (int i = 0; i < a.TxtValor.size() && i < 5; ++i) {
        a.TxtValor[i]->setFocus();
        a.TxtValor[i]->setText(precios[i]);
        QTest::keyClick(a.TxtValor[i], Qt::Key_Tab);
      }
      QTest::mouseClick(a.cmdOK, Qt::LeftButton);
    });
    Guardar(d);
    EXPECT_TRUE(autoriza.mostrada());
    EXPECT_FALSE(d.EnNuevo);
    Preparar({"UPDATE itemsentradas SET AfectoCosto = -1 WHERE IdEntrada = 'E-7-1'"});
    Pulsar(d.cmdBD[0]);
    dialogos().answer(Answer::Ok, "Este Item ya Afectó Costo. No se puede modificar en este momento");
    Pulsar(d.cmdBD[5]);
    EXPECT_FALSE(d.EnEdicion);
    dialogos().answer(Answer::Ok, "Este Item ya Afectó Costo. No se puede Eliminar en este momento");
    Pulsar(d.cmdBD[9]);
  });
  EXPECT_EQ(Lineas().toStdString(), "E-7-1 1 MAR-1 4 36500 0.19 | E-7-21 21 O'B{X}-- 1 3 0.05");
  EXPECT_EQ(Valor("SELECT CONCAT_WS(' ', CAST(PrecioVenta01 AS DOUBLE), CAST(PrecioVenta02 AS DOUBLE), CAST(PrecioVenta03 AS DOUBLE), "
                  "CAST(IFNULL(PrecioVenta04, 0) AS DOUBLE)) FROM preciob WHERE CodProducto = 'O''B{X}--'"),
            "10.25 9 8 0");
  EXPECT_FALSE(dialogos().pending());
}

// A customer return whose items section names a source-line view: the code
// box takes a line's ID, which the line keeps in IdSal, and the quantity is
// capped by what is left of it.
TEST_F(EntradaItems, DevolucionPorLineaDeOrigen) {
  auto v = AbrirCompra(QStringLiteral("FRMITEMSDC"), QStringLiteral("DC"), QStringLiteral("03ExistenciasConteCodigo"));
  ASSERT_TRUE(v);
  Items(*v, QStringLiteral("FrmItemsDC"), [&](FrmItemsDE& d) {
    Nueva(d, "l-1");
    EXPECT_EQ(d.lblProducto->text(), "MARTILLO STANLEY");
    Escribir(d, "Cant", "12");
    Escribir(d, "ValorUnit", "250");
    dialogos().answer(Answer::Yes, "No puede ingresar mas de << 10 >> Unidades");
    Guardar(d);
    EXPECT_FALSE(d.EnNuevo);
  });
  EXPECT_EQ(Lineas().toStdString(), "E-7-1 1 MAR-1 4 36500 0.19 | E-7-21 21 MAR-1 10 250 0.19 L-1");
  EXPECT_FALSE(dialogos().pending());
}

// A warehouse receipt by lots (FRMITEMSMI on a record of Metodo 1) opens
// the entry dialog as FrmItemsEB.
TEST_F(EntradaItems, RecepcionPorLotes) {
  Preparar({"UPDATE documentosentrada SET Metodo = 1 WHERE IdDocEnt = 'E-7'"});
  auto v = AbrirCompra(QStringLiteral("FRMITEMSMI"), QStringLiteral("EN"));
  ASSERT_TRUE(v);
  Items(*v, QStringLiteral("FrmItemsEB"), [&](FrmItemsDE& d) {
    Nueva(d, "MAR-1");
    Escribir(d, "Cant", "6");
    Escribir(d, "ValorUnit", "36500");
    Guardar(d);
    EXPECT_FALSE(d.EnNuevo);
  });
  EXPECT_EQ(Lineas().toStdString(), "E-7-1 1 MAR-1 4 36500 0.19 | E-7-21 21 MAR-1 6 36500 0");
}

// The connection lost as the line is written: told, the line left on the
// screen to save again, nothing written.
TEST_F(EntradaItems, ConexionPerdidaAlGuardar) {
  auto v = AbrirCompra(QStringLiteral("FRMITEMSDE"), QStringLiteral("EN"));
  ASSERT_TRUE(v);
  zbt::ado::ZbtADO* ed = v->Botones->EntornoDatos();
  ASSERT_TRUE(ed);
  Items(*v, QStringLiteral("FrmItemsDE"), [&](FrmItemsDE& d) {
    Nueva(d, "O'B{X}--");
    Escribir(d, "Cant", "2");
    const auto corte = QObject::connect(ed, &zbt::ado::ZbtADO::BeforeExecute, [&](const QDateTime&, const QString& sql) {
      if (sql.startsWith(QLatin1String("INSERT"), Qt::CaseInsensitive))
        sql_->exec(QStringLiteral("KILL CONNECTION %1").arg(ed->ConectionID()));
    });
    dialogos().answer(Answer::Ok, "Ocurrio un error Guardando el Registro actual");
    Guardar(d);
    QObject::disconnect(corte);
    EXPECT_TRUE(d.EnNuevo);
    EXPECT_EQ(d.txtCodigo->text(), "O'B{X}--");
    // Escape shows the line the rows stand on, looked up again: that read
    // finds the connection lost and makes it anew by itself, so the window
    // binding its lines as the dialog closes has nothing to ask.
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_EQ(d.lblProducto->text(), "MARTILLO STANLEY");
  });
  EXPECT_EQ(Lineas().toStdString(), "E-7-1 1 MAR-1 4 36500 0.19");
}

// Opened the master window's way (only the code, the price list and the
// key), the dialog says it could not load and closes.
TEST_F(EntradaItems, SinSusVariablesSeCierra) {
  auto* w = CrearVentana(QStringLiteral("FrmItemsDE"), zbt::test::ContextoLanzador(ed_));
  auto* d = qobject_cast<FrmItemsDE*>(w);
  ASSERT_TRUE(d);
  std::unique_ptr<FrmItemsDE> dueno(d);
  d->CodInicial = QStringLiteral("MAR-1");
  d->TC = 1;
  d->Llave = QStringLiteral("E-7");
  dialogos().answer(Answer::Ok, "Ocurrio un error cargando el Formulario Items");
  d->exec();
  EXPECT_FALSE(d->Imprimir);
  EXPECT_FALSE(dialogos().pending());
  EXPECT_EQ(Lineas().toStdString(), "E-7-1 1 MAR-1 4 36500 0.19");
}

}  // namespace
