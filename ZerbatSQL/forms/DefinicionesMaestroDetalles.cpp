// The forms editor's tools on option panel 4: a first set of field rows for
// a definition from the columns of its data object.
#include <QGroupBox>

#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/forms/frmMaestroDetalles.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/views/ZbtVista.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"

using zbt::ado::ValorSQL;

namespace {

// A column the recordset lacks, a null and an invalid value all come back as an empty string, so
// callers need no check of their own.
QString Texto(const zbt::recordset::RecordsetPtr& rs, const QString& campo) {
  const QVariant v = rs->fieldIndex(campo) >= 0 ? rs->value(campo) : QVariant();
  return v.isValid() && !v.isNull() ? v.toString() : QString();
}

}  // namespace

// One field row per column of the definition's table, view or catalogue
// view. The object's name is taken only when the schema has it; a kind the
// editor does not know inserts nothing.
void frmMaestroDetalles::AutoLlenar() {
  if (zbt::ui::message(QStringLiteral("¿Está seguro de Insertar Nuevos Registros para este Formulario?"), zbt::ui::Buttons::YesNo,
                       zbt::ui::Icon::Question, QStringLiteral("Advertencia...")) != zbt::ui::Answer::Yes)
    return;
  const auto rs = Botones->ConjuntoDatos();
  // At least two columns are required because the object's name is read by position, from the
  // second.
  if (!rs || rs->recordCount() <= 0 || rs->bof() || rs->eof() || rs->fieldCount() < 2) return;
  const QVariant objeto = rs->value(1);
  if (objeto.isNull() || !objeto.isValid()) return;
  const QString nombre = objeto.toString().trimmed();
  const QString tipo = Texto(rs, QStringLiteral("Tipo_Obj_SQL"));
  QString sql;
  // The name is checked against the schema before it goes into the FROM clause, so a misspelt one
  // gives a clear message instead of an SQL error.
  if (tipo == QLatin1String("VIEW") || tipo == QLatin1String("TABLE") || tipo == QLatin1String("TABLA")) {
    const QVariant existe = ed_->Formula(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                                                        "AND TABLE_NAME = ") +
                                         ValorSQL(nombre));
    if (existe.toInt() <= 0) {
      zbt::ui::message(QStringLiteral("No existe la tabla o vista << ") + nombre + QStringLiteral(" >>"));
      return;
    }
    // LIMIT 0 fetches no rows: only the column names are needed.
    sql = QStringLiteral("SELECT * FROM ") + zbt::ado::IdentificadorSQL(nombre) + QStringLiteral(" LIMIT 0;");
  } else if (tipo == QLatin1String("VISTA")) {
    // A catalogue view has no table to read, so its select comes from the session's view cache.
    // GenerarSQL must run before StrSQL is read.
    ZbtVistas& vistas = contexto_.sesion->Cache<ZbtVistas>();
    ZbtVistaPtr v = vistas.IdSql(*ed_, nombre, QStringLiteral("VISTA"));
    if (v) vistas.GenerarSQL(*ed_, v);
    if (v) sql = v->StrSQL;
  }
  // An unknown kind, a view not found and a view without SQL all end here, with no message.
  if (sql.trimmed().isEmpty()) return;
  const auto columnas = ed_->OpenRS(sql);
  if (!columnas) {
    zbt::ui::message(QStringLiteral("Ocurrió el error # :%1: %2").arg(ed_->LastErrorNumber()).arg(ed_->LastErrorDesc()),
                     zbt::ui::Buttons::Ok, zbt::ui::Icon::Critical, QStringLiteral("Error inesperado"));
    return;
  }
  // The table name is the same for each column, so it is lower-cased and quoted once, outside the
  // loop.
  const QString tabla = ValorSQL(Texto(rs, QStringLiteral("Tabla")).toLower());
  const QString idForm = Texto(rs, QStringLiteral("IdForm"));
  const auto& campos = columnas->fields();
  for (int p = 0; p < int(campos.size()); ++p) {
    const QString n = ValorSQL(campos.at(p).name);
    // The first arg fills %1, and the second fills the other four in one pass, so a percent sign
    // in a column name is not taken for a placeholder. The column name serves as field name, title
    // and source field. For form 12, a third column called Nombre gets IndexC 2 and LlaveComb
    // '12-Nombre'. ValorSQL already supplies the quotes, which is why these placeholders have
    // none.
    ed_->ExecuteSQL(QStringLiteral("INSERT INTO campos (IndexC, NomCampo, Ancho, B_AnchoDescrip, AnchoTitulo, Titulo, Alineacion, "
                                   "Estilo, Tabla, Campo, Tipo, Origen, IdForm, LlaveComb)  VALUES (%1, %2, 2000, 2000, 2000, %2, 0, "
                                   "'NORMAL', %3, %2, 'TEXTO', 'Index', %4, %5);")
                        .arg(p)
                        .arg(n, tabla, ValorSQL(idForm), ValorSQL(idForm + QLatin1Char('-') + campos.at(p).name)));
  }
  // Rebinds the toolbar once, after the last insert, rather than after each row.
  Botones->Enlazar();
}
