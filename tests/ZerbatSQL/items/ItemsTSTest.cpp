// The transfer item dialog on a scratch company, opened over a transfer by
// the documents window's own opener and worked as a user does: the line's
// rules as one table, the code box and its search, the unlock code, and the
// lines written on the window's own connection. Prompts are answered by the
// scripted dialogs; rows are read back with the test's own SQL.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "Esperar.h"
#include "PruebaItemsCT.h"
#include "Soltar.h"
#include "Teclear.h"
#include "ZerbatSQL/items/FrmItemsTS.h"
#include "ZerbatSQL/views/ModulosCfg.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/vb/Format.h"

using zbt::ui::Answer;
using zbt::test::Pulsar;

namespace {

class TrasladoItems : public zbt::test::TiqueteAbierto {
 protected:
  QString etiqueta() const override { return QStringLiteral("itd"); }

  void SetUp() override {
    TiqueteAbierto::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    const QString mes = SesionActual().MesActivo;
    // TAL-5: 5 at the active point and 15 at another, cost 2575.75; SIN: no
    // stock, on the transfer's only line (4 at 10.00); a product whose code
    // and name hold the system's markers.
    Preparar({
        "INSERT INTO puestos (IdPuesto, Nombre, Sucursal) VALUES (1, 'BODEGA NORTE', 1)",
        "INSERT INTO categorias (IdCategoria, Descripcion, ManejaExistencias) VALUES ('HER', 'HERRAMIENTAS', -1)",
        "INSERT INTO productos (IdProd, NomProd, Marca, Referencia, Categoria, UndComercial, Origen, IVA, Activo) VALUES "
        "('TAL-5', 'TALADRO', 'BOSCH', '', 'HER', 1, 'NAL', 1, -1), ('SIN', 'SIERRA', 'STANLEY', '', 'HER', 1, 'NAL', 1, -1), "
        "('O''B{X}--', 'BROCA [X]; 3/8', 'BOSCH', '', 'HER', 1, 'NAL', 1, -1)",
        "INSERT INTO costos (CodProducto, CostoVal) VALUES ('TAL-5', 2575.75), ('SIN', 8), ('O''B{X}--', 3)",
        "INSERT INTO preciob (CodProducto, PrecioVenta01) VALUES ('TAL-5', 3000), ('SIN', 12), ('O''B{X}--', 5)",
        QStringLiteral("INSERT INTO existencias (Puesto, Mes, CodProducto, EntPAP, SalPAP) VALUES (0, '%1', 'TAL-5', 5, 0), "
                       "(1, '%1', 'TAL-5', 15, 0), (0, '%1', 'O''B{X}--', 9, 0)")
            .arg(mes),
        "INSERT INTO terceros (IdTercero, Nombre, TipoTercero) VALUES ('PTO-1', 'BODEGA NORTE', 4)",
        "INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, CodTercero, FormaPago, Mes, Puesto) VALUES ('01-7', 'TS', '7', "
        "'PTO-1', 1, '" + mes + "', 0)",
        "INSERT INTO itemssalidas (IdSalida, DocRelacionado, Orden, CodProducto, Cant, ValorUnit, DesSinExis) VALUES "
        "('01-7-1', '01-7', 1, 'SIN', 4, 10, 0)",
        "REPLACE INTO consecutivos (tabla, Consecutivo) VALUES ('itemssalidas', 20)",
    });
  }

  void Puesto(bool perExNe) { Preparar({QStringLiteral("UPDATE puestos SET PerExNe = %1 WHERE IdPuesto = 0").arg(perExNe ? -1 : 0)}); }
  void Valorizar(const QString& valor) {
    Preparar({"DELETE FROM configuracion WHERE Opcion = '01INVENTARIO'",
              QStringLiteral("INSERT INTO configuracion (Opcion, datos) VALUES ('01INVENTARIO', ") +
                  zbt::ado::ValorSQL("[CONFIG]\r\nDEFCMP = Valor ¬ Tipo\r\nValorizarTraslados = " + valor + " ¬ Si/No\r\n[FINSECCION]\r\n") +
                  ")"});
    // The session keeps what it read; a new value is read anew.
    SesionActual().Cache<ModulosCfg>() = ModulosCfg();
  }

