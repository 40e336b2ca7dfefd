/*
 * Fills a copy of a balance template from the accounts, the stock summary and the exchange rates,
 * and returns the path to open. The export copies the template, opens the copy, has the sheets
 * filled and saves it; an old-format template goes through a temporary folder first. The sheet
 * writers take records and a sheet and know nothing of files. A missing accounts sheet is thrown
 * to the caller, a missing balance sheet ends the filling unsaved, and a missing or unreadable
 * rates part still lets the rest be saved.
 */
#include "ZerbatSQL/accounting/LibroBalance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/data/Libros.h"
#include "ZerbatSQL/general/ChequeosProducto.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Currency.h"

using zbt::recordset::RecordsetPtr;
using zbt::vb::Currency;
using zbt::workbook::Sheet;

namespace {

const QString kDebito = QStringLiteral("DEBITO");
const QString kInventario = QStringLiteral("143505");

bool TieneCampo(const RecordsetPtr& rs, const char* campo) { return rs->fieldIndex(QString::fromLatin1(campo)) >= 0; }

// Works on the current record of rs. When the records lack the field, the chart is queried for
// this account, with debit as the answer for a code it does not have. Any result other than
// "DEBITO" is later treated as credit.
QString Naturaleza(zbt::ado::ZbtADO& ed, const RecordsetPtr& rs, const QString& codigo) {
  if (TieneCampo(rs, "NaturalezaCta")) return rs->value(u"NaturalezaCta").toString().toUpper();
  return ed.ObtenerDato(QStringLiteral("puc"), QStringLiteral("Codigo"), codigo, QStringLiteral("NaturalezaCta"),
                        QStringLiteral("'"), kDebito)
      .toString();
}

// 1 is the local currency; a sub-account in another one is above 1.
int Moneda(zbt::ado::ZbtADO& ed, const RecordsetPtr& rs, const QString& codigo) {
  if (TieneCampo(rs, "Moneda")) {
    const QVariant m = rs->value(u"Moneda");
    // A Null currency counts as local.
    return m.isNull() || !m.isValid() ? 1 : m.toInt();
  }
  // The sub-account is the first six characters of the code: "14350501" looks up "143505". One not
  // found counts as local.
  return ed.ObtenerDato(QStringLiteral("subcuentas"), QStringLiteral("IdSubCuenta"), codigo.left(6), QStringLiteral("Moneda"),
                        QStringLiteral("'"), 1)
      .toInt();
}

// The order of the tests matters: a currency above 1 goes to the ledger even for the inventory
// account, and the loaded balance is used when neither case applies.
Currency Saldo(zbt::ado::ZbtADO& ed, Sesion& s, const RecordsetPtr& rs, const QString& codigo, const QString& naturaleza,
             int moneda) {
  if (moneda > 1) {
    // Takes the nature SaldoCuenta gives back; the caller has already settled it, so it is
    // dropped.
    QString n;
    return SaldoCuenta(ed, codigo, n, &s);
  }
  if (codigo == kInventario) return ValorInventario(ed, &s);
  // Positions count from 0, so 6 is the seventh column (debit) and 7 the eighth (credit).
  return zbt::vb::CCur(rs->value(naturaleza == kDebito ? 6 : 7));
}

// A value of the database written as the cell's number: the digits it is
// stored with, never through single precision.
QVariant Numero(const QVariant& v) {
  // Null or unreadable text gives 0, so the cell always receives a number.
  bool ok = false;
  const double d = v.toString().toDouble(&ok);
  return ok ? QVariant(d) : QVariant(0.0);
}

}  // namespace

