/*
 * Turns a view identifier into SQL with its values filled in and, on request, into an open data
 * set. The order is IdSql, then GenerarSQL, then ABRIR; IdSql raises vistaLista_, without which
 * GenerarSQL refuses to work. The views are kept in cargadas_ as shared pointers, so a caller
 * holds the very object the catalogue keeps. The first load builds the parameters from their
 * declarations, while a repeated request marks again which of them have to be asked.
 */
#include "ZerbatSQL/views/ZbtVistas.h"

#include "ZerbatSQL/scripts/ParametrosSQL.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/views/ClavesVista.h"
#include "ZerbatSQL/views/dlgParametros.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Dates.h"
#include "platform/vb/VbError.h"

namespace {

bool depurando() { return bool(Programa().EnDepuracion); }

// "yymm" of a date value; "" when the value is no date.
QString codigoMes(const QVariant& fecha) {
  // A date of 15 March 2024 gives "2403"; a value that is no date gives the empty string instead
  // of reaching CDate.
  if (!zbt::vb::IsDate(fecha)) return QString();
  return zbt::vb::CDate(fecha).date().toString(QStringLiteral("yyMM"));
}

bool esMesDeFecha(const QString& nombre) {
  return nombre.compare(QLatin1String("MesFechaINI"), Qt::CaseInsensitive) == 0 ||
         nombre.compare(QLatin1String("MesFechaFIN"), Qt::CaseInsensitive) == 0;
}

void fijarMes(zbt::basic::ZbtParametros& ps, const QString& mes, const QString& fecha) {
  // Both names must be declared: a view with MesFechaINI but no FechaINI keeps whatever its month
  // parameter held. GenerarSQL calls this after the questions, since the month comes from the date
  // just answered.
  if (!ps.Existe(mes) || !ps.Existe(fecha)) return;
  auto& p = ps.Item(mes);
  p.setValor(codigoMes(ps.Item(fecha).Valor()));
  p.Ok = true;
}

}  // namespace

ZbtVistaPtr ZbtVistas::VistaEnCol(const QString& IdVista) const {
  for (const auto& v : cargadas_)
    if (v->ID().compare(IdVista, Qt::CaseInsensitive) == 0) return v;
  return nullptr;
}

ZbtVistaPtr ZbtVistas::IdSql(zbt::ado::ZbtADO& ed, const QString& IdVista, const QString& Tipo) {
  Cancelado = false;
  // Debug mode forgets the kept views, so an edited definition is read again at the next request.
  if (depurando()) cargadas_.clear();
  ZbtVistaPtr v = VistaEnCol(IdVista);
  try {
    if (v) {
      Reusar(ed, *v);
    } else {
      v = std::make_shared<ZbtVista>();
      v->setID(IdVista);
      if (!Cargar(ed, *v, Tipo)) {
        vistaLista_ = false;
        return nullptr;
      }
      // Kept from here on; a view whose definition was not found does not get this far, so the
      // next request looks for it again.
      cargadas_.push_back(v);
      PrimeraPasada(ed, *v);
    }
  } catch (const zbt::vb::VbError&) {
    if (depurando()) throw;
    if (!v) return nullptr;
  }
  vistaLista_ = true;
  return v;
}

void ZbtVistas::PrimeraPasada(zbt::ado::ZbtADO& ed, ZbtVista& v) {
  hayParametros_ = false;
  // With no declaration text Parametros stays null, which GenerarSQL and Reusar both read as a
  // view that has nothing to ask.
  if (v.ParametrosStr.size() < 3) return;
  QString lista = v.ParametrosStr;
  // A table definition may carry its placeholder delimiter after a bar: "lista | #" gives the list
  // "lista" and the delimiter "#". Without a bar the delimiter is set to empty text.
  if (v.Tipo == QLatin1String("BD")) {
    const QStringList partes = lista.split(QLatin1Char('|'));
    lista = partes[0].trimmed();
    v.setSepVariable(partes.size() > 1 ? partes[1].trimmed() : QString());
  }
  v.Parametros = std::make_shared<zbt::basic::ZbtParametros>();
  for (const auto& d : LeerDeclaraciones(lista)) {
    QString claveDefecto;
    const QVariant defecto = DefectoVista(ed, d.defecto, claveDefecto);
    const auto clave = ClaveNombreVista(ed, d.nombre, IDRS1);
    auto& p = v.Parametros->Add(d.nombre, d.tipo, QString(), defecto, d.origen, clave ? clave->valor : QVariant(),
                                clave && clave->locked);
    p.VarDefault = claveDefecto;
    // The month of a date parameter is derived when the SQL is generated, never asked.
    if (esMesDeFecha(d.nombre)) p.Ok = true;
    hayParametros_ = true;
  }
}

void ZbtVistas::Reusar(zbt::ado::ZbtADO& ed, ZbtVista& v) {
  hayParametros_ = v.Parametros != nullptr;
  if (!hayParametros_) return;
  // ABRIR generates only when this text is blank, so clearing it makes the view take the new
  // values instead of reopening with the former ones.
  v.StrSQL.clear();
  for (int i = 1; i <= v.Parametros->Count(); ++i) {
    auto& p = v.Parametros->Item(i);
    const QString nombre = p.Nombre.trimmed().toUpper();
    const auto clave = ClaveNombreVista(ed, nombre, IDRS1);
    if (esMesDeFecha(nombre)) {
      p.Ok = true;
    } else if (nombre == QLatin1String("FORMULACOSTEO")) {
    } else if (clave && clave->locked && !clave->valor.toString().isEmpty()) {
      p.setValor(clave->valor);
    } else {
      p.Ok = false;
    }
    // Under ANTERIOR the previous answer becomes the proposed one. A date key is worked out again
    // at each reuse, so a kept view does not go on proposing the date it was loaded with.
    if (p.VarDefault == QLatin1String("ANTERIOR")) {
      p.setValorPred(p.Valor());
    } else if (p.VarDefault != QLatin1String("LISTAPRED") && !p.VarDefault.isEmpty()) {
      if (const auto fecha = FechaDeClave(p.VarDefault)) p.setValorPred(*fecha);
    }
  }
}

