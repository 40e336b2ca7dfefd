// The master-detail window on a scratch company, created by class name as
// the launcher creates it, over a ledger voucher definition: the header in
// transacciones (numbered as "NC"), its lines in diario in the detail grid.
// Texts hold quotes, braces, brackets, ";", "--" and line breaks; the
// database is read back with the test's own connection.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <utility>
#include <vector>

#include "Esperar.h"
#include "tests/ZerbatSQL/ContextoLanzador.h"
#include "ZerbatSQL/RegistroAreas.h"
#include "AnfitrionNulo.h"

#include "SesionEmpresa.h"
#include "TextosCortados.h"
#include "TodoONada.h"
#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/controls/RejillaEsp.h"
#include "ZerbatSQL/forms/Comportamientos.h"
#include "ZerbatSQL/forms/frmMaestroDetalles.h"
#include "ZerbatSQL/sesion/FechaSesion.h"
#include "ZerbatSQL/shell/TeclasAtajo.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/EventosBotones.h"
#include "ZerbatSQL/toolbar/LoteGuardar.h"
#include "libs/ZbtAdoDB/ErroresADO.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtAdoDB/TransaccionADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtApp/LectorDefinicion.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "platform/ui/DialogService.h"
#include "platform/workbook/Workbook.h"
#include "ZerbatSQL/forms/frmMaestro.h"
#include "ZerbatSQL/general/Ventanas.h"
#include "VentanaModal.h"
#include "tests/ZerbatSQL/digitacion/Persona.h"

namespace persona = zbt::test::persona;
using zbt::ui::Answer;

namespace {

const QString kDefinicion = QStringLiteral(
    "[GENERAL]\nIdForm = MD01\nTitulo = Notas 'contables' [MD]\nFormPrg = frmMaestroDetalles\nIdComplemento = 2\n[FINSECCION]\n\n"
    "[SECCION1]\nObjetoSQL = transacciones\nTipo_Obj_SQL = SQL\nTitulo = Notas\nTabla = transacciones\n"
    "Llave = IdTransaccion\nVerFormPred = -1\nTieneDetalles = -1\nNomCampoPri = IdTransaccion\nNomCampoSec = CodTransaccion\n"
    "SQL = SELECT IdTransaccion, TipoComprobante, NumeroComp, Concepto, Mes, Sucursal, Ok, Fecha FROM transacciones "
    "ORDER BY IdTransaccion\n"
    "DefCmp= IndexC ¬ NomCampo ¬ Titulo ¬ Posicion ¬ AnchoCmp ¬ Tipo ¬ Tabla ¬ Campo ¬ Origen ¬ ValorPred ¬ FormaGenerar ¬ Alto\n"
    "Cmp0 = 0 ¬ IdTransaccion ¬ Id ¬ N:1:1-20 ¬ 1500 ¬ Texto ¬ transacciones ¬ IdTransaccion ¬ Llave ¬  ¬  ¬ 0\n"
    "Cmp1 = 1 ¬ TipoComprobante ¬ Tipo ¬ N:1:31-20 ¬ 600 ¬ Texto ¬ transacciones ¬ TipoComprobante ¬ Index ¬ NC ¬  ¬ 0\n"
    "Cmp2 = 2 ¬ NumeroComp ¬ Numero ¬ N:1:61-20 ¬ 1500 ¬ Texto ¬ transacciones ¬ NumeroComp ¬ Index ¬  ¬ NUEVOCONSEC ¬ 0\n"
    "Cmp3 = 3 ¬ Concepto ¬ Concepto ¬ N:2:1-60 ¬ 5000 ¬ TextoML ¬ transacciones ¬ Concepto ¬ Index ¬  ¬  ¬ 720\n"
    "Cmp4 = 4 ¬ Mes ¬ Mes ¬ N:3:1-20 ¬ 800 ¬ Texto ¬ transacciones ¬ Mes ¬ Index ¬  ¬  ¬ 0\n"
    "Cmp5 = 5 ¬ Sucursal ¬ Sucursal ¬ N:3:31-20 ¬ 600 ¬ Numero ¬ transacciones ¬ Sucursal ¬ Index ¬  ¬  ¬ 0\n"
    "[FINSECCION]\n\n"
    "[SECCION2]\nObjetoSQL = diario\nTipo_Obj_SQL = SQL\nTitulo = Asientos\nTabla = diario\nLlave = Asiento\nSepPar = @\n"
    "SQL = SELECT CodTransaccion, Asiento, Cuenta, Debito, Credito, Cambio FROM diario WHERE CodTransaccion = @IdRS "
    "ORDER BY Asiento\n"
    "DefCmp= IndexC ¬ NomCampo ¬ Titulo ¬ AnchoCmp ¬ Alin ¬ Tipo ¬ Tabla ¬ Campo ¬ Origen\n"
    "Cmp0 = 0 ¬ CodTransaccion ¬ Transaccion ¬ 0 ¬ 0 ¬ Texto ¬ diario ¬ CodTransaccion ¬ Index\n"
    "Cmp1 = 1 ¬ Asiento ¬ Asiento ¬ 1200 ¬ 0 ¬ Texto ¬ diario ¬ Asiento ¬ Llave\n"
    "Cmp2 = 2 ¬ Cuenta ¬ Cuenta ¬ 1200 ¬ 0 ¬ Texto ¬ diario ¬ Cuenta ¬ Index\n"
    "Cmp3 = 3 ¬ Debito ¬ Debito ¬ 1500 ¬ 1 ¬ Numero ¬ diario ¬ Debito ¬ Index\n"
    "Cmp4 = 4 ¬ Credito ¬ Credito ¬ 1500 ¬ 1 ¬ Numero ¬ diario ¬ Credito ¬ Index\n"
    "Cmp5 = 5 ¬ Cambio ¬ Cambio ¬ 800 ¬ 1 ¬ Numero ¬ diario ¬ Cambio ¬ Index\n"
    "[FINSECCION]\n");

}  // namespace

class MaestroDetallesTest : public zbt::test::SesionEmpresa {
 protected:
  QString etiqueta() const override { return QStringLiteral("mdt"); }

  void SetUp() override {
    SesionEmpresa::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Sesion& s = SesionActual();
    s.UsuarioActivo = QStringLiteral("GERENTE");
    s.MesActivo = QStringLiteral("2403");
    s.PuestoActivo = 1;
    s.SucursalActiva = 1;
    s.CajaActiva = -1;
    s.FechaPrograma = ed_.FechaServer();
    Programa().AnioBD = QString::number(s.FechaPrograma.year());
    Programa().ToleranciaDescuadre = 1;
    Preparar({"INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Fecha, Concepto, Mes, Sucursal) VALUES "
              "('T-1', 'NC', 'NC-A', '2024-03-01', 'uno', '2403', 1), ('T-2', 'NC', 'NC-B', '2024-03-02', 'dos', '2403', 1)",
              "INSERT INTO diario (CodTransaccion, Asiento, Cuenta, Debito, Credito, Cambio) VALUES "
              "('T-1', 'T-1-1', '1105', 100, 0, 1), ('T-1', 'T-1-2', '4135', 0, 99.01, 1), ('T-2', 'T-2-1', '1105', 5, 0, 1), "
              "('T-2', 'T-2-2', '4135', 0, 5, 1)"});
    RegistrarAreas();
    CargarTeclasAtajo();
    Programa().Aplicacion = std::make_shared<zbt::app::cAplicacion>();
  }

