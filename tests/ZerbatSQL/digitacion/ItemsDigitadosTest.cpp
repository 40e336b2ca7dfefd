// The item dialogs and the windows around them typed into as a person does
// it: keys to whatever has the focus, clicks on the real buttons, and the
// lines read back with the test's own SQL. The cases are what a person met
// and the tests had never tried: a code typed before "Nuevo", Tab through a
// purchase line, a price whose authorisation is cancelled, the look-up key a
// header field announces, and Escape on the counter window and the print
// options.
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>

#include "Esperar.h"
#include "Digitacion.h"
#include "VentanaModal.h"
#include "ZerbatSQL/controls/ZbtButton.h"
#include "ZerbatSQL/counter/frmVentaEL.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/items/ComandosItems.h"
#include "ZerbatSQL/items/FrmItemsCT.h"
#include "ZerbatSQL/items/FrmItemsDE.h"
#include "ZerbatSQL/items/FrmItemsFVC.h"
#include "ZerbatSQL/items/FrmItemsTS.h"
#include "ZerbatSQL/items/NumerosItems.h"
#include "ZerbatSQL/listas/ElegirDeLista.h"
#include "ZerbatSQL/login/dlgAutorizar.h"
#include "ZerbatSQL/reports/DlgImpresora.h"
#include "ZerbatSQL/sesion/ParametrosGenerales.h"
#include "ZerbatSQL/sesion/ParametrosSesion.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "platform/ui/StatusBar.h"

using zbt::test::Digitacion;
using namespace zbt::test;
using zbt::ui::Answer;

namespace {

class ItemsDigitados : public DigitacionConParametros {
 protected:
  QString etiqueta() const override { return QStringLiteral("dgi"); }

  static bool PareceBloqueada(const QLineEdit* caja) {
    return caja->isReadOnly() && caja->palette().color(QPalette::Base) == caja->palette().color(QPalette::Window);
  }

  // The window a modal one leaves, in front again as the window manager
  // gives it back (the offscreen platform gives it back to none).
  static void DeVuelta(QWidget& w) {
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, zbt::test::kEsperaMs));
  }

  // A purchase invoice of its own, the last one, from which nothing derives.
  void CompraPropia() {
    for (const char* sql : {"CREATE TEMPORARY TABLE fc SELECT * FROM documentosentrada WHERE TipoDocumento = 'FC' LIMIT 1",
                            "UPDATE fc SET IdDocEnt = '019000000099', NumeroDoc = '1-99', Aprobado = 0",
                            "INSERT INTO documentosentrada SELECT * FROM fc"})
      sql_->exec(QString::fromLatin1(sql));
  }
};

