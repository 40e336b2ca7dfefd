// Opening the master data set: the section's source by its type (a named
// view, a database view or table, a stored-procedure call, an SQL text with
// its clause and named parameters), the reserved forms, the check of the
// field definitions against the columns, the repair offer, the opening
// filter, and then the form build and the first record.
#include <QStyle>
#include <QToolButton>

#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/ExpansionSQL.h"
#include "ZerbatSQL/scripts/ParametrosSQL.h"
#include "ZerbatSQL/sesion/Autorizacion.h"
#include "ZerbatSQL/sesion/PuestoActivo.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/PasoBotones.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "ZerbatSQL/views/dlgParametros.h"
#include "libs/ZbtAdoDB/Criterios.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/ui/IconosEstandar.h"
#include "platform/ui/CursorEspera.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/VbError.h"

using zbt::basic::ZbtParametros;

namespace {

const QString kTituloAbrir = QStringLiteral("Error inesperado [Bt Sub AbrirRS]");

using zbt::ado::LiteralCriterio;

}  // namespace

// Every way an open fails leaves the flags the host tests, so no host goes on
// with an empty window.
void BotonesStandard::FallarApertura() {
  DescartarDetalleAdelantado();
  ErrorRS = true;
  cerrandoFormulario_ = true;
}

void BotonesStandard::AbrirRS(const QString& SqlString, const QVariant&, bool Refresh) {
  zbt::ui::CursorEspera cursor;
  vistaActual_ = 1;
  cmdBD(ComandoBarra::CambiarVista)->setIcon(zbt::ui::iconoEstandar(this, QStyle::SP_FileDialogListView));
  if (!FrmCfg || !ed_) return FallarApertura();
  auto& m = FrmCfg->SeccionM();
  bool abierto = false;
  if (Ganchos.PermisoReservado) {
    abierto = Ganchos.PermisoReservado(*this) && AbrirTexto(m.SQL, false);
  } else if (!m.SqlForm.trimmed().isEmpty()) {
    sql1_ = m.SqlForm;
    abierto = AbrirTexto(sql1_, false);
  } else {
    abierto = AbrirFuente(SqlString);
  }
  if (!abierto) return FallarApertura();

  bool seguir = true;
  if (!Refresh) {
    seguir = PasoBotones(kTituloAbrir, [&] {
      if (RevisarCampos()) OfrecerReparacion();
      if (reparacionFallida_) SePuedeInsertar = SePuedeActualizar = SePuedeEliminar = false;
    });
    seguir = seguir && PasoBotones(kTituloAbrir, [&] { FiltroApertura(); });
  }
  if (!seguir) return FallarApertura();
  Cargar();
  AbrioRS = true;
  seguir = PasoBotones(kTituloAbrir, [&] {
    if (rs1_->recordCount() > 0) {
      rs1_->moveFirst();
      IdRS = rs1_->value(int(m.IdxLlaveUnica));
    }
  });
  if (!seguir) return FallarApertura();
  Mostrar();
  DescartarDetalleAdelantado();
  emit SeMovio();
  if (!VerFormPred) cmdBD_Click(ComandoBarra::CambiarVista);
}

QString BotonesStandard::SentenciaMaestra(zbt::app::cFormulario& f, const QString& TipSQL, const QString& WhereForm,
                                          const QString& SqlString) {
  const auto& m = f.SeccionM();
  if (!m.SqlForm.trimmed().isEmpty()) return m.SqlForm;
  const QString tipo = TipSQL.toUpper();
  if (tipo == QLatin1String("VIEW"))
    return QStringLiteral("SELECT * FROM ") + SqlString + QLatin1Char(' ') + WhereForm + QStringLiteral(";");
  const bool sinParametros = f.StrParametros.isEmpty();
  if (tipo == QLatin1String("SQL") && sinParametros)
    return WhereForm.trimmed().isEmpty()
               ? m.SQL + QStringLiteral(" ;")
               : QStringLiteral("SELECT * FROM (") + m.SQL + QStringLiteral(")z ") + WhereForm + QStringLiteral(" ;");
  if (tipo == QLatin1String("SQLPAR") && sinParametros)
    return QStringLiteral("SELECT * FROM (") + m.SQL + QStringLiteral(")z ") + WhereForm + QStringLiteral(" ;");
  for (const char* otro : {"VISTA", "STOREPROC", "SQL", "SQLPAR"})
    if (tipo == QLatin1String(otro)) return {};
  return SqlString;
}

