// Saving the record being entered or edited: the definition's own checks
// (Ganchos.AntesDeArmar), the batch of the form's tables and what the
// definition adds to it (Ganchos.AlGuardar), the host's run of it, and the
// re-read that shows the saved record.
//
// The batch is written by the host in one transaction (GuardarScript); a
// toolbar whose host does not listen runs it itself the same way, so a
// record is never reported saved when nothing was written. Once the batch
// is committed the record is saved whatever the re-read does: a re-read
// that fails is told as such and leaves the data set as it was.
//
// An edited record is read again by its key before anything is written,
// and its row is taken (FOR UPDATE) by the batch's first statement: a record
// another workstation removed or approved meanwhile takes nothing, and the
// UPDATE of its own row must find it, so a change never lands elsewhere.
#include <QGuiApplication>
#include <QMetaMethod>
#include <QScopeGuard>

#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/controls/RejillaBarra.h"
#include "ZerbatSQL/controls/ValorCampo.h"
#include "ZerbatSQL/general/ReglasRegistro.h"
#include "ZerbatSQL/scripts/cScriptSQL.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/LoteGuardar.h"
#include "ZerbatSQL/toolbar/MatrizCampos.h"
#include "ZerbatSQL/toolbar/PasoBotones.h"
#include "ZerbatSQL/toolbar/TextosEstado.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/Criterios.h"
#include "libs/ZbtAdoDB/FilasLeidas.h"
#include "libs/ZbtAdoDB/OcultarClaves.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"

using zbt::ui::Answer;
using zbt::ui::Buttons;
using zbt::ui::Icon;

namespace {

const QString kRegistroEliminado = QStringLiteral(
    "Este registro ya no existe: otro puesto lo eliminó mientras usted lo editaba.\r\nNo se guardó ningún cambio.");

// Why a record read again cannot take its change; "" when it can.
QString RazonVigencia(Vigencia v) {
  if (v == Vigencia::Eliminado) return kRegistroEliminado;
  if (v == Vigencia::Aprobado) return kDocumentoAprobado;
  return {};
}

}  // namespace

bool BotonesStandard::Guardar() {
  if (tieneRejillaEspecial01_ && rejillaEspecial01_ && vistaActual_ == 2) return rejillaEspecial01_->Guardar();
  const QString titulo = QStringLiteral("Error Inesperado  [Bt ") + TextoEstado(AccionReg) + QStringLiteral("]");
  if (!esNuevo_ && !esEditado_) return false;
  if (!CamposCompletos()) return false;
  if (esNuevo_) {
    ArgsOk args;
    emit AntesDeInsertar(args);
    if (!args.Ok) return false;
  }
  Campos01 = FrmCfg->SeccionM().CamposPtr();
  bool seguir = true;
  if (Ganchos.AntesDeArmar && (!PasoBotones(titulo, [&] { seguir = Ganchos.AntesDeArmar(*this); }) || !seguir))
    return false;

  std::vector<cSentenciaPtr> tablas;
  sinLlave_ = false;
  excedido_.reset();
  filaPropia_.reset();
  uint8_t n = 1;
  for (uint8_t k = 1; k <= n; ++k) {
    auto s = std::make_shared<cSentencia>();
    uint8_t tabla = k;
    if (!PasoBotones(titulo, [&] {
          s->Sentencia = ArmarSentencia(tabla, *s);
          n = std::max<uint8_t>(tabla, 1);
        }))
      return false;
    ultimoSQL_ = zbt::ado::OcultarClaves(s->Sentencia);
    if (Programa().EnDepuracion && !s->Sentencia.isEmpty()) MostrarTexto(ultimoSQL_);
    if (s->Sentencia.size() <= 3) continue;
    // The record's own row must be there to take the change.
    if (k == 1 && filaPropia_) {
      s->FilasExactas = 1;
      s->FallaFilas = kRegistroEliminado;
    }
    tablas.push_back(s);
  }
  if (sinLlave_) {
    zbt::ui::message(QStringLiteral("El formulario no define el campo llave de una de sus tablas: "
                                    "no se sabe qué registro modificar. El registro no se guardó"),
                     Buttons::Ok, Icon::Information, QStringLiteral("Error guardando datos [Bt ") + TextoEstado(AccionReg) +
                         QStringLiteral("]"));
    return false;
  }
  if (TextoExcedidoRechazado()) return false;
  // An edited record is read again before anything is written, changed or
  // not: another workstation may have removed or approved it meanwhile, and
  // a save must never land on another record.
  if (filaPropia_ && !FilaPropiaVigente(*filaPropia_)) return false;
  cScriptSQL lote;
  if (!tablas.empty()) {
    // The same read, locking the row, opens the batch's transaction, so
    // neither can happen between this check and the commit.
    if (filaPropia_) lote.AddItem(GuardaFilaPropia(*filaPropia_));
    for (const cSentenciaPtr& s : tablas) lote.AddItem(s);
    if (Ganchos.AlGuardar && !PasoBotones(titulo, [&] { Ganchos.AlGuardar(*this, lote); })) return false;
    if (!EntregarLote(lote)) return false;
  }
  // Saved: nothing after this point takes that back.
  esNuevo_ = false;
  PasoBotones(titulo, [&] { ReleerGuardado(); });
  PasoBotones(titulo, [&] { Mostrar(); });
  IdRSold = IdRS;
  return true;
}