  std::unique_ptr<frmMaestroDetalles> Abrir(int modo = 0, const QVariant& inicial = {}, const QString& definicion = kDefinicion,
                                            AnfitrionVentanas* anfitrion = nullptr) {
    auto f = zbt::app::LeerDefinicionTexto(QString(definicion).replace("\n", "\r\n"), QStringLiteral("MD01"));
    EXPECT_TRUE(f);
    Programa().Aplicacion->setFormLoad(f);
    QWidget* w = CrearVentana(QStringLiteral("frmMaestroDetalles"), zbt::test::ContextoLanzador(ed_, anfitrion));
    auto* v = qobject_cast<frmMaestroDetalles*>(w);
    EXPECT_TRUE(v) << "the master-detail window replaces its stand-in";
    if (!v) delete w;
    if (v) {
      v->ModoApertura = modo;
      v->VrInicial = inicial;
    }
    return std::unique_ptr<frmMaestroDetalles>(v);
  }
  static void Mostrar(frmMaestroDetalles& v) {
    v.resize(1000, 700);
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v, zbt::test::kEsperaMs));
  }
  // The detail lines of a transaction as "Asiento:Cuenta:Debito:Credito", in order.
  std::string Lineas(const QString& id) {
    return sql_->scalar("SELECT IFNULL(GROUP_CONCAT(CONCAT_WS(':', Asiento, Cuenta, Debito + 0, Credito + 0) ORDER BY Asiento "
                        "SEPARATOR ' '), '') FROM diario WHERE CodTransaccion = " + zbt::ado::ValorSQL(id))
        .value_or("?")
        .toStdString();
  }
  std::string Cabecera(const QString& id) {
    return sql_->scalar("SELECT CONCAT_WS('|', TipoComprobante, NumeroComp, Concepto, Ok) FROM transacciones WHERE IdTransaccion = " +
                        zbt::ado::ValorSQL(id))
        .value_or("<ninguna>")
        .toStdString();
  }
  long Consecutivo() {
    return sql_->scalar("SELECT ValorActual FROM comprobantes_consec WHERE Comprobante = 'NC' AND Sucursal = 1")
        .value_or("-1")
        .toLong();
  }
  // A detail line typed into the grid's new row, then stored by leaving it.
  void Linea(frmMaestroDetalles& v, const QStringList& celdas) {
    RejillaEsp& r = *v.RejillaEsp2;
    r.BtRej_Click(0);
    const int fila = r.Celdas().Rows() - 1;
    for (int c = 0; c < celdas.size(); ++c) {
      r.Rejilla()->setCurrentIndex(r.Celdas().index(fila - 1, c + 1));
      for (QChar ch : celdas[c]) {
        QWidget* w = r.EditorAbierto() ? static_cast<QWidget*>(r.EditorAbierto()) : r.Rejilla();
        QTest::keyClick(w, ch.toLatin1());
      }
      if (r.EditorAbierto()) QTest::keyClick(r.EditorAbierto(), Qt::Key_Return);
      QCoreApplication::processEvents();
    }
    EXPECT_TRUE(r.Guardar(fila)) << "line " << celdas.join(',').toStdString();
  }
};

// The window opens on a connection of its own and runs the opening mode at
// its first showing only.
TEST_F(MaestroDetallesTest, OpensOnItsOwnConnectionInEachMode) {
  struct Caso {
    int modo;
    QVariant inicial;
    QString clave;
    bool nuevo, editado;
  };
  const Caso casos[] = {{0, {}, "T-1", false, false}, {1, {}, "T-1", true, false}, {2, "T-2", "T-2", false, true},
                        {3, {}, "T-1", false, false}, {4, {}, "T-2", false, false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.modo);
    auto v = Abrir(c.modo, c.inicial);
    ASSERT_TRUE(v);
    ASSERT_FALSE(v->Cancelado) << ed_.LastErrorDesc().toStdString();
    EXPECT_NE(v->EntornoDatos().ConectionID(), ed_.ConectionID());
    EXPECT_EQ(v->windowTitle(), "Notas 'contables' [MD]");
    EXPECT_EQ(v->TDForm(), "NC");
    EXPECT_TRUE(v->ManejaFuente);
    if (c.modo == 4) v->Botones->cmdBD_Click(ComandoBarra::Primero);
    Mostrar(*v);
    EXPECT_EQ(v->Botones->EsNuevo(), c.nuevo);
    EXPECT_EQ(v->Botones->EsEditado(), c.editado);
    if (!c.nuevo) EXPECT_EQ(v->campo(0).Texto().toString(), c.clave);
    v->hide();
    v->show();
    EXPECT_EQ(v->Botones->EsNuevo(), c.nuevo) << "a second showing repeats nothing";
    if (c.nuevo || c.editado) {
      dialogos().answer(Answer::Ok, "Hay cambios sin guardar");
      EXPECT_FALSE(v->close()) << "a record in hand keeps the window";
      v->Botones->cmdBD_Click(ComandoBarra::Cancelar);
    }
    EXPECT_TRUE(v->close());
  }
}

// Every caption of the option panels shows whole on its fixed-size button
// ("Cierre de Resultados" on panel 7 among them): a long one in a smaller
// type, by the check the launcher's walk runs. So would any caption of any
// length on any of them, fitted as the window fits it.
TEST_F(MaestroDetallesTest, PanelCaptionsShowWhole) {
  auto v = Abrir(0, {});
  ASSERT_TRUE(v);
  int largos = 0;
  for (QGroupBox* panel : v->Opciones)
    for (QPushButton* b : panel->findChildren<QPushButton*>()) {
      SCOPED_TRACE(b->text().toStdString());
      EXPECT_EQ(zbt::test::TextoCortado(*b, v->windowTitle()), QString());
      if (b->font().pointSizeF() < v->font().pointSizeF()) {
        ++largos;
        EXPECT_EQ(b->toolTip(), b->text());
      }
    }
  EXPECT_GT(largos, 0) << "panel 7's closing caption is longer than its button";
  for (QGroupBox* panel : v->Opciones)
    for (QPushButton* b : panel->findChildren<QPushButton*>())
      for (const QString& texto : zbt::test::TextosDeCadaLargo(QStringLiteral("Cierre de Resultados ")))
        EXPECT_EQ(zbt::test::AjusteCortadoCon(*b, texto, v->windowTitle()), QString());
}

// A connection that cannot be opened, and a definition whose records cannot
// be read, leave the window cancelled: the launcher never shows it.
TEST_F(MaestroDetallesTest, UnopenedConnectionOrRecordsCancelTheWindow) {
  zbt::ado::ZbtADO sinServidor;
  Programa().Aplicacion->setFormLoad(zbt::app::LeerDefinicionTexto(QString(kDefinicion).replace("\n", "\r\n"), "MD01"));
  dialogos().answer(Answer::Ok, "No se pudo establecer conexion a << ");
  QWidget* w = CrearVentana(QStringLiteral("frmMaestroDetalles"), zbt::test::ContextoLanzador(sinServidor));
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->property("Cancelado").toBool());
  delete w;

  Preparar({"RENAME TABLE transacciones TO transacciones_x"});
  dialogos().choose(0, "transacciones");
  auto v = Abrir();
  ASSERT_TRUE(v);
  EXPECT_TRUE(v->Cancelado);
  EXPECT_FALSE(Programa().Aplicacion->FormLoad()) << "the definition is dropped";
  Preparar({"RENAME TABLE transacciones_x TO transacciones"});
}

// New voucher, lines typed in the grid (the header saved as the grid takes
// the focus), numbered once inside the save; reopened, edited, deleted.
TEST_F(MaestroDetallesTest, VoucherWithLinesEndToEnd) {
  const long antes = Consecutivo();
  auto v = Abrir();
  ASSERT_TRUE(v && !v->Cancelado);
  Mostrar(*v);
  v->Botones->cmdBD_Click(ComandoBarra::Nuevo);
  ASSERT_TRUE(v->Botones->EsNuevo());
  const QString concepto = QString::fromUtf8("Pago {NUMCOM} [X]; -- 'uno'\r\nsegunda línea");
  v->campo(0).setTexto("T-'9");
  v->campo(3).setTexto(concepto);
  v->campo(4).setTexto("2403");
  v->campo(5).setTexto("1");
  v->campo(3).setFocus();
  v->RejillaEsp2->Rejilla()->setFocus();
  QCoreApplication::processEvents();
  ASSERT_FALSE(v->Botones->EsNuevo()) << "the header is saved as the grid takes the focus";
  EXPECT_TRUE(v->Botones->EsEditado());
  EXPECT_EQ(Consecutivo(), antes + 1);
  const std::string cab = Cabecera("T-'9");
  EXPECT_EQ(cab.substr(0, 3), "NC|");
  EXPECT_NE(cab.find(QString::number(antes + 1).toStdString()), std::string::npos) << cab;
  EXPECT_NE(cab.find(concepto.toStdString()), std::string::npos) << "the text is stored as typed: " << cab;
  Linea(*v, {"A-1", "110505", "50,25", "0", "1"});
  Linea(*v, {"A-2", "413536", "0", "50,25", "1"});
  EXPECT_EQ(Lineas("T-'9"), "A-1:110505:50.2500:0.0000 A-2:413536:0.0000:50.2500");
  if (const QString carpeta = qEnvironmentVariable("ZBT_CAPTURAS"); !carpeta.isEmpty())
    v->grab().save(QDir(carpeta).filePath(QStringLiteral("frmMaestroDetalles.png")));
  v->Botones->cmdBD_Click(ComandoBarra::Guardar);
  EXPECT_FALSE(v->Botones->EsEditado());
  EXPECT_EQ(Cabecera("T-'9").substr(Cabecera("T-'9").size() - 3), "|-1") << "a balanced voucher is valid";
  EXPECT_EQ(Consecutivo(), antes + 1) << "an edit draws no number";
  v.reset();

  auto otra = Abrir(2, "T-'9");
  ASSERT_TRUE(otra && !otra->Cancelado);
  Mostrar(*otra);
  ASSERT_TRUE(otra->Botones->EsEditado());
  EXPECT_EQ(otra->campo(3).Texto().toString(), concepto);
  otra->campo(3).setTexto("otro; --");
  dialogos().choose(2, "¿Que desea hacer?");
  otra->Botones->cmdBD_Click(ComandoBarra::Guardar);
  EXPECT_NE(Cabecera("T-'9").find("|otro; --|"), std::string::npos);
  dialogos().answer(Answer::Yes, "");
  otra->Botones->cmdBD_Click(ComandoBarra::Eliminar);
  EXPECT_EQ(Cabecera("T-'9"), "<ninguna>");
}

