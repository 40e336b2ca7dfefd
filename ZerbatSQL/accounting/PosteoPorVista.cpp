/*
 * Looks the posting view up in the session's catalogue, sets its two parameters before opening it,
 * and gives the rows to a posting object. Each early return carries its own result code, with
 * error number 0 and no text. Once the view has opened, each way out closes it first.
 */
#include "ZerbatSQL/accounting/PosteoPorVista.h"

#include "ZerbatSQL/accounting/cContabilidad.h"
#include "ZerbatSQL/views/ZbtVistas.h"

PosteoPorVista ContabilizarPorVista(zbt::ado::ZbtADO& ed, const std::shared_ptr<Sesion>& sesion, const QString& vista,
                                    const QString& idDoc, const QString& grupo, bool mudo,
                                    const std::function<bool()>& confirmar) {
  ZbtVistas& catalogo = VistasApp(*sesion);
  ZbtVistaPtr v = catalogo.IdSql(ed, vista, QStringLiteral("VISTA"));
  if (!v) return {ResultadoPosteo::SinVista, 0, {}};
  v->setParametro(QStringLiteral("IdDoc = ") + idDoc);
  v->setParametro(QStringLiteral("Incluir = NORMAL"));
  if (!catalogo.ABRIR(ed, v)) return {ResultadoPosteo::NoAbrio, 0, {}};
  const auto datos = v->DataSet1();
  PosteoPorVista salida{ResultadoPosteo::SinFilas, 0, {}};
  if (!datos || datos->recordCount() == 0) return v->Cerrar(), salida;
  if (confirmar && !confirmar()) return v->Cerrar(), PosteoPorVista{ResultadoPosteo::Declinado, 0, {}};
  {
    // The posting object lives only in this block and is gone before the view that owns the rows
    // is closed, so its error number and text are copied into salida here.
    cContabilidad posteo(ed, sesion);
    posteo.PREPARAR();
    datos->moveFirst();
    bool ok = true;
    posteo.ContabDoc(datos, grupo, ok, mudo);
    salida = {ok ? ResultadoPosteo::Contabilizado : ResultadoPosteo::NoContabilizado, posteo.ErrorNum(),
              posteo.ErrorDes()};
  }
  v->Cerrar();
  return salida;
}
