// The detail rows of the shown master record: the detail query in the shape
// the detail section's source asks for (a named view, the constant of the
// form definitions' fields, an SQL text, a table or view), a check that the
// definition's field positions match the detail columns, the detail grids,
// and the retry dialog when the database refuses.
//
// The master key goes into every detail query as a literal of its kind, so
// a text key holding a quote keeps the query's meaning.
#include <QIdentityProxyModel>
#include <QRegularExpression>
#include <QTableView>
#include <QHeaderView>
#include <QWidget>
#include <utility>

#include "ZerbatSQL/contexto/AnfitrionVentanas.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/RejillaBarra.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/ConexionLista.h"
#include "ZerbatSQL/toolbar/PasoBotones.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "libs/ZbtAdoBasic/ZbtAdoBL.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/recordset/RecordsetModel.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Twips.h"
#include "platform/vb/VbError.h"

namespace {

// The rows of the form definitions' fields, the detail of the forms master,
// their columns in the order the form definitions window places its fields
// (a field stands at its column's index, so the table's own order will not do).
const QString kSqlCampos = QStringLiteral(
    "SELECT c.IdForm, c.LlaveComb, c.IndexC, c.NomCampo, c.Titulo, c.Ancho, c.AnchoTitulo, c.Alto, c.Alineacion, "
    "c.B_AnchoDescrip, c.Estilo, c.Formato, c.ValorPredeterminado, c.LongitudMin, c.MensajeBE, c.Formula, c.Tabla, "
    "c.Campo, c.Tipo, c.Origen, c.FormOrigen, c.FormaGenerar, c.B_TipoOrigen, c.B_SQL, c.B_IdCampoDep, c.B_IdCampoDev, "
    "c.B_AnchoColumnas, c.B_CantCampos, c.B_ForzarLista, c.AccionENTER, c.IdxST, c.AnchoTitST, c.AnchoST, "
    "c.OperacionST, c.EtiquetaST, c.FormatoST FROM campos c");

QString MensajeErrorApertura() { return QStringLiteral("Ocurrio un Error Abriendo el DataSet"); }

// The bound detail grid's captions and alignments over the detail rows.
class ColumnasDetalle : public QIdentityProxyModel {
 public:
  ColumnasDetalle(QStringList titulos, QVector<int> alineaciones, QObject* padre)
      : QIdentityProxyModel(padre), titulos_(std::move(titulos)), alineaciones_(std::move(alineaciones)) {}
  QVariant headerData(int s, Qt::Orientation o, int role) const override {
    if (o == Qt::Horizontal && role == Qt::DisplayRole && s < titulos_.size()) return titulos_[s];
    return QIdentityProxyModel::headerData(s, o, role);
  }
  QVariant data(const QModelIndex& i, int role) const override {
    if (role == Qt::TextAlignmentRole && i.column() < alineaciones_.size() && alineaciones_[i.column()] > 0) {
      static const Qt::Alignment formas[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
      const int a = alineaciones_[i.column()];
      if (a <= 2) return QVariant::fromValue(formas[a] | Qt::AlignVCenter);
    }
    return QIdentityProxyModel::data(i, role);
  }

 private:
  QStringList titulos_;
  QVector<int> alineaciones_;
};

}  // namespace

// The session's view catalogue; a toolbar without a session has none.
ZbtVistas& BotonesStandard::VistasSesion() const {
  if (!contexto_.sesion) throw zbt::vb::VbError(91, QStringLiteral("Variable de objeto o bloque With no establecido"));
  return VistasApp(*contexto_.sesion);
}

// The master key as a literal: quoted text when the section quotes its key,
// else a number (NULL for anything that is not one).
QString BotonesStandard::LiteralLlave(const QVariant& llave, const QString& sep) {
  if (sep.isEmpty()) return zbt::ado::NumeroSQL(llave.toString());
  return zbt::ado::ValorSQL(llave.toString());
}

void BotonesStandard::Enlazar() {
  if (!TieneSub || !FrmCfg || !ed_) return;
  for (;;) {
    bool accesoFallido = false;
    // A failure that is not the database's leaves the binding quietly.
    PasoSilencioso([&] { accesoFallido = !EnlazarDetalle(); });
    if (!accesoFallido || !ReintentarAcceso()) return;
  }
}

// False when the database refused the detail rows (for the retry dialog).
bool BotonesStandard::EnlazarDetalle() {
  auto& m = FrmCfg->SeccionM();
  const QString sep = m.SepLlave;
  if (!rs1_ || rs1_->eof() || rs1_->bof()) return true;
  QString sql;
  if (esNuevo_) {
    if (!ConsultaDetalleVacia(sql)) return true;
    cr2_ = ed_->OpenRS(sql.toLower(), 2, 2, false, true);
    if (!cr2_) MensajeEstado(QStringLiteral("No se pudo abrir el DataSet Secundario"), 1);
  } else {
    if (!zbt::ado::zbtAdoBL().ExisteCampoRS(rs1_, LLavePri)) {
      zbt::ui::message(QStringLiteral("El campo llave de este formulario <<") + LLavePri +
                       QStringLiteral(">> no existe en el DataSet"));
      return true;
    }
    IdRS = rs1_->value(LLavePri);
    if (!RecibirDetalleAdelantado(sql)) {
      bool fallo = false;
      if (!ConsultaDetalle(sql, sep, fallo)) return !fallo;
      if (Programa().EnDepuracion) MostrarTexto(sql);
      cr2_ = ed_->OpenRS(sql, 2, 2, false, true);
      if (!cr2_) return false;
    }
  }
  if (primeraVez_) RevisarColumnasDetalle();
  EnlazarRejillasDetalle();
  return true;
}

// Only the sources whose text needs no look-up of its own (an SQL text, a
// table) go ahead, and never in debug mode, which shows the text first. A
// source refused here is asked again, and told, by the binding.
void BotonesStandard::AdelantarDetalle() {
  DescartarDetalleAdelantado();
  const QString tipo = tipoSqlSub_.toUpper();
  if (!TieneSub || esNuevo_ || !ed_ || !rs1_ || rs1_->eof() || rs1_->bof() || Programa().EnDepuracion ||
      tipo == QLatin1String("VISTA") || tipo == QLatin1String("CONSTANTE") ||
      !zbt::ado::zbtAdoBL().ExisteCampoRS(rs1_, LLavePri))
    return;
  const QVariant mostrado = IdRS;
  IdRS = rs1_->value(LLavePri);
  QString sql;
  bool fallo = false;
  const bool hecha = ConsultaDetalle(sql, FrmCfg->SeccionM().SepLlave, fallo);
  const QVariant llave = std::exchange(IdRS, mostrado);
  if (!hecha) return;
  ed_->EnviarRS(sql);
  detalleAdelantado_ = DetalleAdelantado{llave, sql};
}

// The rows sent ahead for the record now bound, as OpenRS would read them;
// false (nothing kept) when they were for another record or did not come,
// and the binding reads them itself.
bool BotonesStandard::RecibirDetalleAdelantado(QString& sql) {
  const std::optional<DetalleAdelantado> a = std::exchange(detalleAdelantado_, std::nullopt);
  if (!a) return false;
  if (a->llave != IdRS || a->llave.typeId() != IdRS.typeId()) {
    if (ed_) ed_->DescartarRS();
    return false;
  }
  auto rs = ed_->RecibirRS(2, 2);
  if (!rs || rs->source() != a->sql) return false;
  sql = a->sql;
  sqlTrabajo_ = sql;
  cr2_ = rs;
  return true;
}

void BotonesStandard::DescartarDetalleAdelantado() {
  if (std::exchange(detalleAdelantado_, std::nullopt) && ed_) ed_->DescartarRS();
}

// The detail's columns without rows, for a record being entered; false when
// no text could be built (the user has been told).
bool BotonesStandard::ConsultaDetalleVacia(QString& sql) {
  auto& d = FrmCfg->SeccionD();
  const QString tipo = tipoSqlSub_;
  if (tipo == QLatin1String("VISTA")) {
    ZbtVistas& vistas = VistasSesion();
    ZbtVistaPtr v = vistas.IdSql(*ed_, SqlSubForm, QStringLiteral("VISTA"));
    if (!v || !vistas.GenerarSQL(*ed_, v)) {
      if (v && Programa().EnDepuracion) MostrarTexto(v->StrSQL);
      zbt::ui::message(MensajeErrorApertura());
      return false;
    }
    sql = QStringLiteral("SELECT * FROM (") + v->StrSQL + QStringLiteral(") as z LIMIT 0 ");
  } else if (tipo == QLatin1String("CONSTANTE")) {
    if (SqlSubForm.toUpper() != QLatin1String("12_SQLCAMPOS")) {
      zbt::ui::message(QStringLiteral("No se ha definido Constante sqlsubform"));
      return false;
    }
    sql = QStringLiteral("SELECT * FROM (") + kSqlCampos + QStringLiteral(")z WHERE (") + CampoSec +
          QStringLiteral(" = '!*');");
  } else if (tipo == QLatin1String("SQL")) {
    if (d.SepPar == QLatin1String("@"))
      sql = QString(d.SQL).replace(QStringLiteral("@IdRS"), QStringLiteral("'!*!'"), Qt::CaseInsensitive);
    else
      sql = QStringLiteral("SELECT * FROM (") +
            QString(d.SQL).replace(QStringLiteral("[FiltroWhere]"), QString(), Qt::CaseInsensitive) +
            QStringLiteral(")z LIMIT 0;");
  } else {
    sql = QStringLiteral("SELECT * FROM ") + SqlSubForm + QStringLiteral(" LIMIT 0;");
  }
  return true;
}

// The detail rows of the shown record; false when no text could be built
// (fallo: the database refused a step, for the retry dialog).
bool BotonesStandard::ConsultaDetalle(QString& sql, const QString& sep, bool& fallo) {
  auto& d = FrmCfg->SeccionD();
  const QString tipo = tipoSqlSub_;
  const QString llave = LiteralLlave(IdRS, sep);
  if (tipo == QLatin1String("VISTA")) {
    ZbtVistas& vistas = VistasSesion();
    ZbtVistaPtr v = vistas.IdSql(*ed_, SqlSubForm, QStringLiteral("VISTA"));
    if (!v) {
      zbt::ui::message(MensajeErrorApertura());
      return false;
    }
    zbt::basic::ZbtParametro* p = v->ObtenerParametro(CampoSec);
    if (p) {
      p->setValor(IdRS);
      p->Ok = true;
    }
    if (!vistas.GenerarSQL(*ed_, v)) {
      MostrarTexto(v->StrSQL);
      zbt::ui::message(MensajeErrorApertura());
      return false;
    }
    sql = p ? v->StrSQL
            : QStringLiteral("SELECT * FROM (") + v->StrSQL + QStringLiteral(") as z WHERE ") + CampoSec +
                  QStringLiteral(" = ") + zbt::ado::ValorSQL(IdRS.toString()) + QStringLiteral(";");
  } else if (tipo.toUpper() == QLatin1String("CONSTANTE")) {
    if (SqlSubForm.toUpper() != QLatin1String("12_SQLCAMPOS")) return false;
    sql = QStringLiteral("SELECT * FROM (") + kSqlCampos + QStringLiteral(")z WHERE ") + CampoSec +
          QStringLiteral(" = ") + llave + QStringLiteral(";");
  } else if (tipo.toUpper() == QLatin1String("SQL")) {
    if (d.SepPar == QLatin1String("@")) {
      const QString texto = zbt::ado::ValorSQL(IdRS.toString());
      if (!ed_->ExecuteSQL(QStringLiteral("SET @IDRS = ") + texto)) {
        fallo = true;
        return false;
      }
      // The text is lowered before the key goes in, so the key keeps its case.
      sql = d.SQL.toLower().replace(QStringLiteral("@idrs"), texto);
    } else {
      sql = QStringLiteral("SELECT * FROM (") + d.SQL.toLower() + QStringLiteral(")z WHERE ") + CampoSec +
            QStringLiteral(" = ") + llave + QStringLiteral(";");
    }
  } else {
    sql = QStringLiteral("SELECT * FROM ") + SqlSubForm.toLower() + QStringLiteral(" WHERE ") + CampoSec +
          QStringLiteral(" = ") + llave + QStringLiteral(";");
  }
  sqlTrabajo_ = sql;
  return true;
}

// Once in the toolbar's life: every detail field must stand at its column.
void BotonesStandard::RevisarColumnasDetalle() {
  primeraVez_ = false;
  auto& d = FrmCfg->SeccionD();
  bool error = false;
  const int columnas = int(cr2_->fields().size());
  for (const auto& cmp : d.Campos().Items()) {
    if (cmp->Index >= columnas) {
      error = true;
    } else if (cr2_->fields()[size_t(cmp->Index)].name.toUpper() == cmp->Nombre.toUpper()) {
      continue;
    } else if (cmp->Index == d.IdxLlaveUnica) {
      zbt::ui::message(QStringLiteral("El campo << ") + cmp->Nombre + QStringLiteral(" >> Es el Campo Llave del formulario << ") +
                       d.CodForm + QStringLiteral(" >> pero no concuerda con el Index del DataSet\r\n") +
                       QStringLiteral("Es formulario quedara de Solo Lectura"));
      error = true;
    } else {
      zbt::ui::message(QStringLiteral("El campo << ") + d.CodForm + QStringLiteral("-") + cmp->Nombre +
                       QStringLiteral(" >> No concuerda con el Index del DataSet"));
      error = true;
    }
  }
  const bool depuracion = Programa().EnDepuracion;
  const bool root = contexto_.sesion && contexto_.sesion->UsuarioActivo.toUpper() == QLatin1String("ROOT");
  if (!((root && error) || depuracion)) return;
  const QString titulo = QStringLiteral("Error en Configuracion de Formularios");
  const QString nombre = FrmCfg->Origen == 1 ? d.CodForm : FrmCfg->CodForm;
  bool si = false;
  if (depuracion && FrmCfg->Origen == 0) {
    if (error)
      zbt::ui::message(QStringLiteral("El Subformulario << ") + nombre +
                           QStringLiteral(" >> tiene una configuracion errada en el Index de los Campos"),
                       zbt::ui::Buttons::Ok, zbt::ui::Icon::Information, titulo);
  } else if (depuracion) {
    si = zbt::ui::message(QStringLiteral("Desea revisar la Comfiguración del SubFormulario << ") + nombre +
                              QStringLiteral(" >>"),
                          zbt::ui::Buttons::YesNo, zbt::ui::Icon::None, titulo) == zbt::ui::Answer::Yes;
  }
  const QString consejo = QStringLiteral(
      "Si abrio este Formulario para Ingresar o Modificar datos. Se recomienda, Cambiar a ModoDepuracion, Cerrar esta "
      "ventana y volverla a Abrir");
  if (si) {
    if (!FrmCfg->ArreglarIndexC(cr2_, 2)) zbt::ui::message(consejo);
  } else if (!depuracion) {
    zbt::ui::message(consejo);
  }
}

// The host's detail grids over the detail rows.
void BotonesStandard::EnlazarRejillasDetalle() {
  if (tieneRejilla2_ && rejilla2_) {
    rejilla2_->setProperty("TD", TD);
    if (auto* vista = qobject_cast<QTableView*>(rejilla2_.data())) {
      QStringList titulos;
      QVector<int> alineaciones;
      const int n = std::min<int>(CantColumnasSub, int(ColumnasSub.size()));
      for (int i = 0; i < n; ++i) {
        titulos << ColumnasSub[size_t(i)].Nombre.trimmed();
        alineaciones << ColumnasSub[size_t(i)].Alineacion;
      }
      QAbstractItemModel* anterior = vista->model();
      auto* filas = new zbt::recordset::RecordsetModel(cr2_, false, vista);
      auto* columnas = new ColumnasDetalle(titulos, alineaciones, vista);
      columnas->setSourceModel(filas);
      vista->setModel(columnas);
      if (anterior) anterior->deleteLater();
      for (int i = 0; i < n; ++i)
        vista->setColumnWidth(i, zbt::ui::twipsToPixels(ColumnasSub[size_t(i)].Ancho));
    }
  }
  if (tieneRejillaEspecial02_ && rejillaEspecial02_) {
    RejillaBarra& r = *rejillaEspecial02_;
    r.setEntornoDatos(*ed_);
    r.setTD(TD);
    r.setConcepto(QString());
    r.setTercero(QString());
    r.setEsPrincipal(false);
    r.setClavePadre(CampoPri);
    r.Cargar(cr2_, QVariant(), {}, IdRS);
    r.setTituloSup(TituloSub);
    r.setTituloInf(QStringLiteral("Total Items: ") + QString::number(cr2_ ? cr2_->recordCount() : 0));
  }
}

// "Reintentar" binds again (a lost connection outside a transaction is
// opened again by the data environment itself); when the environment holds
// a transaction the server already threw away, it is dropped and the
// connection made ready first, or the retry would meet the same refusal for
// ever. "Finalizar" closes the program through every window's own unload
// check, so no window loses its unsaved edits.
bool BotonesStandard::ConexionLista() { return ed_ && ::ConexionLista(*ed_); }

bool BotonesStandard::ReintentarAcceso() {
  const int r = MsgBoxPersonal(QStringLiteral("Error de acceso a Datos"),
                               QStringLiteral("Ocurrio el Error %1: %2").arg(ed_->LastErrorNumber()).arg(ed_->LastErrorDesc()),
                               QStringLiteral("Reintentar; Cancelar; Finalizar"), 2, 1, 0, 0, ed_->LastErrorSQL());
  if (r == 0) return !(ed_->TransaccionPerdida() || ed_->TransaccionCortada()) || ConexionLista();
  if (r == 2) {
    QWidget* principal = contexto_.anfitrion ? contexto_.anfitrion->VentanaPrincipal() : nullptr;
    (principal ? principal : window())->close();
  }
  return false;
}
