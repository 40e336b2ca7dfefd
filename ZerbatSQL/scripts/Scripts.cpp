/*
 * Loads SQL scripts from files or resources, caches the resource ones under lower-case keys and
 * readies their statements for running. IdScr goes through cargar, which refreshes a cached Script
 * or reads a new one with CargarScr and declares its parameters. GenerarSQL then asks for missing
 * values and substitutes them, so it has to come after IdScr and before Script::Ejecutar. The
 * session supplies parameter values and date defaults, while the debug flag of Programa changes
 * how errors surface and how long cached scripts last.
 */
#include "ZerbatSQL/scripts/Scripts.h"

#include "ZerbatSQL/scripts/CargasDefiniciones.h"
#include "ZerbatSQL/scripts/ParametrosSQL.h"
#include "ZerbatSQL/contexto/DialogoParametros.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Recursos.h"
#include "libs/ZbtBasic/ZbtCadenas.h"
#include "libs/ZbtBasic/ZbtDividirSeccion.h"
#include "libs/ZbtBasic/ZbtLog.h"
#include "libs/ZbtBasic/ZbtSistemaArchivos.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/VbError.h"

namespace {

bool depurando() { return bool(Programa().EnDepuracion); }

// "0", "-1", "True", "False" (any case); nothing for other texts.
std::optional<bool> valorLogico(const QString& t) {
  const QString v = t.trimmed().toLower();
  if (v == QLatin1String("0") || v == QLatin1String("false") || v == QLatin1String("falso")) return false;
  if (v == QLatin1String("-1") || v == QLatin1String("1") || v == QLatin1String("true") ||
      v == QLatin1String("verdadero"))
    return true;
  return std::nullopt;
}

}  // namespace

ScriptPtr Scripts::Add(const QString& Identificador, const QString& sKey) {
  auto s = std::make_shared<Script>();
  s->setID(Identificador);
  if (!sKey.isEmpty() && ObtenerScript(sKey))
    throw zbt::vb::VbError(457, QStringLiteral("Esta clave ya está asociada con un elemento de esta colección"));
  // Entries without a key may repeat, and only their position finds them, since ObtenerScript and
  // Remove skip empty keys.
  cache_.push_back({sKey.toLower(), s});
  return s;
}

ScriptPtr Scripts::Item(int posicion) const {
  // Positions count from 1: Item(1) reads cache_[0], and Item(0) raises error 9.
  if (posicion < 1 || posicion > Count())
    throw zbt::vb::VbError(9, QStringLiteral("El subíndice está fuera del intervalo"));
  return cache_[size_t(posicion - 1)].script;
}

ScriptPtr Scripts::Item(const QString& clave) const {
  auto s = ObtenerScript(clave);
  if (!s) throw zbt::vb::VbError(5, QStringLiteral("Llamada a procedimiento o argumento no válido"));
  return s;
}

void Scripts::Remove(const QString& clave) {
  const QString c = clave.toLower();
  for (auto it = cache_.begin(); it != cache_.end(); ++it)
    if (!it->clave.isEmpty() && it->clave == c) {
      cache_.erase(it);
      return;
    }
  throw zbt::vb::VbError(5, QStringLiteral("Llamada a procedimiento o argumento no válido"));
}

ScriptPtr Scripts::ObtenerScript(const QString& Identificador) const {
  const QString c = Identificador.toLower();
  for (const auto& e : cache_)
    if (!e.clave.isEmpty() && e.clave == c) return e.script;
  return nullptr;
}