// Two workstations saving at once get distinct numbers; a connection killed
// before the commit leaves neither header nor number.
TEST_F(MaestroDetallesTest, NumbersAreDrawnInsideTheSaveTransaction) {
  const long antes = Consecutivo();
  auto a = Abrir();
  auto b = Abrir();
  ASSERT_TRUE(a && b && !a->Cancelado && !b->Cancelado);
  for (auto* v : {a.get(), b.get()}) {
    v->Botones->cmdBD_Click(ComandoBarra::Nuevo);
    v->campo(0).setTexto(v == a.get() ? "N-A" : "N-B");
    v->campo(4).setTexto("2403");
  }
  // The first has read its numbering set-up when the second saves whole:
  // the first's draw, inside its own transaction, still takes the next number.
  bool hecho = false;
  QObject::connect(&a->EntornoDatos(), &zbt::ado::ZbtADO::BeforeExecute, a.get(), [&](const QDateTime&, const QString& t) {
    if (t != "BEGIN" || hecho) return;
    hecho = true;
    b->Botones->cmdBD_Click(ComandoBarra::Guardar);
  });
  // Vouchers without lines are kept as temporary, and each save says so.
  dialogos().answer(Answer::Ok, "TRANSACION TEMPORAL").answer(Answer::Ok, "TRANSACION TEMPORAL");
  a->Botones->cmdBD_Click(ComandoBarra::Guardar);
  EXPECT_TRUE(hecho);
  EXPECT_FALSE(a->Botones->EsNuevo());
  EXPECT_FALSE(b->Botones->EsNuevo());
  const QString na = QString::fromStdString(Cabecera("N-A")), nb = QString::fromStdString(Cabecera("N-B"));
  EXPECT_NE(na.section('|', 1, 1), nb.section('|', 1, 1));
  EXPECT_EQ(Consecutivo(), antes + 2);

  auto c = Abrir();
  ASSERT_TRUE(c && !c->Cancelado);
  c->Botones->cmdBD_Click(ComandoBarra::Nuevo);
  c->campo(0).setTexto("N-C");
  QObject::connect(&c->EntornoDatos(), &zbt::ado::ZbtADO::BeforeExecute, c.get(), [&](const QDateTime&, const QString& t) {
    if (t == "INSERT" && c->EntornoDatos().TransaccionIniciada()) sql_->exec("KILL " + c->EntornoDatos().ConectionID());
  });
  dialogos().choose(0, "El registro no se guardo");
  c->Botones->cmdBD_Click(ComandoBarra::Guardar);
  EXPECT_TRUE(c->Botones->EsNuevo()) << "the record stays in hand";
  EXPECT_EQ(Cabecera("N-C"), "<ninguna>");
  EXPECT_EQ(Consecutivo(), antes + 2) << "the number is given back";
}

// The window's connection killed in the middle of a save: the save is
// undone, and the next save asks to reconnect. Declined (Guardar), the save
// stops and says why; accepted (the header saved as the grid takes the
// focus), the connection comes back with the session's mode (a typed
// backslash is text) and the record still in the window is saved.
TEST_F(MaestroDetallesTest, AfterItsConnectionIsKilledMidSaveTheWindowReconnectsAndSaves) {
  const long antes = Consecutivo();
  auto v = Abrir();
  ASSERT_TRUE(v && !v->Cancelado);
  Mostrar(*v);
  v->Botones->cmdBD_Click(ComandoBarra::Nuevo);
  const QString concepto = QString::fromUtf8("C:\\ruta\\'nueva' {X}; --\r\nsegunda línea");
  v->campo(0).setTexto("K-'1");
  v->campo(3).setTexto(concepto);
  v->campo(4).setTexto("2403");
  const QString muerta = v->EntornoDatos().ConectionID();
  const auto matar = QObject::connect(&v->EntornoDatos(), &zbt::ado::ZbtADO::BeforeExecute, v.get(),
                                      [&](const QDateTime&, const QString& t) {
                                        if (t == "INSERT" && v->EntornoDatos().TransaccionIniciada())
                                          sql_->exec("KILL " + v->EntornoDatos().ConectionID());
                                      });
  dialogos().choose(0, "El registro no se guardo");
  v->Botones->cmdBD_Click(ComandoBarra::Guardar);
  QObject::disconnect(matar);
  ASSERT_TRUE(v->Botones->EsNuevo());
  EXPECT_EQ(Cabecera("K-'1"), "<ninguna>");

  dialogos().answer(Answer::No, "Ha perdido conexión con el servidor. ¿Desea reconectar?");
  dialogos().answer(Answer::Ok, "No se ha podido establecer conexión con el Servidor");
  v->Botones->cmdBD_Click(ComandoBarra::Guardar);
  EXPECT_TRUE(v->Botones->EsNuevo()) << "the record stays in the window";
  EXPECT_EQ(Cabecera("K-'1"), "<ninguna>");
  EXPECT_EQ(Consecutivo(), antes);

  // Accepted as the detail grid takes the focus, which saves the header first.
  dialogos().answer(Answer::Yes, "Ha perdido conexión con el servidor. ¿Desea reconectar?");
  v->campo(3).setFocus();
  v->RejillaEsp2->Rejilla()->setFocus();
  QCoreApplication::processEvents();
  EXPECT_FALSE(v->Botones->EsNuevo());
  EXPECT_NE(v->EntornoDatos().ConectionID(), muerta);
  const std::string cab = Cabecera("K-'1");
  EXPECT_EQ(cab.substr(0, 3), "NC|");
  EXPECT_NE(cab.find(QString::number(antes + 1).toStdString()), std::string::npos) << cab;
  EXPECT_NE(cab.find("|" + concepto.toStdString() + "|"), std::string::npos) << "the text is stored as typed: " << cab;
  EXPECT_EQ(Consecutivo(), antes + 1);
}

// An open voucher window keeps the working month: another month is refused
// while it is open (the same month is not), and taken once it has closed.
TEST_F(MaestroDetallesTest, TheWorkingMonthStaysWhileTheWindowIsOpen) {
  Sesion& s = SesionActual();
  s.MesInicial = QStringLiteral("2400");
  ASSERT_TRUE(FechaPrg(SesionActual(), QString(), QDate(2024, 3, 15)));
  auto v = Abrir();
  ASSERT_TRUE(v && !v->Cancelado);
  Mostrar(*v);
  dialogos().answer(Answer::Ok, "Tiene Formularios de datos Abiertos, debe cerrarlos primero para poder cambiar el Mes");
  EXPECT_FALSE(FechaPrg(SesionActual(), QString(), QDate(2024, 4, 2)));
  EXPECT_EQ(s.MesActivo, "2403");
  EXPECT_EQ(Variable("MesACT"), "2403");
  EXPECT_TRUE(FechaPrg(SesionActual(), QString(), QDate(2024, 3, 20)));
  v.reset();
  EXPECT_TRUE(FechaPrg(SesionActual(), QString(), QDate(2024, 4, 2)));
  EXPECT_EQ(Variable("MesACT"), "2404");
}