bool BotonesStandard::ConAprobado(const QString& tabla) {
  const auto hallado = conAprobado_.find(tabla);
  if (hallado != conAprobado_.end()) return hallado->second;
  const bool con = ed_ && ed_->ExisteCampo(tabla, QStringLiteral("Aprobado"));
  if (ed_ && ed_->LastErrorNumber() == 0) conAprobado_[tabla] = con;
  return con;
}

// A row that cannot be read now (the connection, say) is left to the save's
// own guard, whose failure is told.
bool BotonesStandard::FilaPropiaVigente(const FilaPropia& f) {
  if (!ed_) return true;
  const QString razon = RazonVigencia(LeerVigencia(*ed_, f.tabla, f.columna, f.literal, ConAprobado(f.tabla), false));
  if (razon.isEmpty()) return true;
  zbt::ui::message(razon, Buttons::Ok, Icon::Information, QStringLiteral("Error guardando datos [Bt ") + TextoEstado(AccionReg) +
                                                                QStringLiteral("]"));
  return false;
}

cSentenciaPtr BotonesStandard::GuardaFilaPropia(const FilaPropia& f) {
  const bool conAprobado = ConAprobado(f.tabla);
  auto guarda = std::make_shared<cSentencia>();
  guarda->Sentencia = SentenciaVigencia(f.tabla, f.columna, f.literal, conAprobado, true);
  guarda->Tabla = f.tabla;
  guarda->Revisar = [conAprobado](const zbt::ado::FilasLeidas& filas) { return RazonVigencia(VigenciaDe(filas, conAprobado)); };
  return guarda;
}

// A row the grid view saves as the cursor leaves it is a record saved: the
// user's right to create (a new row) or to change (a stored one) as the
// toolbar's "Nuevo" and "Editar" ask it, then a stored row read again by the
// key it had when it was entered and taken by the write's transaction, as
// the record's own save does, so a record another workstation removed or
// approved meanwhile takes nothing. A refusal or failure is told here.
bool BotonesStandard::GuardarFilaRejilla(const RejillaBarra::FilaPrincipal& f) {
  // The titles name what is being done, also when no command of the
  // toolbar runs (a row left while the grid is edited).
  const long accion = AccionReg;
  if (!AccionReg) AccionReg = f.nueva ? 4 : 5;
  const auto fin = qScopeGuard([&] { AccionReg = accion; });
  if (AvisarRechazoDerechos(f.nueva ? ComandoBarra::Nuevo : ComandoBarra::Editar) || !ed_) return false;
  std::optional<FilaPropia> propia;
  if (!f.nueva && !f.literalLlave.isEmpty()) propia = FilaPropia{f.tabla, f.columnaLlave, f.literalLlave};
  if (propia && !FilaPropiaVigente(*propia)) return false;
  cScriptSQL lote;
  if (propia) lote.AddItem(GuardaFilaPropia(*propia));
  const cSentenciaPtr fila = lote.Add(f.sentencia);
  if (propia) {
    fila->FilasExactas = 1;
    fila->FallaFilas = kRegistroEliminado;
  }
  FallaLote falla;
  if (EjecutarLoteGuardar(*ed_, lote, false, {}, true, &falla)) return true;
  if (falla.Sentencia.isEmpty())
    zbt::ui::message(falla.Texto, Buttons::Ok, Icon::Information,
                     QStringLiteral("Error guardando datos [Bt ") + TextoEstado(AccionReg) + QStringLiteral("]"));
  else
    AvisarNoGuardado(NoGuardado::Fila, ed_->LastErrorNumber(), ed_->LastErrorDesc(), falla.Sentencia);
  return false;
}

