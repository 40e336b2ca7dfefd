// The record commands of the toolbar: new record, edit, cancel, save and
// delete, after the dispatcher's entry checks, and the two operations the
// hosts also call themselves (Editar, EliminarRegistro).

#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/controls/RejillaBarra.h"
#include "ZerbatSQL/general/ReglasRegistro.h"
#include "ZerbatSQL/scripts/cScriptSQL.h"
#include "ZerbatSQL/sesion/Autorizacion.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/MatrizCampos.h"
#include "ZerbatSQL/toolbar/PasoBotones.h"
#include "libs/ZbtAdoBasic/ZbtAdoBL.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/CursorEspera.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Numbers.h"

using zbt::ui::Buttons;
using zbt::ui::Icon;

namespace {

using zbt::vb::isNullOrEmpty;

}  // namespace

bool BotonesStandard::ComandoRegistro(ComandoBarra comando, cScriptSQL& lote) {
  switch (comando) {
    case ComandoBarra::Nuevo:
      return ComandoNuevo();
    case ComandoBarra::Editar:
      return ComandoEditar();
    case ComandoBarra::Cancelar:
      ComandoCancelar();
      return true;
    case ComandoBarra::Guardar:
      return ComandoGuardar();
    default: {
      bool eliminado = false;
      EliminarRegistro(false, eliminado, &lote);
      return true;
    }
  }
}

// A working date other than the server's needs the special permission.
bool BotonesStandard::AutorizadoFecha(const QString& codigo) {
  const Sesion* s = contexto_.sesion.get();
  if (!ed_ || !s || ed_->FechaServer() == s->FechaPrograma) return true;
  return AutorizarProcedimiento(*s, codigo, 5, {}, {}, {}, QStringLiteral("BD")) != 0;
}

bool BotonesStandard::ComandoNuevo() {
  if (EsNuevoM) return false;
  if (!AutorizadoFecha(QStringLiteral("12_013"))) return false;
  EsNuevoM = true;
  esNuevo_ = true;
  ArgsNuevoRegistro args;
  emit NuevoRegistro(args);
  if (!args.Ok) {
    EsNuevoM = esNuevo_ = false;
    return true;
  }
  if (tieneCampoPrin_ && campoPrin_) {
    zbt::ui::CursorEspera espera;
    const QString prefijo = contexto_.sesion ? contexto_.sesion->PrefijoDocumentos : QString();
    const QString tabla = TablaPri();
    long n = 0;
    bool tomado = false;
    for (int i = 0; i < campoPrin_->Count(); ++i) {
      Campo& c = (*campoPrin_)(i);
      c.setDescrip(QString());
      const QString forma = c.FormaGenerar.toUpper();
      if (forma == QLatin1String("PREFIJOORDEN")) {
        n = ed_->TablaConsec(tabla);
        c.setTexto(prefijo.isEmpty() ? QString::number(n) : prefijo + QLatin1Char('-') + QString::number(n));
        tomado = true;
      } else if (forma == QLatin1String("NUEVOIT")) {
        c.setTexto(QString::number(tomado ? n : ed_->TablaConsec(tabla)));
      } else if (forma == QLatin1String("NUEVOCONSEC")) {
        c.setTexto(QStringLiteral("0000000000"));
      } else if (forma != QLatin1String("VENDEDOR")) {
        const QString pred = c.ValorPred.toString();
        c.setTexto(pred.toUpper() == QLatin1String("NULL") ? QVariant(QString()) : c.ValorPred);
      }
    }
    if (PrimerEnfoque < campoPrin_->Count()) (*campoPrin_)(PrimerEnfoque).setFocus();
  }
  Enlazar();
  ModoBotones(ModoBarra::Edicion);
  return true;
}

bool BotonesStandard::ComandoEditar() {
  if (!rs1_ || rs1_->bof() || rs1_->eof()) return false;
  if (!AutorizadoFecha(QStringLiteral("12_014"))) return false;
  if (isNullOrEmpty(IdRS)) {
    zbt::ui::message(QStringLiteral("No es posible Editar en este momento"), Buttons::Ok, Icon::Information);
    return false;
  }
  QString codigo;
  zbt::ado::ZbtADO* cn = connect_ ? connect_ : ed_;
  if (cn && VerificarSincAprobado(*cn, QStringLiteral("APROBADO"), TablaPri(), CampoPri, IdRS.toString(), codigo) &&
      codigo == kCodigoAprobado) {
    zbt::ui::message(kDocumentoAprobado, Buttons::Ok, Icon::Information);
    return false;
  }
  Editar();
  if (tieneRejillaEspecial01_ && rejillaEspecial01_) {
    RejillaBarra& r = *rejillaEspecial01_;
    if (ed_) r.setEntornoDatos(*ed_);
    r.setFrmCfg(FrmCfg);
    r.setSecCfg(FrmCfg->SeccionMPtr());
    r.setCmps(FrmCfg->SeccionM().CamposPtr());
    if (vistaActual_ == 2) return true;
  }
  if (tieneCampoPrin_ && campoPrin_ && PrimerEnfoque < campoPrin_->Count()) (*campoPrin_)(PrimerEnfoque).setFocus();
  return true;
}

