/*
 * Builds product codes from the pattern in the company's configuration and the fields of the
 * product, and saves with them. GenerarCodigoProducto reads the pattern through Patron and passes
 * it to Fijo or Personalizado, which join pieces of fields into a prefix. Completar then adds a
 * consecutive taken from the highest stored code by SiguienteCodigo. Nothing reserves the number
 * drawn, so GuardarConCodigoProducto tries again when another save has taken it first. The mutex
 * guards only the cached pattern.
 */
#include "ZerbatSQL/general/CodigoProducto.h"

#include <QDebug>
#include <QMutex>
#include <QRandomGenerator>
#include <QThread>

#include "ZerbatSQL/contexto/Sesion.h"
#include "libs/ZbtAdoBasic/ZbtAdoBL.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ErroresADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtBasic/ZbtCadenas.h"
#include "libs/ZbtBasic/ZbtDividirSeccion.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/VbError.h"

using zbt::ado::ZbtADO;
using zbt::basic::ZbtCadenas;
using zbt::basic::ZbtDividirSeccion;
using zbt::vb::VbError;

namespace {

constexpr int kFueraDeIntervalo = 9;
// Limits both a single number of the pattern and the sum of the group lengths.
constexpr int kLargoMaximo = 255;
constexpr int kIntentosGuardar = 10;
constexpr int kPiezaFija = 3;

QMutex gMutex;
// The company's "CodProd" text, kept once read for the rest of the session.
struct PatronCodigo {
  QString datos;
};

// The lock is held during the query, so threads arriving together wait for one read instead of
// repeating it. An empty result is not remembered as an answer: the next call queries again, and a
// pattern configured later is picked up.
QString Patron(ZbtADO& ed) {
  QMutexLocker bloqueo(&gMutex);
  QString& gDatos = SesionActual().Cache<PatronCodigo>().datos;
  if (gDatos.isEmpty()) {
    const auto rs = ed.OpenRS(QStringLiteral("SELECT * FROM configuracion WHERE Opcion = 'CodProd'"), 1, 3, false, true);
    if (rs && rs->recordCount() > 0) gDatos = zbt::ado::zbtAdoBL().CargarTexto(rs, QStringLiteral("datos"));
  }
  return gDatos;
}

void ExigirIndice(const CamposProducto& campos, int i) {
  if (i < 0 || i >= campos.Count()) throw VbError(kFueraDeIntervalo, QStringLiteral("Subíndice fuera del intervalo"));
}

QString Texto(const CamposProducto& c, int i) {
  ExigirIndice(c, i);
  return c.Texto(i);
}

QString Descripcion(const CamposProducto& c, int i) {
  ExigirIndice(c, i);
  return c.Descripcion(i);
}

// A byte-sized number of the pattern (0-255).
int Byte(const QString& texto) {
  // Decimals are cut off after the range check, so 3.9 gives 3 while 255.5 already overflows.
  if (!zbt::vb::IsNumeric(texto)) zbt::vb::raiseTypeMismatch();
  const double v = zbt::vb::CDbl(texto);
  if (v < 0 || v > kLargoMaximo) zbt::vb::raiseOverflow();
  return int(v);
}

// Compares only the length and the prefix, ignoring case. With base "ABC" and 3 digits, "abc012"
// fits and "ABC0123" does not. The tail is not checked for digits.
bool Encaja(const QString& actual, const QString& base, int largo) {
  return actual.size() == base.size() + largo && actual.toUpper().startsWith(base.toUpper());
}

// The length condition keeps longer codes with the same beginning out of the maximum, so the
// series of "ABC" with 3 digits is not mixed with that of "ABCDEF".
QString SentenciaMaximo(const QString& base, int largoTotal) {
  return QStringLiteral("SELECT MAX(IdProd)MAXCODIGO FROM productos WHERE %1 AND LENGTH(IdProd) = %2;")
      .arg(zbt::ado::CondicionLike(QStringLiteral("IdProd"), base, {}, QStringLiteral("%")))
      .arg(largoTotal);
}

// base followed by the next consecutive of Digitos digits, in upper case;
// the current code when it already fits.
QString Completar(const QString& base, int digitos, int largoTotal, const QString& actual, ZbtADO& ed) {
  if (Encaja(actual, base, digitos)) return actual;
  return (base + SiguienteCodigo(ed, SentenciaMaximo(base, largoTotal), digitos)).toUpper();
}

// Exactly three characters whatever the input: "Te" gives "Te-" and an empty text gives "---". The
// fixed width keeps all codes of a pattern equally long.
QString Pieza(const QString& s) { return (s.trimmed() + QStringLiteral("---")).left(kPiezaFija); }

// With CATNOMCON, a description "Bebidas" in field 5 and a text "Agua" in field 1 give the prefix
// "BebAgu", a total length of 9 and, as the first code, "BEBAGU001". The other fixed patterns use
// the description alone.
QString Fijo(const QString& patron, const CamposProducto& campos, const QString& actual, ZbtADO& ed) {
  QString prefijo = Pieza(Descripcion(campos, 5));
  if (patron == QLatin1String("CATNOMCON")) prefijo += Pieza(Texto(campos, 1));
  return Completar(prefijo, kPiezaFija, int(prefijo.size()) + kPiezaFija, actual, ed);
}

// Numbers are filled with zeros on the left and other texts with dashes on the right. For a length
// of 4, "12" becomes "0012" and "AB" becomes "AB--". Longer values keep their first characters, so
// "12345" cut to 3 is "123".
QString ParteCampo(const QString& texto, int largo) {
  const QString letras = texto.left(largo);
  if (zbt::vb::IsNumeric(texto.trimmed())) return (QStringLiteral("0000000000") + letras).right(largo);
  return (letras + QStringLiteral("---------")).left(largo);
}

QString Personalizado(const QString& datos, const CamposProducto& campos, const QString& actual, ZbtADO& ed) {
  QString codigo;
  int total = 0;
  // Groups are read as GRUPO1, GRUPO2 and so on until one is missing, so a gap in the numbering
  // ends the pattern.
  for (int n = 1;; ++n) {
    const QString cuerpo = ZbtCadenas::MidSeccion(datos, QStringLiteral("GRUPO%1").arg(n));
    if (cuerpo.isEmpty()) break;
    ZbtDividirSeccion grupo;
    grupo.ConfigSeccion(cuerpo);
    const QString origen = grupo.ValorClave(QStringLiteral("Origen"), QStringLiteral("Campo")).toUpper();
    const int largo = Byte(grupo.ValorClave(QStringLiteral("Largo"), QStringLiteral("0")));
    const int indice = Byte(grupo.ValorClave(QStringLiteral("IdxCampo"), QStringLiteral("0")));
    total += largo;
    if (total > kLargoMaximo) zbt::vb::raiseOverflow();
    if (origen == QLatin1String("CAMPO")) codigo += ParteCampo(Texto(campos, indice), largo);
    if (origen == QLatin1String("DESCRIPCION"))
      codigo += (Descripcion(campos, indice).left(largo) + QStringLiteral("------")).left(largo);
    // The consecutive closes the code: groups after it are not read, and total holds the length up
    // to and including it.
    if (origen == QLatin1String("CONSECUTIVO")) return Completar(codigo, largo, total, actual, ed);
  }
  return codigo.toUpper();
}

bool EsPatronFijo(const QString& p) {
  static const QStringList fijos = {QStringLiteral("CATCON"), QStringLiteral("CATCONS"), QStringLiteral("CATCONSE"),
                                    QStringLiteral("CATCONSEC"), QStringLiteral("CATNOMCON")};
  return fijos.contains(p);
}

// The number at the start of a text; 0 when it does not start with a digit.
qint64 NumeroInicial(const QString& s) {
  qsizetype fin = 0;
  while (fin < s.size() && s.at(fin).isDigit()) ++fin;
  return s.left(fin).toLongLong();
}

}  // namespace

