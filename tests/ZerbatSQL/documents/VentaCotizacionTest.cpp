// The sale made from a quotation at the counter, on a scratch company: the
// quantity each line is sold with (exact, with the user's answers), the
// quotation found by the number typed in the counter frame, the keys that
// make a ticket, invoice or exit order, the states of the quotation's marks
// and their repair, the refusals, the serving warehouse, the stock look-up
// and the outside connection; the sale all or nothing (a failing line, the
// connection killed) and one sale per quotation with two workstations.
// Results are read back with the test's own SQL.
#include <gtest/gtest.h>
#include <future>
#include <thread>

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "Esperar.h"
#include "SesionDocumentos.h"
#include "SesionEmpresa.h"
#include "ZerbatSQL/RegistroAreas.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/data/ConexionSecundaria.h"
#include "ZerbatSQL/documents/ControlCredito.h"
#include "ZerbatSQL/documents/VentaCotizacion.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/controls/ZbtButton.h"
#include "ZerbatSQL/login/dlgAutorizar.h"
#include "ZerbatSQL/reports/DlgImpresora.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtApp/LectorDefinicion.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "platform/text/Resources.h"
#include "tests/ZerbatSQL/ContextoLanzador.h"
#include "tests/support/CerrojoPrueba.h"
#include "tests/support/ListaModal.h"
#include "tests/support/TodoONada.h"
#include "tests/support/VentanaModal.h"

#include <atomic>
#include <future>
#include <optional>
#include <thread>

using zbt::ui::Answer;
using zbt::vb::Decimal;