// The save of a new voucher killed before each statement of its transaction,
// COMMIT included: the header with its number and its verdict, or none of
// them and the number given back.
TEST_F(MaestroDetallesTest, EveryStepOfTheSaveIsAllOrNothing) {
  const QString consecutivo = QString::number(Consecutivo());
  // The window outlives its run: the environment it saved on is checked after it.
  std::unique_ptr<frmMaestroDetalles> v;
  zbt::test::TodoONada(
      *sql_, {.inicio = [&] {
                Preparar({"DELETE FROM transacciones WHERE IdTransaccion = 'N-K'",
                          "UPDATE comprobantes_consec SET ValorActual = " + consecutivo +
                              " WHERE Comprobante = 'NC' AND Sucursal = 1"});
              },
              // The new voucher and its counter: the verdict the window
              // writes for the record it leaves is a write of its own.
              .estado = [&] {
                return sql_->rows("SELECT IdTransaccion, TipoComprobante, NumeroComp, Concepto, Mes, Ok FROM transacciones "
                                  "WHERE IdTransaccion = 'N-K'") +
                       sql_->rows("SELECT Comprobante, Sucursal, ValorActual FROM comprobantes_consec WHERE Comprobante = 'NC'");
              },
              .correr = [&](int k, const zbt::test::Cortar& cortar) {
                v.reset();
                v = Abrir();
                ASSERT_TRUE(v && !v->Cancelado);
                cortar(v->EntornoDatos());
                v->Botones->cmdBD_Click(ComandoBarra::Nuevo);
                v->campo(0).setTexto("N-K");
                v->campo(3).setTexto("Nota 'k'; -- {NUMCOM} [X]\r\nsegunda");
                v->campo(4).setTexto("2403");
                if (k > 0)
                  dialogos().choose(0, "El registro no se guardo");
                else
                  dialogos().answer(Answer::Ok, "TRANSACION TEMPORAL");
                v->Botones->cmdBD_Click(ComandoBarra::Guardar);
                EXPECT_EQ(v->Botones->EsNuevo(), k > 0) << "a cut save keeps the record in hand";
              }});

  // A voucher with its lines, its concept typed and saved: the concept with
  // the verdict on its lines, and the lines, or none of it. (The verdict of
  // the record shown is written as it shows, apart from the save.)
  zbt::test::TodoONada(
      *sql_, {.inicio = [&] {
                Preparar({"UPDATE transacciones SET Concepto = '', Ok = -1 WHERE IdTransaccion = 'T-1'",
                          "DELETE FROM diario WHERE CodTransaccion = 'T-1'",
                          "INSERT INTO diario (CodTransaccion, Asiento, Cuenta, Debito, Credito, Cambio) VALUES "
                          "('T-1', 'T-1-1', '1105', 100, 0, 1), ('T-1', 'T-1-2', '4135', 0, 99.01, 1)"});
              },
              .estado = [&] {
                return sql_->rows("SELECT CONCAT_WS('|', Concepto, Ok) FROM transacciones WHERE IdTransaccion = 'T-1'") +
                       QStringList{QString::fromStdString(Lineas("T-1"))};
              },
              .correr = [&](int k, const zbt::test::Cortar& cortar) {
                v.reset();
                v = Abrir();
                ASSERT_TRUE(v && !v->Cancelado);
                Mostrar(*v);
                v->activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(v.get(), zbt::test::kEsperaMs));
                ASSERT_EQ(v->campo(0).Texto().toString(), "T-1");
                cortar(v->EntornoDatos());
                persona::Pulsar(*v->Botones, ComandoBarra::Editar);
                ASSERT_TRUE(v->Botones->EsEditado());
                persona::Clic(persona::Caja(v->campo(3)));
                persona::Escribir("Nota 'k'; -- [X] {NUMCOM}");
                if (k > 0) dialogos().choose(0, "El registro no se guardo");
                persona::Pulsar(*v->Botones, ComandoBarra::Guardar);
                EXPECT_EQ(v->Botones->EsEditado(), k > 0) << "a cut save keeps the record in hand";
                if (k > 0) {
                  EXPECT_EQ(dialogos().prompts().last().title, "Error Guardando Regsitro");
                  persona::Pulsar(*v->Botones, ComandoBarra::Cancelar);
                }
              }});
}

// A connection lost inside a transaction never comes back behind it: the
// numbering's reads fail instead of reconnecting, so its UPDATE cannot run
// alone, and the guard rolls back.
TEST_F(MaestroDetallesTest, ALostConnectionInsideATransactionIsNotReopenedBehindIt) {
  const long antes = Consecutivo();
  {
    zbt::ado::TransaccionADO t(ed_);
    ASSERT_TRUE(t.Iniciada());
    ASSERT_TRUE(sql_->exec("KILL " + ed_.ConectionID()));
    QString error;
    EXPECT_TRUE(NumeroComprobante(ed_, "NC", 1, -1)(error).isEmpty());
    EXPECT_TRUE(zbt::ado::EsConexionPerdida(ed_.LastErrorNumber())) << ed_.LastErrorNumber();
    EXPECT_FALSE(t.Confirmar());
  }
  EXPECT_EQ(Consecutivo(), antes);
}

// An approved transaction refuses edits whatever its month; a cancelled edit
// stores the balance verdict in Ok and shows it.
TEST_F(MaestroDetallesTest, ApprovedRefusesEditsAndTheBalanceVerdictIsStored) {
  Preparar({"UPDATE transacciones SET Aprobado = -1, Mes = '', Fecha = '1990-01-01' WHERE IdTransaccion = 'T-2'"});
  auto v = Abrir();
  ASSERT_TRUE(v && !v->Cancelado);
  Mostrar(*v);
  EXPECT_EQ(Cabecera("T-1"), "NC|NC-A|uno|-1") << "a shown record gets its verdict: 0.99 apart is balanced";
  struct Caso {
    QString id, diferencia, ok;
  };
  for (const Caso& c : {Caso{"T-1", "99.01", "-1"}, Caso{"T-1", "99.00", "0"}}) {
    SCOPED_TRACE(c.diferencia.toStdString());
    Preparar({"UPDATE diario SET Credito = " + c.diferencia + " WHERE Asiento = 'T-1-2'"});
    v->Botones->cmdBD_Click(ComandoBarra::Primero);
    v->Botones->cmdBD_Click(ComandoBarra::Editar);
    ASSERT_TRUE(v->Botones->EsEditado());
    if (c.ok == "0") dialogos().answer(Answer::Ok, "Esta transaccion esta descuadrada");
    v->Botones->cmdBD_Click(ComandoBarra::Cancelar);
    EXPECT_EQ(Cabecera("T-1"), ("NC|NC-A|uno|" + c.ok).toStdString());
    EXPECT_EQ(v->lblEstadoTrans->isVisibleTo(v.get()) && v->lblEstadoTrans->text() == "TRANSACCION TEMPORAL", c.ok == "0");
  }
  // The window's own guard, behind the toolbar's dependency control: an
  // approved transaction dated outside the year is still refused.
  v->Botones->cmdBD_Click(ComandoBarra::Ultimo);
  ASSERT_EQ(v->campo(0).Texto().toString(), "T-2");
  v->Botones->IdRS = QStringLiteral("T-2");
  dialogos().answer(Answer::Ok, "La fecha de este documento no pertenece a este Año");
  dialogos().answer(Answer::Ok, "EsteDocumento ya fué Aprobado y no se puede Modificar");
  ArgsOk guarda;
  emit v->Botones->EditarRegistro(guarda);
  EXPECT_FALSE(guarda.Ok);
}

