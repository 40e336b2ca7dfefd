// The official books as a person prints them, offscreen on a scratch company
// with vouchers in the open month: each book asks the print options of its
// own report family and goes to the preview even when the options chose the
// printer; cancelling the options changes nothing and Esc still closes.
#include <QDir>
#include <QRegularExpression>
#include <optional>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "PruebaContable.h"
#include "ZbtReportes/control/ZbtPrinterCOM.h"
#include "ZbtReportes/modelo/cReporte.h"
#include "ZerbatSQL/accounting/frmLibros.h"
#include "ZerbatSQL/controls/ZbtButton.h"
#include "ZerbatSQL/reports/DlgImpresora.h"
#include "ZerbatSQL/reports/PaginaImpresora.h"
#include "ZerbatSQL/reports/RegistroReportes.h"
#include "ZbtReportes/vista/frmPrinter.h"
#include "ZbtReportes/vista/frmVistaPrev.h"
#include "tests/ZerbatSQL/reports/Apoyo.h"
#include "tests/support/PalabrasPdf.h"
#include "tests/support/TextosCortados.h"
#include "tests/support/VentanaModal.h"

namespace {

using zbt::ui::Answer;

class LibrosOficiales : public zbt::test::PruebaContable {
 protected:
  void SetUp() override {
    PruebaContable::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Preparar({"INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Fecha, Mes, Sucursal, Ok) VALUES "
              "('A-1', 'NC', '1', '2024-02-05', '2402', 1, -1), ('A-2', 'NC', '2', '2024-03-06', '2403', 1, -1)",
              "INSERT INTO diario (Asiento, CodTransaccion, Orden, Cuenta, Debito, Credito, Concepto) VALUES "
              "('A-1-1', 'A-1', 1, '110505', 1000, 0, 'Aporte'), ('A-1-2', 'A-1', 2, '310505', 0, 1000, 'Aporte'), "
              "('A-2-1', 'A-2', 1, '130505', 500, 0, 'Venta ''C;1'''), ('A-2-2', 'A-2', 2, '413536', 0, 500, 'Venta')"});
    PrepararInformes();
    ventana_ = std::make_unique<frmLibros>();
    ContextoVentana contexto = ContextoDeSesion();
    contexto.anfitrion = &host_;
    ventana_->RecibirContexto(contexto);
    ventana_->show();
  }
  void TearDown() override {
    ventana_.reset();
    QList<QPointer<QWidget>> previas;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (QString(w->metaObject()->className()).endsWith("frmVistaPrev")) previas << w;
    for (const auto& w : previas) delete w.data();
    FijarImpresoraActual({});
    PruebaContable::TearDown();
  }

  // The print options answered with one of their buttons; the families they listed kept.
  void Responder(int boton) {
    eleccion_ = std::make_unique<zbt::test::AlMostrarse<DlgImpresora>>([this, boton](DlgImpresora& d) {
      base_ = d.NombreBase;
      QTest::mouseClick(boton < 0 ? static_cast<QWidget*>(d.CmdCancelar) : d.cmdAceptar[boton], Qt::LeftButton);
    });
  }
  int Previas() const {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (QString(w->metaObject()->className()).endsWith("frmVistaPrev") && w->isVisible()) ++n;
    return n;
  }