bool BotonesStandard::AbrirFuente(const QString& SqlString) {
  const QString tipo = TipSQL.toUpper();
  if (tipo == QLatin1String("VISTA")) return AbrirVista(SqlString);
  if (tipo == QLatin1String("VIEW")) {
    sql1_ = SentenciaMaestra(*FrmCfg, TipSQL, WhereForm, SqlString);
    return AbrirTexto(sql1_, false);
  }
  if (tipo == QLatin1String("STOREPROC")) return AbrirProcedimiento(SqlString);
  if (tipo == QLatin1String("SQL")) return AbrirSQL();
  if (tipo == QLatin1String("SQLPAR")) return AbrirSQLPAR();
  return AbrirTexto(SqlString, false);
}

// The data set of a statement becomes the master data set; a failed open
// leaves none (and, where asked, reports the failure with its statement).
// The statement read ahead with the window's connection is taken as read.
bool BotonesStandard::AbrirTexto(const QString& sql, bool informar) {
  auto rs = ed_->EnviadaSinRecibir() == sql ? ed_->RecibirRS(2, 2) : ed_->OpenRS(sql, 2, 2, false, true);
  disconnect(movido_);
  rs1_ = rs;
  if (!rs1_) {
    if (informar) InformarErrorApertura();
    return false;
  }
  movido_ = connect(rs1_.get(), &zbt::recordset::Recordset::moveComplete, this, [this] { AlMoverse(); });
  return true;
}

void BotonesStandard::InformarErrorApertura() {
  const QString texto = QStringLiteral("Ocurrio el error %1: %2\r\n\r\nPara ver la Sentencia SQL haga click en el Logo")
                            .arg(ed_->LastErrorNumber())
                            .arg(ed_->LastErrorDesc());
  MsgBoxPersonal(QStringLiteral("Error abriendo el DataSet"), texto, QStringLiteral("Aceptar"), 0, 0, 6000, 0, sql1_);
}

bool BotonesStandard::AbrirVista(const QString& SqlString) {
  ZbtVistas& vistas = VistasSesion();
  ZbtVistaPtr v = vistas.IdSql(*ed_, SqlString, QStringLiteral("VISTA"));
  if (!v) return false;
  auto fijar = [](zbt::basic::ZbtParametro* p, const QVariant& valor) {
    if (!p) return;
    p->setValor(valor);
    p->Ok = true;
  };
  fijar(v->ObtenerParametro(QStringLiteral("LLAVE")), IdRS);
  if (!FrmCfg->CampoWhere.isEmpty()) fijar(v->ObtenerParametro(FrmCfg->CampoWhere), FrmCfg->ValorWhere);
  if (FrmCfg->prmts) {
    for (int i = 1; i <= FrmCfg->prmts->Count(); ++i) {
      const auto& fp = FrmCfg->prmts->Item(i);
      if (auto* vp = v->ObtenerParametro(fp.Nombre)) {
        vp->setValor(fp.Valor());
        vp->Ok = fp.Ok;
      }
    }
  }
  if (!vistas.GenerarSQL(*ed_, v)) {
    if (!vistas.Cancelado) zbt::ui::message(QStringLiteral("Ocurrio un Error Abriendo el DataSet"));
    return false;
  }
  if (v->StrSQL.isEmpty()) {
    zbt::ui::message(QStringLiteral("No se ha configurado una SentenciaSQL para este formulario"));
    return false;
  }
  return AbrirTexto(v->StrSQL, false);
}