  // The transfer window over the program's definition, on the transfer, in
  // edit mode; on the data environment given (the session's when none).
  std::unique_ptr<frmDocumentosES> AbrirTraslado(zbt::ado::ZbtADO* ed = nullptr) {
    auto f = zbt::app::LeerDefinicionTexto(zbt::text::readResourceText(QStringLiteral("FORMS01"), QStringLiteral("P0115")), "P0115");
    if (!f) return nullptr;
    Programa().Aplicacion->setFormLoad(f);
    auto* v = qobject_cast<frmDocumentosES*>(CrearVentana(QStringLiteral("frmDocumentosES"), zbt::test::ContextoLanzador(ed ? *ed : ed_)));
    EXPECT_TRUE(v && !v->Cancelado);
    if (!v) return nullptr;
    v->resize(1200, 800);
    v->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(v, zbt::test::kEsperaMs));
    zbt::test::EditarUltimo(*v);
    return std::unique_ptr<frmDocumentosES>(v);
  }

  // "Items" pressed; the action works the dialog while it is up.
  void ItemsTS(frmDocumentosES& v, const std::function<void(FrmItemsTS&)>& accion) {
    bool visto = false;
    zbt::test::AlMostrarse<FrmItemsTS> usuario([&](FrmItemsTS& d) {
      visto = true;
      d.activateWindow();
      accion(d);
      if (d.isVisible()) zbt::test::SalirDelDialogo(d, d.ItemNuevo || d.ItemEditado);
    });
    Pulsar(v.CmdItems);
    EXPECT_TRUE(visto && usuario.mostrada()) << "the dialog was not shown";
  }

  // A new line: the code typed with Enter, then the quantity and the value.
  static void Nueva(FrmItemsTS& d, const QString& codigo, const QString& cant, const QString& valor) {
    Pulsar(d.cmdBD[4]);
    QTest::keyClicks(d.txtCodigo, codigo);
    QTest::keyClick(d.txtCodigo, Qt::Key_Return);
    Cajas(d, cant, valor);
  }
  static void Cajas(FrmItemsTS& d, const QString& cant, const QString& valor) {
    zbt::test::Teclear(d.txtCampo[1], cant);
    // An empty value is the box left as offered.
    if (!valor.isEmpty()) zbt::test::Teclear(d.txtCampo[2], valor);
  }
  static void Guardar(FrmItemsTS& d) { Pulsar(d.cmdBD[7]); }

  QString Lineas() {
    return sql_->rows("SELECT CONCAT_WS(' ', IdSalida, CodProducto, CAST(Cant AS DOUBLE), CAST(ValorUnit AS DOUBLE), DesSinExis, Orden) FROM itemssalidas "
                      "WHERE DocRelacionado = '01-7' ORDER BY Orden")
        .join(" | ");
  }
};

// Escape on a new line in hand leaves the dialog showing the line the rows
// stand on as moving to it shows it: its values, its own product's caption.
TEST_F(TrasladoItems, CancelarMuestraLaLineaComoUnMovimiento) {
  auto v = AbrirTraslado();
  ASSERT_TRUE(v);
  ItemsTS(*v, [&](FrmItemsTS& d) {
    const auto pantalla = [&d] {
      return QStringList{d.txtCodigo->text(), d.lblProducto->text(), d.txtCampo[1]->text(), d.txtCampo[2]->text(), d.txtCampo[3]->text(),
                         d.Panel(1)}
          .join(QStringLiteral(" | "))
          .toStdString();
    };
    Pulsar(d.cmdBD[0]);
    const std::string movido = pantalla();
    EXPECT_NE(movido.find("SIERRA"), std::string::npos) << movido;
    Pulsar(d.cmdBD[4]);
    QTest::keyClicks(d.txtCodigo, "tal-5");
    QTest::keyClick(d.txtCodigo, Qt::Key_Return);
    EXPECT_EQ(d.lblProducto->text().left(7), "TALADRO");
    Cajas(d, "2", "3000");
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_FALSE(d.ItemNuevo);
    EXPECT_EQ(pantalla(), movido);
  });
  EXPECT_EQ(Lineas().toStdString(), "01-7-1 SIN 4 10 0 1");
  EXPECT_FALSE(dialogos().pending());
}

