// The container-goods sale item dialog on a scratch company, opened over a
// sale by the documents window's own opener: a line of a container looked
// up by its ID, the quantity cap (checked again under a lock as the line is
// written, so two workstations cannot sell the same units), the VAT rate of
// an edited line, the price review and the cost lock of purchase documents,
// the search list's parameters, the settings, deleting and closing. Rows are
// read back with the test's own SQL.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "Esperar.h"
#include "PruebaItemsCT.h"
#include "Teclear.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/items/AreaCampos.h"
#include "ZerbatSQL/items/FrmItemsFVC.h"
#include "ZerbatSQL/listas/ElegirDeLista.h"
#include "ZerbatSQL/listas/OrigenFilas.h"
#include "ZerbatSQL/login/dlgAutorizar.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/settings/UserSettings.h"
#include "platform/vb/Format.h"

using zbt::ui::Answer;
using zbt::vb::Currency;
using zbt::vb::Decimal;
using zbt::test::Pulsar;
using zbt::test::CancelarDocumento;

namespace {

Decimal D(const char* t) { return *Decimal::parse(QByteArrayView(t)); }

class VentaConte : public zbt::test::TiqueteAbierto {
 protected:
  QString etiqueta() const override { return QStringLiteral("itfvc"); }

  void SetUp() override {
    TiqueteAbierto::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    const QString mes = SesionActual().MesActivo;
    // Container C-1 came in on entry E-1: ten hammers on line L-1 (three of
    // them sold on this sale already) and five drills on a line whose ID
    // holds a quote and the system's markers.
    Preparar({
        "INSERT INTO tarifas (IdTar, Descripcion, PorIVA) VALUES (1, 'GENERAL', 0.19), (2, 'REDUCIDA', 0.05) "
        "ON DUPLICATE KEY UPDATE PorIVA = VALUES(PorIVA)",
        "INSERT IGNORE INTO categorias (IdCategoria, Descripcion, ManejaExistencias) VALUES ('HER', 'HERRAMIENTAS', -1)",
        "INSERT INTO productos (IdProd, NomProd, Marca, Referencia, Categoria, UndComercial, Origen, IVA, Activo) VALUES "
        "('MAR-1', 'MARTILLO', 'STANLEY', '', 'HER', 1, 'IMP', 1, -1), ('O''B{X}--', 'BROCA [X]; 3/8', '', '', 'HER', 1, 'IMP', 1, -1)",
        "INSERT INTO preciob (CodProducto, PrecioVenta01) VALUES ('MAR-1', 250.5)",
        "INSERT INTO contenedores (Salida, Puerto) VALUES ('C-1', 'BUENAVENTURA')",
        "INSERT INTO terceros (IdTercero, Nombre) VALUES ('900100', 'FERRETERIA ''EL {X}''')",
        "INSERT INTO clientes (IdCliente, Plazo, TipoCliente) VALUES ('900100', 0, 1)",
        "INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc, CodTercero, Mes, Puesto, Contenedor) VALUES "
        "('E-1', 'EM', '1', '900100', '" + mes + "', 0, 'C-1')",
        "INSERT INTO itemsentradas (IdEntrada, DocRelacionado, Orden, CodProducto, Cant, IdItem) VALUES "
        "('E-1-1', 'E-1', 1, 'MAR-1', 10, 'L-1'), ('E-1-2', 'E-1', 2, 'O''B{X}--', 5, 'L''2;--')",
        "INSERT INTO productos_facturacion (IDITEM, Salida, MarcaClt, CodProducto, NomProd) VALUES ('L-1', 'C-1', '900100', 'MAR-1', 'MARTILLO')",
        "INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, CodTercero, FormaPago, Contenedor, Mes, Puesto) VALUES "
        "('01-9', 'VC', '9', '900100', 1, 'C-1', '" + mes + "', 0)",
        "INSERT INTO itemssalidas (IdSalida, DocRelacionado, Orden, CodProducto, Cant, ValorUnit, DtoDir, IVA, IdEnt) VALUES "
        "('01-9-1', '01-9', 1, 'MAR-1', 3, 250, 0, 0.19, 'L-1')",
        "REPLACE INTO consecutivos (tabla, Consecutivo) VALUES ('itemssalidas', 30)",
        "INSERT INTO comprobantes (IdComprobante, Descripcion, ManejaIVA) VALUES ('VC', 'VENTA DE CONTENEDOR', -1) "
        "ON DUPLICATE KEY UPDATE ManejaIVA = -1",
        "UPDATE puestos SET PerExNe = 0 WHERE IdPuesto = 0",
    });
  }

