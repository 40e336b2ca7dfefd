// The report's data set: chosen from the definition's source, restricted to
// the caller's current record, filtered, sorted and checked; and the record
// of its columns written back into the definition after a run.
#include "ZbtReportes/modelo/ErrorReporte.h"
#include "ZbtReportes/modelo/cReporte.h"
#include "ZerbatSQL/reports/DefinicionReporte.h"
#include "ZerbatSQL/reports/ZbtImpresora.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "libs/ZbtAdoBasic/ZbtAdoBL.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/Criterios.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/recordset/RecordsetError.h"
#include "platform/settings/IniFile.h"
#include "platform/ui/DialogService.h"

using zbt::ado::LiteralCriterio;
using zbt::report::ErrorReporte;

namespace {
// The column's position (trimmed, any case), -1 when absent or no recordset.
int IndiceColumna(const zbt::recordset::RecordsetPtr& rs, const QString& nombre) {
  // Absent and null share the answer -1, so callers test one value before they read the column.
  return rs ? rs->fieldIndex(nombre.trimmed()) : -1;
}

// Works on a clone, so that later sorting, filtering and moving act on the copy and not on the
// caller's recordset. A null recordset raises error 91 before anything is dereferenced. A copy
// with rows is left on its first one; an empty copy is not moved.
zbt::recordset::RecordsetPtr Copia(const zbt::recordset::RecordsetPtr& rs) {
  if (!rs) throw ErrorReporte(91, QStringLiteral("Variable de objeto o de bloque With no establecida"));
  auto copia = rs->clone();
  if (copia->recordCount() > 0) copia->moveFirst();
  return copia;
}
}  // namespace

