/*
 * Loads a script file, cleans and extends its text, then either lists the statements in a grid or
 * hands the whole text to the data environment to execute. The grid decides the path: with one,
 * nothing reaches the database. The success flag starts false and is set here for an empty script
 * or a preview; otherwise ExecuteScript receives it to report the outcome.
 */
#include "ZerbatSQL/data/EjecutarScript.h"

#include <QFileInfo>

#include "ZerbatSQL/data/GrillaScript.h"
#include "libs/ZbtAdoDB/GuionSQL.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtBasic/ZbtSistemaArchivos.h"
#include "platform/ui/ErrorStep.h"
#include "platform/vb/Strings.h"

namespace {

using zbt::vb::kCrLf;
constexpr long kErrorAccesoArchivo = 75;

QString Resumen(int ejecutadas) { return QStringLiteral("Sentencias Ejecutadas: %1").arg(ejecutadas) + kCrLf; }

// The text of an existing file; nullopt when the user gave up on a file that
// cannot be read (Abort), "" when it was ignored.
std::optional<QString> LeerScript(const QString& archivo) {
  // The read runs as a step so that a failure is put to the user; any result but Aborted returns
  // texto, which is still empty if no read succeeded.
  const auto& fs = zbt::basic::sistemaArchivos();
  QString texto;
  const zbt::ui::StepResult r = zbt::ui::runStep(
      [&]() -> std::optional<zbt::ui::StepError> {
        if (QFileInfo(zbt::basic::rutaExistente(archivo)).isReadable()) {
          texto = fs.LeerTextoCompleto(archivo);
          return std::nullopt;
        }
        return zbt::ui::StepError{kErrorAccesoArchivo, QStringLiteral("Error de acceso a la ruta o el archivo: ") + archivo, {}};
      },
      {false, {}, QStringLiteral("ZerbatScript")});
  if (r == zbt::ui::StepResult::Aborted) return std::nullopt;
  return texto;
}

void Previsualizar(GrillaScript& grilla, const QString& texto) {
  for (const zbt::ado::SentenciaGuion& s : zbt::ado::DividirGuion(texto)) AgregarTextoLog(grilla, s.texto);
}

// Leaves row 1 numbered but blank, so the first statement fills it instead of adding a row. Its
// height goes back to that of row 0 because AgregarTextoLog multiplies the current cell height,
// and a tall row from an earlier preview would grow again.
void PrepararGrilla(GrillaScript& g) {
  g.setRows(2);
  g.setTextMatrix(1, 0, QStringLiteral("1"));
  g.setTextMatrix(1, 1, QString());
  g.setRowHeight(1, g.RowHeight(0));
}

}  // namespace

QString EjecutarScript(zbt::ado::ZbtADO& ED, const QString& ArchivoScript, bool& FinalizadoOk, const QString& TablaTemporal, bool TodoOnada,
                       GrillaScript* Grilla, const QString& TextoAdicional) {
  FinalizadoOk = false;
  if (Grilla) PrepararGrilla(*Grilla);
  const bool existe = !ArchivoScript.isEmpty() && zbt::basic::sistemaArchivos().ExisteArchivo(ArchivoScript);
  const std::optional<QString> leido = existe ? LeerScript(ArchivoScript) : QString();
  // Giving up on the file returns an empty report with FinalizadoOk still false.
  if (!leido) return {};
  QString texto = *leido;
  // A byte-order mark read as 8-bit text.
  texto.remove(QStringLiteral("\u00EF\u00BB\u00BF"), Qt::CaseInsensitive);
  if (existe) texto += kCrLf + TextoAdicional;
  // Five characters or fewer after trimming count as no script, which is a success with zero
  // statements.
  if (texto.trimmed().size() <= 5) {
    FinalizadoOk = true;
    return Resumen(0);
  }
  if (Grilla) {
    const QString tabla = TablaTemporal.trimmed();
    Previsualizar(*Grilla, tabla.isEmpty() ? texto : zbt::ado::GuionATemporal(texto, tabla));
    FinalizadoOk = true;
    return Resumen(0);
  }
  const QString informe = ED.ExecuteScript({}, texto, FinalizadoOk, TodoOnada, {}, false, false, nullptr, TablaTemporal.trimmed());
  return informe;
}

void AgregarTextoLog(GrillaScript& Grilla, const QString& Texto) {
  const QString texto = Texto.trimmed();
  if (texto.isEmpty()) return;
  if (Grilla.Rows() < 2) {
    Grilla.setRow(1);
    Grilla.setCol(0);
    Grilla.setText(QStringLiteral("1"));
  } else if (!Grilla.TextMatrix(Grilla.Rows() - Grilla.FixedCols(), 1).isEmpty()) {
    // The row count before the addition is the new number: with a heading and one statement,
    // Rows() is 2 and the new row is numbered 2.
    Grilla.AddItem(QString::number(Grilla.Rows()));
  }
  const int fila = Grilla.Rows() - Grilla.FixedRows();
  Grilla.setCol(1);
  Grilla.setRow(fila);
  Grilla.setText(texto);
  // Two line breaks mean three lines, so the row becomes three cell heights tall.
  const int saltos = int(texto.count(kCrLf));
  if (saltos > 0) Grilla.setRowHeight(fila, Grilla.CellHeight() * (saltos + 1));
}
