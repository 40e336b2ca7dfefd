// The record toolbar's commands on a master-detail test window over a scratch
// company: moves at both ends, the entry checks, exit, the change of view,
// the refusal of a click or key while a command shows its message box, the
// buttons' keys, the search panel, the detail rows in each shape of their
// source (a connection killed while they load included), the subtotal boxes,
// the export of a record loaded back through the mariadb client, and product
// codes. The first master record's key holds a quote.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QRegularExpression>
#include <QFrame>
#include <QLineEdit>
#include <QProcess>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "Esperar.h"
#include "DialogosConAccion.h"
#include "SesionBotones.h"
#include "VentanaPrueba.h"
#include "tests/ZerbatSQL/reports/Apoyo.h"
#include "tests/ZerbatSQL/reports/RespuestaImpresion.h"
#include "tests/support/PalabrasPdf.h"
#include "ZerbatSQL/inventory/CodigoProductoBarra.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/RejillaBarra.h"
#include "ZerbatSQL/scripts/cScriptSQL.h"
#include "ZerbatSQL/controls/RejillaEsp.h"
#include "ZerbatSQL/controls/ZbtButton.h"
#include "ZerbatSQL/reports/DlgImpresora.h"
#include "ZerbatSQL/reports/PaginaImpresora.h"
#include "ZerbatSQL/reports/RegistroReportes.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtBasic/ZbtSistemaArchivos.h"
#include "libs/ZbtApp/LectorDefinicion.h"
#include "platform/ui/StatusBar.h"
#include "platform/vb/VbError.h"

using zbt::test::VentanaPrueba;
using zbt::ui::Answer;

namespace {

const QString kClaveComilla = QStringLiteral("O'B-2");

struct Detalle {
  QString tipo, objeto, sepPar, sql;
};

QString Definicion(const Detalle& d) {
  return QStringLiteral(
             "[GENERAL]\nIdForm = PED01\nTitulo = Pedidos\n[FINSECCION]\n\n"
             "[SECCION1]\nObjetoSQL = prb_pedidos\nTipo_Obj_SQL = SQL\nTitulo = Pedidos\nTabla = prb_pedidos\n"
             "Llave = Pedido\nVerFormPred = -1\nTieneDetalles = -1\nNomCampoPri = Pedido\nNomCampoSec = Pedido\n"
             "SQL = SELECT * FROM prb_pedidos ORDER BY Pedido\n"
             "DefCmp= IndexC ¬ NomCampo ¬ Titulo ¬ Posicion ¬ AnchoCmp ¬ Tipo ¬ Origen ¬ AnchoTit\n"
             "Cmp0 = 0 ¬ Pedido ¬ Pedido ¬ N:1:1-20 ¬ 1500 ¬ Texto ¬ Llave ¬ 1100\n"
             "Cmp1 = 1 ¬ Cliente ¬ Cliente ¬ N:1:31-40 ¬ 4000 ¬ Texto ¬ Index ¬ 1100\n"
             "Cmp2 = 2 ¬ Fecha ¬ Fecha ¬ N:2:1-20 ¬ 1500 ¬ Fecha ¬ Index ¬ 1100\n"
             "Cmp3 = 3 ¬ Total ¬ Total ¬ N:2:31-20 ¬ 1500 ¬ Numero ¬ Index ¬ 1100\n"
             "Cmp4 = 4 ¬ Activo ¬ Activo ¬ N:3:1-20 ¬ 600 ¬ Logico ¬ Index ¬ 1100\n"
             "Cmp5 = 5 ¬ Nota ¬ Nota ¬ N:3:31-40 ¬ 4000 ¬ Texto ¬ Index ¬ 1100\n"
             "Cmp6 = 6 ¬ ANULADO ¬ Anulado ¬ N:4:1-20 ¬ 600 ¬ Logico ¬ Index ¬ 1100\n"
             "[FINSECCION]\n\n"
             "[SECCION2]\nObjetoSQL = %2\nTipo_Obj_SQL = %1\nTitulo = Líneas del pedido\nTabla = prb_lineas\n"
             "Llave = Linea\nSepPar = %3\nSQL = %4\n"
             "DefCmp= IndexC ¬ NomCampo ¬ Titulo ¬ AnchoCmp ¬ Alin ¬ Tipo ¬ Origen\n"
             "Cmp0 = 0 ¬ Linea ¬ Línea ¬ 600 ¬ 1 ¬ Numero ¬ Llave\n"
             "Cmp1 = 1 ¬ Pedido ¬ Pedido ¬ 0 ¬ 0 ¬ Texto ¬ Index\n"
             "Cmp2 = 2 ¬ Producto ¬ Producto ¬ 3000 ¬ 0 ¬ Texto ¬ Index\n"
             "Cmp3 = 3 ¬ Cantidad ¬ Cantidad ¬ 1200 ¬ 1 ¬ Numero ¬ Index\n"
             "Cmp4 = 4 ¬ Valor ¬ Valor ¬ 1500 ¬ 1 ¬ Numero ¬ Index\n"
             "[FINSECCION]\n")
      .arg(d.tipo, d.objeto, d.sepPar, d.sql)
      .replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}

// A grid that writes down what the toolbar hands it and keeps fixed totals.
class RejillaPrueba : public RejillaBarra {
 public:
  QStringList llamadas;
  qint64 filas = -1;
  QVariant relacion;
  QString tituloInf;
  bool visible = false;
  std::map<int, double> totales;  // by column
  void setFrmCfg(zbt::app::cFormularioPtr) override { llamadas << "FrmCfg"; }
  void setSecCfg(zbt::app::cSeccionPtr s) override { llamadas << "SecCfg=" + (s ? s->TablaPri : "-"); }
  void setCmps(zbt::app::cCamposPtr) override { llamadas << "cmps"; }
  void setNombreTabla(const QString&) override {}
  void setNombreLlave(const QString&) override {}
  void setSePuedeInsertar(bool si) override { llamadas << QString("SePuedeInsertar=%1").arg(si); }
  void setSePuedeActualizar(bool) override {}
  void setSePuedeEliminar(bool) override {}
  void setEsPrincipal(bool si) override { llamadas << QString("EsPrincipal=%1").arg(si); }
  void setComandosPrincipal(ComandosPrincipal) override {}
  void setEntornoDatos(zbt::ado::ZbtADO&) override { llamadas << "EntornoDatos"; }
  void setCN(zbt::ado::ConexionPtr) override {}
  void setFormulario(const QString& f) override { llamadas << "Formulario=" + f; }
  void setClavePadre(const QString& c) override { llamadas << "ClavePadre=" + c; }
  void setClaveHija(const QString&) override {}
  void setSep(const QString&) override {}
  void setTD(const QString&) override {}
  void setConcepto(const QString&) override {}
  void setTercero(const QString&) override {}
  void setTituloSup(const QString&) override {}
  void setTituloInf(const QString& t) override { tituloInf = t; }
  void setPrincipalModEdit(bool) override {}
  void setVisible(bool v) override { visible = v; }
  void Cargar(zbt::recordset::RecordsetPtr& rs, const QVariant&, const QVector<int16_t>&, const QVariant& r) override {
    filas = rs ? rs->recordCount() : -1;
    relacion = r;
    llamadas << "Cargar";
  }
  void ModoBt(bool) override {}
  void MoverA(int32_t p) override { llamadas << QString("MoverA=%1").arg(p); }
  zbt::vb::Currency SubTotal(int32_t, int columna) const override {
    const auto it = totales.find(columna);
    return zbt::vb::Currency::fromDouble(it == totales.end() ? 0 : it->second);
  }
  bool Guardar(int) override { return true; }
};

class ComandosTest : public zbt::test::SesionBotones {
 protected:
  QString etiqueta() const override { return QStringLiteral("bcm"); }

