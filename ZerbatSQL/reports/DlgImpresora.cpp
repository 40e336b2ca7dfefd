/*
 * Lets the user choose a printer, a report format and an output, and hands the choice back to the
 * caller. DialogoImpresion sets the base name and destination, calls Cargar, runs the dialog and
 * copies the results out. Cargar fills the printers and, through CargarTitulos, a list of formats
 * merged from definition files and table rows; variantes_ and the rows of CmbFormato run in
 * parallel, and Seleccionada links them. Aceptar fills the result fields, and an empty
 * NomImpresora afterwards means that the user cancelled. The choices are remembered in the user
 * settings by base name and format title.
 */
#include "ZerbatSQL/reports/DlgImpresora.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStyle>
#include <algorithm>

#include "ZbtReportes/modelo/ErrorReporte.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/controls/ZbtButton.h"
#include "ZerbatSQL/reports/DefinicionReporte.h"
#include "ZerbatSQL/reports/PaginaImpresora.h"
#include "ZerbatSQL/shell/DefinicionFormularios.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtBasic/ZbtSistemaArchivos.h"
#include "platform/printing/PrinterCatalog.h"
#include "platform/settings/IniFile.h"
#include "platform/settings/UserSettings.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/IconosEstandar.h"
#include "platform/ui/Twips.h"
#include "platform/vb/Numbers.h"

namespace ui = zbt::ui;
using zbt::settings::GetSetting;
using zbt::settings::SaveSetting;

namespace {
// These folder names also tell where a variant came from: TMP marks a table row, whose definition
// Aceptar has to export to a file before it can be read.
const QString kReportes = QStringLiteral("REPORTES");
const QString kTmp = QStringLiteral("TMP");

QString RutaApp() { return zbt::basic::sistemaArchivos().RutaApp(); }

using zbt::vb::isFlagSet;

// A null icon leaves the button with its caption alone. The parent owns the button, so nobody
// deletes it by hand.
ZbtButton* Boton(QWidget* padre, const QString& texto, const QIcon& icono, QRect lugar) {
  auto* b = new ZbtButton(padre);
  b->setCaption(texto);
  if (!icono.isNull()) b->setPictureNormal(icono.pixmap(24, 24));
  b->setGeometry(lugar);
  return b;
}
}  // namespace

