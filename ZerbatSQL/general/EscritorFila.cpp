#include "ZerbatSQL/general/EscritorFila.h"

#include <QHash>

#include "ZerbatSQL/contexto/Conversiones.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtApp/cCampos.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/VbError.h"

using zbt::ado::NombreSQL;
using zbt::vb::isNullOrEmpty;
using zbt::ado::PuntoEnNombre;
using zbt::recordset::RecordsetPtr;
using zbt::ado::ReglaValores;
using zbt::ado::TipoValor;

namespace {

const QString kNulo = QStringLiteral("NULL");

QString Columna(const RecordsetPtr& rs, const char* nombre) {
  const QString n = QString::fromLatin1(nombre);
  if (rs->fieldIndex(n) < 0) return {};
  const QVariant v = rs->value(n);
  return v.isNull() || !v.isValid() ? QString() : v.toString();
}

QString Texto(const QVariant& v) { return isNullOrEmpty(v) ? QString() : v.toString(); }

}  // namespace

QList<FilaGuardar> EscritorFila::Filas(const RecordsetPtr& rs, const zbt::app::cCampos* campos) {
  QList<FilaGuardar> filas;
  if (!rs || !rs->isOpen() || rs->recordCount() <= 0) return filas;
  for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
    FilaGuardar f;
    f.campo = Columna(rs, "Campo").trimmed();
    if (f.campo.isEmpty()) continue;
    f.tabla = Columna(rs, "Tabla").trimmed().toLower();
    f.indice = rs->value(u"IndexC").toInt();
    f.nomCampo = Columna(rs, "NomCampo");
    f.origen = Columna(rs, "Origen").trimmed().toUpper();
    f.tipo = Columna(rs, "Tipo").trimmed().toUpper();
    f.clase = zbt::ado::LeerTipoValor(f.tipo);
    if (campos && f.indice >= 0 && f.indice < campos->Count()) {
      if (const auto def = campos->Item(f.indice + 1)) {
        f.formaGenerar = def->FormaGenerar.trimmed().toUpper();
        f.valorPred = def->ValorPred;
        f.claseCampo = def->Clase;
      }
    }
    filas << f;
  }
  return filas;
}

QStringList EscritorFila::Tablas(const QList<FilaGuardar>& filas) {
  QStringList tablas;
  for (const FilaGuardar& f : filas)
    if (!f.tabla.isEmpty() && !tablas.contains(f.tabla)) tablas << f.tabla;
  return tablas;
}

QString EscritorFila::Insertar(const QList<FilaGuardar>& filas, int k) {
  const QStringList tablas = Tablas(filas);
  if (k < 1 || k > tablas.size()) return {};
  const QString tabla = tablas.at(k - 1);
  QStringList columnas, valores;
  for (const FilaGuardar& f : filas) {
    if (f.tabla != tabla || f.clase == TipoValor::Autonumerico) continue;
    columnas << NombreSQL(f.campo, PuntoEnNombre::ParteDelNombre);
    valores << Literal(f, k);
  }
  return columnas.isEmpty() ? QString() : SentenciaInsertar(tabla, columnas, valores);
}

QString EscritorFila::Actualizar(const QList<FilaGuardar>& filas, int k, bool soloCambiados, QString columnaLlave,
                                 const QString& literalLlave) {
  sinLlave_ = false;
  const QStringList tablas = Tablas(filas);
  if (k < 1 || k > tablas.size()) return {};
  const QString tabla = tablas.at(k - 1);
  // Each table finds its row by its own key row: a key left by another
  // table would find some other row.
  columnaLlave_.clear();
  QStringList pares;
  for (const FilaGuardar& f : filas) {
    if (f.tabla != tabla || f.clase == TipoValor::Autonumerico) continue;
    const QString valor = Literal(f, k);
    if (!soloCambiados || !fuente_.cambiado || fuente_.cambiado(f.indice))
      pares << NombreSQL(f.campo, PuntoEnNombre::ParteDelNombre) + QStringLiteral(" = ") + valor;
  }
  if (pares.isEmpty()) return {};
  if (columnaLlave.isEmpty()) columnaLlave = columnaLlave_;
  if (columnaLlave.isEmpty()) {
    sinLlave_ = true;
    return {};
  }
  return SentenciaActualizar(tabla, pares, columnaLlave, literalLlave);
}