bool ZbtVistas::GenerarSQL(zbt::ado::ZbtADO& ed, ZbtVistaPtr& V) {
  Cancelado = false;
  if (!vistaLista_ || !V) {
    const QString id = V ? V->ID() : QString();
    V = std::make_shared<ZbtVista>();
    SQL.clear();
    if (depurando()) zbt::ui::message(QStringLiteral("La vista ") + id + QStringLiteral(" No genero Sentencia SQL"));
    return false;
  }
  try {
    hayParametros_ = V->Parametros != nullptr;
    const auto dialogo = [](zbt::basic::ZbtParametros& preguntas) {
      dlgParametros dlg;
      dlg.Parametros = &preguntas;
      dlg.CargarCamposOk = false;
      dlg.Show();
      return dlg.Ok;
    };
    if (hayParametros_ && !PreguntarFaltantes(*V->Parametros, dialogo)) {
      Cancelado = true;
      return false;
    }
    if (hayParametros_) {
      fijarMes(*V->Parametros, QStringLiteral("MesFechaINI"), QStringLiteral("FechaINI"));
      fijarMes(*V->Parametros, QStringLiteral("MesFechaFIN"), QStringLiteral("FechaFIN"));
    }
    V->ReemplazarParametros(false);
    if (!V->Ok || !CorrerBeforeOpen(ed, *V)) {
      SQL.clear();
      V->StrSQL.clear();
      V->EstadoRS1 = false;
      return false;
    }
  } catch (const zbt::vb::VbError&) {
    if (depurando()) throw;
    SQL.clear();
    return false;
  }
  if (depurando()) {
    const QString raya(100, QLatin1Char('-'));
    MostrarTexto(raya + QStringLiteral("\r\nVISTA: ") + V->ID() + QStringLiteral("\r\n") + raya +
                 QStringLiteral("\r\n") + V->StrSQL);
  }
  // The values are already in, so they are lower-cased along with the rest; a view that depends on
  // capitals needs ForzarMinusculas off. The debug window above shows the text before this change.
  if (V->ForzarMinusculas) V->StrSQL = V->StrSQL.toLower();
  V->EstadoRS1 = false;
  return true;
}

bool ZbtVistas::CorrerBeforeOpen(zbt::ado::ZbtADO& ed, ZbtVista& v) {
  if (v.BeforeOpen.trimmed().isEmpty()) return true;
  SQL = v.BeforeOpen;
  if (depurando()) MostrarTexto(QStringLiteral("Function GenerarSQL... V.BeforeOpen: \r\n") + v.BeforeOpen);
  // Runs the pieces in order and stops at the first that fails; those already run are not undone
  // here.
  for (const QString& pieza : v.SentenciasBeforeOpen) {
    if (pieza.trimmed().isEmpty()) continue;
    const QString sql = v.ForzarMinusculas ? pieza.toLower() : pieza;
    long filas = 0;
    if (ed.ExecuteSQL(sql, filas, QString())) continue;
    if (depurando())
      zbt::ui::message(QStringLiteral("La vista ") + v.ID() +
                       QStringLiteral(" No ejecuto correctamente la Sentencia especificada por BeforeOpen \r\n") + sql);
    return false;
  }
  return true;
}

bool ZbtVistas::ABRIR(zbt::ado::ZbtADO& ed, ZbtVistaPtr& V) {
  if (!V) return false;
  if (V->StrSQL.trimmed().isEmpty() && !GenerarSQL(ed, V)) {
    vistaLista_ = false;
    return false;
  }
  if (V->StrSQL.trimmed().isEmpty() || !V->Ok) {
    vistaLista_ = false;
    V->EstadoRS1 = false;
    return false;
  }
  V->Rs1 = ed.OpenRS(V->StrSQL, 1, 3, false, true);
  vistaLista_ = V->EstadoRS1 = V->Rs1 != nullptr;
  return vistaLista_;
}

QString ZbtVistas::ReemplazarParametros(const QString& texto, bool) const {
  if (!Parametros || Parametros->Count() == 0) return texto;
  // A value that cannot stand where its placeholder is gives no text.
  return SustituirParametros(texto, *Parametros, QStringLiteral("{"), QStringLiteral("}")).value_or(QString());
}

ZbtVistas& VistasApp() { return SesionActual().Cache<ZbtVistas>(); }

std::optional<QString> SqlDeVistaDelCatalogo(zbt::ado::ZbtADO& ed, const PeticionVista& p) {
  ZbtVistas& catalogo = VistasApp();
  ZbtVistaPtr vista = catalogo.IdSql(ed, p.IdVista, QStringLiteral("VISTA"));
  if (!vista) return std::nullopt;
  // An optional assignment counts only if the view declares its name, the part before the first
  // "=": "IdProd = 5" looks for IdProd. The assignments in Parametros go to setParametro without
  // that test.
  for (const QString& asignacion : p.ParametrosSiExisten)
    if (vista->ObtenerParametro(asignacion.section(QLatin1Char('='), 0, 0).trimmed())) vista->setParametro(asignacion);
  for (const QString& asignacion : p.Parametros) vista->setParametro(asignacion);
  if (!catalogo.GenerarSQL(ed, vista)) return std::nullopt;
  return vista->StrSQL;
}
