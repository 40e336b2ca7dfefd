#pragma once
// "Importar FV", one invoice sheet: the sheet checked against the chosen
// container and the brand of its summary row, its item lines matched by
// product reference with the brand's goods still available in the container,
// and the sales document FV written with the number and date the user typed
// into the summary.
//
// Every line is read and matched before anything is written (a reference
// not found is told and left out, a quantity that is no number refuses the
// sheet); then the header and every item go under one guard: a failure
// leaves no header, no item and no drawn document id, and answers False with
// the server's reason in Msg, so the summary row is marked and a later run
// tries it again.
#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

#include "platform/vb/Decimal.h"

class Sesion;
struct EstadoFacturacion;
namespace zbt::ado {
class ZbtADO;
}
namespace zbt::basic {
class ZbtDividirSeccion;
}
namespace zbt::workbook {
class Sheet;
}

// The cell map of invoice sheets when no ConfigFV.ini lies beside the workbook.
QString MapaCeldasBasico();

// The sheet's identification "container-brand" split at the first "-": both
// parts trimmed, the brand at most 100 characters; without "-" the whole
// text is the container (trimmed only when asked) and the brand is empty.
std::pair<QString, QString> DividirIdHoja(const QString& id, bool recortarSinGuion = true);

// A quantity cell read exactly: numbers by their shortest decimal, texts by
// their rightmost decimal mark. None when the cell holds no number.
std::optional<zbt::vb::Decimal> CantidadCelda(const zbt::workbook::Sheet& hoja, int fila, int columna);

// What the summary row says of the sheet.
struct DatosHojaFV {
  QString marca;
  QString numero;
  QDate fecha;
};

// What ImportarFV needs of the window: the chosen container, and where the
// progress and the notices go.
struct EntornoHojaFV {
  zbt::ado::ZbtADO& ed;
  const Sesion& sesion;
  EstadoFacturacion& estado;
  std::function<void(const QString&)> avance;
};

// True when the sheet became a sales document; False with Msg for the
// summary (it may stay empty when the cause was told in a message box).
bool ImportarHojaFactura(const EntornoHojaFV& entorno, const zbt::workbook::Sheet& Hoja, const DatosHojaFV& datos, QString& Msg,
                         const zbt::basic::ZbtDividirSeccion* Cfg);