// The line's rules, each case on a fresh dialog over the same transfer.
TEST_F(TrasladoItems, ReglasDeLaLinea) {
  const QString minimo = QStringLiteral("El precio mínimo es: ") + zbt::vb::Format(0, QStringLiteral("Currency"));
  const struct Caso {
    const char* nombre;
    bool perExNe;
    const char* valorizar;  // the module setting; "" none
    std::function<void(FrmItemsTS&)> trabajo;
    const char* lineas;
  } casos[] = {
      {"cantidad 0", false, "",
       [this](FrmItemsTS& d) {
         Nueva(d, "TAL-5", "0", "10");
         dialogos().answer(Answer::Ok, "La cantidad debe ser mayor que <<  0  >>");
         Guardar(d);
         EXPECT_TRUE(d.ItemNuevo);
         EXPECT_EQ(d.focusWidget(), d.txtCampo[1]);
       },
       "01-7-1 SIN 4 10 0 1"},
      {"6 de 5 sin existencia negativa", false, "",
       [this](FrmItemsTS& d) {
         Nueva(d, "TAL-5", "6", "10");
         EXPECT_EQ(d.Panel(4), "Exis. Local: " + zbt::vb::Format(5, QStringLiteral("Standard")));
         dialogos().answer(Answer::Ok, "No hay existencia suficiente para este articulo");
         Guardar(d);
         EXPECT_EQ(dialogos().prompts().back().title, "La existencia Local no alcanza");
       },
       "01-7-1 SIN 4 10 0 1"},
      {"6 de 5 con existencia negativa", true, "",
       [this](FrmItemsTS& d) {
         Nueva(d, "TAL-5", "6", "10,5");
         dialogos().answer(Answer::Yes, "¿Desea trasladarlo de todas maneras?");
         Guardar(d);
         EXPECT_FALSE(d.ItemNuevo);
       },
       "01-7-1 SIN 4 10 0 1 | 01-7-21 TAL-5 6 10.5 0 21"},
      {"editar 4 sin existencia; el consecutivo se gasta", false, "",
       [this](FrmItemsTS& d) {
         QTest::keyClick(d.txtCodigo, Qt::Key_F2);
         EXPECT_TRUE(d.ItemEditado);
         Cajas(d, "4", "11");
         Guardar(d);
         EXPECT_EQ(Valor("SELECT Consecutivo FROM consecutivos WHERE tabla = 'itemssalidas'"), "21");
       },
       "01-7-1 SIN 4 11 0 1"},
      {"el signo menos no entra en la caja del valor: -5 tecleado es 5", false, "",
       [](FrmItemsTS& d) {
         Nueva(d, "O'B{X}--", "2", "-5");
         EXPECT_EQ(d.txtCampo[2]->text(), "5");
         Guardar(d);
       },
       "01-7-1 SIN 4 10 0 1 | 01-7-21 O'B{X}-- 2 5 0 21"},
      // Dropped with the mouse the value keeps its sign: the key filter never sees it.
      {"valor negativo rechazado y 0 aceptado: -5 soltado con el ratón", false, "",
       [this, minimo](FrmItemsTS& d) {
         Nueva(d, "O'B{X}--", "2", "");
         zbt::test::Teclear(d.txtCampo[2], "");
         zbt::test::Soltar(d.txtCampo[2], "-5");
         EXPECT_EQ(d.txtCampo[2]->text(), "-5");
         dialogos().answer(Answer::Ok, minimo);
         Guardar(d);
         EXPECT_TRUE(d.ItemNuevo) << "a refusal keeps the line in hand";
         EXPECT_EQ(d.txtCampo[2]->text(), "0");
         EXPECT_EQ(d.focusWidget(), d.txtCampo[2]);
         Guardar(d);
       },
       "01-7-1 SIN 4 10 0 1 | 01-7-21 O'B{X}-- 2 0 0 21"},
      {"valorizado al entrar y al guardar", false, "sí",
       [](FrmItemsTS& d) {
         Nueva(d, "TAL-5", "1", "");
         d.txtCampo[2]->setFocus();
         QApplication::processEvents();
         EXPECT_EQ(d.txtCampo[2]->text(), zbt::vb::Format(2575, QStringLiteral("###,##0.00")));
         EXPECT_EQ(d.txtCampo[2]->toolTip(), "Precio de Lista: " + zbt::vb::Format(2575, QStringLiteral("Currency")));
         Guardar(d);
         Nueva(d, "TAL-5", "1", "0");
         Guardar(d);
       },
       "01-7-1 SIN 4 10 0 1 | 01-7-21 TAL-5 1 2575 0 21 | 01-7-22 TAL-5 1 2575 0 22"},
      {"valorizado con YES", false, "YES",
       [](FrmItemsTS& d) {
         Nueva(d, "TAL-5", "1", "");
         Guardar(d);
       },
       "01-7-1 SIN 4 10 0 1 | 01-7-21 TAL-5 1 2575 0 21"},
      {"sin valorizar: un valor vacio se dice y el 0 se guarda", false, "No",
       [this](FrmItemsTS& d) {
         Nueva(d, "TAL-5", "1", "");
         zbt::test::Teclear(d.txtCampo[2], "");
         dialogos().answer(Answer::Ok, "La cantidad y el valor unitario deben ser números");
         Guardar(d);
         EXPECT_TRUE(d.ItemNuevo);
         zbt::test::Teclear(d.txtCampo[2], "0");
         Guardar(d);
       },
       "01-7-1 SIN 4 10 0 1 | 01-7-21 TAL-5 1 0 0 21"},
      {"F2 con una linea nueva: se inserta y cuenta la guardada", false, "",
       [](FrmItemsTS& d) {
         Nueva(d, "TAL-5", "8", "1");
         QTest::keyClick(d.txtCampo[1], Qt::Key_F2);
         EXPECT_TRUE(d.ItemNuevo && d.ItemEditado);
         Guardar(d);
       },
       "01-7-1 SIN 4 10 0 1 | 01-7-21 TAL-5 8 1 0 21"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Preparar({"DELETE FROM itemssalidas WHERE DocRelacionado = '01-7' AND Orden > 1",
              "UPDATE itemssalidas SET Cant = 4, ValorUnit = 10 WHERE IdSalida = '01-7-1'",
              "REPLACE INTO consecutivos (tabla, Consecutivo) VALUES ('itemssalidas', 20)"});
    Puesto(c.perExNe);
    Valorizar(QString::fromUtf8(c.valorizar));
    auto v = AbrirTraslado();
    ASSERT_TRUE(v);
    ItemsTS(*v, [&](FrmItemsTS& d) { c.trabajo(d); });
    EXPECT_FALSE(dialogos().pending());
    EXPECT_EQ(Lineas().toStdString(), c.lineas);
  }
}

// The code box: capitals, the search by name or by code with the words as
// conditions, a code not found; the unlock code of the hidden box.
TEST_F(TrasladoItems, CajaDeCodigoBusquedaYClave) {
  auto v = AbrirTraslado();
  ASSERT_TRUE(v);
  ItemsTS(*v, [&](FrmItemsTS& d) {
    EXPECT_EQ(d.Panel(1), "1 / 1");
    EXPECT_EQ(d.txtCodigo->text(), "SIN");
    Pulsar(d.cmdBD[4]);
    QTest::keyClicks(d.txtCodigo, "tor 12");
    EXPECT_EQ(d.txtCodigo->text(), "TOR 12");
    dialogos().answer(Answer::Ok, "No hay articulos que coincidan con el criterio de busqueda");
    QTest::keyClick(d.txtCodigo, Qt::Key_Return);
    EXPECT_TRUE(d.UltimoSQL.contains("(NombreProd LIKE '%TOR%' ESCAPE '!') and (NombreProd LIKE '%12%' ESCAPE '!')")) << d.UltimoSQL.toStdString();
    dialogos().answer(Answer::Ok, "No hay articulos que coincidan");
    QTest::keyClick(d.txtCodigo, Qt::Key_F11, Qt::ShiftModifier);
    EXPECT_TRUE(d.UltimoSQL.contains("IdProd LIKE '%TOR%'")) << d.UltimoSQL.toStdString();
    Pulsar(d.cmdBD[6]);
    // A wrong answer, and none, leave the hidden box locked; the code opens it.
    for (const char* clave : {"VEXLON", "", "vexlon"}) {
      dialogos().type(QString::fromLatin1(clave), "Digite clave...");
      QTest::mouseDClick(d.txtCampo[1], Qt::LeftButton);
      EXPECT_EQ(d.txtCampo[0]->isReadOnly(), QByteArray(clave) != "vexlon") << clave;
    }
  });
  EXPECT_FALSE(dialogos().pending());
}

// A line without product (a code no row holds) starts the dialog on the
// first row instead of failing its load.
TEST_F(TrasladoItems, LineaSinProductoAbreEnLaPrimera) {
  Preparar({"INSERT INTO itemssalidas (IdSalida, DocRelacionado, Orden, CodProducto, Cant, ValorUnit) VALUES ('01-7-2', '01-7', 2, NULL, 1, 1)"});
  auto v = AbrirTraslado();
  ASSERT_TRUE(v);
  v->Botones->cr2()->moveLast();
  ItemsTS(*v, [&](FrmItemsTS& d) {
    EXPECT_EQ(d.Panel(1), "1 / 2");
    EXPECT_EQ(d.txtCodigo->text(), "SIN");
  });
  EXPECT_FALSE(dialogos().pending());
}

// A window on its own connection writes its lines there: they outlive a
// rollback of the session's transaction, and a connection killed as the
// line is saved leaves no line and says so.
TEST_F(TrasladoItems, ConexionPropiaYCorte) {
  auto propio = OtroEntorno();
  ASSERT_TRUE(propio);
  auto v = AbrirTraslado(propio.get());
  ASSERT_TRUE(v);
  ASSERT_TRUE(ed_.ExecuteSQL("BEGIN"));
  ItemsTS(*v, [&](FrmItemsTS& d) {
    Nueva(d, "TAL-5", "2", "7");
    Guardar(d);
    EXPECT_FALSE(d.ItemNuevo);
  });
  ASSERT_TRUE(ed_.ExecuteSQL("ROLLBACK"));
  EXPECT_EQ(Lineas().toStdString(), "01-7-1 SIN 4 10 0 1 | 01-7-21 TAL-5 2 7 0 21");

  ItemsTS(*v, [&](FrmItemsTS& d) {
    Nueva(d, "TAL-5", "1", "7");
    const auto corte = QObject::connect(propio.get(), &zbt::ado::ZbtADO::BeforeExecute, [&](const QDateTime&, const QString& sql) {
      if (sql.startsWith(QLatin1String("INSERT"), Qt::CaseInsensitive))
        sql_->exec(QStringLiteral("KILL CONNECTION %1").arg(propio->CN()->IdServidor()));
    });
    dialogos().answer(Answer::Ok, "Ocurrio un error. El registro no se guardó");
    Guardar(d);
    QObject::disconnect(corte);
    EXPECT_TRUE(d.ItemNuevo);
    EXPECT_EQ(d.txtCampo[1]->text(), "1");
    // Escape shows the line the rows stand on, looked up again: that read
    // finds the connection lost and makes it anew by itself, so the window
    // binding its lines as the dialog closes has nothing to ask.
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_FALSE(d.ItemNuevo);
    EXPECT_FALSE(d.lblProducto->text().isEmpty());
  });
  EXPECT_EQ(Lineas().toStdString(), "01-7-1 SIN 4 10 0 1 | 01-7-21 TAL-5 2 7 0 21");
  EXPECT_FALSE(dialogos().pending());
}

}  // namespace