// Moves the cursor of cuentas to its end, so a caller that shows these records should pass a
// clone.
void EscribirSaldosCuentas(zbt::ado::ZbtADO& ed, Sesion& s, const RecordsetPtr& cuentas, Sheet& hoja) {
  if (!cuentas || cuentas->recordCount() == 0) return;
  int fila = 3;
  for (cuentas->moveFirst(); !cuentas->eof(); cuentas->moveNext(), ++fila) {
    const QString codigo = cuentas->value(u"Codigo").toString();
    const QString naturaleza = Naturaleza(ed, cuentas, codigo);
    hoja.setValue(fila, 1, cuentas->value(0));
    hoja.setValue(fila, 2, cuentas->value(1));
    // Two codes are in play: the first column gives the balance and the slices below, the field
    // Codigo gives nature and currency.
    const QString primera = cuentas->value(0).toString();
    const Currency saldo = Saldo(ed, s, cuentas, primera, naturaleza, Moneda(ed, cuentas, codigo));
    const QVariant cero = QVariant::fromValue(Currency());
    // The opposite side gets a zero rather than being left alone, so a figure held by the template
    // there does not survive.
    hoja.setValue(fila, 3, naturaleza == kDebito ? QVariant::fromValue(saldo) : cero);
    hoja.setValue(fila, 4, naturaleza == kDebito ? cero : QVariant::fromValue(saldo));
    int columna = 5;
    // For "14350501" columns E to H get "1", "143505", "1435" and "14".
    for (int largo : {1, 6, 4, 2}) hoja.setValue(fila, columna++, primera.left(largo));
  }
}

int FilaMarcaInventario(const Sheet& hoja) {
  // The cell must hold the marker alone, since blanks are not trimmed. Rows count from 1, which
  // leaves 0 free to mean not found.
  for (int fila = 16; fila <= 51; ++fila)
    if (hoja.text(fila, 1).toUpper() == QLatin1String("<<INVENTARIO>>")) return fila;
  return 0;
}

void EscribirResumenInventario(const RecordsetPtr& vista, Sheet& hoja) {
  const int marca = FilaMarcaInventario(hoja);
  if (!vista || vista->recordCount() == 0 || marca == 0) return;
  QVariant tasa = 0.0;
  bool hallada = false;
  // The row right below the marker is left as it is: a marker in row 20 puts the first record in
  // row 22.
  int fila = marca + 2;
  for (vista->moveFirst(); !vista->eof(); vista->moveNext(), ++fila) {
    // B, C, D take the view's columns 1 to 3; G, H, I its columns 5 to 7.
    constexpr std::pair<int, int> kCeldas[] = {{2, 0}, {3, 1}, {4, 2}, {7, 4}, {8, 5}, {9, 6}};
    // The pairs are sheet column and field counted from 0. Field 3 has no pair, so columns E and F
    // stay untouched, and a view with fewer fields leaves the remaining cells as they were.
    for (const auto& [columna, campo] : kCeldas)
      if (campo < vista->fieldCount()) hoja.setValue(fila, columna, vista->value(campo));
    // The flag keeps the first imported row's rate even if later rows carry another.
    if (!hallada && vista->value(u"NomOrigen").toString().toUpper() == QLatin1String("IMPORTADO")) {
      hallada = true;
      tasa = Numero(vista->value(u"CambioVI"));
    }
  }
  // Written after the loop in any case, so a rate left in the template is replaced by 0 when no
  // row is imported.
  hoja.setValue(marca, 3, tasa);
}

