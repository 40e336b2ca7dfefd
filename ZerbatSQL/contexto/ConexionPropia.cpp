#include "ZerbatSQL/contexto/ConexionPropia.h"

#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "libs/ZbtAdoDB/Conexion.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

bool AbrirConexionPropia(const ContextoVentana& contexto, zbt::ado::ZbtADO& propia, QString& Servidor, QString& Base) {
  const auto& p = Programa();
  const zbt::ado::ConexionPtr origen = contexto.ED ? contexto.ED->CN() : nullptr;
  Base = contexto.ED ? contexto.ED->BaseDatosActiva() : QString();
  if (Base.isEmpty()) Base = p.NombreBaseDatos + p.AnioSesion;
  Servidor = origen ? origen->Parametros().servidor : p.ServidorBD;
  zbt::ado::ConexionPtr cn;
  if (!origen || !contexto.sesion ||
      !propia.AbrirCN(cn, p.TipoConexionBD == zbt::ado::kMySQL35 ? zbt::ado::kMySQL35 : zbt::ado::kMySQL50, Servidor, Base,
                      origen->Parametros().usuario, origen->Parametros().clave, QString::number(origen->Parametros().puerto)))
    return false;
  propia.setZbtUsuario(contexto.sesion->UsuarioActivo);
  return true;
}
