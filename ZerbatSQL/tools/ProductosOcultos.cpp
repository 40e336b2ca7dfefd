#include "ProductosOcultos.h"

#include "ZerbatSQL/sesion/Autorizacion.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/ui/DialogService.h"

void ActivarProductoOculto(zbt::ado::ZbtADO& ed, const Sesion& sesion) {
  // Fails on the key once the row exists: whatever an administrator set in it stays.
  ed.ExecuteSQL(QStringLiteral("INSERT INTO permisos_especiales (Codigo, NivelReq, Descripcion, UsuariosPermitidos, "
                               "Accion, RegistrarEvento) VALUES('01_304', 5, 'Activar productos Ocultos', '', "
                               "'ForzarAut', -1) /*IGNOREERROR*/"));
  // The pick list reads the company's view v_productos_ocultos (its objects
  // text): no user of a level makes views.
  zbt::basic::ZbtParametros parametros;
  parametros.Add(QStringLiteral("Codigo"), QStringLiteral("TEXTO"), {}, {}, QStringLiteral("v_productos_ocultos"));
  if (AutorizarProcedimiento(sesion, QStringLiteral("01_304"), 5, {}, {}, {}, QStringLiteral("BD"), &parametros) != -1) {
    zbt::ui::message(QStringLiteral("Usted no tiene privilegios suficientes para este procedimiento"));
    return;
  }
  const QString codigo = parametros.Item(QStringLiteral("Codigo")).Valor().toString();
  const QString nombrado = QStringLiteral(" << ") + codigo + QStringLiteral(" >>");
  if (ed.ExecuteSQL(QStringLiteral("UPDATE productos SET Activo = -1 WHERE IdProd = ") + zbt::ado::ValorSQL(codigo)))
    zbt::ui::message(QStringLiteral("Se ha activado correctamente el producto con código") + nombrado);
  else
    zbt::ui::message(QStringLiteral("No fue posible activar el producto con código") + nombrado);
}