bool EscribirTasas(zbt::ado::ZbtADO& ed, Sheet& hoja) {
  // Several accounts of puc can share a sub-account; the grouping brings them down to one row.
  const RecordsetPtr rs = ed.OpenRS(QStringLiteral(
      "SELECT s.IdSubCuenta AS Codigo, s.SubCuenta AS NombreCuenta, s.Naturaleza, s.TasaCambio FROM puc p "
      "JOIN subcuentas s ON p.SubCta = s.IdSubCuenta WHERE s.Moneda > 1 AND p.Visible <> 0 GROUP BY s.IdSubCuenta"));
  if (!rs) return false;
  const char* titulos[] = {"Codigo", "NombreCuenta", "Naturaleza", "TasaCambio"};
  for (int c = 0; c < 4; ++c) hoja.setValue(1, c + 1, QString::fromLatin1(titulos[c]));
  int fila = 2;
  // With no sub-accounts the cursor is not moved at all; the titles above are still written and
  // the result is true.
  if (rs->recordCount() > 0) rs->moveFirst();
  // The rate, c = 3, goes through Numero to be a numeric cell; the other three fields go as they
  // come.
  for (; rs->recordCount() > 0 && !rs->eof(); rs->moveNext(), ++fila)
    for (int c = 0; c < 4; ++c) hoja.setValue(fila, c + 1, c == 3 ? Numero(rs->value(c)) : rs->value(c));
  return true;
}

namespace {

// A database without the rate column gets it, with the rate of imports as
// the first value of its foreign-currency sub-accounts; an administrator's
// task, told on the status bar whichever way it goes.
void AjustarTasas(zbt::ado::ZbtADO& ed, const Sesion& s) {
  // Once the column exists nothing more is done, so rates corrected by users are not overwritten
  // by later exports.
  if (ed.ExisteCampo(QStringLiteral("subcuentas"), QStringLiteral("TasaCambio"))) return;
  // Leaving here, or after a failed ALTER, keeps the column missing; the query of EscribirTasas
  // then fails and its caller tells so.
  if (s.NivelUsuario < 5) {
    MensajeEstado(QStringLiteral("El sistema necesita AutoAjustarse, intente hacer este proceso con una cuenta del Grupo Administradores"));
    return;
  }
  // The default of 1 is what a sub-account keeps when the UPDATE below does not reach it.
  if (!ed.ExecuteSQL(QStringLiteral("ALTER TABLE subcuentas ADD COLUMN TasaCambio decimal(16,4) DEFAULT '1'"))) {
    MensajeEstado(QStringLiteral("Ocurrió un error mientras el Sitema intentaba AutoAjustarse"));
    return;
  }
  // A failed update does not undo the new column; it changes the end of the message from adjusting
  // the rates to setting them.
  const bool ok = ed.ExecuteSQL(QStringLiteral(
      "UPDATE subcuentas s JOIN puc p ON p.SubCta = s.IdSubCuenta SET s.TasaCambio = (SELECT CambioVI FROM origenes WHERE "
      "IdOrigen = 'IMP') WHERE s.Moneda > 1 AND p.Visible <> 0"));
  MensajeEstado(QStringLiteral("El ssitema se ha autoajustando correctamente\r\nPor favor ingrese al Módulo "
                               "CONTABILIDAD/CONFIGURACION/Tasas de Cambio... y ") +
                (ok ? QStringLiteral("haga los asjustes pertinentes ") : QStringLiteral("establezca las <<Tasas>> correctas ")));
}

void Avisar(const QString& texto) { zbt::ui::message(texto, zbt::ui::Buttons::Ok, zbt::ui::Icon::Information); }

// Null when the view does not open, which EscribirResumenInventario takes as nothing to write.
RecordsetPtr ResumenInventario(zbt::ado::ZbtADO& ed, Sesion& s) {
  ZbtVistas& vistas = VistasApp(s);
  ZbtVistaPtr vista = vistas.IdSql(ed, QStringLiteral("01InventarioRes"), QStringLiteral("VISTA"));
  if (!vista || !vistas.ABRIR(ed, vista)) return nullptr;
  return vista->Rs1;
}

// Fills the open copy; false when the template is outdated (nothing to save).
bool LlenarLibro(zbt::ado::ZbtADO& ed, Sesion& s, const RecordsetPtr& cuentas, zbt::workbook::Workbook& libro) {
  Sheet* hoja = nullptr;
  // Not caught in ExportarBalance, so this reaches its caller; the copy of the template has been
  // made by then.
  if (!ExisteHoja(&libro, QStringLiteral("SaldosCuentas"), hoja))
    throw std::runtime_error("No existe la hoja SaldosCuentas en la plantilla");
  // The clone keeps the window's own position while the rows are walked.
  EscribirSaldosCuentas(ed, s, cuentas ? cuentas->clone() : nullptr, *hoja);
  Sheet* balance = nullptr;
  // "CUADRE" is tried first, and "BALANCE" serves when it is absent. With neither, false keeps the
  // balances just written from being saved.
  if (!ExisteHoja(&libro, QStringLiteral("CUADRE"), balance) && !ExisteHoja(&libro, QStringLiteral("BALANCE"), balance)) {
    Avisar(QString::fromUtf8(kBalanceDesactualizado));
    return false;
  }
  EscribirResumenInventario(ResumenInventario(ed, s), *balance);
  Sheet* tasas = nullptr;
  if (!ExisteHoja(&libro, QStringLiteral("TASAS"), tasas)) {
    MensajeEstado(QString::fromUtf8(kBalanceDesactualizado));
    return true;
  }
  // Must run before EscribirTasas, whose query names the column this may add.
  AjustarTasas(ed, s);
  if (!EscribirTasas(ed, *tasas))
    Avisar(QStringLiteral("Ocurrio un error exportando Tasas de Cambio para cuentas en Moneda Extranjera"));
  return true;
}

bool Copiar(const QString& origen, const QString& destino) {
  // QFile::copy does not overwrite, so an existing target has to go first; if it cannot be
  // removed, the copy fails and false is returned.
  if (QFileInfo::exists(destino)) QFile::remove(destino);
  // The copy inherits the template's permissions, so the owner's write permission is added for a
  // read-only template.
  return QFile::copy(origen, destino) && QFile::setPermissions(destino, QFile::permissions(destino) | QFile::WriteOwner);
}

}  // namespace

