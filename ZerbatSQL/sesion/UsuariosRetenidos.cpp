/*
 * Lists, describes and frees held users by calling the company's stored routines and turning their
 * rows into plain structures.
 */
#include "ZerbatSQL/sesion/UsuariosRetenidos.h"

#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/recordset/Recordset.h"

namespace {

// Only the database name is quoted, since the routine name is a literal of this code; an empty
// database leaves the routine unqualified.
QString Rutina(const QString& baseDatos, const char* nombre) {
  const QString rutina = QLatin1String(nombre);
  return baseDatos.isEmpty() ? rutina : zbt::ado::IdentificadorSQL(baseDatos) + u'.' + rutina;
}

}  // namespace

std::optional<QList<UsuarioRetenido>> UsuariosRetenidos(zbt::ado::ZbtADO& ed, const QString& baseDatos) {
  long filas = 0;
  const auto rs = ed.ExecuteRS(QStringLiteral("CALL %1()").arg(Rutina(baseDatos, "ingreso_retenidos")), filas);
  if (!rs) return std::nullopt;
  QList<UsuarioRetenido> retenidos;
  // Nobody held gives an empty list, which callers can tell from the nullopt of a failed call.
  if (rs->recordCount() == 0) return retenidos;
  for (rs->moveFirst(); !rs->eof(); rs->moveNext())
    retenidos << UsuarioRetenido{rs->value(u"Usuario").toString(), rs->value(u"Fallos").toInt(),
                                 rs->value(u"Ultimo").toDateTime(), rs->value(u"Hasta").toDateTime()};
  return retenidos;
}

QString DescripcionRetenido(const UsuarioRetenido& r) {
  // The count fills %1, then the two-argument arg fills %2 and %3 in one pass.
  return QString::fromUtf8("%1 claves erradas, la última el %2; sin que lo liberen, ingresa desde las %3")
      .arg(r.fallos)
      .arg(r.ultimo.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), r.hasta.toString(QStringLiteral("HH:mm:ss")));
}

bool LiberarUsuario(zbt::ado::ZbtADO& ed, const QString& usuario) {
  return ed.ExecuteSQL(QStringLiteral("CALL ingreso_liberar_usuario(%1)").arg(zbt::ado::ValorSQL(usuario.trimmed())));
}