  std::unique_ptr<frmDocumentosES> AbrirVenta(const QString& tipo = QStringLiteral("VC")) {
    if (tipo == QLatin1String("VC")) return AbrirDefinicion(QStringLiteral("P0327"), {});
    return AbrirDefinicion(QStringLiteral("P0327"), {{"WHERE TipoDocumento = 'VC'", "WHERE TipoDocumento = '" + tipo + "'"}});
  }

  // "Items" pressed; the action works the dialog, which is closed after it
  // when still open (a line in hand cancelled).
  void Items(frmDocumentosES& v, const std::function<void(FrmItemsFVC&)>& accion) {
    bool visto = false;
    zbt::test::AlMostrarse<FrmItemsFVC> usuario([&](FrmItemsFVC& d) {
      visto = true;
      d.activateWindow();
      accion(d);
      if (d.isVisible()) zbt::test::SalirDelDialogo(d, d.EnNuevo || d.EnEdicion);
    });
    Pulsar(v.CmdItems);
    EXPECT_TRUE(visto && usuario.mostrada()) << "the dialog was not shown";
  }

  // A new line of that ID, typed and left with Enter as a user does.
  static void Nueva(FrmItemsFVC& d, const QString& id) {
    Pulsar(d.cmdBD[4]);
    QTest::keyClicks(d.txtCodigo, id);
    QTest::keyClick(d.txtCodigo, Qt::Key_Return);
    QApplication::processEvents();
  }
  static void Cantidad(FrmItemsFVC& d, const QString& cant) {
    zbt::test::Teclear(d.Area->Control(QStringLiteral("Cant"))->txtCampo(), cant);
  }
  static void Guardar(FrmItemsFVC& d) { Pulsar(d.cmdBD[7]); }