QString GenerarCodigoProducto(ZbtADO& ed, const CamposProducto& Campos, const QString& CodigoActual) {
  const QString datos = Patron(ed);
  if (datos.isEmpty()) return {};
  ZbtDividirSeccion general;
  general.ConfigSeccion(ZbtCadenas::MidSeccion(datos, QStringLiteral("GENERAL")));
  const QString patron = general.ValorClave(QStringLiteral("ForGenCodigo"), QStringLiteral("CATNOMCON"));
  if (EsPatronFijo(patron)) return Fijo(patron, Campos, CodigoActual, ed);
  if (patron == QLatin1String("PERSONALIZADO")) return Personalizado(datos, Campos, CodigoActual, ed);
  return {};
}

QString SiguienteCodigo(ZbtADO& ed, const QString& Sentencia, int Digitos) {
  const auto rs = ed.OpenRS(Sentencia, 1, 3, false, true);
  // A statement that fails to open raises the connection's error instead of starting at 1, which
  // could repeat an existing code.
  if (!rs) throw VbError(int(ed.LastErrorNumber()), ed.LastErrorDesc());
  // The statement and what it found go to the diagnostic output: the
  // procedure may run on several connections' threads at once.
  qDebug().noquote() << QStringLiteral("SQL: ") + Sentencia + u'\r' + QStringLiteral("# registros: ") +
                            QString::number(rs->recordCount());
  if (rs->recordCount() < 1) return QStringLiteral("00000000001").right(Digitos);
  rs->moveLast();
  const QVariant v = rs->value(0);
  // MAX over no matching codes still returns one row, holding null. It counts as 0 here, so the
  // first code of a series ends in 1.
  const QString ultimo = v.isValid() && !v.isNull() ? v.toString().right(Digitos) : QStringLiteral("0");
  rs->close();
  const qint64 numero = NumeroInicial(ultimo);
  // Stops at the highest number the digits can hold. With 3 digits, 999 would otherwise become
  // 1000 and be cut to "000".
  if (numero >= QString(Digitos, u'9').toLongLong()) {
    const QString aviso = QStringLiteral("Debe aumentar el numero de digitos para el consecutivo");
    zbt::ui::message(aviso);
    throw VbError(zbt::vb::kOverflow, aviso);
  }
  return (QStringLiteral("00000000000000") + QString::number(numero + 1)).right(Digitos);
}

// Guardar must save through ed, because a refusal is judged by the last error on that connection.
// An empty result means that no code was generated, that saving failed for another reason or that
// the ten attempts ran out.
QString GuardarConCodigoProducto(ZbtADO& ed, const CamposProducto& Campos, const QString& CodigoActual,
                                 const std::function<bool(const QString&)>& Guardar) {
  QString actual = CodigoActual;
  for (int intento = 0; intento < kIntentosGuardar; ++intento) {
    const QString codigo = GenerarCodigoProducto(ed, Campos, actual);
    if (codigo.isEmpty()) return {};
    if (Guardar(codigo)) return codigo;
    // Only a generated code gives way to the next one.
    if (!zbt::ado::EsClavePrimariaDuplicada(ed.LastErrorNumber()) || codigo == CodigoActual) return {};
    // Without the current code Completar cannot find that it already fits, so it has to ask for a
    // new consecutive. The pause then grows with the attempt: 5 to 19 ms after the first, twice
    // that after the second.
    actual.clear();
    // A short pause of random length, so that two workstations saving in
    // step do not keep drawing the same code.
    QThread::msleep(QRandomGenerator::global()->bounded(5, 20) * (intento + 1));
  }
  return {};
}