  zbt::test::AnfitrionPrueba host_;
  std::unique_ptr<frmLibros> ventana_;
  std::unique_ptr<zbt::test::AlMostrarse<DlgImpresora>> eleccion_;
  QString base_;
};

TEST_F(LibrosOficiales, CadaLibroPideSusOpcionesYVaALaVistaPrevia) {
  EXPECT_EQ(ventana_->ListLibros()->currentRow(), 0);
  EXPECT_EQ(ventana_->Lbl1(1)->text(), "Imprimir Libro Diario");
  EXPECT_EQ(ventana_->lblInfo(0)->text(), "Mes Abierto: 2403");
  EXPECT_EQ(ventana_->lblInfo(1)->text(), "Fecha de Sesion: 15/03/2024");
  const struct {
    const char* nombre;
    const char* base;
  } libros[] = {{"Libro Diario", "06GenerarLibroDiario"},
                {"Libro Mayor y Balance", "06GenerarLibroMayorBalance"},
                {"Libro Inventario y Balance", "06GenerarLibroInventarioBalance"}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(libros[i].nombre);
    ventana_->ListLibros()->setCurrentRow(i);
    EXPECT_EQ(ventana_->Lbl1(1)->text(), QString("Imprimir ") + libros[i].nombre);
    Responder(1);  // the printer chosen: the book still goes to the preview
    QTest::mouseClick(ventana_->Cmd1(1), Qt::LeftButton);
    EXPECT_TRUE(eleccion_->mostrada());
    EXPECT_EQ(base_, libros[i].base);
    ASSERT_TRUE(host_.control.ReporteActual());
    EXPECT_EQ(host_.control.ReporteActual()->Titulo, libros[i].nombre);
    EXPECT_EQ(Previas(), i + 1);
    EXPECT_TRUE(QDir(carpeta_.filePath("PDF")).entryList({"*.pdf"}, QDir::Files).isEmpty());
    EXPECT_TRUE(ventana_->SalirCancela());
  }
  EXPECT_TRUE(dialogos().prompts().isEmpty()) << Textos().join(" | ").toStdString();
}

TEST_F(LibrosOficiales, CancelarLasOpcionesNoCambiaNadaYEscCierra) {
  Responder(-1);
  QTest::mouseClick(ventana_->Lbl1(1), Qt::LeftButton);  // the label does what its button does
  EXPECT_TRUE(eleccion_->mostrada());
  EXPECT_EQ(Previas(), 0);
  EXPECT_TRUE(ventana_->SalirCancela());
  dialogos().answer(Answer::No, "¿Esta seguro que desea volver al Munu Principal?");
  QTest::keyClick(ventana_.get(), Qt::Key_Escape);
  EXPECT_TRUE(ventana_->isVisible());
  dialogos().answer(Answer::Yes, "¿Esta seguro que desea volver al Munu Principal?");
  QTest::keyClick(ventana_.get(), Qt::Key_Escape);
  EXPECT_FALSE(ventana_->isVisible());
  EXPECT_FALSE(dialogos().pending());
}

// The session's lines show the company's database whatever the length of
// its name (the test fixture's own names change length from run to run):
// every length from 1 to 80 characters, at the window's design size and
// wider, each line whole by the check the launcher's walk runs, the name in
// the smaller type only when the large one cannot hold it.
TEST_F(LibrosOficiales, LasLineasDeSesionMuestranEnteroUnNombreDeCualquierLargo) {
  const QString base = Programa().NombreBaseDatos, anio = Programa().AnioSesion;
  Programa().AnioSesion = QStringLiteral("2026");
  const QSize diseño = ventana_->size();
  int reducidas = 0;
  for (const QSize tamaño : {diseño, QSize(1600, 900)}) {
    ventana_->resize(tamaño);
    for (const char* patron : {"zt_prg_7940_0_99057_", "empresa_de_demostracion_", "mwmw"})
      for (const QString& nombre : zbt::test::TextosDeCadaLargo(QString::fromLatin1(patron))) {
        SCOPED_TRACE(QStringLiteral("%1 characters, %2 px wide").arg(nombre.size()).arg(tamaño.width()).toStdString());
        Programa().NombreBaseDatos = nombre;
        ventana_->RecibirContexto(ContextoDeSesion());
        EXPECT_EQ(ventana_->lblInfo(2)->text(), "Base de Datos: " + nombre + "2026");
        EXPECT_EQ(zbt::test::TextosCortados(*ventana_), QStringList());
        reducidas += ventana_->lblInfo(2)->font().pointSizeF() < 24;
      }
  }
  EXPECT_GT(reducidas, 0) << "the longest names take a smaller type";
  EXPECT_EQ(ventana_->lblInfo(0)->font().pointSizeF(), 24) << "a line that fits keeps the large type";
  Programa().NombreBaseDatos = base;
  Programa().AnioSesion = anio;
}

// The books printed as the accountant prints them: the book clicked in the
// list, "Imprimir", the printer of the print options, then the preview's
// print command for every page, onto the PDF printer. The month holds, besides
// the vouchers of the fixture, forty vouchers with the system's markers in
// their concepts (enough for several pages), a voucher saved as "TRANSACCION
// TEMPORAL" (Ok 0, debit 1,000 against credit 900), a cancelled one, an
// opening voucher of the year that no check has marked Ok, and the month's
// last voucher of a single line carrying both sides.
class LibrosImpresos : public LibrosOficiales {
 protected:
  void SetUp() override {
    LibrosOficiales::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    QStringList vouchers, lineas;
    for (int v = 10; v < 50; ++v) {
      const QString id = QStringLiteral("B-%1").arg(v), valor = QStringLiteral("%1.25").arg(v * 1000);
      vouchers << QStringLiteral("('%1', 'NC', '%2', '2024-03-%3', '2403', 1, -1, 0)").arg(id).arg(v).arg(v % 28 + 1, 2, 10, QChar('0'));
      lineas << QStringLiteral("('%1-1', '%1', 1, '130505', %2, 0, 'Cobro {X} ; -- ''%2''')").arg(id, valor)
             << QStringLiteral("('%1-2', '%1', 2, '413536', 0, %2, 'Cobro [X]')").arg(id, valor);
    }
    vouchers << "('T-4', 'NC', '4', '2024-03-10', '2403', 1, 0, 0)" << "('X-5', 'NC', '5', '2024-03-11', '2403', 1, -1, -1)"
             << "('I-1', 'IN', '1', '2024-01-01', '2400', 1, 0, 0)" << "('Z-1', 'NC', '99', '2024-03-31', '2403', 1, -1, 0)";
    lineas << "('T-4-1', 'T-4', 1, '110505', 1000, 0, 'Descuadre')" << "('T-4-2', 'T-4', 2, '310505', 0, 900, 'Descuadre')"
           << "('X-5-1', 'X-5', 1, '110505', 700, 0, 'Anulado')" << "('X-5-2', 'X-5', 2, '310505', 0, 700, 'Anulado')"
           << "('I-1-1', 'I-1', 1, '110505', 5000, 0, 'Apertura')" << "('I-1-2', 'I-1', 2, '310505', 0, 5000, 'Apertura')"
           << "('Z-1-1', 'Z-1', 1, '110505', 250, 250, 'Cruce')";
    Preparar({"INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Fecha, Mes, Sucursal, Ok, Anulado) VALUES " +
                  vouchers.join(", "),
              "INSERT INTO diario (Asiento, CodTransaccion, Orden, Cuenta, Debito, Credito, Concepto) VALUES " + lineas.join(", ")});
  }

