// The job as a whole: set-up up to the main loop, the output's preparation
// and end, and the run's error handler.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QClipboard>
#include <cmath>

#include "ZbtReportes/control/ZbtPrinterCOM.h"
#include "ZbtReportes/modelo/ErrorReporte.h"
#include "ZbtReportes/salida/cDocumento.h"
#include "ZerbatSQL/contexto/AnfitrionVentanas.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/reports/DefinicionReporte.h"
#include "ZerbatSQL/reports/PaginaImpresora.h"
#include "ZerbatSQL/reports/RegistrosRecordset.h"
#include "ZerbatSQL/reports/ZbtImpresora.h"
#include "libs/ZbtAdoBasic/ZbtAdoBL.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtAdoDB/ZbtFuente.h"
#include "libs/ZbtBasic/ZbtSistemaArchivos.h"
#include "platform/printing/Printer.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/VbError.h"

using zbt::report::cSeccion;
using zbt::report::ErrorReporte;
namespace ui = zbt::ui;

namespace {
// The printer failure of the platform: the run ends at it.
constexpr int kErrorImpresora = 482;
}  // namespace

ZbtImpresora::ZbtImpresora(Sesion& sesion, AnfitrionVentanas& anfitrion, QObject* parent)
    : QObject(parent), sesion_(sesion), anfitrion_(anfitrion), ed_(sesion.ED()) {}

ZbtImpresora::~ZbtImpresora() = default;

// Asked on every call rather than stored, so it decides at that moment whether paso and intentar
// catch errors or let them through.
bool ZbtImpresora::depurando() const { return Programa().EnDepuracion; }

// NS counts from 1. A missing section raises the subscript error instead of giving a null, so
// callers can use the reference directly; it refers to the definition's own section, so a write
// such as the IdxCG set in ejecutar stays in the definition.
cSeccion& ZbtImpresora::Seccion(int NS) const {
  auto s = Rpt->Secciones()->Item(NS);
  if (!s) throw ErrorReporte(zbt::report::CodigoError::SubindiceFueraDeIntervalo);
  return *s;
}

int ZbtImpresora::CantidadSecciones() const { return Rpt->Secciones()->Count(); }

// The drawing surface belongs to the document and is asked for on each call; before Doc offers
// one, error 91 is raised, which paso then reports like another failed step.
zbt::printing::Surface& ZbtImpresora::obj() const {
  zbt::printing::Surface* s = Doc->Lienzo();
  if (!s) throw ErrorReporte(91, QStringLiteral("Variable de objeto no establecida (Lienzo)"));
  return *s;
}

void ZbtImpresora::Mensaje(const QString& texto) { ui::dialogs().message({.title = {}, .text = texto}); }

// Progress traces of the set-up, shown only in configuration mode; messages meant for the user go
// through Mensaje.
void ZbtImpresora::MensajeConfig(const QString& texto) {
  if (Programa().ModoConfiguracion) Mensaje(texto);
}

// ---- error handler

void ZbtImpresora::paso(const std::function<void()>& accion) {
  // With debugging on nothing is caught, so an error leaves GenRpt as the original exception
  // instead of becoming a message.
  if (depurando()) {
    accion();
    return;
  }
  try {
    accion();
  } catch (const Fin&) {
    throw;
  } catch (const ErrorReporte& e) {
    ManejarError(e.Number(), e.Description());
  } catch (const zbt::vb::VbError& e) {
    ManejarError(e.number(), e.description());
  } catch (const std::exception& e) {
    // Exceptions that carry no number of their own are reported as error 5.
    ManejarError(5, QString::fromLocal8Bit(e.what()));
  }
}

// For work whose failure does not matter: unlike paso it shows nothing and does not add to
// ContErrores, yet Fin still ends the run.
void ZbtImpresora::intentar(const std::function<void()>& accion) const {
  if (depurando()) return accion();
  try {
    accion();
  } catch (const Fin&) {
    throw;
  } catch (...) {
  }
}

// Returning means the run continues after the failed step; throwing Fin means it ends.
void ZbtImpresora::ManejarError(int numero, const QString& descripcion) {
  // Tested before OmitirErrores, so a printer failure ends the run even after the user chose to
  // skip errors.
  if (numero == kErrorImpresora) {
    Mensaje(QStringLiteral("Asegurese de que tiene la impresora instalada. , o revise las propiedades de la misma"));
    throw Fin{};
  }
  ++ContErrores;
  if (OmitirErrores) return;
  // Errors one and two are only shown; from the third on the user is asked. Yes silences the later
  // ones, No asks again at the next error, and any other answer ends the run.
  if (ContErrores <= 2) {
    Mensaje(QStringLiteral("%1 %2").arg(numero).arg(descripcion));
    return;
  }
  const QString texto = QStringLiteral("Ocurrió el Error %1: %2\r¿Desea omitir todos los Errores?").arg(numero).arg(descripcion);
  const ui::Answer r =
      ui::dialogs().message({.title = QStringLiteral("Generador de Reportes"), .text = texto, .buttons = ui::Buttons::YesNoCancel});
  if (r == ui::Answer::Yes) {
    OmitirErrores = true;
  } else if (r == ui::Answer::No) {
    OmitirErrores = false;
  } else {
    throw Fin{};
  }
}

