/*
 * Reads a column's type and options into program type, lengths and default, then decides what
 * value a row holds for the column and whether it is written. setTipo picks a row of kTiposColumna
 * and must run before setOpciones, which reads the default according to TipoZbt. For a row,
 * setValorOld stores the starting value, and setValorNew converts the given one by type and sets
 * change_ through DebeEscribirse. setValorGuardado skips both the conversion and the comparison.
 * Neither way of giving a new value works while Locked is true.
 */
#include "CampoBD.h"

#include <QDateTime>
#include <cmath>
#include <optional>
#include <functional>
#include <limits>

#include "DefinicionColumna.h"
#include "LiteralesSQL.h"
#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "platform/vb/Currency.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Decimal.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/VbError.h"

using zbt::vb::isNullOrEmpty;

namespace {

// What a base type gives: program type, separator, and how the lengths come
// from the argument.
enum class Largos { Texto, TextoLargo, Entero, Decimal, Flotante, Fecha, SinLimite, Lista };

struct FilaTipo {
  const char* bases;  // base types, separated by blanks
  const char* tipoZbt;
  const char* sep;
  Largos largos;
};

const FilaTipo kTiposColumna[] = {
    {"VARCHAR CHAR TEXT VARBINARY", "TEXTOSL", "'", Largos::Texto},
    {"LONGTEXT MEDIUMTEXT", "TEXTOML", "'", Largos::TextoLargo},
    {"TINYINT INT SMALLINT BIGINT MEDIUMINT", "NUMERO", "", Largos::Entero},
    {"DOUBLE DECIMAL", "NUMERO", "", Largos::Decimal},
    {"FLOAT", "NUMERO", "", Largos::Flotante},
    {"DATETIME TIMESTAMP DATE", "FECHA", "'", Largos::Fecha},
    {"MEDIUMBLOB LONGBLOB", "BLOB", "", Largos::SinLimite},
    {"ENUM", "ENUM", "'", Largos::Lista},
    {"SET", "SET", "'", Largos::Lista},
};

// Compares whole names, so TEXT finds the first row and LONGTEXT the second. A type not in the
// table gives nothing, and setTipo then leaves TipoZbt, Sep and the lengths as they were.
const FilaTipo* filaDe(const QString& base) {
  for (const FilaTipo& f : kTiposColumna)
    if (QString::fromLatin1(f.bases).split(QLatin1Char(' ')).contains(base)) return &f;
  return nullptr;
}

// The leading figure of a length text; a figure beyond 32 bits raises 6.
int32_t figura(const QString& texto) {
  qint64 n = 0;
  for (const QChar c : texto.trimmed()) {
    if (!c.isDigit()) break;
    n = n * 10 + c.digitValue();
    // Checked after each digit: n is at most 2147483647 before the multiplication, so ten times
    // that plus 9 still fits in 64 bits.
    if (n > std::numeric_limits<int32_t>::max()) throw zbt::vb::VbError(6, QStringLiteral("Desbordamiento"));
  }
  return static_cast<int32_t>(n);
}

// Compares as truth values, so 1 and -1 are equal. A value that CBool rejects counts as different,
// which makes DebeEscribirse write the column.
bool mismoValorLogico(const QVariant& a, const QVariant& b) {
  try {
    return zbt::vb::CBool(a) == zbt::vb::CBool(b);
  } catch (const zbt::vb::VbError&) {
    return false;
  }
}

bool esNumeroVariant(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Bool:
      return true;
    default:
      return zbt::vb::isExactNumber(v);
  }
}

bool esFechaVariant(const QVariant& v) {
  const int t = v.typeId();
  return t == QMetaType::QDate || t == QMetaType::QDateTime || t == QMetaType::QTime;
}