  // The words of the book at that row of the list, printed whole to a PDF.
  QList<zbt::test::PalabraPdf> Imprimir(int fila) {
    QListWidget* lista = ventana_->ListLibros();
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(lista->item(fila)).center());
    Responder(1);
    QTest::mouseClick(ventana_->Cmd1(1), Qt::LeftButton);
    zbt::report::frmVistaPrev* vista = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* v = qobject_cast<zbt::report::frmVistaPrev*>(w); v && v->isVisible()) vista = v;
    if (!vista || !vista->ImpresoraVP) {
      ADD_FAILURE() << "no preview";
      return {};
    }
    zbt::test::AlMostrarse<zbt::report::frmPrinter> paginas(
        [](zbt::report::frmPrinter& d) { QTest::mouseClick(d.cmdImprimir(), Qt::LeftButton); });
    auto* impresora = dynamic_cast<zbt::printing::QtPrinter*>(vista->ImpresoraVP.get());
    QTest::mouseClick(vista->btnPreview(), Qt::LeftButton);
    EXPECT_TRUE(paginas.mostrada());
    if (!impresora || !QFile::exists(impresora->lastOutputFile())) {
      ADD_FAILURE() << "no PDF";
      return {};
    }
    return zbt::test::PalabrasPdf(impresora->lastOutputFile(), carpeta_.filePath(QStringLiteral("libro.html")));
  }

  // An amount as printed ("1,180,762.00") in cents; nothing for another word.
  static std::optional<qint64> Centavos(QString texto) {
    static const QRegularExpression monto(QStringLiteral("^-?[0-9]{1,3}(,[0-9]{3})*\\.[0-9]{2}$"));
    if (!monto.match(texto).hasMatch()) return std::nullopt;
    return texto.remove(u',').remove(u'.').toLongLong();
  }
  // The amounts of each column (the caption word whose middle is nearest),
  // summed over the rows listed and over the totals' row.
  struct Columnas {
    QMap<QString, qint64> listadas, totales;
  };
  static Columnas Sumas(const QList<zbt::test::PalabraPdf>& palabras, const QStringList& titulos) {
    QMap<QString, double> medio;
    double yTotales = -1;
    int paginaTotales = 0;
    for (const auto& p : palabras) {
      if (p.pagina == 1 && titulos.contains(p.texto) && !medio.contains(p.texto)) medio[p.texto] = (p.x + p.x2) / 2;
      if (p.texto == QLatin1String("Totales")) yTotales = p.y, paginaTotales = p.pagina;
    }
    Columnas c;
    for (const auto& p : palabras) {
      const auto centavos = Centavos(p.texto);
      if (!centavos || medio.isEmpty()) continue;
      const double centro = (p.x + p.x2) / 2;
      QString columna = medio.firstKey();
      for (auto it = medio.cbegin(); it != medio.cend(); ++it)
        if (std::abs(it.value() - centro) < std::abs(medio[columna] - centro)) columna = it.key();
      const bool total = p.pagina == paginaTotales && std::abs(p.y - yTotales) < 2;
      (total ? c.totales : c.listadas)[columna] += *centavos;
    }
    return c;
  }
  // A sum over journal lines, in cents, by the test's own SQL.
  qint64 Suma(const QString& expresion, const QString& donde) {
    return Valor(QStringLiteral("SELECT ROUND(SUM(%1) * 100) FROM transacciones t JOIN diario d ON d.CodTransaccion = "
                                "t.IdTransaccion WHERE %2")
                     .arg(expresion, donde))
        .toLongLong();
  }
};