DlgImpresora::DlgImpresora(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Opciones de Impresora"));
  // CustomizeWindowHint drops the default title bar buttons, leaving the title alone.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(zbt::ui::twipsSize(10245, 5970));
  using zbt::ui::twipsRect;
  auto* etiqueta = new QLabel(QStringLiteral("Imprimir en:"), this);
  etiqueta->setObjectName(QStringLiteral("Label1"));
  // The caption gets the height of a line of text, the list below it what
  // is left of its place.
  etiqueta->setGeometry(twipsRect(120, 0, 2000, 255));
  ListPrinters = new QListWidget(this);
  ListPrinters->setObjectName(QStringLiteral("ListPrinters"));
  ListPrinters->setGeometry(twipsRect(120, 255, 5415, 4410));
  // The index in cmdAceptar is the argument Aceptar gets: 0 preview, 1 print, 2 PDF, 3 Excel.
  // Moving a button to another index changes what it does.
  cmdAceptar[0] = Boton(this, QStringLiteral("Vista Preliminar"),
                        ui::iconoTema(this, QStringLiteral("document-print-preview"), QStyle::SP_FileDialogContentsView),
                        twipsRect(5640, 120, 2295, 615));
  cmdAceptar[1] = Boton(this, QStringLiteral("Imprimir"), ui::iconoTema(this, QStringLiteral("document-print"), QStyle::SP_DialogSaveButton),
                        twipsRect(5640, 840, 2295, 615));
  cmdPredeterminar = Boton(this, QStringLiteral("Predeterminar"), {}, twipsRect(8160, 120, 1815, 615));
  CmdCancelar = Boton(this, QStringLiteral("Cancelar"), {}, twipsRect(8160, 840, 1830, 615));
  cmdAceptar[3] = Boton(this, {}, ui::iconoEstandar(this, QStyle::SP_FileDialogDetailedView), twipsRect(8160, 1560, 855, 495));
  cmdAceptar[2] = Boton(this, {}, ui::iconoEstandar(this, QStyle::SP_FileIcon), twipsRect(9240, 1560, 735, 525));
  cmdAceptar[2]->setToolTip(QStringLiteral("PDF"));
  cmdAceptar[3]->setToolTip(QStringLiteral("Excel"));
  ChkEnumItems = new QCheckBox(QStringLiteral("Enumerar items"), this);
  ChkEnumItems->setGeometry(twipsRect(5760, 1680, 1935, 375));
  auto* formatos = new QLabel(QStringLiteral("Formatos:"), this);
  formatos->setObjectName(QStringLiteral("Label3"));
  formatos->setGeometry(twipsRect(5640, 2220, 975, 255));
  CmbFormato = new QListWidget(this);
  CmbFormato->setObjectName(QStringLiteral("CmbFormato"));
  CmbFormato->setGeometry(twipsRect(5640, 2520, 4455, 2205));
  txtStatus = new QPlainTextEdit(this);
  txtStatus->setReadOnly(true);
  txtStatus->setGeometry(twipsRect(60, 4800, 10155, 1125));
  txtStatus->setStyleSheet(QStringLiteral("background-color: #FFFFE1;"));
  // Mouse events of a scrolling text widget arrive at its viewport, so a filter on txtStatus
  // itself would miss the double click.
  txtStatus->viewport()->installEventFilter(this);
  // Hidden, but still the source of NumCopias: Aceptar finds it by its object name and uses the
  // result without a null check, so the name has to match in both places.
  auto* copias = new QLineEdit(QStringLiteral("1"), this);
  copias->setObjectName(QStringLiteral("TxtNumCopias"));
  copias->setAlignment(Qt::AlignRight);
  copias->setGeometry(twipsRect(1800, 3960, 495, 285));
  copias->hide();

  for (int i = 0; i < 4; ++i) connect(cmdAceptar[i], &ZbtButton::Click, this, [this, i] { Aceptar(i); });
  connect(cmdPredeterminar, &ZbtButton::Click, this, &DlgImpresora::Predeterminar);
  connect(CmdCancelar, &ZbtButton::Click, this, &DlgImpresora::reject);
  // Also fires when code changes the row, which is how Cargar and CargarTitulos bring the path and
  // the check box up to date.
  connect(CmbFormato, &QListWidget::currentRowChanged, this, &DlgImpresora::SeleccionarFormato);
  connect(ChkEnumItems, &QCheckBox::toggled, this, &DlgImpresora::ClickEnumerar);
}

// A double click on the status text opens the definition. Returning true keeps the event from the
// text box, which would otherwise select a word.
bool DlgImpresora::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == txtStatus->viewport() && evento->type() == QEvent::MouseButtonDblClick) {
    AbrirDefinicion();
    return true;
  }
  return QDialog::eventFilter(objeto, evento);
}

// "Cancelar", Escape and closing the window alike: no printer chosen.
void DlgImpresora::reject() {
  // DialogoImpresion reads an empty name as a cancel. Aceptar may have set the name and then
  // failed before closing, so it has to be cleared here.
  NomImpresora.clear();
  QDialog::reject();
}

// The program version is part of the settings root, so choices saved under one version are not
// found by another.
QString DlgImpresora::AppName() const { return QStringLiteral("ZerbatSQL") + Programa().VersionPrograma; }

// Null when no row is current, and also when the list shows just "No Existe Informe": that row has
// no entry in variantes_.
const DlgImpresora::Variante* DlgImpresora::Seleccionada() const {
  const int fila = CmbFormato->currentRow();
  return fila >= 0 && fila < variantes_.size() ? &variantes_[fila] : nullptr;
}

// toggled fires for changes made by code too. The flag makes ClickEnumerar ignore them, so showing
// a stored value does not save it again under the current title.
void DlgImpresora::PonerEnumerar(bool valor) {
  poniendoCasilla_ = true;
  ChkEnumItems->setChecked(valor);
  poniendoCasilla_ = false;
}

