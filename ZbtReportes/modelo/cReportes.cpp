// The cache of loaded reports and the two loaders: from a definition file
// and from a definition held as text.
#include "ZbtReportes/modelo/cReportes.h"

#include <QDir>
#include <QFileInfo>

#include <functional>

#include "ZbtReportes/modelo/Ajustes.h"
#include "ZbtReportes/modelo/Conversion.h"
#include "ZbtReportes/modelo/CrearSiFalta.h"
#include "ZbtReportes/modelo/LectorClaves.h"
#include "ZbtReportes/modelo/Lineas.h"
#include "ZbtReportes/modelo/SeccionArchivo.h"
#include "ZbtReportes/modelo/SeccionTexto.h"

namespace zbt::report {
namespace {

const QString kOrdenEncabezado = QStringLiteral("TEXTO; ALIN; ANCHO; FORMATO; POSX; POSY; FUENTE; TAMAÑO");
const QString kOrdenSubTotalGeneral =
    QStringLiteral("INDEXC; TITULO; ALIN; ANCHO; FORMATO   ; SUBTOTAL; POSX; POSY; FUENTE; TAMAÑO; FORMULA");
const QString kFuenteBase = QStringLiteral("F1; Arial; Normal; TrueType");
const QString kFechaProg = QStringLiteral("{FechaProg}");

// Opens the keys of one section of the definition by its name.
using AbrirSeccion = std::function<std::unique_ptr<LectorClaves>(const QString& seccion)>;

// The keys of "General", in reading order.
void leerGeneral(cReporte& r, const LectorClaves& g, bool conVersion) {
  // A definition held as text skips these two keys, so a new report keeps an empty Version and
  // ImprimirCopyRight false.
  if (conVersion) {
    r.Version = g.texto(QStringLiteral("Version"), QStringLiteral("1.X"));
    r.ImprimirCopyRight = g.booleano(QStringLiteral("CopyRight"), false);
  }
  // The data source is dereferenced without a fallback, so the report must still have the one its
  // constructor made or another non-null one.
  rptSourceDat& o = *r.OrigenDatos();
  o.QUERY = g.texto(QStringLiteral("OrigenDatos"));
  o.TipoOrigen = g.texto(QStringLiteral("TipoOrigen"), QStringLiteral("VIEW"));
  o.CampoQuery = g.texto(QStringLiteral("CampoQuery"));
  o.CampoCurrent = g.texto(QStringLiteral("CampoCurrent"));
  o.CampoLlave = g.texto(QStringLiteral("CampoLlave"));
  o.IdxLlave = g.byte(QStringLiteral("IdxLlave"), 255);
  o.Ordenar = g.texto(QStringLiteral("OrdenarPor"));
  o.Parametros = g.texto(QStringLiteral("Parametros"));
  r.FuenteName = g.texto(QStringLiteral("Fuente"), QStringLiteral("Arial"));
  r.FuenteSize = g.simple(QStringLiteral("Tamaño"), 12);
  r.Font = g.texto(QStringLiteral("Font"), QStringLiteral("F1"));
  r.EstiloEncabezado = g.byte(QStringLiteral("EstiloEncabezado"), 0);
  r.SeccionEnc = g.byte(QStringLiteral("SeccionEnc"), 0);
  r.TipoInforme = g.byte(QStringLiteral("TipoInforme"), 1);
  r.Titulo = g.texto(QStringLiteral("Titulo"));
  r.SubTitulo = g.texto(QStringLiteral("SubTitulo"));
  r.MargenIzq = g.milimetros(QStringLiteral("Izq"));
  r.MargenDer = g.milimetros(QStringLiteral("Der"));
  r.MargenSup = g.milimetros(QStringLiteral("Sup"), 5000);
  r.MargenInf = g.milimetros(QStringLiteral("Inf"), 5000);
  r.Papel = g.entero(QStringLiteral("Papel"), 1);
  r.AltoP = g.milimetros(QStringLiteral("AltoPapel"));
  r.AnchoP = g.milimetros(QStringLiteral("AnchoPapel"));
  r.Orientacion = g.texto(QStringLiteral("Orientacion"), QStringLiteral("Vertical"));
  r.Numeracion = g.booleano(QStringLiteral("Numeracion"), true);
  r.FechaImpresion = g.booleano(QStringLiteral("FechaImpresion"), false);
  r.HoraImpresion = g.booleano(QStringLiteral("HoraImpresion"), false);
  // Upper limit for the section loops of both loaders; without the key they still try "Seccion1".
  r.CantSecciones = g.byte(QStringLiteral("NumeroDeSecciones"), 1);
  r.Filtro = g.texto(QStringLiteral("Filtro"));
  r.VerEncab = g.booleano(QStringLiteral("VerEncab"), false);
  r.VerPie = g.booleano(QStringLiteral("VerPie"), false);
  r.EstiloFirmas = g.byte(QStringLiteral("EstiloFirmas"), 0);

  // The marker is filled in once, at load time, with the session date, so a cached report keeps
  // the date it was loaded with. The match is case-sensitive: "{fechaprog}" stays as written.
  r.SubTitulo.replace(kFechaProg, conv::formatoFecha(ajustes().FechaSesion, QStringLiteral("dd/mmmm/yyyy")),
                      Qt::CaseSensitive);
}

// Numbered lines ("Fila1", "Fila2", ...): the next number is one more than
// the items the list holds; reading stops at the first missing or empty one.
void leerNumeradas(const LectorClaves& l, const QString& prefijo, const std::function<int()>& cuenta,
                   const std::function<void(const QString& linea, const QString& clave)>& agregar) {
  // The loop moves on only because agregar lengthens the list that cuenta measures; an agregar
  // that added nothing would read the same key forever. With "Fila1", "Fila2" and "Fila4" present,
  // an empty list ends with two items.
  for (;;) {
    const QString clave = prefijo + QString::number(cuenta() + 1);
    const QString linea = l.texto(clave);
    if (linea.isEmpty()) return;
    agregar(linea, clave);
  }
}

// Every report has at least one font: "F1" stands in for a missing "Fuente1".
void leerFuentes(cReporte& r, const LectorClaves& l) {
  const auto fuentes = r.Fuentes();
  const QString primera = l.texto(QStringLiteral("Fuente1"));
  // Adding this font outside the loop brings a new list's count to 1, so the numbered read goes on
  // at "Fuente2" even when "Fuente1" is missing.
  fuentes->Add(primera.isEmpty() ? kFuenteBase : primera);
  leerNumeradas(l, QStringLiteral("Fuente"), [&] { return fuentes->Count(); },
                [&](const QString& linea, const QString&) { fuentes->Add(linea); });
}

void leerItems(const LectorClaves& l, const QString& prefijo, EncPie& lista, const QString& orden) {
  leerNumeradas(l, prefijo, [&] { return lista.Count(); },
                [&](const QString& linea, const QString& clave) { lista.Add(linea, clave, orden); });
}

// Page header and footer, and the report header and footer, which both take
// every line of "Objetos".
void leerEncabezados(cReporte& r, const AbrirSeccion& abrir) {
  const auto encabezado = abrir(QStringLiteral("Encabezado"));
  // This order, taken from "Encabezado", also serves the "Pie" and "Objetos" lines below; an
  // "OrdenC" in those sections is not read.
  const QString orden = encabezado->texto(QStringLiteral("OrdenC"), kOrdenEncabezado);
  leerItems(*encabezado, QStringLiteral("Fila"), *r.EncabezadoPag(), orden);
  // The temporary reader lives until the end of the full statement, so the reference passed to
  // leerItems stays valid throughout the call.
  leerItems(*abrir(QStringLiteral("Pie")), QStringLiteral("Fila"), *r.PiePag(), orden);
  const auto objetos = abrir(QStringLiteral("Objetos"));
  // The same lines are read twice because each list counts its own items and so starts again at
  // "Linea1".
  leerItems(*objetos, QStringLiteral("Linea"), *r.EncabezadoRpt(), orden);
  leerItems(*objetos, QStringLiteral("Linea"), *r.PieRpt(), orden);
}

void leerSubTotalGeneral(cReporte& r, const LectorClaves& l) {
  const auto lista = r.SubTotal();
  // Both defaults come from "General" and are set before any subtotal line is added.
  lista->FontPred = r.Font;
  lista->FontSizePred = r.FuenteSize;
  const QString orden = l.texto(QStringLiteral("OrdenC"), kOrdenSubTotalGeneral);
  leerNumeradas(l, QStringLiteral("SubTotal"), [&] { return lista->Count(); },
                [&](const QString& linea, const QString& clave) { lista->Add(linea, clave, orden); });
}

// What both loaders read before the sections.
void leerCabecera(cReporte& r, const AbrirSeccion& abrir, const QString& general, bool conVersion) {
  // Has to run first: the general subtotals and the sections take their default font from r.Font,
  // which is filled here.
  leerGeneral(r, *abrir(general), conVersion);
  leerFuentes(r, *abrir(QStringLiteral("Fuentes")));
  leerEncabezados(r, abrir);
  leerSubTotalGeneral(r, *abrir(QStringLiteral("SubTotalGeneral")));
  // Set before any section is added, since a section without a "Font" key takes this value while
  // its keys are read.
  r.Secciones()->FontPred = r.Font;
}

// Sections are asked for by the number after those already held.
QString nombreSeccion(const Secciones& secciones) {
  // With two sections held this gives "Seccion3".
  return QStringLiteral("Seccion%1").arg(secciones.Count() + 1);
}

// A stored Windows-style folder works here too.
QString unirRuta(const QString& carpeta, const QString& nombre) {
  // The explicit replace is needed because fromNativeSeparators leaves backslashes alone where "/"
  // is the native separator.
  QString ruta = QDir::fromNativeSeparators(QString(carpeta).replace(QLatin1Char('\\'), QLatin1Char('/')));
  // An empty folder gets no slash, which would turn a relative name into a path from the root.
  if (!ruta.isEmpty() && !ruta.endsWith(QLatin1Char('/'))) ruta += QLatin1Char('/');
  return ruta + QString(nombre).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// The definition file; names written in another letter case are found too,
// as the definitions were named on a system that ignores case.
QString rutaDefinicion(const QString& carpeta, const QString& nombre) {
  const QString ruta = unirRuta(carpeta, nombre + QStringLiteral(".ini"));
  const QFileInfo info(ruta);
  if (info.exists()) return ruta;
  // entryList treats the name as a wildcard pattern and ignores case by default, so a name
  // containing "*" or "?" can match other files; the comparison in the loop keeps only a full
  // match. Sorting by name makes the choice repeatable when several files differ only in case.
  const QStringList parecidos = info.dir().entryList({info.fileName()}, QDir::Files, QDir::Name | QDir::IgnoreCase);
  for (const QString& archivo : parecidos)
    if (archivo.compare(info.fileName(), Qt::CaseInsensitive) == 0) return info.dir().filePath(archivo);
  // With no match the path comes back as built, and the caller goes on to read that path.
  return ruta;
}

}  // namespace

std::shared_ptr<cReporte> cReportes::Add(const QString& Key, const QString& FolderRep) {
  const QString carpeta = lineas::recortar(FolderRep);
  // RutaRpt is set before the cache is consulted, so it changes even when a held report is
  // returned. A given folder is taken relative to RutaProg.
  RutaRpt = carpeta.isEmpty() ? ajustes().FolderRpt : unirRuta(ajustes().RutaProg, carpeta);
  std::shared_ptr<report::cReporte> reporte;
  // The cache goes by Key alone: a report already held is returned whatever folder is asked for.
  if (ExisteObj(reporte, Key)) return reporte;
  reporte = std::make_shared<report::cReporte>();
  // Loaded before it is added, so an exception during the load leaves no half-filled report in the
  // cache.
  CargarRpt(Key, *reporte);
  items_.Add(reporte, Key);
  return reporte;
}

// ObjRpt is written only when the answer is true; otherwise it keeps what the caller had.
bool cReportes::ExisteObj(std::shared_ptr<report::cReporte>& ObjRpt, const QString& Key) {
  if (!items_.Contiene(Key)) return false;
  const auto reporte = items_.Item(Key);
  if (!reporte) {
    // A key that holds an empty pointer is dropped, so Add can load the report and store it under
    // the same key.
    items_.Remove(Key);
    return false;
  }
  ObjRpt = reporte;
  return true;
}

void cReportes::CargarRpt(const QString& m_NomArchivo, report::cReporte& ObjCfg) {
  // Depends on RutaRpt, which Add sets just before calling.
  const QString ruta = rutaDefinicion(RutaRpt, m_NomArchivo);
  // One snapshot serves the header and all sections, so the whole load sees the same file contents
  // and counts as one read.
  const SeccionArchivo::Archivo archivo = SeccionArchivo::Leer(ruta);
  const AbrirSeccion abrir = [&](const QString& seccion) { return std::make_unique<SeccionArchivo>(archivo, seccion); };
  leerCabecera(ObjCfg, abrir, QStringLiteral("General"), true);

  const auto secciones = ObjCfg.Secciones();
  // Kept for later calls to the Add overload that reads the file itself; the loop below passes the
  // snapshot instead.
  secciones->RutaIni = ruta;
  // i only counts the passes; the name comes from the sections held. A section missing from the
  // file is still added with defaults, so the numbering moves on.
  for (int i = 1; i <= ObjCfg.CantSecciones; ++i) secciones->Add(nombreSeccion(*secciones), ObjCfg.Version, archivo);
}

void cReportes::Cargar(const QString& StrRpt, report::cReporte& ObjCfg) {
  const AbrirSeccion abrir = [&](const QString& seccion) {
    // Each opening cuts the section out of the full text again; a missing section gives an empty
    // body, whose keys then fall back to their defaults.
    return std::make_unique<SeccionTexto>(cortarSeccion(StrRpt, seccion));
  };
  leerCabecera(ObjCfg, abrir, QStringLiteral("GENERAL"), false);

  const auto secciones = ObjCfg.Secciones();
  for (int i = 1; i <= ObjCfg.CantSecciones; ++i) {
    const QString texto = cortarSeccion(StrRpt, nombreSeccion(*secciones));
    // Unlike the file loader, this one ends at the first missing section: with CantSecciones 3 and
    // no "Seccion2", the report gets one section.
    if (texto.isEmpty() || !secciones->AddSeccion(texto)) break;
  }
}

// Hands out a single report kept apart from the keyed cache and created on first use.
std::shared_ptr<cReporte> cReportes::cReporte() { return crearSiFalta(repuesto_); }

}  // namespace zbt::report
