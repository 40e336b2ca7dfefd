#pragma once
// The print options ("Opciones de Impresora"): the printer, the variant of a
// report (definition files of the report folder whose names begin with the
// base name, and rows of the report table with that base name), item
// numbering, and preview, print, the PDF printer or a workbook. The chosen
// printer becomes the program's current one. Preferences (printer and
// variant per base name, numbering per variant) are kept per user and per
// program version.
#include <QDialog>
#include <QString>
#include <QVector>
#include <array>

#include "ZerbatSQL/contexto/ContextoVentana.h"

class QCheckBox;
class QListWidget;
class QPlainTextEdit;
class ZbtButton;

class DlgImpresora : public QDialog, public VentanaDeSesion {
  Q_OBJECT
 public:
  explicit DlgImpresora(QWidget* parent = nullptr);
  // The data environment the report table is read on.
  void RecibirContexto(const ContextoVentana& contexto) override { contexto_ = contexto; }

  // ---- publics: set before showing, read after
  qint32 Destino = 1;
  QString NombreBase;
  QString NombreRpt;
  QString FolderRpt = QStringLiteral("Reportes");
  QString RutaRpt;
  quint8 TipoInforme = 0;
  bool vEnumerarItems = false;
  bool ExportarXLS = false;
  QString NomImpresora;
  QString DrvImpresora;
  QString PortImpresora;
  QString NumCopias;
  quint8 IdxFormato = 0;
  QString NombreIV = QStringLiteral("PDFCreator");
  qint16 IdxIV = -1;

  // ---- controls (tests drive them)
  QListWidget* ListPrinters;
  QListWidget* CmbFormato;
  QCheckBox* ChkEnumItems;
  QPlainTextEdit* txtStatus;
  std::array<ZbtButton*, 4> cmdAceptar{};  // 0 preview, 1 print, 2 PDF printer, 3 workbook
  ZbtButton* cmdPredeterminar;
  ZbtButton* CmdCancelar;

  // Lists the variants and the printers and applies the stored preferences;
  // runs once, before the dialog first shows.
  void Cargar();
  void CargarTitulos();
  void Aceptar(int indice);
  void Predeterminar();
  void AbrirDefinicion();
  // "Cancelar", Escape or the window closed: nothing chosen.
  void reject() override;

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  struct Variante {
    int Index = 0;
    QString ID, NombreBase, Titulo, Folder;
  };
  void SeleccionarFormato();
  void ClickEnumerar();
  void PonerEnumerar(bool valor);
  const Variante* Seleccionada() const;
  QString AppName() const;

  ContextoVentana contexto_;
  QVector<Variante> variantes_;
  bool poniendoCasilla_ = false;
  bool cargado_ = false;
  QString impresoraActual_;
};

// Asks the print options (the window "DlgImpresora", given the caller's
// context) for the report base name NombreBase. True when the
// user accepted: the chosen printer is then the program's current one and the
// out arguments hold the destination (0 preview, 1 print), the definition
// name and its folder ("REPORTES" or "TMP"), its report type, the workbook
// flag and the numbering flag. Destino 1 offers direct printing.
bool DialogoImpresion(const ContextoVentana& contexto, qint32& Destino, const QString& NombreBase, QString& NombreRpt, quint8& TipoInforme,
                      QString& FolderRpt, const QString& FormOrigen, bool& ExportarXLS, bool& EnumerarItems);