// Keys typed into the code box while the dialog browses go nowhere, and the
// box looks locked; Enter starts a line; leaving the empty box keeps the
// cursor there without a list; "Guardar" with no product is refused, told,
// and nothing is written. Tab walks the line's boxes in screen order.
TEST_F(ItemsDigitados, ElTiqueteNoPierdeLoDigitadoNiGuardaLineasSinProducto) {
  std::string antes;
  EnItems<FrmItemsCT>("03.1.15", [&](FrmItemsCT& d) {
    antes = Lineas("itemssalidas", "CodProducto, Cant + 0");
    Clic(d.txtCodigo);
    ASSERT_EQ(Foco(), d.txtCodigo);
    const QString mostrado = d.txtCodigo->text();
    EXPECT_TRUE(PareceBloqueada(d.txtCodigo));
    Escribir("ele001");
    EXPECT_EQ(d.txtCodigo->text(), mostrado) << "a locked box takes no keys";
    EXPECT_EQ(Foco(), d.txtCodigo);
    EXPECT_FALSE(d.ItemNuevo);

    Tecla(Qt::Key_Return);
    ASSERT_TRUE(d.ItemNuevo);
    EXPECT_EQ(d.txtCodigo->text(), "");
    EXPECT_FALSE(d.txtCodigo->isReadOnly());
    EXPECT_FALSE(PareceBloqueada(d.txtCodigo));

    Tecla(Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(Foco(), d.txtCodigo) << "an empty code box keeps the cursor";

    dialogos().answer(Answer::Ok, DialogoItemsComun::kSinProducto);
    Clic(d.cmdBD[7]);
    EXPECT_TRUE(d.ItemNuevo) << "the line stays to be finished";
    EXPECT_EQ(Foco(), d.txtCodigo);

    Escribir("ele001");
    Tecla(Qt::Key_Return);
    EXPECT_EQ(d.txtCodigo->text(), "ELE001");
    EXPECT_EQ(Foco(), Caja(*d.Campos[2]));
    Tecla(Qt::Key_Tab);
    EXPECT_EQ(Foco(), Caja(*d.Campos[3]));
    Tecla(Qt::Key_Tab);
    EXPECT_EQ(Foco(), Caja(*d.Campos[4]));
    Tecla(Qt::Key_Escape);
    EXPECT_FALSE(d.ItemNuevo);
  });
  EXPECT_EQ(Lineas("itemssalidas", "CodProducto, Cant + 0"), antes);
  SinIngles();
}

// A ticket line's unit price typed with twenty digits, 8000 typed after the
// caret into "6,900.00" (the price shown), and a quantity of twelve digits
// (an amount, but more than its column keeps): each refused by the field's
// caption, the line left in hand, nothing written; never priced as 0, stored
// as the list price or as 69,800,000, nor cut by the server.
TEST_F(ItemsDigitados, UnPrecioQueNoCabeODigitosFueraDeLugarSeRechazan) {
  std::string antes;
  EnItems<FrmItemsCT>("03.1.15", [&](FrmItemsCT& d) {
    antes = Lineas("itemssalidas", "CodProducto, Cant + 0, ValorUnit + 0");
    ASSERT_TRUE(LineaNueva(d, "ele001"));
    Escribir("1");
    auto* precio = qobject_cast<QLineEdit*>(Caja(*d.Campos[3]));
    ASSERT_TRUE(precio);
    Clic(precio);
    Escribir("12345678901234567890");
    dialogos().answer(Answer::Ok, QStringLiteral("El valor << 12345678901234567890 >> del campo [Valor Unit.] pasa del máximo"));
    Clic(d.cmdBD[ComandoItems::Guardar]);
    EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
    EXPECT_TRUE(d.ItemNuevo) << "the line stays in hand";

    // The price as the box shows a list price, the caret put after "6,9".
    Clic(precio);
    precio->setText(QStringLiteral("6,900.00"));
    precio->setCursorPosition(3);
    Escribir("8000");
    EXPECT_EQ(precio->text(), "6,98000" "00.00");
    dialogos().answer(Answer::Ok, QStringLiteral("del campo [Valor Unit.] no es un número"));
    Clic(d.cmdBD[ComandoItems::Guardar]);
    EXPECT_FALSE(dialogos().pending()) << precio->text().toStdString() << " | " << Textos().join(" | ").toStdString();
    EXPECT_TRUE(d.ItemNuevo);

    const auto teclear = [&](QWidget* caja, const char* texto) {
      Clic(caja);
      Tecla(Qt::Key_End);
      Tecla(Qt::Key_Home, Qt::ShiftModifier);
      Escribir(QString::fromLatin1(texto));
    };
    teclear(precio, "7900");
    teclear(Caja(*d.Campos[2]), "123456789012");
    dialogos().answer(Answer::Ok, QStringLiteral("El valor << 123456789012 >> del campo [Cantidad] no cabe: admite como máximo 11 "
                                                 "cifras enteras.\r\nLa línea no se guardó."));
    Clic(d.cmdBD[ComandoItems::Guardar]);
    EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
    EXPECT_TRUE(d.ItemNuevo);
    Tecla(Qt::Key_Escape);
  });
  EXPECT_EQ(Lineas("itemssalidas", "CodProducto, Cant + 0, ValorUnit + 0"), antes) << "nothing written";
  SinIngles();
}

// The quotations window's item dialog ("Insertar Items de Salidas"), its
// new line's price box offered the list price "6,900.00": 8000 typed after
// the caret put behind "6,9", a price of twenty digits, a quantity of
// twelve and a price or a quantity with a fifth decimal (more than their
// columns keep), each refused by the box's caption, the line in hand with
// what was typed; never stored as the list price, as 69,800,000, cut or
// rounded. A line that reads and fits is stored as typed.
TEST_F(ItemsDigitados, LaCotizacionRechazaUnPrecioIlegibleOQueNoCabe) {
  std::string antes;
  // The first quotation, not approved.
  EnItems<FrmItemsTS>(
      "03.1.05",
      [&](FrmItemsTS& d) {
        antes = Lineas("itemssalidas", "CodProducto, Cant + 0, ValorUnit + 0");
        Clic(d.cmdBD[ComandoItems::Nuevo]);
        Escribir("pin002");
        Tecla(Qt::Key_Return);
        Clic(d.txtCampo[1]);
        Escribir("1");
        QLineEdit* precio = d.txtCampo[2];
        Clic(precio);
        ASSERT_EQ(precio->text(), "6,900.00") << "the list price offered";
        Tecla(Qt::Key_Home);
        for (int i = 0; i < 3; ++i) Tecla(Qt::Key_Right);
        Escribir("8000");
        ASSERT_EQ(precio->text(), "6,98000" "00.00");
        // Each case types into its box (the others keep what they hold).
        const struct {
          const char* aviso;
          int caja;
          const char* tecleado;
        } rechazos[] = {
            {"El valor << 6,9800000.00 >> del campo [Vr. Unit] no es un número.", 2, nullptr},
            {"El valor << 12345678901234567890 >> del campo [Vr. Unit] pasa del máximo que admite: 922,337,203,685,477.5807 con 4 "
             "decimales.",
             2, "12345678901234567890"},
            {"El valor << 6950.12345 >> del campo [Vr. Unit] no cabe: admite como máximo 4 decimales.\r\nLa línea no se guardó.", 2,
             "6950.12345"},
            {"El valor << 123456789012 >> del campo [Cant.] no cabe: admite como máximo 11 cifras enteras.\r\nLa línea no se "
             "guardó.",
             1, "123456789012"},
            {"El valor << 1.23456 >> del campo [Cant.] no cabe: admite como máximo 4 decimales.\r\nLa línea no se guardó.", 1,
             "1.23456"},
        };
        const auto teclear = [&](QLineEdit* caja, const QString& texto) {
          Clic(caja);
          caja->selectAll();
          Escribir(texto);
        };
        for (const auto& r : rechazos) {
          if (r.caja == 1) teclear(precio, QStringLiteral("6950"));
          if (r.tecleado) teclear(d.txtCampo[r.caja], QString::fromLatin1(r.tecleado));
          const QString tecleado = d.txtCampo[r.caja]->text();
          dialogos().answer(Answer::Ok, QString::fromUtf8(r.aviso));
          Clic(d.cmdBD[ComandoItems::Guardar]);
          EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
          EXPECT_TRUE(d.ItemNuevo) << "the line stays in hand";
          EXPECT_EQ(d.txtCampo[r.caja]->text(), tecleado) << "what was typed stays";
          EXPECT_EQ(Foco(), d.txtCampo[r.caja]) << "the box refused takes the cursor";
          EXPECT_EQ(Lineas("itemssalidas", "CodProducto, Cant + 0, ValorUnit + 0"), antes) << "nothing written";
        }
        teclear(d.txtCampo[1], QStringLiteral("1"));
        teclear(precio, QStringLiteral("6950"));
        Clic(d.cmdBD[ComandoItems::Guardar]);
        EXPECT_FALSE(d.ItemNuevo) << Textos().join(" | ").toStdString();
      },
      ComandoBarra::Primero);
  EXPECT_EQ(Lineas("itemssalidas", "CodProducto, Cant + 0, ValorUnit + 0"), antes + " PIN002:1.0000:6950.0000") << "stored as typed";
  SinIngles();
}

// A new purchase line walked with Tab through every box a user fills, in
// screen order: the cost and the discount typed land in the line written.
TEST_F(ItemsDigitados, TabRecorreLaLineaDeCompraYSuCostoSeGuarda) {
  CompraPropia();
  std::string antes;
  EnItems<FrmItemsDE>("02.1.05", [&](FrmItemsDE& d) {
    antes = Lineas("itemsentradas", "CodProducto, Cant + 0, ValorUnit + 0, DtoDir + 0");
    Clic(d.cmdBD[4]);
    ASSERT_TRUE(d.EnNuevo);
    EXPECT_EQ(Foco(), d.txtCodigo);
    Escribir("her002");
    Tecla(Qt::Key_Return);
    ASSERT_EQ(Foco(), Caja(*d.Campos()[2])) << "Enter on a product found goes to the quantity";
    const QStringList orden{"Cant", "ValorUnit", "DtoDir"};
    const QStringList tecleo{"3", "6400.5", "0.05"};
    for (int k = 0; k < orden.size(); ++k) {
      Campo& c = *d.Campos()[size_t(k + 2)];
      ASSERT_EQ(Foco(), Caja(c)) << "Tab reaches " << orden[k].toStdString();
      EXPECT_EQ(c.NombreCampo.toUpper(), orden[k].toUpper());
      EXPECT_FALSE(static_cast<QLineEdit*>(Caja(c))->isReadOnly()) << orden[k].toStdString() << " takes keys on a new line";
      static_cast<QLineEdit*>(Caja(c))->selectAll();
      Escribir(tecleo[k]);
      Tecla(Qt::Key_Tab);
    }
    // The product's sale prices offered after the line: left as they are.
    AlMostrarse<dlgAutorizar> precios([](dlgAutorizar& a) { Clic(a.cmdCancel); });
    Clic(d.cmdBD[7]);
    EXPECT_FALSE(d.EnNuevo) << Textos().join(" | ").toStdString();
  });
  EXPECT_EQ(antes, "");
  EXPECT_EQ(Lineas("itemsentradas", "CodProducto, Cant + 0, ValorUnit + 0, DtoDir + 0"), "HER002:3.0000:6400.5000:0.0500");
  SinIngles();
}

// A purchase line offers the product's cost as its unit value, never its
// sale price: the average base cost its purchases were weighted into (not
// the valued cost, which holds the tax and the expenses the line adds on
// top), or the catalogue's cost for a product never costed. Reached by the
// code typed or by a name picked from the search list, the value offered is
// the one the buttons write, and the review that follows each line still
// shows the product's sale prices.
TEST_F(ItemsDigitados, LaLineaDeCompraProponeElCostoDelProducto) {
  CompraPropia();
  for (const char* sql : {"UPDATE costos SET CostoBase = 15234.5678, Impuesto = 2894.5679, Gasto = 350, CostoVal = 18479.1357, "
                          "CostoPP = 18479.1357 WHERE CodProducto = 'HER004'",
                          "INSERT INTO productos (IdProd, NomProd, Marca, Categoria, UndComercial, Origen, IVA, CostoNAL, Activo) "
                          "VALUES ('CIN001', 'CINCEL PLANO 1 PULGADA', 'TRUPER', 'HER', 1, 'NAL', 1, 5300.25, -1)",
                          // The cost row the costing makes for a product it never weighted.
                          "INSERT INTO costos (CodProducto) VALUES ('CIN001')",
                          "INSERT INTO preciob (CodProducto, PrecioVenta01, PrecioVenta02) VALUES ('CIN001', 9900, 8900)"})
    ASSERT_TRUE(sql_->exec(QString::fromLatin1(sql)));
  const struct {
    const char* tecleado;  // a code, or words the search list finds
    const char* codigo;
    const char* costo;
    const char* precioVenta;  // the first sale price the review shows
    bool porLista;
  } casos[] = {{"her004", "HER004", "15234.5678", "24900", false}, {"cincel plano", "CIN001", "5300.25", "9900", true}};
  EnItems<FrmItemsDE>("02.1.05", [&](FrmItemsDE& d) {
    for (const auto& c : casos) {
      SCOPED_TRACE(c.tecleado);
      Clic(d.cmdBD[4]);
      ASSERT_TRUE(d.EnNuevo);
      Escribir(QString::fromLatin1(c.tecleado));
      {
        auto lista = ElegirEnLista(0);
        Tecla(Qt::Key_Return);
        ASSERT_EQ(lista.vista().mostrada, c.porLista);
        if (c.porLista) {
          DeVuelta(d);
          Tecla(Qt::Key_Return);
        }
      }
      ASSERT_EQ(d.txtCodigo->text(), c.codigo);
      ASSERT_EQ(Foco(), Caja(*d.Campos()[2])) << "Enter on a product found goes to the quantity";
      Tecla(Qt::Key_A, Qt::ControlModifier);
      Escribir("2");
      Tecla(Qt::Key_Tab);
      Campo& valor = *d.Campos()[3];
      ASSERT_EQ(Foco(), Caja(valor));
      EXPECT_EQ(valor.NombreCampo, "ValorUnit");
      const auto ofrecido = NumeroTecleado(valor.Texto().toString());
      EXPECT_TRUE(ofrecido && *ofrecido == *NumeroTecleado(QString::fromLatin1(c.costo))) << valor.Texto().toString().toStdString();
      QString revisado;
      AlMostrarse<dlgAutorizar> precios([&](dlgAutorizar& a) {
        if (!a.TxtValor.empty()) revisado = a.TxtValor[0]->text();
        Clic(a.cmdCancel);
      });
      Clic(d.cmdBD[7]);
      EXPECT_TRUE(precios.mostrada()) << "each purchase line reviews the sale prices";
      const auto precio = NumeroTecleado(revisado);
      EXPECT_TRUE(precio && *precio == *NumeroTecleado(QString::fromLatin1(c.precioVenta))) << revisado.toStdString();
      ASSERT_FALSE(d.EnNuevo) << Textos().join(" | ").toStdString();
      DeVuelta(d);
    }
  });
  EXPECT_EQ(Lineas("itemsentradas", "CodProducto, Cant + 0, ValorUnit + 0"), "HER004:2.0000:15234.5678 CIN001:2.0000:5300.2500");
  SinIngles();
}

// A price below cost needs its authorisation: "Cancelar" in that box is a
// refusal, told with its own words, the list price back in the price box,
// and no line written.
TEST_F(ItemsDigitados, CancelarLaAutorizacionDelPrecioNoGuardaLaLinea) {
  // A user below the level that sells under cost, with a discount limit
  // wide enough that the price typed is refused only for being below cost.
  SesionActual().NivelUsuario = 1;
  FijarParametroApp(SesionActual(), QStringLiteral("MaxDesNal"), QStringLiteral("0.9"));
  std::string antes;
  EnItems<FrmItemsCT>("03.1.15", [&](FrmItemsCT& d) {
    antes = Lineas("itemssalidas", "CodProducto, Cant + 0, ValorUnit + 0");
    Clic(d.cmdBD[4]);
    Escribir("her004");
    Tecla(Qt::Key_Return);
    ASSERT_EQ(Foco(), Caja(*d.Campos[2]));
    Tecla(Qt::Key_Tab);
    static_cast<QLineEdit*>(Caja(*d.Campos[3]))->selectAll();
    Escribir("13000");
    bool pedida = false;
    AlMostrarse<dlgAutorizar> autorizador([&](dlgAutorizar& a) {
      pedida = true;
      Clic(a.cmdCancel);
    });
    dialogos().answer(Answer::Ok, QString::fromUtf8("Usted no está autorizado para conceder este descuento"));
    Clic(d.cmdBD[7]);
    EXPECT_TRUE(pedida) << "selling below cost asks for the authorisation";
    EXPECT_TRUE(d.ItemNuevo) << "the line stays on screen";
    EXPECT_EQ(d.Campos[3]->Texto().toDouble(), 24900.0) << "the list price back in the price box";
  });
  EXPECT_EQ(Lineas("itemssalidas", "CodProducto, Cant + 0, ValorUnit + 0"), antes);
  SinIngles();
}

// The header's look-up fields announce F11, and F11 opens their list.
TEST_F(ItemsDigitados, F11AbreLaBusquedaQueAnuncianLosCamposDelEncabezado) {
  QStringList estados;
  zbt::ui::setStatusSink([&](const QString& t, int) { estados << t; });
  auto v = AbrirActiva<frmDocumentosES>("03.1.10");
  ASSERT_TRUE(v);
  Pulsar(*v->Botones, ComandoBarra::Nuevo);
  ASSERT_TRUE(v->Botones->EsNuevo());
  Clic(Caja(v->campo(3)));
  EXPECT_TRUE(estados.contains(QStringLiteral("Cliente del documento (F11 busca)"))) << estados.join(" | ").toStdString();
  {
    auto lista = ElegirEnLista(0);
    Tecla(Qt::Key_F11);
    EXPECT_TRUE(lista.vista().mostrada) << "F11 opens the customers' list";
  }
  EXPECT_FALSE(v->campo(3).txtCampo()->text().isEmpty()) << "the customer picked lands in the field";
  zbt::ui::setStatusSink({});
  Pulsar(*v->Botones, ComandoBarra::Cancelar);
}

// Escape on the counter window asks before closing it, whatever has the
// focus (a navigator's button too); "Sí" closes it.
TEST_F(ItemsDigitados, EscapeCierraLaVentaEnLineaTrasPreguntar) {
  Usuario(QStringLiteral("VENDEDOR"));
  QPointer<frmVentaEL> v = AbrirActiva<frmVentaEL>("03.1.40").release();
  ASSERT_TRUE(v);
  const auto botones = v->findChildren<ZbtButton*>();
  ASSERT_FALSE(botones.isEmpty());
  for (QWidget* w : {static_cast<QWidget*>(v->txtCodigo), static_cast<QWidget*>(botones.first())}) {
    w->setFocus();
    ASSERT_EQ(Foco(), w);
    dialogos().answer(Answer::No, QString::fromUtf8("¿Realmente desea cerrar esta Ventana?"));
    Tecla(Qt::Key_Escape);
    ASSERT_TRUE(v && v->isVisible());
    EXPECT_EQ(dialogos().prompts().last().title, "Cerrar") << w->metaObject()->className();
  }
  dialogos().answer(Answer::Yes, QString::fromUtf8("¿Realmente desea cerrar esta Ventana?"));
  Tecla(Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(v) << "Sí closes the window";
}

// In the program's window area, a document window that was in edition and
// left it no longer takes Escape from the windows beside it: the counter
// window still asks before closing.
TEST_F(ItemsDigitados, EscapeDeLaVentaEnLineaTrasEditarOtraVentana) {
  QMdiArea area;
  area.resize(1300, 800);
  area.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&area, zbt::test::kEsperaMs));
  area.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&area, zbt::test::kEsperaMs));
  QPointer<frmDocumentosES> documento = Abrir<frmDocumentosES>("03.1.10", &area).release();
  ASSERT_TRUE(documento);
  Pulsar(*documento->Botones, ComandoBarra::Nuevo);
  ASSERT_TRUE(documento->Botones->EsNuevo()) << Textos().join(" | ").toStdString();
  Pulsar(*documento->Botones, ComandoBarra::Cancelar);
  ASSERT_FALSE(documento->Botones->EsNuevo());
  Usuario(QStringLiteral("VENDEDOR"));
  QPointer<frmVentaEL> venta = Abrir<frmVentaEL>("03.1.40", &area).release();
  ASSERT_TRUE(venta);
  Clic(venta->txtCodigo);
  ASSERT_EQ(Foco(), venta->txtCodigo);
  dialogos().answer(Answer::No, QString::fromUtf8("¿Realmente desea cerrar esta Ventana?"));
  Tecla(Qt::Key_Escape);
  EXPECT_FALSE(dialogos().pending()) << "the counter window asked";
  EXPECT_TRUE(venta && venta->isVisible());
}

