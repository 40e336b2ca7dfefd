#include "ZerbatSQL/toolbar/ConexionLista.h"

#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"

bool ConexionLista(zbt::ado::ZbtADO& ed) {
  // A deadlock left the transaction lost on a live connection: only its end
  // lets anything run again. A connection lost inside one is reopened below,
  // which drops it.
  if (ed.TransaccionPerdida()) ed.ROLLBACK();
  if (ed.ReAbrirCN()) return true;
  zbt::ui::message(QStringLiteral("No se ha podido establecer conexión con el Servidor"), zbt::ui::Buttons::Ok,
                   zbt::ui::Icon::Information, QStringLiteral("Error de Conección"));
  return false;
}

bool ConexionParaLinea(zbt::ado::ZbtADO& ed) { return ed.Conectado() || ed.Reconectar() || ConexionLista(ed); }

bool ConexionTrasDialogo(zbt::ado::ZbtADO& ed) { return ed.RespondeOReconecta() || ConexionLista(ed); }
