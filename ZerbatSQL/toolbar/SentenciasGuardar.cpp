// The statements of a save: one INSERT or UPDATE per table the form writes,
// built from the form's save settings (the master section's field table, or
// table dat_guardar for definitions loaded from the tables), each value
// taken from where its row's Origen says and written as an SQL literal by
// its row's Tipo.
//
// Every value enters through the one quoting helper, whatever its type: a
// text holding quotes, braces, brackets, ";" or "--" stays one literal. The
// numbering placeholders ({NUMDOC}, {NUMCOM}) are written in code, outside
// every literal, so the runner that puts the document number in their place
// never touches a user's text that happens to read "{NUMDOC}". Of a typed
// password only its digest goes to the server; it is shown nowhere.
#include <QLineEdit>

#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/scripts/cScriptSQL.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/MatrizCampos.h"
#include "ZerbatSQL/toolbar/PasoBotones.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/DigestoClave.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Dates.h"

using zbt::recordset::RecordsetPtr;

namespace {

// Passes a failing step over, except with the debug switch on, where the
// failure reaches the save's own handler.
void Paso(const std::function<void()>& f) {
  if (Programa().EnDepuracion) f();
  else PasoSilencioso(f);
}

QString Columna(const RecordsetPtr& rs, const char* nombre) {
  const QVariant v = rs->value(QString::fromLatin1(nombre));
  return v.isNull() ? QString() : v.toString();
}

bool EsTipoTexto(const QString& tipo) {
  return tipo == QLatin1String("TEXTO") || tipo == QLatin1String("TEXTOSL") || tipo == QLatin1String("TEXTOML");
}

bool EsVerdadero(const QString& v) {
  static const QStringList si{QStringLiteral("-1"), QStringLiteral("TRUE"), QStringLiteral("VERDADERO"),
                              QStringLiteral("SI"), QString::fromUtf8("SÍ"), QStringLiteral("S")};
  return si.contains(v.trimmed().toUpper());
}

// A value the build takes from a field or the session: its text, or Null.
struct Valor {
  QVariant v;
  bool nulo = false;
  QString texto() const { return v.isNull() ? QString() : v.toString(); }
};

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

// The statement of table number `tabla` (from 1) of the form's table list;
// `tabla` comes back as the number of tables. Rows without a table or a
// column are fields the form does not save.
QString BotonesStandard::ArmarSentencia(uint8_t& tabla, cSentencia& s) {
  const RecordsetPtr filas = FilasGuardar();
  if (!filas || filas->recordCount() <= 0) return {};
  QStringList tablas;
  for (filas->moveFirst(); !filas->eof(); filas->moveNext()) {
    const QString t = Columna(filas, "Tabla").trimmed().toLower();
    if (!t.isEmpty() && !Columna(filas, "Campo").trimmed().isEmpty() && !tablas.contains(t)) tablas << t;
  }
  const int k = tabla;
  tabla = uint8_t(tablas.size());
  if (k < 1 || k > tablas.size()) return {};
  const QString t = tablas.at(k - 1);
  s.Tabla = t;
  // Each table finds its row by its own key row: a key left by another
  // table would find some other row.
  LlaveWhere.clear();
  QStringList columnas, valores, cambios;
  for (filas->moveFirst(); !filas->eof(); filas->moveNext()) {
    const QString campo = Columna(filas, "Campo").trimmed();
    if (Columna(filas, "Tabla").trimmed().toLower() != t || campo.isEmpty()) continue;
    const QString columna = zbt::ado::NombreSQL(campo, zbt::ado::PuntoEnNombre::ParteDelNombre);
    const QString valor = ValorSegunOrigen(filas, uint8_t(k), s);
    columnas << columna;
    valores << valor;
    if (!esNuevo_ && CampoCambiado(filas->value(u"IndexC").toInt())) cambios << columna + QStringLiteral(" = ") + valor;
  }
  if (columnas.isEmpty()) return {};
  const QString nombre = zbt::ado::NombreSQL(t);
  if (esNuevo_)
    return QStringLiteral("INSERT INTO ") + nombre + QStringLiteral(" (") + columnas.join(QStringLiteral(", ")) +
           QStringLiteral(")  VALUES (") + valores.join(QStringLiteral(", ")) + QStringLiteral("); ");
  if (cambios.isEmpty()) return {};
  if (LlaveWhere.isEmpty()) {
    sinLlave_ = true;
    return {};
  }
  return QStringLiteral("UPDATE ") + nombre + QStringLiteral(" SET ") + cambios.join(QStringLiteral(", ")) +
         QStringLiteral("  WHERE ") + zbt::ado::NombreSQL(LlaveWhere, zbt::ado::PuntoEnNombre::ParteDelNombre) +
         QStringLiteral(" = ") + LiteralLlave(IdRSold, sepLlave_) + QLatin1Char(';');
}

// The SQL literal of the positioned row's value.
QString BotonesStandard::ValorSegunOrigen(const RecordsetPtr& filas, uint8_t tabla, cSentencia& s) {
  const int indice = filas->value(u"IndexC").toInt();
  const QString nomCampo = Columna(filas, "NomCampo");
  const QString origen = Columna(filas, "Origen").trimmed().toUpper();
  const QString tipo = Columna(filas, "Tipo").trimmed().toUpper();
  // The key row's column finds the record in its own table.
  const QString columna = Columna(filas, "Campo").trimmed();
  zbt::app::cCampoPtr def;
  Paso([&] { def = FrmCfg->SeccionM().Campos().Item(indice + 1); });
  const Sesion* sesion = contexto_.sesion.get();

  if (!ConsecutivoManual && def && def->FormaGenerar.toUpper() == QLatin1String("NUEVOCONSEC")) {
    const QString nombre = nomCampo.toUpper();
    if (nombre == QLatin1String("NUMERODOC") || nombre == QLatin1String("NUMEROCOMP")) {
      const QString marca = nombre == QLatin1String("NUMERODOC") ? QStringLiteral("NUMDOC") : QStringLiteral("NUMCOM");
      s.setParametros(marca + QLatin1Char('|') + QString::number(indice));
      return QLatin1Char('{') + marca + QLatin1Char('}');
    }
  } else {
    Valor val;
    Paso([&] {
      if (origen == QLatin1String("NUEVOIT")) {
        if (ed_) val.v = QString::number(ed_->TablaConsec(s.Tabla));
      } else if (origen == QLatin1String("INDEX")) {
        if (tieneTextB_ && indice >= 0 && indice < textB_.size()) val.v = textB_.at(indice)->text();
        else val.v = TextoCampo(indice);
      } else if (origen == QLatin1String("IDX") || origen == QLatin1String("SINCRO")) {
        const bool idx = origen == QLatin1String("IDX");
        if (esNuevo_) {
          val.nulo = idx;
          if (!idx) val.v = QStringLiteral("0");
        } else if (rs1_) {
          val.v = rs1_->value(indice);
          val.nulo = idx && (val.v.isNull() || !val.v.isValid());
        }
      } else if (origen == QLatin1String("MES")) {
        if (sesion) val.v = sesion->MesActivo;
      } else if (origen == QLatin1String("PTO") || origen == QLatin1String("PUESTO")) {
        val.v = QString::number(Pto);
      } else if (origen == QLatin1String("PERIODO")) {
        if (sesion) val.v = sesion->PeriodoActivo;
      } else if (origen == QLatin1String("SUCURSAL")) {
        if (sesion) val.v = QString::number(sesion->SucursalActiva);
      } else if (origen == QLatin1String("FECHAPROG")) {
        if (sesion) val.v = sesion->FechaPrograma;
      } else if (origen == QLatin1String("IDDOCES")) {
        val.v = IdRS;
        LlaveWhere = columna;
      } else if (origen == QLatin1String("LLAVE")) {
        // Every table's row is keyed by the key typed for the first table.
        if (tabla == 1) {
          val.v = TextoCampo(indice);
          IdRS = val.v;
        } else {
          val.v = IdRS;
        }
        LlaveWhere = columna;
      } else {
        val.v = TextoCampo(indice);
      }
    });
    if (val.nulo) return QStringLiteral("NULL");
    QString literal;
    Paso([&] {
      const QString texto = val.texto();
      if (EsTipoTexto(tipo)) {
        if (!texto.isEmpty()) literal = zbt::ado::ValorSQL(texto);
      } else if (tipo == QLatin1String("FECHA")) {
        if (!texto.isEmpty() && zbt::vb::IsDate(val.v)) literal = zbt::ado::ValorSQL(FechaSQL(zbt::vb::CDate(val.v)));
      } else if (tipo == QLatin1String("NUMERO")) {
        const QString n = ::NumeroSQL(texto);
        if (!n.isEmpty()) literal = zbt::ado::NumeroSQL(n);
      } else if (tipo == QLatin1String("LOGICO")) {
        literal = EsVerdadero(texto) ? QStringLiteral("-1") : QStringLiteral("0");
      } else if (tipo == QLatin1String("PASSWORD")) {
        // A stored digest is written back only while the field still shows
        // it; anything typed is a password, of which only the digest goes.
        const QString clave = TextoCampo(indice).toString().trimmed();
        const bool digesto = !CampoCambiado(indice) && zbt::ado::EsDigestoClave(clave);
        literal = zbt::ado::ValorSQL(digesto ? clave : zbt::ado::DigestoClave(clave));
      } else if (!texto.isEmpty()) {
        const QString n = zbt::ado::NumeroSQL(texto);
        literal = n == QLatin1String("NULL") ? zbt::ado::ValorSQL(texto) : n;
      }
    });
    if (!literal.isEmpty()) return literal;
  }
  // An empty value: NULL where the field's default says so, '' for a text field.
  if (def && def->ValorPred.trimmed().toUpper() == QLatin1String("NULL")) return QStringLiteral("NULL");
  if (def && EsTipoTexto(def->Tipo().toUpper())) return QStringLiteral("''");
  return QStringLiteral("Null");
}
