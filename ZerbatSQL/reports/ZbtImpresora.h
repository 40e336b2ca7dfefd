#pragma once
// The report generator: one object per print job. The caller hands it the
// session it prints for and the window host whose report control it drives,
// calls GenRpt once with a definition name and its data, and drops it.
//
// GenRpt loads the definition into the report control, chooses and opens the
// data set (the caller's recordsets, a table or server view, or a catalogue
// view), restricts, filters and sorts it, sets the printer's page, prepares
// the output document for preview or printer and lays the records out
// section by section and group by group, with column titles, rules, grid
// lines, page breaks and footers. Everything is in twips (56.7 to the
// millimetre). The run has its own error handler (ManejarError): a printer
// failure ends it with one message, any other failure is told and the run goes
// on with its next step; from the third failure the user may silence the rest
// or end the run. With the program's debug switch on no handler is armed.
#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>
#include <QVariant>
#include <array>
#include <functional>
#include <memory>

#include "platform/recordset/Recordset.h"
#include "platform/vb/Currency.h"

class AnfitrionVentanas;
class Sesion;
namespace zbt::ado {
class ZbtADO;
class ZbtFuente;
}  // namespace zbt::ado
namespace zbt::printing {
class Printer;
class Surface;
}  // namespace zbt::printing
namespace zbt::report {
class ZbtPrinterCOM;
class cReporte;
class cDocumento;
class cSeccion;
}  // namespace zbt::report

class ZbtImpresora : public QObject {
  Q_OBJECT
 public:
  using RecordsetPtr = zbt::recordset::RecordsetPtr;

  // The session gives the data environment every statement of the run goes
  // to, the company data and the working date; the host gives the report
  // control. Both outlive the generator.
  ZbtImpresora(Sesion& sesion, AnfitrionVentanas& anfitrion, QObject* parent = nullptr);
  ~ZbtImpresora() override;

  // ---- public members of the job
  double FactorUM = 56.7;
  RecordsetPtr rsRep;
  long ySup = 0;
  long yInf = 0;
  bool Cancelar = false;
  bool ManejaAnulados = false;
  // The company logo and the invoice logo of the session (null pictures when
  // the company has none); the caller hands in what the login loaded.
  QImage Logo;
  QImage LogoFact;

  // Fills and outputs the report ArchivoRpt (no extension) of the folder
  // FolderTmp under the program folder. Target 0 preview, 1 straight to the
  // program's current printer. ExpExcel exports the data set to a workbook
  // instead. PosIni may be replaced (label reports).
  void GenRpt(const QString& ArchivoRpt, const RecordsetPtr& Rs1, bool ImpST = false, long IdxCantCU = 0,
              quint8* PosIni = nullptr, const RecordsetPtr& rs2 = nullptr, long Target = 0,
              const QString& RepetirImp = {}, const QString& FolderTmp = QStringLiteral("Reportes"),
              bool ExpExcel = false, bool EnumerarItems = false);

  // One value as the report prints it under a format keyword or a display
  // pattern; TamFuente becomes 16 for "TITULO".
  QVariant DarFormato(QVariant DatoRpt, QString StrFormato, int& TamFuente);

