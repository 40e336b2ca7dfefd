/*
 * Ties menu entry names to the maintenance functions through one constant table.
 * RegistrarComandosMantenimiento walks that table and registers a wrapper for each row; when the
 * menu fires, the wrapper takes the connection and the session out of the window context it
 * receives and passes them on. A new command needs just a new row.
 */
#include "RegistroMantenimiento.h"

#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/shell/ComandosMenu.h"
#include "ZerbatSQL/tools/CambiarDocumentos.h"
#include "ZerbatSQL/tools/Consecutivos.h"
#include "ZerbatSQL/tools/CopiaConfiguracion.h"
#include "ZerbatSQL/tools/ProductosOcultos.h"
#include "ZerbatSQL/tools/ReparacionContable.h"

namespace {

using Comando = void (*)(zbt::ado::ZbtADO&, const std::shared_ptr<Sesion>&);

struct Entrada {
  const char* nombre;
  Comando comando;
  // A row that names no guard is registered as Libre, and any level check is then left to the
  // function it calls, as DocumentosSinContabilizar does.
  Guardia guardia = Guardia::Libre;
};

const Entrada kEntradas[] = {
    // It copies the company's menus, definitions and special permissions: a
    // command on the whole database, for the highest level.
    {"mnuBackUpConfig", [](zbt::ado::ZbtADO& ed, const std::shared_ptr<Sesion>&) { CopiarConfiguracion(ed); },
     Guardia::Nivel5},
    {"MnuInvenActProd", [](zbt::ado::ZbtADO& ed, const std::shared_ptr<Sesion>& s) { ActivarProductoOculto(ed, *s); }},
    {"mnuCambiarDocMes", [](zbt::ado::ZbtADO& ed, const std::shared_ptr<Sesion>& s) { CambiarDocumentoMes(ed, *s); }},
    {"mnuCambiarDocPto",
     [](zbt::ado::ZbtADO& ed, const std::shared_ptr<Sesion>& s) { CambiarDocumentoBodega(ed, *s); }},
    {"mnuReenumerarConsec",
     [](zbt::ado::ZbtADO& ed, const std::shared_ptr<Sesion>& s) { ReenumerarConsecutivos(ed, *s); }},
    {"mnuControlConsec", [](zbt::ado::ZbtADO& ed, const std::shared_ptr<Sesion>& s) { ControlConsecutivos(ed, *s); }},
    {"mnuContabDSC",
     [](zbt::ado::ZbtADO& ed, const std::shared_ptr<Sesion>& s) { DocumentosSinContabilizar(ed, *s); }},
    {"mnuRevFechas", [](zbt::ado::ZbtADO& ed, const std::shared_ptr<Sesion>& s) { RevisarFechas(ed, s); }},
};

}  // namespace

void RegistrarComandosMantenimiento() {
  for (const Entrada& e : kEntradas)
    RegistrarComandoSesion(
        QLatin1String(e.nombre),
        [comando = e.comando](const ContextoVentana& c) {
          // Without a connection or a session nothing runs, which is what lets the table's lambdas
          // dereference s.
          if (c.ED && c.sesion) comando(*c.ED, c.sesion);
        },
        e.guardia);
}