void BotonesStandard::Editar() {
  if (!rs1_ || rs1_->bof() || rs1_->eof()) return;
  auto& m = FrmCfg->SeccionM();
  PasoSilencioso([&] { IdRSold = rs1_->value(int(idxLlaveUnica_)); });
  if (!zbt::ado::zbtAdoBL().ExisteCampoRS(rs1_, m.LlaveUnica)) {
    zbt::ui::message(QStringLiteral("La llave definida para este formulario está errada"));
    return;
  }
  PasoSilencioso([&] { IdRS = rs1_->value(m.LlaveUnica); });
  ArgsOk args;
  emit EditarRegistro(args);
  if (!args.Ok) return;
  EsNuevoM = true;
  esEditado_ = true;
  ModoBotones(ModoBarra::Edicion);
}

// The record shown again as stored; a cancelled new record gives way to the
// record that was current when it began. In grid view the rows are read
// again and the grid shows them: a row typed and not saved goes, and the
// rows the grid saved meanwhile show as stored, which the data set read
// before them does not hold.
void BotonesStandard::ComandoCancelar() {
  EsNuevoM = esNuevo_ = esEditado_ = false;
  if (tieneCampoPrin_ && campoPrin_)
    for (int i = 0; i < campoPrin_->Count(); ++i) (*campoPrin_)(i).setTexto(QString());
  {
    zbt::ui::CursorEspera espera;
    if (vistaActual_ == 2 && rejillaEspecial01_) {
      PasoSilencioso([&] { ReleerConjunto(); });
      ActualizarRejilla();
    }
    Mostrar();
  }
  emit DespuesDeCancelar();
  ModoBotones(ModoBarra::Navegacion);
}

bool BotonesStandard::ComandoGuardar() {
  // A cell still being typed in is part of the record: its text is taken,
  // with the cell's own check, before anything reads the grid's rows. The
  // detail grid's line in hand is written as leaving it writes it: the
  // record's save does not write the lines.
  if (tieneRejillaEspecial01_ && rejillaEspecial01_ && !rejillaEspecial01_->TerminarEdicionCelda()) return false;
  if (tieneRejillaEspecial02_ && rejillaEspecial02_ &&
      (!rejillaEspecial02_->TerminarEdicionCelda() || !rejillaEspecial02_->Guardar()))
    return false;
  if (tieneCampoPrin_ && campoPrin_) {
    // The field being typed in first, then any other still holding a text
    // its check refused: a refused value is never written.
    int enfocado = -1;
    for (int i = 0; i < campoPrin_->Count() && enfocado < 0; ++i)
      if ((*campoPrin_)(i).TieneFoco()) enfocado = i;
    if (enfocado >= 0 && !(*campoPrin_)(enfocado).RevisarAntesDeGuardar()) return false;
    for (int i = 0; i < campoPrin_->Count(); ++i)
      if (i != enfocado && !(*campoPrin_)(i).RevisarAntesDeGuardar()) return false;
    for (int i = 0; i < campoPrin_->Count(); ++i) {
      Campo& c = (*campoPrin_)(i);
      if (!c.ValidacionPendiente) continue;
      zbt::ui::message(QStringLiteral("Hay un dato sin Validar"));
      if (c.isVisible()) {
        c.setFocus();
        return false;
      }
      MensajeEstado(QStringLiteral("El campo << ") + c.NombreCampo +
                    QStringLiteral(" >> Esta oculto pero requiere un valor. Consulte a Soporte Técnico"));
    }
  }
  ArgsCancelar antes;
  emit AntesDeGuardar(antes);
  if (antes.Cancel) return false;
  bool guardado = false;
  {
    zbt::ui::CursorEspera espera;
    guardado = Guardar();
  }
  if (!guardado) return true;
  EsNuevoM = esNuevo_ = esEditado_ = false;
  emit DespuesDeGuardar();
  if (cerrandoFormulario_) return false;
  ModoBotones(ModoBarra::Navegacion);
  return true;
}

void BotonesStandard::EliminarRegistro(bool ModoSilencioso, bool& EliminadoOk, cScriptSQL* xscr) {
  if (!rs1_ || rs1_->recordCount() <= 0) return;
  const qint64 posicion = rs1_->absolutePosition();
  IdRS = rs1_->value(LLavePri);
  QVariantMap registro;
  if (Ganchos.TrasEliminar)
    for (int i = 0; i < rs1_->fieldCount(); ++i) registro.insert(rs1_->field(i).name(), rs1_->value(i));
  cScriptSQL propio;
  if (!xscr && Programa().EnDepuracion)
    zbt::ui::message(QStringLiteral("No se recibió el Script de eliminación") + QStringLiteral("Consulte a Soporte Tecnico"));
  const bool ok = Eliminar(ModoSilencioso, xscr ? *xscr : propio);
  EliminadoOk = ok;
  if (!ok) {
    MensajeEstado(QStringLiteral("El registro no se Eliminó"), 1);
    return;
  }
  if (Ganchos.TrasEliminar) Ganchos.TrasEliminar(*this, registro);
  auto& m = FrmCfg->SeccionM();
  if (m.ModoRefresh.toUpper() == QLatin1String("NORMAL")) rs1_->requery();
  else AbrirRS(m.ObjetoSQL.toLower(), {}, true);
  if (!rs1_) return;
  // The grid showing the records lists them again: it no longer shows the
  // row deleted, so each of its rows is the record a click makes current.
  if (rejillaEspecial01_ && vistaActual_ == 2) ActualizarRejilla();
  const qint64 n = rs1_->recordCount();
  if (posicion < n) rs1_->setAbsolutePosition(posicion);
  else if (n > 0) rs1_->setAbsolutePosition(n);
  Mostrar();
  emit DespuesDeEliminar();
  emit SeMovio();
}