  QString Lineas() {
    return sql_->rows("SELECT CONCAT_WS(' ', IdSalida, IdEnt, CodProducto, CAST(Cant AS DOUBLE), CAST(ValorUnit AS DOUBLE), "
                      "IFNULL(CAST(IVA AS DOUBLE), 'NULL')) FROM itemssalidas WHERE DocRelacionado = '01-9' ORDER BY Orden")
        .join(" | ");
  }
};

// The dialog starts on the sale's line; a typed ID shows the product, its
// list price and what is left of the line, which a new line proposes.
TEST_F(VentaConte, LineaPorSuId) {
  auto v = AbrirVenta();
  ASSERT_TRUE(v);
  Items(*v, [&](FrmItemsFVC& d) {
    EXPECT_EQ(d.Contenedor, "C-1");
    EXPECT_EQ(d.CodTercero, "900100");
    EXPECT_EQ(d.txtCodigo->text(), "L-1");
    EXPECT_EQ(d.Panel(1), "1 / 1");
    EXPECT_EQ(d.lblProducto->text(), "MARTILLO STANLEY");
    EXPECT_EQ(d.ExisGlo, D("7")) << "ten in, three sold on this very line, which counts";
    EXPECT_EQ(d.Panel(2), "Precio: " + zbt::vb::Format(250.5, QStringLiteral("Currency")));
    EXPECT_EQ(d.Panel(3), "Exis. Local: " + zbt::vb::Format(7, QStringLiteral("Standard")));
    Nueva(d, "l-1");
    EXPECT_EQ(d.txtCodigo->text(), "L-1");
    EXPECT_EQ(d.PrecioLis, Currency::fromString("250.5"));
    EXPECT_EQ(d.IVA, Currency::fromString("0.19"));
    EXPECT_EQ(*zbt::vb::exactDecimal(d.Area->Valor(QStringLiteral("Cant"))), D("7"));
    EXPECT_EQ(QApplication::focusWidget(), d.Campos()[2]->txtCampo());
    // The price field offers the list price on a new line.
    QTest::keyClick(d.Campos()[2]->txtCampo(), Qt::Key_Return);
    EXPECT_EQ(Currency::fromVariant(d.Campos()[3]->Texto()), Currency::fromString("250.5"));
    // The line whose ID holds a quote and markers.
    Pulsar(d.cmdBD[6]);
    Nueva(d, "L'2;--");
    EXPECT_EQ(d.lblProducto->text(), "BROCA [X]; 3/8");
    EXPECT_EQ(d.ExisGlo, D("5"));
    Guardar(d);
    EXPECT_FALSE(d.EnNuevo);
    EXPECT_EQ(d.Panel(1), "2 / 2");
    // An ID no line has: the search finds nothing, and the label stays.
    Pulsar(d.cmdBD[4]);
    zbt::test::Teclear(d.txtCodigo, "ZZ");
    dialogos().answer(Answer::Ok, "No hay articulos que coincidan con el criterio de busqueda");
    QTest::keyClick(d.txtCodigo, Qt::Key_Return);
    EXPECT_EQ(d.lblProducto->text(), "") << "a new line starts without a product";
    EXPECT_EQ(d.ExisGlo, D("5"));
  });
  EXPECT_EQ(Lineas().toStdString(), "01-9-1 L-1 MAR-1 3 250 0.19 | 01-9-31 L'2;-- O'B{X}-- 5 0 0.19");
  EXPECT_FALSE(dialogos().pending());
}

// The quantity against what is left of the line: equal passes; above, the
// point's negative-stock permission decides the question and its answers.
TEST_F(VentaConte, TopeDeCantidad) {
  const struct {
    const char* caso;
    int perExNe;
    const char* cant;
    std::optional<Answer> respuesta;
    const char* escrita;  // the new line's quantity, or "" for none
  } casos[] = {
      {"equal passes", 0, "7", std::nullopt, "7"},
      {"negative stock allowed, No", -1, "9", Answer::No, ""},
      {"negative stock allowed, Yes", -1, "9", Answer::Yes, "9"},
      {"without, Yes sells what is left", 0, "9", Answer::Yes, "7"},
      {"without, No", 0, "9", Answer::No, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Preparar({"DELETE FROM itemssalidas WHERE Orden > 1", QStringLiteral("UPDATE puestos SET PerExNe = %1 WHERE IdPuesto = 0").arg(c.perExNe)});
    auto v = AbrirVenta();
    ASSERT_TRUE(v);
    Items(*v, [&](FrmItemsFVC& d) {
      EXPECT_EQ(d.PermiteNegativos, c.perExNe != 0);
      Nueva(d, "L-1");
      Cantidad(d, c.cant);
      if (c.respuesta)
        dialogos().answer(*c.respuesta, c.perExNe ? "La existencia de este producto es << 7 >> Unidades\r\nDesea vender con existencia negativa"
                                                  : "No puede vender mas de << 7 >> Unidades\r\nDesea vender la cantidad máxima permitida");
      Guardar(d);
      EXPECT_EQ(d.EnNuevo, QByteArray(c.escrita).isEmpty()) << "a refusal stays in editing";
      if (c.perExNe && c.respuesta == Answer::No) {
        EXPECT_EQ(*zbt::vb::exactDecimal(d.Area->Valor("Cant")), D("7"));
      }
    });
    EXPECT_EQ(Valor("SELECT IFNULL(CAST(SUM(Cant) AS DOUBLE), '') FROM itemssalidas WHERE Orden > 1"), c.escrita);
    if (c.respuesta) EXPECT_EQ(dialogos().prompts().back().title, "Límite máximo excedido");
    EXPECT_FALSE(dialogos().pending());
    CancelarDocumento(*v);
  }
}

// A quantity with more decimals than its column keeps is refused naming the
// field and the limit, the line left in hand and nothing written: the
// server would have stored it rounded.
TEST_F(VentaConte, UnaCantidadQueSuColumnaNoGuardaSeRechaza) {
  auto v = AbrirVenta();
  ASSERT_TRUE(v);
  Items(*v, [&](FrmItemsFVC& d) {
    Nueva(d, "L-1");
    Cantidad(d, "1.23456");
    dialogos().answer(Answer::Ok, QString::fromUtf8("admite como máximo 4 decimales"));
    Guardar(d);
    EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
    EXPECT_TRUE(d.EnNuevo) << "the line stays in hand";
  });
  EXPECT_EQ(Lineas().toStdString(), "01-9-1 L-1 MAR-1 3 250 0.19");
  EXPECT_FALSE(dialogos().pending());
  CancelarDocumento(*v);
}

// An edited line's stored rate against the product's: Null takes it
// silently, a different one asks; with the type not handling VAT a new line
// gets 0.
TEST_F(VentaConte, TarifaIva) {
  const struct {
    const char* caso;
    const char* guardada;
    std::optional<Answer> respuesta;
    const char* final;
    bool guardo;
  } casos[] = {
      {"Null takes the product's", "NULL", std::nullopt, "0.05", true},
      {"Yes takes the product's", "0.19", Answer::Yes, "0.05", true},
      {"No keeps the stored one", "0.19", Answer::No, "0.19", true},
      {"Cancel writes nothing", "0.19", Answer::Cancel, "0.19", false},
  };
  Preparar({"UPDATE productos SET IVA = 2 WHERE IdProd = 'MAR-1'"});
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Preparar({QStringLiteral("UPDATE itemssalidas SET IVA = %1, Cant = 3 WHERE IdSalida = '01-9-1'").arg(c.guardada)});
    auto v = AbrirVenta();
    ASSERT_TRUE(v);
    Items(*v, [&](FrmItemsFVC& d) {
      QTest::keyClick(d.txtCodigo, Qt::Key_F2);
      ASSERT_TRUE(d.EnEdicion);
      Cantidad(d, "4");
      if (c.respuesta)
        dialogos().answer(*c.respuesta, "Parece que la tarifa de IVA de este producto ha cambiado de 19% a 5%\r\n¿Desea actualizarla?");
      Guardar(d);
      EXPECT_EQ(d.EnEdicion, !c.guardo);
      if (c.guardo) EXPECT_EQ(d.Panel(1), "1 / 1") << "found again by its key";
    });
    EXPECT_EQ(Valor("SELECT CONCAT(CAST(Cant AS DOUBLE), ' ', CAST(IVA AS DOUBLE)) FROM itemssalidas WHERE IdSalida = '01-9-1'"),
              QString(c.guardo ? "4 " : "3 ") + c.final);
    EXPECT_FALSE(dialogos().pending());
    CancelarDocumento(*v);
  }
  Preparar({"UPDATE comprobantes SET ManejaIVA = 0 WHERE IdComprobante = 'VC'"});
  auto v = AbrirVenta();
  ASSERT_TRUE(v);
  Items(*v, [&](FrmItemsFVC& d) {
    Nueva(d, "L-1");
    Cantidad(d, "1");
    Guardar(d);
    EXPECT_FALSE(d.EnNuevo);
  });
  EXPECT_EQ(Valor("SELECT CAST(IVA AS DOUBLE) FROM itemssalidas WHERE Orden > 1"), "0");
}

// On a purchase document a save reviews the product's prices (the first
// three written, a row made when it had none), and a line gone into the
// cost can be neither edited nor deleted.
TEST_F(VentaConte, PreciosYCostoEnCompras) {
  Preparar({"UPDATE documentossalida SET TipoDocumento = 'FC' WHERE IdDocSal = '01-9'",
            "INSERT INTO permisos_especiales (Codigo, NivelReq, Descripcion, UsuariosPermitidos, Accion) VALUES "
            "('02_020', 5, 'Precios de venta', '', 'Solicitar')"});
  auto v = AbrirVenta(QStringLiteral("FC"));
  ASSERT_TRUE(v);
  Items(*v, [&](FrmItemsFVC& d) {
    Nueva(d, "L'2;--");
    Cantidad(d, "1");
    QStringList filas;
    zbt::test::AlMostrarse<dlgAutorizar> autoriza([&](dlgAutorizar& a) {
      EXPECT_TRUE(QTest::qWaitForWindowActive(&a, zbt::test::kEsperaMs));
      for (QLabel* l : a.Etiqueta) filas << l->text().trimmed();
      const char* precios[] = {"300.25", "280", "260", "240", "220"};
      for (int i = 0; i < a.TxtValor.size() && i < 5; ++i) {
        a.TxtValor[i]->setFocus();
        a.TxtValor[i]->setText(precios[i]);
        QTest::keyClick(a.TxtValor[i], Qt::Key_Tab);
      }
      QTest::mouseClick(a.cmdOK, Qt::LeftButton);
    });
    Guardar(d);
    EXPECT_TRUE(autoriza.mostrada());
    EXPECT_EQ(filas.size(), 5);
    EXPECT_FALSE(d.EnNuevo);
    // The costed line stays as it is.
    Preparar({"UPDATE itemssalidas SET AfectoCosto = -1 WHERE IdSalida = '01-9-1'"});
    Pulsar(d.cmdBD[0]);
    dialogos().answer(Answer::Ok, "Este Item ya Afectó Costo. No se puede modificar en este momento");
    Pulsar(d.cmdBD[5]);
    EXPECT_FALSE(d.EnEdicion);
    dialogos().answer(Answer::Ok, "Este Item ya Afectó Costo. No se puede Eliminar en este momento");
    Pulsar(d.cmdBD[9]);
  });
  EXPECT_EQ(Valor("SELECT CONCAT_WS(' ', CAST(PrecioVenta01 AS DOUBLE), CAST(PrecioVenta02 AS DOUBLE), CAST(PrecioVenta03 AS DOUBLE), "
                  "CAST(PrecioVenta04 AS DOUBLE), CAST(PrecioVenta05 AS DOUBLE)) FROM preciob WHERE CodProducto = 'O''B{X}--'"),
            "300.25 280 260 0 0");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM itemssalidas WHERE DocRelacionado = '01-9'"), "2");
  EXPECT_FALSE(dialogos().pending());
}

// The search list's parameters, F11 over the code with a modifier, the
// filter boxes kept per definition, a delete that keeps the position, and
// the question when the dialog is closed with a line in hand.
TEST_F(VentaConte, BusquedaAjustesYCierre) {
  auto v = AbrirVenta();
  ASSERT_TRUE(v);
  const auto parametro = [](const std::vector<std::pair<QString, QVariant>>& ps, const char* nombre) {
    for (const auto& [n, valor] : ps)
      if (n == QLatin1String(nombre)) return valor.toString();
    return QStringLiteral("<no>");
  };
  Items(*v, [&](FrmItemsFVC& d) {
    Pulsar(d.cmdBD[4]);
    d.ChkSoloCltACT->setChecked(false);
    d.ChkSoloConteACT->setChecked(false);
    auto ps = d.ParametrosBusqueda(false);
    EXPECT_EQ(parametro(ps, "ClausulaSW"), "-1");
    EXPECT_EQ(parametro(ps, "ClausulaCW"), "");
    EXPECT_EQ(parametro(ps, "ClausWHERE"), "");
    EXPECT_EQ(parametro(ps, "MarcaClt"), "");
    EXPECT_EQ(parametro(ps, "Contenedor"), "");
    const QString palabras = QString("martillo ").repeated(8) + "o'b";
    d.txtCodigo->setText(palabras);
    const QString w = ArmarWhereBusqueda(palabras, QStringLiteral("nombreprod"), QStringLiteral("CONTIENE"));
    ASSERT_GT(w.size(), 210);
    ps = d.ParametrosBusqueda(false);
    // At most 200 characters of whole conditions: those of the first four words.
    EXPECT_EQ(parametro(ps, "ClausulaSW"), w.mid(5).section(QStringLiteral(" and "), 0, 3));
    EXPECT_EQ(parametro(ps, "ClausulaCW"), w);
    QTest::mouseClick(d.ChkSoloCltACT, Qt::LeftButton);
    QTest::mouseClick(d.ChkSoloConteACT, Qt::LeftButton);
    ps = d.ParametrosBusqueda(false);
    EXPECT_EQ(parametro(ps, "MarcaClt"), "900100");
    EXPECT_EQ(parametro(ps, "Contenedor"), "C-1");
    // Shift+F11 searches the product's code; the drill's line is picked.
    zbt::test::Teclear(d.txtCodigo, "o'b");
    {
      zbt::test::AlMostrarse<OrigenFilas> lista([](OrigenFilas& l) {
        EXPECT_EQ(l.datOrigen->recordCount(), 1);
        QTest::keyClick(l.grdOrigen(), Qt::Key_Return);
      });
      d.ChkSoloCltACT->setChecked(false);
      QTest::keyClick(d.txtCodigo, Qt::Key_F11, Qt::ShiftModifier);
      EXPECT_TRUE(lista.mostrada());
    }
    EXPECT_TRUE(d.UltimoSQL.contains("IdProd LIKE")) << d.UltimoSQL.toStdString();
    EXPECT_EQ(d.txtCodigo->text(), "L'2;--");
    // Closing with a line in hand: back to the document, then out.
    d.ChkSoloCltACT->setChecked(true);
    dialogos().choose(1, "Este documento esta en modo Edicion");
    d.close();
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.EnNuevo);
    dialogos().choose(0, "Este documento esta en modo Edicion");
    d.close();
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(d.EnNuevo);
  });
  EXPECT_EQ(zbt::settings::GetSetting("ZerbatSQL", "P0327", "SoloContenedorActivo", "x"), "1");
  EXPECT_EQ(zbt::settings::GetSetting("ZerbatSQL", "P0327", "SoloClienteActivo", "x"), "1");
  // Deleting the middle of three lines stands on the one that followed it.
  Preparar({"INSERT INTO itemssalidas (IdSalida, DocRelacionado, Orden, CodProducto, Cant, IdEnt) VALUES "
            "('01-9-2', '01-9', 2, 'MAR-1', 1, 'L-1'), ('01-9-3', '01-9', 3, 'O''B{X}--', 1, 'L''2;--')"});
  CancelarDocumento(*v);
  zbt::test::EditarUltimo(*v);
  Items(*v, [&](FrmItemsFVC& d) {
    EXPECT_TRUE(d.ChkSoloConteACT->isChecked()) << "the box as it was left";
    Pulsar(d.cmdBD[0]);
    Pulsar(d.cmdBD[2]);
    EXPECT_EQ(d.Panel(1), "2 / 3");
    dialogos().answer(Answer::Yes, "Esta seguro que desea eliminar el Item seleccionado");
    Pulsar(d.cmdBD[9]);
    EXPECT_EQ(d.Panel(1), "2 / 2");
    EXPECT_EQ(d.txtCodigo->text(), "L'2;--");
  });
  EXPECT_EQ(Lineas().toStdString(), "01-9-1 L-1 MAR-1 3 250 0.19 | 01-9-3 L'2;-- O'B{X}-- 1 0 0");
  EXPECT_FALSE(dialogos().pending());
}