namespace {

Decimal D(const char* t) { return *Decimal::parse(QByteArrayView(t)); }

// One line weighed: the request, the stocks, the answers typed, and what is
// sold (none: skipped) after which prompts.
TEST(CantidadVendida, LaCantidadSeComparaExactaYPreguntaLoQueFalta) {
  const struct {
    const char* nombre;
    const char *pedida, *local, *global;
    bool negativos;
    QStringList respuestas;
    const char* vendida;  // "" skipped
    int preguntas;
    bool globalLeida, sinExistencia;
  } casos[] = {
      {"alcanza el puesto", "5", "5", "0", false, {}, "5", 0, false, false},
      {"alcanza la empresa", "5", "3", "10", false, {}, "5", 0, true, false},
      {"un texto no numerico omite el item", "5", "3", "4", false, {"x"}, "", 1, true, false},
      {"6 se pregunta de nuevo, 4 se vende", "5", "3", "4", false, {"6", "4"}, "4", 2, true, false},
      {"la parte numerica de la respuesta", "5", "3", "4", false, {"2,5 unidades"}, "2", 1, true, false},
      {"el puesto permite negativos: nada se consulta", "5", "3", "0", true, {}, "5", 0, false, false},
      {"sin existencia global", "5", "3", "0", false, {}, "", 0, true, true},
      {"una diezmilesima sobre la existencia es mas", "100000.0001", "100000", "100000", false, {"100000"}, "100000", 1, true,
       false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    QStringList respuestas = c.respuestas;
    int preguntas = 0;
    bool globalLeida = false, sinExistencia = false;
    PesajeLinea p;
    p.Local = D(c.local);
    p.PermiteNegativos = c.negativos;
    p.Global = [&] {
      globalLeida = true;
      return D(c.global);
    };
    p.Preguntar = [&](const Decimal& pedida, const Decimal& global) {
      ++preguntas;
      EXPECT_EQ(pedida, D(c.pedida));
      EXPECT_EQ(global, D(c.global));
      return respuestas.isEmpty() ? QString() : respuestas.takeFirst();
    };
    p.SinExistencia = [&] { sinExistencia = true; };
    const auto vendida = CantidadVendida(D(c.pedida), p);
    EXPECT_EQ(vendida ? vendida->toString() : QString(), QString::fromLatin1(c.vendida));
    EXPECT_EQ(preguntas, c.preguntas);
    EXPECT_EQ(globalLeida, c.globalLeida);
    EXPECT_EQ(sinExistencia, c.sinExistencia);
  }
  const LineaVenta corta = LineaVendida("P1", D("5"), D("3"));
  EXPECT_TRUE(corta.DesSinExis);
  EXPECT_EQ(corta.Faltante, D("2"));
  const LineaVenta servida = LineaVendida("P1", D("3"), D("3"));
  EXPECT_FALSE(servida.DesSinExis);
  EXPECT_TRUE(servida.Faltante.isZero());
}

class VentaCotizacionTest : public zbt::test::SesionEmpresa {
 protected:
  QString etiqueta() const override { return QStringLiteral("vct"); }

  void SetUp() override {
    SesionEmpresa::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Sesion& s = SesionActual();
    zbt::test::SesionDeGerente(s, ed_, 1);
    s.NivelUsuario = 2;
    s.UsuarioActivo = QStringLiteral("CAJA1");
    s.GrupoUsuario = QStringLiteral("Cajeros Norte");
    s.GenerarEn = QStringLiteral("LOCAL");
    const QString mes = s.MesActivo;
    Preparar({"UPDATE usuarios SET Password = PASSWORD('clave') WHERE IdUsuario = 'root'",
              "INSERT INTO usuarios (IdUsuario, Nombre, GrupoUser, Nivel, Caja) VALUES ('CAJA1', 'CAJERA', 'Cajeros Norte', 2, 1)",
              "REPLACE INTO cajas (IdCaja, Puesto, Descripcion) VALUES (1, 0, 'Caja 1')",
              "REPLACE INTO puestos (IdPuesto, Nombre, Sucursal, CentroCostos, PerExNe) VALUES (1, 'BODEGA', 1, 10, 0), "
              "(2, 'NEGATIVOS', 1, 10, -1)",
              "REPLACE INTO tarifas (IdTar, Descripcion, PorIVA) VALUES (1, 'General', 19), (2, 'Exento', 0)",
              "REPLACE INTO productos (IdProd, NomProd, IVA) VALUES ('P1', 'Tornillo ''{X}''', 1), ('P2', 'Tuerca [X]; --', 2), "
              "('P3', 'Sin tarifa', 99)",
              "REPLACE INTO terceros (IdTercero, Nombre) VALUES ('800100200E', 'FERRETERIA ''EL {X}'''), ('CV', 'VARIOS')",
              "REPLACE INTO clientes (IdCliente, Plazo) VALUES ('800100200E', 30), ('CV', 0)",
              QStringLiteral("INSERT INTO existencias (Puesto, Mes, CodProducto, EntPAP, SalPAP) VALUES "
                             "(0, '%1', 'P1', 3, 0), (1, '%1', 'P1', 7, 0), (0, '%1', 'P2', 10, 0), (1, '%1', 'P2', 10, 0)")
                  .arg(mes)});
    RegistrarAreas();
    Programa().Aplicacion = std::make_shared<zbt::app::cAplicacion>();
  }

  // A quotation with its lines (product, quantity, price); the key back.
  QString Cotizacion(const QString& numero, const QString& tercero = "800100200E", const QString& marcas = "NULL, NULL",
                     const QList<std::tuple<QString, QString, QString>>& lineas = {{"P1", "5", "1000.50"},
                                                                                   {"P2", "2", "250"},
                                                                                   {"P3", "1", "99"}}) {
    const QString id = "01-CT" + QString::number(++cotizaciones_);
    Preparar({QStringLiteral("INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, CodTercero, FormaPago, Aprobado, "
                             "Sincronizado, IdDocOS, Vendedor, NumeroRef) VALUES ('%1', 'CT', %2, '%3', 1, -1, %4, '', 'ref ''x''')")
                  .arg(id, Texto(numero), tercero, marcas)});
    int orden = 0;
    for (const auto& [p, cant, valor] : lineas)
      Preparar({QStringLiteral("INSERT INTO itemssalidas (IdSalida, DocRelacionado, Orden, CodProducto, Cant, ValorUnit, DtoDir) "
                               "VALUES ('%1-%2', '%1', %2, '%3', %4, %5, 0.1)")
                    .arg(id)
                    .arg(++orden)
                    .arg(p, cant, valor)});
    return id;
  }
  static QString Texto(const QString& t) { return "'" + QString(t).replace("'", "''") + "'"; }

  std::unique_ptr<frmDocumentosES> Abrir() {
    QString texto = zbt::text::readResourceText(QStringLiteral("FORMS03"), QStringLiteral("P0305"));
    auto f = zbt::app::LeerDefinicionTexto(texto, QStringLiteral("P0305"));
    EXPECT_TRUE(f);
    if (!f) return nullptr;
    Programa().Aplicacion->setFormLoad(f);
    auto* v = qobject_cast<frmDocumentosES*>(CrearVentana(QStringLiteral("frmDocumentosES"), zbt::test::ContextoLanzador(ed_)));
    EXPECT_TRUE(v && !v->Cancelado);
    if (!v) return nullptr;
    v->resize(1200, 800);
    v->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(v, zbt::test::kEsperaMs));
    return std::unique_ptr<frmDocumentosES>(v);
  }
  // The number typed in the counter frame and Enter.
  void Buscar(frmDocumentosES& v, const QString& numero) {
    v.txtNumeroCT->setFocus();
    v.txtNumeroCT->clear();
    QTest::keyClicks(v.txtNumeroCT, numero);
    QTest::keyClick(v.txtNumeroCT, Qt::Key_Return);
  }
  QString Uno(const QString& sql) { return sql_->scalar(sql).value_or(QStringLiteral("<ninguna>")); }
  QStringList Filas(const QString& sql) { return sql_->rows(sql); }
  QString Marcas(const QString& id) {
    return Uno("SELECT CONCAT(IFNULL(Sincronizado, 'null'), '|', IFNULL(IdDocOS, 'null')) FROM documentossalida WHERE IdDocSal = '" +
               id + "'");
  }
  QString Ventas() { return Uno("SELECT COUNT(*) FROM documentossalida WHERE TipoDocumento <> 'CT'"); }
  static std::unique_ptr<zbt::test::AlMostrarse<dlgAutorizar>> Supervisor(bool concede) {
    return std::make_unique<zbt::test::AlMostrarse<dlgAutorizar>>([concede](dlgAutorizar& d) {
      if (!concede) return QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
      d.txtUserName->setText("root");
      d.txtPassword->setText("clave");
      QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    });
  }
  int cotizaciones_ = 0;
};

const QString kImprimir = QStringLiteral("Se ha generado una nueva Factura");

// A number with quotes, braces and "--" finds its quotation; the sale made
// with F11 is an invoice with the quotation's lines (the one without rate
// row left out, the short one marked), and the quotation marked and linked.
TEST_F(VentaCotizacionTest, ElNumeroEscritoYF11HacenLaFactura) {
  const QString numero = QStringLiteral("7'; -- {X}");
  const QString id = Cotizacion(numero);
  Cotizacion("8");
  auto v = Abrir();
  ASSERT_TRUE(v);
  EXPECT_TRUE(v->fraGenerarOS->isVisible()) << "a cashier on quotations with the local outside connection";
  EXPECT_TRUE(SesionActual().SincroAbierta);
  Buscar(*v, "   ");
  EXPECT_EQ(v->Botones->ConjuntoDatos()->recordCount(), 2) << "a blank number does nothing";
  Buscar(*v, "no existe");
  EXPECT_EQ(v->Botones->ConjuntoDatos()->recordCount(), 0);
  Buscar(*v, numero);
  ASSERT_EQ(v->Botones->ConjuntoDatos()->recordCount(), 1);
  EXPECT_EQ(v->Botones->IdRS.toString(), id);
  EXPECT_FALSE(v->KeyPreview) << "the window's keys are off while the box has the focus";

  // P1: 5 asked, 3 here, 10 in the company: sold whole, short here by 2.
  dialogos().answer(Answer::No, kImprimir);
  QTest::keyClick(v->txtNumeroCT, Qt::Key_F11);
  const QString venta = Uno("SELECT IdDocSal FROM documentossalida WHERE DocumentoOrigen = '" + id + "'");
  EXPECT_EQ(Uno("SELECT CONCAT(TipoDocumento, '|', Puesto, '|', CodTercero, '|', NumeroRef, '|', Sincronizado, '|', "
                "NumeroDoc NOT IN ('', '{NUMDOC}')) FROM documentossalida WHERE IdDocSal = '" + venta + "'"),
            "FV|0|800100200E||0|1");
  EXPECT_EQ(Marcas(id), "-1|" + venta);
  EXPECT_EQ(v->Cartera().FormaPagoTomada(), 1) << "the window takes the quotation's payment form";
  EXPECT_EQ(Filas("SELECT CONCAT(CodProducto, '|', Cant * 1e0, '|', ValorUnit * 1e0, '|', DtoDir * 1e0, '|', IVA * 1e0, '|', "
                  "DesSinExis, '|', Faltante * 1e0, '|', IdSalida = CONCAT(DocRelacionado, '-', Orden)) FROM itemssalidas "
                  "WHERE DocRelacionado = '" + venta + "' ORDER BY Orden"),
            QStringList({"P1|5|1000.5|0.1|19|-1|2|1", "P2|2|250|0.1|0|0|0|1"}))
      << Filas("SELECT CONCAT(CodProducto, '|', Cant * 1e0, '|', ValorUnit * 1e0, '|', DtoDir * 1e0, '|', IVA * 1e0, '|', "
               "DesSinExis, '|', Faltante * 1e0) FROM itemssalidas WHERE DocRelacionado = '" + venta + "'")
             .join(";")
             .toStdString();

  // The same quotation again: already made.
  dialogos().answer(Answer::Ok, "Este Documento ya fué Generado");
  QTest::keyClick(v->txtNumeroCT, Qt::Key_F10);
  EXPECT_EQ(Ventas(), "1");
}

// F5 and F6 hand the sale's report by its type and the company's type to
// the print dialog; a quotation not made says so.
TEST_F(VentaCotizacionTest, F5YF6ImprimenLaVentaHecha) {
  SesionActual().CodTipoEmpresa = 2;
  const QString id = Cotizacion("F1", "800100200E", "NULL, NULL", {{"P2", "1", "10"}});
  auto v = Abrir();
  ASSERT_TRUE(v);
  Buscar(*v, "F1");
  dialogos().answer(Answer::Ok, "Este Documento no ha sido Generado");
  QTest::keyClick(v->txtNumeroCT, Qt::Key_F5);
  dialogos().answer(Answer::No, kImprimir);
  QTest::keyClick(v->txtNumeroCT, Qt::Key_F11);
  for (Qt::Key tecla : {Qt::Key_F5, Qt::Key_F6}) {
    QString base;
    zbt::test::AlMostrarse<DlgImpresora> usuario([&](DlgImpresora& d) {
      base = d.NombreBase;
      QTest::mouseClick(d.CmdCancelar, Qt::LeftButton);
    });
    dialogos().answer(Answer::Ok, "No se han podido obtener los Reportes de la base de datos");
    QTest::keyClick(v->txtNumeroCT, tecla);
    EXPECT_TRUE(usuario.mostrada());
    EXPECT_EQ(base, "03FacturaVenta2");
  }
  EXPECT_EQ(Marcas(id).left(3), "-1|");
}

// The keys and the parameter TDTQ: the type each sale takes.
TEST_F(VentaCotizacionTest, LasTeclasYElParametroDecidenElTipo) {
  const struct {
    const char* nombre;
    Qt::Key tecla;
    Qt::KeyboardModifiers mods;
    const char* tdtq;
    const char* tercero;
    const char* tipo;
  } casos[] = {
      {"F10", Qt::Key_F10, Qt::NoModifier, "FV", "800100200E", "TV"},
      {"F12", Qt::Key_F12, Qt::NoModifier, "FV", "800100200E", "OS"},
      {"Ctrl+Alt+F11 sigue siendo factura", Qt::Key_F11, Qt::ControlModifier | Qt::AltModifier, "OS", "800100200E", "FV"},
      {"F4 por TDTQ", Qt::Key_F4, Qt::NoModifier, "FV", "800100200E", "FV"},
      {"F4 AUTO con cliente varios", Qt::Key_F4, Qt::NoModifier, "AUTO", "CV", "TV"},
      {"F4 AUTO con otro cliente", Qt::Key_F4, Qt::NoModifier, "auto", "800100200E", "OS"},
      {"Ctrl+Alt+F4 tiquete", Qt::Key_F4, Qt::ControlModifier | Qt::AltModifier, "FV", "800100200E", "TV"},
      {"Shift+Ctrl+Alt+F4 por TDTQ", Qt::Key_F4, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, "OS", "800100200E",
       "OS"},
  };
  auto v = Abrir();
  ASSERT_TRUE(v);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    Preparar({QStringLiteral("UPDATE parametros SET Valor = '%1' WHERE Variable = 'TDTQ'").arg(c.tdtq)});
    const QString numero = QStringLiteral("K%1").arg(cotizaciones_ + 1);
    const QString id = Cotizacion(numero, c.tercero, "NULL, NULL", {{"P2", "1", "10"}});
    Buscar(*v, numero);
    dialogos().answer(Answer::No, kImprimir);
    QTest::keyClick(v->txtNumeroCT, c.tecla, c.mods);
    EXPECT_EQ(Uno("SELECT TipoDocumento FROM documentossalida WHERE DocumentoOrigen = '" + id + "'"), c.tipo);
  }
}