// Picks one of three sources: the caller's recordsets, a database object read by name, or a stored
// view found by its identifier. It returns normally with rsDatos holding at least one record when
// counted, or leaves through an exception, Fin where the run simply ends. AplicarFiltro and
// EscribirColumnas use rsDatos without a null check, so they have to run after it.
void ZbtImpresora::ElegirDatos(const RecordsetPtr& Rs1, const RecordsetPtr& rs2) {
  const auto& origen = *Rpt->OrigenDatos();
  const QString q = origen.QUERY.toUpper();
  // An empty QUERY counts as RS1. This test comes before TipoOrigen is looked at, so a QUERY of
  // "rs1" means the caller's data even when the type says VIEW.
  const bool delLlamador = q == QLatin1String("RS1") || q == QLatin1String("RS2") || q.isEmpty();
  // Dropped first, so that a step that sets nothing leaves a null, which the check further down
  // catches, and not the records of an earlier choice.
  rsDatos.reset();
  rsAux.reset();
  if (q == QLatin1String("RS2")) {
    paso([&] {
      rsDatos = Copia(rs2);
      rsAux = Copia(rs2);
    });
  } else if (delLlamador) {
    if (!Rs1) {
      Mensaje(QStringLiteral("Este reporte requiere un DataSet Activo"));
      throw Fin{};
    }
    rsAux = Copia(Rs1);
    rsDatos = Copia(Rs1);
    // The caller's order is set again on the copy, so the rows print in the order the caller has
    // them unless Ordenar replaces it at the end.
    if (!Rs1->sort().isEmpty()) paso([&] { rsDatos->setSort(Rs1->sort()); });
  } else if (Rs1) {
    // For the other two sources the caller's recordset supplies no rows to print, just the column
    // that ties the report to a record.
    rsAux = Copia(Rs1);
  }
  MensajeConfig(QStringLiteral("Origen de daots: ") + origen.QUERY);

  if (delLlamador) {
    QString restriccion;
    paso([&] {
      // Without a matching column or a CampoQuery the text stays empty and no restriction is set.
      // With CampoQuery "ID" it becomes " ID = " followed by the value as a criterion literal.
      const int i = IndiceColumna(rsAux, origen.CampoCurrent);
      if (i >= 0 && !origen.CampoQuery.isEmpty())
        restriccion = QStringLiteral(" %1 = %2 ").arg(origen.CampoQuery, LiteralCriterio(rsAux->value(i)));
    });
    // Reached with a null Rs1 when the source is RS2: the step below reads the filter text from
    // Rs1, so the run cannot go on without it.
    if (!Rs1) {
      Mensaje(QStringLiteral("Hay un Error con el DataSet del Reporte"));
      throw Fin{};
    }
    paso([&] {
      if (!rsDatos) return;
      // The text "0" stands for no filter. A real filter on Rs1 takes precedence and the two are
      // not combined: with "Saldo > 0" set there, restriccion is left unused.
      if (Rs1->filterText() != QLatin1String("0")) {
        rsDatos->setFilter(Rs1->filterText());
      } else if (!restriccion.isEmpty()) {
        rsDatos->setFilter(restriccion);
      }
    });
  } else if (origen.TipoOrigen == QLatin1String("VIEW")) {
    const QString nombre = origen.QUERY.toLower();
    // Tested before the query is built, because the WHERE below takes its value from this column
    // of Rs1.
    if (!zbt::ado::zbtAdoBL().ExisteCampoRS(Rs1, origen.CampoCurrent)) {
      Mensaje(QStringLiteral("El campo [%1] Especificado en la Variable CampoCurrent no existe").arg(origen.CampoCurrent));
      throw Fin{};
    }
    QString where;
    paso([&] {
      // rsAux gives just the column's position. The value is read from Rs1, which still stands on
      // the caller's record, while the copy was moved to its first row. With an empty CampoQuery
      // there is no WHERE and the whole object is read.
      const int i = IndiceColumna(rsAux, origen.CampoCurrent);
      if (!origen.CampoQuery.isEmpty())
        where = QStringLiteral(" WHERE %1 = %2 ")
                    .arg(zbt::ado::NombreSQL(origen.CampoQuery.trimmed()), zbt::ado::Literal(Rs1->value(i)));
    });
    rsDatos = ed_.OpenRS(QStringLiteral("SELECT * FROM ") + zbt::ado::NombreSQL(nombre) + QStringLiteral(" ") + where +
                             QStringLiteral(";"),
                         1, 3, false, true);
    // No exception here: the null check shared by the three sources adds its own message and ends
    // the run.
    if (!rsDatos)
      Mensaje(QStringLiteral("Ocurrio un error accediendo al Objeto << ") + nombre + QStringLiteral(" >>"));
  } else {
    // Here QUERY is the identifier of a stored view. Its named parameters are filled first, then
    // the text built from the current record is handed over, and then it is opened.
    ZbtVistaPtr vista = VistasApp().IdSql(ed_, origen.QUERY, QStringLiteral("VISTA"));
    const int i = IndiceColumna(Rs1, origen.CampoCurrent);
    paso([&] {
      if (!vista || origen.Parametros.trimmed().isEmpty()) return;
      // Parametros is a comma list of name=value. "Desde=5, Cliente=@ID" sets Desde to the text
      // "5" and Cliente to the value of column ID. A value therefore cannot hold a comma, and
      // whatever follows a second "=" is dropped.
      for (const QString& item : origen.Parametros.split(QLatin1Char(','))) {
        const QStringList partes = item.split(QLatin1Char('='));
        // An item without "=" is skipped, as is a name the view does not have, and the remaining
        // items are still handled.
        if (partes.size() < 2) continue;
        zbt::basic::ZbtParametro* p = vista->ObtenerParametro(partes[0].trimmed());
        if (!p) continue;
        const QString valor = partes[1].trimmed();
        if (!valor.startsWith(QLatin1Char('@'))) {
          p->setValor(valor);
          continue;
        }
        const QString columna = valor.mid(1, 100);
        // Rs1 is asked first, so it wins when both recordsets have the column. When neither has
        // it, the parameter keeps the value it already had.
        if (IndiceColumna(Rs1, columna) >= 0) {
          p->setValor(Rs1->value(columna));
        } else if (IndiceColumna(rs2, columna) >= 0) {
          p->setValor(rs2->value(columna));
        }
      }
    });
    QString textoParametro;
    if (Rs1) {
      if (!origen.CampoCurrent.isEmpty() && i == -1)
        Mensaje(QStringLiteral("El Campo < %1 > especificado por la Variable CampoCurrent No existe").arg(origen.CampoCurrent));
      // With CampoQuery "ID" and a current value of 7 the text is "ID = 7".
      paso([&] {
        if (!origen.CampoQuery.isEmpty())
          textoParametro = origen.CampoQuery + QStringLiteral(" = ") + Rs1->field(i).value().toString();
      });
    }
    // Has to come before ABRIR, which opens the view with what has been set on it.
    if (vista && !textoParametro.isEmpty()) paso([&] { vista->setParametro(textoParametro); });
    if (!VistasApp().ABRIR(ed_, vista)) throw Fin{};
    rsDatos = vista->DataSet1();
  }

  if (!rsDatos) {
    Mensaje(QStringLiteral("No se pudo abrir el DataSet para este Reporte"));
    throw Fin{};
  }
  // A negative count is treated like an empty set.
  if (rsDatos->recordCount() <= 0) {
    Mensaje(QStringLiteral("No hay registros para mostrar"));
    throw Fin{};
  }
  MensajeConfig(QStringLiteral("Versión del Reporte: %1\r\nHay %2 Registros para imprimir")
                    .arg(Rpt->Version)
                    .arg(rsDatos->recordCount()));
  // Set last, so the definition's order replaces the one taken over from Rs1.
  if (!origen.Ordenar.isEmpty()) paso([&] { rsDatos->setSort(origen.Ordenar); });
}