QString EscritorFila::Literal(const FilaGuardar& f, int k) {
  if (fuente_.numerar && f.formaGenerar == QLatin1String("NUEVOCONSEC")) {
    const QString marca = Placeholder(f);
    if (!marca.isEmpty()) return marca;
  }
  auto paso = [this](const std::function<void()>& f) { fuente_.paso ? fuente_.paso(f) : f(); };
  QVariant valor;
  paso([&] { valor = ValorSegunOrigen(f, k); });
  if (!fuente_.claveHija.isEmpty() && f.nomCampo.compare(fuente_.claveHija, Qt::CaseInsensitive) == 0) {
    valor = fuente_.relacion;
    delCampo_ = false;
  }
  else if (!fuente_.llaveSec2.isEmpty() && f.nomCampo.compare(fuente_.llaveSec2, Qt::CaseInsensitive) == 0)
    valorLlaveSec2_ = Texto(valor);
  MedirIlegible(f, valor);
  if (f.clase == TipoValor::Numero && fuente_.numeroVacioPorDefecto && delCampo_ &&
      zbt::ado::LiteralValor(valor, TipoValor::Numero, ReglaValores::Registro).isEmpty())
    return QStringLiteral("DEFAULT");
  // A flag column is never left Null: no value is an unset flag.
  if (isNullOrEmpty(valor) && f.clase != TipoValor::Logico) return kNulo;
  QString literal;
  paso([&] { literal = LiteralSegunTipo(f, valor); });
  MedirTexto(f, valor);
  MedirNumero(f, literal);
  if (!literal.isEmpty()) return literal;
  // An empty value: NULL where the field's default says so, '' for a text field.
  if (f.valorPred.trimmed().toUpper() == kNulo) return kNulo;
  if (zbt::ado::EsTipoTexto(f.claseCampo)) return QStringLiteral("''");
  return kNulo;
}

// Texts written as they are (not a date, a number, a flag or a password the
// server hashes) are measured against their column.
bool EscritorFila::EsTexto(const FilaGuardar& f) {
  switch (f.clase) {
    case TipoValor::Logico:
    case TipoValor::Clave:
    case TipoValor::Numero:
    case TipoValor::Fecha:
    case TipoValor::Autonumerico: return false;
    default: return true;
  }
}

void EscritorFila::MedirTexto(const FilaGuardar& f, const QVariant& valor) {
  if (excedido_ || !fuente_.largo || !EsTexto(f)) return;
  const QString texto = Texto(valor);
  if (texto.isEmpty()) return;
  const std::optional<LargoColumna> l = fuente_.largo(f.tabla, f.campo);
  if (!l) return;
  // Longer than its column, or with a character its column cannot hold.
  if (const QString rechazo = l->Rechazo(texto); !rechazo.isEmpty())
    excedido_ = TextoExcedido{f.indice, f.campo, 0, rechazo};
}

// A number beyond its column's range or decimals is told the same way: the
// server would round it or put the column's end in its place.
void EscritorFila::MedirNumero(const FilaGuardar& f, const QString& literal) {
  if (excedido_ || !fuente_.numero || f.clase != TipoValor::Numero || literal.isEmpty()) return;
  const auto numero = zbt::vb::Decimal::parse(literal);
  if (!numero) return;
  const std::optional<LimiteNumero> l = fuente_.numero(f.tabla, f.campo);
  const QString limite = l ? l->Rechazo(*numero) : QString();
  if (!limite.isEmpty()) excedido_ = TextoExcedido{f.indice, f.campo, 0, limite};
}

// A number typed or pasted that does not read ("6,9800000.00", digits put
// between thousands marks) is told the same way: written as NULL or as the
// column's default, another value would stand where the person typed his.
// Only what the person changed in a field is looked at: a value left as
// the row showed it is not his to correct.
void EscritorFila::MedirIlegible(const FilaGuardar& f, const QVariant& valor) {
  if (excedido_ || !fuente_.numero || !delCampo_ || f.clase != TipoValor::Numero || valor.typeId() != QMetaType::QString) return;
  if (fuente_.cambiado && !fuente_.cambiado(f.indice)) return;
  const QString texto = valor.toString().trimmed();
  if (texto.isEmpty() || !zbt::ado::LiteralValor(valor, TipoValor::Numero, ReglaValores::Registro).isEmpty()) return;
  excedido_ = TextoExcedido{f.indice, f.campo, 0, QStringLiteral("no admite << %1 >>, que no es un número").arg(texto)};
}

