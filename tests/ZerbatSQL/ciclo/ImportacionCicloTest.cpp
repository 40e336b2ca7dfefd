// An import from the purchase to the closed container: the manager types an
// import purchase in "Compras de Importacion" (the container it comes in,
// the rate, and in the import item dialog the boxes, the dollar cost, the
// units per box and the box's measures), generates its entry into the
// container with "Generar Entrada...", receives it in "Entradas de
// Importacion" ("AutoLlenar..."), pre-approves the day (the stock), costs
// the container with its freight and regenerates its entry in "Contenedores
// Comerciales", and closes it in "Cierre de Contenedores" with its voucher.
// The entry shows and keeps the purchase's boxes through its grid and its
// item dialog.
#include <QComboBox>
#include <QPushButton>

#include "Esperar.h"
#include "ListaModal.h"
#include "PruebaCiclo.h"
#include "ZerbatSQL/accounting/frmInterface.h"
#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/controls/CeldasRejilla.h"
#include "ZerbatSQL/controls/RejillaEsp.h"
#include "ZerbatSQL/documents/DialogoItems.h"
#include "ZerbatSQL/documents/MarcosOpciones.h"
#include "ZerbatSQL/forms/frmMaestroDetalles.h"
#include "ZerbatSQL/items/ComandosItems.h"
#include "ZerbatSQL/items/FrmItemsIMP.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "platform/vb/Format.h"

using zbt::test::AlMostrarse;
using zbt::test::PruebaCiclo;
using namespace zbt::test::persona;
using zbt::ui::Answer;

namespace {

class ImportacionCiclo : public PruebaCiclo {
 protected:
  QString etiqueta() const override { return QStringLiteral("cii"); }

  // A line of the import item dialog: "Nuevo", the code and Enter, then
  // the boxes, the dollar cost, the units per box and the three measures,
  // each box typed over and left with Enter; "Guardar".
  static void Linea(FrmItemsIMP& d, const QString& codigo, const QStringList& valores) {
    Clic(d.cmdBD[4]);
    Escribir(codigo);
    Tecla(Qt::Key_Return);
    for (int i = 0; i < valores.size(); ++i) {
      Clic(d.txtCampo[size_t(i + 1)]);
      d.txtCampo[size_t(i + 1)]->selectAll();
      Escribir(valores[i]);
      Tecla(Qt::Key_Return);
    }
    Clic(d.cmdBD[7]);
  }
  // The record of a window's toolbar found by its key, as a person does it:
  // "Buscar", the column of that title picked in the list, the key typed,
  // the first search button, then the panel closed.
  static void Buscar(BotonesStandard& b, const QString& columna, const QString& llave) {
    Pulsar(b, ComandoBarra::Buscar);
    QComboBox* lista = b.cmbLC();
    const int fila = lista->findText(columna);
    ASSERT_GE(fila, 0) << columna.toStdString();
    Clic(b.txtPalCla());
    Tecla(Qt::Key_Backtab);
    ASSERT_EQ(Foco(), lista);
    Tecla(Qt::Key_Home);
    for (int i = 0; i < fila; ++i) Tecla(Qt::Key_Down);
    ASSERT_EQ(lista->currentIndex(), fila);
    Tecla(Qt::Key_Tab);
    ASSERT_EQ(Foco(), b.txtPalCla());
    Escribir(llave);
    Clic(b.Buscar(0));
    Clic(b.cmdBus());
  }
  // The visible button of a window with that caption.
  static QPushButton* Boton(QWidget& v, const QString& caption) {
    for (QPushButton* b : v.findChildren<QPushButton*>())
      if (b->text() == caption && b->isVisible()) return b;
    ADD_FAILURE() << "no button " << caption.toStdString();
    return nullptr;
  }
  QString Lineas(const QString& sql) { return sql_->rows(sql).join(QLatin1Char(' ')); }
  // "Generar Entrada..." of the import purchase on screen, its questions
  // answered for an entry into the container; the button, for a later click.
  QPushButton* GenerarEntrada(frmDocumentosES& c, const QString& conte) {
    auto* generar = qobject_cast<QPushButton*>(c.Marcos().Control(QStringLiteral("GenerarEM")));
    EXPECT_TRUE(generar && generar->isVisible());
    if (!generar) return nullptr;
    dialogos()
        .type(QStringLiteral("EM"), "TipoDocumento")
        .type(QStringLiteral("0"), "Bodega")
        .type(conte, "Contenedor")
        .answer(Answer::Yes, "¿Acepta estos valores?")
        .answer(Answer::Ok, "Se Generó correctamente el documento: EM # ");
    Clic(generar);
    return generar;
  }
};

}  // namespace