// Lookup variables and the Ctrl shortcuts of the toolbar.
TEST_F(MaestroDetallesTest, LookupVariablesAndShortcuts) {
  auto v = Abrir();
  ASSERT_TRUE(v && !v->Cancelado);
  Mostrar(*v);
  struct Caso {
    QString variable, valor;
    bool ok;
    QString aviso;
  };
  v->campo(1).setTexto("");
  for (const Caso& c : {Caso{"tipocomprobante", "", false, ""}, Caso{"CLIENTE", "CV", true, ""},
                        Caso{"Cliente", "", false, "No se ha definido la variable: Cliente"}, Caso{"CONCEPTO", "uno", true, ""}}) {
    SCOPED_TRACE(c.variable.toStdString());
    if (!c.aviso.isEmpty()) dialogos().answer(Answer::Ok, c.aviso);
    QString valor;
    bool ok = true;
    v->BuscarDato(c.variable, valor, ok);
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(valor, c.valor);
  }
  QTest::keyClick(v.get(), Qt::Key_U, Qt::ControlModifier);
  EXPECT_EQ(v->campo(0).Texto().toString(), "T-2");
  QTest::keyClick(v.get(), Qt::Key_E, Qt::ControlModifier);
  ASSERT_TRUE(v->Botones->EsEditado());
  QTest::keyClick(v.get(), Qt::Key_N, Qt::ControlModifier);
  EXPECT_FALSE(v->Botones->EsNuevo()) << "no new record while one is edited";
  QTest::keyClick(v.get(), Qt::Key_Escape);
  EXPECT_FALSE(v->Botones->EsEditado());
  QTest::keyClick(v.get(), Qt::Key_G, Qt::ControlModifier);
  EXPECT_FALSE(v->Botones->EsEditado()) << "no save while browsing";
  // Browsing again after that edit, Esc still reaches the window, from a
  // field or from the window itself: the exit question, "Volver" stays.
  dialogos().choose(2, QString::fromUtf8("¿Que desea hacer?"));
  QTest::keyClick(v->campo(0).txtCampo(), Qt::Key_Escape);
  EXPECT_FALSE(dialogos().pending()) << "the question was asked";
  EXPECT_TRUE(v->isVisible());
  dialogos().choose(1, QString::fromUtf8("¿Que desea hacer?"));
  QTest::keyClick(v.get(), Qt::Key_Escape);
  ASSERT_TRUE(zbt::test::Esperar([&] { return !v->isVisible(); }));
}

namespace {

// Presses the button of that caption on an option panel.
void Pulsar(frmMaestroDetalles& v, int panel, const QString& texto) {
  for (QPushButton* b : v.Opciones[size_t(panel)]->findChildren<QPushButton*>())
    if (b->text() == texto) return b->click();
  ADD_FAILURE() << "no button " << texto.toStdString() << " on panel " << panel;
}

// A host whose child windows are the test's own windows.
class AnfitrionConHijas : public zbt::test::AnfitrionNulo {
 public:
  QList<QPointer<QWidget>> hijas;
  QList<QWidget*> VentanasHijas() const override {
    QList<QWidget*> vivas;
    for (const auto& w : hijas)
      if (w && w->isVisible()) vivas << w;
    return vivas;
  }
};

}  // namespace

// Opening balances from the sheet "SaldosIN": one "IN" transaction per run of
// rows of one third party, texts stored as written, amounts in either
// notation; a row the server refuses leaves the ledger as it was.
TEST_F(MaestroDetallesTest, OpeningBalancesImportFromTheWorkbook) {
  QTemporaryDir carpeta;
  const QString libro = carpeta.filePath("saldos.xlsx");
  const QString concepto = QString::fromUtf8("Saldo 'inicial' {X} [X]; --\r\nsegunda línea");
  {
    zbt::workbook::Workbook w;
    w.addSheet(zbt::workbook::SheetPosition::Last, "Otra");
    auto* h = w.addSheet(zbt::workbook::SheetPosition::Last, "saldosIN");
    // The used range starts in row 3: that row is the header.
    const QVariantList filas[] = {
        {"Fecha", "Cuenta", "Concepto", "Valor", "Tercero"},
        {QDateTime(QDate(2024, 3, 1), QTime()), "1105", concepto, 100.5, "T'1"},
        {"02/03/2024", "2205", "b", "2.345,60", "T'1"},
        {"03/03/2024", "9999", "sin valor", "", "T'1"},
        {"04/03/2024", "1110", "y", -50.0, "Y"},
        {"05/03/2024", "1105", "x otra vez", 7.0, "T'1"},
    };
    const int columnas[] = {3, 5, 6, 7, 9};
    for (int r = 0; r < int(std::size(filas)); ++r)
      for (int c = 0; c < 5; ++c)
        if (!filas[r][c].toString().isEmpty() || c == 3) h->setValue(3 + r, columnas[c], filas[r][c]);
    ASSERT_TRUE(w.saveAs(libro));
  }
  const QString entradas =
      "SELECT IFNULL(GROUP_CONCAT(CONCAT_WS(':', t.Concepto, t.Modulo, t.Mes, t.Auto, DATE(t.Fecha), d.Tercero, d.Cuenta, d.Debito + 0, "
      "d.Credito + 0, d.Asiento = CONCAT(t.IdTransaccion, '-', d.Orden)) ORDER BY d.Orden SEPARATOR ' | '), '') "
      "FROM transacciones t JOIN diario d ON d.CodTransaccion = t.IdTransaccion WHERE t.TipoComprobante = 'IN'";
  auto v = Abrir();
  ASSERT_TRUE(v && !v->Cancelado);
  Mostrar(*v);

  // A row the server refuses: the user aborts and nothing stays.
  Preparar({"CREATE TRIGGER rechaza_saldo BEFORE INSERT ON diario FOR EACH ROW BEGIN IF NEW.Cuenta = '1110' THEN "
            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'cuenta rechazada'; END IF; END"});
  dialogos().openPath(libro).choose(0, "cuenta rechazada");
  Pulsar(*v, 3, "Importar...");
  EXPECT_EQ(sql_->scalar(entradas).value_or("?"), "");
  EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM transacciones WHERE TipoComprobante = 'IN'").value_or("?"), "0");
  Preparar({"DROP TRIGGER rechaza_saldo"});

  dialogos().openPath(libro).answer(Answer::Ok, "Proceso Terminado");
  Pulsar(*v, 3, "Importar...");
  const std::string c = concepto.toStdString();
  EXPECT_EQ(sql_->scalar(entradas).value_or("?").toStdString(),
            c + ":4:2403:-1:2024-03-01:T'1:1105:100.5000:0.0000:1 | " + c + ":4:2403:-1:2024-03-01:T'1:2205:2345.6000:0.0000:1 | " +
                "y:4:2403:-1:2024-03-04:Y:1110:-50.0000:0.0000:1 | x otra vez:4:2403:-1:2024-03-05:T'1:1105:7.0000:0.0000:1");
  EXPECT_EQ(sql_->scalar("SELECT COUNT(DISTINCT NumeroComp) FROM transacciones WHERE TipoComprobante = 'IN'").value_or("?"), "3")
      << "each run of a third party is a voucher of its own";

  QTemporaryDir otra;
  const QString sinHoja = otra.filePath("otro.xlsx");
  {
    zbt::workbook::Workbook w;
    w.addSheet(zbt::workbook::SheetPosition::Last, "Saldos")->setValue(1, 1, "x");
    ASSERT_TRUE(w.saveAs(sinHoja));
  }
  dialogos().openPath(sinHoja).answer(Answer::Ok, "No existe una hoja llamada SaldosIN");
  Pulsar(*v, 3, "Importar...");
  dialogos().cancelFile();
  Pulsar(*v, 3, "Importar...");
}

// The commands beside the record: Ctrl+F5 asks for the approval of the shown
// record only; "Generar..." needs the record saved; "PrecioVenta..." needs a
// definition that takes the container; panel 1's "Importar..." does nothing.
TEST_F(MaestroDetallesTest, RecordCommandsOfThePanels) {
  auto v = Abrir();
  ASSERT_TRUE(v && !v->Cancelado);
  Mostrar(*v);
  QString aprobacion;
  zbt::test::AlMostrarse<QDialog> opciones([&](QDialog& d) {
    aprobacion = d.objectName() + "|" + d.property("VrCampoLlave").toString();
    QTest::keyClick(&d, Qt::Key_Escape);
  });
  QTest::keyClick(v.get(), Qt::Key_F5, Qt::ControlModifier);
  EXPECT_EQ(aprobacion, "dlgAP|" + v->Botones->IdRS.toString());
  v->Botones->ConjuntoDatos()->moveLast();
  v->Botones->ConjuntoDatos()->moveNext();
  QTest::keyClick(v.get(), Qt::Key_F5, Qt::ControlModifier);  // at the end: nothing
  v->Botones->cmdBD_Click(ComandoBarra::Primero);

  Pulsar(*v, 1, "Importar...");
  v->Botones->cmdBD_Click(ComandoBarra::Editar);
  ASSERT_TRUE(v->Botones->EsEditado());
  dialogos().answer(Answer::Ok, "Debe guardar primero");
  Pulsar(*v, 6, "Generar...");
  // Costing runs on a record in hand, up to the model's own permission check.
  dialogos().answer(Answer::Ok, "Usted no esta autorizado para realizar esta tarea").answer(Answer::Ok, "Proceso terminado");
  Pulsar(*v, 6, "Costear...");
  v->Botones->cmdBD_Click(ComandoBarra::Cancelar);

  ArgsEstablecerOpc panel6{6};
  emit v->Botones->EstablecerOpc(panel6);
  EXPECT_TRUE(v->Opciones[6]->isVisible());
  EXPECT_FALSE(v->Opciones[2]->isVisible()) << "one panel at a time";
  // The captions the panels' columns were drawn for, "PrecioVenta..." the
  // longest of them, show whole inside their buttons.
  const int largo = QStringLiteral("PrecioVenta...").size();
  bool vista = false;
  for (QGroupBox* o : v->Opciones)
    for (QPushButton* b : o->findChildren<QPushButton*>()) {
      if (b->text().size() > largo) continue;
      vista = vista || b->text() == QLatin1String("PrecioVenta...");
      QStyleOptionButton opcion;
      opcion.initFrom(b);
      opcion.text = b->text();
      const QRect dentro = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opcion, b);
      EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()), dentro.width()) << b->text().toStdString();
    }
  EXPECT_TRUE(vista);
  if (const QString capturas = qEnvironmentVariable("ZBT_CAPTURAS"); !capturas.isEmpty())
    v->grab().save(QDir(capturas).filePath(QStringLiteral("frmMaestroDetallesPanel6.png")));

  QTemporaryDir carpeta;
  const QString sinParametro = carpeta.filePath("C0725.txt");
  QFile archivo(sinParametro);
  ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
  archivo.write(QString(kDefinicion).replace("IdForm = MD01", "IdForm = C0725").replace("\n", "\r\n").toUtf8());
  archivo.close();
  QObject::connect(Programa().Aplicacion.get(), &zbt::app::cAplicacion::BuscarConf, v.get(),
                   [&](zbt::app::BuscarConfArgs& a) { a.FileName = sinParametro; });
  const int antes = QApplication::topLevelWidgets().size();
  dialogos().answer(Answer::Ok, "Hay un error en la Llamada a este Formulario << C0725 >> ");
  Pulsar(*v, 6, "PrecioVenta...");
  EXPECT_EQ(QApplication::topLevelWidgets().size(), antes) << "no window opens";
}

