#pragma once
// The containers window of the real program, opened as the launcher opens it
// on the company's containers definition, over the transfer fixture: a
// second container "OTRO", exit and entry documents with their lines, and
// the record shown by its code.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>
#include "ListaModal.h"
#include "PruebaTraslado.h"
#include "VentanaModal.h"
#include "ZerbatSQL/login/dlgAutorizar.h"
#include "TodoONada.h"
#include "ZerbatSQL/RegistroAreas.h"
#include "ZerbatSQL/forms/frmMaestro.h"
#include "ZerbatSQL/forms/frmMaestroDetalles.h"
#include "ZerbatSQL/general/Ventanas.h"
#include "ZerbatSQL/shell/DefinicionFormularios.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/ComandosBarra.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "libs/ZbtApp/LectorDefinicion.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "tests/ZerbatSQL/ContextoLanzador.h"
using zbt::ui::Answer;

// Each test file has its own copy: the fixture shares its name with the
// program's transfer class.
namespace {

inline const QString kOtro = QStringLiteral("OTRO");
inline const QString kAprobado = QString::fromUtf8("Este documento ya esta Aprobado. ¿Desea Continuar con el siguiente?");

class TrasladoVentana : public PruebaTraslado {
 protected:
  void SetUp() override {
    PruebaTraslado::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Preparar({QStringLiteral("INSERT INTO contenedores (Salida, Fecha, Tipo, TasaCambio, VrCmCub, PtoDestino) VALUES "
                             "(%1, '2024-03-01', 'COMPLETO', 1, 0, 1)")
                  .arg(Q(kOtro))});
    RegistrarAreas();
    auto app = std::make_shared<zbt::app::cAplicacion>();
    ConectarAplicacion(*app);
    Programa().Aplicacion = app;
  }
  void TearDown() override {
    ventana_.reset();
    PruebaTraslado::TearDown();
  }

  struct Linea {
    QString id, producto;
    const char *cajas, *und, *costo;
  };
  // An exit document of the container (any type) with its lines.
  void Doc(const QString& id, const QString& tipo, int orden, std::initializer_list<Linea> lineas,
           const QString& conte = kConte, const char* puesto = "0") {
    Preparar({QStringLiteral("INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, Fecha, CodTercero, "
                             "Tercero2, Contenedor, Puesto, Orden) VALUES (%1, %2, %3, '2024-02-20', 'C1', 'PR', %4, %5, %6)")
                  .arg(Q(id), Q(tipo), Q(id.right(4)), Q(conte), puesto)
                  .arg(orden)});
    int n = 0;
    for (const Linea& l : lineas)
      Preparar({QStringLiteral("INSERT INTO itemssalidas (IdSalida, DocRelacionado, CodProducto, Cant, CantCajas, UndEmp, "
                               "CostoUS, M1, M2, M3, PesoKg, Orden) VALUES (%1, %2, %3, %4, %4, %5, %6, 10, 20, 30, 2.5, %7)")
                    .arg(Q(l.id), Q(id), Q(l.producto), l.cajas, l.und, l.costo)
                    .arg(++n)});
  }
  // An entry document linked to the exit document, at a workstation, with lines.
  void Entrada(const QString& id, const QString& sal, int puesto, std::initializer_list<Linea> lineas, int aprobado = 0,
               const QString& conte = kConte) {
    EntradaEnlazada(id, sal, puesto, aprobado, conte);
    int n = 0;
    for (const Linea& l : lineas) {
      ++n;
      Preparar({QStringLiteral("INSERT INTO itemsentradas (IdEntrada, DocRelacionado, IdSal, CodProducto, CantCajas, Cant, "
                               "UndEmp, CostoUS, Orden) VALUES (%1, %2, %3, %4, %5, %5 * %6, %6, %7, %8)")
                    .arg(Q(id + QStringLiteral("-") + QString::number(n)), Q(id), Q(l.id), Q(l.producto), l.cajas,
                         l.und, l.costo)
                    .arg(n)});
    }
  }

  // The containers window as the launcher opens it: the menu row's
  // definition loaded by the application object, the window of its class.
  frmMaestroDetalles& Abrir() {
    auto app = Programa().Aplicacion;
    app->setEntornoDatos(&ed_);
    // The user's launcher rows, as the launcher hands them to the application object.
    ZbtVistas& vistas = VistasApp(SesionActual());
    ZbtVistaPtr menu = vistas.IdSql(ed_, QStringLiteral("12RsMenu"), QStringLiteral("VISTA"));
    EXPECT_TRUE(menu);
    menu->setParametro(QStringLiteral("Usuario = ") + SesionActual().UsuarioActivo);
    menu->setParametro(QStringLiteral("TipoEmpresa = 0"));
    EXPECT_TRUE(vistas.GenerarSQL(ed_, menu));
    app->setFormsRS(ed_.OpenRS(menu->StrSQL, 3, 2, false, true));
    QString item = QStringLiteral("07.1.10"), clase, codigo;
    app->AddForm(item, clase, codigo);
    const auto f = app->FormLoad();
    EXPECT_TRUE(f);
    if (clase.isEmpty() && f) clase = f->FormPrg;
    EXPECT_EQ(clase, "frmMaestroDetalles");
    QWidget* w = CrearVentana(clase, zbt::test::ContextoLanzador(ed_));
    ventana_.reset(qobject_cast<frmMaestroDetalles*>(w));
    EXPECT_TRUE(ventana_ && !ventana_->Cancelado);
    ventana_->resize(1000, 700);
    ventana_->show();
    return *ventana_;
  }
  // Shows the container of that code (the records are ordered by code).
  void Ir(frmMaestroDetalles& v, const QString& codigo) {
    v.Botones->cmdBD_Click(ComandoBarra::Primero);
    for (int i = 0; i < 5 && v.Botones->IdRS.toString() != codigo; ++i) v.Botones->cmdBD_Click(ComandoBarra::Siguiente);
    ASSERT_EQ(v.Botones->IdRS.toString(), codigo);
  }
  void Trasladar(frmMaestroDetalles& v) {
    ASSERT_TRUE(v.Opciones[1]->isVisible()) << "the definition shows the containers panel";
    for (QPushButton* b : v.Opciones[1]->findChildren<QPushButton*>())
      if (b->text() == QLatin1String("Trasladar")) return b->click();
    ADD_FAILURE() << "no Trasladar";
  }

  QStringList Entradas() {
    return sql_->rows("SELECT CONCAT_WS('|', DocumentoSal, TipoDocumento, Puesto, Contenedor, CodTercero, Mes, IdPeriodo, "
                      "NumeroDoc, IF(Orden > 0, 'o', 'O?')) FROM documentosentrada "
                      "ORDER BY DocumentoSal");
  }
  QStringList Lineas() {
    return sql_->rows("SELECT CONCAT_WS('|', d.DocumentoSal, i.IdSal, i.CodProducto, i.CantCajas, i.UndEmp, i.Cant, "
                      "i.CostoUS, i.M1, i.PesoKg, IF(i.IdEntrada = CONCAT(d.IdDocEnt, '-', i.Orden), 'id', 'ID?')) "
                      "FROM itemsentradas i JOIN documentosentrada d ON d.IdDocEnt = i.DocRelacionado "
                      "ORDER BY d.DocumentoSal, i.Orden");
  }
  QStringList Claves() { return sql_->rows("SELECT IdEntrada FROM itemsentradas ORDER BY IdEntrada"); }

  std::unique_ptr<frmMaestroDetalles> ventana_;
};

}  // namespace