// The call runs through the data environment, which drains every result the
// procedure gives; the first one is the master data set.
bool BotonesStandard::AbrirProcedimiento(const QString& SqlString) {
  sql1_ = NormalizarSQL(SqlString);
  if (Programa().EnDepuracion) MostrarTexto(sql1_);
  zbt::recordset::RecordsetPtr rs;
  const bool hecho = PasoBotones(kTituloAbrir, [&] {
    long filas = 0;
    rs = ed_->ExecuteRS(sql1_, filas);
    if (!rs) throw zbt::vb::VbError(int(ed_->LastErrorNumber()), ed_->LastErrorDesc());
  });
  disconnect(movido_);
  rs1_ = hecho ? rs : nullptr;
  if (!rs1_) return false;
  movido_ = connect(rs1_.get(), &zbt::recordset::Recordset::moveComplete, this, [this] { AlMoverse(); });
  return true;
}

bool BotonesStandard::AbrirSQL() {
  const auto& m = FrmCfg->SeccionM();
  if (FrmCfg->StrParametros.isEmpty()) {
    sql1_ = SentenciaMaestra(*FrmCfg, TipSQL, WhereForm, {});
  } else {
    const QString clausula = FrmCfg->prmts ? FrmCfg->prmts->CLAUSULA() : QString();
    sql1_ = QString(m.SQL).replace(QStringLiteral("[CLAUSULA]"), clausula, Qt::CaseInsensitive) + QStringLiteral(" ; ");
  }
  return AbrirTexto(sql1_, true);
}

// The section's text with its clause and its named parameters: the values
// still missing are asked in the parameter dialog, and every value goes in
// through the literal of its type where its placeholder stands, so a value
// holding a quote, a brace or a comment marker stays a value.
bool BotonesStandard::AbrirSQLPAR() {
  const auto& m = FrmCfg->SeccionM();
  if (FrmCfg->StrParametros.isEmpty()) {
    sql1_ = SentenciaMaestra(*FrmCfg, TipSQL, WhereForm, {});
    return AbrirTexto(sql1_, true);
  }
  ZbtParametros vacios;
  ZbtParametros& prmts = FrmCfg->prmts ? *FrmCfg->prmts : vacios;
  const QString clausula = prmts.CLAUSULA();
  ZbtParametros pendientes;
  for (int i = 1; i <= prmts.Count(); ++i) {
    const auto& p = prmts.Item(i);
    if (p.Ok) continue;
    auto& copia = pendientes.Add(p.Nombre, p.Tipo(), p.Formato, p.ValorPred(), p.Origen, p.Valor(), false, p.TAG);
    copia.Ok = false;
  }
  if (pendientes.Count() > 0) {
    dlgParametros dlg;
    dlg.SesionDlg = contexto_.sesion.get();
    dlg.Parametros = &pendientes;
    dlg.CargarCamposOk = false;
    dlg.Show();
    if (!dlg.Ok) return false;
    for (int i = 1; i <= pendientes.Count(); ++i) {
      const auto& p = pendientes.Item(i);
      auto& destino = prmts.Item(p.Nombre);
      const bool ok = destino.Ok;
      destino.setValor(p.Valor());
      destino.Ok = ok;
    }
  }
  const auto sustituido = SustituirParametros(m.SQL, prmts, QStringLiteral("{"), QStringLiteral("}"));
  if (!sustituido) return false;
  sql1_ = QString(*sustituido).replace(QStringLiteral("[CLAUSULA]"), clausula) + QStringLiteral(" ; ");
  return AbrirTexto(sql1_, true);
}

