// Preparing a loaded definition before its window uses it: the definition's
// parameter list becomes a parameter collection bound to the session, the
// user picks the rows of pick-list parameters within the user's row filter,
// and the definition gets its opening filter.
#include <QStringList>

#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/shell/DefinicionFormularios.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/listas/ElegirDeLista.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtApp/FilaDatos.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/ui/DialogService.h"

namespace {

// Entries of a parameter list beyond this number are dropped.
constexpr int kMaxEntradas = 256;

struct Entrada {
  QString nombre, tipo, origen, campoLlave, tag, texto;
};

// Words count by position: name, type, a third word that is skipped, origin, key column and tag.
// "Bodega TEXTO = vwBodegas CodBod" gives origin "vwbodegas" and key "CODBOD". Empty pieces are
// kept, so a double blank shifts the words after it. Missing words read as "", and a missing type
// becomes TEXTO.
Entrada leerEntrada(const QString& texto) {
  const QString t = texto.trimmed();
  const QStringList w = t.split(QLatin1Char(' '));
  Entrada e;
  e.texto = t.toUpper();
  e.nombre = w.value(0).trimmed();
  e.tipo = w.value(1).trimmed().toUpper();
  if (e.tipo.isEmpty()) e.tipo = QStringLiteral("TEXTO");
  e.origen = w.value(3).trimmed().toLower();
  e.campoLlave = w.value(4).trimmed().toUpper();
  e.tag = w.value(5).trimmed().toUpper();
  return e;
}

// Ties a word of the parameter list to a session value. valor is a function, so the value is read
// when the parameter is filled and not when the table is made.
struct ValorSesion {
  const char* palabra;
  const char* nombre;
  const char* tipo;
  QVariant (*valor)();
};
QVariant puesto() { return SesionActual().PuestoActivo; }
QVariant fecha() { return SesionActual().FechaPrograma; }
QVariant mes() { return SesionActual().MesActivo; }
QVariant sucursal() { return SesionActual().SucursalActiva; }
// Each nombre, in capitals, is also a palabra of the table. refrescar needs this: an "AFECTAR"
// entry is added as "Puesto" and must be found again under that name. Keep it so when adding a
// row.
const ValorSesion kSesion[] = {
    {"AFECTAR", "Puesto", "TEXTO", puesto},    {"PUESTO", "Puesto", "TEXTO", puesto},
    {"FECHA", "Fecha", "Fecha", fecha},        {"FECHASESION", "FechaSesion", "Fecha", fecha},
    {"MESACT", "Mes", "Texto", mes},           {"MES", "Mes", "Texto", mes},
    {"CODMES", "CodMes", "Texto", mes},        {"SUCURSAL", "Sucursal", "Texto", sucursal},
};

const ValorSesion* valorSesion(const QString& palabra) {
  const QString p = palabra.toUpper();
  for (const auto& s : kSesion)
    if (p == QLatin1String(s.palabra)) return &s;
  return nullptr;
}

// Which source wins when a name is both a statement of the definition and a table.
enum class Orden { SqlDefPrimero, TablaPrimero };

// One preparation: stops at the first refusal or cancelled choice.
class Preparacion {
 public:
  explicit Preparacion(zbt::app::cFormulario& f) : f_(f) {}

  // Fills the empty collection in the order of the list, asking the user once per entry with an
  // origin.
  bool construir() {
    const QStringList entradas = f_.StrParametros.split(QLatin1Char(',')).mid(0, kMaxEntradas);
    for (const QString& texto : entradas) {
      const Entrada e = leerEntrada(texto);
      if (e.origen.isEmpty()) {
        agregarSinOrigen(e);
        continue;
      }
      const auto valor = elegir(e.origen, e.campoLlave, Orden::SqlDefPrimero);
      if (!valor) return false;
      // Origin and key column are stored with the parameter, because refrescar asks again from
      // them without reading the list.
      f_.prmts->Add(e.nombre, QStringLiteral("TEXTO"), {}, {}, e.origen, *valor, true, e.tag, e.campoLlave);
      // Each choice replaces the one before, so with several pick lists CampoWhere and ValorWhere
      // come from the last.
      recordar(e.nombre, *valor);
    }
    return true;
  }

  // Keeps the parameters and renews their values: session ones are read again and pick lists are
  // asked again. One that has neither source gets its Ok mark cleared. The items count from 1.
  bool refrescar() {
    for (int i = 1; i <= f_.prmts->Count(); ++i) {
      zbt::basic::ZbtParametro& p = f_.prmts->Item(i);
      if (p.Origen.isEmpty()) {
        const ValorSesion* s = valorSesion(p.Nombre);
        if (s) p.setValor(s->valor());
        else p.Ok = false;
        continue;
      }
      const auto valor = elegir(p.Origen, p.CampoLlave, Orden::TablaPrimero);
      if (!valor) return false;
      p.setValor(*valor);
      recordar(p.Nombre, *valor);
    }
    return true;
  }

  // Runs after a full success, so a cancelled preparation leaves the definition's earlier filter
  // fields alone. With no pick list, field and value are set to empty.
  void terminar() {
    QString clausula = f_.prmts->CLAUSULA().trimmed();
    if (clausula.size() > 3) clausula = QStringLiteral(" WHERE ") + clausula;
    f_.CampoWhere = campo_;
    f_.ValorWhere = valor_;
    f_.FiltroWhere = clausula;
  }