// Whether the value reads as an empty text. Numbers, flags and valid dates
// never do, and are not turned into text to find it out: an import sets
// every column of every row through here.
bool TextoVacio(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Bool:
      return false;
    case QMetaType::QDateTime:
      return !v.toDateTime().isValid() && v.toString().isEmpty();
    case QMetaType::QDate:
      return !v.toDate().isValid() && v.toString().isEmpty();
    default:
      return v.toString().isEmpty();
  }
}

// Equality of two non-null values: numbers by value, dates by instant, bytes
// by bytes, texts exactly; a number never equals a text.
// An amount beside another amount or a whole number (a column's default of
// 0 is read as one) compares by its stored ten-thousandths, without building
// a decimal for each side: imports compare every amount of every line.
std::optional<bool> mismaMoneda(const QVariant& a, const QVariant& b) {
  static const int moneda = qMetaTypeId<zbt::vb::Currency>();
  // With the amount only on the right the sides are swapped, and the second call then has it on
  // the left. No answer does not mean that the values differ: valoresIguales goes on with its
  // general rules.
  if (a.typeId() != moneda) return b.typeId() == moneda ? mismaMoneda(b, a) : std::nullopt;
  const int64_t raw = a.value<zbt::vb::Currency>().raw();
  if (b.typeId() == moneda) return raw == b.value<zbt::vb::Currency>().raw();
  // The largest whole number that can be multiplied by kScale without leaving 64 bits.
  constexpr int64_t kEnteroMaximo = std::numeric_limits<int64_t>::max() / zbt::vb::Currency::kScale;
  qint64 entero = 0;
  switch (b.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Short: case QMetaType::Long:
      entero = b.toLongLong();
      break;
    case QMetaType::Double: {
      const double d = b.toDouble();
      // The negated test also turns away NaN, for which the comparison is false, before the
      // conversion to an integer. Fractions are left to the exact decimals in valoresIguales.
      if (!(std::abs(d) < double(kEnteroMaximo)) || d != std::trunc(d)) return std::nullopt;
      entero = qint64(d);
      break;
    }
    default:
      return std::nullopt;
  }
  if (entero > kEnteroMaximo || entero < -kEnteroMaximo) return std::nullopt;
  // An amount of 5 is held as 50000 and a whole 5 gives 5 * 10000, so they are equal.
  return raw == entero * zbt::vb::Currency::kScale;
}

bool valoresIguales(const QVariant& a, const QVariant& b) {
  if (const auto igual = mismaMoneda(a, b)) return *igual;
  if (esNumeroVariant(a) || esNumeroVariant(b)) {
    if (!esNumeroVariant(a) || !esNumeroVariant(b)) return false;
    // Amounts compare by every digit.
    if (zbt::vb::isExactNumber(a) || zbt::vb::isExactNumber(b)) {
      const auto x = zbt::vb::exactDecimal(a), y = zbt::vb::exactDecimal(b);
      if (x && y) return *x == *y;
    }
    // As doubles, 9007199254740993 and 9007199254740992 would come out equal; 64-bit integers keep
    // them apart.
    if (a.typeId() == QMetaType::LongLong || b.typeId() == QMetaType::LongLong) return a.toLongLong() == b.toLongLong();
    return a.toDouble() == b.toDouble();
  }
  if (esFechaVariant(a) || esFechaVariant(b))
    return esFechaVariant(a) && esFechaVariant(b) && zbt::vb::toDateTime(a) == zbt::vb::toDateTime(b);
  if (a.typeId() == QMetaType::QByteArray || b.typeId() == QMetaType::QByteArray) return a.toByteArray() == b.toByteArray();
  return a.toString() == b.toString();
}

}  // namespace

