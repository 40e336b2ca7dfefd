// The item dialogs of imports, merchandise entries and customer orders on a
// scratch company, each opened over its document by the documents window's
// own opener and worked as a user does: lines added, edited, cancelled and
// deleted, the buttons and shortcuts by state and by right, the box
// arithmetic, the lookups and searches, a connection killed mid-save and a
// second workstation adding lines at the same time. Rows are read back with
// the test's own SQL.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "Esperar.h"
#include "PruebaItemsCT.h"
#include "Teclear.h"
#include "ZerbatSQL/items/FrmItemsIMP.h"
#include "ZerbatSQL/items/FrmItemsMI.h"
#include "ZerbatSQL/items/FrmItemsPC.h"
#include "ZerbatSQL/listas/OrigenFilas.h"
#include "ZerbatSQL/shell/TeclasAtajo.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtApp/cSeccion.h"
#include "platform/ui/Twips.h"
#include "platform/vb/Format.h"

using zbt::test::Teclear;
using zbt::ui::Answer;
using zbt::vb::Format;
using zbt::test::Pulsar;

namespace {

// The entry's items as an import reads them (boxes, cost, measures, weight
// and the cubic total), and the import's own dialog.
const QList<std::pair<QString, QString>> kImportacion = {
    {"i.PesoKg, i.CantCajas * i.M1 * i.M2 * i.M3 CubTotal FROM itemsentradas",
     "i.PesoKg Peso, i.CantCajas * i.M1 * i.M2 * i.M3 CubTotal FROM itemsentradas"},
    {"IndexST                   = 2", "InterfaceItems            = FRMITEMSIMP\r\nIndexST                   = 2"},
};
class ItemsPedidos : public zbt::test::TiqueteAbierto {
 protected:
  QString etiqueta() const override { return QStringLiteral("ipd"); }

  void SetUp() override {
    TiqueteAbierto::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    CargarTeclasAtajo();
    const QString mes = SesionActual().MesActivo;
    // Two imported products (one whose code holds a quote and the system's
    // markers), one national whose barcode is the other's code, one on
    // list 2 at 987.65 sold by 12; an entry E-100 and an order P-200 of one
    // line each; both counters at 56.
    Preparar({
        "INSERT INTO unidadescom (IdUnidad, Descripcion, Abreviatura, Piezas) VALUES (5, 'CAJA', 'CJ', 1)",
        "INSERT INTO categorias (IdCategoria, Descripcion, ManejaExistencias) VALUES ('HER', 'HERRAMIENTAS', -1)",
        "INSERT INTO productos (IdProd, NomProd, Marca, Referencia, CodBarras, Categoria, UndComercial, UndEmpaque, Origen, Activo, Med1, Med2, "
        "Med3) VALUES ('MAR-1', 'MARTILLO', 'STANLEY', '16 OZ', '7701', 'HER', 5, 6, 'IMP', -1, 1, 2, 3), "
        "('CINTA', 'CINTA AISLANTE', 'TESA', '', 'MAR-1', 'HER', 5, 0, 'NAL', -1, 0, 0, 0), "
        "('O''B{X}--', 'BROCA [X]; 3/8', 'BOSCH', '', NULL, 'HER', 5, 1, 'IMP', -1, 0, 0, 0), "
        "('TAL-9', 'TALADRO', 'BOSCH', '', '7709', 'HER', 5, 12, 'NAL', -1, 0, 0, 0)",
        "INSERT INTO preciob (CodProducto, PrecioVenta01, PrecioVenta02) VALUES ('TAL-9', 1000, 987.65), ('MAR-1', 250, 200)",
        "INSERT INTO terceros (IdTercero, Nombre) VALUES ('860001001E', 'PROVEEDOR'), ('800100200E', 'FERRETERIA')",
        "INSERT INTO proveedores (IdProveedor) VALUES ('860001001E')",
        "INSERT INTO clientes (IdCliente, Plazo, TipoCliente) VALUES ('800100200E', 0, 2)",
        "INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc, CodTercero, FormaPago, Mes, Puesto, Metodo) VALUES "
        "('E-100', 'EM', '100', '860001001E', 1, '" + mes + "', 0, 0)",
        "INSERT INTO itemsentradas (IdEntrada, DocRelacionado, Orden, CodProducto, Cant, CantCajas, CostoUS, UndEmp, M1, M2, M3, PesoKg) "
        "VALUES ('E-100-1', 'E-100', 1, 'MAR-1', 5, 3, 10, 12, 1, 1, 1, 7)",
        "INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, CodTercero, FormaPago, Mes, Puesto) VALUES "
        "('P-200', 'PD', '200', '800100200E', 1, '" + mes + "', 0)",
        "INSERT INTO itemssalidas (IdSalida, DocRelacionado, Orden, CodProducto, Cant, ValorUnit, UndEmp) VALUES "
        "('P-200-1', 'P-200', 1, 'TAL-9', 1, 590, 12)",
        "REPLACE INTO consecutivos (tabla, Consecutivo) VALUES ('itemsentradas', 56), ('itemssalidas', 56)",
    });
  }