// A double click on a row of the payment types opens that type's accounts in
// a master window of their own; other definitions ignore it.
TEST_F(MaestroDetallesTest, DoubleClickOnAPaymentTypeOpensItsAccounts) {
  Preparar({"INSERT INTO comprobantes (IdComprobante, Descripcion) VALUES ('Q''', 'con comilla'), ('Z9', 'otro') ON DUPLICATE "
            "KEY UPDATE Descripcion = VALUES(Descripcion)",
            "INSERT INTO formaspago (IdFormaPago, FormaPago) VALUES (77, 'Bono [X]; --') ON DUPLICATE KEY UPDATE FormaPago = 'Bono [X]; --'"});
  QTemporaryDir carpeta;
  const QString cuentas = carpeta.filePath("04_97.txt");
  QFile archivo(cuentas);
  ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
  archivo.write(QString("[GENERAL]\nIdForm = 04_97\nTitulo = Cuentas\nFormPrg = frmMaestro\n[FINSECCION]\n\n[SECCION1]\n"
                        "ObjetoSQL = formaspago\nTipo_Obj_SQL = SQL\nTitulo = Cuentas\nTabla = formaspago\nLlave = IdFormaPago\n"
                        "SQL = SELECT * FROM formaspago\n"
                        "DefCmp= IndexC ¬ NomCampo ¬ Titulo ¬ Posicion ¬ AnchoCmp ¬ Tipo ¬ Tabla ¬ Campo ¬ Origen\n"
                        "Cmp0 = 0 ¬ IdTDFP ¬ Id ¬ N:1:1-20 ¬ 1500 ¬ Texto ¬ formaspago ¬ IdTDFP ¬ Llave\n"
                        "Cmp1 = 1 ¬ TD ¬ TD ¬ N:2:1-20 ¬ 600 ¬ Texto ¬ formaspago ¬ TD ¬ Index\n"
                        "Cmp2 = 2 ¬ Descripcion ¬ Descripcion ¬ N:2:31-20 ¬ 3000 ¬ Texto ¬ formaspago ¬ Descripcion ¬ Index\n"
                        "Cmp3 = 3 ¬ IdFormaPago ¬ Forma ¬ N:3:1-20 ¬ 800 ¬ Numero ¬ formaspago ¬ IdFormaPago ¬ Index\n"
                        "Cmp4 = 4 ¬ FormaPago ¬ Nombre ¬ N:3:31-20 ¬ 3000 ¬ Texto ¬ formaspago ¬ FormaPago ¬ Index\n[FINSECCION]\n")
                    .replace("\n", "\r\n")
                    .toUtf8());
  archivo.close();
  QObject::connect(Programa().Aplicacion.get(), &zbt::app::cAplicacion::BuscarConf, Programa().Aplicacion.get(),
                   [&](zbt::app::BuscarConfArgs& a) { a.FileName = cuentas; });
  const auto abiertas = [] {
    QList<frmMaestro*> m;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<frmMaestro*>(w); f && f->isVisible()) m << f;
    return m;
  };
  struct Caso {
    QString formulario;
    bool abre;
  };
  for (const Caso& c : {Caso{"MD01", false}, Caso{"04_04", true}}) {
    SCOPED_TRACE(c.formulario.toStdString());
    Programa().Aplicacion->RemoveForm("04_97");
    auto v = Abrir();
    ASSERT_TRUE(v && !v->Cancelado);
    v->Formulario = c.formulario;
    // Each click shows its own key's accounts, whatever the one before it.
    for (const QString clave : {QStringLiteral("Q'-77"), QStringLiteral("Z9-77")}) {
      ArgsDobleClick a{"IdTDFP", clave, "Texto"};
      emit v->RejillaEsp2->DobleClick(a);
      const auto m = abiertas();
      ASSERT_EQ(!m.isEmpty(), c.abre);
      if (!c.abre) break;
      std::unique_ptr<frmMaestro> cuentasVentana(m.first());
      const auto rs = cuentasVentana->Botones->ConjuntoDatos();
      ASSERT_TRUE(rs);
      ASSERT_EQ(rs->recordCount(), 1) << "only the clicked type's accounts";
      EXPECT_EQ(rs->value(u"IdTDFP").toString(), clave);
      EXPECT_EQ(rs->value(u"FormaPago").toString(), "Bono [X]; --");
    }
  }
}

// "Salir del Sistema" asks every other window to close: one holding unsaved
// data refuses and stays, and the program goes on with it.
TEST_F(MaestroDetallesTest, LeavingTheProgramClosesTheOtherWindowsFirst) {
  AnfitrionConHijas anfitrion;
  auto guarda = Abrir(0, {}, kDefinicion, &anfitrion);
  auto libre = Abrir(0, {}, kDefinicion, &anfitrion);
  auto sale = Abrir(0, {}, kDefinicion, &anfitrion);
  ASSERT_TRUE(guarda && libre && sale && !guarda->Cancelado && !libre->Cancelado && !sale->Cancelado);
  for (auto* v : {guarda.get(), libre.get(), sale.get()}) {
    Mostrar(*v);
    anfitrion.hijas << v;
  }
  guarda->Botones->cmdBD_Click(ComandoBarra::Editar);
  ASSERT_TRUE(guarda->Botones->EsEditado());
  dialogos().choose(0, "¿Que desea hacer?").answer(Answer::Ok, "Hay cambios sin guardar");
  sale->Botones->cmdBD_Click(ComandoBarra::Salir);
  QCoreApplication::processEvents();
  EXPECT_TRUE(guarda->isVisible()) << "the window with unsaved data stays";
  EXPECT_FALSE(libre->isVisible());
  EXPECT_FALSE(sale->isVisible());
  EXPECT_FALSE(Programa().SalidaConfirmada) << "the exit was refused: closing the program asks again";
  dialogos().answer(Answer::Ok, "Hay cambios sin guardar");
  EXPECT_EQ(CerrarVentanasHijas(&anfitrion), 1);
  guarda->Botones->cmdBD_Click(ComandoBarra::Cancelar);
  EXPECT_EQ(CerrarVentanasHijas(&anfitrion), 0);
  EXPECT_FALSE(guarda->isVisible());
}