  void SetUp() override {
    SesionBotones::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Preparar({"CREATE TABLE prb_pedidos (Pedido varchar(20) NOT NULL PRIMARY KEY, Cliente varchar(80), Fecha datetime, "
              "Total decimal(14,2), Activo tinyint(1), Nota text, ANULADO tinyint(1))",
              "INSERT INTO prb_pedidos VALUES ('O''B-2', 'O''Brien {Cliente} [Cliente]; -- fin', '2024-02-15 00:00:00', "
              "0.01, 0, CONCAT('C:', CHAR(92), 'tmp', CHAR(92), '''x'''), 0), "
              "('P-1', 'Ana', '2024-01-31 10:20:30', 100.50, -1, NULL, 0), "
              "('P-3', 'Zoe', '2023-12-01 08:00:00', 99999999.99, -1, 'línea uno\r\nlínea dos', -1)",
              "CREATE TABLE prb_lineas (Linea int NOT NULL PRIMARY KEY, Pedido varchar(20), Producto varchar(60), "
              "Cantidad decimal(12,3), Valor decimal(14,2))",
              "INSERT INTO prb_lineas VALUES (3, 'O''B-2', 'Tuerca ''M8''', 2, 10.00), (1, 'O''B-2', 'Arandela', 4, 2.50), "
              "(2, 'O''B-2', NULL, 0.125, 0), (4, 'P-1', 'Pintura', 1, 100.50), (5, 'P-1', 'Brocha', 3, 0)",
              "CREATE TABLE vistas_prb (ID varchar(60) NOT NULL PRIMARY KEY, Titulo varchar(100), vista longtext)",
              "INSERT INTO vistas_prb VALUES ('PRB_01', 'LineasConParametro', " +
                  zbt::ado::ValorSQL("[GENERAL]\r\nParametros = Pedido\r\nSeparadorPar = {\r\nForzarLcase = 0\r\n"
                                     "[FINSECCION]\r\n[STRSQL]\r\nSELECT * FROM prb_lineas WHERE Pedido = {Pedido} "
                                     "ORDER BY Linea\r\n[FINSECCION]\r\n") +
                  "), ('PRB_02', 'LineasSinParametro', " +
                  zbt::ado::ValorSQL("[GENERAL]\r\nForzarLcase = 0\r\n[FINSECCION]\r\n[STRSQL]\r\nSELECT * FROM "
                                     "prb_lineas ORDER BY Linea\r\n[FINSECCION]\r\n") +
                  ")"});
    Programa().NombreTablaVistas = QStringLiteral("vistas_prb");
  }
  zbt::app::cFormularioPtr Formulario(const Detalle& d = {"prb_lineas", "prb_lineas", "", ""}) {
    auto def = zbt::app::LeerDefinicionTexto(Definicion(d), QStringLiteral("PED01"));
    EXPECT_TRUE(def);
    return def;
  }
  // The window as the master-detail window sets it up, the detail grid a table view.
  void Abrir(VentanaPrueba& v, const zbt::app::cFormularioPtr& f, bool conRejilla2 = true) {
    if (conRejilla2) {
      vista_ = new QTableView(&v);
      vista_->setGeometry(zbt::ui::twipsRect(120, 5200, 6000, 2000));
      v.Botones->setRejilla2(vista_);
    }
    v.Abrir(Contexto(), f);
    ASSERT_FALSE(v.Botones->ErrorRS) << ed_.LastErrorDesc().toStdString();
  }
  QString Clave(const VentanaPrueba& v) const { return v.Botones->ConjuntoDatos()->value(QStringLiteral("Pedido")).toString(); }

