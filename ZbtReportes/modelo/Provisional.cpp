#include "ZbtReportes/modelo/Provisional.h"

#include <QRegularExpression>
#include <QStringList>

namespace zbt::report::provisional {
namespace {

QString sinComillas(QString v) {
  v = v.trimmed();
  if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) && v.back() == v.front())
    v = v.mid(1, v.size() - 2);
  return v;
}

std::optional<QString> nombreSeccion(const QString& linea) {
  const QString t = linea.trimmed();
  if (!t.startsWith(QLatin1Char('['))) return std::nullopt;
  const qsizetype fin = t.indexOf(QLatin1Char(']'));
  return (fin < 0 ? t.mid(1) : t.mid(1, fin - 1)).trimmed();
}

const QStringList kMesesLargos = {"enero", "febrero", "marzo",     "abril",   "mayo",      "junio",
                                  "julio", "agosto",  "septiembre", "octubre", "noviembre", "diciembre"};

}  // namespace

std::optional<QString> valorIni(const QString& texto, const QString& seccion, const QString& clave) {
  bool dentro = false;
  bool vista = false;
  for (const QString& linea : texto.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
    if (const auto nombre = nombreSeccion(linea)) {
      if (vista && dentro) return std::nullopt;
      dentro = nombre->compare(seccion, Qt::CaseInsensitive) == 0;
      vista = vista || dentro;
      continue;
    }
    if (!dentro) continue;
    const qsizetype igual = linea.indexOf(QLatin1Char('='));
    if (igual < 0) continue;
    if (linea.left(igual).trimmed().compare(clave, Qt::CaseInsensitive) == 0)
      return sinComillas(linea.mid(igual + 1)).left(255);
  }
  return std::nullopt;
}

QString midSeccion(const QString& texto, const QString& seccion) {
  QStringList cuerpo;
  bool dentro = false;
  for (const QString& linea : texto.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
    if (const auto nombre = nombreSeccion(linea)) {
      if (dentro) break;
      dentro = nombre->compare(seccion, Qt::CaseInsensitive) == 0;
      continue;
    }
    if (dentro) cuerpo << linea;
  }
  return cuerpo.join(QStringLiteral("\r\n"));
}

std::optional<QString> valorClave(const QString& cuerpo, const QString& clave) {
  for (const QString& linea : cuerpo.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
    const qsizetype igual = linea.indexOf(QLatin1Char('='));
    if (igual >= 0 && linea.left(igual).trimmed().compare(clave, Qt::CaseInsensitive) == 0)
      return linea.mid(igual + 1).trimmed();
  }
  return std::nullopt;
}

std::optional<double> numero(const QString& texto) {
  static const QRegularExpression forma(QStringLiteral(R"(^\s*([+-]?)\s*([0-9.]*)(,([0-9]*))?\s*$)"));
  const auto m = forma.match(texto);
  if (!m.hasMatch()) return std::nullopt;
  QString enteros = m.captured(2).remove(QLatin1Char('.'));
  const QString decimales = m.captured(4);
  if (enteros.isEmpty() && decimales.isEmpty()) return std::nullopt;
  const double v = (enteros.isEmpty() ? QStringLiteral("0") : enteros).append('.').append(decimales + '0').toDouble();
  return m.captured(1) == QLatin1String("-") ? -v : v;
}

double val(const QString& texto) {
  QString limpio;
  for (QChar c : texto)
    if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
      limpio += c;
  static const QRegularExpression forma(QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eEdD][+-]?\d+)?)"));
  const auto m = forma.match(limpio);
  if (!m.hasMatch()) return 0;
  return m.captured(0).replace(QLatin1Char('d'), QLatin1Char('e')).replace(QLatin1Char('D'), QLatin1Char('e')).toDouble();
}

std::optional<bool> booleano(const QString& texto) {
  const QString t = texto.trimmed();
  if (t.compare(QLatin1String("Verdadero"), Qt::CaseInsensitive) == 0 ||
      t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
    return true;
  if (t.compare(QLatin1String("Falso"), Qt::CaseInsensitive) == 0 ||
      t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
    return false;
  if (const auto n = numero(t)) return *n != 0;
  return std::nullopt;
}

QString texto(const QVariant& valor) {
  switch (valor.typeId()) {
    case QMetaType::Bool: return valor.toBool() ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
    case QMetaType::Double:
    case QMetaType::Float: return QString::number(valor.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    case QMetaType::QDate: return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    default: return valor.toString();
  }
}

QString fecha(const QDate& f, const QString& patron) {
  const QString mes = kMesesLargos.value(f.month() - 1);
  const QString nombre = patron.contains(QLatin1String("mmmm")) ? mes : mes.left(3);
  return QStringLiteral("%1/%2/%3").arg(f.day(), 2, 10, QLatin1Char('0')).arg(nombre).arg(f.year(), 4, 10, QLatin1Char('0'));
}

}  // namespace zbt::report::provisional