// A field with a minimum length is required: each one the user types in is
// checked again before anything is written, so a required field never
// visited is refused with its own message and the focus on it.
bool BotonesStandard::CamposCompletos() {
  if (!tieneCampoPrin_ || !campoPrin_) return true;
  for (int i = 0; i < campoPrin_->Count(); ++i) {
    Campo& c = (*campoPrin_)(i);
    const QString forma = c.FormaGenerar.toUpper();
    if (c.LongitudMin == 0 || c.isHidden() || c.Locked() || c.ClaseDatos() == zbt::ado::TipoValor::Logico ||
        !PermisosDe(forma).Escribir || forma == QLatin1String("CODPROD"))
      continue;
    bool cancelar = false;
    c.ValidarLargo(cancelar);
    if (cancelar) return false;
  }
  return true;
}

// A text longer than its column is refused before anything is written (a
// server that is not strict would cut it without a word): the field is
// named with its room and keeps the focus.
bool BotonesStandard::TextoExcedidoRechazado() {
  if (!excedido_) return false;
  const int i = excedido_->indice;
  Campo* c = tieneCampoPrin_ && campoPrin_ && i >= 0 && i < campoPrin_->Count() ? &(*campoPrin_)(i) : nullptr;
  const QString nombre = c && !c->Titulo().trimmed().isEmpty() ? c->Titulo().trimmed() : excedido_->columna;
  zbt::ui::message(excedido_->Aviso(nombre), Buttons::Ok, Icon::Exclamation, TextoEstado(AccionReg));
  if (c && c->isVisible()) c->setFocus();
  return true;
}

// The host runs the batch; without a host listening the toolbar runs it.
bool BotonesStandard::EntregarLote(cScriptSQL& lote) {
  static const QMetaMethod senal = QMetaMethod::fromSignal(&BotonesStandard::GuardarScript);
  if (!isSignalConnected(senal)) {
    if (!ed_) return false;
    const Sesion* s = contexto_.sesion.get();
    return EjecutarLoteGuardar(*ed_, lote, esNuevo_,
                               NumeroComprobante(*ed_, TD, s ? s->SucursalActiva : 1, s ? s->CajaActiva : -1));
  }
  ArgsGuardarScript args;
  args.vSQL = &lote;
  args.EsNuevo = esNuevo_;
  args.Cancel = false;
  args.FNTD = nullptr;
  args.PuestoDestino = -1;
  args.GenerandoCT = false;
  emit GuardarScript(args);
  return !args.Cancel;
}

// The saved record read again and made current. False when the data set
// could not be read again (the user is told; the old one stays).
bool BotonesStandard::ReleerGuardado() {
  auto& m = FrmCfg->SeccionM();
  const QString criterio = m.LlaveUnica + QStringLiteral(" = ") +
                           (sepLlave_.isEmpty() ? IdRS.toString() : zbt::ado::LiteralCriterio(IdRS.toString()));
  const bool refrescoNormal = m.ModoRefresh.toUpper() == QLatin1String("NORMAL");
  const int modo = FrmCfg->ModoApertura;
  if (modo == zbt::app::AperturaADD || modo == zbt::app::AperturaEditar) {
    rs1_->setFilter(criterio);
    if (refrescoNormal) rs1_->requery();
    else AbrirRS(m.ObjetoSQL.toLower(), {}, true);
    if (rs1_ && rs1_->recordCount() > 0) rs1_->moveFirst();
    return true;
  }
  if (m.ModoRefresh.toUpper() == QLatin1String("CARGAR")) {
    AbrirRS(m.ObjetoSQL.toLower(), {}, true);
  } else {
    auto nuevo = ed_ ? ed_->OpenRS(rs1_->source(), 1, 3, false, true) : nullptr;
    if (!nuevo) {
      zbt::ui::message(QStringLiteral("Ocurrió un error mientras volvía al leer registros\r\n\r\n"
                                      "El registro quedó guardado: se muestran los datos leídos antes de guardarlo."),
                       Buttons::Ok, Icon::Exclamation);
      return false;
    }
    disconnect(movido_);
    rs1_ = nuevo;
    movido_ = connect(rs1_.get(), &zbt::recordset::Recordset::moveComplete, this, [this] { AlMoverse(); });
  }
  if (!rs1_ || rs1_->recordCount() <= 0) return true;
  rs1_->moveFirst();
  if (!rs1_->find(criterio)) {
    zbt::ui::message(QStringLiteral("No se pudo volver a leer el registro guardado"));
    rs1_->moveLast();
  }
  return true;
}