// Fields are filled while the text is being checked, so a false return can leave s with a new ID
// or mode. Ok becomes true only at the end, and GenerarSQL relies on it rather than on this
// result.
bool Scripts::CargarScr(Script& s, const QString& IdScript, const QString& FileName) {
  QString texto;
  ContarCargaDefinicion();
  if (!FileName.isEmpty()) {
    texto = zbt::basic::sistemaArchivos().LeerTextoCompleto(FileName);
  } else {
    texto = LeerRecursoTexto(IdScript, QStringLiteral("Scripts"));
    if (depurando() && !texto.isEmpty()) MostrarTexto(texto);
  }
  if (texto.isEmpty()) return false;
  const QString config = zbt::basic::ZbtCadenas::MidSeccion(texto, QStringLiteral("CONFIG"));
  if (depurando()) {
    MostrarTexto(texto);
    MostrarTexto(config);
  }
  zbt::basic::ZbtDividirSeccion claves;
  claves.ConfigSeccion(config);
  if (claves.Count() == 0) return false;

  const QString id = claves.ValorClave(QStringLiteral("IdScript"));
  if (id.isEmpty()) return false;
  s.setID(id);
  const QString modo = claves.ValorClave(QStringLiteral("ModoExecute"));
  if (modo.isEmpty()) return false;
  s.ModoExecute = modo;
  s.ParametrosStr = claves.ValorClave(QStringLiteral("Parametros"));
  const QString paso = claves.ValorClave(QStringLiteral("PasoApaso"));
  // A missing PasoApaso counts as false, but a text valorLogico cannot read, such as "2", rejects
  // the whole script.
  const auto logico = paso.isEmpty() ? std::optional<bool>(false) : valorLogico(paso);
  if (!logico) return false;
  s.pasoApaso = *logico;
  s.StrSqlBrt = zbt::basic::ZbtCadenas::MidSeccion(texto, QStringLiteral("SCRIPT"));
  // Until GenerarSQL runs, StrSQL shows the raw body with its placeholders.
  s.StrSQL = s.StrSqlBrt;
  s.Ok = true;
  return true;
}

ScriptPtr Scripts::IdScr(const QString& IdScript, const QString& Tipo, const QString& FileName) {
  // While debugging, load errors reach the caller. Otherwise a VbError is swallowed and the caller
  // gets whatever is cached under IdScript, which may be nullptr.
  if (depurando()) return cargar(IdScript, Tipo, FileName);
  try {
    return cargar(IdScript, Tipo, FileName);
  } catch (const zbt::vb::VbError&) {
    return ObtenerScript(IdScript);
  }
}

ScriptPtr Scripts::cargar(const QString& IdScript, const QString& Tipo, const QString& FileName) {
  ScriptPtr s;
  // The comparison is case-sensitive, so "file" is looked up as a cached script or resource and
  // FileName is ignored.
  if (Tipo == QLatin1String("FILE")) {
    if (FileName.trimmed().isEmpty()) {
      zbt::ui::message(QStringLiteral("No se ha especificado un Nombre de Archivo"));
      return nullptr;
    }
    s = std::make_shared<Script>();
    CargarScr(*s, IdScript, FileName);
  } else {
    if (auto cacheado = ObtenerScript(IdScript)) {
      Refrescar(*cacheado);
      return cacheado;
    }
    s = std::make_shared<Script>();
    CargarScr(*s, IdScript, QString());
    s->setID(IdScript);
    // While debugging, reading a new resource drops everything cached before it.
    if (depurando()) cache_.clear();
    // A script whose [CONFIG] names another identifier that was loaded
    // before is used without being kept.
    if (!ObtenerScript(s->ID())) cache_.push_back({s->ID().toLower(), s});
  }
  // A declaration of one or two characters counts as none, and the Script keeps the empty
  // parameter set from its constructor.
  if (s->ParametrosStr.size() > 2) Declarar(*s);
  return s;
}

std::optional<QVariant> Scripts::valorSesion(const QString& nombre) const {
  return sesion_ ? ValorSesion(*sesion_, nombre) : std::nullopt;
}

std::optional<QDate> Scripts::fechaDeClave(const QString& clave) const {
  return sesion_ ? FechaDeClave(*sesion_, clave) : std::nullopt;
}