// ---- GenRpt

void ZbtImpresora::GenRpt(const QString& ArchivoRpt, const RecordsetPtr& Rs1, bool, long IdxCantCU, quint8* PosIni,
                          const RecordsetPtr& rs2, long Target, const QString&, const QString& FolderTmp,
                          bool ExpExcel, bool EnumerarItems) {
  MensajeConfig(QStringLiteral("Iniciando Metodo GenRpt:  Linea 959"));
  EnumItems = EnumerarItems;
  OmitirErrores = false;
  // Assumed ended early until ejecutar returns normally, so the flag stays true after a Fin and
  // also when another exception leaves this method.
  terminado_ = true;
  // Work is done on a copy because PosIni may be null, which counts as 0. The copy is written back
  // after a Fin too.
  quint8 posLocal = PosIni ? *PosIni : 0;
  try {
    ejecutar(ArchivoRpt, Rs1, IdxCantCU, posLocal, rs2, Target, FolderTmp, ExpExcel);
    terminado_ = false;
  } catch (const Fin&) {
  }
  if (PosIni) *PosIni = posLocal;
}

void ZbtImpresora::ejecutar(const QString& ArchivoRpt, const RecordsetPtr& Rs1, long IdxCantCU, quint8& PosIni,
                            const RecordsetPtr& rs2, long Target, const QString& FolderTmp, bool ExpExcel) {
  MensajeConfig(QStringLiteral("Configurar Centro Costos"));
  // The session already points IndiceEmpresa at its company.
  MensajeConfig(QStringLiteral("Configurar Centro Costos R"));
  AvisoPendiente = QStringLiteral("!*!");
  const QString rutaApp = zbt::basic::sistemaArchivos().RutaApp();
  MensajeConfig(QStringLiteral("RutaApp: ") + rutaApp);

  QString ruta;
  paso([&] { ruta = RutaDefinicion(rutaApp, FolderTmp, ArchivoRpt); });
  // A path that could not be worked out, including one whose step failed inside paso, is still
  // empty here.
  if (ruta.isEmpty()) throw Fin{};
  if (!zbt::basic::sistemaArchivos().ExisteArchivo(ruta, nullptr, nullptr, QStringLiteral("FILE"))) {
    DefinicionFaltante(ruta, ArchivoRpt, Rs1, rs2);
    throw Fin{};
  }
  MensajeConfig(QStringLiteral("Iniciando Componente"));
  CtlReporte = qobject_cast<zbt::report::ZbtPrinterCOM*>(anfitrion_.ZbtPrinterCOM1());
  // Raised outside paso, so it is not turned into a message: GenRpt catches only Fin and the
  // caller receives it.
  if (!CtlReporte) throw ErrorReporte(91, QStringLiteral("Variable de objeto no establecida (ZbtPrinterCOM1)"));
  MensajeConfig(QStringLiteral("Reseteando Componente"));
  // The control belongs to the host window, so it is reset before this report's settings go in.
  CtlReporte->Reset();
  CtlReporte->setRutaProg(rutaApp);
  // The current printer, opened once the control has told the PDF printer
  // where the program folder is.
  paso([&] {
    Impresora = AbrirImpresoraActual();
    // The printer error number makes ManejarError end the run, so the code below can use Impresora
    // without testing it.
    if (!Impresora) throw ErrorReporte(kErrorImpresora, QStringLiteral("No hay impresora"));
  });
  MensajeConfig(QStringLiteral("Cargando Valriables de Empresas"));
  paso([&] {
    CtlReporte->setRsVariablesPrg(ComoRegistros(sesion_.RsDatosEmpresas));
    CtlReporte->setIndexEmpresa(sesion_.IndiceEmpresa);
  });
  MensajeConfig(QStringLiteral("Cargango Logo"));
  CtlReporte->setLogoOk(sesion_.LogoEmpresaOk);
  MensajeConfig(QStringLiteral("Creando NuevoRpt"));
  Rpt = CtlReporte->NuevoRpt(ArchivoRpt, CarpetaReal(rutaApp, FolderTmp));
  if (!Rpt) {
    Mensaje(QStringLiteral("Ocurrio un error con la definicion del Reporte"));
    throw Fin{};
  }
  MensajeConfig(QStringLiteral("Numero de Sesiones: %1").arg(CantidadSecciones()));
  {
    auto primera = Rpt->Secciones()->Item(1);
    if (CantidadSecciones() == 0 || !primera || primera->Campos()->Count() == 0) {
      Mensaje(QStringLiteral("Ocurrio un error con la definicion del Reporte"));
      throw Fin{};
    }
  }
  Doc = Rpt->cDocumento();
  if (depurando() && QGuiApplication::clipboard()) QGuiApplication::clipboard()->clear();
  MensajeConfig(QStringLiteral("Cargando logo "));
  paso([&] {
    Doc->CargarImagen(Logo, QStringLiteral("Logo"), false, false, false);
    if (sesion_.LogoFacturaOk) Doc->CargarImagen(LogoFact, QStringLiteral("Logo02"), false, false, false);
  });
  MensajeConfig(QStringLiteral("Logo cargado"));
  // Labels only: ImprimirStiquers reads the quantity from this column, and prints one label per
  // record when the index is not above 0.
  if (Rpt->TipoInforme == 2 && IdxCantCU < 1) paso([&] { IdxCantidad = Seccion(1).IdxCantCU; });

  // Everything below reads rsDatos, so the data set is chosen before the document type, the start
  // position and the filter.
  ElegirDatos(Rs1, rs2);
  TipoDocumento();
  if (zbt::ado::zbtAdoBL().ExisteCampoRS(rsDatos, QStringLiteral("ANULADO"))) ManejaAnulados = true;
  paso([&] {
    // A PosIni column in the data wins over the caller's value, and the user is asked only when
    // there is neither. Text that is not a number gives 0, which ImprimirStiquers treats as
    // position 1.
    if (Seccion(1).Estilo != 2) return;
    if (zbt::ado::zbtAdoBL().ExisteCampoRS(rsDatos, QStringLiteral("PosIni"))) {
      PosIni = static_cast<quint8>(rsDatos->value(QStringLiteral("PosIni")).toInt());
    } else if (PosIni == 0) {
      PosIni = static_cast<quint8>(ui::dialogs().inputBox(QStringLiteral("Digite Posicion Inicial"),
                                                          QStringLiteral("PosIni"), {}).toInt());
    }
  });
  AplicarFiltro(Rs1);
  // The workbook takes the data after the filter and needs no page set-up or output, so the run
  // ends here through Fin, even though nothing failed.
  if (ExpExcel) {
    paso([&] { ed_.ExportarExcel(rsDatos, true, {}); });
    throw Fin{};
  }
  for (int i = 1; i <= CantidadSecciones(); ++i) {
    // One step per section, so a failure in one still lets the others find their group column. The
    // index is negative when the data has no column of that name.
    paso([&] {
      cSeccion& s = Seccion(i);
      QString delimitador;
      s.IdxCG = rsDatos->fieldIndex(s.NomCG.trimmed());
      MensajeConfig(QStringLiteral("IndexCampoGrp para [SECCION%1] %2").arg(i).arg(s.IdxCG));
    });
  }
  // The paper is set before PrepararSalida hands the printer to the document, and the main loop
  // needs the surface, line height and start position prepared there.
  ConfigurarImpresora();
  MensajeConfig(QStringLiteral("Preparar Salida"));
  PrepararSalida(Target);
  BucleReporte(PosIni, Target);

  // The end of the output: the preview shown, or the job sent.
  if (Target == 0) {
    Doc->StatusCarga(static_cast<int>(rsDatos->recordCount()), Cancelar, true);
  } else {
    paso([&] { Impresora->endDoc(); });
  }
  // Reached only when the output was completed; a run ended by Fin leaves the definition file's
  // columns unwritten.
  paso([&] { EscribirColumnas(ruta); });
}

