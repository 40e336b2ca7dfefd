#include "ZerbatSQL/basedatos/ObjetosBaseDatos.h"

#include <QRegularExpression>

#include "ZerbatSQL/basedatos/TextosBaseDatos.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

std::vector<zbt::ado::SentenciaGuion> SentenciasObjetos(const QStringList& nombres) {
  static const QRegularExpression creacion(
      QStringLiteral("\\bCREATE\\s+(?:OR\\s+REPLACE\\s+)?(VIEW|PROCEDURE|FUNCTION|TRIGGER)\\s+`([^`]+)`"),
      QRegularExpression::CaseInsensitiveOption);
  std::vector<zbt::ado::SentenciaGuion> salida;
  for (const auto& s : zbt::ado::DividirGuion(leerTexto(kObjetos))) {
    const auto m = creacion.match(s.texto);
    if (!m.hasMatch() || !nombres.contains(m.captured(2), Qt::CaseInsensitive)) continue;
    const QString clase = m.captured(1).toUpper();
    if (clase != QLatin1String("VIEW"))
      salida.push_back({QStringLiteral("DROP %1 IF EXISTS `%2`;").arg(clase, m.captured(2)), s.linea, false});
    salida.push_back(s);
  }
  return salida;
}

QString SentenciaTablaEsquema(const QString& nombre) {
  static const QRegularExpression creacion(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+`([^`]+)`"),
                                           QRegularExpression::CaseInsensitiveOption);
  for (const auto& s : zbt::ado::DividirGuion(leerTexto(kEsquema))) {
    const auto m = creacion.match(s.texto);
    if (m.hasMatch() && m.captured(1).compare(nombre, Qt::CaseInsensitive) == 0) return s.texto;
  }
  return {};
}

bool AsegurarRutinasIngreso(zbt::ado::ZbtADO& ed) {
  const auto sentencias = SentenciasObjetos({QStringLiteral("ingreso_usuarios"), QStringLiteral("ingreso_registrar_sesion")});
  bool ok = false;
  ed.EjecutarSentencias(sentencias, ok, true);
  return ok && !sentencias.empty();
}