  QTableView* vista_ = nullptr;
};

// Moves at both ends: only an actual move shows the record and raises
// SeMovio; an index outside the buttons only ends the command; a data set
// that never opened lets only "Salir" through.
TEST_F(ComandosTest, MovesAtBothEndsAndTheUnopenedToolbar) {
  VentanaPrueba v;
  Abrir(v, Formulario());
  int movidos = 0;
  QObject::connect(v.Botones, &BotonesStandard::SeMovio, [&] { ++movidos; });
  struct Paso {
    ComandoBarra boton;
    QString clave;
    int movidos;
  };
  using C = ComandoBarra;
  const Paso pasos[] = {{C::Anterior, kClaveComilla, 0}, {C::Primero, kClaveComilla, 1}, {C::Siguiente, "P-1", 2},
                        {C::Ultimo, "P-3", 3},           {C::Siguiente, "P-3", 3},       {C::Ultimo, "P-3", 3},
                        {C::Anterior, "P-1", 4},         {static_cast<C>(20), "P-1", 4}};
  for (const Paso& p : pasos) {
    SCOPED_TRACE(Posicion(p.boton));
    v.Botones->AccionReg = 99;
    EXPECT_EQ(v.Botones->cmdBD_Click(p.boton), p.boton);
    EXPECT_EQ(Clave(v), p.clave);
    EXPECT_EQ(v.campo(0).Texto().toString(), p.clave);
    EXPECT_EQ(movidos, p.movidos);
    EXPECT_EQ(v.Botones->AccionReg, 0);
  }
  EXPECT_EQ(estado_, "1:Registro: 2 de 3");

  VentanaPrueba cerrada;
  int salidas = 0;
  QObject::connect(cerrada.Botones, &BotonesStandard::Salida, [&](ArgsSalida&) { ++salidas; });
  for (int i = 0; i < 13; ++i) cerrada.Botones->cmdBD_Click(static_cast<ComandoBarra>(i));
  EXPECT_EQ(salidas, 0);
  EXPECT_EQ(cerrada.Botones->AccionReg, 0);
  EXPECT_FALSE(cerrada.Botones->EstaBuscando);
  cerrada.Botones->cmdBD_Click(ComandoBarra::Salir);
  EXPECT_EQ(salidas, 1);
}

// "Salir" while a record is entered or edited runs as "Cancelar" and the
// window stays; otherwise the host's answer decides, and a window that
// closes leaves the registry of forms.
TEST_F(ComandosTest, ExitCancelsARecordInHandOrAsksTheHost) {
  VentanaPrueba v;
  Abrir(v, Formulario());
  bool respuesta = false;
  int salidas = 0;
  QObject::connect(v.Botones, &BotonesStandard::Salida, [&](ArgsSalida& a) {
    EXPECT_FALSE(a.OpResp);
    ++salidas;
    a.OpResp = respuesta;
  });
  struct Caso {
    bool nuevo, editado, respuesta;
    ComandoBarra corrido;
    int salidas;
    bool cerrando;
  };
  using C = ComandoBarra;
  for (const Caso& c : {Caso{true, false, true, C::Cancelar, 0, false}, Caso{false, true, true, C::Cancelar, 0, false},
                        Caso{false, false, false, C::Salir, 1, false}, Caso{false, false, true, C::Salir, 1, true}}) {
    SCOPED_TRACE(testing::Message() << c.nuevo << c.editado << c.respuesta);
    salidas = 0;
    respuesta = c.respuesta;
    v.Botones->setEsNuevo(c.nuevo);
    v.Botones->setEsEditado(c.editado);
    EXPECT_EQ(v.Botones->cmdBD_Click(ComandoBarra::Salir), c.corrido);
    EXPECT_EQ(salidas, c.salidas);
    EXPECT_EQ(v.Botones->CerrandoFormulario(), c.cerrando);
    EXPECT_EQ(v.Botones->AccionReg, 0);
  }
}

// New, edit and delete pass the section's rights, the voided-document check
// and the dependency control, in that order; a refusal leaves the command's
// action behind. "Nuevo registro" does not look at the voided flag. (The
// working date is the server's, so the new record asks no permission; the
// delete that passes asks its confirmation, answered No.)
TEST_F(ComandosTest, EntryChecksRefuseByRightsVoidedDocumentAndDependencies) {
  using C = ComandoBarra;
  SesionActual().FechaPrograma = ed_.FechaServer();
  struct Caso {
    ComandoBarra boton;
    bool permitido, ultimo, dependencias;
    QString mensaje;
    long accion;
    int consultas;  // times the dependency control was asked
  };
  const QString modificar = QString::fromUtf8("Este documento está anulado. No se puede modificar");
  const QString eliminar = QString::fromUtf8("Este documento está anulado. No se puede eliminar");
  const auto sinPermiso = [](const char* accion) {
    return QStringLiteral("Usted no tiene permiso para %1 registros en este formulario.").arg(QLatin1String(accion));
  };
  const Caso casos[] = {
      {C::Nuevo, false, false, true, sinPermiso("crear"), 2, 0},
      {C::Editar, false, false, true, sinPermiso("modificar"), 3, 0},
      {C::Eliminar, false, false, true, sinPermiso("eliminar"), 8, 0},
      {C::Editar, true, true, true, modificar, 3, 0}, {C::Eliminar, true, true, true, eliminar, 8, 0}, {C::Nuevo, true, true, true, "", 0, 1},
      {C::Editar, true, false, false, "", 3, 1},   {C::Eliminar, true, false, true, "", 0, 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << Posicion(c.boton) << c.permitido << c.ultimo << c.dependencias);
    auto f = Formulario();
    auto& m = f->SeccionM();
    m.PermitirADD = m.PermitirEDIT = m.PermitirDELETE = c.permitido;
    VentanaPrueba v;
    Abrir(v, f);
    if (c.ultimo) v.Botones->cmdBD_Click(ComandoBarra::Ultimo);
    EXPECT_EQ(v.Botones->ANULADO(), c.ultimo);
    int consultas = 0;
    v.Botones->SuperarDependencias = [&](ComandoBarra indice, cScriptSQL& lote) {
      EXPECT_EQ(indice, c.boton);
      EXPECT_EQ(lote.Count(), 0);
      ++consultas;
      return c.dependencias;
    };
    if (!c.mensaje.isEmpty()) dialogos().answer(Answer::Ok, c.mensaje);
    const bool confirma = c.boton == ComandoBarra::Eliminar && c.dependencias && c.consultas == 1;
    if (confirma) dialogos().answer(Answer::No, "Esta seguro que desea eliminar");
    v.Botones->cmdBD_Click(c.boton);
    EXPECT_EQ(v.Botones->AccionReg, c.accion);
    EXPECT_EQ(consultas, c.consultas);
    EXPECT_EQ(dialogos().prompts().size(), c.mensaje.isEmpty() && !confirma ? 0 : 1);
    dialogos().reset();
  }
}

// Two presses on a form without a detail section go to the grid and back;
// a form with one stays in form view. Both tell the host to recompute its
// subtotals. Without the grid the step fails under the command's title.
TEST_F(ComandosTest, ChangeOfViewSwitchesTheGridAndTheForm) {
  auto sinDetalle = Formulario();
  sinDetalle->SeccionM().TieneSub = false;
  RejillaPrueba rejilla;
  VentanaPrueba v;
  v.Botones->setRejillaEspecial01(&rejilla);
  Abrir(v, sinDetalle);
  v.show();
  std::vector<int> secciones;
  QObject::connect(v.Botones, &BotonesStandard::ActSubtotales, [&](ArgsActSubtotales& a) { secciones.push_back(a.Seccion); });
  rejilla.llamadas.clear();
  const QIcon formaIcono = v.Botones->cmdBD(ComandoBarra::CambiarVista)->icon();
  v.Botones->cmdBD_Click(ComandoBarra::CambiarVista);
  EXPECT_EQ(v.Botones->VistaActual(), 2);
  EXPECT_TRUE(rejilla.visible);
  EXPECT_FALSE(v.Marco->isVisible());
  EXPECT_EQ(rejilla.filas, 3) << "the grid lists the master rows";
  EXPECT_EQ(rejilla.llamadas, QStringList({"EntornoDatos", "Formulario=PED01", "FrmCfg", "SecCfg=prb_pedidos", "cmps",
                                           "SePuedeInsertar=1", "EsPrincipal=1", "EntornoDatos", "Cargar"}));
  EXPECT_NE(v.Botones->cmdBD(ComandoBarra::CambiarVista)->icon().cacheKey(), formaIcono.cacheKey());
  v.Botones->cmdBD_Click(ComandoBarra::Siguiente);
  EXPECT_TRUE(rejilla.llamadas.contains("MoverA=2")) << "the grid follows the moves";
  v.Botones->cmdBD_Click(ComandoBarra::CambiarVista);
  EXPECT_EQ(v.Botones->VistaActual(), 1);
  EXPECT_FALSE(rejilla.visible);
  EXPECT_TRUE(v.Marco->isVisible());

  VentanaPrueba d;
  Abrir(d, Formulario());
  QObject::connect(d.Botones, &BotonesStandard::ActSubtotales, [&](ArgsActSubtotales& a) { secciones.push_back(a.Seccion); });
  d.Botones->cmdBD_Click(ComandoBarra::CambiarVista);
  EXPECT_EQ(d.Botones->VistaActual(), 1);
  EXPECT_EQ(secciones, std::vector<int>({1, 1, 2}));

  VentanaPrueba sinRejilla;
  Abrir(sinRejilla, sinDetalle);
  dialogos().answer(Answer::Abort, "Ocurrio el error 91");
  sinRejilla.Botones->cmdBD_Click(ComandoBarra::CambiarVista);
  EXPECT_EQ(dialogos().prompts().last().title, "Error Inesperado [Bt Saliendo del Formulario]");
  EXPECT_EQ(sinRejilla.Botones->AccionReg, 12) << "an Abort leaves the command's action";
}

// While a command shows its message box, a click on another button and a
// key on a button run nothing; the host's own call from inside an event of
// the toolbar still runs, and once the box is gone the click works again.
TEST_F(ComandosTest, ASecondClickWhileAMessageBoxIsUpRunsNothing) {
  VentanaPrueba v;
  Abrir(v, Formulario());
  v.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&v, zbt::test::kEsperaMs));
  v.Botones->cmdBD_Click(ComandoBarra::Ultimo);  // the voided document
  ASSERT_TRUE(v.Botones->ANULADO());
  zbt::test::DialogosConAccion dialogos;
  QStringList durante;
  dialogos.durante = [&](const zbt::ui::MessageRequest&) {
    QTest::mouseClick(v.Botones->cmdBD(ComandoBarra::Anterior), Qt::LeftButton);
    QTest::keyClick(v.Botones->cmdBD(ComandoBarra::Anterior), Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
    durante << Clave(v) + QString(" %1").arg(v.Botones->AccionReg);
  };
  this->dialogos().answer(Answer::Ok, "No se puede modificar");
  QTest::mouseClick(v.Botones->cmdBD(ComandoBarra::Editar), Qt::LeftButton);
  EXPECT_EQ(durante, QStringList({"P-3 3"}));
  EXPECT_EQ(Clave(v), "P-3") << "the click during the box moved nothing";
  EXPECT_EQ(this->dialogos().prompts().size(), 1) << "the key during the box showed no script";

  // The host closing from the exit event runs its own nested command.
  QObject::connect(v.Botones, &BotonesStandard::Salida, [&](ArgsSalida& a) {
    v.Botones->cmdBD_Click(ComandoBarra::Primero);
    a.OpResp = false;
  });
  QTest::mouseClick(v.Botones->cmdBD(ComandoBarra::Salir), Qt::LeftButton);
  EXPECT_EQ(Clave(v), kClaveComilla);
  dialogos.durante = {};
  zbt::ui::installDialogs(&zbt::test::scriptedDialogs());
  QTest::mouseClick(v.Botones->cmdBD(ComandoBarra::Siguiente), Qt::LeftButton);
  EXPECT_EQ(Clave(v), "P-1");
}

