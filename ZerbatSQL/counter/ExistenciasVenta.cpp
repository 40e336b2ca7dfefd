/*
 * Answers stock and total questions by running a stored view or a direct query and converting the
 * result to an exact decimal type. fExist picks a view, fills its parameters through
 * FijarParametro, has the SQL generated and only then opens it. Failures come back as zero after a
 * message, so a caller cannot tell them from a real zero by the result.
 */
#include "ZerbatSQL/counter/ExistenciasVenta.h"

#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"

using zbt::vb::Decimal;

namespace {

// porPuesto marks the view that can be pointed at another workstation through PtoACT.
struct VistaExistencia {
  const char* id;
  bool porPuesto;
};
constexpr VistaExistencia kLocal{"01ExistenciasPtoCodigo", true};
constexpr VistaExistencia kGlobal{"03ExistenciasGlbVentasCodigo", false};

Decimal Cero() { return *Decimal::parse(QStringLiteral("0")); }

}  // namespace

Decimal fExist(ZbtVistas& vistas, zbt::ado::ZbtADO& ed, std::uint8_t PuestoActivo, const QString& Codigo,
               const QString& Ambito, std::uint8_t Puesto) {
  const VistaExistencia& cual = Ambito.toUpper() == QLatin1String("LOCAL") ? kLocal : kGlobal;
  const QString id = QString::fromLatin1(cual.id);
  const QString error = QStringLiteral("Ocurrio un error con la Vista ") + id;
  ZbtVistaPtr v = vistas.IdSql(ed, id, QStringLiteral("VISTA"));
  QString sql;
  if (v) {
    FijarParametro(v, QStringLiteral("CODIGO"), Codigo);
    if (cual.porPuesto && Puesto != PuestoActivo) FijarParametro(v, QStringLiteral("PtoACT"), Puesto);
    FijarParametro(v, QStringLiteral("TC"), 1);
  }
  // sql stays empty when the view is missing or its generation fails; the check after the query
  // uses that to avoid showing the same message twice.
  if (v && vistas.GenerarSQL(ed, v)) sql = v->StrSQL;
  else zbt::ui::message(error);
  const auto rs = sql.isEmpty() ? nullptr : ed.OpenRS(sql, 1, 3, false, true);
  if (!rs) {
    if (!sql.isEmpty()) zbt::ui::message(error);
    return Cero();
  }
  if (rs->recordCount() == 0) return Cero();
  // A missing column, a NULL and a text that does not parse all end in the same warning and a
  // zero.
  const QVariant valor = rs->fieldIndex(QStringLiteral("Existencia")) >= 0 ? rs->value(QStringLiteral("Existencia")) : QVariant();
  const auto existencia = valor.isNull() ? std::nullopt : Decimal::parse(valor.toString());
  if (!existencia) {
    zbt::ui::message(QStringLiteral("Ocurrio un Error con la Vista ") + id + QStringLiteral(" Se asume Existencia ") +
                     Ambito + QStringLiteral(" 0 para el Articulo: ") + Codigo);
    return Cero();
  }
  return *existencia;
}

zbt::vb::Currency SubTotal(zbt::ado::ZbtADO& ed, const QString& IdDoc) {
  if (IdDoc.isEmpty()) return {};
  const auto rs = ed.OpenRS(QStringLiteral("SELECT  DocRelacionado IDDOC, SUM(Cant*VAlorUnit*(1-DtoDir)) Total "
                                           "FROM itemssalidas WHERE DocRelacionado = ") +
                                zbt::ado::ValorSQL(IdDoc),
                            1, 3, false, true);
  if (!rs) {
    MensajeEstado(QStringLiteral("Hay un error en la Función SubTotal"), 1);
    return {};
  }
  // SUM without GROUP BY returns one row even when no line matches, with a NULL Total, so the row
  // count alone does not reveal an empty document.
  const QVariant total = rs->recordCount() ? rs->value(QStringLiteral("Total")) : QVariant();
  if (total.isNull() || total.toString().isEmpty()) return {};
  return zbt::vb::Currency::fromString(total.toString());
}

// Parameters the view lacks are skipped silently, so callers may offer the same set to different
// views.
void FijarParametro(const ZbtVistaPtr& v, const QString& nombre, const QVariant& valor) {
  if (auto* p = v->ObtenerParametro(nombre)) {
    p->setValor(valor);
    p->Ok = true;
  }
}

QString CodigoDeArchivo(const QString& Nombre) {
  // Scans backwards, so the last dash wins: "ABC123-1" gives "ABC123". In "ABC123-1234" the dash
  // lies before the last four characters and the whole name is kept, as it is for "AB-1", where
  // index 3 is below the minimum of 4.
  for (int i = Nombre.size() - 1; i >= 4 && i >= Nombre.size() - 4; --i)
    if (Nombre.at(i) == QLatin1Char('-')) return Nombre.left(i);
  return Nombre;
}