// The container-goods search with many words, some of them quoted, whose
// condition runs past the length the view takes: the list shows the lines
// the first words find, and no error is told.
TEST_F(ItemsDigitados, LaBusquedaDeMercanciaDeContenedorConMuchasPalabras) {
  EnItems<FrmItemsFVC>("03.1.27", [&](FrmItemsFVC& d) {
    Clic(d.cmdBD[4]);
    ASSERT_TRUE(d.EnNuevo);
    ASSERT_EQ(Foco(), d.txtCodigo);
    // Cut at 200 characters, the condition would end inside the quoted word.
    const QString palabras = QStringLiteral("llaves llaves llaves llaves o'brien");
    const QString donde = ArmarWhereBusqueda(palabras, QStringLiteral("nombreprod"), QStringLiteral("CONTIENE"));
    ASSERT_EQ(donde.mid(5, 200).count(QLatin1Char('\'')) % 2, 1);
    Escribir(palabras);
    {
      auto lista = ElegirEnLista(0);
      Tecla(Qt::Key_F11);
      ASSERT_TRUE(lista.vista().mostrada) << Textos().join(" | ").toStdString();
      EXPECT_EQ(lista.vista().filas.size(), 1);
      EXPECT_TRUE(lista.vista().sql.contains(QLatin1String("LLAVES"))) << lista.vista().sql.toStdString();
    }
    EXPECT_EQ(d.txtCodigo->text(), "4502-0002");
    EXPECT_FALSE(Textos().join(" | ").contains(QLatin1String("Ocurrio un error"))) << Textos().join(" | ").toStdString();
  });
}