// The journal lists what the company's balances hold: the temporary voucher
// and the cancelled one are left out, the single-line voucher that closes the
// month is in; it ends with its debit and credit totals, equal to each other
// and to the lines it lists; and on every page after the first the header's
// title stands above the column titles, not across them.
TEST_F(LibrosImpresos, ElDiarioDejaFueraLoTemporalYCierraConSusTotales) {
  const auto palabras = Imprimir(0);
  ASSERT_FALSE(palabras.isEmpty());
  QStringList textos;
  int paginas = 0;
  for (const auto& p : palabras) textos << p.texto, paginas = std::max(paginas, p.pagina);
  EXPECT_FALSE(textos.contains("Descuadre")) << "the temporary voucher is printed";
  EXPECT_FALSE(textos.contains("Anulado"));
  EXPECT_TRUE(textos.contains("Cruce"));
  EXPECT_EQ(textos.count("'10000.25'"), 1) << "a concept's markers print as typed";

  const Columnas c = Sumas(palabras, {"Debito", "Credito"});
  const QString mes = QStringLiteral("t.Mes = '2403' AND t.Anulado = 0 AND t.Ok <> 0");
  EXPECT_EQ(c.listadas.value("Debito"), Suma("d.Debito", mes));
  EXPECT_EQ(c.listadas.value("Credito"), Suma("d.Credito", mes));
  EXPECT_EQ(c.totales.value("Debito"), c.listadas.value("Debito")) << "the totals are what the book lists";
  EXPECT_EQ(c.totales.value("Credito"), c.listadas.value("Credito"));
  EXPECT_EQ(c.totales.value("Debito"), c.totales.value("Credito")) << "the book balances";

  ASSERT_GE(paginas, 3);
  for (int pagina = 2; pagina <= paginas; ++pagina) {
    SCOPED_TRACE(pagina);
    double bajoTitulo = -1, altoTitulos = 1e9;
    for (const auto& p : palabras) {
      if (p.pagina != pagina) continue;
      // The header's title is the first "Diario" of the page (the footer repeats it).
      if (p.texto == QLatin1String("Diario") && bajoTitulo < 0) bajoTitulo = p.y2;
      if (p.texto == QLatin1String("Cuenta")) altoTitulos = std::min(altoTitulos, p.y);
    }
    ASSERT_GT(bajoTitulo, 0);
    EXPECT_LE(bajoTitulo, altoTitulos) << "the title lies across the column titles";
  }
}

// The ledger and the inventory book leave the temporary voucher out of every
// account and count the opening voucher, as the balances do, and print their
// debit and credit totals: the sums of the columns they list.
TEST_F(LibrosImpresos, ElMayorYElInventarioSumanLoQueCuentaEnLosSaldos) {
  const QString cuentan = QStringLiteral("t.Anulado = 0 AND (t.Ok <> 0 OR t.TipoComprobante = 'IN') AND t.Mes <= '2403'");
  // Each account's balance on its side, as the inventory book puts it.
  const QString saldos = QStringLiteral("SELECT ROUND(SUM(GREATEST(%1 s, 0)) * 100) FROM (SELECT SUM(d.Debito - d.Credito) s "
                                        "FROM transacciones t JOIN diario d ON d.CodTransaccion = t.IdTransaccion WHERE %2 "
                                        "GROUP BY d.Cuenta) x");
  const struct {
    int fila;
    QStringList titulos;
    QString debito, credito;
    qint64 sumaDebito, sumaCredito;
  } libros[] = {
      {1, {"anterior", "Debitos", "Creditos", "final"}, "Debitos", "Creditos",
       Suma("d.Debito", cuentan + " AND t.Mes = '2403'"), Suma("d.Credito", cuentan + " AND t.Mes = '2403'")},
      {2, {"debito", "credito"}, "debito", "credito", Valor(saldos.arg("", cuentan)).toLongLong(),
       Valor(saldos.arg("-", cuentan)).toLongLong()},
  };
  for (const auto& libro : libros) {
    SCOPED_TRACE(libro.fila);
    EXPECT_EQ(libro.sumaDebito, libro.sumaCredito) << "what counts balances";
    const Columnas c = Sumas(Imprimir(libro.fila), libro.titulos);
    EXPECT_EQ(c.listadas.value(libro.debito), libro.sumaDebito);
    EXPECT_EQ(c.listadas.value(libro.credito), libro.sumaCredito);
    EXPECT_EQ(c.totales.value(libro.debito), libro.sumaDebito);
    EXPECT_EQ(c.totales.value(libro.credito), libro.sumaCredito);
  }
}

}  // namespace
