#pragma once
// The editable grid on a window of its own over a scratch company: a table
// of articles with a column of each kind, a sellers' table its pick-list
// column looks up and describes, the section's definition written as a
// definition text would give it, and the keys and moves a user makes.
#include <QApplication>
#include <QTest>

#include "ListaModal.h"
#include "SesionEmpresa.h"
#include "ZerbatSQL/controls/RejillaEsp.h"
#include "libs/ZbtApp/ZbtRutinas.h"
#include "libs/ZbtApp/cFormulario.h"

namespace zbt::test {

struct DefCampo {
  int index;
  const char* nombre;
  const char* tipo;
  const char* campo = "";  // column written; "" not stored
  const char* forma = "";
  const char* sqlEL = "";
  const char* origen = "";
};

class RejillaAnfitrion : public SesionEmpresa {
 protected:
  QString etiqueta() const override { return QStringLiteral("rgb"); }
  void SetUp() override {
    SesionEmpresa::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Preparar({"CREATE TABLE rej_art (Codigo VARCHAR(20) PRIMARY KEY, Nombre VARCHAR(200), Cantidad DECIMAL(12,2), "
              "Activo TINYINT, Fecha DATE, Vendedor VARCHAR(10), Nota TEXT)",
              "CREATE TABLE rej_vend (Codigo VARCHAR(10) PRIMARY KEY, Nombre VARCHAR(60))",
              "INSERT INTO rej_vend VALUES ('V1', 'Ana'), ('O''B', 'O''Brien; -- {X}')",
              "INSERT INTO rej_art VALUES ('A', 'uno', 1, 0, '2024-03-15', 'V1', NULL), "
              "('B''1', 'dos', 2, -1, NULL, NULL, NULL)"});
    SesionActual().NivelUsuario = 5;
    host_.resize(900, 400);
    rej_ = new RejillaEsp(&host_);
    rej_->resize(880, 380);
    rej_->setEntornoDatos(ed_);
  }

  // Columns 1 to 9: Codigo, Nombre, Cantidad, Activo, Fecha, Vendedor (a
  // pick list of the sellers), NomVend (the seller's name, described),
  // Nota, Auto (nothing can be typed).
  std::vector<DefCampo> defs_{
      {0, "Codigo", "TEXTO", "Codigo", "", "", "LLAVE"},
      {1, "Nombre", "TEXTO", "Nombre"},
      {2, "Cantidad", "NUMERO", "Cantidad"},
      {3, "Activo", "LOGICO", "Activo"},
      {4, "Fecha", "FECHA", "Fecha"},
      {5, "Vendedor", "TEXTO", "Vendedor", "ESCOGER", "SELECT Codigo, Nombre FROM rej_vend"},
      {6, "NomVend", "TEXTO", "", "DESCRIBIR", "SELECT Nombre FROM rej_vend WHERE Codigo = '|@COLANT|'"},
      {7, "Nota", "TEXTOML", "Nota"},
      {8, "Auto", "TEXTO", "", "AUTO"},
  };
  QString consulta_ = QStringLiteral(
      "SELECT Codigo, Nombre, Cantidad, Activo, Fecha, Vendedor, '' AS NomVend, Nota, '' AS Auto FROM rej_art ORDER BY Codigo");

  std::shared_ptr<app::cFormulario> Definicion() {
    auto frm = std::make_shared<app::cFormulario>();
    frm->CodForm = QStringLiteral("RA1");
    frm->ID = frm->CodForm;
    app::cSeccion& s = frm->SeccionM();
    s.TablaPri = QStringLiteral("rej_art");
    s.LlaveUnica = QStringLiteral("Codigo");
    s.IdxLlaveUnica = 0;
    s.Campos().setIdForm(frm->CodForm);
    s.Campos().Tbls().Add(QStringLiteral("rej_art"), QStringLiteral("Codigo"), QStringLiteral("'"));
    for (const DefCampo& d : defs_) {
      auto c = std::make_shared<app::cCampo>();
      c->Index = int16_t(d.index);
      c->Nombre = QString::fromUtf8(d.nombre);
      c->Titulo = c->Nombre;
      c->setTipo(QString::fromUtf8(d.tipo));
      c->TipoEnum = app::ZbtRutinas::MyTipo(c->Tipo());
      c->AnchoCampo = 1200;
      c->TablaAct = *d.campo ? QStringLiteral("rej_art") : QString();
      c->CampoAct = QString::fromUtf8(d.campo);
      c->FormaGenerar = QString::fromUtf8(d.forma);
      c->SqlEL = QString::fromUtf8(d.sqlEL);
      c->Origen = QString::fromUtf8(d.origen);
      c->setIndexCmp(int16_t(d.index));
      if (c->Nombre == QLatin1String("Codigo")) c->FormOrigen = QStringLiteral("RA9");
      s.Campos().Add(c, frm->CodForm + "-" + c->Nombre);
    }
    return frm;
  }

  // The grid bound to the section, in edit mode unless said.
  void Abrir(bool edicion = true) {
    frm_ = Definicion();
    rej_->FrmCfg = frm_;
    rej_->EsPrincipal = true;
    rej_->SecCfg = frm_->SeccionMPtr();
    rej_->cmps = rej_->SecCfg->CamposPtr();
    rej_->NombreTabla = QStringLiteral("rej_art");
    rej_->SePuedeInsertar = rej_->SePuedeActualizar = rej_->SePuedeEliminar = true;
    rs_ = ed_.OpenRS(consulta_);
    ASSERT_TRUE(rs_) << ed_.LastErrorDesc().toStdString();
    rej_->Cargar(rs_);
    if (edicion) rej_->ModoBt(true);
    host_.show();
  }

  void Ir(int fila, int col) { rej_->Rejilla()->setCurrentIndex(rej_->Celdas().index(fila - 1, col - 1)); }
  // Characters typed at the current cell, as the keyboard sends them.
  void Teclear(const QString& texto) {
    for (QChar c : texto) {
      QWidget* w = rej_->EditorAbierto() ? static_cast<QWidget*>(rej_->EditorAbierto()) : rej_->Rejilla();
      QTest::keyClick(w, c.toLatin1());
    }
  }
  // Enter in the open editor: the cell takes the typed text.
  void Confirmar() {
    if (rej_->EditorAbierto()) QTest::keyClick(rej_->EditorAbierto(), Qt::Key_Return);
    QCoreApplication::processEvents();  // the editor hands its text over on the next turn
  }
  void Tecla(Qt::Key k) { QTest::keyClick(rej_->Rejilla(), k); }
  QString Celda(int fila, int col) const { return rej_->Celdas().TextMatrix(fila, col); }
  QString Fila(const QString& codigo) {
    return sql_->scalar("SELECT CONCAT_WS('|', Codigo, IFNULL(Nombre,'<null>'), IFNULL(Cantidad,'<null>'), IFNULL(Activo,'<null>'), "
                        "IFNULL(Fecha,'<null>'), IFNULL(Vendedor,'<null>'), IFNULL(Nota,'<null>')) FROM rej_art WHERE Codigo = '" +
                        QString(codigo).replace("'", "''") + "'")
        .value_or(QStringLiteral("<none>"));
  }
  QString Cuenta() { return sql_->scalar("SELECT COUNT(*) FROM rej_art").value_or("?"); }

  QWidget host_;
  RejillaEsp* rej_ = nullptr;
  std::shared_ptr<app::cFormulario> frm_;
  recordset::RecordsetPtr rs_;
};

}  // namespace zbt::test
