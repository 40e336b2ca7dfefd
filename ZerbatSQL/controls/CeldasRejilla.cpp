/*
 * Holds the cells of a grid as a Qt table model, counted as the grid counts them: row 0 holds the
 * titles and column 0 the row headers, so a cell at grid (f, c) is model index (f-1, c-1). Values
 * come from a copy of a recordset. Texts written later lie over them in a sparse table keyed by
 * row id and column, and row numbers and marks are kept in the row itself. TextMatrix and Numero
 * look through those layers in the same order, and the views' data(), headerData() and setData()
 * go through them.
 */
#include "ZerbatSQL/controls/CeldasRejilla.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include "platform/vb/Currency.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/Regional.h"

using zbt::vb::Currency;
using zbt::vb::Decimal;

namespace {

// Currency and Decimal are user types with no QMetaType enumerator, so they are tested by id after
// the switches on typeId().
bool EsCurrency(const QVariant& v) { return v.typeId() == qMetaTypeId<Currency>(); }
bool EsDecimal(const QVariant& v) { return v.typeId() == qMetaTypeId<Decimal>(); }

// "1500.0000" reads in a cell as "1500", as the original's conversion gave it.
QString SinCerosFinales(QString s) {
  // Without this test a whole number would lose zeros that count: "1500" would become "15".
  if (!s.contains(QLatin1Char('.'))) return s;
  while (s.endsWith(QLatin1Char('0'))) s.chop(1);
  if (s.endsWith(QLatin1Char('.'))) s.chop(1);
  return s;
}

}  // namespace

