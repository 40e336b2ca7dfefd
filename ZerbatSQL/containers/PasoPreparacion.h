#pragma once
// The parts of the preparation step, shared by its files: the workbook and
// the column map of "COSTEO", the lists the row pass collects for the review
// sheets, and the look-ups, asked of the database once per value in a run
// (the step only reads, so an answer cannot change under it).
#include <QHash>
#include <QString>
#include <QVariant>
#include <optional>

#include "ZerbatSQL/containers/ColumnasHoja.h"
#include "ZerbatSQL/containers/PreparacionLibro.h"
#include "platform/ui/ErrorStep.h"

namespace zbt::workbook {
class Sheet;
class Workbook;
}

struct ListasCosteo {
  ColumnasHoja SP, CT, UC, CLT, Productos;
};

struct PasoPreparacion {
  PasoPreparacion(zbt::ado::ZbtADO& e, const QString& s, const OpcionesPreparacion& o) : ed(e), salida(s), opciones(o) {}

  zbt::ado::ZbtADO& ed;
  QString salida;
  const OpcionesPreparacion& opciones;
  zbt::workbook::Workbook* libro = nullptr;
  zbt::workbook::Sheet* costeo = nullptr;
  ColumnasHoja columnas;
  ListasCosteo listas;
  QHash<QString, QVariant> consultas;

  void Estado(const QString& texto) const;
  // ObtenerDato, remembered per table, key and value; a failed look-up is
  // not remembered.
  QVariant Dato(const QString& tabla, const QString& llave, const QString& valor, const QString& campo,
                const QString& sep, const QVariant& defecto);
};

// The product of a costing row, found by its trimmed description, brand and
// reference.
QString ConsultaProductoCosteo(const QString& descripcion, const QString& marca, const QString& referencia);
// One costing row reconciled (nothing when the row ran or was left as the
// rule says; an error the user is asked about otherwise). consultaFallida is
// set when the product query failed: the rows stop there.
std::optional<zbt::ui::StepError> ConciliarFila(PasoPreparacion& paso, int fila, bool& consultaFallida);
// The four review sheets from the lists the rows collected.
void EscribirHojasRevision(PasoPreparacion& paso);