void DlgImpresora::Cargar() {
  // Fills the dialog once; a second call does nothing. NombreBase, NombreIV and Destino therefore
  // have to be set before the first call.
  if (cargado_) return;
  cargado_ = true;
  // Runs before the stored choices are applied, since the saved format can be selected just in a
  // list already filled.
  CargarTitulos();
  if (Destino == 1) {
    cmdAceptar[1]->show();
  } else {
    cmdAceptar[1]->hide();
  }
  NomImpresora.clear();
  ListPrinters->clear();
  impresoraActual_ = NombreImpresoraActual();
  // -1 means that no installed printer bears the name NombreIV. The PDF button stays disabled
  // until the loop finds one, and Aceptar checks the index again.
  IdxIV = -1;
  cmdAceptar[2]->setEnabledButton(false);
  const QStringList nombres = zbt::printing::printers().names();
  for (int i = 0; i < nombres.size(); ++i) {
    ListPrinters->addItem(nombres[i]);
    if (nombres[i].compare(NombreIV, Qt::CaseInsensitive) == 0) {
      IdxIV = static_cast<qint16>(i);
      txtStatus->setPlainText(QStringLiteral("La impresora Virtual esta lista..."));
      cmdAceptar[2]->setEnabledButton(true);
    }
  }
  if (IdxIV == -1)
    txtStatus->setPlainText(QStringLiteral("No se ha Intalado una Impresora Virtual - La Vista Preliminar no esta diponible..."));
  // Returns before the stored choices are read; the formats are already listed, and Aceptar
  // refuses to go on while the printer list is empty.
  if (nombres.isEmpty()) {
    ui::dialogs().message({.title = QStringLiteral("Error de impresión"), .text = QStringLiteral("No hay impresoras instaladas"),
                           .icon = ui::Icon::Information});
    return;
  }
  // Selects the first row with that text in any case; when none matches, the current row stays as
  // it is.
  const auto seleccionar = [](QListWidget* lista, const QString& texto) {
    for (int i = 0; i < lista->count(); ++i)
      if (lista->item(i)->text().compare(texto, Qt::CaseInsensitive) == 0) return lista->setCurrentRow(i);
  };
  const QString impresora = GetSetting(AppName(), NombreBase, QStringLiteral("NombreImpresora"));
  if (!impresora.isEmpty()) seleccionar(ListPrinters, impresora);
  const QString formato = GetSetting(AppName(), NombreBase, QStringLiteral("NombreFormato"));
  // The flag is stored per format, under a key such as "Factura-Estandar". Selecting a different
  // row below fires SeleccionarFormato, which reads it again for that row's title.
  vEnumerarItems = isFlagSet(GetSetting(AppName(), NombreBase + QLatin1Char('-') + formato, QStringLiteral("EnumerarItems")));
  PonerEnumerar(vEnumerarItems);
  if (!formato.isEmpty()) seleccionar(CmbFormato, formato);
  // The current printer is a fallback for when no printer was saved for this base name.
  if (impresora.isEmpty()) seleccionar(ListPrinters, impresoraActual_);
}

