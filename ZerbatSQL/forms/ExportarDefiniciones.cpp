// The forms editor's text exports: the shown definition, read from the
// tables formularios and campos, written as a definition text under the
// program folder's Forms (where the definition search finds it first for
// ROOT), and the listing of every form as Menu.txt. Both files are written
// in Windows-1252 with CR LF, as the definition reader expects, and opened
// with their program.
#include <QDir>
#include <QFile>

#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/forms/frmMaestroDetalles.h"
#include "ZerbatSQL/general/Ventanas.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtApp/FilaRecordset.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "libs/ZbtBasic/ZbtSistemaArchivos.h"
#include "platform/recordset/RowRange.h"
#include "platform/text/Windows1252.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/Strings.h"

using zbt::ado::ValorSQL;
using zbt::recordset::Recordset;
using zbt::recordset::RecordsetPtr;

namespace {

using zbt::vb::kCrLf;
const QString kErrorCampos = QStringLiteral("Hay un error en la Sentencia para Obtener configuracion de Campos");

QString Texto(const QVariant& v) { return v.isValid() && !v.isNull() ? v.toString() : QString(); }

// Cells and names left-aligned, padded to the width and cut to it.
QString Celda(const QString& t, int ancho) { return t.leftJustified(ancho, QLatin1Char(' '), true); }

// The key is padded to 25 characters but not cut, so a longer key keeps its full name and only
// shifts the equals sign.
QString LineaClave(const QString& clave, const QString& valor) {
  return clave.leftJustified(25, QLatin1Char(' ')) + QStringLiteral(" = ") + valor;
}

// A table of rows as the definition texts write them: each column as wide as
// its name or its longest value, whichever is wider.
struct TablaTexto {
  // The names and widths run in parallel, one entry per column, and each row holds its cells in
  // that same order.
  QStringList nombres;
  QList<QStringList> filas;
  QVector<int> anchos;

  // The whole recordset is read up front, because no line can be padded until the widest value of
  // each column is known. Widths start from the names, so a table without rows still has a usable
  // header.
  explicit TablaTexto(Recordset& rs) {
    for (const auto& f : rs.fields()) {
      nombres << f.name;
      anchos << int(f.name.size());
    }
    for (Recordset& fila : zbt::recordset::eachRow(rs)) {
      QStringList celdas;
      for (int i = 0; i < nombres.size(); ++i) {
        QString t = Texto(fila.value(i));
        // A row must stay on one line of the file, so line breaks inside the SQL column become
        // spaces. This is done before measuring, since it shortens the text: "a", CR LF, "b" goes
        // from 4 characters to 3.
        if (nombres[i].compare(QLatin1String("B_SQL"), Qt::CaseInsensitive) == 0) t.replace(kCrLf, QStringLiteral(" "));
        anchos[i] = std::max(anchos[i], int(t.size()));
        celdas << t;
      }
      filas << celdas;
    }
  }
  // With widths 6 and 4, the cells "Id" and "Tipo" give "Id" plus four spaces, the separator, then
  // "Tipo". The last column is padded too.
  QString Linea(const QStringList& celdas, const QString& sep) const {
    QStringList s;
    for (int i = 0; i < celdas.size(); ++i) s << Celda(celdas[i], anchos[i]);
    return s.join(sep);
  }
};

// Collects the text in memory and touches the disk only in Guardar, so an export stopped halfway
// can still save what it has so far.
class ArchivoTexto {
 public:
  void Linea(const QString& t = QString()) { texto_ += t + kCrLf; }
  bool Guardar(const QString& ruta) const {
    // The old file is removed before the new one is opened, so if opening fails no earlier export
    // remains at that path.
    QFile::remove(ruta);
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly) && f.write(zbt::text::toWindows1252(texto_)) >= 0;
  }

 private:
  QString texto_;
};

// The select of a view as the server keeps it; "" when it has none.
QString SelectDeVista(zbt::ado::ZbtADO& ed, const QString& vista, bool& leida) {
  long n = 0;
  const RecordsetPtr rs = ed.ExecuteRS(QStringLiteral("SHOW CREATE VIEW ") + zbt::ado::IdentificadorSQL(vista.toLower()), n);
  // The second column is required because it holds the CREATE VIEW statement. The flag reports
  // whether the server answered with one, separately from the select found in it.
  leida = rs && rs->recordCount() > 0 && rs->fieldCount() > 1;
  if (!leida) return {};
  const QString crear = Texto(rs->value(1));
  // Everything before the first SELECT is the CREATE clause, which is dropped; ExportarTXT puts
  // its own CREATE OR REPLACE in front.
  const qsizetype p = crear.indexOf(QLatin1String("SELECT"), 0, Qt::CaseInsensitive);
  return p >= 1 ? crear.mid(p, 5000) : QString();
}

