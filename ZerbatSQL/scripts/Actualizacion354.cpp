// The run that brings a database older than 3.5.4 to the program's version:
// the table sections of the 3.5 upgrade text, its first block, the numbered
// steps, its second block and the stamp of the components it upgraded. The
// numbered steps include the billing resolutions (3509): the numbering of a
// document with a cash box reads them, so an upgraded company without them
// could not number any such document. Each
// step is one all-or-nothing unit committed when it finished (table
// definitions commit on their own, so the run cannot be one transaction);
// the stamp comes last, so a database stopped midway is still older than
// 3.5.4 and the next login runs the whole again, finding done what was done.
#include <QRegularExpression>

#include "ZerbatSQL/basedatos/ObjetosBaseDatos.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Recursos.h"
#include "ZerbatSQL/scripts/VersionesPrograma.h"
#include "ZerbatSQL/scripts/ZbtUpdateBD.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/FilasLeidas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtBasic/ZbtCadenas.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Strings.h"

using zbt::ado::ValorSQL;

namespace {

using zbt::vb::kCrLf;

// The tables of the run, in the order their sections run.
const char* const kTablas[] = {"marcas",   "vistas350",     "forms350",           "rpts350",
                               "script350", "comisiones",   "planescartera",      "productos_facturacion",
                               "productos_combinados", "listas", "itemslista", "documentossal_aut",
                               "estados_conte"};

QString TextoActualizacion() { return LeerRecursoTexto(QStringLiteral("ACTVERSION35"), QStringLiteral("CONFIGAPP"), 64); }

}  // namespace

std::vector<zbt::ado::SentenciaGuion> SentenciasObjetosDeSeccion(const QString& texto, const QString& Seccion) {
  const QString lista = zbt::basic::ZbtCadenas::MidSeccion(texto, Seccion);
  QStringList nombres;
  for (const QString& n : lista.split(QRegularExpression(QStringLiteral("[,\\r\\n]+"))))
    if (!n.trimmed().isEmpty() && !n.trimmed().startsWith(QLatin1Char('#'))) nombres << n.trimmed();
  return nombres.isEmpty() ? std::vector<zbt::ado::SentenciaGuion>{} : SentenciasObjetos(nombres, true);
}

bool ZbtUpdateBD::PasoConfirmado(const QString& paso, const std::function<bool()>& correr) {
  if (!correr()) {
    if (informeFalla_.isEmpty()) informeFalla_ = paso + QStringLiteral(": ") + informeUltimo_;
    return false;
  }
  confirmados_ << paso;
  return true;
}

bool ZbtUpdateBD::ScriptACT(const QString& Seccion, const QString& Tipo, const QString& RECURSO, const QString& StrScript) {
  const QString texto = !StrScript.isEmpty() ? StrScript : LeerRecursoTexto(RECURSO, Tipo, 64);
  if (texto.isEmpty()) {
    zbt::ui::message(QStringLiteral("No se encontró el recurso [") + RECURSO + QStringLiteral("]"));
    return false;
  }
  const QString cuerpo = zbt::basic::ZbtCadenas::MidSeccion(texto, Seccion);
  if (cuerpo.isEmpty()) {
    zbt::ui::message(QStringLiteral("No se encontró la Seccion [") + Seccion + QStringLiteral("]"));
    return false;
  }
  auto sentencias = zbt::ado::DividirGuion(cuerpo);
  auto objetos = SentenciasObjetosDeSeccion(texto, QStringLiteral("OBJETOS-") + Seccion);
  if (!ConPropietario(objetos)) {
    informeUltimo_ = ED.LastErrorDesc();
    MostrarTexto(informeUltimo_);
    return false;
  }
  for (auto& o : objetos) sentencias.push_back(std::move(o));
  bool ok = false;
  informeUltimo_ = ED.EjecutarSentencias(sentencias, ok, true);
  if (ok && Programa().EnDepuracion) MostrarTexto(informeUltimo_);
  if (!ok) MostrarTexto(informeUltimo_);
  return ok;
}

bool ZbtUpdateBD::SeccionesTablas(const QString& texto) {
  for (const char* t : kTablas) {
    const QString tabla = QLatin1String(t);
    const bool existe = ED.ExisteTabla(tabla);
    const QString seccion = (existe ? QStringLiteral("ALTER-") : QStringLiteral("CREATE-")) + tabla.toUpper();
    const QString cuerpo = zbt::basic::ZbtCadenas::MidSeccion(texto, seccion);
    if (cuerpo.isEmpty()) continue;
    if (!existe) MostrarTexto(seccion + kCrLf + texto);
    const bool ok = PasoConfirmado(seccion, [&] {
      bool fin = false;
      informeUltimo_ = ED.ExecuteScript(QString(), cuerpo, fin, true);
      if (!fin && existe) MostrarTexto(cuerpo);
      if (!fin) MostrarTexto(informeUltimo_);
      return fin;
    });
    if (!ok) return false;
    ED.AddNombreTabla(tabla);
  }
  return true;
}

// The components the run upgraded (rows older than 3.5.4) take the
// program's version and comment of each; the others keep theirs.
bool ZbtUpdateBD::EstamparVersiones() {
  zbt::ado::FilasLeidas f;
  if (!ED.LeerFilas(QStringLiteral("SELECT Tipo, Version FROM controlversion"), f)) return false;
  std::vector<zbt::ado::SentenciaGuion> sentencias;
  for (size_t i = 0; i < f.filas.size(); ++i) {
    const QString tipo = f.Valor(i, QStringLiteral("Tipo")).toString();
    const QString programa = TextoPrograma(tipo);
    if (programa.isEmpty() || CompararNumerosVersion(f.Valor(i, QStringLiteral("Version")).toString(), kVersionFinal354) >= 0)
      continue;
    const VersionComponente v = LeerVersionComponente(programa);
    sentencias.push_back({QStringLiteral("UPDATE controlversion SET Version = %1, ForzarAct = 0, Comentario = %2 WHERE Tipo = %3;")
                              .arg(ValorSQL(v.version), ValorSQL(v.comentario.left(100)), ValorSQL(tipo)),
                          0, false});
  }
  bool ok = false;
  informeUltimo_ = ED.EjecutarSentencias(sentencias, ok, true);
  return ok;
}

bool ZbtUpdateBD::ActualizarVersion354(const QString&, const QString&, bool, const QString&) {
  confirmados_.clear();
  informeFalla_.clear();
  const QString texto = TextoActualizacion();
  if (texto.isEmpty()) {
    zbt::ui::message(QStringLiteral("No se encontró el recurso [ACTVERSION35]"));
    return false;
  }
  if (!SeccionesTablas(texto)) return false;
  if (!PasoConfirmado(QStringLiteral("SCRIPT01"), [&] { return ScriptACT(QStringLiteral("SCRIPT01"), {}, {}, texto); }))
    return false;
  for (int codigo = 3501; codigo <= 3509; ++codigo)
    if (!PasoConfirmado(QString::number(codigo), [&] { return Actualizacion(codigo); })) return false;
  if (!PasoConfirmado(QStringLiteral("SCRIPT02"), [&] { return ScriptACT(QStringLiteral("SCRIPT02"), {}, {}, texto); }))
    return false;
  return PasoConfirmado(QStringLiteral("controlversion"), [&] { return EstamparVersiones(); });
}