// The host hears each key on a button first; Ctrl+Shift+F12 (Alt or not)
// shows the shown record's script, other keys and a key the host cleared nothing.
TEST_F(ComandosTest, ButtonKeysReachTheHostAndCtrlShiftF12ShowsTheRecord) {
  VentanaPrueba v;
  Abrir(v, Formulario());
  v.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&v, zbt::test::kEsperaMs));
  bool borrar = false;
  std::vector<std::array<int, 3>> oidos;
  QObject::connect(v.Botones, &BotonesStandard::KeyDown, [&](ArgsTeclaBoton& a) {
    oidos.push_back({Posicion(a.Boton), a.KeyCode, a.Shift});
    if (borrar) a.KeyCode = 0;
  });
  struct Caso {
    Qt::KeyboardModifiers mods;
    bool borrar, muestra;
  };
  const Caso casos[] = {{Qt::ControlModifier | Qt::ShiftModifier, false, true},
                        {Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier, false, true},
                        {Qt::NoModifier, false, false},
                        {Qt::ControlModifier, false, false},
                        {Qt::ControlModifier | Qt::ShiftModifier, true, false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(int(c.mods));
    borrar = c.borrar;
    oidos.clear();
    if (c.muestra) dialogos().closeText("REPLACE INTO prb_pedidos (Pedido, Cliente");
    QTest::keyClick(v.Botones->cmdBD(ComandoBarra::Nuevo), Qt::Key_F12, c.mods);
    // The modifier keys reach the host too; the F12 comes last.
    ASSERT_FALSE(oidos.empty());
    EXPECT_EQ(oidos.back()[0], Posicion(ComandoBarra::Nuevo));
    EXPECT_EQ(oidos.back()[1], 123);
    EXPECT_FALSE(dialogos().pending());
    if (c.muestra) EXPECT_EQ(dialogos().prompts().last().title, "");
  }
}