// The field table of a definition: header, one line per row, keyed.
void EscribirCampos(ArchivoTexto& a, Recordset& rs, const QString& prefijo) {
  const TablaTexto t(rs);
  // Without rows nothing is written, not even the header line.
  if (t.filas.isEmpty()) return;
  a.Linea(QStringLiteral("DefCmp= ") + t.Linea(t.nombres, QStringLiteral(" ¬ ")));
  for (int r = 0; r < t.filas.size(); ++r) {
    // Field rows are keyed by their first column, IndexC; other tables are numbered from 0 in the
    // order read.
    const QString n = prefijo == QLatin1String("Cmp") ? t.filas[r].value(0) : QString::number(r);
    // The label takes five characters so the equals signs line up: "Cmp7" gets one space, "Cmp12"
    // none, and "ST0" two.
    a.Linea((prefijo + n + QStringLiteral("  ")).left(5) + QStringLiteral(" = ") + t.Linea(t.filas[r], QStringLiteral(" ¬ ")));
  }
}

// The user's menu row of a form: its module and whether it differs by company type.
bool FilaMenu(const zbt::app::cAplicacion* app, const QString& codigo, int& modulo, bool& distinguir) {
  // A missing application, or a form list of another type, leaves this null and counts as no menu
  // row.
  const auto* menu = app ? dynamic_cast<const zbt::app::MenuRecordset*>(app->FormsRS().get()) : nullptr;
  if (!menu || !menu->recordset()) return false;
  // The search walks a clone, so the current row of the session's menu does not move.
  const RecordsetPtr rs = menu->recordset()->clone();
  for (Recordset& fila : zbt::recordset::eachRow(*rs)) {
    // The first row with this code wins. Without a match the two outputs keep the values the
    // caller gave them.
    if (Texto(fila.value(QStringLiteral("CodForm"))) != codigo) continue;
    modulo = fila.value(QStringLiteral("Modulo")).toInt();
    distinguir = fila.value(QStringLiteral("DistinguirTE")).toInt() != 0;
    return true;
  }
  return false;
}

// The aliases matter: TablaTexto takes its column names from the result, so they are written as
// they stand in the DefCmp line. Posicion is a constant empty column that only holds its place
// there.
const QString kCamposPrincipal = QStringLiteral(
    "SELECT IndexC, NomCampo, Titulo, '' Posicion, AnchoTitulo AnchoTit, Ancho AnchoCmp, c.B_AnchoDescrip AnchoDes, Alto, "
    "Alineacion Alin, Estilo, Formato, c.ValorPredeterminado ValorPred, c.longitudMin LargoMin, MensajeBE, Formula, Tabla, "
    "Campo, Tipo, Origen, FormOrigen, c.FormaGenerar, B_TipoOrigen, B_SQL, c.B_IdCampoDep, c.B_IdCampoDev, B_AnchoColumnas, "
    "c.B_CantCampos , c.B_ForzarLista, c.AccionENTER FROM campos c WHERE idForm = %1 ORDER BY idForm, IndexC");
// The same list for a detail section, less the title width, description width and height columns.
const QString kCamposSecundario = QStringLiteral(
    "SELECT IndexC, NomCampo, Titulo, '' Posicion, Ancho AnchoCmp, Alineacion Alin, Estilo, Formato, "
    "c.ValorPredeterminado ValorPred, c.longitudMin LargoMin, MensajeBE, Formula, Tabla, Campo, Tipo, Origen, FormOrigen, "
    "c.FormaGenerar, B_TipoOrigen, B_SQL, c.B_IdCampoDep, c.B_IdCampoDev, B_AnchoColumnas, c.B_CantCampos , c.B_ForzarLista, "
    "c.AccionENTER FROM campos c WHERE idForm = %1 ORDER BY idForm, IndexC");

using zbt::vb::isFlagSet;

}  // namespace