void ZbtImpresora::TipoDocumento() {
  TipoDoc.clear();
  paso([&] {
    // Read from the current record: TipoDocumento first, and TipoComprobante when that column is
    // absent or has no valid value. "**" there counts as no type and leaves TipoDoc empty.
    const auto& bl = zbt::ado::zbtAdoBL();
    if (bl.ExisteCampoRS(rsDatos, QStringLiteral("TipoDocumento")) &&
        rsDatos->value(QStringLiteral("TipoDocumento")).isValid()) {
      TipoDoc = rsDatos->value(QStringLiteral("TipoDocumento")).toString();
    } else if (bl.ExisteCampoRS(rsDatos, QStringLiteral("TipoComprobante"))) {
      const QVariant v = rsDatos->value(QStringLiteral("TipoComprobante"));
      if (v.isValid() && v.toString() != QLatin1String("**")) TipoDoc = v.toString();
    }
  });
  MensajeConfig(QStringLiteral("Cargando clase ZbtAdoDB354.ZbtFuente"));
  FuenteDoc.reset();
  if (!TipoDoc.isEmpty()) {
    paso([&] {
      FuenteDoc = std::make_shared<zbt::ado::ZbtFuente>();
      FuenteDoc->setED(&ed_);
      FuenteDoc->setID(TipoDoc);
    });
  }
  if (Rpt->EstiloEncabezado != 3 || TipoDoc.isEmpty()) return;
  paso([&] {
    // The column must have its new name before it is read below. Once renamed, the test is false
    // and later runs skip the statement.
    if (ed_.ExisteCampo(QStringLiteral("comprobantes"), QStringLiteral("Mstrar"))) {
      ed_.ExecuteSQL(QStringLiteral(
          "ALTER TABLE `comprobantes` CHANGE COLUMN `Mstrar` `Mostrar` tinyint(1) default '0';"));
    }
    const QVariant mostrar = ed_.ObtenerDato(QStringLiteral("comprobantes"), QStringLiteral("IdComprobante"), TipoDoc,
                                             QStringLiteral("Mostrar"), QStringLiteral("'"), true);
    if (mostrar.toString() == QLatin1String("ERROR")) return;
    if (!mostrar.toBool()) {
      // The document was already taken from the definition and has its own header settings, so
      // both are changed to keep them in agreement.
      Rpt->EstiloEncabezado = 0;
      Rpt->VerEncab = false;
      Doc->EstiloEncabezado = 0;
      Doc->VerEncab = false;
    }
  });
}