// The search panel: a text by its beginning (a quote typed in it), a date
// as the user writes it, a number at the keyword's start, each direction,
// no match, no keyword, a host's positioning, and in "NORMAL" refresh a
// record another workstation added.
TEST_F(ComandosTest, SearchPanelFindsByFieldAndKeyword) {
  auto f = Formulario();
  f->SeccionM().ModoRefresh = QStringLiteral("Completo");
  VentanaPrueba v;
  Abrir(v, f);
  v.show();
  int busquedas = 0;
  QObject::connect(v.Botones, &BotonesStandard::Busqueda, [&] { ++busquedas; });
  v.Botones->cmdBD_Click(ComandoBarra::Buscar);
  EXPECT_EQ(busquedas, 1);
  EXPECT_EQ(v.Botones->AccionReg, 9);
  EXPECT_TRUE(v.Botones->EstaBuscando);
  EXPECT_TRUE(v.Botones->Frame2()->isVisible());
  EXPECT_FALSE(v.Botones->Frame1()->isVisible());
  ASSERT_EQ(v.Botones->cmbLC()->count(), 7);
  EXPECT_EQ(v.Botones->cmbLC()->itemText(1), "Cliente");
  const QString sinCoincidencia = QString::fromUtf8("No se encontro ninguna coincidencia con el Patrón de Busqueda");
  struct Caso {
    int campo;
    QString palabra;
    int boton;
    QString clave;  // where the toolbar stands afterwards
    QString mensaje;
    int predeterminado;
  };
  const Caso casos[] = {
      {1, " o'b", 0, kClaveComilla, "", 2},
      {1, "o'b", 2, kClaveComilla, sinCoincidencia, 0},
      {1, "", 0, kClaveComilla, "Especifique Palabra Clave", 0},
      {3, "99999999.99 pesos", 3, "P-3", "", 1},
      {2, "15/02/2024", 0, kClaveComilla, "", 2},
      {4, "-1", 3, "P-3", "", 1},
      {4, "-1", 1, "P-1", "", 1},
      {4, "-1", 1, "P-1", sinCoincidencia, 1},
      {0, "p", 3, "P-3", "", 1},
      {0, "P", 0, "P-1", "", 2},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.palabra.toStdString() + " " + std::to_string(c.boton));
    v.Botones->cmbLC()->setCurrentIndex(c.campo);
    v.Botones->txtPalCla()->setText(c.palabra);
    if (!c.mensaje.isEmpty()) dialogos().answer(Answer::Ok, c.mensaje);
    QTest::mouseClick(v.Botones->Buscar(c.boton), Qt::LeftButton);
    EXPECT_FALSE(dialogos().pending());
    EXPECT_EQ(Clave(v), c.clave);
    EXPECT_EQ(v.campo(0).Texto().toString(), c.clave);
    EXPECT_EQ(v.Botones->BotonPredeterminado(), c.predeterminado);
  }
  // A host puts the toolbar on a record; the panel is left as it was.
  v.Botones->BuscarPASU("Pedido = 'O''B-2'", 0);
  EXPECT_EQ(Clave(v), kClaveComilla);
  dialogos().answer(Answer::Ok, sinCoincidencia);
  v.Botones->BuscarPASU("Pedido = 'P-9'", 0);
  EXPECT_EQ(Clave(v), kClaveComilla);
  QTest::mouseClick(v.Botones->cmdBus(), Qt::LeftButton);
  EXPECT_FALSE(v.Botones->EstaBuscando);
  EXPECT_TRUE(v.Botones->Frame1()->isVisible());
  EXPECT_FALSE(v.Botones->Frame2()->isVisible());

  // Another workstation adds a record: only a "NORMAL" section finds it.
  Preparar({"INSERT INTO prb_pedidos (Pedido, Cliente) VALUES ('Q-1', 'Nuevo de otra estación')"});
  for (const QString modo : {"Completo", "NORMAL"}) {
    SCOPED_TRACE(modo.toStdString());
    f->SeccionM().ModoRefresh = modo;
    if (modo != "NORMAL") dialogos().answer(Answer::Ok, sinCoincidencia);
    v.Botones->BuscarPASU("Pedido = 'Q-1'", 0);
    EXPECT_EQ(Clave(v), modo == "NORMAL" ? "Q-1" : kClaveComilla);
  }
}

// The detail rows follow the master through each shape of the detail
// source, with the master key (holding a quote) as one value; a record being
// entered gets the detail's columns and no rows.
TEST_F(ComandosTest, DetailRowsFollowTheMasterInEachShape) {
  const Detalle detalles[] = {
      {"prb_lineas", "prb_lineas", "", ""},
      {"SQL", "x", "@", "SELECT * FROM prb_lineas WHERE Pedido = @IdRS AND @IdRS = @IDRS ORDER BY Linea"},
      {"SQL", "x", "", "SELECT * FROM prb_lineas ORDER BY Linea"},
      {"VISTA", "LineasConParametro", "", ""},
      {"VISTA", "LineasSinParametro", "", ""},
  };
  for (const Detalle& d : detalles) {
    SCOPED_TRACE((d.tipo + " " + d.objeto).toStdString());
    RejillaPrueba items;
    VentanaPrueba v;
    v.Botones->setRejillaEspecial02(&items);
    Abrir(v, Formulario(d));
    EXPECT_EQ(v.Botones->ColumnasSub[2].Nombre, QString("Producto").leftJustified(30));
    EXPECT_EQ(v.Botones->ColumnasSub[3].Alineacion, 1);
    EXPECT_EQ(v.Botones->CantColumnasSub, 5);
    struct Fila {
      QString clave;
      QStringList productos;
    };
    for (const Fila& fila : {Fila{kClaveComilla, {"Arandela", "", "Tuerca 'M8'"}}, Fila{"P-1", {"Pintura", "Brocha"}},
                             Fila{"P-3", {}}}) {
      SCOPED_TRACE(fila.clave.toStdString());
      EXPECT_EQ(Clave(v), fila.clave);
      auto cr2 = v.Botones->cr2();
      ASSERT_TRUE(cr2) << ed_.LastErrorDesc().toStdString();
      QStringList productos;
      if (cr2->recordCount() > 0)
        for (cr2->moveFirst(); !cr2->eof(); cr2->moveNext()) productos << cr2->value(QStringLiteral("Producto")).toString();
      productos.sort();
      QStringList esperados = fila.productos;
      esperados.sort();
      EXPECT_EQ(productos, esperados);
      EXPECT_EQ(vista_->model()->rowCount(), fila.productos.size());
      EXPECT_EQ(vista_->model()->headerData(2, Qt::Horizontal).toString(), "Producto");
      EXPECT_EQ(items.relacion.toString(), fila.clave);
      EXPECT_EQ(items.filas, fila.productos.size());
      EXPECT_EQ(items.tituloInf, QString("Total Items: %1").arg(fila.productos.size()));
      v.Botones->cmdBD_Click(ComandoBarra::Siguiente);
    }
    if (d.sepPar == "@") EXPECT_EQ(Variable("IDRS"), "P-3");
    if (d.tipo == "VISTA") continue;
    v.Botones->setEsNuevo(true);
    v.Botones->Enlazar();
    ASSERT_TRUE(v.Botones->cr2());
    EXPECT_EQ(v.Botones->cr2()->recordCount(), 0);
    EXPECT_EQ(v.Botones->cr2()->fields().size(), 5u);
  }
}