  // A subtotal formula ("=" and blank-separated tokens: ST n / SC n a field's
  // running subtotal, SI n a subtotal item's last value, CM n a column (from
  // 0) of the report's current record, or of rsRep when a caller set it,
  // {Column} the current record's value as a literal) turned into the
  // expression the server computes; empty when it does not begin with "=".
  // Errores is set when a token's number is not a number.
  QString FormulaRV(QString& FormulaBrt, int NS, bool& Errores);
  // The value of an expression beginning with "=", computed by the server;
  // 0 when it does not begin with "=" or cannot be computed. Trims Formula.
  zbt::vb::Currency CalcFormula(QString& Formula);
  // The print stamp of the signature blocks: "Impreso el " and the date
  // and/or " a las " and the time, as the definition asks; empty when neither.
  QString SelloImpresion(const QDateTime& ahora) const;
  // Text drawn during a run (also from a handler of AntesDeEnviarDato): the
  // text printer every text of a report goes through (a box, a report font,
  // wrapping, alignment, line breaks and a line limit); its variant that
  // also gives the measuring printer a
  // colour (the text is one line however it is broken, and at most
  // MaxLineas pieces, one at least, are printed); "Pag. " and the number, and
  // "Fecha de Impresion " and today's date, written straight onto the page's
  // surface at its top right when the definition asks for page numbers or
  // the print date.
  void ImprimirParrafo(double x, double Y, QString Texto, int Alin, double Ancho, int MaxLineas, int Recortar,
                       QString IdFuente, int Tamano);
  void ImprimirParrafoColor(double x, double Y, QString Texto, int Alin, double Ancho, int MaxLineas, int Recortar,
                            QString IdFuente, int Tamano, const QColor& Color);
  void EnumerarPag(int Pag);
  void ImprimirFecha(int Pag);

  // What the run printed to: the document and the report of the last job
  // (for the caller and the tests), the printer of the job and its data set.
  std::shared_ptr<zbt::report::cDocumento> Documento() const { return Doc; }
  std::shared_ptr<zbt::report::cReporte> Reporte() const { return Rpt; }
  std::shared_ptr<zbt::printing::Printer> ImpresoraJob() const { return Impresora; }
  RecordsetPtr DatosReporte() const { return rsDatos; }
  // The run ended before its end (cancelled, stopped at a failure or a message).
  bool Terminado() const { return terminado_; }

 signals:
  // Raised before each record is printed; a handler that sets Cancel stops the run.
  void AntesDeEnviarDato(bool& Cancel);

 private:
  struct Fin {};  // thrown to end the run where it stands

  // ---- set-up, data, output (GenRpt.cpp, DatosReporte.cpp)
  void ejecutar(const QString& ArchivoRpt, const RecordsetPtr& Rs1, long IdxCantCU, quint8& PosIni,
                const RecordsetPtr& rs2, long Target, const QString& FolderTmp, bool ExpExcel);
  void DefinicionFaltante(const QString& ruta, const QString& ArchivoRpt, const RecordsetPtr& Rs1,
                          const RecordsetPtr& rs2);
  void ElegirDatos(const RecordsetPtr& Rs1, const RecordsetPtr& rs2);
  void AplicarFiltro(const RecordsetPtr& Rs1);
  void TipoDocumento();
  void ConfigurarImpresora();
  void PrepararSalida(long Target);
  void EscribirColumnas(const QString& ruta);
  void Mensaje(const QString& texto);
  void MensajeConfig(const QString& texto);

  // ---- the main loop (BucleReporte.cpp)
  void BucleReporte(quint8& PosIni, long DestinoOut);
  void CerrarPaginaDeGrupo(int NSResolucion, int NSPagina);

  // ---- one record, formatting, rules (ImprimirRegistro.cpp)
  void ImprimirRegistro(int NS, const QString& MarcaIF);
  void ImprimirTabular(zbt::report::cSeccion& S, int NS);
  void ImprimirForma(zbt::report::cSeccion& S);
  void AgregarMarcador(zbt::report::cSeccion& S, int NS);
  void ImprimirLineaBorde(double Ancho, int NS, int Grosor, int EstiloLinea, int Posicion, bool SegunSubtotales);

  // ---- page frame and text (MarcoPagina.cpp)
  void InsertarPagina(int NumSec);
  void AsegurarEspacio(int NumSec, bool ForzarSaltoPagina, const QString& TipoGrp);
  // The footer's markers take the values of record `registro` (from 1) of
  // the data, or of the current record when it is 0.
  void PiePag(qint64 registro = 0);
  void ImprimirTitulos(int NS);
  void ImprimirRejilla(int NS);
  QString SustituirMarcas(const QString& Texto, int Pag, qint64 registro = 0) const;
  void Parrafo(double x, double Y, QString Texto, int Alin, double Ancho, int MaxLineas, int Recortar, QString IdFuente,
               int Tamano, const QColor* Color);