// Two workstations after the last units of one line: the one that saves
// second is asked with what is really left. A connection lost between the
// lock and the write leaves no line.
TEST_F(VentaConte, DosPuestosYCorte) {
  auto otro = OtroEntorno();
  ASSERT_TRUE(otro);
  auto v = AbrirVenta();
  ASSERT_TRUE(v);
  zbt::ado::ZbtADO* ed = v->Botones->EntornoDatos();
  ASSERT_TRUE(ed);
  Items(*v, [&](FrmItemsFVC& d) {
    Nueva(d, "L-1");
    EXPECT_EQ(d.ExisGlo, D("7"));
    // The other workstation sells the seven first.
    ASSERT_TRUE(otro->ExecuteSQL("INSERT INTO itemssalidas (IdSalida, DocRelacionado, Orden, CodProducto, Cant, IdEnt) VALUES "
                                 "('01-5-1', '01-5', 1, 'MAR-1', 7, 'L-1')"));
    dialogos().answer(Answer::No, "No puede vender mas de << 0 >> Unidades");
    Guardar(d);
    EXPECT_TRUE(d.EnNuevo);
    EXPECT_EQ(d.ExisGlo, D("0"));
    Pulsar(d.cmdBD[6]);

    Nueva(d, "L'2;--");
    Cantidad(d, "2");
    bool bloqueada = false;
    const auto corte = QObject::connect(ed, &zbt::ado::ZbtADO::BeforeExecute, [&](const QDateTime&, const QString& sql) {
      if (!sql.startsWith(QLatin1String("INSERT"), Qt::CaseInsensitive)) return;
      // The line is held: another workstation cannot lock it meanwhile.
      bloqueada = !sql_->attempt("SELECT IdEntrada FROM itemsentradas WHERE IdItem = 'L''2;--' FOR UPDATE NOWAIT");
      sql_->exec(QStringLiteral("KILL CONNECTION %1").arg(ed->ConectionID()));
    });
    dialogos().answer(Answer::Ok, "Ocurrio un error Guardando el Registro actual");
    Guardar(d);
    QObject::disconnect(corte);
    EXPECT_TRUE(bloqueada);
    EXPECT_TRUE(d.EnNuevo);
    // Escape shows the line the rows stand on, looked up again: that read
    // finds the connection lost and makes it anew by itself, so the window
    // binding its lines as the dialog closes has nothing to ask.
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_FALSE(d.EnNuevo);
    EXPECT_FALSE(d.lblProducto->text().isEmpty());
  });
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM itemssalidas WHERE IdEnt = 'L''2;--'"), "0");
  EXPECT_EQ(Valor("SELECT CAST(SUM(Cant) AS DOUBLE) FROM itemssalidas WHERE IdEnt = 'L-1'"), "10");
}

}  // namespace