void ZbtImpresora::ConfigurarImpresora() {
  paso([&] {
    const bool horizontal = EsHorizontal(Rpt->Orientacion);
    MensajeConfig(QStringLiteral("Configurar papel"));
    double anchoP = Rpt->AnchoP, altoP = Rpt->AltoP;
    // Paper 256 takes its size from the definition. If either measure is missing the user is
    // asked, and the answer is stored in Rpt for the code that reads it later; declining ends the
    // run.
    if (Rpt->Papel == 256 && (anchoP <= 0 || altoP <= 0)) {
      if (!PedirTamanoPagina(anchoP, altoP)) throw Fin{};
      Rpt->AnchoP = static_cast<float>(anchoP);
      Rpt->AltoP = static_cast<float>(altoP);
    }
    // The printer's present size is the fallback when PaginaDeDefinicion gives no page.
    double ancho = Impresora->width(), alto = Impresora->height();
    if (const auto pagina = PaginaDeDefinicion(Impresora->name(), ancho, Rpt->Papel, anchoP, altoP)) {
      ancho = pagina->ancho;
      alto = pagina->alto;
      if (Rpt->Papel == 256) yAct = 0;
    }
    // The orientation turns whatever paper the printer ends up with; a size
    // of the definition's own is taken as it is written.
    if (Rpt->Papel != 256) {
      // Sorting the sides first makes the result independent of how the printer was turned: 12240
      // by 15840 and 15840 by 12240 both become 15840 by 12240 when horizontal.
      const double corto = std::min(ancho, alto), largo = std::max(ancho, alto);
      ancho = horizontal ? largo : corto;
      alto = horizontal ? corto : largo;
    }
    Impresora->setPaper(ancho, alto);
    Impresora->setScaleTwips();
  });
}

void ZbtImpresora::PrepararSalida(long Target) {
  const auto tipo = Target == 1 ? zbt::report::TipoDestino::DirectoImpresora : zbt::report::TipoDestino::VistaPrevia;
  paso([&] {
    Impresora->setDocName(Rpt->Titulo.isEmpty() ? QStringLiteral("Reporte") : Rpt->Titulo);
    Doc->PrepararSalida(Impresora, tipo, static_cast<int>(rsDatos->recordCount()));
  });
  // Ending here guarantees the main loop at least one record.
  if (rsDatos->recordCount() <= 0) {
    Mensaje(QStringLiteral("No hay registros para imprimir"));
    throw Fin{};
  }
  rsDatos->moveFirst();
  paso([&] { Doc->setRsRpt(ComoRegistros(rsDatos)); });
  paso([&] {
    zbt::printing::Surface& s = obj();
    s.setFontName(Rpt->FuenteName);
    // Font and size go in before measuring, because textHeight depends on them; the height of "A"
    // becomes the line height.
    s.setFontSize(Rpt->FuenteSize);
    FuenteRpt = Rpt->FuenteName;
    AltoLinea = std::lround(s.textHeight(QStringLiteral("A")));
  });
  NumPagina = 1;
  // Labels start from 0 and other reports from where the document stands after its preparation,
  // but neither above the top margin. With a margin of 567, labels start at 567, while a report
  // standing at 1800 stays there.
  yAct = Rpt->TipoInforme == 2 ? 0 : Doc->CurrentY();
  if (yAct <= Rpt->MargenSup) yAct = Rpt->MargenSup;
  InicioCuerpo = yAct;
}
