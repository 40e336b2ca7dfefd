#include "ZerbatSQL/accounting/BalanceInicial.h"

#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/forms/frmMaestro.h"
#include "ZerbatSQL/shell/DefinicionFormularios.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"

void cmdIngresar_Click(frmMaestro& v) {
  const auto sesion = v.Contexto().sesion;
  if (!sesion) return;
  if (sesion->MesActivo != sesion->MesInicial) {
    zbt::ui::message(QStringLiteral("Este no es el Mes Inicial"), zbt::ui::Buttons::Ok, zbt::ui::Icon::Information,
                     QStringLiteral("ZerbatSQL - Contabilidad"));
    return;
  }
  QString clase, devuelto;
  OpenNR(QStringLiteral("C0631"), clase, devuelto, 0);
}

// What the consolidation is to produce is still undecided; for now it only
// leaves the initial month where the statements of the connection read it.
void cmdCosolidarIN_Click(frmMaestro& v) {
  v.Botones->EntornoDatos()->ExecuteSQL(
      QStringLiteral("SET @MesIN = (SELECT Valor FROM parametros WHERE Variable = 'MesInicial');"));
}