// Applies the definition's own filter to the data already chosen, and counts again because the
// filter may leave no rows.
void ZbtImpresora::AplicarFiltro(const RecordsetPtr& Rs1) {
  if (Rpt->Filtro.isEmpty()) return;
  paso([&] {
    QString f = Rpt->Filtro;
    // "Cliente=@ID" splits into "Cliente" and "@ID", and the filter becomes "Cliente = " followed
    // by the literal of the text in column ID of Rs1. A filter whose second part does not begin
    // with "@" goes through unchanged.
    const QStringList partes = f.split(QLatin1Char('='));
    if (partes.size() >= 2 && partes[1].trimmed().startsWith(QLatin1Char('@'))) {
      const QString columna = partes[1].trimmed().mid(1);
      if (!Rs1) throw ErrorReporte(91, QStringLiteral("Variable de objeto o de bloque With no establecida"));
      // The caller's value is compared as text, whatever its type.
      f = partes[0] + QStringLiteral(" = ") + LiteralCriterio(Rs1->value(columna).toString());
    }
    rsDatos->setFilter(f);
  });
  if (rsDatos->recordCount() <= 0) {
    Mensaje(QStringLiteral("No hay registros para mostrar"));
    throw Fin{};
  }
}

// Records column i as the key Fields(i), counted from 0, with name and type as its value. The keys
// are gathered first and written in one call, so the definition is replaced once and not once per
// column.
void ZbtImpresora::EscribirColumnas(const QString& ruta) {
  QList<ClaveINI> claves;
  const auto& campos = rsDatos->fields();
  for (int i = 0; i < campos.size(); ++i)
    claves.append({QStringLiteral("OrigenDatos"), QStringLiteral("Fields(%1)").arg(i),
                   QStringLiteral("%1; %2").arg(campos[i].name).arg(campos[i].type)});
  if (!EscribirClavesINI(ruta, claves))
    throw ErrorReporte(75, QStringLiteral("Error de acceso a la ruta o el archivo: %1").arg(ruta));
}

// Tells the user the definition is missing, then writes a starter one at the same path, with
// general page settings and the columns of whichever recordsets were given.
void ZbtImpresora::DefinicionFaltante(const QString& ruta, const QString& ArchivoRpt, const RecordsetPtr& Rs1,
                                      const RecordsetPtr& rs2) {
  zbt::ui::dialogs().message({.title = QStringLiteral("Falta Archivo.INI"),
                              .text = QStringLiteral("No se encontro el Archivo de Reporte: \r<< ") + ruta +
                                      QStringLiteral(" >>"),
                              .icon = zbt::ui::Icon::Information});
  QList<ClaveINI> claves = {{QStringLiteral("General"), QStringLiteral("Titulo"), ArchivoRpt},
                            {QStringLiteral("General"), QStringLiteral("Papel"), QStringLiteral("1")},
                            {QStringLiteral("General"), QStringLiteral("Orientacion"), QStringLiteral("Vertical")},
                            {QStringLiteral("General"), QStringLiteral("Numeracion"), QStringLiteral("Verdadero")},
                            {QStringLiteral("General"), QStringLiteral("Izq"), QStringLiteral("10")},
                            {QStringLiteral("General"), QStringLiteral("Der"), QStringLiteral("10")},
                            {QStringLiteral("General"), QStringLiteral("Sup"), QStringLiteral("30")},
                            {QStringLiteral("General"), QStringLiteral("Inf"), QStringLiteral("30")}};
  // Rs1 fills Seccion1 and OrigenDatos1, rs2 the same with 2; a null recordset adds nothing. Campo
  // keys count from 1 while the position inside the value counts from 0: a third column "Total"
  // gives Campo3 = "2; Total; 1;  30".
  const auto agregar = [&](const RecordsetPtr& rs, int n) {
    if (!rs) return;
    const auto& campos = rs->fields();
    for (int i = 0; i < campos.size(); ++i) {
      claves.append({QStringLiteral("Seccion%1").arg(n), QStringLiteral("Campo%1").arg(i + 1),
                     QStringLiteral("%1; %2; 1;  30").arg(i).arg(campos[i].name)});
      claves.append({QStringLiteral("OrigenDatos%1").arg(n), QStringLiteral("Fields(%1)").arg(i),
                     QStringLiteral("%1; %2").arg(campos[i].name).arg(campos[i].type)});
    }
  };
  agregar(Rs1, 1);
  agregar(rs2, 2);
  paso([&] {
    if (!EscribirClavesINI(ruta, claves))
      throw ErrorReporte(75, QStringLiteral("Error de acceso a la ruta o el archivo: %1").arg(ruta));
  });
}
