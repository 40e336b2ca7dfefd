/*
 * Runs the preparation of a container's cubic measures in a fixed order: the container is read
 * from the current row, the user is authorised, the server may liquidate the measures, and the
 * measures window opens last. The rights granted by Autorizar travel in Opciones and end as the
 * edit flag of the form definition. A missing row, container or authorisation ends the run before
 * the server is asked to change anything, while a failed or declined liquidation does not keep the
 * window from opening.
 */
#include "ZerbatSQL/containers/CubicajeContenedor.h"

#include "ZerbatSQL/containers/ContenedorConsolidado.h"

#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/forms/frmMaestroDetalles.h"
#include "ZerbatSQL/sesion/Autorizacion.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Numbers.h"

using zbt::ado::ValorSQL;
using zbt::ui::Answer;
using zbt::ui::Buttons;
using zbt::ui::Icon;

namespace {

const QString kCubicaje = QStringLiteral("P0730");
const QString kAutoliquidar = QStringLiteral("Autoliquidar");
const QString kPermitirCambios = QStringLiteral("Permitir Cambios");

bool Si(const QString& texto) { return zbt::ui::message(texto, Buttons::YesNo, Icon::None, QStringLiteral("Advertencia")) == Answer::Yes; }

// The options the user's permissions offer, then the authorisation that
// lets the user set them; false when it was refused.
struct Opciones {
  bool autoliquidar = false, permitirCambios = false;
};
std::optional<Opciones> Autorizar(const Sesion& s, bool facturado) {
  zbt::basic::ZbtParametros lista;
  const struct {
    const char *siNo, *siFacturado;
    const QString& opcion;
  } ofertas[] = {{"07_031", "07_032", kAutoliquidar}, {"07_033", "07_034", kPermitirCambios}};
  // An option enters the list when its own permission answers non-zero, and the invoiced state
  // picks the code: for an invoiced container 07_032 and 07_034 are asked, otherwise 07_031 and
  // 07_033.
  for (const auto& o : ofertas)
    if (AutorizarProcedimiento(s, QLatin1String(facturado ? o.siFacturado : o.siNo), 5, {}, QStringLiteral("IGNORAR"),
                               QStringLiteral("Contenedores")) != 0)
      lista.Add(o.opcion, QStringLiteral("LOGICO"), QStringLiteral("SI/NO"), false);
  // With both options refused the list is empty and even an invoiced container goes through
  // SOLICITAR; one offered option is enough to make it FORZARAUT.
  const QString accion = facturado && lista.Count() > 0 ? QStringLiteral("FORZARAUT") : QStringLiteral("SOLICITAR");
  if (AutorizarProcedimiento(s, QStringLiteral("07_030"), 5, {}, accion, QStringLiteral("Contenedores"), QStringLiteral("BD"),
                             &lista) == 0)
    return std::nullopt;
  // Options not offered are absent from the list and keep their false default, which is why Existe
  // is asked before Item.
  Opciones o;
  for (const QString& nombre : {kAutoliquidar, kPermitirCambios})
    if (lista.Existe(nombre))
      (nombre == kAutoliquidar ? o.autoliquidar : o.permitirCambios) = zbt::vb::isFlagSet(lista.Item(nombre).Valor());
  return o;
}

// The server liquidates the cubic measures; a failure asks whether to
// abort, call again or go on without it.
void Autoliquidar(zbt::ado::ZbtADO& ed, const ContenedorConsolidado& c) {
  if (!Si(c.facturado ? QStringLiteral("Este contenedor ya fue Facturado. Si continua se reliquidaran todas las Cuentas de Cobro. \r\n"
                                       "¿Desea continuar?")
                      : QStringLiteral("¿Esta seguro que desea Autoliquidar los cubicajes para este contenedor?")))
    return;
  const QString llamada = QStringLiteral("CALL 05_ActCub(") + ValorSQL(c.salida) + QStringLiteral(")");
  if (Programa().EnDepuracion) MostrarTexto(llamada);
  // Only Retry repeats the call. Abort and Ignore both return, and since nothing is reported back,
  // the caller goes on to the window either way.
  while (!ed.ExecuteSQL(llamada)) {
    const Answer r = zbt::ui::message(QStringLiteral("Ocurrió el error # :") + QString::number(ed.LastErrorNumber()) +
                                          QStringLiteral(": ") + ed.LastErrorDesc(),
                                      Buttons::AbortRetryIgnore, Icon::Critical, QStringLiteral("Error inesperado"));
    if (r != Answer::Retry) return;
  }
}

// The cubic-measures window on the container, with the rights of this
// preparation. The definition is read anew and dropped again after, so the
// launcher's "Cubicaje" opens it as defined, not as prepared here.
void AbrirCubicajes(frmMaestroDetalles& v, const QVariant& salida, bool permitirCambios) {
  const auto app = v.Contexto().aplicacion;
  if (!app) return;
  QString clase;
  const zbt::app::cFormularioPtr f = app->DefinicionNueva(kCubicaje, &clase);
  if (!f) {
    zbt::ui::message(QStringLiteral("No se cargo el Formulario"));
    return;
  }
  zbt::app::cSeccion& m = f->SeccionM();
  m.PermitirADD = false;
  m.PermitirEDIT = permitirCambios;
  m.PermitirDELETE = false;
  f->Titulo = m.Titulo = QStringLiteral("Cubicajes - Salida: ") + salida.toString();
  // An empty list lets the lookup below run; a definition without CONTENEDOR then ends in the
  // message instead of a null access.
  if (!f->prmts) f->prmts = std::make_shared<zbt::basic::ZbtParametros>();
  if (!f->prmts->Existe(QStringLiteral("CONTENEDOR"))) {
    zbt::ui::message(QStringLiteral("Hay un error en la Llamada a este Formulario << ") + f->CodForm + QStringLiteral(" >> "));
    return;
  }
  zbt::basic::ZbtParametro& p = f->prmts->Item(QStringLiteral("CONTENEDOR"));
  p.setValor(salida);
  p.Ok = true;
  // The program name in the definition stands in when DefinicionNueva gave no class.
  if (clase.isEmpty()) clase = f->FormPrg;
  v.AbrirVentana(clase, f);
}

}  // namespace

void PrepararCubicaje(frmMaestroDetalles& v) {
  const auto rs = v.Botones->ConjuntoDatos();
  const std::shared_ptr<Sesion> sesion = v.Contexto().sesion;
  zbt::ado::ZbtADO* ed = v.Contexto().ED;
  if (!rs || !sesion || !ed || rs->bof() || rs->eof() || rs->recordCount() == 0) return;
  // The first column identifies the container for this reading, while the window later receives
  // the column Salida of the same row.
  const auto c = LeerConsolidado(*ed, rs->value(0));
  if (!c) return;
  auto o = Autorizar(*sesion, c->facturado);
  if (!o) return;
  if (o->autoliquidar) Autoliquidar(*ed, *c);
  // Refusing here withdraws only the editing: the window still opens, with adding, editing and
  // deleting off. An automatic liquidation accepted above has already run by then and is not taken
  // back.
  if (o->permitirCambios && c->facturado &&
      !Si(QStringLiteral("Este contenedor ya fue Facturado. Si efectua cambios en estos Cubicajes debera Reprocesar la "
                         "Contabilización.")))
    o->permitirCambios = false;
  AbrirCubicajes(v, rs->value(QStringLiteral("Salida")), o->permitirCambios);
}