namespace {

// A header of text columns at their extremes and a line table; Extra is
// added to the table while the session runs.
QString DefinicionLargos(bool conExtra) {
  return QStringLiteral(
             "[GENERAL]\nIdForm = MD01\nTitulo = Largos\nFormPrg = frmMaestroDetalles\n[FINSECCION]\n\n"
             "[SECCION1]\nObjetoSQL = largos_md\nTipo_Obj_SQL = SQL\nTitulo = Largos\nTabla = largos_md\n"
             "Llave = Id\nVerFormPred = -1\nTieneDetalles = -1\nNomCampoPri = Id\nNomCampoSec = IdDoc\n"
             "SQL = SELECT Id, Corto, Largo, Chico%1 FROM largos_md ORDER BY Id\n"
             "DefCmp= IndexC ¬ NomCampo ¬ Titulo ¬ Posicion ¬ AnchoCmp ¬ Tipo ¬ Tabla ¬ Campo ¬ Origen ¬ Alto\n"
             "Cmp0 = 0 ¬ Id ¬ Id ¬ N:1:1-20 ¬ 1500 ¬ Texto ¬ largos_md ¬ Id ¬ Llave ¬ 0\n"
             "Cmp1 = 1 ¬ Corto ¬ Corto ¬ N:1:31-20 ¬ 1500 ¬ Texto ¬ largos_md ¬ Corto ¬ Index ¬ 0\n"
             "Cmp2 = 2 ¬ Largo ¬ Largo ¬ N:2:1-60 ¬ 5000 ¬ TextoML ¬ largos_md ¬ Largo ¬ Index ¬ 720\n"
             "Cmp3 = 3 ¬ Chico ¬ Chico ¬ N:3:1-20 ¬ 1500 ¬ Texto ¬ largos_md ¬ Chico ¬ Index ¬ 0\n"
             "%2"
             "[FINSECCION]\n\n"
             "[SECCION2]\nObjetoSQL = largos_md_l\nTipo_Obj_SQL = SQL\nTitulo = Lineas\nTabla = largos_md_l\nLlave = Linea\n"
             "SepPar = @\nSQL = SELECT IdDoc, Linea, Nota FROM largos_md_l WHERE IdDoc = @IdRS ORDER BY Linea\n"
             "DefCmp= IndexC ¬ NomCampo ¬ Titulo ¬ AnchoCmp ¬ Alin ¬ Tipo ¬ Tabla ¬ Campo ¬ Origen\n"
             "Cmp0 = 0 ¬ IdDoc ¬ Doc ¬ 0 ¬ 0 ¬ Texto ¬ largos_md_l ¬ IdDoc ¬ Index\n"
             "Cmp1 = 1 ¬ Linea ¬ Linea ¬ 1200 ¬ 0 ¬ Texto ¬ largos_md_l ¬ Linea ¬ Llave\n"
             "Cmp2 = 2 ¬ Nota ¬ Nota ¬ 3000 ¬ 0 ¬ Texto ¬ largos_md_l ¬ Nota ¬ Index\n"
             "[FINSECCION]\n")
      .arg(conExtra ? QStringLiteral(", Extra") : QString(),
           conExtra ? QStringLiteral("Cmp4 = 4 ¬ Extra ¬ Extra ¬ N:3:31-20 ¬ 800 ¬ Texto ¬ largos_md ¬ Extra ¬ Index ¬ 0\n")
                    : QString());
}

}  // namespace

// Each field takes what its column holds, in every window of the session: a
// varchar(5) in characters (five "ñ" fit), a TEXT by its bytes, a latin1
// TINYTEXT by its 255 characters; a column added while the session runs is
// known to the next window. Typed and pasted beyond the room, the boxes stop.
TEST_F(MaestroDetallesTest, FieldsStopAtTheirColumnsRoomInEveryWindow) {
  Preparar({"CREATE TABLE largos_md (Id VARCHAR(5) PRIMARY KEY, Corto VARCHAR(5), Largo TEXT, "
            "Chico TINYTEXT CHARACTER SET latin1) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4",
            "CREATE TABLE largos_md_l (IdDoc VARCHAR(5), Linea VARCHAR(10) PRIMARY KEY, Nota VARCHAR(20)) ENGINE=InnoDB",
            "INSERT INTO largos_md VALUES ('L-1', 'a', 'b', 'c')", "INSERT INTO largos_md_l VALUES ('L-1', 'L-1-1', 'n')"});
  struct Caso {
    bool conExtra;
    QStringList antes;
    std::vector<qint64> largos;  // Id, Corto, Largo, Chico[, Extra]
  };
  const Caso casos[] = {
      {false, {}, {5, 5, 16383, 255}},
      {false, {}, {5, 5, 16383, 255}},
      {true, {"ALTER TABLE largos_md ADD COLUMN Extra VARCHAR(3)"}, {5, 5, 16383, 255, 3}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.conExtra ? "with the added column" : "first columns");
    if (!c.antes.isEmpty()) Preparar(c.antes);
    auto v = Abrir(0, {}, DefinicionLargos(c.conExtra));
    ASSERT_TRUE(v && !v->Cancelado);
    Mostrar(*v);
    for (size_t i = 0; i < c.largos.size(); ++i) EXPECT_EQ(v->campo(int(i)).LargoMaximo(), c.largos[i]) << i;
    v->Botones->cmdBD_Click(ComandoBarra::Nuevo);
    ASSERT_TRUE(v->Botones->EsNuevo());
    QLineEdit* corto = v->campo(1).txtCampo();
    corto->setFocus();
    QTest::keyClicks(corto, QStringLiteral("ABCDEFG"));
    EXPECT_EQ(corto->text(), QStringLiteral("ABCDE"));
    corto->clear();
    for (int k = 0; k < 6; ++k) QTest::sendKeyEvent(QTest::Click, corto, Qt::Key_unknown, QString::fromUtf8("ñ"), Qt::NoModifier);
    EXPECT_EQ(corto->text(), QString::fromUtf8("ñññññ"));
    QPlainTextEdit* largo = v->campo(2).txtCampoML();
    ASSERT_TRUE(largo);
    largo->setFocus();
    QGuiApplication::clipboard()->setText(QString(16384, u'x'));
    QTest::keyClick(largo, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(largo->toPlainText().size(), 16383);
    v->Botones->cmdBD_Click(ComandoBarra::Cancelar);
  }
}

// The first voucher's lines are asked for while the fields are made: the
// grid shows that voucher's lines and the session variable is set as a
// binding sets it. A detail source the server refuses is told once, as at
// any binding, and the window stays open without lines.
TEST_F(MaestroDetallesTest, FirstVouchersLinesReadAtTheOpeningAndARefusedDetailToldOnce) {
  Preparar({"UPDATE diario SET Cuenta = '1''5; -- {X}' WHERE Asiento = 'T-1-2'"});
  auto v = Abrir();
  ASSERT_TRUE(v && !v->Cancelado);
  ASSERT_TRUE(v->Botones->cr2());
  EXPECT_EQ(v->Botones->cr2()->recordCount(), 2);
  EXPECT_EQ(v->RejillaEsp2->Celdas().TextMatrix(2, 3), "1'5; -- {X}");
  EXPECT_EQ(v->EntornoDatos().Formula("@IDRS").toString(), "T-1");
  v.reset();

  Preparar({"RENAME TABLE diario TO diario_x"});
  // The voucher's balance check finds no lines table either, and says so.
  dialogos().choose(1, "Ocurrio el Error").answer(Answer::Ok, "verificando que la transaccion");
  v = Abrir();
  ASSERT_TRUE(v);
  EXPECT_FALSE(v->Cancelado);
  EXPECT_FALSE(dialogos().pending());
  int avisos = 0;
  for (const auto& p : dialogos().prompts()) avisos += p.title == "Error de acceso a Datos";
  EXPECT_EQ(avisos, 1);
  EXPECT_EQ(v->Botones->cr2(), nullptr);
  v.reset();
  Preparar({"RENAME TABLE diario_x TO diario"});
}

// The master is read with the window's own connection, while the window is
// made, only when its definition alone gives the statement: the toolbar
// then opens with those very rows and leaves nothing pending. A source that
// needs a look-up or a question first, debug mode, or a behaviour that runs
// before the opening reads nothing ahead.
TEST_F(MaestroDetallesTest, TheMasterIsReadAheadOnlyWhenTheDefinitionAloneGivesIt) {
  const QString sql = "SELECT IdTransaccion, TipoComprobante, NumeroComp, Concepto, Mes, Sucursal, Ok, Fecha FROM "
                      "transacciones ORDER BY IdTransaccion";
  Comportamiento propio;
  propio.maestroDetalles.AlCargar = [](frmMaestroDetalles&) {};
  RegistrarComportamiento(Por::Codigo, QStringLiteral("MDX9"), propio);
  struct Caso {
    const char *tipo, *codigo;
    bool depuracion;
    QString esperada;
  } const casos[] = {
      {"SQL", "MD01", false, sql + " ;"},
      {"SQLPAR", "MD01", false, "SELECT * FROM (" + sql + ")z  ;"},
      {"VIEW", "MD01", false, "SELECT * FROM transacciones ;"},
      {"TABLA", "MD01", false, "transacciones"},
      {"VISTA", "MD01", false, ""},
      {"STOREPROC", "MD01", false, ""},
      {"SQL", "MD01", true, ""},
      {"SQL", "MDX9", false, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.tipo) + " " + c.codigo + (c.depuracion ? " debug" : ""));
    const QString texto = QString(kDefinicion)
                              .replace("Tipo_Obj_SQL = SQL\nTitulo = Notas", QString("Tipo_Obj_SQL = %1\nTitulo = Notas").arg(c.tipo))
                              .replace("IdForm = MD01", QString("IdForm = %1").arg(c.codigo))
                              .replace("\n", "\r\n");
    auto f = zbt::app::LeerDefinicionTexto(texto, QString::fromLatin1(c.codigo));
    ASSERT_TRUE(f);
    Programa().EnDepuracion = c.depuracion;
    const QString adelantada = frmMaestroDetalles::SentenciaAdelantable({nullptr, &ed_, nullptr, nullptr, f});
    Programa().EnDepuracion = false;
    EXPECT_EQ(adelantada, c.esperada);
  }

  auto v = Abrir();
  ASSERT_TRUE(v && !v->Cancelado);
  ASSERT_TRUE(v->Botones->ConjuntoDatos());
  EXPECT_EQ(v->Botones->ConjuntoDatos()->source(), sql + " ;") << "the very statement read ahead";
  EXPECT_EQ(v->Botones->ConjuntoDatos()->recordCount(), 2);
  EXPECT_EQ(v->campo(0).Texto().toString(), "T-1");
  EXPECT_TRUE(v->EntornoDatos().EnviadaSinRecibir().isEmpty());
}