void Scripts::Declarar(Script& s) const {
  s.Parametros = std::make_shared<zbt::basic::ZbtParametros>();
  // The text before the bar lists the parameters and the text after it is the variable separator:
  // "CodNuevo, CodViejo | {" gives two names and "{". Without a bar the separator is empty.
  const QStringList partes = s.ParametrosStr.split(QLatin1Char('|'));
  s.setSepVariable(partes.size() > 1 ? partes[1].trimmed() : QString());
  for (const auto& d : LeerDeclaraciones(partes[0].trimmed())) {
    QString claveDefecto;
    QVariant defecto = d.defecto;
    // A default that is a key is resolved to a date now, or to "*" when it gives none. The key
    // itself stays in VarDefault so that Refrescar can work it out again on later requests.
    if (EsClaveDefecto(d.defecto)) {
      claveDefecto = d.defecto;
      if (const auto fecha = fechaDeClave(d.defecto)) defecto = *fecha;
      else defecto = QStringLiteral("*");
    }
    const auto sesion = valorSesion(d.nombre);
    auto& p = s.Parametros->Add(d.nombre, d.tipo, QString(), defecto, d.origen, sesion.value_or(QVariant()),
                                sesion.has_value());
    p.VarDefault = claveDefecto;
  }
}

// Prepares a cached script for another use: parameters with a non-empty session value take it
// again, and the others lose their Ok mark so they count as not given.
void Scripts::Refrescar(Script& s) const {
  s.StrSQL.clear();
  if (!s.Parametros) return;
  for (int i = 1; i <= s.Parametros->Count(); ++i) {
    auto& p = s.Parametros->Item(i);
    const auto sesion = valorSesion(p.Nombre);
    if (sesion && !sesion->toString().isEmpty()) p.setValor(*sesion);
    else p.Ok = false;
    // ANTERIOR offers the value the parameter holds now as its next default. This comes after the
    // session value is set, so a fresh session value is the one offered. Other keys are resolved
    // to a date again, because the session may have changed since the script was declared.
    if (p.VarDefault.compare(QLatin1String("ANTERIOR"), Qt::CaseInsensitive) == 0) p.setValorPred(p.Valor());
    else if (const auto fecha = fechaDeClave(p.VarDefault); fecha && !p.VarDefault.isEmpty()) p.setValorPred(*fecha);
  }
}

bool Scripts::GenerarSQL(Script& s) {
  Cancelado = false;
  auto fallo = [&s] {
    s.StrSQL.clear();
    return false;
  };
  if (!s.Ok) {
    if (depurando()) zbt::ui::message(QStringLiteral("La vista ") + s.ID() + QStringLiteral(" No genero Sentencia SQL"));
    return fallo();
  }
  try {
    const auto dialogo = [](zbt::basic::ZbtParametros& preguntas) {
      return MostrarDialogoParametros(preguntas, QStringLiteral("Parametros"));
    };
    if (s.Parametros && !PreguntarFaltantes(*s.Parametros, dialogo)) {
      // Set only here, so a caller that gets false can tell a cancelled dialog from a script that
      // failed. This path also leaves StrSQL as it was, unlike fallo.
      Cancelado = true;
      return false;
    }
    if (!s.ReemplazarParametros(false)) return fallo();
  } catch (const zbt::vb::VbError&) {
    // An error raised while asking or substituting is passed on when debugging; otherwise it
    // becomes a plain false with StrSQL emptied.
    if (depurando()) throw;
    return fallo();
  }
  // The log receives StrSQL, the text with its values already in place, between an opening and a
  // closing mark that carry the script's ID.
  if (depurando() && Programa().LogApp) {
    const QString marca = QStringLiteral("# LLAMADA AL SCRIPT: [") + s.ID() + QStringLiteral("]");
    for (const QString& linea : {QStringLiteral("#"), marca, QStringLiteral("#SENTENCIA: "), QStringLiteral("#"),
                                 s.StrSQL, QStringLiteral("#"),
                                 QStringLiteral("# FIN DE LLAMADA AL SCRIPT: [") + s.ID() + QStringLiteral("]"),
                                 QStringLiteral("#")})
      Programa().LogApp->RegistrarLog(linea);
  }
  return s.Ok;
}

Scripts& ScriptsApp(Sesion& sesion) { return sesion.Cache<Scripts>(); }