void DlgImpresora::CargarTitulos() {
  // Signals are held back while the list and variantes_ are rebuilt, so SeleccionarFormato does
  // not run on a half-filled pair.
  CmbFormato->blockSignals(true);
  CmbFormato->clear();
  variantes_.clear();
  // Definition files of the report folder whose names begin with the base name.
  const QDir reportes(QDir(RutaApp()).filePath(CarpetaReal(RutaApp(), QStringLiteral("Reportes"))));
  for (const QString& archivo : reportes.entryList(QDir::Files)) {
    if (!archivo.endsWith(QLatin1String(".ini"), Qt::CaseInsensitive)) continue;
    if (!archivo.startsWith(NombreBase, Qt::CaseInsensitive)) continue;
    const QString id = archivo.left(archivo.size() - 4);
    // With the base name "Factura", "Factura.ini" leaves an empty suffix and gets number 0,
    // "Factura2.ini" gets 2, and "FacturaDetalle.ini" is skipped because its suffix is no number.
    const QString sufijo = QString(id).remove(NombreBase, Qt::CaseInsensitive);
    bool numerico = sufijo.isEmpty();
    int numero = 0;
    if (!numerico) numero = sufijo.toInt(&numerico);
    if (!numerico) continue;
    // Numbers are kept to one byte, 0 to 255. "Factura300.ini" brings up the overflow message:
    // Abort stops reading files, and any other answer skips this one.
    if (numero < 0 || numero > 255) {
      const auto r = ui::dialogs().message({.title = {}, .text = QStringLiteral("Ocurrio el error 6: Desbordamiento"),
                                            .buttons = ui::Buttons::AbortRetryIgnore});
      if (r == ui::Answer::Abort) break;
      continue;
    }
    QString titulo = zbt::settings::LeerINI(reportes.filePath(archivo), QStringLiteral("General"), QStringLiteral("TituloMenu"));
    // Without a TituloMenu the title comes from the number: 0 gives "Estandar" and 2 gives
    // "Forma2".
    if (titulo.isEmpty()) titulo = numero == 0 ? QStringLiteral("Estandar") : QStringLiteral("Forma%1").arg(numero);
    variantes_.append({numero, id, NombreBase, titulo, kReportes});
  }
  // Rows of the report table with that base name; a file of the same name wins.
  zbt::ado::ZbtADO* ed = contexto_.ED;
  // rpts35 is the table used when the program names none. Idx is the ID in lower case with the
  // base name taken out, so "Factura3" under "Factura" yields "3".
  const QString tabla = Programa().NombreTablaReportes.isEmpty() ? QStringLiteral("rpts35") : Programa().NombreTablaReportes;
  const auto rs = ed ? ed->OpenRS(QStringLiteral("SELECT r.*, REPLACE(LCASE(ID), LCASE(NombreBase), '')Idx FROM ") +
                                      zbt::ado::NombreSQL(tabla) + QStringLiteral(" r WHERE NombreBase = ") +
                                      zbt::ado::ValorSQL(NombreBase) + QStringLiteral(" ORDER BY ID;"),
                                  1, 3, false, true)
                     : nullptr;
  // Null without a connection as well as after a failed query; either way the formats found as
  // files remain usable.
  if (!rs) {
    ui::dialogs().message({.title = {}, .text = QStringLiteral("No se han podido obtener los Reportes de la base de datos, se tomaran "
                                                  "solo los de la carpeta << Reportes >>")});
  } else {
    int anterior = 0;
    // Record positions count from 1, so the loop runs up to and including recordCount.
    for (int fila = 1; fila <= rs->recordCount(); ++fila) {
      rs->setAbsolutePosition(fila);
      const QString id = rs->value(QStringLiteral("ID")).toString();
      const bool repetido = std::any_of(variantes_.begin(), variantes_.end(),
                                        [&](const Variante& v) { return v.ID.compare(id, Qt::CaseInsensitive) == 0; });
      if (repetido) continue;
      const QString idx = rs->value(QStringLiteral("Idx")).toString();
      bool numerico = false;
      const int n = idx.toInt(&numerico);
      // A numeric suffix gives its number, an empty one 0, and any other text repeats the number
      // of the last row added: suffixes "", "2", "x" give 0, 2, 2.
      const int indice = numerico ? n : idx.isEmpty() ? 0 : anterior;
      anterior = indice;
      variantes_.append({indice, id, rs->value(QStringLiteral("NombreBase")).toString(),
                         rs->value(QStringLiteral("Titulo")).toString(), kTmp});
    }
  }
  if (variantes_.isEmpty()) {
    CmbFormato->addItem(QStringLiteral("No Existe Informe"));
  } else {
    // Files and rows are merged by ID before the titles are added, which keeps list row and vector
    // index equal. The order is that of text, so "Factura10" comes before "Factura2".
    std::stable_sort(variantes_.begin(), variantes_.end(),
                     [](const Variante& a, const Variante& b) { return a.ID.compare(b.ID, Qt::CaseInsensitive) < 0; });
    for (const Variante& v : variantes_) CmbFormato->addItem(v.Titulo);
  }
  CmbFormato->blockSignals(false);
  // Going through -1 makes row 0 a change of row, so SeleccionarFormato runs and shows the first
  // format, or the missing-file text when variantes_ is empty.
  CmbFormato->setCurrentRow(-1);
  CmbFormato->setCurrentRow(0);
}