  std::unique_ptr<frmDocumentosES> AbrirDoc(const QString& grupo, const QString& codigo, const QList<std::pair<QString, QString>>& cambios,
                                            zbt::ado::ZbtADO* ed = nullptr) {
    QString texto = zbt::text::readResourceText(grupo, codigo);
    for (const auto& [de, a] : cambios) {
      EXPECT_TRUE(texto.contains(de)) << de.toStdString();
      texto.replace(de, a);
    }
    auto f = zbt::app::LeerDefinicionTexto(texto, codigo);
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

  template <class D>
  void Trabajar(frmDocumentosES& v, const std::function<void(D&)>& accion) {
    bool visto = false;
    zbt::test::AlMostrarse<D> usuario([&](D& d) {
      visto = true;
      // The dialog's boxes hear that they were left only once it is active;
      // a loaded machine activates it a while after it shows.
      d.activateWindow();
      for (int i = 0; i < 1000 && !d.isActiveWindow(); ++i) QTest::qWait(10);
      ASSERT_TRUE(d.isActiveWindow()) << "the dialog never became active";
      accion(d);
      if (d.isVisible()) zbt::test::SalirDelDialogo(d, d.EnNuevo || d.EnEdicion);
    });
    Pulsar(v.CmdItems);
    EXPECT_TRUE(visto && usuario.mostrada()) << "the dialog was not shown";
  }

  // A new line: the code typed and left with Tab, then the boxes in order.
  static void Nueva(FrmItemsPedidos& d, const QString& codigo, const std::vector<std::pair<int, QString>>& cajas) {
    Pulsar(d.cmdBD[4]);
    QTest::keyClicks(d.txtCodigo, codigo);
    QTest::keyClick(d.txtCodigo, Qt::Key_Tab);
    for (const auto& [i, t] : cajas) Teclear(d.txtCampo[size_t(i)], t);
  }

  QString Entradas() {
    return sql_->rows("SELECT CONCAT_WS(' ', IdEntrada, CodProducto, CAST(Cant AS DOUBLE), CAST(CantCajas AS DOUBLE), CAST(CostoUS AS DOUBLE), "
                      "CAST(UndEmp AS DOUBLE), M1 + 0e0, M2 + 0e0, M3 + 0e0, PesoKg + 0e0, Orden, DocRelacionado) FROM itemsentradas "
                      "WHERE DocRelacionado = 'E-100' ORDER BY Orden")
        .join(" | ");
  }
  QString Salidas() {
    return sql_->rows("SELECT CONCAT_WS(' ', IdSalida, CodProducto, CAST(Cant AS DOUBLE), CAST(ValorUnit AS DOUBLE), CAST(UndEmp AS DOUBLE), "
                      "Orden, DocRelacionado) FROM itemssalidas WHERE DocRelacionado = 'P-200' ORDER BY Orden")
        .join(" | ");
  }
};

// An import line added with both ways of writing thousands, its cubic
// subtotal, edited and found again by its key, a cancelled line, and the
// deletion of the last and of the only row.
TEST_F(ItemsPedidos, ImportacionAltaEdicionYBorrado) {
  auto v = AbrirDoc("FORMS01", "P0113", kImportacion);
  ASSERT_TRUE(v);
  Trabajar<FrmItemsIMP>(*v, [&](FrmItemsIMP& d) {
    EXPECT_EQ(d.windowTitle(), "Insertar Items de Entradas");
    EXPECT_EQ(d.Panel(1), "1 / 1");
    EXPECT_EQ(d.txtCodigo->text(), "MAR-1");
    EXPECT_EQ(d.txtCampo[1]->text(), "3");
    EXPECT_EQ(d.txtCampo[8]->text(), Format(3, "Standard"));
    Nueva(d, "o'b{x}--", {{1, "2"}, {2, "2.745,60"}, {3, "12"}, {4, "1.5"}, {5, "2"}, {6, "0,5"}, {7, "7.25"}});
    EXPECT_EQ(d.txtCodigo->text(), "O'B{X}--");
    EXPECT_TRUE(d.lblProducto->text().startsWith("BROCA [X]; 3/8 BOSCH")) << d.lblProducto->text().toStdString();
    EXPECT_EQ(d.txtCampo[8]->text(), Format(3, "Currency"));
    Pulsar(d.cmdBD[7]);
    EXPECT_FALSE(d.EnNuevo);
    EXPECT_EQ(d.Panel(1), "2 / 2");
    // Edited: the other way of writing thousands; the line is found again by its key.
    Pulsar(d.cmdBD[0]);
    Pulsar(d.cmdBD[3]);
    Pulsar(d.cmdBD[5]);
    Teclear(d.txtCampo[1], "4");
    Teclear(d.txtCampo[2], "2,745.60");
    Pulsar(d.cmdBD[7]);
    EXPECT_EQ(d.Panel(1), "2 / 2");
    EXPECT_EQ(d.txtCodigo->text(), "O'B{X}--");
    // Cancelled with Escape: nothing written, the row shown again.
    Nueva(d, "MAR-1", {{1, "9"}});
    QTest::keyClick(d.txtCampo[1], Qt::Key_Escape);
    EXPECT_FALSE(d.EnNuevo || !d.isVisible());
    EXPECT_EQ(d.txtCodigo->text(), "O'B{X}--");
  });
  EXPECT_FALSE(dialogos().pending());
  EXPECT_EQ(Entradas().toStdString(), "E-100-1 MAR-1 5 3 10 12 1 1 1 7 1 E-100 | E-100-57 O'B{X}-- 0 4 2745.6 12 1.5 2 0.5 7.25 57 E-100");

  Trabajar<FrmItemsIMP>(*v, [&](FrmItemsIMP& d) {
    Pulsar(d.cmdBD[3]);
    dialogos().answer(Answer::No, "Esta seguro que desea eliminar el Item seleccionado");
    Pulsar(d.cmdBD[9]);
    EXPECT_EQ(d.Panel(1), "2 / 2");
    dialogos().answer(Answer::Yes, "Esta seguro");
    Pulsar(d.cmdBD[9]);
    EXPECT_EQ(d.Panel(1), "1 / 1");
    EXPECT_EQ(d.txtCodigo->text(), "MAR-1");
    dialogos().answer(Answer::Yes, "Esta seguro");
    Pulsar(d.cmdBD[9]);
    EXPECT_EQ(d.Panel(1), "0 / 0");
    EXPECT_EQ(d.txtCodigo->text(), "");
  });
  EXPECT_FALSE(dialogos().pending());
  EXPECT_EQ(Entradas().toStdString(), "");
}

// The buttons and the Ctrl shortcuts by state, Escape, the unload question
// with both answers, a box that is no number, and the rights obeyed by keys.
TEST_F(ItemsPedidos, EstadosAtajosYDerechos) {
  auto v = AbrirDoc("FORMS01", "P0113", kImportacion);
  ASSERT_TRUE(v);
  const auto habilitados = [](FrmItemsPedidos& d) {
    QString s;
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}) s += d.cmdBD[i]->isEnabled() ? '1' : '0';
    return s;
  };
  Trabajar<FrmItemsIMP>(*v, [&](FrmItemsIMP& d) {
    EXPECT_EQ(habilitados(d), "1111110011");
    EXPECT_TRUE(d.txtCodigo->isReadOnly());
    QTest::keyClick(d.cmdBD[0], Qt::Key_G, Qt::ControlModifier);
    QTest::keyClick(d.cmdBD[0], Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(d.EnNuevo);
    QTest::keyClick(d.cmdBD[0], Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(d.EnNuevo);
    EXPECT_EQ(habilitados(d), "0000001100");
    EXPECT_TRUE(d.txtCampo[8]->isReadOnly() && !d.txtCampo[1]->isReadOnly());
    QTest::keyClick(d.txtCodigo, Qt::Key_E, Qt::ControlModifier);
    EXPECT_FALSE(d.EnEdicion);
    QTest::keyClick(d.txtCodigo, Qt::Key_F2);
    EXPECT_TRUE(d.EnNuevo && d.EnEdicion);
    // A box that holds no number writes nothing and says so.
    QTest::keyClicks(d.txtCodigo, "MAR-1");
    Teclear(d.txtCampo[2], "1.2.3,4,5");
    dialogos().answer(Answer::Ok, "Ocurrió un error el Registro no se guardo");
    QTest::keyClick(d.txtCampo[3], Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(d.EnNuevo);
    QTest::keyClick(d.txtCampo[3], Qt::Key_D, Qt::ControlModifier);
    EXPECT_FALSE(d.EnNuevo || d.EnEdicion);
    // Letters never reach a value box; the unload question, both answers.
    QTest::keyClick(d.txtCodigo, Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(d.EnEdicion);
    QTest::keyClicks(d.txtCampo[1], "x1,");
    EXPECT_EQ(d.txtCampo[1]->text(), "31,");
    dialogos().choose(1, "Este documento esta en modo Edicion, si lo cierra perdera los cambios no guardados");
    d.close();
    EXPECT_TRUE(d.isVisible() && d.EnEdicion);
    QTest::keyClick(d.txtCampo[1], Qt::Key_Escape);
    EXPECT_FALSE(d.EnEdicion);
    EXPECT_EQ(d.txtCampo[1]->text(), "3");
    QTest::keyClick(d.txtCodigo, Qt::Key_F3);
    EXPECT_TRUE(d.EnNuevo);
    dialogos().choose(0, "modo Edicion");
    d.close();
    EXPECT_FALSE(d.isVisible());
  });
  Trabajar<FrmItemsIMP>(*v, [&](FrmItemsIMP& d) {
    // No right to edit or delete: neither button, F2, Ctrl+E nor Ctrl+Y.
    d.FrmCfg->SeccionDPtr()->PermitirEDIT = false;
    d.FrmCfg->SeccionDPtr()->PermitirDELETE = false;
    d.EstadoBotones("Navegacion");
    EXPECT_EQ(habilitados(d), "1111100010");
    dialogos().answer(Answer::Ok, "No tiene permiso para editar items");
    QTest::keyClick(d.txtCodigo, Qt::Key_F2);
    dialogos().answer(Answer::Ok, "No tiene permiso para editar items");
    QTest::keyClick(d.txtCodigo, Qt::Key_E, Qt::ControlModifier);
    dialogos().answer(Answer::Ok, "No tiene permiso para eliminar items");
    QTest::keyClick(d.txtCodigo, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_FALSE(d.EnEdicion);
    // Escape while browsing closes.
    QTest::keyClick(d.txtCodigo, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
  });
  EXPECT_FALSE(dialogos().pending());
  EXPECT_EQ(Entradas().toStdString(), "E-100-1 MAR-1 5 3 10 12 1 1 1 7 1 E-100");
}

// A merchandise entry whose rows lack CantCajas (a definition that leaves it
// out): box 1 shows Cant and the save writes Cant. Its search offers imported
// products only.
TEST_F(ItemsPedidos, EntradaCantidadYBusquedaDeImportados) {
  auto v = AbrirDoc("FORMS01", "P0113", {{"i.Recibido, i.CantCajas, ", "i.Recibido, NULL Cajas, "}, {"Cmp11 = 11 ¬ CantCajas", "Cmp11 = 11 ¬ Cajas"}});
  ASSERT_TRUE(v);
  Trabajar<FrmItemsMI>(*v, [&](FrmItemsMI& d) {
    EXPECT_EQ(d.CampoCantidad(), "Cant");
    EXPECT_EQ(d.txtCampo[1]->text(), "5");
    Pulsar(d.cmdBD[5]);
    Teclear(d.txtCampo[1], "6");
    Pulsar(d.cmdBD[7]);
    EXPECT_FALSE(d.EnEdicion);
    Pulsar(d.cmdBD[4]);
    zbt::test::AlMostrarse<OrigenFilas> lista([](OrigenFilas& l) {
      EXPECT_EQ(l.datOrigen->recordCount(), 2);
      QTest::keyClick(l.grdOrigen(), Qt::Key_Down);
      QTest::keyClick(l.grdOrigen(), Qt::Key_Return);
    });
    QTest::keyClick(d.txtCodigo, Qt::Key_F11);
    EXPECT_TRUE(lista.mostrada());
    EXPECT_EQ(d.txtCodigo->text(), "MAR-1");
  });
  EXPECT_FALSE(dialogos().pending());
  EXPECT_EQ(Entradas().toStdString(), "E-100-1 MAR-1 6 3 10 12 1 1 1 7 1 E-100");
}

// The order: the list price offered in whole pesos, the subtotal, the row
// written; the scanner's barcode, and a code two products answer to.
TEST_F(ItemsPedidos, PedidoPrecioSubtotalYLector) {
  auto v = AbrirDefinicion("P0320", {});
  ASSERT_TRUE(v);
  Trabajar<FrmItemsPC>(*v, [&](FrmItemsPC& d) {
    EXPECT_EQ(d.windowTitle(), "Insertar Items de Pedidos");
    EXPECT_EQ(d.TC, 2);
    // The frame of the document's total, in the free lower part of the
    // input area, with its box as drawn and nothing in it.
    QGroupBox* total = nullptr;
    for (QGroupBox* g : d.findChildren<QGroupBox*>())
      if (g->title() == QStringLiteral("Total documento: ")) total = g;
    ASSERT_TRUE(total);
    EXPECT_EQ(QRect(total->mapTo(&d, QPoint(0, 0)), total->size()), zbt::ui::twipsRect(7200, 4680, 1815, 1185));
    QLabel* caja = total->findChild<QLabel*>(QStringLiteral("txtST0"));
    ASSERT_TRUE(caja);
    EXPECT_EQ(caja->text(), "$ 0");
    EXPECT_EQ(caja->font().family(), "Times New Roman");
    EXPECT_EQ(caja->font().pointSize(), 18);
    EXPECT_EQ(caja->alignment(), Qt::AlignCenter);
    EXPECT_TRUE(caja->isVisibleTo(&d));
    EXPECT_EQ(d.txtCampo[8]->text(), Format(590, "Standard"));
    Pulsar(d.cmdBD[4]);
    QTest::keyClicks(d.txtCodigo, "tal-9");
    QTest::keyClick(d.txtCodigo, Qt::Key_Return);
    EXPECT_EQ(d.PrecioLis.toString(), "987");
    EXPECT_EQ(d.txtCampo[3]->text(), "12");
    Teclear(d.txtCampo[1], "2");
    d.txtCampo[2]->setFocus();
    EXPECT_EQ(d.txtCampo[2]->text(), Format(987, "###,##0.00"));
    Teclear(d.txtCampo[2], "590");
    EXPECT_EQ(d.txtCampo[8]->text(), Format(14160, "Currency"));
    Pulsar(d.cmdBD[7]);
    EXPECT_EQ(d.txtCodigo->text(), "TAL-9");
    EXPECT_EQ(d.Panel(1), "2 / 2");

    d.UsarLector = 1;
    Pulsar(d.cmdBD[4]);
    ASSERT_TRUE(d.EstaEnLista("7701", {}));
    EXPECT_EQ(d.txtCodigo->text(), "MAR-1");
    dialogos().answer(Answer::Ok, "Hay mas de 1 Articulo con el Mismo Codigo del Fabricante");
    zbt::test::AlMostrarse<OrigenFilas> lista([](OrigenFilas& l) {
      EXPECT_EQ(l.datOrigen->recordCount(), 2);
      QTest::keyClick(l.grdOrigen(), Qt::Key_Return);
    });
    EXPECT_FALSE(d.EstaEnLista("MAR-1", {}));
    EXPECT_TRUE(lista.mostrada());
    EXPECT_FALSE(d.EstaEnLista("X' OR '1'='1", {}));
  });
  EXPECT_FALSE(dialogos().pending());
  EXPECT_EQ(Salidas().toStdString(), "P-200-1 TAL-9 1 590 12 1 P-200 | P-200-57 TAL-9 2 590 12 57 P-200");
}

// A quantity with more decimals or more whole digits than its column keeps
// is refused naming the box and the limit, the line left in hand as typed
// and nothing stored (the server would round or cut it); the same line
// typed within them is stored.
TEST_F(ItemsPedidos, UnaCantidadQueSuColumnaNoGuardaSeRechazaConSuLimite) {
  auto v = AbrirDefinicion("P0320", {});
  ASSERT_TRUE(v);
  Trabajar<FrmItemsPC>(*v, [&](FrmItemsPC& d) {
    const struct {
      const char* cant;
      const char* limite;
    } casos[] = {{"1.23456", "admite como máximo 4 decimales"}, {"123456789012", "admite como máximo 11 cifras enteras"}};
    for (const auto& c : casos) {
      SCOPED_TRACE(c.cant);
      Nueva(d, "TAL-9", {{1, QString::fromLatin1(c.cant)}, {2, "590"}});
      dialogos().answer(Answer::Ok, QString::fromUtf8(c.limite));
      Pulsar(d.cmdBD[7]);
      EXPECT_FALSE(dialogos().pending());
      EXPECT_TRUE(dialogos().prompts().last().text.contains(QStringLiteral("Cant."))) << dialogos().prompts().last().text.toStdString();
      EXPECT_EQ(d.txtCampo[1]->text(), QString::fromLatin1(c.cant)) << "the box keeps what was typed";
      EXPECT_TRUE(d.EnNuevo) << "the line stays in hand";
      Pulsar(d.cmdBD[ComandoItems::Cancelar]);
    }
    Nueva(d, "TAL-9", {{1, "1.2345"}, {2, "590"}});
    Pulsar(d.cmdBD[7]);
  });
  EXPECT_FALSE(dialogos().pending());
  EXPECT_EQ(Salidas().toStdString(), "P-200-1 TAL-9 1 590 12 1 P-200 | P-200-57 TAL-9 1.2345 590 12 57 P-200");
}

// The window's own connection killed as the line is written: no line, told.
// A second workstation adding a line meanwhile: both lines, distinct keys.
TEST_F(ItemsPedidos, CorteYDosEstaciones) {
  auto propio = OtroEntorno();
  auto otra = OtroEntorno();
  ASSERT_TRUE(propio && otra);
  auto v = AbrirDoc("FORMS01", "P0113", kImportacion, propio.get());
  ASSERT_TRUE(v);
  Trabajar<FrmItemsIMP>(*v, [&](FrmItemsIMP& d) {
    // Saved while another workstation adds its own line to the same entry.
    Nueva(d, "MAR-1", {{1, "1"}});
    auto corte = QObject::connect(propio.get(), &zbt::ado::ZbtADO::BeforeExecute, [&](const QDateTime&, const QString& sql) {
      if (!sql.startsWith(QLatin1String("INSERT"), Qt::CaseInsensitive)) return;
      const long n = otra->TablaConsec("itemsentradas");
      otra->ExecuteSQL(QStringLiteral("INSERT INTO itemsentradas (IdEntrada, DocRelacionado, Orden, CodProducto, CantCajas) VALUES "
                                      "('E-100-%1', 'E-100', %1, 'CINTA', 1)")
                           .arg(n));
    });
    Pulsar(d.cmdBD[7]);
    QObject::disconnect(corte);
    EXPECT_FALSE(d.EnNuevo);
    EXPECT_EQ(d.Panel(1), "3 / 3");
    // The window's connection killed as the next line is written.
    Nueva(d, "MAR-1", {{1, "2"}});
    corte = QObject::connect(propio.get(), &zbt::ado::ZbtADO::BeforeExecute, [&](const QDateTime&, const QString& sql) {
      if (sql.startsWith(QLatin1String("INSERT"), Qt::CaseInsensitive))
        sql_->exec(QStringLiteral("KILL CONNECTION %1").arg(propio->CN()->IdServidor()));
    });
    dialogos().answer(Answer::Ok, "Ocurrió un error el Registro no se guardo");
    Pulsar(d.cmdBD[7]);
    QObject::disconnect(corte);
    EXPECT_TRUE(d.EnNuevo);
    EXPECT_EQ(d.txtCampo[1]->text(), "2");
    // The window binds its lines again as the dialog closes, on a connection made anew.
    dialogos().choose(1, "Ocurrio el Error");
  });
  const QStringList claves = sql_->rows("SELECT IdEntrada FROM itemsentradas WHERE DocRelacionado = 'E-100' ORDER BY Orden");
  EXPECT_EQ(claves.size(), 3) << claves.join(",").toStdString();
  EXPECT_EQ(QSet<QString>(claves.begin(), claves.end()).size(), claves.size());
}

// The photos are found whatever the files' letter case; a click enlarges one
// and a second puts it back. The hidden box opens to the unlock code only.
TEST_F(ItemsPedidos, FotosYClave) {
  QTemporaryDir carpeta;
  QImage foto(8, 8, QImage::Format_RGB32);
  foto.fill(Qt::red);
  ASSERT_TRUE(foto.save(carpeta.filePath("mar-1-1.JPG"), "JPG"));
  Programa().CarpetaFotos = carpeta.path();
  auto v = AbrirDoc("FORMS01", "P0113", {});
  ASSERT_TRUE(v);
  Trabajar<FrmItemsMI>(*v, [&](FrmItemsMI& d) {
    EXPECT_FALSE(d.ImgProd[0]->pixmap().isNull());
    EXPECT_TRUE(d.ImgProd[1]->pixmap().isNull());
    const int ancho = d.ImgProd[0]->width();
    QTest::mouseClick(d.ImgProd[0], Qt::LeftButton);
    EXPECT_EQ(d.ImgProd[0]->width(), zbt::ui::twipsToPixels(5400));
    QTest::mouseClick(d.ImgProd[0], Qt::LeftButton);
    EXPECT_EQ(d.ImgProd[0]->width(), ancho);
    for (const char* clave : {"VEXLON", "", "vexlon"}) {
      dialogos().type(QString::fromLatin1(clave), "Digite clave...");
      QTest::mouseDClick(d.txtCampo[1], Qt::LeftButton);
      EXPECT_EQ(d.txtCampo[0]->isReadOnly(), QByteArray(clave) != "vexlon") << clave;
    }
  });
  Programa().CarpetaFotos.clear();
  EXPECT_FALSE(dialogos().pending());
}

}  // namespace