// Every state of the quotation's marks, and the answers that repair them.
TEST_F(VentaCotizacionTest, LosEstadosDeLasMarcasYSuReparacion) {
  Preparar({"INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc) VALUES ('01-V1', 'FV', 'A-1')"});
  auto v = Abrir();
  ASSERT_TRUE(v);
  struct Caso {
    const char* nombre;
    const char* marcas;  // Sincronizado, IdDocOS
    std::function<void()> respuestas;
    int concede;  // -1 no supervisor, 0 refuses, 1 grants
    const char* final;
    bool venta;
  };
  const Caso casos[] = {
      {"generada con su venta", "-1, '01-V1'", [&] { dialogos().answer(Answer::Ok, "Este Documento ya fué Generado"); }, -1,
       "-1|01-V1", false},
      {"venta borrada: No", "-1, '01-X'",
       [&] {
         dialogos().answer(Answer::No, "el documento de venta parece haber sido eliminada");
         dialogos().answer(Answer::Ok, "Este Documento ya fué Generado");
       },
       -1, "-1|01-X", false},
      {"venta borrada: Si desmarca y genera", "-1, '01-X'",
       [&] {
         dialogos().answer(Answer::Yes, "¿Desea desmarcar ésta Cotización para que pueda Generarse nuevamente?");
         dialogos().answer(Answer::No, kImprimir);
       },
       -1, "-1|", true},
      {"marcada sin vinculo: concedido", "-1, ''", [&] { dialogos().answer(Answer::Ok, "Ahora puede Generarla nuevamente"); }, 1,
       "0|", false},
      {"marcada sin vinculo: negado", "-1, NULL", [] {}, 0, "-1|null", false},
      {"vinculada sin marca: concedido", "0, '01-V1'",
       [&] { dialogos().answer(Answer::Ok, "Intente Imprimirla, si no puede consulte a Soporte Tecnico"); }, 1, "-1|01-V1", false},
      {"vinculada sin marca: negado sigue y la rechaza", "NULL, '01-V1'",
       [&] {
         dialogos().answer(Answer::Ok, "Esta Orden ya fue generada");
         dialogos().answer(Answer::Ok, "No se puedo generar la Orden de Salida");
       },
       0, "null|01-V1", false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const QString numero = QStringLiteral("M%1").arg(cotizaciones_ + 1);
    const QString id = Cotizacion(numero, "800100200E", c.marcas, {{"P2", "1", "10"}});
    const QString antes = Ventas();
    Buscar(*v, numero);
    c.respuestas();
    auto supervisor = c.concede < 0 ? nullptr : Supervisor(c.concede == 1);
    QTest::keyClick(v->txtNumeroCT, Qt::Key_F11);
    if (supervisor) EXPECT_TRUE(supervisor->mostrada());
    const QString venta = Uno("SELECT IFNULL(MAX(IdDocSal), '') FROM documentossalida WHERE DocumentoOrigen = '" + id + "'");
    EXPECT_EQ(Marcas(id), c.venta ? "-1|" + venta : QString::fromLatin1(c.final));
    EXPECT_EQ(Ventas().toInt() - antes.toInt(), c.venta ? 1 : 0);
  }
}

// The refusals, in their order, before anything is written.
TEST_F(VentaCotizacionTest, LasNegativasEnSuOrden) {
  auto v = Abrir();
  ASSERT_TRUE(v);
  struct Caso {
    const char* nombre;
    QStringList preparar;
    std::function<void(Sesion&)> sesion;
    const char* mensaje;
  };
  const Caso casos[] = {
      {"sin aprobar, cuando se exige", {"UPDATE documentossalida SET Aprobado = NULL, Sincronizado = -1 WHERE IdDocSal = '@'"},
       [](Sesion& s) { s.RequerirAprobacionCT = true; }, "Esta Cotización no ha sido Aprobada"},
      {"sin items", {"DELETE FROM itemssalidas WHERE DocRelacionado = '@'"}, [](Sesion&) {}, "Este documento no tiene Items"},
      {"solo items sin tarifa", {"DELETE FROM itemssalidas WHERE DocRelacionado = '@' AND CodProducto <> 'P3'"}, [](Sesion&) {},
       "Este documento no tiene Items"},
      {"sin base para sincronizar", {}, [](Sesion& s) {
         s.GenerarEn = "ACCES";
         s.SincroAbierta = false;
       },
       "No se ha estableido una Base de Datos para sincronizar"},
      {"sin caja", {"UPDATE usuarios SET Caja = 9 WHERE IdUsuario = 'CAJA1'"}, [](Sesion&) {},
       "Su cuenta no tiene una Caja configurada"},
      {"forma de pago 0", {"UPDATE documentossalida SET FormaPago = 0 WHERE IdDocSal = '@'"}, [](Sesion&) {},
       "El campo Forma de Pago esta en blanco."},
      {"forma de pago nula", {"UPDATE documentossalida SET FormaPago = NULL WHERE IdDocSal = '@'"}, [](Sesion&) {},
       "El campo Forma de Pago esta en blanco."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const QString numero = QStringLiteral("N%1").arg(cotizaciones_ + 1);
    const QString id = Cotizacion(numero);
    for (QString sql : c.preparar) Preparar({sql.replace("@", id)});
    Sesion& s = SesionActual();
    s.RequerirAprobacionCT = false;
    s.GenerarEn = "LOCAL";
    c.sesion(s);
    Buscar(*v, numero);
    dialogos().answer(Answer::Ok, c.mensaje);
    QTest::keyClick(v->txtNumeroCT, Qt::Key_F11);
    EXPECT_EQ(Ventas(), "0");
    Preparar({"UPDATE usuarios SET Caja = 1 WHERE IdUsuario = 'CAJA1'"});
  }
}

// The serving warehouse: the preferred ones by their stock, the question
// when it is not the active one, and the pick list when none serves.
TEST_F(VentaCotizacionTest, LaBodegaQueSirveElPedido) {
  Preparar({"DELETE FROM configuracion WHERE Opcion = '03VENTAS'",
            "INSERT INTO configuracion (Opcion, datos) VALUES ('03VENTAS', " +
                zbt::ado::ValorSQL("[CONFIG]\r\nDEFCMP = Valor ¬ Tipo\r\nGenerarEnBodegaActiva = No ¬ Si/No\r\n"
                                   "BodegasFacturacion = P,1 ¬ Texto\r\n[FINSECCION]\r\n") +
                ")"});
  auto v = Abrir();
  ASSERT_TRUE(v);
  ASSERT_FALSE(v->GenerarEnBodegaActiva());
  int puesto = -5;
  const QString todo = Cotizacion("B1", "800100200E", "NULL, NULL", {{"P2", "10", "1"}});
  EXPECT_TRUE(v->HayDisponibilidad(todo, puesto));
  EXPECT_EQ(puesto, 0) << "the active point serves it";
  const QString enUno = Cotizacion("B2", "800100200E", "NULL, NULL", {{"P1", "6", "1"}});
  EXPECT_TRUE(v->HayDisponibilidad(enUno, puesto));
  EXPECT_EQ(puesto, 1);
  const QString nadie = Cotizacion("B3", "800100200E", "NULL, NULL", {{"P1", "11", "1"}});
  EXPECT_FALSE(v->HayDisponibilidad(nadie, puesto));

  // From the key: another warehouse is asked about first.
  Buscar(*v, "B2");
  dialogos().answer(Answer::No, "Este se puede Generar de la Bodega << 1 >>");
  QTest::keyClick(v->txtNumeroCT, Qt::Key_F11);
  EXPECT_EQ(Ventas(), "0");

  // None serves it: the pick list, given up with Escape, then the
  // warehouse that may go negative chosen; it sells without a question.
  Buscar(*v, "B3");
  const QString escoger = QStringLiteral("¿Desea escoger una Bodega para generarlo?");
  dialogos().answer(Answer::Yes, escoger);
  {
    auto lista = zbt::test::ElegirEnLista(-1);
    QTest::keyClick(v->txtNumeroCT, Qt::Key_F11);
    EXPECT_TRUE(lista.vista().mostrada);
    EXPECT_EQ(lista.vista().sql, "SELECT IdPuesto, Nombre FROM puestos;");
  }
  EXPECT_EQ(Ventas(), "0") << "nothing chosen ends silently";
  dialogos().answer(Answer::Yes, escoger).answer(Answer::No, kImprimir);
  zbt::test::EnLista negativos([](OrigenFilas&, QTableView& rejilla) {
    for (int fila = 0; fila < rejilla.model()->rowCount(); ++fila)
      if (rejilla.model()->index(fila, 0).data().toString() == "2") rejilla.setCurrentIndex(rejilla.model()->index(fila, 0));
    QTest::keyClick(&rejilla, Qt::Key_Return);
  });
  QTest::keyClick(v->txtNumeroCT, Qt::Key_F11);
  EXPECT_TRUE(negativos.vista().mostrada);
  EXPECT_EQ(Uno("SELECT CONCAT_WS('|', s.Puesto, i.Cant * 1e0, i.DesSinExis, i.Faltante * 1e0) FROM documentossalida s JOIN "
                "itemssalidas i ON i.DocRelacionado = s.IdDocSal WHERE s.DocumentoOrigen = '" + nadie + "'"),
            "2|11|-1|11");
}

// The stock look-up: here, at another workstation, the company's, and a
// view that fails (told twice... once per failure) answering 0.
TEST_F(VentaCotizacionTest, LaExistenciaPorLaVista) {
  auto v = Abrir();
  ASSERT_TRUE(v);
  EXPECT_EQ(v->fExist("P1", "local", 0), D("3"));
  EXPECT_EQ(v->fExist("P1", "LOCAL", 1), D("7"));
  EXPECT_EQ(v->fExist("P1", "GLOBAL", 0), D("10"));
  EXPECT_EQ(v->fExist("no existe '{X}'", "LOCAL", 0), D("0"));
  Preparar({"RENAME TABLE existencias TO existencias_aparte"});
  dialogos().answer(Answer::Ok, "Ocurrio un error con la Vista 03ExistenciasGlbVentasCodigo");
  EXPECT_EQ(v->fExist("P1", "GLOBAL", 0), D("0"));
  Preparar({"RENAME TABLE existencias_aparte TO existencias"});

  // An installation's view whose statement before opening fails cannot be
  // generated: told twice, 0.
  ZbtVistaPtr local = VistasApp(SesionActual()).IdSql(ed_, "01ExistenciasPtoCodigo");
  ASSERT_TRUE(local);
  local->BeforeOpenBrt = "SELECT * FROM no_existe_{X}";
  dialogos()
      .answer(Answer::Ok, "Ocurrio un error con la Vista 01ExistenciasPtoCodigo")
      .answer(Answer::Ok, "Ocurrio un error con la Vista 01ExistenciasPtoCodigo");
  EXPECT_EQ(v->fExist("P1", "LOCAL", 1), D("0"));
  local->BeforeOpenBrt.clear();
  EXPECT_EQ(v->fExist("P1", "LOCAL", 1), D("7"));
}

// The outside connection: the session's own data, or the company's Jet
// file by any letter case; without a file, or with one that is no Jet
// database, none (and the quotation frame stays hidden).
TEST_F(VentaCotizacionTest, LaConexionDeFuera) {
  QTemporaryDir carpeta;
  const QString falso = carpeta.filePath("falso.mdb");
  {
    QFile f(falso);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("esto no es una base de datos Jet");
  }
  const struct {
    const char* generar;
    QString archivo;
    bool abre;
  } casos[] = {{"LOCAL", "", true}, {"acces", "", false}, {"ACCES", falso, false}, {"otra", falso, false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.generar);
    Preparar({QStringLiteral("UPDATE empresas SET BDsincro = %1").arg(c.archivo.isEmpty() ? "NULL" : Texto(c.archivo))});
    SesionActual().GenerarEn = QString::fromLatin1(c.generar).toUpper();
    auto v = Abrir();
    ASSERT_TRUE(v);
    EXPECT_EQ(v->fraGenerarOS->isVisible(), c.abre);
    EXPECT_EQ(SesionActual().SincroAbierta, c.abre);
    if (c.abre) EXPECT_EQ(v->ConnOS->Entorno(), v->EntornoDatos()) << "the window's own data environment";
  }
}

// All or nothing: a line the server refuses, or the connection killed while
// the lines are written, leave no header, no mark and no line.
TEST_F(VentaCotizacionTest, LaVentaEsTodoONada) {
  auto v = Abrir();
  ASSERT_TRUE(v);
  const QString id = Cotizacion("T1");
  Preparar({"CREATE TRIGGER niega BEFORE INSERT ON itemssalidas FOR EACH ROW IF NEW.CodProducto = 'P2' THEN "
            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'negado {X}; --'; END IF"});
  Buscar(*v, "T1");
  dialogos().choose(0, "negado {X}; --");  // the save's failure box
  dialogos().answer(Answer::Ok, "No se puedo generar la Orden de Salida");
  QTest::keyClick(v->txtNumeroCT, Qt::Key_F11);
  Preparar({"DROP TRIGGER niega"});
  EXPECT_EQ(Ventas(), "0");
  EXPECT_EQ(Marcas(id), "null|null");
  EXPECT_EQ(Uno("SELECT COUNT(*) FROM itemssalidas WHERE DocRelacionado <> '" + id + "' AND DocRelacionado LIKE '01-%'"), "0");
}

// Two workstations on one quotation: the other one's mark, still
// uncommitted as this one saves, wins; this one rolls back and says so. The
// other commits only once this sale is seen waiting for the quotation's row
// on the server, so the sale meets the mark through the lock, not by coming
// after the commit.
TEST_F(VentaCotizacionTest, DosPuestosUnaSolaVenta) {
  auto v = Abrir();
  ASSERT_TRUE(v);
  const QString id = Cotizacion("D1");
  Buscar(*v, "D1");
  auto otro = OtroEntorno();
  ASSERT_TRUE(otro->BEGIN());
  long filas = 0;
  ASSERT_TRUE(otro->ExecuteSQL("UPDATE documentossalida SET Sincronizado = -1, IdDocOS = '01-OTRA' WHERE IdDocSal = '" + id + "'",
                               filas));
  std::atomic<bool> fin{false}, vista{false};
  std::optional<QString> esperada;
  std::thread vigia([&, nuestra = v->EntornoDatos()->CN()->IdServidor()] {
    esperada = zbt::test::CerrojoPrueba::EsperaFila(*server_, nuestra, fin);
    vista = true;
  });
  // The other workstation's commit, on this thread as its connection asks,
  // while the sale's statement keeps the windows turning.
  bool confirmada = false;
  QTimer confirmar;
  QObject::connect(&confirmar, &QTimer::timeout, [&] {
    if (!vista || confirmada) return;
    confirmada = true;
    EXPECT_TRUE(otro->COMMIT());
  });
  confirmar.start(5);
  dialogos().choose(0, "Esta Orden ya fue generada");
  dialogos().answer(Answer::Ok, "No se puedo generar la Orden de Salida");
  QTest::keyClick(v->txtNumeroCT, Qt::Key_F11);
  confirmar.stop();
  fin = true;
  vigia.join();
  if (!confirmada) EXPECT_TRUE(otro->COMMIT());
  ASSERT_TRUE(esperada) << "the sale never waited for the quotation's row the other workstation held";
  EXPECT_TRUE(esperada->contains("UPDATE documentossalida SET Sincronizado")) << esperada->toStdString();
  EXPECT_EQ(Ventas(), "0");
  EXPECT_EQ(Marcas(id), "-1|01-OTRA");

  // Two quotations, two sales with their own numbers.
  Cotizacion("D2");
  Cotizacion("D3");
  for (const char* n : {"D2", "D3"}) {
    Buscar(*v, n);
    dialogos().answer(Answer::No, kImprimir);
    QTest::keyClick(v->txtNumeroCT, Qt::Key_F11);
  }
  EXPECT_EQ(Filas("SELECT NumeroDoc FROM documentossalida WHERE TipoDocumento = 'FV' ORDER BY NumeroDoc"),
            QStringList({"1-1", "1-2"}))
      << Filas("SELECT CONCAT(IdDocSal, '|', TipoDocumento, '|', NumeroDoc) FROM documentossalida").join(";").toStdString();
}

// F5 and F6 on quotations whose marks disagree: each repair asked under
// the supervisor, granted or refused; a data set without a row and a
// quotation gone meanwhile are told.
TEST_F(VentaCotizacionTest, F5YF6ReparanLasMarcasQueNoConcuerdan) {
  Preparar({"INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc) VALUES ('01-V1', 'FV', 'A-1')"});
  auto v = Abrir();
  ASSERT_TRUE(v);
  const struct {
    const char* nombre;
    const char* marcas;
    Qt::Key tecla;
    int concede;  // -1 no supervisor, 0 refuses, 1 grants
    const char* mensaje;
    const char* final;
  } casos[] = {
      {"venta borrada: concedido desvincula", "-1, '01-X'", Qt::Key_F5, 1, "Ahora puede Generarla nuevamente", "-1|"},
      {"venta borrada: negado", "-1, '01-X'", Qt::Key_F6, 0, "", "-1|01-X"},
      {"vinculada sin marca: concedido marca", "0, '01-V1'", Qt::Key_F6, 1, "Ahora puede imprimirla", "-1|01-V1"},
      {"vinculada sin marca nula: negado", "NULL, '01-V1'", Qt::Key_F5, 0, "", "null|01-V1"},
      {"sin generar", "NULL, NULL", Qt::Key_F6, -1, "Este Documento no ha sido Generado", "null|null"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    const QString numero = QStringLiteral("R%1").arg(cotizaciones_ + 1);
    const QString id = Cotizacion(numero, "800100200E", c.marcas, {{"P2", "1", "10"}});
    Buscar(*v, numero);
    if (*c.mensaje) dialogos().answer(Answer::Ok, QString::fromUtf8(c.mensaje));
    auto supervisor = c.concede < 0 ? nullptr : Supervisor(c.concede == 1);
    QTest::keyClick(v->txtNumeroCT, c.tecla);
    if (supervisor) {
      EXPECT_TRUE(supervisor->mostrada());
    }
    EXPECT_EQ(Marcas(id), c.final);
  }
  EXPECT_EQ(Ventas(), "1") << "only the demo's sale row; no repair makes a sale";

  Buscar(*v, "no existe");
  dialogos().answer(Answer::Ok, "No hay un Registro Activo. intente buscando de nuevo");
  QTest::keyClick(v->txtNumeroCT, Qt::Key_F5);
  const QString id = Cotizacion("R-borrada", "800100200E", "-1, '01-V1'", {{"P2", "1", "10"}});
  Buscar(*v, "R-borrada");
  Preparar({"UPDATE documentossalida SET TipoDocumento = 'FV' WHERE IdDocSal = '" + id + "'"});
  dialogos().answer(Answer::Ok, "Este documento ha sufrido cambios o ha sido eliminado por otro usurario");
  QTest::keyClick(v->txtNumeroCT, Qt::Key_F6);
}

// The window's connection killed before each statement of the sale's
// transaction, COMMIT included: no header, no mark and no line, or the
// whole sale.
TEST_F(VentaCotizacionTest, LaConexionCortadaNoDejaMediaVenta) {
  QString id;
  const int sentencias = zbt::test::TodoONada(
      *sql_, {.inicio = [&] {
                Preparar({"DELETE FROM itemssalidas WHERE DocRelacionado IN (SELECT IdDocSal FROM documentossalida WHERE "
                          "TipoDocumento <> 'CT')",
                          "DELETE FROM documentossalida WHERE TipoDocumento <> 'CT'"});
                if (id.isEmpty()) id = Cotizacion("K'1; --");
                Preparar({"UPDATE documentossalida SET Sincronizado = NULL, IdDocOS = NULL WHERE IdDocSal = '" + id + "'"});
              },
              .estado = [&] {
                return Filas("SELECT CONCAT_WS('|', TipoDocumento, CodTercero, Puesto, DocumentoOrigen) FROM documentossalida "
                             "WHERE TipoDocumento <> 'CT'") +
                       Filas("SELECT CONCAT_WS('|', i.CodProducto, i.Cant * 1e0, i.Orden = SUBSTRING_INDEX(i.IdSalida, '-', -1)) "
                             "FROM itemssalidas i JOIN documentossalida s ON s.IdDocSal = i.DocRelacionado WHERE "
                             "s.TipoDocumento <> 'CT' ORDER BY i.Orden") +
                       Filas("SELECT CONCAT_WS('|', IFNULL(ct.Sincronizado, 'null'), s.TipoDocumento) FROM documentossalida ct "
                             "LEFT JOIN documentossalida s ON s.IdDocSal = ct.IdDocOS WHERE ct.IdDocSal = '" + id + "'");
              },
              .correr = [&](int k, const zbt::test::Cortar& cortar) {
                // The window saves on the session's connection: a run cut
                // inside the transaction leaves it lost, and the next
                // opening asks to reconnect (then the data environment asks
                // its own question before it reconnects).
                if (k >= 2)
                  for (int pregunta = 0; pregunta < 2; ++pregunta)
                    dialogos().answer(Answer::Yes, "Ha perdido conexión con el servidor. ¿Desea reconectar?");
                auto v = Abrir();
                if (!v) return;
                Buscar(*v, "K'1; --");
                cortar(*v->EntornoDatos());
                if (k == 0) {
                  dialogos().answer(Answer::No, kImprimir);
                } else {
                  dialogos().choose(0, "El registro no se guardo");
                  dialogos().answer(Answer::Ok, "No se puedo generar la Orden de Salida");
                }
                QTest::keyClick(v->txtNumeroCT, Qt::Key_F11);
              }});
  EXPECT_GE(sentencias, 4) << "header, mark, two lines and the commit";
}

// Two workstations on one quotation, this one the deadlock's victim: asked
// to run again, its rerun waits for the other's commit and finds the
// quotation generated; nothing of it stays.
TEST_F(VentaCotizacionTest, LaVictimaDeUnInterbloqueoLaEncuentraGenerada) {
  auto v = Abrir();
  ASSERT_TRUE(v);
  const QString id = Cotizacion("V1");
  Preparar({"CREATE TABLE pesada (n INT PRIMARY KEY, v INT)",
            "INSERT INTO pesada SELECT seq, 0 FROM seq_1_to_2000"});
  Buscar(*v, "V1");
  const unsigned long nuestra = v->EntornoDatos()->CN()->IdServidor();
  std::atomic<bool> fin = false;
  QStringList fallas;
  // The other workstation holds the quotation's row before ours starts the
  // sale: otherwise ours could get there first and simply win.
  std::promise<void> bloqueada;
  std::thread otro([&] {
    zbt::test::TestConnection c(*server_, db_->name());
    // Heavier than ours, so the server picks ours as the victim.
    for (const QString& sql : {QStringLiteral("BEGIN"), QStringLiteral("UPDATE pesada SET v = v + 1"),
                               "UPDATE documentossalida SET Sincronizado = -1, IdDocOS = '01-OTRA' WHERE IdDocSal = '" + id + "'"})
      if (!c.attempt(sql)) fallas << c.error();
    bloqueada.set_value();
    // The sale's marking statement waits on our row lock (the server's
    // list of transactions lags behind; the process list does not).
    const QString espera = QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = %1 AND "
                                          "INFO LIKE 'UPDATE documentossalida SET Sincronizado%'")
                               .arg(nuestra);
    while (!fin && c.attemptScalar(espera).value_or("0") != "1") std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Our header row is locked by the waiting sale: the cycle closes.
    if (!c.attempt("SELECT COUNT(*) FROM documentossalida WHERE DocumentoOrigen = '" + id + "' FOR UPDATE")) fallas << c.error();
    if (!c.attempt("COMMIT")) fallas << c.error();
  });
  dialogos().choose(1, "El servidor deshizo todo lo hecho en esta transaccion");
  dialogos().choose(0, "Esta Orden ya fue generada");
  dialogos().answer(Answer::Ok, "No se puedo generar la Orden de Salida");
  bloqueada.get_future().wait();
  QTest::keyClick(v->txtNumeroCT, Qt::Key_F11);
  fin = true;
  otro.join();
  EXPECT_TRUE(fallas.isEmpty()) << fallas.mid(0, 2).join("\n").toStdString();
  EXPECT_EQ(Ventas(), "0");
  EXPECT_EQ(Marcas(id), "-1|01-OTRA");
  EXPECT_EQ(Uno("SELECT COUNT(*) FROM itemssalidas WHERE DocRelacionado NOT LIKE '01-CT%'"), "0");
}

}  // namespace