// Escape in the print options does what "Cancelar" does, with the focus on
// one of its buttons too: nothing is printed.
TEST_F(ItemsDigitados, EscapeEnLasOpcionesDeImpresoraCancela) {
  bool vista = false;
  AlMostrarse<DlgImpresora> persona([&](DlgImpresora& d) {
    vista = true;
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d, zbt::test::kEsperaMs));
    for (int i = 0; i < 12 && !qobject_cast<ZbtButton*>(Foco()); ++i) Tecla(Qt::Key_Tab);
    ASSERT_TRUE(qobject_cast<ZbtButton*>(Foco())) << "Tab reaches the buttons";
    Tecla(Qt::Key_Escape);
    if (!d.isVisible()) return;
    ADD_FAILURE() << "Escape left the print options open";
    Clic(d.CmdCancelar);
  });
  // The demo keeps its report variants in the program folder only.
  dialogos().answer(Answer::Ok, QStringLiteral("No se han podido obtener los Reportes de la base de datos"));
  qint32 destino = 1;
  QString rpt, carpeta;
  quint8 tipo = 0;
  bool xls = false, enumerar = false;
  EXPECT_FALSE(DialogoImpresion(zbt::test::ContextoLanzador(ed_), destino, QStringLiteral("03Cotizacion0"), rpt, tipo, carpeta,
                                QString(), xls, enumerar));
  EXPECT_TRUE(vista);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "Escape closed the print options";
}

}  // namespace

