/*
 * Converts field values to display text and back to stored line ends, and decides which typed
 * characters a field accepts. The functions keep no state of their own; number formatting and the
 * decimal separator follow the regional settings. The key filter builds on the permission table
 * and the case rule, so a change to either alters what can be typed.
 */
#include "ZerbatSQL/controls/ValorCampo.h"

#include <QDateTime>

#include "platform/vb/Numbers.h"
#include "platform/vb/Regional.h"
#include "platform/vb/Strings.h"
#include "platform/ui/VbKeys.h"

QString ColapsarBlancos(const QString& texto) {
  if (!texto.contains(QLatin1String("  "))) return texto;
  // One replacement is not enough: three blanks first become two, then one. Thus "a   b " ends as
  // "a b", while " a b" has no pair and keeps its leading blank.
  QString r = texto;
  while (r.contains(QLatin1String("  "))) r.replace(QLatin1String("  "), QLatin1String(" "));
  return r.trimmed();
}

QString UnaLinea(const QString& texto) {
  QString r = texto;
  // Must come before the loop, which would turn CR and LF into a blank each.
  r.replace(QLatin1String("\r\n"), QLatin1String(" "));
  for (QChar& c : r)
    if (c == u'\r' || c == u'\n' || c == u'\t' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) c = u' ';
  return r;
}

QVariant ColapsarBlancos(const QVariant& valor) {
  // Values of other types pass through with their type intact.
  if (valor.typeId() != QMetaType::QString) return valor;
  return ColapsarBlancos(valor.toString());
}

bool EsFormatoPorcentaje(const QString& formato) {
  const QString f = formato.trimmed();
  // Only the "%" test ignores surrounding blanks: "0.00% " matches, " PERCENT" does not.
  return formato.toUpper() == QLatin1String("PERCENT") || f.endsWith(QLatin1Char('%'));
}

bool VerdadCampo(const QVariant& valor) {
  if (zbt::vb::isNullValue(valor) || zbt::vb::isEmptyValue(valor)) return false;
  if (valor.typeId() == QMetaType::Bool) return valor.toBool();
  if (valor.typeId() != QMetaType::QString) {
    const double d = valor.toDouble();
    return d == 1 || d == -1;
  }
  const QString t = valor.toString().trimmed().toUpper();
  // Text is compared as text, not converted to a number, so " 1 " matches the first test but "1.0"
  // does not.
  return t == QLatin1String("1") || t == QLatin1String("-1") || zbt::vb::isYesWord(t);
}

QString AplicarCaso(const QString& texto, const QString& formato) {
  const QString f = formato.toUpper();
  if (f == QLatin1String("LCASE")) return zbt::vb::LCase(texto);
  if (f == QLatin1String("UCASE")) return zbt::vb::UCase(texto);
  if (f == QLatin1String("TCASE")) return zbt::vb::StrConv(texto, zbt::vb::vbProperCase);
  return texto;
}

PermisosGenerar PermisosDe(const QString& formaGenerar) {
  const QString f = formaGenerar.toUpper();
  static const QStringList libres{"", "DIGITAR", "ESCOGER", "CODPROD", "RECORDAR", "SCANNER", "BASCULA"};
  static const QStringList sinEscritura{"FORMULA", "DESCRIBIR", "ETIQUETA", "VENDEDOR"};
  // The braces fill PermisosGenerar by position, so reordering its fields would silently change
  // every rule here.
  if (libres.contains(f)) return {true, true, false, false};
  if (f == QLatin1String("GENERAR")) return {false, true, true, false};
  if (f == QLatin1String("AUTO")) return {false, false, false, true};
  if (sinEscritura.contains(f)) return {false, false, false, false};
  // Any other word allows typing but not Delete.
  return {false, true, false, false};
}

int FiltrarCaracter(int keyAscii, zbt::ado::TipoValor tipoDatos, const QString& formato, const QString& formaGenerar,
                    const QString& textoActual) {
  namespace k = zbt::ui::vbKey;
  // Comes before the control keys, so a field closed to typing discards Backspace and Enter too.
  if (!PermisosDe(formaGenerar).Escribir) return 0;
  // Let through here because the number filter below would discard them.
  if (keyAscii == k::Back || keyAscii == k::Return || keyAscii == k::Escape) return keyAscii;
  if (tipoDatos == zbt::ado::TipoValor::Numero) {
    // Either separator key types the program's one decimal separator, once.
    const QChar decimal = zbt::vb::regional().decimal;
    if (keyAscii == ',' || keyAscii == '.') {
      // Looks at the whole current text, so a second separator is dropped wherever the cursor is.
      if (textoActual.contains(decimal)) return 0;
      // With a decimal comma, typing "." yields ",".
      keyAscii = decimal.unicode();
    } else if (!((keyAscii >= '0' && keyAscii <= '9') || keyAscii == '-')) {
      return 0;
    }
  }
  const QString f = formato.toUpper();
  // TCASE is not applied per key: a lone character counts as a word and would always come out as a
  // capital.
  if (f == QLatin1String("UCASE") || f == QLatin1String("LCASE")) {
    const QString c = AplicarCaso(zbt::ui::charOfKeyAscii(keyAscii), f);
    keyAscii = zbt::ui::vbKeyAscii(c);
  }
  return keyAscii;
}

QString TextoDeValor(const QVariant& v) {
  if (zbt::vb::isNullValue(v) || !v.isValid()) return {};
  switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
      return zbt::vb::CStr(v.toDouble());
    case QMetaType::Bool:
      return v.toBool() ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
    // A date reads day first, as the program writes dates; a time of day
    // only when it has one.
    case QMetaType::QDate:
      return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
      const QDateTime d = v.toDateTime();
      const QString dia = d.date().toString(QStringLiteral("dd/MM/yyyy"));
      // Midnight counts as having no time: 5 March 2024 at 00:00 gives "05/03/2024", at 14:30
      // "05/03/2024 14:30:00".
      return d.time() == QTime(0, 0) ? dia : dia + d.time().toString(QStringLiteral(" HH:mm:ss"));
    }
    default:
      return v.toString();
  }
}

QString LineasDeCaja(const QString& valor) { return QString(valor).replace(QLatin1String("\r\n"), QLatin1String("\n")); }

QString LineasDeValor(const QString& caja) {
  // Existing CR LF pairs are first reduced to LF, so none gains a second CR and mixed line ends
  // come out uniform.
  return LineasDeCaja(caja).replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}