// The field definitions against the data set's columns: each definition
// belongs to the column at its Index. True when any does not match.
bool BotonesStandard::RevisarCampos() {
  const auto& m = FrmCfg->SeccionM();
  const auto& columnas = rs1_->fields();
  QStringList errores;
  bool desajuste = false;
  for (const auto& c : m.Campos().Items()) {
    if (c->Index < 0 || c->Index >= columnas.size()) {
      desajuste = true;
      continue;
    }
    if (columnas[c->Index].name.toUpper() == c->Nombre.toUpper()) continue;
    desajuste = true;
    if (c->Index == m.IdxLlaveUnica)
      errores << QStringLiteral("El campo << ") + c->Nombre + QStringLiteral(" >> Es el Campo Llave del formulario << ") +
                     FrmCfg->CodForm +
                     QStringLiteral(" >> pero no concuerda con el Index del DataSet\r\nEs formulario quedara de Solo Lectura");
    else
      errores << QStringLiteral("El campo << ") + FrmCfg->CodForm + QLatin1Char('-') + c->Nombre +
                     QStringLiteral(" >> No concuerda con el Index del DataSet");
  }
  if (!errores.isEmpty())
    zbt::ui::message(QStringLiteral("Errores de Carga: \r\n\r\n") + errores.join(QStringLiteral("\r\n")));
  return desajuste;
}

// Only the root user, in debug mode, is offered to fit the definition to the
// data set; a failed fit leaves the form read-only.
void BotonesStandard::OfrecerReparacion() {
  const Sesion* s = contexto_.sesion.get();
  if (!s || s->UsuarioActivo.toUpper() != QLatin1String("ROOT") || !Programa().EnDepuracion) return;
  if (FrmCfg->Origen != 1) {
    zbt::ui::message(
        QStringLiteral("La configuracion de este Formulario esta en el Archivo de Recursos... pero tiene un error"));
    return;
  }
  const auto respuesta = zbt::ui::message(
      QStringLiteral("Desea revisar la Comfiguración del Formulario << ") + FrmCfg->CodForm + QStringLiteral(" >>"),
      zbt::ui::Buttons::YesNo, zbt::ui::Icon::None, QStringLiteral("Error en Configuracion de Formularios"));
  if (respuesta == zbt::ui::Answer::Yes && !FrmCfg->ArreglarIndexC(rs1_, 1)) reparacionFallida_ = true;
}

void BotonesStandard::FiltroApertura() {
  const auto& m = FrmCfg->SeccionM();
  const QString& K = m.LlaveUnica;
  switch (FrmCfg->ModoApertura) {
    case zbt::app::AperturaADD: {
      QString criterio = K + QStringLiteral(" = 0");
      if (m.SepLlave.isEmpty()) {
        criterio = K + QStringLiteral(" = -77");
      } else if (auto llave = m.Campos().Item(int(m.IdxLlaveUnica) + 1); llave && llave->Tipo() == QLatin1String("TEXTO")) {
        criterio = K + QStringLiteral(" = '!*!'");
      }
      rs1_->setFilter(criterio);
      break;
    }
    case zbt::app::AperturaEditar:
      rs1_->setFilter(K + QStringLiteral(" = ") + LiteralCriterio(FrmCfg->ValorInicial));
      break;
    default:
      break;
  }
}

// Session values in a stored-procedure call, each written as a literal where
// it stands; a name the toolbar does not know gives nothing.
QString BotonesStandard::NormalizarSQL(const QString& texto) const {
  const Sesion* s = contexto_.sesion.get();
  return ExpandirVariables(texto, [&](const QString& nombre, const QString&) -> Variable {
    if (nombre == QLatin1String("@MES")) return {Variable::Valor, MES};
    if (nombre == QLatin1String("@PUESTO")) return {Variable::Valor, int(Pto)};
    if (nombre == QLatin1String("@NOMPUESTO") && s) return {Variable::Valor, s->NombrePuestoActivo};
    if (nombre == QLatin1String("@CENCOS")) return {Variable::Valor, int(LeerCentroCostos(*contexto_.sesion, QStringLiteral("01")))};
    if (nombre == QLatin1String("@FECHAPROG")) return {Variable::Valor, FechaSQL(FecPrg)};
    if (nombre == QLatin1String("@PERIODO") && s) return {Variable::Valor, s->PeriodoActivo};
    return {};
  });
}
