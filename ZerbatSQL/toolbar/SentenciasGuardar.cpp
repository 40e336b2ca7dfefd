// The statements of a save: one INSERT or UPDATE per table the form writes,
// built from the form's save settings (the master section's field table, or
// table dat_guardar for definitions loaded from the tables) by the one row
// writer (general/EscritorFila.h), which the editable grid's row save uses
// too. The toolbar hands it the record: the field controls' texts, the
// record as read, the session's values and its item counters; a value whose
// step fails stays empty, unless the debug switch is on.
#include <QLineEdit>

#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/general/EscritorFila.h"
#include "ZerbatSQL/scripts/cScriptSQL.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/MatrizCampos.h"
#include "ZerbatSQL/toolbar/PasoBotones.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"

using zbt::recordset::RecordsetPtr;

namespace {

// Passes a failing step over, except with the debug switch on, where the
// failure reaches the save's own handler.
void Paso(const std::function<void()>& f) {
  if (Programa().EnDepuracion) f();
  else PasoSilencioso(f);
}

}  // namespace

QString BotonesStandard::NomLlave(uint8_t OrdenLlave) const {
  if (OrdenLlave == 1) return CampoPri;
  if (OrdenLlave == 2) return CampoSec;
  return {};
}

long BotonesStandard::idLlave(uint8_t OrdenLlave) {
  const RecordsetPtr rs = OrdenLlave == 1 ? rs1_ : OrdenLlave == 2 ? cr2_ : nullptr;
  const QString llave = OrdenLlave == 1 ? LLavePri : LlaveSec;
  if (rs) {
    const auto& campos = rs->fields();
    for (int i = 0; i < int(campos.size()); ++i)
      if (campos[i].name.compare(llave, Qt::CaseInsensitive) == 0) return i;
  }
  zbt::ui::message(QStringLiteral("Llamada erronea a la función << IdLlave >>"));
  return 0;
}

// The save settings, one row per field: the section's own field table, or
// the rows of dat_guardar for a definition read from the tables.
RecordsetPtr BotonesStandard::FilasGuardar() {
  if (!FrmCfg) return nullptr;
  if (FrmCfg->Origen != 1) return FrmCfg->SeccionM().Campos().rsg();
  zbt::ado::ZbtADO* cn = connect_ ? connect_ : ed_;
  if (!cn) return nullptr;
  return cn->OpenRS(QStringLiteral("SELECT * FROM dat_guardar WHERE IdForm = ") + zbt::ado::ValorSQL(Formulario) +
                        QStringLiteral(" Order By IndexC"),
                    1, 3, false, true);
}

QVariant BotonesStandard::TextoCampo(int i) const {
  if (!tieneCampoPrin_ || !campoPrin_ || i < 0 || i >= campoPrin_->Count()) return QString();
  return (*campoPrin_)(i).Texto();
}

// A field whose text differs from the one shown when the record was read.
bool BotonesStandard::CampoCambiado(int i) const {
  if (!tieneCampoPrin_ || !campoPrin_ || i < 0 || i >= campoPrin_->Count()) return false;
  Campo& c = (*campoPrin_)(i);
  // A check box answers a flag; the record showed it as the column's -1 or 0.
  const QVariant v = c.Texto();
  const QString texto = v.typeId() == QMetaType::Bool ? (v.toBool() ? QStringLiteral("-1") : QStringLiteral("0")) : v.toString();
  return c.ValorAnterior() != texto;
}

// The record as the row writer reads it.
FuenteFila BotonesStandard::FuenteRegistro() {
  FuenteFila f;
  f.nuevo = esNuevo_;
  f.valor = [this](int i) -> QVariant {
    if (tieneTextB_ && i >= 0 && i < textB_.size()) return textB_.at(i)->text();
    return TextoCampo(i);
  };
  f.guardado = [this](int i) { return rs1_ && i >= 0 && i < rs1_->fieldCount() ? rs1_->value(i) : QVariant(); };
  f.cambiado = [this](int i) { return CampoCambiado(i); };
  f.consecutivo = [this](const QString& tabla) { return ed_ ? QString::number(ed_->TablaConsec(tabla)) : QString(); };
  if (const Sesion* s = contexto_.sesion.get()) {
    f.mes = s->MesActivo;
    f.periodo = s->PeriodoActivo;
    f.sucursal = s->SucursalActiva;
    f.fechaPrograma = s->FechaPrograma;
  }
  f.puesto = Pto;
  f.llaveAnterior = esNuevo_ ? QVariant() : IdRSold;
  f.llaveRegistro = IdRS;
  f.numerar = !ConsecutivoManual;
  f.paso = Paso;
  if (!largos_) largos_ = std::make_unique<LargosColumnas>(connect_ ? connect_ : ed_);
  f.largo = [this](const QString& tabla, const QString& columna) { return largos_->De(tabla, columna); };
  f.numero = [this](const QString& tabla, const QString& columna) { return largos_->Numero(tabla, columna); };
  return f;
}

// The statement of table number `tabla` (from 1) of the form's table list;
// `tabla` comes back as the number of tables. Rows without a table or a
// column are fields the form does not save.
QString BotonesStandard::ArmarSentencia(uint8_t& tabla, cSentencia& s) {
  QList<FilaGuardar> filas;
  Paso([&] { filas = EscritorFila::Filas(FilasGuardar(), FrmCfg ? FrmCfg->SeccionM().CamposPtr().get() : nullptr); });
  const QStringList tablas = EscritorFila::Tablas(filas);
  if (tablas.isEmpty()) return {};
  const int k = tabla;
  tabla = uint8_t(tablas.size());
  if (k < 1 || k > tablas.size()) return {};
  s.Tabla = tablas.at(k - 1);
  EscritorFila escritor(FuenteRegistro());
  QString sentencia;
  if (esNuevo_) {
    sentencia = escritor.Insertar(filas, k);
  } else {
    sentencia = escritor.Actualizar(filas, k, true, QString(), LiteralLlave(IdRSold, sepLlave_));
    sinLlave_ = sinLlave_ || escritor.SinLlave();
  }
  // The first table's key row keys the record; the key column is the last one named.
  if (!excedido_) excedido_ = escritor.Excedido();
  if (k == 1 && !escritor.Llave().isNull()) IdRS = escritor.Llave();
  if (k == 1 && !esNuevo_ && !escritor.ColumnaLlave().isEmpty())
    filaPropia_ = FilaPropia{s.Tabla, escritor.ColumnaLlave(), LiteralLlave(IdRSold, sepLlave_)};
  if (!escritor.ColumnaLlave().isEmpty()) LlaveWhere = escritor.ColumnaLlave();
  for (const QString& p : escritor.Parametros()) s.setParametros(p);
  return sentencia;
}