// A panel first reached after the opening is laid out and set as the panels
// made before it: flat, without caption, hidden, as wide as the shown one.
TEST_F(MaestroDetallesTest, APanelReachedLateLooksAsTheOthers) {
  auto v = Abrir();
  ASSERT_TRUE(v && !v->Cancelado);
  Mostrar(*v);
  QGroupBox* mostrado = v->Opciones[2];
  ASSERT_TRUE(mostrado->isVisible());
  QGroupBox* tarde = v->Opciones[7];
  EXPECT_FALSE(tarde->isVisible());
  EXPECT_TRUE(tarde->isFlat());
  EXPECT_TRUE(tarde->title().isEmpty());
  EXPECT_EQ(tarde->width(), mostrado->width());
  EXPECT_EQ(tarde->findChildren<QPushButton*>().size(), 2);
}

namespace {

// The controls Tab reaches, in the window's keyboard order.
std::vector<QWidget*> OrdenTab(QWidget& ventana) {
  std::vector<QWidget*> orden;
  for (QWidget* w = ventana.nextInFocusChain(); w != &ventana; w = w->nextInFocusChain())
    if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus) orden.push_back(w);
  return orden;
}

// Where the controls of a part sit in that order: first and last position.
std::pair<int, int> Tramo(const std::vector<QWidget*>& orden, const QWidget* parte) {
  int primero = -1, ultimo = -1;
  for (int i = 0; i < int(orden.size()); ++i)
    if (parte->isAncestorOf(orden[size_t(i)])) {
      if (primero < 0) primero = i;
      ultimo = i;
    }
  return {primero, ultimo};
}

}  // namespace

// The hidden master grid and the toolbar's search panel are made when first
// needed, not at the opening. A definition without detail switched to grid
// view then shows its records in the master grid with what the toolbar set
// on it; Tab reaches that grid right after the detail grid and before the
// toolbar, and the search panel right after the toolbar's buttons, as when
// both were made with the window; Esc in the search panel closes it.
TEST_F(MaestroDetallesTest, PartsMadeWhenFirstNeededWorkAndKeepTheKeyboardOrder) {
  auto v = Abrir(0, {}, QString(kDefinicion).replace("TieneDetalles = -1", "TieneDetalles = 0"));
  ASSERT_TRUE(v && !v->Cancelado);
  Mostrar(*v);
  EXPECT_FALSE(v->RejillaEsp1.Hecha()) << "the opening leaves the master grid unmade";
  v->Botones->cmdBD_Click(ComandoBarra::CambiarVista);
  RejillaEsp* r = v->RejillaEsp1.Hecha();
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->isVisible());
  EXPECT_EQ(r->parentWidget(), v->Picture3);
  EXPECT_EQ(r->NombreTabla, "transacciones");
  EXPECT_EQ(r->FrmCfg, v->FrmCfg);
  EXPECT_EQ(r->ED, &v->EntornoDatos());
  ASSERT_EQ(r->Celdas().FilasCargadas(), 2);
  EXPECT_EQ(r->Celdas().TextMatrix(2, 1), "T-2");

  auto orden = OrdenTab(*v);
  const auto detalle = Tramo(orden, v->RejillaEsp2), maestro = Tramo(orden, r), barra = Tramo(orden, v->Botones);
  ASSERT_GE(maestro.first, 0);
  EXPECT_EQ(maestro.first, detalle.second + 1);
  EXPECT_LT(maestro.second, barra.first);

  v->Botones->cmdBD_Click(ComandoBarra::Buscar);
  ASSERT_TRUE(v->Botones->Frame2()->isVisible());
  orden = OrdenTab(*v);
  const auto botones = Tramo(orden, v->Botones->Frame1()), panel = Tramo(orden, v->Botones->Frame2());
  ASSERT_GE(panel.first, 0);
  EXPECT_EQ(panel.first, botones.second + 1);
  EXPECT_EQ(orden[size_t(panel.first)], v->Botones->cmbLC());
  EXPECT_EQ(QApplication::focusWidget(), v->Botones->cmbLC());
  QTest::keyClick(v->Botones->cmbLC(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), v->Botones->txtPalCla());
  // Esc in the panel closes the panel and nothing else: no exit question
  // (the scripted dialogs fail on one), the window stays, and the next Esc
  // is the window's again.
  QTest::keyClick(v->Botones->txtPalCla(), Qt::Key_Escape);
  EXPECT_FALSE(v->Botones->Frame2()->isVisible());
  EXPECT_TRUE(v->Botones->Frame1()->isVisible());
  EXPECT_FALSE(v->Botones->EstaBuscando);
  EXPECT_TRUE(v->isVisible());
  dialogos().choose(2, QString::fromUtf8("¿Que desea hacer?"));
  QTest::keyClick(v.get(), Qt::Key_Escape);
  EXPECT_FALSE(dialogos().pending()) << "the question was asked";

  v->Botones->cmdBD_Click(ComandoBarra::CambiarVista);
  EXPECT_FALSE(r->isVisible());
}