// Brings the path, the status text and the check box in line with the current row. The path shown
// here is for display; Aceptar builds its own through RutaDefinicion.
void DlgImpresora::SeleccionarFormato() {
  const Variante* v = Seleccionada();
  if (!v) {
    RutaRpt = QDir(RutaApp()).filePath(QStringLiteral("Reportes/") + NombreBase + QStringLiteral(".ini"));
    txtStatus->setPlainText(QStringLiteral("No se encontro el Archivo de reporte: \r\n") + RutaRpt);
    return;
  }
  vEnumerarItems = isFlagSet(GetSetting(AppName(), NombreBase + QLatin1Char('-') + v->Titulo, QStringLiteral("EnumerarItems")));
  PonerEnumerar(vEnumerarItems);
  RutaRpt = QDir(RutaApp()).filePath(v->Folder + QLatin1Char('/') + v->ID + QStringLiteral(".ini"));
  txtStatus->setPlainText(QStringLiteral("Archivo de reporte: \r\n") + RutaRpt);
}

// Saves the user's choice at once under the current format's title, so it is kept even if the
// dialog is then cancelled.
void DlgImpresora::ClickEnumerar() {
  if (poniendoCasilla_) return;
  vEnumerarItems = ChkEnumItems->isChecked();
  const QString titulo = CmbFormato->currentItem() ? CmbFormato->currentItem()->text() : QString();
  SaveSetting(AppName(), NombreBase + QLatin1Char('-') + titulo, QStringLiteral("EnumerarItems"),
              vEnumerarItems ? QStringLiteral("Verdadero") : QStringLiteral("Falso"));
}

// Checks step by step and returns with the dialog still open when something is lacking.
// NomImpresora is set after the checks, so an attempt stopped by one of them does not pass for a
// choice in DialogoImpresion.
void DlgImpresora::Aceptar(int indice) {
  const Variante* v = Seleccionada();
  if (!v) {
    RutaRpt = QDir(RutaApp()).filePath(QStringLiteral("Reportes/") + NombreBase + QStringLiteral(".ini"));
    txtStatus->setPlainText(QStringLiteral("No se encontro el Archivo de reporte: \r\n") + RutaRpt);
    return;
  }
  try {
    FolderRpt = v->Folder;
    // The name comes from a file or a table row: it must stay inside its folder.
    RutaRpt = RutaDefinicion(RutaApp(), FolderRpt, v->ID);
    // A table row has no file yet: it is exported first, and from here on RutaRpt is the exported
    // file. An empty path means that the export gave nothing, so the dialog stays open.
    if (FolderRpt == kTmp) {
      RutaRpt = ExportarDefinicion(v->ID, QStringLiteral("RPT"), FolderRpt, QStringLiteral("ini"));
      if (RutaRpt.isEmpty()) return;
    }
    // Read after the export, because the file has to exist by then. A definition without the key
    // counts as type 1.
    TipoInforme = static_cast<quint8>(
        zbt::settings::LeerINI(RutaRpt, QStringLiteral("General"), QStringLiteral("TipoInforme"), 1).toInt());
    if (ListPrinters->count() == 0) {
      ui::dialogs().message({.title = QStringLiteral("Aviso Importante"),
                             .text = QStringLiteral("No hay impresoras instaladas en el sistema\rdebe configurar una "
                                                    "Impresora para realizar\resta tarea"),
                             .icon = ui::Icon::Information});
      return;
    }
    if (!ListPrinters->currentItem()) {
      ui::dialogs().message({.title = QStringLiteral("Aviso Importante"),
                             .text = QStringLiteral("Debe seleccionar una impresora de la lista y establecerla como\r"
                                                    "predeterminada para la aplicación"),
                             .icon = ui::Icon::Information});
      return;
    }
    QString impresora = ListPrinters->currentItem()->text();
    // Preview and print pass their own index on as Destino. PDF is a print, Destino 1, on the
    // virtual printer whatever printer is selected. Excel sets ExportarXLS and leaves Destino as
    // the caller gave it.
    if (indice == 0 || indice == 1) Destino = indice;
    if (indice == 2) {
      if (IdxIV < 0) return;
      impresora = ListPrinters->item(IdxIV)->text();
      Destino = 1;
    }
    if (indice == 3) ExportarXLS = true;
    NomImpresora = impresora;
    DrvImpresora.clear();
    PortImpresora.clear();
    NumCopias = findChild<QLineEdit*>(QStringLiteral("TxtNumCopias"))->text();
    FijarImpresoraActual(impresora);
    // Counts from 1, so the first format is 1.
    IdxFormato = static_cast<quint8>(CmbFormato->currentRow() + 1);
    NombreRpt = v->ID;
    accept();
  } catch (const std::exception&) {
    // A click that fails leaves the dialog open, as it was.
  }
}

