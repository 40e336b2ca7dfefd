#include "ZerbatSQL/basedatos/ObjetosBaseDatos.h"

#include <QHash>
#include <QRegularExpression>

#include "ZerbatSQL/basedatos/ClasesTablas.h"
#include "ZerbatSQL/basedatos/PropietarioObjetos.h"
#include "ZerbatSQL/basedatos/TextosBaseDatos.h"
#include "libs/ZbtAdoDB/Comillas.h"

namespace {

// The creation statement of an object of the text: its kind and name.
QRegularExpressionMatch Creacion(const QString& sentencia) {
  static const QRegularExpression creacion(
      QStringLiteral("\\bCREATE\\s+(?:OR\\s+REPLACE\\s+)?(?:DEFINER\\s*=\\s*`[^`]+`\\s+)?(VIEW|PROCEDURE|FUNCTION|TRIGGER)\\s+`([^`]+)`"),
      QRegularExpression::CaseInsensitiveOption);
  return creacion.match(sentencia);
}

// The objects text and the schema text cut into their statements once per
// process: both are compiled into the program, and every privileged login
// reads them several times.
const std::vector<zbt::ado::SentenciaGuion>& GuionObjetos() {
  static const std::vector<zbt::ado::SentenciaGuion> guion = zbt::ado::DividirGuion(leerTexto(kObjetos));
  return guion;
}
const std::vector<zbt::ado::SentenciaGuion>& GuionEsquema() {
  static const std::vector<zbt::ado::SentenciaGuion> guion = zbt::ado::DividirGuion(leerTexto(kEsquema));
  return guion;
}

// The objects of the text that the filter takes (kind in upper case, name),
// each after the statement that drops an older routine or trigger of its name.
template <typename Filtro>
std::vector<zbt::ado::SentenciaGuion> ObjetosDelTexto(Filtro toma, bool conPropietario) {
  std::vector<zbt::ado::SentenciaGuion> salida;
  for (auto s : GuionObjetos()) {
    const auto m = Creacion(s.texto);
    const QString clase = m.captured(1).toUpper();
    if (!m.hasMatch() || !toma(clase, m.captured(2))) continue;
    if (clase != QLatin1String("VIEW"))
      salida.push_back({QStringLiteral("DROP %1 IF EXISTS `%2`;").arg(clase, m.captured(2)), s.linea, false});
    if (!conPropietario) s.texto = SinPropietario(s.texto);
    salida.push_back(s);
  }
  return salida;
}

}  // namespace

std::vector<zbt::ado::SentenciaGuion> SentenciasObjetos(const QStringList& nombres, bool conPropietario) {
  return ObjetosDelTexto([&](const QString&, const QString& nombre) { return nombres.contains(nombre, Qt::CaseInsensitive); },
                         conPropietario);
}

std::vector<zbt::ado::SentenciaGuion> SentenciasObjetosDeClase(const QStringList& clases, bool conPropietario) {
  return ObjetosDelTexto([&](const QString& clase, const QString&) { return clases.contains(clase); }, conPropietario);
}

const std::vector<ObjetoDelTexto>& ObjetosDelPrograma() {
  static const std::vector<ObjetoDelTexto> objetos = [] {
    std::vector<ObjetoDelTexto> o;
    for (const auto& s : GuionObjetos()) {
      const auto m = Creacion(s.texto);
      if (m.hasMatch()) o.push_back({m.captured(1).toUpper(), m.captured(2), s.texto});
    }
    return o;
  }();
  return objetos;
}

QString GuardiasEnSuLugarSql(const QString& tabla, const QString& baseDatos) {
  static const QRegularExpression disparador(
      QStringLiteral("\\bTRIGGER\\s+`([^`]+)`\\s+(?:BEFORE|AFTER)\\s+\\w+\\s+ON\\s+`([^`]+)`\\s+FOR\\s+EACH\\s+ROW\\s+(.*)$"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  QStringList guardias;
  for (const ObjetoDelTexto& o : ObjetosDelPrograma()) {
    const auto m = disparador.match(o.texto);
    if (!m.hasMatch() || m.captured(2).compare(tabla, Qt::CaseInsensitive) != 0) continue;
    QString cuerpo = m.captured(3);
    cuerpo.remove(u'\r');
    guardias << zbt::ado::ValorSQL(m.captured(1).toLower() + u' ' + cuerpo.trimmed());
  }
  if (guardias.isEmpty()) return QStringLiteral("TRUE");
  // Compared byte for byte: the catalogue's collation ignores letter case,
  // and a name compared in a guard is not the same name in another case.
  return QStringLiteral(
             "((SELECT COUNT(DISTINCT TRIGGER_NAME) FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = %1 AND "
             "EVENT_OBJECT_TABLE = %2 AND CAST(CONCAT(LOWER(TRIGGER_NAME), ' ', TRIM(REPLACE(ACTION_STATEMENT, CHAR(13), ''))) "
             "AS BINARY) IN (%3)) = %4)")
      .arg(zbt::ado::ValorSQL(baseDatos), zbt::ado::ValorSQL(tabla), guardias.join(QStringLiteral(", ")))
      .arg(guardias.size());
}

const QStringList& TablasConSentencias() {
  static const QStringList tablas = [] {
    QStringList t;
    for (const ClaseTabla& c : ClasesTablas())
      if (c.sentencias) t << QLatin1String(c.tabla);
    return t;
  }();
  return tablas;
}

const std::vector<TablaEsquema>& TablasEsquema() {
  static const std::vector<TablaEsquema> tablas = [] {
    static const QRegularExpression creacion(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+`([^`]+)`"),
                                             QRegularExpression::CaseInsensitiveOption);
    std::vector<TablaEsquema> t;
    for (const auto& s : GuionEsquema())
      if (const auto m = creacion.match(s.texto); m.hasMatch()) t.push_back({m.captured(1), s.texto});
    return t;
  }();
  return tablas;
}

QString SentenciaTablaEsquema(const QString& nombre) {
  // By name in lower case, the first statement of a name winning.
  static const QHash<QString, QString> tablas = [] {
    QHash<QString, QString> t;
    for (const TablaEsquema& e : TablasEsquema())
      if (!t.contains(e.nombre.toLower())) t.insert(e.nombre.toLower(), e.sentencia);
    return t;
  }();
  return tablas.value(nombre.toLower());
}