// The numbering placeholder of a numbered field; any other name numbers nothing.
QString EscritorFila::Placeholder(const FilaGuardar& f) {
  static const QHash<QString, QString> marcas{{QStringLiteral("NUMERODOC"), QStringLiteral("NUMDOC")},
                                              {QStringLiteral("NUMEROCOMP"), QStringLiteral("NUMCOM")}};
  const QString marca = marcas.value(f.nomCampo.toUpper());
  if (marca.isEmpty()) return {};
  parametros_ << marca + QLatin1Char('|') + QString::number(f.indice);
  return QLatin1Char('{') + marca + QLatin1Char('}');
}

QVariant EscritorFila::ValorSegunOrigen(const FilaGuardar& f, int k) {
  const QString& o = f.origen;
  const FuenteFila& d = fuente_;
  delCampo_ = false;
  auto mostrado = [&] {
    delCampo_ = true;
    return d.valor ? d.valor(f.indice) : QVariant();
  };
  auto guardado = [&] { return d.guardado ? d.guardado(f.indice) : QVariant(); };
  if (o == QLatin1String("IDX")) return d.nuevo ? QVariant() : guardado();
  if (o == QLatin1String("SINCRO")) return d.nuevo ? QVariant(QStringLiteral("0")) : QVariant(Texto(guardado()));
  if (o == QLatin1String("NUEVOIT")) return d.nuevo && d.consecutivo ? QVariant(d.consecutivo(f.tabla)) : mostrado();
  if (o == QLatin1String("MES")) return d.mes;
  if (o == QLatin1String("PERIODO")) return d.periodo;
  if (o == QLatin1String("PTO") || o == QLatin1String("PUESTO")) return QString::number(d.puesto);
  if (o == QLatin1String("SUCURSAL")) return QString::number(d.sucursal);
  if (o == QLatin1String("FECHAPROG")) return d.fechaPrograma;
  if (o == QLatin1String("RELACION")) return d.relacion;
  if (o == QLatin1String("LLAVECOMB")) return Texto(d.relacion) + QLatin1Char('-') + valorLlaveSec2_;
  if (o == QLatin1String("IDDOCES")) {
    columnaLlave_ = f.campo;
    return d.llaveRegistro;
  }
  if (o == QLatin1String("LLAVE")) {
    columnaLlave_ = f.campo;
    // Every table's row is keyed by the key of the first table: the one
    // this writer took, or the record's own when the first table was
    // written by another.
    if (k > 1) return llave_.isValid() ? llave_ : d.llaveRegistro;
    QVariant v = mostrado();
    if (Texto(v).isEmpty() && !isNullOrEmpty(d.llaveAnterior)) v = d.llaveAnterior;
    llave_ = v;
    return v;
  }
  return mostrado();
}

QString EscritorFila::LiteralSegunTipo(const FilaGuardar& f, const QVariant& valor) const {
  if (f.clase == TipoValor::Clave) return zbt::ado::LiteralClave(Texto(valor), fuente_.cambiado && fuente_.cambiado(f.indice));
  return zbt::ado::LiteralValor(valor, f.clase, ReglaValores::Registro);
}

QString SentenciaInsertar(const QString& tabla, const QStringList& columnas, const QStringList& valores) {
  return QStringLiteral("INSERT INTO ") + NombreSQL(tabla) + QStringLiteral(" (") + columnas.join(QStringLiteral(", ")) +
         QStringLiteral(")  VALUES (") + valores.join(QStringLiteral(", ")) + QStringLiteral("); ");
}

QString SentenciaActualizar(const QString& tabla, const QStringList& pares, const QString& columnaLlave,
                            const QString& literalLlave) {
  return QStringLiteral("UPDATE ") + NombreSQL(tabla) + QStringLiteral(" SET ") + pares.join(QStringLiteral(", ")) +
         QStringLiteral("  WHERE ") + NombreSQL(columnaLlave, PuntoEnNombre::ParteDelNombre) + QStringLiteral(" = ") +
         literalLlave + QLatin1Char(';');
}