void CampoBD::setTipo(const QString& tipo) {
  tipo_ = tipo;
  const TipoPartido partes = partirTipo(tipo);
  tipoBase_ = partes.base;
  const FilaTipo* fila = filaDe(partes.base);
  if (!fila) return;
  TipoZbt = QString::fromLatin1(fila->tipoZbt);
  Sep = QString::fromLatin1(fila->sep);
  const bool conArg = partes.argumento.has_value();
  real_ = partes.base == QLatin1String("DOUBLE") && !conArg;
  const QString arg = partes.argumento.value_or(QString());
  switch (fila->largos) {
    case Largos::Texto:
      LargoMax = conArg ? figura(arg) : 255;
      break;
    case Largos::TextoLargo:
    case Largos::SinLimite:
      LargoMax = -1;
      break;
    case Largos::Entero:
      LargoMax = conArg ? figura(arg) : 255;
      LargoEnteros = LargoMax;
      LargoDecimales = 0;
      // TINYINT(1) becomes a flag column; TINYINT(4), or a TINYINT without a length, stays a
      // number.
      if (partes.base == QLatin1String("TINYINT") && arg == QLatin1String("1")) TipoZbt = tipos::kLogico;
      break;
    case Largos::Decimal:
      if (conArg) {
        const QStringList figuras = arg.split(QLatin1Char(','));
        LargoEnteros = figura(figuras.value(0));
        LargoDecimales = figuras.size() > 1 ? figura(figuras.value(1)) : 0;
        // DECIMAL(12,2) gives 12 and 2, and a LargoMax of 12 + 2 + 1 = 15.
        LargoMax = LargoEnteros + LargoDecimales + 1;
      } else {
        LargoMax = 255;
      }
      break;
    case Largos::Flotante:
      LargoMax = 31;
      LargoEnteros = 20;
      LargoDecimales = 10;
      break;
    case Largos::Fecha:
      LargoMax = 20;
      break;
    case Largos::Lista:
      LargoMax = -1;
      ListaEnum = arg;
      // The list 'A','B' is kept as A,B.
      ListaEnum.remove(QLatin1Char('\''));
      break;
  }
}

void CampoBD::setOpciones(const QString& opciones) {
  opciones_ = opciones.trimmed();
  if (opciones_.contains(QLatin1String("NOT NULL"), Qt::CaseInsensitive)) permiteNulos_ = false;
  const std::optional<LiteralDefault> literal = leerDefault(opciones_);
  // Without a DEFAULT, valorPred_ keeps what it had, which in a new column is the empty text; a
  // DEFAULT NULL makes it null below.
  if (!literal) return;
  if (isNullOrEmpty(literal->valor)) {
    valorPred_ = QVariant();
    return;
  }
  const QString token = literal->valor.toString();
  // Has to come before the numeric case, where Val would turn a quoted empty default into 0.
  if (literal->citado && token.isEmpty()) {
    valorPred_ = QString();
  } else if (TipoZbt == tipos::kNumero) {
    valorPred_ = zbt::vb::Val(token);
  } else if (TipoZbt == tipos::kLogico) {
    const QString t = token.trimmed();
    valorPred_ = (t == QLatin1String("1") || t == QLatin1String("-1")) ? -1 : 0;
  } else {
    valorPred_ = token;
  }
}

// A flag that is not null is reduced to -1 or 0: a stored 1 becomes -1, and a text that CBool
// rejects becomes 0. Locked is not touched, so the caller has to release the column itself.
void CampoBD::setValorOld(const QVariant& v) {
  if (TipoZbt == tipos::kLogico && !isNullOrEmpty(v)) {
    bool verdadero = false;
    try {
      verdadero = zbt::vb::CBool(v);
    } catch (const zbt::vb::VbError&) {
    }
    valorOld_ = verdadero ? -1 : 0;
  } else {
    valorOld_ = v;
  }
  valorNew_ = valorOld_;
  change_ = false;
  guardado_ = false;
}

void CampoBD::setValorGuardado(const QVariant& v) {
  if (Locked) {
    MensajeEstado(QStringLiteral("No se puede modificar sin INSERT o UPDATE"));
    return;
  }
  valorNew_ = v;
  change_ = true;
  guardado_ = true;
}

bool CampoBD::nuloPermitido() const { return permiteNulos_; }