TEST_F(ImportacionCiclo, LaCompraLlenaSuContenedorQueSeCosteaYSeCierra) {
  const QString conte = QStringLiteral("IMP-2501");
  // What entered the point's stock card (other documents of the day take some out).
  const auto existencia = [&](const QString& p) {
    return Valor("SELECT IFNULL(SUM(EntPAP), 0) FROM existencias WHERE Puesto = 0 AND CodProducto = " + Sql(p)).toDouble();
  };
  const double martillos = existencia(QStringLiteral("HER001")), llaves = existencia(QStringLiteral("HER003"));

  // The purchase, per box and in dollars.
  auto c = Ventana_<frmDocumentosES>(QStringLiteral("02.1.15"));
  ASSERT_TRUE(c);
  BotonesStandard& b = *c->Botones;
  Pulsar(b, ComandoBarra::Nuevo);
  Digitar(*c, QStringLiteral("CodTercero"), QStringLiteral("860001001E"));
  Digitar(*c, QStringLiteral("NumeroRef"), QStringLiteral("PI-2501 'A'; -- {X}"));
  Digitar(*c, QStringLiteral("Contenedor"), conte);
  Digitar(*c, QStringLiteral("TasaCambio"), QStringLiteral("4000"));
  {
    // The import item dialog, and no other, asks the lines.
    AlMostrarse<DialogoItems> items([&](DialogoItems& dialogo) {
      auto* d = qobject_cast<FrmItemsIMP*>(&dialogo);
      if (!d) {
        ADD_FAILURE() << "the purchase opened " << dialogo.metaObject()->className();
        dialogo.reject();
        return;
      }
      Linea(*d, QStringLiteral("her001"), {"2", "8.5", "6", "30", "20", "15"});
      Linea(*d, QStringLiteral("her003"), {"1", "32", "4", "40", "30", "10"});
      Clic(d->cmdBD[8]);
    });
    Clic(c->CmdItems);
    ASSERT_TRUE(items.mostrada()) << Textos().join(" | ").toStdString();
  }
  Pulsar(b, ComandoBarra::Guardar);
  ASSERT_FALSE(b.EsEditado()) << Textos().join(" | ").toStdString();
  const QString compra = b.IdRS.toString();
  EXPECT_EQ(Valor("SELECT CONCAT_WS('|', TipoDocumento, OrigenCompra, TipoES, Contenedor, TasaCambio * 1e0, CodTercero) "
                  "FROM documentosentrada WHERE IdDocEnt = " + Sql(compra)),
            "IM|IMP|PORCAJA|" + conte + "|4000|860001001E");
  // Each line's quantity is its boxes by the units of a box.
  EXPECT_EQ(Lineas("SELECT CONCAT_WS('|', CodProducto, CantCajas * 1e0, UndEmp * 1e0, CostoUS * 1e0, Cant * 1e0, M1 * 1e0, M2 * 1e0, M3 * 1e0) "
                   "FROM itemsentradas WHERE DocRelacionado = " + Sql(compra) + " ORDER BY Orden"),
            "HER001|2|6|8.5|12|30|20|15 HER003|1|4|32|4|40|30|10");

  // The entry into the container of what the purchase has pending; nothing
  // is left pending after it.
  QPushButton* generar = GenerarEntrada(*c, conte);
  ASSERT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  const QString entrada = Valor("SELECT MAX(IdDocEnt) FROM documentosentrada WHERE DocumentoOrigen = " + Sql(compra));
  EXPECT_EQ(Valor("SELECT CONCAT_WS('|', TipoDocumento, Contenedor, Estado, OrigenCompra) FROM documentosentrada WHERE IdDocEnt = " +
                  Sql(entrada)),
            "EM|" + conte + "|PROCESO|IMP");
  EXPECT_EQ(Lineas("SELECT CONCAT_WS('|', CodProducto, CantCajas * 1e0, UndEmp * 1e0, CostoUS * 1e0) FROM itemsentradas "
                   "WHERE DocRelacionado = " + Sql(entrada) + " ORDER BY Orden"),
            "HER001|2|6|8.5 HER003|1|4|32");
  dialogos().answer(Answer::Ok, "No hay Mercancia pendiente de esta Compra");
  Clic(generar);
  EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  c.reset();

  // The entry receives the purchase's units in "Entradas de Importacion".
  auto r = Ventana_<frmDocumentosES>(QStringLiteral("01.1.13"));
  ASSERT_TRUE(r);
  Buscar(*r->Botones, QStringLiteral("Documento"), entrada);
  ASSERT_EQ(r->Botones->IdRS.toString(), entrada);
  auto* llenar = qobject_cast<QPushButton*>(r->Marcos().Control(QStringLiteral("CmdEM"), 0));
  ASSERT_TRUE(llenar && llenar->isVisible());
  Clic(llenar);
  EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  EXPECT_EQ(Lineas("SELECT CONCAT_WS('|', CodProducto, Recibido * 1e0) FROM itemsentradas WHERE DocRelacionado = " + Sql(entrada) +
                   " AND Recibido <> 0 ORDER BY Orden"),
            "HER001|12 HER003|4");
  EXPECT_EQ(Valor("SELECT Estado FROM documentosentrada WHERE IdDocEnt = " + Sql(compra)), "RECIBIDO");
  r.reset();

  // The day pre-approved: the received units entered the point's stock.
  {
    auto i = Ventana_<frmInterface>(QStringLiteral("06.1.30"));
    ASSERT_TRUE(i);
    dialogos()
        .type(QStringLiteral("0"), "TodoElMes")
        .answer(Answer::Yes, "¿Acepta estos valores?")
        .answer(Answer::Ok, "Se han PreAprobado correctamente los Documentos del dia");
    Clic(i->cmdAP(0));
    ASSERT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  }
  EXPECT_DOUBLE_EQ(existencia(QStringLiteral("HER001")), martillos + 12);
  EXPECT_DOUBLE_EQ(existencia(QStringLiteral("HER003")), llaves + 4);

  // The container costed with its freight and insurance (by volume), then
  // its entry regenerated: units, local value and each unit's expense.
  auto k = Ventana_<frmMaestroDetalles>(QStringLiteral("07.1.50"));
  ASSERT_TRUE(k);
  Buscar(*k->Botones, QStringLiteral("Salida"), conte);
  ASSERT_EQ(k->Botones->IdRS.toString(), conte);
  dialogos().answer(Answer::Yes, "Se liquidará  a:  34.").answer(Answer::Ok, "Proceso terminado");
  Clic(Boton(*k, QStringLiteral("Costear...")));
  ASSERT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  dialogos().answer(Answer::Ok, "Proceso terminado");
  Clic(Boton(*k, QStringLiteral("Generar...")));
  ASSERT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  // 1,020,000 of expenses over 2 x 30 x 20 x 15 + 40 x 30 x 10 = 30,000 cm3.
  EXPECT_EQ(Valor("SELECT CONCAT_WS('|', AfectoCosto, VrCmCub * 1e0) FROM contenedores WHERE Salida = " + Sql(conte)), "-1|34");
  EXPECT_EQ(Lineas("SELECT CONCAT_WS('|', CodProducto, Cant * 1e0, ValorUnit * 1e0, ROUND(CostoFL, 2)) FROM itemsentradas "
                   "WHERE DocRelacionado = " + Sql(entrada) + " AND CantCajas > 0 ORDER BY Orden"),
            "HER001|12|34000|51000.00 HER003|4|128000|102000.00");
  k.reset();

  // The container closed: its expenses moved to purchases by a CN voucher.
  // The window asks which closing: the containers' closing "CC", picked
  // from the list with Enter.
  std::unique_ptr<frmMaestroDetalles> z;
  {
    auto cierre = zbt::test::EnLista([](OrigenFilas& w, QTableView& rejilla) {
      for (qint64 r = 0; w.datOrigen && r < w.datOrigen->recordCount(); ++r)
        if (w.datOrigen->valueAt(r, 0).toString() == QLatin1String("CC"))
          rejilla.setCurrentIndex(rejilla.model()->index(int(r), std::max(rejilla.currentIndex().column(), 0)));
      QTest::keyClick(&rejilla, Qt::Key_Return);
    });
    z = Ventana_<frmMaestroDetalles>(QStringLiteral("07.1.40"));
    EXPECT_TRUE(cierre.vista().mostrada);
  }
  ASSERT_TRUE(z);
  Buscar(*z->Botones, QStringLiteral("Salida"), conte);
  ASSERT_EQ(z->Botones->IdRS.toString(), conte);
  dialogos().answer(Answer::Yes, "Desea Cerrar este Contenedor");
  Clic(Boton(*z, QStringLiteral("Cerrar...")));
  EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  EXPECT_EQ(Lineas("SELECT CONCAT_WS('|', l.Cuenta, l.Debito * 1e0, l.Credito * 1e0) FROM transacciones t JOIN diario l "
                   "ON l.CodTransaccion = t.IdTransaccion WHERE t.TipoComprobante = 'CN' AND t.Conte = " + Sql(conte) +
                   " ORDER BY l.Debito DESC, l.Cuenta"),
            "620548|900000|0 620548|120000|0 146501|0|1020000");
  dialogos().answer(Answer::Yes, "Desea Cerrar este Contenedor").answer(Answer::Ok, "Este contenedor ya está cerrado");
  Clic(Boton(*z, QStringLiteral("Cerrar...")));
  EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  SinIngles();
}