// Builds the text section by section in a fixed order: GENERAL, SECCION1, SECCION2 when there is a
// detail, SUBTOTALES and SCRIPT. The view statements are gathered in guion along the way and
// written last. If a field query or the detail query fails, the text so far is saved and the
// method returns without opening it; a failed subtotal query only leaves its section without rows.
void frmMaestroDetalles::ExportarTXT() {
  const RecordsetPtr rs = Botones->ConjuntoDatos();
  if (!rs || rs->recordCount() <= 0 || rs->bof() || rs->eof()) return;
  // The code comes from the first field control, not from the recordset, and names both the file
  // and the rows to read from campos.
  const QString codigo = campo(0).Texto().toString().trimmed();
  int modulo = 0;
  bool distinguir = false;
  QString carpeta = QDir(zbt::basic::sistemaArchivos().RutaApp()).filePath(QStringLiteral("Forms"));
  QString sufijo;
  // A form of module 3 goes to Forms/03, and with company type 2 told apart its file name ends in
  // "-2". A form with no menu row goes straight into Forms, without a suffix.
  if (FilaMenu(contexto_.aplicacion.get(), codigo, modulo, distinguir)) {
    carpeta = QDir(carpeta).filePath(QString::number(modulo).rightJustified(2, QLatin1Char('0')));
    if (distinguir) sufijo = QLatin1Char('-') + QString::number(contexto_.sesion->CodTipoEmpresa);
  }
  if (!QDir(carpeta).exists()) {
    // mkpath creates the missing parents too, so Forms and the module folder are made in one call.
    if (!QDir().mkpath(carpeta)) {
      zbt::ui::message(QStringLiteral("No se pudo Crear el Directorio Forms.") + kCrLf + QStringLiteral("Puede Crearlo manualmente e intentar de nuevo"));
      return;
    }
    zbt::ui::message(QStringLiteral("Se ha creado la siguiente Ruta: ") + kCrLf + QDir::toNativeSeparators(carpeta));
  }
  zbt::ado::ZbtADO& ed = *ed_;
  const QString objeto = Texto(rs->value(QStringLiteral("ObjetoSQL")));
  bool leida = false;
  const QString select = SelectDeVista(ed, objeto, leida);
  // Not fatal: the export goes on with an empty SQL key and no statement for this view in the
  // script.
  if (!leida)
    zbt::ui::message(QStringLiteral("No se pudo Obtener informacion de creacion de la Vista [") + objeto + QStringLiteral("]") + kCrLf +
                     QStringLiteral("Si decide Basar este formulario en una Sentencia SQL, debe Especificarla en la Variable SQL"));
  QString guion = select.isEmpty() ? QString() : QStringLiteral("CREATE OR REPLACE VIEW ") + objeto + QStringLiteral(" AS ") + select;

  ArchivoTexto a;
  // Reads by column name from the toolbar's current row, so nothing may move that recordset until
  // the last section is written.
  const auto valor = [&](const char* c) { return rs->value(QString::fromLatin1(c)); };
  a.Linea(QStringLiteral("[GENERAL]"));
  a.Linea(LineaClave(QStringLiteral("IdForm"), Texto(valor("IdForm"))));
  a.Linea(LineaClave(QStringLiteral("Version"), QStringLiteral("1.0")));
  a.Linea(LineaClave(QStringLiteral("FormPrg"), Texto(valor("FormPRG"))));
  // The section count follows the same flag that later decides whether a detail section is looked
  // for.
  a.Linea(LineaClave(QStringLiteral("NumeroSecciones"), isFlagSet(valor("TieneDetalles")) ? QStringLiteral("2") : QStringLiteral("1")));
  if (!valor("IdComplemento").isNull() && valor("IdComplemento").isValid())
    a.Linea(LineaClave(QStringLiteral("IdComplemento"), Texto(valor("IdComplemento"))));
  // These two keys are written even when empty, with "0" as their value, whereas IdComplemento is
  // left out when null.
  for (const char* c : {"Filtro", "ContextoAyuda"}) {
    const QString t = Texto(valor(c));
    a.Linea(LineaClave(QString::fromLatin1(c), t.isEmpty() ? QStringLiteral("0") : t));
  }
  a.Linea(QStringLiteral("[FINSECCION]"));
  a.Linea();
  // Columns kept out of SECCION1. Some have their own line in GENERAL, QUERYST goes under
  // SUBTOTALES, and the three SEPUEDE columns are not exported. The list is in upper case because
  // names are converted before they are compared.
  static const QStringList fuera{QStringLiteral("IDFORM"),         QStringLiteral("FORMPRG"),          QStringLiteral("QUERYST"),
                                 QStringLiteral("CONTEXTOAYUDA"),  QStringLiteral("FILTRO"),           QStringLiteral("SEPUEDEAGREGAR"),
                                 QStringLiteral("SEPUEDEMODIFICAR"), QStringLiteral("SEPUEDEELIMINAR"), QStringLiteral("IDCOMPLEMENTO")};
  a.Linea(QStringLiteral("[SECCION1]"));
  for (int i = 0; i < rs->fieldCount(); ++i) {
    const QString nombre = rs->fields().at(i).name;
    if (!fuera.contains(nombre.toUpper())) a.Linea(LineaClave(nombre, Texto(rs->value(i))));
  }
  a.Linea(LineaClave(QStringLiteral("SQL"), select));
  a.Linea();
  const RecordsetPtr campos = ed.OpenRS(kCamposPrincipal.arg(ValorSQL(codigo)));
  if (!campos) {
    zbt::ui::message(kErrorCampos);
    a.Guardar(QDir(carpeta).filePath(codigo + sufijo + QStringLiteral(".txt")));
    return;
  }
  EscribirCampos(a, *campos, QStringLiteral("Cmp"));
  a.Linea(QStringLiteral("[FINSECCION]"));

  const QString nomDet = Texto(valor("NomDet"));
  const bool detalles = isFlagSet(valor("TieneDetalles"));
  // Form whose fields supply the subtotals: this one when it has no detail, otherwise the detail
  // form found below.
  QString codigoST = detalles ? QString() : codigo;
  if (detalles && !nomDet.isEmpty()) {
    // The detail is found by its source object. Column order matters, as the code and the object
    // are read by position, and the columns after the first are written under their own names.
    const RecordsetPtr sec = ed.OpenRS(QStringLiteral("SELECT IdForm, ObjetoSQL, Tipo_Obj_Sql, Titulo, Tabla, Llave, Llave1, Llave2 ") + kCrLf +
                                       QStringLiteral("FROM formularios WHERE ObjetoSQL = ") + ValorSQL(nomDet));
    if (!sec) {
      zbt::ui::message(QStringLiteral("Ocurrio un error obteniendo informacion del SubFormularios"));
      a.Guardar(QDir(carpeta).filePath(codigo + sufijo + QStringLiteral(".txt")));
      return;
    }
    const bool hay = sec->recordCount() > 0;
    codigoST = hay ? Texto(sec->value(0)) : QString();
    const QString objetoSec = hay ? Texto(sec->value(1)) : QString();
    bool leidaSec = false;
    const QString selectSec = SelectDeVista(ed, objetoSec, leidaSec);
    // The second statement carries its own line break and "Linea2" label, because SCRIPT writes
    // guion as a single value behind "Linea1".
    if (!leidaSec)
      zbt::ui::message(QStringLiteral("No se pudo Obtener informacion de creacion de la Vista [") + objetoSec + QStringLiteral("]") + kCrLf +
                       QStringLiteral("Si decide Basar La Seccion Secundaria en una Sentencia SQL, debe Especificarla en la Variable SQL"));
    else if (!selectSec.isEmpty())
      guion += kCrLf + QStringLiteral("Linea2  = CREATE OR REPLACE VIEW ") + objetoSec + QStringLiteral(" AS ") + selectSec;
    a.Linea();
    a.Linea(QStringLiteral("[SECCION2]"));
    // Starts at 1 to leave out IdForm, which serves only to find the detail's fields. With no row
    // found, the loop writes nothing.
    for (int i = 1; hay && i < sec->fieldCount(); ++i) a.Linea(LineaClave(sec->fields().at(i).name, Texto(sec->value(i))));
    a.Linea(LineaClave(QStringLiteral("SQL"), selectSec));
    a.Linea();
    const RecordsetPtr camposSec = ed.OpenRS(kCamposSecundario.arg(ValorSQL(codigoST)));
    if (!camposSec) {
      zbt::ui::message(kErrorCampos);
      a.Guardar(QDir(carpeta).filePath(codigo + sufijo + QStringLiteral(".txt")));
      return;
    }
    EscribirCampos(a, *camposSec, QStringLiteral("Cmp"));
    a.Linea(QStringLiteral("[FINSECCION]"));
  }

  a.Linea();
  a.Linea();
  a.Linea(QStringLiteral("[SUBTOTALES]"));
  // Only fields with a subtotal label are taken, ordered by their subtotal index and then by their
  // field index.
  const RecordsetPtr st =
      ed.OpenRS(QStringLiteral("SELECT IdxST, IndexC, c.EtiquetaST, AnchoTitST, c.AnchoST, OperacionST, FormatoST FROM campos c WHERE "
                               "idForm = %1 AND NOT ISNULL(EtiquetaST) AND EtiquetaST != '' ORDER BY IdxST, IndexC")
                    .arg(ValorSQL(codigoST)));
  if (!st) {
    zbt::ui::message(kErrorCampos);
  } else if (st->recordCount() <= 0) {
    a.Linea(LineaClave(QStringLiteral("TieneST"), QStringLiteral("0")));
    a.Linea(LineaClave(QStringLiteral("QueryST"), QString()));
  } else {
    // The flag is written as -1 for true, the Basic convention, against 0 in the branch above.
    a.Linea(LineaClave(QStringLiteral("TieneST"), QStringLiteral("-1")));
    a.Linea(LineaClave(QStringLiteral("QueryST"), Texto(valor("QueryST"))));
    // The ST prefix makes the rows count from 0, so two fields with the same IdxST still get
    // different keys.
    EscribirCampos(a, *st, QStringLiteral("ST"));
  }
  a.Linea(QStringLiteral("[FINSECCION]"));
  a.Linea();
  a.Linea();
  a.Linea(QStringLiteral("[SCRIPT]"));
  // Padding to 7 gives "Linea1", two spaces and an equals sign, the same shape as the "Linea2"
  // label already inside guion.
  a.Linea(QStringLiteral("Linea1").leftJustified(7) + QStringLiteral(" = ") + guion);
  a.Linea();
  a.Linea(QStringLiteral("[FINSECCION]"));
  a.Linea();
  a.Linea();
  const QString ruta = QDir(carpeta).filePath(codigo + sufijo + QStringLiteral(".txt"));
  if (!a.Guardar(ruta)) {
    zbt::ui::message(QStringLiteral("No se pudo escribir el archivo ") + QDir::toNativeSeparators(ruta));
    return;
  }
  AbrirArchivo(ruta);
}

