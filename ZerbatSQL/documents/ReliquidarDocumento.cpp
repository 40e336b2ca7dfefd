// Panel 5's buttons (`cmdROS`): the old re-liquidation only says it is
// obsolete; "Reliquidar.." re-prices every item of the exit document shown
// from a price list and margins through the script ReliquidarDoc, all or
// nothing, and then runs again what follows a save (payment split, costing,
// posting) so they follow the new prices; "CambiarVendedor" changes the
// document's seller. None of them acts on a new or edited record, nor on a
// document whose edit would be refused or would first revert its
// pre-approval, read before anything is asked and again, its row taken, when
// the command writes: a posted document and the ledger never disagree.
#include <functional>
#include <optional>

#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/general/ProcedimientosComunes.h"
#include "ZerbatSQL/general/ReglasRegistro.h"
#include "ZerbatSQL/scripts/Scripts.h"
#include "ZerbatSQL/sesion/Autorizacion.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/TransaccionADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtApp/cFormulario.h"
#include "platform/ui/CursorEspera.h"
#include "platform/ui/DialogService.h"

namespace {

using zbt::ui::Answer;
using zbt::ui::Buttons;
using zbt::ui::Icon;

// A value the command gives the script itself, so the dialog does not ask it.
void Fijar(Script& s, const QString& nombre, const QString& valor) {
  if (auto* p = s.ObtenerParametro(nombre)) {
    p->setValor(valor);
    p->Ok = true;
  }
}

QString ParametroGeneral(Sesion& sesion, const QString& nombre) {
  return sesion.ParametrosApp.Existe(nombre) ? sesion.ParametrosApp.Item(nombre).Valor().toString() : QString();
}

// A command's write, in one transaction with the document's row taken and
// read again first: another workstation that approved or pre-approved it
// while the questions were up waits for the write or, having committed
// first, refuses it; razon then holds the edit's message and nothing is written.
// A row that could not be read writes nothing either (the connection may
// have gone with the transaction).
bool EscribirSiSigueAbierto(zbt::ado::ZbtADO& ed, const zbt::app::cSeccion& m, const QString& id,
                            const std::function<bool()>& escribir, QString& razon) {
  return zbt::ado::GuardarTodoOnada(ed, [&] {
    const Vigencia v = VigenciaDocumento(ed, m.TablaPri.trimmed(), m.LlaveUnica.trimmed(), id, true);
    razon = RazonDocumento(v);
    return v != Vigencia::SinLeer && razon.isEmpty() && escribir();
  });
}

}  // namespace

void frmDocumentosES::cmdROS_Click(int Index) {
  if (!HayFilaActual() || Botones->EsNuevo() || Botones->EsEditado() || !contexto_.sesion) return;
  if (Index == 0) return void(zbt::ui::message(QStringLiteral("Esta rutina está obsoleta")));
  if (Index != 1 && Index != 2) return;
  if (!FrmCfg || !Botones->EntornoDatos()) return;
  const zbt::app::cSeccion& m = FrmCfg->SeccionM();
  const QString razon = RazonDocumento(
      VigenciaDocumento(*Botones->EntornoDatos(), m.TablaPri.trimmed(), m.LlaveUnica.trimmed(), Botones->IdRS.toString(), false));
  if (!razon.isEmpty()) return void(zbt::ui::message(razon, Buttons::Ok, Icon::Information));
  if (Index == 1) Reliquidar();
  else CambiarVendedor();
}

void frmDocumentosES::Reliquidar() {
  Sesion& sesion = *contexto_.sesion;
  if (!AutorizarProcedimiento(sesion, QStringLiteral("01_045"), 5)) return;
  // The busy pointer from here to the end, whichever way the command ends;
  // it goes back to normal before the work that follows a save asks anything.
  std::optional<zbt::ui::CursorEspera> espera(std::in_place);
  zbt::ado::ZbtADO& ed = *Botones->EntornoDatos();
  Scripts& scripts = ScriptsApp(sesion);
  const ScriptPtr s = scripts.IdScr(QStringLiteral("ReliquidarDoc"), QStringLiteral("RES"));
  if (!s || !s->Ok) {
    zbt::ui::message(QStringLiteral("No se pudo cargar el Script << ReliquidarDoc >>; el documento no se reliquidó"),
                     Buttons::Ok, Icon::Exclamation);
    return;
  }
  Fijar(*s, QStringLiteral("IdDoc"), Botones->ConjuntoDatos()->value(u"IdDocSal").toString());
  Fijar(*s, QStringLiteral("CalcularUtilidadSobre"), ParametroGeneral(sesion, QStringLiteral("CALCULAR_UTILIDAD_SOBRE")));
  if (!scripts.GenerarSQL(*s)) {
    zbt::ui::message(QStringLiteral("Operacion cancelada"));
    return;
  }
  if (zbt::ui::message(QStringLiteral("Esta seguro que desea Reliquidar este Documento"), Buttons::YesNo, Icon::None,
                       QStringLiteral("Advertencia")) != Answer::Yes)
    return;
  QString razon;
  const bool ok = EscribirSiSigueAbierto(ed, FrmCfg->SeccionM(), Botones->IdRS.toString(), [&] {
    bool hecho = false;
    s->Ejecutar(ed, hecho);
    return hecho;
  }, razon);
  if (!razon.isEmpty()) return void(zbt::ui::message(razon, Buttons::Ok, Icon::Information));
  if (!ok) {
    zbt::ui::message(QStringLiteral("Ocurrio un Error Ejecutando la Sentencia de Actualizacion"));
    return;
  }
  Botones->Enlazar();
  espera.reset();
  DespuesDeGuardar();
  zbt::ui::message(QStringLiteral("Proceso Terminado"));
}

// A seller chosen from the list of the workstation's sellers; a company that
// ties sellers to its customers changes them on the customer instead.
void frmDocumentosES::CambiarVendedor() {
  if (ClientesVendedores()) {
    zbt::ui::message(
        QStringLiteral("El Sistema está configurado para vincular los Vendedores con el Maestro de Clientes."));
    return;
  }
  Sesion& sesion = *contexto_.sesion;
  if (!AutorizarProcedimiento(sesion, QStringLiteral("03_020"), 5)) return;
  zbt::app::cCampoPtr campo;
  if (!FrmCfg || !FrmCfg->SeccionM().Campos().ExisteCmp(QStringLiteral("Vendedor"), campo)) return;
  zbt::ado::ZbtADO& ed = *Botones->EntornoDatos();
  QString vendedor = Botones->Field(QStringLiteral("Vendedor"), QString()).toString();
  if (!ElegirVendedor(ed, sesion, vendedor, vendedor)) return;
  QString razon;
  const bool ok = EscribirSiSigueAbierto(ed, FrmCfg->SeccionM(), Botones->IdRS.toString(), [&] {
    return ed.ExecuteSQL(QStringLiteral("UPDATE documentossalida SET Vendedor = ") + zbt::ado::ValorSQL(vendedor) +
                         QStringLiteral(" WHERE IdDocSal = ") + zbt::ado::ValorSQL(Botones->IdRS.toString()) + QLatin1Char(';'));
  }, razon);
  if (!razon.isEmpty()) return void(zbt::ui::message(razon, Buttons::Ok, Icon::Information));
  if (!ok) {
    zbt::ui::message(QStringLiteral("Ocurrio un error, no se cambió el vendedor"));
    return;
  }
  zbt::ui::message(QStringLiteral("proceso terminado"));
  Botones->Refrescar();
}