// A connection killed while the detail rows load brings the retry dialog
// with the statement behind it: "Reintentar" loads them, "Cancelar" leaves
// them, "Finalizar" closes through the window's own unload check.
TEST_F(ComandosTest, KilledConnectionDuringTheDetailOffersRetry) {
  struct Caso {
    int respuesta;
    bool cargado;
    int cierres;
  };
  for (const Caso& c : {Caso{0, true, 0}, Caso{1, false, 0}, Caso{2, false, 1}}) {
    SCOPED_TRACE(c.respuesta);
    // The detail takes and gives back a named lock: while the test holds it,
    // each run of the detail waits there until the killer finds it, however
    // loaded the machine is.
    const QString cerrojo = QString("'detalle_%1_%2'").arg(db_->name()).arg(c.respuesta);
    const Detalle lento{"SQL", "x", "",
                        "SELECT l.* FROM prb_lineas l, (SELECT GET_LOCK(" + cerrojo + ", 30) + RELEASE_LOCK(" + cerrojo +
                            ") AS s) p ORDER BY l.Linea"};
    VentanaPrueba v;
    Abrir(v, Formulario(lento));
    ASSERT_EQ(sql_->scalar("SELECT GET_LOCK(" + cerrojo + ", 0)").value_or(QString()), "1");
    int cierres = 0;
    struct Guardian : QObject {
      int* cierres;
      bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::Close) return false;
        ++*cierres;
        e->ignore();  // unsaved edits: the window refuses to close
        return true;
      }
    } guardian;
    guardian.cierres = &cierres;
    v.installEventFilter(&guardian);
    // The data environment reconnects and runs the statement again once, so
    // the connection is killed under the statement and under its rerun (a
    // connection already killed may still be listed: it is not counted
    // again). Then the lock is let go, so "Reintentar" loads the rows.
    QStringList muertas;
    QTimer verdugo;
    verdugo.setInterval(10);
    QObject::connect(&verdugo, &QTimer::timeout, [&] {
      QString filtro = "INFO LIKE '%" + cerrojo.mid(1, cerrojo.size() - 2) + "%' AND ID <> CONNECTION_ID()";
      if (!muertas.isEmpty()) filtro += " AND ID NOT IN (" + muertas.join(", ") + ")";
      const auto id = sql_->scalar("SELECT ID FROM information_schema.PROCESSLIST WHERE " + filtro + " LIMIT 1");
      if (!id || muertas.size() >= 2 || !sql_->exec("KILL " + *id)) return;
      muertas << *id;
      if (muertas.size() == 2) sql_->exec("DO RELEASE_LOCK(" + cerrojo + ")");
    });
    verdugo.start();
    dialogos().choose(c.respuesta, "Ocurrio el Error");
    v.Botones->cmdBD_Click(ComandoBarra::Siguiente);
    verdugo.stop();
    EXPECT_EQ(muertas.size(), 2);
    ASSERT_FALSE(dialogos().pending());
    ASSERT_FALSE(dialogos().prompts().isEmpty());
    const auto& p = dialogos().prompts().first();
    EXPECT_EQ(p.title, "Error de acceso a Datos");
    EXPECT_EQ(p.buttons, "Reintentar; Cancelar; Finalizar");
    EXPECT_TRUE(p.sql.contains("GET_LOCK(" + cerrojo, Qt::CaseInsensitive)) << p.sql.toStdString();
    EXPECT_EQ(v.Botones->cr2() != nullptr, c.cargado);
    if (c.cargado) EXPECT_EQ(v.Botones->cr2()->recordCount(), 2);
    EXPECT_EQ(cierres, c.cierres);
    EXPECT_EQ(Clave(v), "P-1");
    sql_->exec("DO RELEASE_LOCK(" + cerrojo + ")");
    dialogos().reset();
    v.removeEventFilter(&guardian);
  }
}

// The window's connection lost while a transaction was open on it: the
// server threw that transaction away, and the detail refused as long as the
// environment keeps it. "Reintentar" drops it, reconnects once the user
// agrees, and loads the rows; nothing asks again.
TEST_F(ComandosTest, RetryAfterTheConnectionWasLostInsideATransactionReconnects) {
  VentanaPrueba v;
  Abrir(v, Formulario());
  zbt::ado::ZbtADO& ed = *v.Botones->EntornoDatos();
  ASSERT_TRUE(ed.BEGIN());
  ASSERT_TRUE(sql_->exec("KILL " + ed.ConectionID()));
  ASSERT_FALSE(ed.ExecuteSQL("UPDATE prb_pedidos SET Nota = Nota")) << "the loss is found inside the transaction";
  dialogos()
      .choose(0, "Ocurrio el Error")
      .answer(Answer::Yes, QString::fromUtf8("Ha perdido conexión con el servidor. ¿Desea reconectar?"));
  v.Botones->cmdBD_Click(ComandoBarra::Siguiente);
  EXPECT_FALSE(dialogos().pending());
  EXPECT_EQ(dialogos().prompts().size(), 2) << "the retry is not offered again";
  EXPECT_EQ(Clave(v), "P-1");
  ASSERT_TRUE(v.Botones->cr2());
  EXPECT_EQ(v.Botones->cr2()->recordCount(), 2);
  EXPECT_FALSE(ed.TransaccionIniciada());
}

// The boxes: one per definition row, added under the host's first box;
// from the subtotal query (the key holding a quote goes in as one value) or
// from the detail grid's totals with the ratio of the second to the first.
TEST_F(ComandosTest, SubtotalBoxesFromTheQueryAndFromTheGrid) {
  struct Caso {
    QString consulta;
    QStringList textos;  // boxes of the first record
  };
  const Caso casos[] = {
      {"SELECT 0 AS Nada, SUM(Cantidad), SUM(Cantidad * Valor), NULL FROM prb_lineas WHERE Pedido = |'IDRS'|",
       {"6.125", "30", "0"}},
      {"", {"4", "10", "2.5"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.consulta.toStdString());
    auto f = Formulario();
    f->QueryST = c.consulta;
    f->TieneST = true;
    f->ClnRsST = {{0, 3, "Cantidad", 900, 1200, 1, ""}, {1, 4, "", 900, 1200, 1, ""}, {2, 0, "", 900, 1200, 125, ""}};
    RejillaPrueba items;
    items.totales = {{3, 4}, {4, 10}};
    VentanaPrueba v;
    auto* modelo = new Campo(&v);
    modelo->setGeometry(zbt::ui::twipsRect(8000, 200, 3000, 300));
    modelo->AplicarPredeterminados();
    MatrizCampos cajas(modelo);
    v.Botones->setCampoSubT(&cajas);
    v.Botones->setRejillaEspecial02(&items);
    int avisos = 0;
    QObject::connect(v.Botones, &BotonesStandard::ActSubtotales, [&](ArgsActSubtotales& a) {
      EXPECT_EQ(a.Seccion, 2);
      ++avisos;
    });
    Abrir(v, f);
    ASSERT_EQ(cajas.Count(), 3);
    EXPECT_GE(avisos, 1);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(cajas.Left(i), cajas.Left(0)) << i;
      if (i > 0) EXPECT_EQ(cajas.Top(i), cajas.Top(i - 1) + cajas.Height(i - 1)) << i;
      EXPECT_EQ(cajas(i).Estilo(), "SubTotal");
      EXPECT_DOUBLE_EQ(cajas(i).Texto().toDouble(), c.textos[i].toDouble()) << i;
    }
    EXPECT_EQ(cajas(0).Titulo(), "Cantidad");
    EXPECT_EQ(cajas(1).Titulo(), "SubTotal1");
    v.Botones->setEsNuevo(true);
    EXPECT_FALSE(v.Botones->SubTotBD()) << "a record being entered keeps the boxes";
  }
}

