/*
 * Exports the sales lines of a period that earn points to a text file and points out customers
 * with an unusable code. The command gets the two dates through the permission prompt, and the
 * export runs the query, asks for the destination, turns rows into lines and writes them in one
 * go. The customers are checked after the writing, on the same records, and the result decides
 * whether the file is opened or the list is shown. Rows are walked on clones, so the two passes do
 * not disturb each other's position.
 */
#include "ZerbatSQL/accounting/ExportacionPuntos.h"

#include <QDir>

#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/general/Ventanas.h"
#include "ZerbatSQL/sesion/Autorizacion.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "libs/ZbtBasic/ZbtSistemaArchivos.h"
#include "platform/recordset/RowRange.h"
#include "platform/text/TextFile.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Decimal.h"
#include "platform/vb/Strings.h"

namespace ui = zbt::ui;
using zbt::vb::kCrLf;

namespace {

// The shortest code the points programme takes.
constexpr int kLargoCodigo = 8;

QString Fecha(const QDate& d) { return zbt::ado::LiteralFecha(d, {.separadorFecha = u'/'}); }

}  // namespace

// The upper limit is the day after FechaFinal, exclusive: a period ending on the 31st takes
// everything before midnight of the 1st, whatever the time of the sale. FechaText drops the dashes
// first, so its first eight characters are year, month and day without the time.
QString SqlVentasPuntos(const QDate& FechaInicial, const QDate& FechaFinal) {
  return QStringList{
      QStringLiteral("SELECT Codigo, CodTercero, CONCAT(Nombre, ' ', Apellido) NombreCliente, CodProducto, Cant, "),
      QStringLiteral("       LEFT(CAST(REPLACE(Fecha, '-', '') as char), 8) FechaText, NumeroDoc "),
      QStringLiteral("FROM ((documentossalida d JOIN terceros t ON d.CodTercero = t.IdTercero) "),
      QStringLiteral("JOIN itemssalidas i ON d.IdDocSal = i.DocRelacionado) "),
      QStringLiteral("JOIN productos p ON i.CodProducto = p.IdProd "),
      QStringLiteral("WHERE (TipoDocumento IN ('TV', 'OS')) AND (Not d.Excluir) AND (p.Puntos > 0) AND (Fecha >= ") +
          Fecha(FechaInicial) + QStringLiteral(") AND (Fecha < ") + Fecha(FechaFinal) +
          QStringLiteral(" + INTERVAL 1 DAY) ORDER BY i.Orden")}
      .join(kCrLf);
}

QString CampoCSV(const QVariant& valor) {
  if (!valor.isValid() || valor.isNull()) return {};
  QString texto;
  // Text is tested before numbers so that a code made of digits, such as "00012345", keeps its
  // leading zeros.
  if (valor.typeId() == QMetaType::QString) {
    texto = valor.toString();
  } else if (const auto numero = zbt::vb::exactDecimal(valor)) {
    texto = numero->toString();
  } else {
    texto = valor.toString();
  }
  static const QString kEspeciales = QStringLiteral(",\"\r\n");
  // One special character is enough to quote the whole field. The inner quotes are doubled before
  // the outer ones are added: Perez "Ana" becomes "Perez ""Ana""". The return ends the loop, so
  // changing texto under it does no harm.
  for (const QChar c : texto)
    if (kEspeciales.contains(c)) return QLatin1Char('"') + texto.replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
  return texto;
}

// The line end is left to the caller. An empty field still takes its place: A, Null, B gives
// "A,,B".
QString LineaCSV(const zbt::recordset::Recordset& fila) {
  QStringList campos;
  for (int i = 0; i < fila.fieldCount(); ++i) campos << CampoCSV(fila.value(i));
  return campos.join(QLatin1Char(','));
}