  // ---- subtotal blocks (Subtotales.cpp): the section's items printed,
  // handed up to the enclosing section and its running subtotals reset.
  void mImprimirST(int NS);
  // ---- signature blocks and the invoicing resolution (CierreDocumento.cpp)
  void ImprimirFirmas();
  void mImprimirResolucion(int NS);
  // ---- labels (Etiquetas.cpp)
  void ImprimirStiquers(int NS, quint8& PosIni);
  void ConfigFuente(const QString& mFont, double Tamano);
  // ---- formulas (FormulasReporte.cpp)
  double EvaluarFormula(const QString& Formula);
  void AnticiparFormula(const QString& Formula, qint64 Posicion, QHash<qint64, QVariant>& Valores);

  // ---- the run's error handler
  // Runs one step; a failure goes to ManejarError, which lets the run go on
  // (the step is skipped) or ends it (throws Fin). With the debug switch on
  // the failure goes to the caller.
  void paso(const std::function<void()>& accion);
  void ManejarError(int numero, const QString& descripcion);
  // Runs one step of a drawing procedure that skips what fails and goes on
  // with its next step (the failure reaches the caller in debug mode).
  void intentar(const std::function<void()>& accion) const;
  bool depurando() const;
  zbt::report::cSeccion& Seccion(int NS) const;
  int CantidadSecciones() const;
  zbt::printing::Surface& obj() const;

  Sesion& sesion_;
  AnfitrionVentanas& anfitrion_;
  zbt::ado::ZbtADO& ed_;

  zbt::report::ZbtPrinterCOM* CtlReporte = nullptr;
  std::shared_ptr<zbt::report::cReporte> Rpt;
  std::shared_ptr<zbt::report::cDocumento> Doc;
  std::shared_ptr<zbt::printing::Printer> Impresora;
  RecordsetPtr rsDatos;
  RecordsetPtr rsAux;
  std::shared_ptr<zbt::ado::ZbtFuente> FuenteDoc;
  bool EnumItems = false;
  std::array<int, 21> ContItems{};
  bool OmitirErrores = false;
  long ContErrores = 0;
  QString AvisoPendiente = QStringLiteral("!*!");
  QString FuenteRpt;
  int SecActual = 0;
  double xAct = 0;
  double yAct = 0;
  // Where the body of every page starts: below the report library's page
  // header, which it repeats on every page, or at the top margin when the
  // header ends above it. Page 1 sets it.
  double InicioCuerpo = 0;
  int NumPagina = 0;
  long AnchoTexto = 0;
  long AltoLinea = 0;
  double PasoLinea = 28.35;
  double yIniReg = 0;
  double yFinReg = 0;
  bool HayNota = false;
  QString TextoNota;
  int ColEtiqueta = 0;
  int FilaEtiqueta = 0;
  long ContEtiquetas = 0;
  long IdxCantidad = 0;
  bool ForzarSalto = false;
  bool InicioEtiquetas = false;  // the empty positions before the start were consumed
  // Sums of "SUBTOTALGRP" by value column and group column, then by group
  // value: the data set is read once for each pair, not at every record.
  QHash<QString, QHash<QString, double>> SumasGrupo;
  // What the server answered for each "=" field formula (its text as the
  // definition gives it, and the data set) at each row position, asked for a
  // run of rows ahead in one statement instead of one per record.
  QHash<QString, QHash<qint64, QVariant>> ValoresFormula;
  QString TipoDoc;
  bool terminado_ = false;
  QString nombreAnterior_;  // column name a field with a bad index keeps
  QVariant valorAnterior_;  // value a formula that fails keeps
};
