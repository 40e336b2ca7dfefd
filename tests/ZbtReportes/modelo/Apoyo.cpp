/*
 * Gives the report tests a scratch folder the loader reads from, a recordset held in memory, and
 * ways to compare results. CarpetaReportes points the shared settings at its folder, so a
 * definition written there is found by its name. RegistrosMemoria answers misuse with numbered
 * ErrorReporte exceptions, and errorDe turns such an exception back into its number. volcar
 * flattens a loaded report into lines of text, with cmp, campo and seccion formatting the parts,
 * so that two loads can be compared as strings.
 */
#include "Apoyo.h"

#include <QDir>

namespace zbt::report::prueba {

// The settings are shared and are not put back here, so a test needs an AjustesLimpios built
// before this object; built after it, that constructor would wipe the folder just set.
CarpetaReportes::CarpetaReportes() { ajustes().FolderRpt = dir_.path() + QLatin1Char('/'); }

// The text must come with bare LF line ends: each LF gains a CR, so CR LF would turn into CR CR
// LF.
void CarpetaReportes::escribir(const QString& nombre, const QString& texto, text::Encoding codificacion) const {
  QString crlf = texto;
  crlf.replace(QLatin1String("\n"), QLatin1String("\r\n"));
  text::writeTextFile(QDir(dir_.path()).filePath(nombre + QStringLiteral(".ini")), crlf, codificacion);
}

int RegistrosMemoria::RecordCount() const {
  if (sinCuenta) throw ErrorReporte(3021, QStringLiteral("sin cuenta"));
  return static_cast<int>(filas_.size());
}

// Positions count from 1, so record 1 is filas_[0], and the check of both ends keeps posicion_ - 1
// in range. A bad column index is not an ErrorReporte: at() throws std::out_of_range, which
// errorDe lets through.
QVariant RegistrosMemoria::valor(int indice) const {
  if (bof() || eof()) throw ErrorReporte(3021, QStringLiteral("No hay registro actual"));
  return filas_.at(posicion_ - 1).at(indice);
}

QVariant RegistrosMemoria::valor(const QString& nombre) const {
  // The name is resolved before the position is checked, so an unknown name gives 3265 even with
  // no current record, while a known one then gives 3021. Among repeated names the first column
  // wins.
  int i = 0;
  while (i < campos_.size() && campos_[i].compare(nombre, Qt::CaseInsensitive) != 0) ++i;
  if (i == campos_.size()) throw ErrorReporte(3265, QStringLiteral("No se encontró el elemento"));
  return valor(i);
}

namespace {

// Each arg call fills the lowest-numbered markers still left, so the calls must stay in the order
// of the columns.
QString cmp(const cCmp& c) {
  return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|%10|%11")
      .arg(c.Tipo, c.Texto)
      .arg(c.Alin)
      .arg(c.PosX)
      .arg(c.Posy)
      .arg(c.Ancho)
      .arg(c.Alto)
      .arg(c.Formato, c.Font)
      .arg(c.Size)
      .arg(c.NombreVariable);
}

QString campo(const cCampo& c) {
  return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|%10|%11|%12|%13|%14")
      .arg(c.Nombre)
      .arg(c.IndexC)
      .arg(c.Titulo)
      .arg(static_cast<int>(c.Alin))
      .arg(c.Ancho)
      .arg(c.Alto)
      .arg(c.Formato, c.SubTot)
      .arg(c.VrSubTot)
      .arg(c.PosX)
      .arg(c.Posy)
      .arg(c.Font)
      .arg(c.Size)
      .arg(c.Formula);
}

// ValorCG is not written, so two dumps can match while it differs.
QString seccion(cSeccion& s) {
  QString t = QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|%10|%11|%12|%13|%14|%15|%16|%17|%18")
                  .arg(s.PosicionX)
                  .arg(s.PosicionY)
                  .arg(s.Estilo)
                  .arg(s.Bordes)
                  .arg(s.Encabezado)
                  .arg(s.Etiquetas)
                  .arg(s.AnchoG)
                  .arg(s.AltoG)
                  .arg(s.Columnas)
                  .arg(s.Filas)
                  .arg(s.IdxCantCU)
                  .arg(s.Ancho)
                  .arg(s.FuenteName)
                  .arg(s.FuenteSize)
                  .arg(s.NomCG)
                  .arg(s.StOculto)
                  .arg(s.StEstilo)
                  .arg(s.StAlto);
  // This second template numbers its markers from %1 again; it is filled before it is appended, so
  // the two halves do not mix.
  t += QStringLiteral("|%1|%2|%3|%4|%5|%6|%7|%8|%9|%10|%11|%12|%13")
           .arg(s.StPosX)
           .arg(s.StPosY)
           .arg(s.EspRows)
           .arg(s.EspCols)
           .arg(s.ImprimirResolucion)
           .arg(s.Multilinea)
           .arg(s.MaxLineas)
           .arg(s.SaltoPagina)
           .arg(s.RepetirTP)
           .arg(s.IdxMarcador)
           .arg(s.Font)
           .arg(s.Size)
           .arg(s.StEtiquetas);
  for (const auto& c : *s.Campos()) t += QStringLiteral("\n  campo ") + campo(*c);
  for (const auto& c : *s.SubTotales()) t += QStringLiteral("\n  subtotal ") + campo(*c);
  return t;
}

}  // namespace

QString volcar(cReporte& r) {
  QStringList l;
  l << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|%10|%11|%12|%13|%14|%15|%16")
           .arg(r.Version)
           .arg(r.ImprimirCopyRight)
           .arg(r.EstiloEncabezado)
           .arg(r.SeccionEnc)
           .arg(r.TipoInforme)
           .arg(r.Titulo, r.SubTitulo)
           .arg(r.Papel)
           .arg(r.AnchoP)
           .arg(r.AltoP)
           .arg(r.Orientacion)
           .arg(r.Numeracion)
           .arg(r.FechaImpresion)
           .arg(r.HoraImpresion)
           .arg(r.CantSecciones)
           .arg(r.Filtro);
  l << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|%10")
           .arg(r.MargenIzq)
           .arg(r.MargenDer)
           .arg(r.MargenSup)
           .arg(r.MargenInf)
           .arg(r.FuenteName)
           .arg(r.FuenteSize)
           .arg(r.VerEncab)
           .arg(r.VerPie)
           .arg(r.EstiloFirmas)
           .arg(r.Font);
  const rptSourceDat& o = *r.OrigenDatos();
  l << QStringList{o.QUERY, o.TipoOrigen, o.CampoQuery, o.CampoCurrent, o.CampoLlave, QString::number(o.IdxLlave),
                   o.Parametros, o.Ordenar}
           .join('|');
  for (const auto& f : *r.Fuentes())
    l << QStringLiteral("fuente %1|%2|%3|%4").arg(f->ID, f->Nombre).arg(int(f->Estilo())).arg(int(f->Tipo));
  // The labels keep the lists apart: the report header and footer can hold equal lines, and an
  // item in the wrong list would otherwise be hard to tell.
  const std::pair<const char*, std::shared_ptr<EncPie>> listas[] = {{"encabezado", r.EncabezadoPag()},
                                                                     {"pie", r.PiePag()},
                                                                     {"encabezadoRpt", r.EncabezadoRpt()},
                                                                     {"pieRpt", r.PieRpt()}};
  for (const auto& [nombre, lista] : listas)
    for (const auto& c : *lista) l << QLatin1String(nombre) + QLatin1Char(' ') + cmp(*c);
  for (const auto& c : *r.SubTotal()) l << QStringLiteral("subtotal ") + campo(*c);
  for (const auto& s : *r.Secciones()) l << QStringLiteral("seccion ") + seccion(*s);
  return l.join('\n');
}

// Only ErrorReporte is caught; another exception passes through to the test instead of being taken
// for a number.
int errorDe(const std::function<void()>& llamada) {
  try {
    llamada();
  } catch (const ErrorReporte& e) {
    return e.Number();
  }
  return 0;
}

}  // namespace zbt::report::prueba