// The script of a record holding quotes, NULLs, decimals, dates with time,
// flags and backslashes loads through the mariadb client into another
// database and reads back equal, field by field, master and detail.
TEST_F(ComandosTest, ExportedRecordLoadsBackThroughTheClient) {
  VentanaPrueba v;
  Abrir(v, Formulario());
  const QString script = v.Botones->ExportarSQL("REPLACE");
  ASSERT_TRUE(script.startsWith("REPLACE INTO prb_pedidos (Pedido, Cliente, Fecha, Total, Activo, Nota, ANULADO) \r"
                                " VALUES ('O''B-2', ")) << script.toStdString();
  EXPECT_FALSE(script.contains('\n'));
  EXPECT_EQ(script.count("REPLACE INTO prb_lineas"), 3);
  EXPECT_LT(script.indexOf("VALUES (1,"), script.indexOf("VALUES (3,")) << "detail rows by their first column";
  const QString insertar = v.Botones->ExportarSQL("INSERT");
  EXPECT_TRUE(insertar.startsWith("INSERT INTO prb_pedidos (Pedido,")) << insertar.toStdString();
  EXPECT_TRUE(insertar.endsWith("); "));
  EXPECT_FALSE(insertar.contains("prb_lineas"));
  EXPECT_TRUE(v.Botones->ExportarSQL("insert").startsWith("REPLACE")) << "only INSERT in capitals";

  zbt::test::ScratchDatabase otra(*server_, "exp");
  ASSERT_TRUE(otra.ok());
  zbt::test::TestConnection destino(*server_, otra.name());
  for (const QString t : {"prb_pedidos", "prb_lineas"})
    ASSERT_TRUE(destino.exec(QString("CREATE TABLE %1 LIKE `%2`.%1").arg(t, db_->name())));
  for (const QString& texto : {script, insertar}) {
    QProcess cliente;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("MYSQL_PWD", server_->password);
    cliente.setProcessEnvironment(env);
    cliente.start("mariadb", {"--no-defaults", "-h" + server_->host, "-P" + QString::number(server_->port),
                              "-u" + server_->user, otra.name()});
    ASSERT_TRUE(cliente.waitForStarted());
    cliente.write(texto.toUtf8());
    cliente.closeWriteChannel();
    ASSERT_TRUE(cliente.waitForFinished(zbt::test::kEsperaMs));
    EXPECT_EQ(cliente.exitCode(), 0) << cliente.readAllStandardError().toStdString();
    if (texto == insertar) break;
    ASSERT_TRUE(destino.exec("DELETE FROM prb_pedidos"));
  }
  const QString pedido = "SELECT * FROM %1prb_pedidos WHERE Pedido = 'O''B-2'";
  const QString lineas = "SELECT * FROM %1prb_lineas WHERE Pedido = 'O''B-2' ORDER BY Linea";
  for (const QString& q : {pedido, lineas}) {
    const QStringList original = sql_->rows(q.arg(""));
    const QStringList cargado = destino.rows(q.arg(""));
    ASSERT_FALSE(original.isEmpty());
    EXPECT_EQ(cargado, original);
  }
  EXPECT_EQ(destino.scalar("SELECT Nota FROM prb_pedidos"), QString("C:\\tmp\\'x'"));
  EXPECT_EQ(v.Botones->ExportarSQL("REPLACE").isEmpty(), false);
  Preparar({"DELETE FROM prb_pedidos WHERE Pedido = 'O''B-2'"});
  EXPECT_EQ(v.Botones->ExportarSQL("REPLACE"), "") << "a record no longer there";
}

// Product codes by the first field's rule, continuing the highest code with
// the same beginning; a code that already fits is left alone, a filled
// field asks first, and a consecutive never runs past its last number.
TEST_F(ComandosTest, ProductCodesByTheFieldsRule) {
  struct Caso {
    QString regla, categoria, nombre, actual;
    QStringList existentes;
    std::function<void(zbt::test::ScriptedDialogs&)> respuestas;
    QString resultado;
    bool falla;
  };
  auto nada = [](zbt::test::ScriptedDialogs&) {};
  const Caso casos[] = {
      {"PCATNOMCON", "Herramientas", "tornillo", "", {}, nada, "AHERTOR001", false},
      {"PCATNOMCON", "Herramientas", "tornillo", "", {"AHERTOR041", "AHERTOR7", "AHERTOS999"}, nada, "AHERTOR042", false},
      {"PCATNOMCON", "Herramientas", "tornillo", "", {"AHERTOR999"},
       [](auto& d) { d.answer(Answer::Ok, "Debe aumentar el numero de digitos"); }, "", true},
      {"catnomcon", "Ti", "tornillo", "", {},
       [](auto& d) { d.answer(Answer::Ok, "La descripcion de Categoria es indispensable"); }, "TITOR001", false},
      {"CATNOMCON", "5_%", "a'b", "", {"5X%A'B009", "5_XA'B008", "5_%A'B002"}, nada, "5_%A'B003", false},
      {"CONSEC", "", "", "", {"000457", "99"}, nada, "000458", false},
      {"CONS", "", "", "", {}, nada, "0001", false},
      {"CON", "", "", "045", {"100"}, nada, "045", false},
      {"CON", "", "", "XY", {"100"}, [](auto& d) { d.answer(Answer::Yes, "Se ha generado el Nuevo Codigo: 101"); }, "101",
       false},
      {"CON", "", "", "XY", {"100"}, [](auto& d) { d.answer(Answer::No, "101"); }, "XY", false},
      {"CONS", "", "", "", {"12AB"}, [](auto& d) { d.answer(Answer::Ok, "<< 12AB >>"); }, "", false},
      {"CATCON", "Herramientas", "tornillo", "", {}, nada, "", false},
  };
  SesionActual().PrefijoDocumentos = " a ";
  for (const Caso& c : casos) {
    SCOPED_TRACE((c.regla + " " + c.existentes.join(",")).toStdString());
    Preparar({"DELETE FROM productos"});
    for (const QString& e : c.existentes) Preparar({"INSERT INTO productos (IdProd, NomProd) VALUES (" + zbt::ado::ValorSQL(e) + ", " + zbt::ado::ValorSQL(e) + ")"});
    VentanaPrueba v;
    v.Botones->RecibirContexto(Contexto());
    v.Botones->setCampoPrin(v.Campos.get());
    for (int i = 1; i <= 5; ++i) v.Campos->Cargar(i);
    v.Botones->setEsNuevo(true);
    v.campo(0).FormaGenerar = c.regla;
    v.campo(0).setTexto(c.actual);
    v.campo(1).setTexto(c.nombre);
    v.campo(5).setDescripcion(c.categoria);
    c.respuestas(dialogos());
    bool fallo = false;
    try {
      ResagosGenerarCodigo(*v.Botones);
    } catch (const zbt::vb::VbError&) {
      fallo = true;
    }
    EXPECT_EQ(fallo, c.falla);
    EXPECT_EQ(v.campo(0).Texto().toString(), c.falla ? c.actual : c.resultado);
    EXPECT_FALSE(dialogos().pending());
    dialogos().reset();
  }
}

}  // namespace

