// Where a view's definition comes from: the program's resources, the
// definitions table named by the version block, or the older table "vistas".
#include "ZerbatSQL/scripts/CargasDefiniciones.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Recursos.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "libs/ZbtAdoBasic/ZbtAdoBL.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtBasic/ZbtCadenas.h"
#include "libs/ZbtBasic/ZbtDividirSeccion.h"
#include "libs/ZbtBasic/ZbtSistemaArchivos.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Numbers.h"

namespace {

using zbt::basic::ZbtCadenas;

QString seccion(const QString& texto, const char* nombre) {
  return ZbtCadenas::MidSeccion(texto, QString::fromLatin1(nombre));
}

// Blank text, "0", "false", "falso" and "no" count as false in any letter case; other text is
// true. So " No " gives false and "si" gives true.
bool logico(const QString& t) {
  const QString v = t.trimmed().toLower();
  return !v.isEmpty() && v != QLatin1String("0") && v != QLatin1String("false") && v != QLatin1String("falso") &&
         v != QLatin1String("no");
}

QString tablaDefiniciones() {
  const QString nombre = Programa().NombreTablaVistas.trimmed();
  // The configured table name is used in lower case; a blank one falls back to "vistas35".
  return nombre.isEmpty() ? QStringLiteral("vistas35") : nombre.toLower();
}

// The definition text of the definitions table; "" when the table or the row is missing.
QString textoDeTabla(zbt::ado::ZbtADO& ed, const QString& id) {
  const QString tabla = tablaDefiniciones();
  // Checking first lets a missing table yield "", which sends Cargar on to the older table.
  if (!ed.ExisteTabla(tabla)) return QString();
  auto rs = ed.OpenRS(QStringLiteral("SELECT vista FROM ") + zbt::ado::IdentificadorSQL(tabla) +
                          QStringLiteral(" WHERE Titulo = ") + zbt::ado::ValorSQL(id),
                      1, 3, false, true);
  if (!rs || rs->eof()) return QString();
  return zbt::ado::zbtAdoBL().CargarTexto(rs, QStringLiteral("vista"));
}

QString columna(const zbt::recordset::RecordsetPtr& rs, const char* nombre) {
  return rs->value(QString::fromLatin1(nombre)).toString();
}

}  // namespace

// Splits the text into its sections and copies them into V. V.cmps should be empty on entry,
// because its count supplies the number of the next field key.
void ZbtVistas::CargarTexto(ZbtVista& V, const QString& texto) {
  zbt::basic::ZbtDividirSeccion general;
  general.ConfigSeccion(seccion(texto, "General"));
  V.ParametrosStr = general.ValorClave(QStringLiteral("Parametros"));
  V.setSepVariable(general.ValorClave(QStringLiteral("SeparadorPar"), QStringLiteral("{")));
  V.Comentario = general.ValorClave(QStringLiteral("Comentario"));
  V.ForzarMinusculas = logico(general.ValorClave(QStringLiteral("ForzarLcase")));
  V.BeforeOpenBrt = seccion(texto, "BeforeOpen").trimmed();
  V.StrSqlBrt = seccion(texto, "StrSQL").trimmed();
  V.Comentarios = seccion(texto, "Comentarios");
  // This lowers the whole of both SQL texts, quoted literals included; the parameters and comments
  // keep their case.
  if (V.ForzarMinusculas) {
    V.BeforeOpenBrt = V.BeforeOpenBrt.toLower();
    V.StrSqlBrt = V.StrSqlBrt.toLower();
  }
  zbt::basic::ZbtDividirSeccion campos;
  campos.ConfigSeccion(seccion(texto, "CAMPOS"));
  if (campos.Count() == 0) return;
  const QString defCmp = campos.ValorClave(QStringLiteral("DefCmp"));
  // Reads Cmp0, Cmp1 and so on until a key is blank. After two fields have been added the count is
  // 2, so Cmp2 comes next; a gap in the numbering therefore ends the list.
  for (QString fila = campos.ValorClave(QStringLiteral("Cmp0")); !fila.isEmpty();
       fila = campos.ValorClave(QStringLiteral("Cmp") + QString::number(V.cmps->Count()))) {
    const int antes = V.cmps->Count();
    V.cmps->AddCampoRes(fila, defCmp);
    // When AddCampoRes adds nothing the count stays the same, and the same key would be read again
    // for ever.
    if (V.cmps->Count() == antes) break;
  }
}

void ZbtVistas::CargarResBD(ZbtVista& V, const QString& FileName) {
  if (FileName.isEmpty()) return;
  CargarTexto(V, zbt::basic::sistemaArchivos().LeerTextoCompleto(FileName));
}

// Tries the program resource, then the definitions table, then the older table, and stops at the
// first that has text. A Tipo of "VISTABD" goes straight to the older table. v.Tipo is left naming
// the source tried last: RES, RESBD or BD.
bool ZbtVistas::Cargar(zbt::ado::ZbtADO& ed, ZbtVista& v, const QString& Tipo) {
  if (Tipo != QLatin1String("VISTABD")) {
    ContarCargaDefinicion();
    QString texto = LeerRecursoTexto(v.ID(), QStringLiteral("VISTAS"));
    v.Tipo = QStringLiteral("RES");
    if (texto.isEmpty()) {
      texto = textoDeTabla(ed, v.ID());
      v.Tipo = QStringLiteral("RESBD");
    }
    if (!texto.isEmpty()) {
      CargarTexto(v, texto);
      return true;
    }
  }
  v.Tipo = QStringLiteral("BD");
  return CargarTablaVieja(ed, v);
}

bool ZbtVistas::CargarTablaVieja(zbt::ado::ZbtADO& ed, ZbtVista& v) {
  ContarCargaDefinicion();
  auto rs = ed.OpenRS(QStringLiteral("SELECT * FROM vistas WHERE IdSQL = ") + zbt::ado::ValorSQL(v.ID()), 1, 3, false,
                     true);
  if (!rs) {
    zbt::ui::message(QStringLiteral("No se pudo abrir la tabla [vistas]"));
    return true;
  }
  if (rs->eof()) {
    // This is the only path that returns false; Cancelado is set with it, so the missing view is
    // also recorded in this object.
    Cancelado = true;
    zbt::ui::message(QStringLiteral("La vista << ") + v.ID() +
                     QStringLiteral(" >> No esta definida en el Archivo de Recursos ni en La Base de Datos"));
    return false;
  }
  // A null StrSQL ends the load here, leaving the texts of v as they were.
  if (!rs->value(QStringLiteral("StrSQL")).isValid()) return true;
  v.ParametrosStr = columna(rs, "Parametros");
  // Rows of this table are lowered unconditionally, whereas CargarTexto does so only when
  // ForzarMinusculas is set.
  v.BeforeOpenBrt = columna(rs, "BeforeOpen").toLower().trimmed();
  v.StrSqlBrt = columna(rs, "StrSQL").toLower().trimmed();
  rs->close();
  return true;
}
