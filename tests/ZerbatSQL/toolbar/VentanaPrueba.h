#pragma once
// A master window as the program's hosts are: the record toolbar on top, the
// frame of the field controls below it with element 0 of the field array in
// place, and the hand-over the hosts make before they open the data set.
#include <QWidget>
#include <memory>

#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/forms/Comportamientos.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/MatrizCampos.h"
#include "platform/ui/Twips.h"

namespace zbt::test {

class VentanaPrueba : public QWidget {
 public:
  // A main window 12120 twips wide, as the row layout's percentages expect.
  VentanaPrueba() {
    resize(ui::twipsSize(12120, 9000));
    Botones = new BotonesStandard(this);
    Botones->move(0, 0);
    Marco = new QWidget(this);
    Marco->setGeometry(ui::twipsRect(0, 1400, 12120, 7500));
    auto* modelo = new Campo(Marco);
    modelo->setGeometry(ui::twipsRect(120, 120, 6000, 360));
    modelo->AplicarPredeterminados();
    Campos = std::make_unique<MatrizCampos>(modelo);
  }

  // The master window's set-up, in its order, then the open.
  void Abrir(const ContextoVentana& contexto, const app::cFormularioPtr& f, bool insertar = true,
             bool actualizar = true, bool eliminar = true, const QString& where = {}) {
    Botones->RecibirContexto(contexto);
    Botones->setEntornoDatos(contexto.ED);
    Botones->FrmCfg = f;
    Botones->Ganchos = GanchosBarraDe(*f);
    Botones->WhereForm = where;
    Botones->CampoWhere = f->CampoWhere;
    Botones->ValorWhere = f->ValorWhere;
    Botones->SePuedeInsertar = insertar;
    Botones->SePuedeActualizar = actualizar;
    Botones->SePuedeEliminar = eliminar;
    Botones->Formulario = f->CodForm;
    Botones->TipSQL = f->SeccionM().TipoSQL;
    Botones->MES = contexto.sesion->MesActivo;
    Botones->Pto = contexto.sesion->PuestoActivo;
    Botones->FecPrg = contexto.sesion->FechaPrograma;
    Botones->setMarcoPrim(Marco);
    Botones->setCampoPrin(Campos.get());
    Botones->setCONNECT(contexto.ED);
    const auto& m = f->SeccionM();
    Botones->AbrirRS((m.SqlForm.isEmpty() ? m.ObjetoSQL : m.SqlForm).toLower());
  }

  Campo& campo(int i) const { return (*Campos)(i); }

  BotonesStandard* Botones = nullptr;
  QWidget* Marco = nullptr;
  std::unique_ptr<MatrizCampos> Campos;
};

}  // namespace zbt::test