namespace {

// "Imprimir" asks the print options for the form's report of the company
// type, and the generator prints the master rows, one page each, to the PDF
// printer; an empty data set asks nothing, a cancelled dialog prints nothing.
TEST_F(ComandosTest, PrintHandsTheFormsReportAndRowsToTheGenerator) {
  zbt::basic::sistemaArchivos().setRutaApp(carpeta_.path());
  QDir(carpeta_.path()).mkpath("Reportes");
  FijarImpresoraActual("PDFCreator");
  RegistrarVentanasReportes();
  Programa().NombreTablaReportes = QStringLiteral("rpts350");
  SesionActual().CodTipoEmpresa = 2;
  archivo("Reportes/Pedidos2.ini",
          "[General]\nVersion=3.5\nTitulo=Pedidos\nPapel=1\nOrientacion=Vertical\nIzq=15\nDer=15\nSup=20\nInf=20\n"
          "Fuente=Arial\nTamaño=10\nVerPie=Verdadero\nTipoInforme=1\nNumeroDeSecciones=1\nOrigenDatos=RS1\n"
          "\n[Fuentes]\nFuente1=F1; Arial; Normal; TrueType\n[Pie]\nFila1=Pagina {Pag}; 0\n"
          "[Seccion1]\nEstilo=1\nEtiquetas=3\nSaltoPagina=Verdadero\nMaxLineas=3\n"
          "Campo1=Pedido; Pedido; 0; 60; ; ; 0; 0\nCampo2=Cliente; Cliente; 0; 150; ; ; 0; 10\n"
          "Campo3=Nota; Nota; 0; 150; ; ; 0; 20\n");
  zbt::test::AnfitrionPrueba host;
  auto f = Formulario();
  f->NombreRpt = "Pedidos";
  f->DistinguirTE = true;
  VentanaPrueba v;
  Abrir(v, f);
  v.Botones->RecibirContexto({SesionCompartida(), &ed_, &host});

  v.Botones->ConjuntoDatos()->setFilter("Pedido = 'ninguno'");
  dialogos().answer(Answer::Ok, "No hay datos para Imprimir");
  v.Botones->cmdBD_Click(ComandoBarra::VistaPreliminar);
  v.Botones->ConjuntoDatos()->setFilter(QString());
  EXPECT_EQ(v.Botones->AccionReg, 0);

  const QDir pdf(carpeta_.filePath("PDF"));
  for (const bool imprimir : {false, true}) {
    SCOPED_TRACE(imprimir);
    zbt::test::RespuestaImpresion usuario(imprimir);
    v.Botones->cmdBD_Click(ComandoBarra::Imprimir);
    EXPECT_EQ(usuario.base, "Pedidos2");
    const QStringList archivos = pdf.entryList({"*.pdf"}, QDir::Files);
    ASSERT_EQ(archivos.size(), imprimir ? 1 : 0);
    if (!imprimir) continue;
    const QString info = zbt::test::EjecutarPrograma("pdfinfo", {pdf.filePath(archivos.first())});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+3\\n"))) << info.toStdString();
  }
  FijarImpresoraActual({});
}

}  // namespace

namespace {

// The master-detail window as a user sees it: the toolbar, the master's
// fields, the editable detail grid bound to the first record's lines and
// the subtotal boxes beside it. Saved as a picture when ZBT_CAPTURAS names
// a folder.
TEST_F(ComandosTest, MasterDetailWindowWithItsGridAndBoxes) {
  auto f = Formulario();
  f->QueryST = "SELECT 0, SUM(Cantidad), SUM(Cantidad * Valor) FROM prb_lineas WHERE Pedido = |'IDRS'|";
  f->TieneST = true;
  f->ClnRsST = {{0, 3, "Cantidad", 1000, 1300, 1, "#,##0.000"}, {1, 4, "Valor", 1000, 1300, 1, "#,##0.00"}};
  VentanaPrueba v;
  v.resize(zbt::ui::twipsSize(12120, 9800));
  auto* rejilla = new RejillaEsp(&v);
  rejilla->setGeometry(zbt::ui::twipsRect(120, 5200, 8500, 3000));
  auto* modelo = new Campo(&v);
  modelo->setGeometry(zbt::ui::twipsRect(8800, 5200, 3000, 300));
  modelo->AplicarPredeterminados();
  MatrizCampos cajas(modelo);
  v.Botones->setCampoSubT(&cajas);
  v.Botones->setRejillaEspecial02(rejilla);
  Abrir(v, f, false);
  v.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&v, zbt::test::kEsperaMs));
  ASSERT_TRUE(rejilla->RsDatos());
  EXPECT_EQ(rejilla->RsDatos()->recordCount(), 3);
  EXPECT_EQ(rejilla->Rejilla()->model()->rowCount(), 3);
  v.Botones->cmdBD_Click(ComandoBarra::Siguiente);
  EXPECT_EQ(rejilla->RsDatos()->recordCount(), 2) << "the detail follows the master";
  EXPECT_DOUBLE_EQ(cajas(1).Texto().toDouble(), 100.5);
  v.Botones->cmdBD_Click(ComandoBarra::Primero);
  const QImage imagen = v.grab().toImage();
  EXPECT_FALSE(imagen.isNull());
  const QString ruta = qEnvironmentVariable("ZBT_CAPTURAS");
  if (!ruta.isEmpty()) imagen.save(ruta + "/maestro-detalle.png");
}

}  // namespace