 private:
  // A session word brings its own name and type from the table, and the whole entry in capitals
  // takes the place of the tag. For other names the entry's type is used and no value is given.
  void agregarSinOrigen(const Entrada& e) {
    if (const ValorSesion* s = valorSesion(e.nombre)) {
      f_.prmts->Add(QString::fromLatin1(s->nombre), QString::fromLatin1(s->tipo), {}, {}, {}, s->valor(), true, e.texto, {});
      return;
    }
    f_.prmts->Add(e.nombre, e.tipo);
  }

  void recordar(const QString& campo, const QString& valor) {
    campo_ = campo;
    valor_ = valor;
  }

  // The user's row filter on the key column; nothing when the user has none.
  std::optional<QString> filtroUsuario(const QString& campoLlave) const {
    // A missing application, form list, current row or filter text all end as an empty filter, and
    // so in the refusal.
    const auto& app = Programa().Aplicacion;
    const auto filas = app ? app->FormsRS() : nullptr;
    const zbt::app::FilaDatos* fila = filas ? filas->actual() : nullptr;
    const QString filtro = fila ? zbt::app::textoColumna(*fila, QStringLiteral("FiltroUF")).trimmed() : QString();
    if (filtro.isEmpty()) {
      zbt::ui::message(QStringLiteral("Este formulario requiere Filtros para cada Usuario y Su cuenta no los tiene"),
                       zbt::ui::Buttons::Ok, zbt::ui::Icon::Information,
                       QStringLiteral("Consulte con el Usuario Administrador"));
      return std::nullopt;
    }
    // "*" lifts the restriction. The blank differs from nothing, which means refused.
    if (filtro == QLatin1String("*")) return QStringLiteral(" ");
    // The filter is the inside of an IN list: "1,2" on CODBOD gives " WHERE CODBOD IN(1,2) ". The
    // leading blank matters, as sentencia joins this straight to the table name.
    return QStringLiteral(" WHERE ") + campoLlave + QStringLiteral(" IN(") + filtro + QStringLiteral(") ");
  }

  std::optional<QString> sentencia(const QString& origen, const QString& filtro, Orden orden) const {
    zbt::ado::ZbtADO* ed = SesionActual().fmED;
    const QString definida = f_.SqlDef().ValorClave(origen);
    const bool hayTabla = ed && ed->ExisteTabla(origen);
    // The definition's statement becomes a derived table, which MySQL requires to have an alias,
    // here z. The filter stands outside it and so works on its result columns.
    const QString deSqlDef = QStringLiteral("SELECT * FROM (") + definida + QStringLiteral(")z ") + filtro;
    const QString deTabla = QStringLiteral("SELECT * FROM ") + origen + filtro;
    // A first preparation prefers the definition's own statement; a refresh the table.
    if (orden == Orden::SqlDefPrimero && !definida.isEmpty()) return deSqlDef;
    // Whichever source is preferred, the other serves when it is missing; the message comes when
    // there is neither.
    if (hayTabla) return deTabla;
    if (!definida.isEmpty()) return deSqlDef;
    zbt::ui::message(QStringLiteral("La Vista [") + origen + QStringLiteral("] No esta Definida en la Seccion SqlDef"),
                     zbt::ui::Buttons::Ok, zbt::ui::Icon::Information, QStringLiteral("Consulte a Soporte Tecnico"));
    return std::nullopt;
  }

  // The value the user picks for a pick-list parameter; nothing when refused or not chosen.
  std::optional<QString> elegir(const QString& origen, const QString& campoLlave, Orden orden) {
    // The filter comes first, so a user without one is refused before any table is looked up.
    const auto filtro = filtroUsuario(campoLlave);
    if (!filtro) return std::nullopt;
    const auto sql = sentencia(origen, *filtro, orden);
    if (!sql) return std::nullopt;
    zbt::ado::ZbtADO* ed = SesionActual().fmED;
    // sentencia can succeed without a connection when the definition has its own statement, but
    // the list needs one to run it.
    if (!ed) return std::nullopt;
    OrigenLista lista;
    lista.SQLLista = *sql;
    EleccionLista eleccion;
    if (!ElegirDeLista(*ed, QStringLiteral("800; 4000"), QString(), 0, lista, eleccion)) return std::nullopt;
    return eleccion.ValorDev;
  }

  zbt::app::cFormulario& f_;
  QString campo_, valor_;
};

}  // namespace

void AppZbtWE_FormPrev(zbt::app::FormPrevArgs& args) {
  if (!args.oFrm) return;
  zbt::app::cFormulario& f = *args.oFrm;
  // A definition without parameters drops the filter that an earlier opening may have left in it.
  if (f.StrParametros.isEmpty()) {
    f.CampoWhere.clear();
    f.ValorWhere.clear();
    f.FiltroWhere.clear();
    return;
  }
  Preparacion p(f);
  bool ok = false;
  // An empty collection is built from the list; a filled one is refreshed, so its parameters are
  // not added twice.
  if (!f.prmts || f.prmts->Count() == 0) {
    // construir adds through this pointer, so the collection must exist before it runs.
    if (!f.prmts) f.prmts = std::make_shared<zbt::basic::ZbtParametros>();
    ok = p.construir();
  } else {
    ok = p.refrescar();
  }
  if (!ok) {
    // A refusal or a cancelled choice is handed back to the caller through the arguments.
    args.Cancelar = true;
    return;
  }
  p.terminar();
}