namespace {

// A column of a document window's lines grid, found by its title, as the
// grid shows its first line.
QString Celda(frmDocumentosES& v, const QString& titulo) {
  CeldasRejilla& c = v.Rejilla->Celdas();
  for (int col = 1; col < c.Cols(); ++col)
    if (c.TextMatrix(0, col) == titulo) return c.data(c.index(0, col - 1), Qt::DisplayRole).toString();
  return QStringLiteral("<sin columna ") + titulo + u'>';
}

}  // namespace

// The entry generated from an import purchase shows its lines by boxes, as
// the purchase does (boxes, units per box, dollar cost, the cubic total from
// the boxes); its line opened in the merchandise-entry item dialog shows the
// boxes, and saved unchanged keeps them. The entry offers import purchases
// as its origin beside plain ones.
TEST_F(ImportacionCiclo, LaEntradaDeLaCompraGuardaYMuestraSusCajas) {
  const QString conte = QStringLiteral("IMP-2501");
  auto c = Ventana_<frmDocumentosES>(QStringLiteral("02.1.15"));
  ASSERT_TRUE(c);
  Pulsar(*c->Botones, ComandoBarra::Nuevo);
  Digitar(*c, QStringLiteral("CodTercero"), QStringLiteral("860001001E"));
  Digitar(*c, QStringLiteral("Contenedor"), conte);
  Digitar(*c, QStringLiteral("TasaCambio"), QStringLiteral("4000"));
  {
    AlMostrarse<FrmItemsIMP> items([&](FrmItemsIMP& d) {
      Linea(d, QStringLiteral("her001"), {"2", "8.5", "6", "30", "20", "15"});
      Clic(d.cmdBD[ComandoItems::Salir]);
    });
    Clic(c->CmdItems);
    ASSERT_TRUE(items.mostrada()) << Textos().join(" | ").toStdString();
  }
  Pulsar(*c->Botones, ComandoBarra::Guardar);
  ASSERT_FALSE(c->Botones->EsEditado()) << Textos().join(" | ").toStdString();
  const QString compra = c->Botones->IdRS.toString();
  GenerarEntrada(*c, conte);
  ASSERT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  c.reset();
  const QString entrada = Valor("SELECT MAX(IdDocEnt) FROM documentosentrada WHERE DocumentoOrigen = " + Sql(compra));
  const QString lineaSql = "SELECT CONCAT_WS('|', CantCajas * 1e0, UndEmp * 1e0, CostoUS * 1e0, M1 * 1e0, M2 * 1e0, M3 * 1e0, "
                           "Cant * 1e0, IFNULL(PesoKg, '<null>')) FROM itemsentradas WHERE DocRelacionado = " + Sql(entrada);
  const QString generada = Valor(lineaSql);
  ASSERT_TRUE(generada.startsWith("2|6|8.5|30|20|15|")) << generada.toStdString();

  auto r = Ventana_<frmDocumentosES>(QStringLiteral("01.1.13"));
  ASSERT_TRUE(r);
  Buscar(*r->Botones, QStringLiteral("Documento"), entrada);
  ASSERT_EQ(r->Botones->IdRS.toString(), entrada);
  // The lines grid: the boxes, the units per box and the dollar cost, not zeros.
  const auto rejilla = [&] {
    return QStringList{Celda(*r, QStringLiteral("Cajas")), Celda(*r, QStringLiteral("Und x Caja")), Celda(*r, QStringLiteral("Costo US"))}
        .join(u'|');
  };
  EXPECT_EQ(rejilla(), "2.00|6.00|8.50");

  // The line opened in the item dialog shows its boxes and its cubic total
  // (2 boxes of 30 x 20 x 15); saved unchanged it keeps them.
  Pulsar(*r->Botones, ComandoBarra::Editar);
  ASSERT_TRUE(r->Botones->EsEditado()) << Textos().join(" | ").toStdString();
  QString cajas, cubicaje;
  {
    AlMostrarse<DialogoItems> items([&](DialogoItems& dialogo) {
      auto* d = qobject_cast<FrmItemsIMP*>(&dialogo);
      if (!d || QString::fromLatin1(dialogo.metaObject()->className()) != QLatin1String("FrmItemsMI")) {
        ADD_FAILURE() << "the entry opened " << dialogo.metaObject()->className();
        dialogo.reject();
        return;
      }
      cajas = d->txtCampo[1]->text();
      cubicaje = d->txtCampo[8]->text();
      Clic(d->cmdBD[ComandoItems::Editar]);
      Clic(d->cmdBD[ComandoItems::Guardar]);
      Clic(d->cmdBD[ComandoItems::Salir]);
    });
    Clic(r->CmdItems);
    ASSERT_TRUE(items.mostrada()) << Textos().join(" | ").toStdString();
  }
  EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  EXPECT_EQ(NumeroExacto(cajas).value_or(zbt::vb::Decimal()).toDouble(), 2) << cajas.toStdString();
  EXPECT_EQ(NumeroExacto(cubicaje).value_or(zbt::vb::Decimal()).toDouble(), 18000) << cubicaje.toStdString();
  EXPECT_EQ(Valor(lineaSql), generada) << "the boxes kept";
  EXPECT_EQ(rejilla(), "2.00|6.00|8.50") << "and shown";
  Pulsar(*r->Botones, ComandoBarra::Cancelar);

  // A new entry takes the import purchase as its origin from the list F11 opens.
  r->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(r.get(), zbt::test::kEsperaMs));
  Pulsar(*r->Botones, ComandoBarra::Nuevo);
  ASSERT_TRUE(r->Botones->EsNuevo()) << Textos().join(" | ").toStdString();
  Digitar(*r, QStringLiteral("CodTercero"), QStringLiteral("860001001E"));
  Clic(Caja(CampoDe(*r, QStringLiteral("DocumentoOrigen"))));
  {
    auto lista = zbt::test::EnLista([&](OrigenFilas& w, QTableView& grilla) {
      for (qint64 f = 0; w.datOrigen && f < w.datOrigen->recordCount(); ++f)
        if (w.datOrigen->valueAt(f, 0).toString() == compra) grilla.setCurrentIndex(grilla.model()->index(int(f), 0));
      QTest::keyClick(&grilla, Qt::Key_Return);
    });
    const bool enLaCaja = Foco() == Caja(CampoDe(*r, QStringLiteral("DocumentoOrigen")));
    Tecla(Qt::Key_F11);
    ASSERT_TRUE(lista.vista().mostrada);
    QStringList primeras;
    for (const QStringList& f : lista.vista().filas) primeras << f.value(0);
    EXPECT_EQ(CampoDe(*r, QStringLiteral("DocumentoOrigen")).Texto().toString(), compra)
        << "the import purchase is offered; F11 " << (enLaCaja ? "in" : "outside") << " the field's box, the list \""
        << lista.vista().titulo.toStdString() << "\" showed " << primeras.join(",").toStdString() << "; "
        << Textos().join(" | ").toStdString();
  }
  Pulsar(*r->Botones, ComandoBarra::Cancelar);
  SinIngles();
}