QString ExportarBalance(zbt::ado::ZbtADO& ed, Sesion& s, const RecordsetPtr& cuentas, const QString& plantilla,
                        const QString& destino) {
  // An .xls is filled in a copy of its own, whose saved .xlsx becomes the target.
  const bool xls = zbt::workbook::Workbook::kindOf(plantilla) == zbt::workbook::FileKind::Xls;
  // The folder disappears with this variable, so an .xls result must be copied out before the
  // function returns.
  QTemporaryDir temporal;
  const QString copia = xls ? temporal.filePath(QFileInfo(plantilla).fileName()) : destino;
  if (!Copiar(plantilla, copia)) {
    Avisar(QStringLiteral("No se pudo copiar la plantilla en ") + QDir::toNativeSeparators(copia));
    return {};
  }
  QString error;
  const auto libro = zbt::workbook::Workbook::open(copia, &error);
  if (!libro) {
    Avisar(error);
    // An .xlsx copy already stands at the target, so its path is returned even unfilled; for an
    // .xls nothing has been put there yet. The failures below follow the same rule.
    return xls ? QString() : destino;
  }
  if (!LlenarLibro(ed, s, cuentas, *libro)) return xls ? QString() : destino;
  if (!CerrarLibro(libro.get())) {
    Avisar(QStringLiteral("No se pudo guardar el libro ") + QDir::toNativeSeparators(destino) + QStringLiteral(": ") +
           libro->lastError());
    return xls ? QString() : destino;
  }
  if (!xls) return destino;
  // The saved workbook has a path of its own, different from the .xls copy, and that one is
  // delivered.
  if (!Copiar(libro->savedPath(), destino)) {
    Avisar(QStringLiteral("No se pudo guardar el libro ") + QDir::toNativeSeparators(destino));
    return {};
  }
  Avisar(QStringLiteral("La plantilla es un libro de Excel 97-2003, que no se modifica: el balance se guardó como ") +
         QDir::toNativeSeparators(destino));
  return destino;
}