// Saves the printer and format under the keys Cargar reads the next time, and makes the printer
// the current one straight away. The dialog stays open, and each half is skipped when its list has
// no current row.
void DlgImpresora::Predeterminar() {
  if (ListPrinters->count() > 0 && ListPrinters->currentItem()) {
    SaveSetting(AppName(), NombreBase, QStringLiteral("NombreImpresora"), ListPrinters->currentItem()->text());
    FijarImpresoraActual(ListPrinters->currentItem()->text());
  }
  if (CmbFormato->count() > 0 && CmbFormato->currentItem() && !CmbFormato->currentItem()->text().isEmpty()) {
    const QString titulo = CmbFormato->currentItem()->text();
    SaveSetting(AppName(), NombreBase, QStringLiteral("NombreFormato"), titulo);
    SaveSetting(AppName(), NombreBase + QLatin1Char('-') + titulo, QStringLiteral("EnumerarItems"),
                vEnumerarItems ? QStringLiteral("Verdadero") : QStringLiteral("Falso"));
  }
}

// Resolves the folder's real letter case first, so the file is also found where the disk has
// "Reportes" and the variant says "REPORTES".
void DlgImpresora::AbrirDefinicion() {
  const Variante* v = Seleccionada();
  if (!v) return;
  ui::dialogs().openWithProgram(QDir(RutaApp()).filePath(CarpetaReal(RutaApp(), v->Folder) + QLatin1Char('/') + v->ID +
                                                         QStringLiteral(".ini")));
}

// Runs the dialog modally and returns true when a printer was chosen. On a cancel the reference
// arguments keep the caller's values, since they are assigned after the check on NomImpresora.
bool DialogoImpresion(const ContextoVentana& contexto, qint32& Destino, const QString& NombreBase, QString& NombreRpt,
                      quint8& TipoInforme, QString& FolderRpt, const QString&, bool& ExportarXLS, bool& EnumerarItems) {
  try {
    std::unique_ptr<DlgImpresora> dlg(
        qobject_cast<DlgImpresora*>(CrearVentana(QStringLiteral("DlgImpresora"), contexto, QApplication::activeWindow())));
    // The cast gives null when the window created is not a DlgImpresora, and that ends like a
    // cancel.
    if (!dlg) return false;
    // These have to be set before Cargar, which uses them to search for formats and to decide
    // whether the print button shows.
    dlg->NombreBase = NombreBase;
    dlg->Destino = Destino;
    dlg->Cargar();
    dlg->exec();
    if (dlg->NomImpresora.isEmpty()) return false;
    ExportarXLS = dlg->ExportarXLS;
    Destino = dlg->Destino;
    TipoInforme = dlg->TipoInforme;
    NombreRpt = dlg->NombreRpt;
    FolderRpt = dlg->FolderRpt;
    EnumerarItems = dlg->vEnumerarItems;
    return true;
  } catch (...) {
    // An exception of whatever type is reported as a cancel, so the caller has one failure result
    // to handle.
    return false;
  }
}