// Every form as one menu line: module, sub-module, title, kind, code and report name.
void frmMaestroDetalles::GenerarMenu() {
  // Module 3 and sub-module 2 give the code "3.2.X". The report name is the title without its
  // spaces, so "Lista de Precios" becomes "ListadePrecios".
  const RecordsetPtr rs = ed_->OpenRS(
      QStringLiteral("SELECT CONVERT(CONCAT(Modulo, '.', IdxSubMod, '.X') USING utf8) Codigo, 3, Titulo, 'FRM' Tipo, IdForm, "
                     "REPLACE(Titulo, ' ', '') Reporte FROM formularios ORDER BY IdForm; "));
  const QString ruta = QDir(zbt::basic::sistemaArchivos().RutaApp()).filePath(QStringLiteral("Menu.txt"));
  ArchivoTexto a;
  a.Linea();
  a.Linea(QStringLiteral("Menu principal..."));
  // The heading alone is still saved when the query fails, replacing any earlier menu, and the
  // file is not opened.
  if (!rs) {
    a.Guardar(ruta);
    zbt::ui::message(kErrorCampos);
    return;
  }
  // Header and rows share the widths measured here, so the columns line up down the file.
  const TablaTexto t(*rs);
  a.Linea(t.Linea(t.nombres, QStringLiteral("; ")));
  for (const QStringList& fila : t.filas) a.Linea(t.Linea(fila, QStringLiteral("; ")));
  a.Linea();
  a.Linea();
  // The file is opened only after a successful write; otherwise the message names the path.
  if (!a.Guardar(ruta)) {
    zbt::ui::message(QStringLiteral("No se pudo escribir el archivo ") + QDir::toNativeSeparators(ruta));
    return;
  }
  AbrirArchivo(ruta);
}