QString TextoDeCelda(const QVariant& v) {
  // Null and invalid values both read as empty text, so a caller cannot tell a null field from an
  // empty one here.
  if (!v.isValid() || v.isNull()) return {};
  switch (v.typeId()) {
    case QMetaType::Bool:
      return v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
      return v.toString();
    case QMetaType::Double:
    case QMetaType::Float:
      return zbt::vb::CStr(v.toDouble());
    case QMetaType::QDate:
      return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QTime:
      return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime: {
      const QDateTime d = v.toDateTime();
      // A date with its time at midnight shows the date alone, so a real 00:00:00 is not seen in
      // the cell.
      if (d.time() == QTime(0, 0)) return d.date().toString(QStringLiteral("dd/MM/yyyy"));
      return d.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case QMetaType::QByteArray:
      return QString::fromUtf8(v.toByteArray());
    default:
      break;
  }
  if (EsCurrency(v)) return v.value<Currency>().toString();
  if (EsDecimal(v)) return SinCerosFinales(v.value<Decimal>().toString());
  return v.toString();
}

namespace {

// Has to accept whatever character parseNumber can start a number with: one left out here would
// make such texts count as no number without being read.
bool EmpiezaNumero(QChar ch) {
  const zbt::vb::Regional& r = zbt::vb::regional();
  return ch.isDigit() || QStringView(u"+-(&").contains(ch) || ch == r.decimal ||
         (!r.currencySymbol.isEmpty() && ch == r.currencySymbol.at(0));
}

// A text whose first character no number can start with is not read at all:
// most text cells are names and codes.
bool PuedeSerNumero(QStringView t) {
  for (QChar ch : t) {
    if (ch.isSpace()) continue;
    return EmpiezaNumero(ch);
  }
  return false;
}

// The same judgement on a stored text, without decoding it, while the
// characters it looks at are ASCII (one byte each); none when a wider one
// comes first.
std::optional<bool> PuedeSerNumeroGuardado(QByteArrayView utf8) {
  for (char b : utf8) {
    // A wider character may be a space or a currency symbol, which one byte cannot tell, so the
    // caller must decode the text and judge it again.
    if (uchar(b) >= 0x80) return std::nullopt;
    const QChar ch = QLatin1Char(b);
    if (ch.isSpace()) continue;
    return EmpiezaNumero(ch);
  }
  return false;
}

}  // namespace

std::optional<Decimal> NumeroDeTexto(QStringView texto) {
  if (!PuedeSerNumero(texto)) return std::nullopt;
  const auto n = zbt::vb::parseNumber(texto);
  if (!n) return std::nullopt;
  // The number is rebuilt in a plain form free of regional signs: negative, digits 15 and exponent
  // -1 give "-15E-1", that is -1.5.
  QByteArray t;
  t.reserve(n->digits.size() + 8);
  if (n->negative) t += '-';
  t += n->digits;
  if (n->exponent != 0) t += 'E' + QByteArray::number(n->exponent);
  return Decimal::parse(QByteArrayView(t));
}

namespace {

// The number of a cell's text as Numero gives it: Currency when it fits with
// four decimals or fewer (no decimal is built for it), else a Decimal.
QVariant NumeroDeCelda(QStringView texto) {
  if (!PuedeSerNumero(texto)) return {};
  const auto n = zbt::vb::parseNumber(texto);
  if (!n) return {};
  // Below 10^14 with at most four decimals: ten-thousandths fit 18 digits.
  if (n->exponent >= -4 && n->exponent <= 0 && n->digits.size() + n->exponent + 4 <= 18) {
    int64_t raw = 0;
    // Builds the count of ten-thousandths that Currency stores. Digits 150025 with exponent -2
    // pass the test as 6 - 2 + 4 = 8 places; raw starts as 150025 and is multiplied by ten twice,
    // giving 15002500, which is 1500.25.
    for (char d : n->digits) raw = raw * 10 + (d - '0');
    for (int e = n->exponent + 4; e > 0; --e) raw *= 10;
    return QVariant::fromValue(Currency::fromRaw(n->negative ? -raw : raw));
  }
  // Reached by more than four decimals (exponent -5), by a positive exponent or by too many
  // digits.
  const auto d = NumeroDeTexto(texto);
  return d ? QVariant::fromValue(*d) : QVariant();
}

}  // namespace

CeldasRejilla::CeldasRejilla(QObject* parent) : QAbstractTableModel(parent) {
  titulos_ << QString();
  columnas_.resize(1);
}

void CeldasRejilla::setRows(int filas) {
  aCambiar();
  // The title row cannot be taken away, so the count never falls below one.
  filas = std::max(filas, 1);
  const int actuales = Rows();
  if (filas > actuales) {
    // Model rows run one behind grid rows: going from 3 to 5 grid rows inserts model rows 2 to 3.
    beginInsertRows({}, actuales - 1, filas - 2);
    while (Rows() < filas) filas_.push_back(Fila{siguienteId_++});
    endInsertRows();
  } else if (filas < actuales) {
    beginRemoveRows({}, filas - 1, actuales - 2);
    // The written texts go first, while the ids that form their keys can still be read from
    // filas_.
    for (int r = filas; r < actuales; ++r)
      for (int c = 0; c < cols_; ++c) escritas_.remove(clave(filas_[size_t(r - 1)].id, c));
    filas_.resize(size_t(filas - 1));
    endRemoveRows();
  }
}

void CeldasRejilla::setCols(int columnas) {
  aCambiar();
  columnas = std::max(columnas, 1);
  if (columnas == cols_) return;
  if (columnas > cols_) {
    beginInsertColumns({}, cols_ - 1, columnas - 2);
    dejarColumnas(columnas);
    endInsertColumns();
  } else {
    beginRemoveColumns({}, columnas - 1, cols_ - 2);
    dejarColumnas(columnas);
    endRemoveColumns();
  }
}

// Brings titles, column settings, marks and written texts to the new width without telling the
// views, so it must run between a begin and an end call of the model. Loaded values are not
// touched: columns cut off and added again show them once more.
void CeldasRejilla::dejarColumnas(int columnas) {
  // The low 16 bits of a key are the column, which lets the texts of dropped columns be found
  // without going through the rows.
  if (columnas < cols_ && !escritas_.isEmpty())
    for (auto it = escritas_.begin(); it != escritas_.end();)
      it = int(it.key() & 0xFFFF) >= columnas ? escritas_.erase(it) : std::next(it);
  // A mark left pointing at a dropped column would show "-1" again if the grid were widened later.
  if (columnas < cols_)
    for (Fila& f : filas_)
      if (f.marca >= columnas) f.marca = -1;
  while (titulos_.size() < columnas) titulos_ << QString();
  while (titulos_.size() > columnas) titulos_.removeLast();
  columnas_.resize(size_t(columnas));
  cols_ = columnas;
}

// Takes a data row, 1 or more. Null means nothing was written, which differs from a written empty
// text: that one hides the loaded value. The pointer leads into escritas_, so it must not be kept
// across a change of that table.
const QString* CeldasRejilla::escrita(int fila, int col) const {
  if (escritas_.isEmpty()) return nullptr;
  const auto it = escritas_.constFind(clave(filas_[size_t(fila - 1)].id, col));
  return it == escritas_.constEnd() ? nullptr : &it.value();
}

QVariant CeldasRejilla::cargado(int fila, int col) const {
  const Fila& f = filas_[size_t(fila - 1)];
  // Column c shows field c-1. Rows added by hand have no origin and columns past the fields have
  // no value; both give an invalid variant.
  if (f.origen < 0 || col < 1 || col > campos_) return {};
  return copia_->valueAt(f.origen, col - 1);
}

QString CeldasRejilla::TextMatrix(int fila, int col) const {
  if (fila < 0 || fila >= Rows() || col < 0 || col >= cols_) return {};
  if (fila == 0) return titulos_.at(col);
  // What was written wins over the row number, the mark and the loaded value; Numero must keep
  // this same order.
  if (const QString* t = escrita(fila, col)) return *t;
  const Fila& f = filas_[size_t(fila - 1)];
  if (col == 0) return f.numero ? QString::number(f.numero) : QString();
  if (col == f.marca) return QStringLiteral("-1");
  return TextoDeCelda(cargado(fila, col));
}

void CeldasRejilla::setTextMatrix(int fila, int col, const QString& texto) {
  if (fila < 0 || fila >= Rows() || col < 0 || col >= cols_) return;
  if (fila > 0) aCambiar();
  if (fila == 0) {
    titulos_[col] = texto;
    if (col > 0) emit headerDataChanged(Qt::Horizontal, col - 1, col - 1);
  } else {
    // The loaded value stays in the copy beneath, and the text is tied to the row's id, so it
    // follows the row when others above it are removed.
    escritas_.insert(clave(filas_[size_t(fila - 1)].id, col), texto);
    if (col == 0) emit headerDataChanged(Qt::Vertical, fila - 1, fila - 1);
    else emit dataChanged(index(fila - 1, col - 1), index(fila - 1, col - 1));
  }
  emit celdaCambiada(fila, col);
}

void CeldasRejilla::CargarFilas(const zbt::recordset::RecordsetPtr& rs) {
  aCambiar();
  beginResetModel();
  cargarSinAviso(rs);
  endResetModel();
}

void CeldasRejilla::CargarFilasMarcadas(const zbt::recordset::RecordsetPtr& rs) {
  aCambiar();
  beginResetModel();
  cargarSinAviso(rs);
  // Widens the grid by one column on each call, so a caller that reloads must set the column count
  // first or the mark moves right. With 5 columns before, cols_ becomes 6 and the mark goes to
  // column 5.
  dejarColumnas(cols_ + 1);
  columnas_[size_t(cols_ - 1)].ancho = 0;
  numerarSinAviso(cargadas_, cols_ - 1);
  endResetModel();
}

// Replaces the rows without signals, so callers wrap it in a model reset. Titles, column count and
// formats stay as they were. A null or closed recordset leaves just the title row. Ids go on from
// the last one used instead of starting again.
void CeldasRejilla::cargarSinAviso(const zbt::recordset::RecordsetPtr& rs) {
  escritas_.clear();
  filas_.clear();
  copia_ = rs && rs->isOpen() ? rs->copy(true) : nullptr;
  campos_ = copia_ ? copia_->fieldCount() : 0;
  cargadas_ = copia_ ? int(copia_->recordCount()) : 0;
  filas_.reserve(size_t(cargadas_));
  for (int r = 0; r < cargadas_; ++r) filas_.push_back(Fila{siguienteId_++, r});
}

void CeldasRejilla::AddItem(const QString& texto) {
  aCambiar();
  // Read before the insertion, the row count is the grid number the new row will have.
  const int r = Rows();
  beginInsertRows({}, r - 1, r - 1);
  filas_.push_back(Fila{siguienteId_++});
  endInsertRows();
  setTextMatrix(r, 0, texto);
}

void CeldasRejilla::RemoveItem(int fila) {
  aCambiar();
  if (fila < 1 || fila >= Rows()) return;
  beginRemoveRows({}, fila - 1, fila - 1);
  // Must come before the erase, which takes the id away. The rows below keep their ids, and with
  // them their written texts.
  for (int c = 0; c < cols_; ++c) escritas_.remove(clave(filas_[size_t(fila - 1)].id, c));
  filas_.erase(filas_.begin() + (fila - 1));
  endRemoveRows();
}

void CeldasRejilla::NumerarYMarcar(int n, int colMarca) {
  aCambiar();
  // Asking for more rows than there are numbers the existing ones; zero or less changes nothing.
  n = std::min(n, Rows() - 1);
  numerarSinAviso(n, colMarca);
  if (n > 0) {
    emit headerDataChanged(Qt::Vertical, 0, n - 1);
    if (colMarca >= 1) emit dataChanged(index(0, colMarca - 1), index(n - 1, colMarca - 1));
  }
}

void CeldasRejilla::numerarSinAviso(int n, int colMarca) {
  for (int r = 1; r <= n; ++r) {
    Fila& f = filas_[size_t(r - 1)];
    // A text written earlier in either column would hide the new number or mark, since written
    // texts are looked up first.
    if (!escritas_.isEmpty()) {
      escritas_.remove(clave(f.id, 0));
      escritas_.remove(clave(f.id, colMarca));
    }
    f.numero = r;
    f.marca = colMarca;
  }
}

// Gives the cell as a number, or an invalid variant when it is none. Typed values are returned
// without passing through text where possible, so Currency and Decimal keep their exact digits.
QVariant CeldasRejilla::Numero(int fila, int col) const {
  if (fila < 0 || fila >= Rows() || col < 0 || col >= cols_) return {};
  const auto deTexto = NumeroDeCelda;
  if (fila == 0) return deTexto(titulos_.at(col));
  if (const QString* t = escrita(fila, col)) return deTexto(*t);
  const Fila& f = filas_[size_t(fila - 1)];
  if (col == 0 || col == f.marca || f.origen < 0 || col > campos_) return deTexto(TextMatrix(fila, col));
  // Most loaded texts are names and codes: judged on the stored bytes.
  if (const auto texto = copia_->textAt(f.origen, col - 1)) {
    const std::optional<bool> puede = PuedeSerNumeroGuardado(*texto);
    if (puede && !*puede) return {};
  }
  const QVariant v = cargado(fila, col);
  if (!v.isValid() || v.isNull()) return {};
  switch (v.typeId()) {
    case QMetaType::Bool:
      return qlonglong(v.toBool() ? -1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
      return v.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float:
      return v.toDouble();
    // Dates and times count as no number, so data() aligns them to the left.
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
      return {};
    case QMetaType::QString:
      return deTexto(v.toString());
    default:
      break;
  }
  if (EsCurrency(v) || EsDecimal(v)) return v;
  return deTexto(TextoDeCelda(v));
}

int CeldasRejilla::ColWidth(int col) const { return col >= 0 && col < cols_ ? columnas_[size_t(col)].ancho : -1; }

void CeldasRejilla::setColWidth(int col, int twips) {
  if (col < 0 || col >= cols_) return;
  columnas_[size_t(col)].ancho = twips;
  // The width is not part of what data() returns, so this signal alone carries the change to
  // listeners.
  emit columnaCambiada(col);
}

QString CeldasRejilla::ColFormat(int col) const { return col >= 0 && col < cols_ ? columnas_[size_t(col)].formato : QString(); }

void CeldasRejilla::setColFormat(int col, const QString& formato) {
  if (col < 0 || col >= cols_) return;
  columnas_[size_t(col)].formato = formato;
  // With just the title row there is no cell to repaint, and index(0, ...) would be invalid.
  if (col > 0 && Rows() > 1) emit dataChanged(index(0, col - 1), index(Rows() - 2, col - 1));
  emit columnaCambiada(col);
}

int CeldasRejilla::ColDataType(int col) const { return col >= 0 && col < cols_ ? columnas_[size_t(col)].tipo : 0; }

void CeldasRejilla::setColDataType(int col, int tipo) {
  if (col < 0 || col >= cols_) return;
  columnas_[size_t(col)].tipo = tipo;
  if (col > 0 && Rows() > 1) emit dataChanged(index(0, col - 1), index(Rows() - 2, col - 1));
  emit columnaCambiada(col);
}

int CeldasRejilla::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Rows() - 1; }

int CeldasRejilla::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : cols_ - 1; }