QVariant CampoBD::valorVacio(const Sesion& g) const {
  // Imports call this for every empty cell: the name is compared in place.
  const auto es = [this](QLatin1String nombre) { return Nombre.compare(nombre, Qt::CaseInsensitive) == 0; };
  // Dates are settled first: an empty FECHA takes the program's date, and any other date column
  // becomes null whatever its default is.
  if (TipoZbt == tipos::kFecha) return es(QLatin1String("FECHA")) ? QVariant(g.FechaPrograma) : QVariant();
  // These names take the session's values ahead of the column's own default.
  if (es(QLatin1String("SUCURSAL"))) return static_cast<int>(g.SucursalActiva);
  if (es(QLatin1String("PUESTO"))) return static_cast<int>(g.PuestoActivo);
  if (es(QLatin1String("MES"))) return g.MesActivo;
  return valorPred_;
}

// A value that does not fit is treated by type: a bad date keeps the present new value, a bad
// number becomes 0 with a status message, and a bad flag raises an error to the caller. The other
// types pass unchanged.
QVariant CampoBD::valorNuevoPorTipo(const QVariant& v) const {
  if (TipoZbt == tipos::kFecha) return zbt::vb::IsDate(v) ? QVariant(zbt::vb::CDate(v)) : valorNew_;
  if (TipoZbt == tipos::kNumero) {
    // A DOUBLE reads a typed number whichever decimal mark it was typed with.
    const bool tecleado = v.typeId() == QMetaType::QString && EsNumeroTecleado(v.toString());
    // Comes before the plain IsNumeric test, which would return the value as given instead of as
    // ValorReal reads it.
    if (real_ && (zbt::vb::IsNumeric(v) || tecleado)) return ValorReal(v, Nombre);
    if (zbt::vb::IsNumeric(v)) return v;
    MensajeEstado(QStringLiteral("El valor < ") + v.toString() + QStringLiteral(" > No es válido para el campo [") + Nombre +
                  QStringLiteral("].\r\nEste campo exige un ") + TipoZbt);
    return 0;
  }
  if (TipoZbt == tipos::kLogico) zbt::vb::CBool(v);  // a text that is no truth value fails to the caller
  return v;
}

// A null stays null where the column takes nulls or is a date, and otherwise becomes the default;
// an empty text goes to valorVacio; the rest is converted by type. If the conversion throws,
// valorNew_ and change_ keep what they had, because both are assigned after it.
void CampoBD::setValorNew(const QVariant& v, const Sesion& sesion) {
  if (Locked) {
    MensajeEstado(QStringLiteral("No se puede modificar sin INSERT o UPDATE"));
    return;
  }
  guardado_ = false;
  if (isNullOrEmpty(v)) {
    valorNew_ = (permiteNulos_ || TipoZbt == tipos::kFecha) ? QVariant() : valorPred_;
  } else if (TextoVacio(v) && v.typeId() != QMetaType::QByteArray) {
    // An empty byte array does not come here: it goes on to the conversion by type.
    valorNew_ = valorVacio(sesion);
  } else {
    valorNew_ = valorNuevoPorTipo(v);
  }
  // Worked out afresh against the old value each time: with an old 5, setting 7 gives true and
  // setting 5 again gives false.
  change_ = DebeEscribirse();
}

bool CampoBD::DebeEscribirse() const {
  const bool viejoNulo = isNullOrEmpty(valorOld_);
  // A null goes to the server only where the column takes one; elsewhere the
  // column is left out and keeps its stored or default value.
  if (isNullOrEmpty(valorNew_)) return !viejoNulo && nuloPermitido();
  // An old null makes any value that is not null count as a change, the empty text included.
  if (viejoNulo) return true;
  if (TipoZbt == tipos::kLogico) return !mismoValorLogico(valorOld_, valorNew_);
  return !valoresIguales(valorOld_, valorNew_);
}
