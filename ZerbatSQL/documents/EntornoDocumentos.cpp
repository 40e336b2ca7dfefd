/*
 * Lends the caller an environment and never gives up ownership through the return value: the
 * pointer is either the context's own or the one just stored in `propia`, so `propia` must outlive
 * each use of the result.
 */
#include "ZerbatSQL/documents/EntornoDocumentos.h"

#include "ZerbatSQL/contexto/ConexionPropia.h"
#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/shell/DefinicionFormularios.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"

zbt::ado::ZbtADO* EntornoDocumentos(const ContextoVentana& contexto, std::unique_ptr<zbt::ado::ZbtADO>& propia) {
  // Cleared before the checks, so afterwards `propia` holds something only when the returned
  // pointer is its own.
  propia.reset();
  if (!contexto.ED || !ConexionVerificada(*contexto.ED)) return nullptr;
  if (!contexto.ED->TransaccionIniciada()) return contexto.ED;
  auto ed = std::make_unique<zbt::ado::ZbtADO>();
  QString servidor, base;
  if (!AbrirConexionPropia(contexto, *ed, servidor, base)) {
    zbt::ui::message(QStringLiteral("Parece que ha perdido conexion con el Servidor << ") + servidor +
                     QStringLiteral(" >> La Base de Datos << ") + base + QStringLiteral(" >> No se Abrio"));
    return nullptr;
  }
  propia = std::move(ed);
  return propia.get();
}