QStringList ClientesSinCodigo(const zbt::recordset::RecordsetPtr& rs) {
  QStringList lista;
  auto copia = rs->clone();
  for (zbt::recordset::Recordset& fila : zbt::recordset::eachRow(*copia)) {
    const QVariant codigo = fila.value(QStringLiteral("Codigo"));
    const QString texto = codigo.isNull() ? QString() : codigo.toString();
    // The length counts blanks too, and exactly 8 passes: "12345678" is skipped, "1234567" is
    // listed.
    if (!codigo.isNull() && texto.size() >= kLargoCodigo) continue;
    QString entrada = fila.value(QStringLiteral("NombreCliente")).toString();
    if (!texto.trimmed().isEmpty()) entrada += QStringLiteral(" <<  ") + texto + QStringLiteral(" >>");
    // Entries are compared as finished text, so a customer with twenty sales lines appears once.
    if (!lista.contains(entrada)) lista << entrada;
  }
  return lista;
}

void ExportarVentasPuntos(zbt::ado::ZbtADO& ed, const QDate& FechaInicial, const QDate& FechaFinal) {
  // Equal dates pass and export that single day.
  if (FechaInicial > FechaFinal) {
    ui::message(QStringLiteral("La << Fecha Inicial >> no puede ser mayor que la << Fecha Final >>"));
    return;
  }
  const auto rs = ed.OpenRS(SqlVentasPuntos(FechaInicial, FechaFinal), 1, 3, false, true);
  if (!rs) {
    ui::message(QStringLiteral("Ocurrio un error Abriendo el DataSet"));
    return;
  }
  // Tested before the dialog, so no destination is asked when there is nothing to write.
  if (rs->recordCount() == 0) return;
  const ui::FileResult destino = ui::dialogs().saveFile(
      {.title = QStringLiteral("Destino - Seleccione el archivo de destino"),
       .filter = QStringLiteral("Archivos de Datos (*.csv)|*.csv|Archivos de Excel (*.xls)|*.xls|Todos los archivos (*.*)|*.*"),
       .folder = {},
       .fileName = {}});
  if (destino.path.trimmed().isEmpty()) return;

  QString texto;
  auto filas = rs->clone();
  for (zbt::recordset::Recordset& fila : zbt::recordset::eachRow(*filas)) texto += LineaCSV(fila) + kCrLf;
  // The text is complete before the file is touched, so a failure while reading rows cannot leave
  // a partial file.
  if (!zbt::text::writeTextFile(destino.path, texto, zbt::text::Encoding::Windows1252)) {
    ui::message(QStringLiteral("No se pudo escribir el archivo << ") + QDir::toNativeSeparators(destino.path) +
          QStringLiteral(" >>: revise que la carpeta exista y que se pueda escribir en ella"));
    return;
  }
  // The file is already written here. Faulty codes do not remove it; the list is shown instead of
  // opening it.
  const QStringList errados = ClientesSinCodigo(rs);
  if (!errados.isEmpty()) {
    ui::message(QStringLiteral("Los Siguientes Clientes no tienen Codigo o esta errado") + kCrLf + kCrLf + errados.join(kCrLf));
    return;
  }
  AbrirArchivo(destino.path);
}

void ExportarPuntos(Sesion& sesion) {
  // These names are both the prompts and the keys that Item looks up below, so they are kept in
  // one place.
  const QString inicial = QStringLiteral("Fecha Inicial");
  const QString final = QStringLiteral("Fecha Final");
  zbt::basic::ZbtParametros periodo;
  for (const QString& nombre : {inicial, final})
    periodo.Add(nombre, QStringLiteral("FECHA"), QStringLiteral("Medium Date"), sesion.FechaPrograma);
  // The prompt works on periodo through the pointer, so the dates are read from it after the
  // permission is granted.
  if (!AutorizarProcedimiento(sesion, QStringLiteral("01_100"), 5, {}, {}, QStringLiteral("Exportar datos"),
                              QStringLiteral("BD"), &periodo))
    return;
  ExportarVentasPuntos(sesion.ED(), periodo.Item(inicial).Valor().toDate(), periodo.Item(final).Valor().toDate());
}