// What a cell shows: its text through the column's format, unless the column
// holds texts or check boxes.
QString CeldasRejilla::mostrado(int fila, int col) const {
  const Columna& c = columnas_[size_t(col)];
  if (c.formato.isEmpty() || c.tipo == ColumnaTexto) return TextMatrix(fila, col);
  // A loaded value is formatted from its own type, not from its text; a written one has nothing
  // but its text. Number, mark and hand-added cells without a loaded value also take the text
  // path.
  if (!escrita(fila, col)) {
    const QVariant v = cargado(fila, col);
    if (v.isValid()) return zbt::vb::Format(v, c.formato);
  }
  return zbt::vb::Format(TextMatrix(fila, col), c.formato);
}

QVariant CeldasRejilla::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int fila = index.row() + 1, col = index.column() + 1;
  const bool logica = columnas_[size_t(col)].tipo == ColumnaLogica;
  switch (role) {
    case Qt::DisplayRole:
      // A check box column shows no text; its state comes through CheckStateRole from the same
      // cell text.
      return logica ? QVariant() : QVariant(mostrado(fila, col));
    case Qt::EditRole:
      return TextMatrix(fila, col);
    case Qt::CheckStateRole:
      if (!logica) return {};
      return zbt::vb::isFlagSet(TextMatrix(fila, col)) ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole: {
      if (logica) return int(Qt::AlignCenter);
      // Judged cell by cell, so a column may mix both sides: "1500" goes right and a name left.
      // Typing the column as text keeps numeric codes on the left.
      const bool numero = columnas_[size_t(col)].tipo != ColumnaTexto && Numero(fila, col).isValid();
      return int((numero ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    default:
      return {};
  }
}

QVariant CeldasRejilla::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  return orientation == Qt::Horizontal ? TextMatrix(0, section + 1) : TextMatrix(section + 1, 0);
}

Qt::ItemFlags CeldasRejilla::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (!index.isValid() || !editable_) return f;
  // A check box cell can be toggled but gets no text editor.
  if (columnas_[size_t(index.column() + 1)].tipo == ColumnaLogica) return f | Qt::ItemIsUserCheckable;
  return f | Qt::ItemIsEditable;
}

// Edits take the same road as the program's own writes, so setTextMatrix sends the signals. A tick
// is stored as "-1" and its absence as "0", the texts TextoDeCelda gives for a Boolean.
bool CeldasRejilla::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid()) return false;
  if (role == Qt::CheckStateRole)
    setTextMatrix(index.row() + 1, index.column() + 1,
                  value.toInt() == Qt::Checked ? QStringLiteral("-1") : QStringLiteral("0"));
  else if (role == Qt::EditRole)
    setTextMatrix(index.row() + 1, index.column() + 1, value.toString());
  else
    return false;
  return true;
}
