/*
 * Loads the table parametros at login into the two parameter sets and the session fields the
 * program acts on. Cargar reads the rows in one pass, running the treatment registered for a
 * variable where there is one, then applies the working date, writes defaults for needed rows that
 * were missing and ends by loading the user and the companies. The date is applied after the pass
 * because it is checked against the initial month, which is itself a row. Two smaller entry points
 * reload or edit the single parameter TDTQ.
 */
#include "ParametrosGenerales.h"

#include <QHash>
#include <vector>

#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/data/ReparacionesEsquema.h"
#include "ZerbatSQL/sesion/Autorizacion.h"
#include "ZerbatSQL/sesion/EscrituraDefiniciones.h"
#include "ZerbatSQL/sesion/FechaSesion.h"
#include "ZerbatSQL/sesion/ParametrosSesion.h"
#include "ZerbatSQL/sesion/PuestoActivo.h"
#include "ZerbatSQL/sesion/UsuarioEmpresas.h"
#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "libs/ZbtAdoBasic/ZbtAdoBL.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/recordset/RecordsetError.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Numbers.h"

namespace {

using zbt::recordset::RecordsetPtr;

const QString kMsgErrorTabla = QStringLiteral("Ocurrio un error mientras consultaba la tabla [parametros]");
const QString kSelectTDTQ = QStringLiteral("select * from parametros where variable = 'tdtq';");


using zbt::vb::isFlagSet;

// One row as a treatment sees it: the raw value, invalid when the column held none, and the entry
// just added to ParametrosApp. The pointer is meant for the duration of the call only.
struct Fila {
  QVariant valor;
  zbt::basic::ZbtParametro* entrada;
  QString texto() const { return valor.toString(); }
};

void AvisarFechaDelServidor(const QDate& fija, const QDate& escrita) {
  const QString fmt = QStringLiteral("dd/MM/yyyy");
  zbt::ui::message(QString::fromUtf8("La fecha de trabajo la fija el servidor: %1 (usted escribió %2). La sesión trabaja con "
                                     "esa fecha; un usuario de nivel 5 la cambia o la libera con Sistema, Cambiar Fecha.")
                       .arg(fija.toString(fmt), escrita.toString(fmt)),
                   zbt::ui::Buttons::Ok, zbt::ui::Icon::Information, QStringLiteral("Fecha de Trabajo"));
}

// What the load does with the parameters the program acts on.
using Tratamiento = std::function<void(Sesion&, const Fila&)>;

// Keys are in capitals because Cargar looks them up with the variable name in capitals; a key in
// mixed case would never match. Several treatments test isValid, so their default replaces only a
// missing value, while an empty text is kept as empty.
const QHash<QString, Tratamiento>& Tratamientos() {
  static const QHash<QString, Tratamiento> t{
      {QStringLiteral("CALCULAR_UTILIDAD_SOBRE"),
       [](Sesion& g, const Fila& f) {
         // " costo " becomes COSTO and an empty text becomes VENTA without a word; any other word
         // is told and replaced by VENTA.
         QString v = f.texto().trimmed().toUpper();
         if (v.isEmpty()) v = QStringLiteral("VENTA");
         if (v != QLatin1String("VENTA") && v != QLatin1String("COSTO")) {
           zbt::ui::message(QStringLiteral("El valor << ") + v +
                            QStringLiteral(" >> establecido para el parametro [CALCULAR_UTILIDAD_SOBR]. No es válido "
                                           "\r\nDebe cambiarlo por VENTA o COSTO, por ahora se asumira VENTA"));
           v = QStringLiteral("VENTA");
         }
         // Only the ParametrosApp entry gets the normalised word; Cargar hands the row's own text
         // to ParametrosPrg afterwards.
         f.entrada->setValorPred(v);
       }},
      {QStringLiteral("SOLICITARVENDEDOR"), [](Sesion&, const Fila& f) { f.entrada->setValorPred(isFlagSet(f.valor)); }},
      {QStringLiteral("FECHAPROG"),
       [](Sesion& g, const Fila& f) {
         // An empty value means that no date is fixed, so the date chosen at login stays.
         if (f.texto().isEmpty()) return;
         // A date fixed in another year's database (copied at the year's
         // close) binds no session of this one: the login's date stays.
         const QDate fija = ConvertirAFecha(f.texto(), QStringLiteral("DD/MM/YYYY"));
         if (AnioDeOtraBase(fija)) return;
         // A manager posts, pre-approves and closes months on his working
         // date: he is told it is not the one he typed.
         if (fija != g.FechaPrograma && CuentaPropia(g)) AvisarFechaDelServidor(fija, g.FechaPrograma);
         // Assigned after the notice, which needs the typed date still in FechaPrograma. Only the
         // field changes here; the values derived from it wait for FechaPrg at the end of the
         // load.
         g.FechaPrograma = fija;
       }},
      {QStringLiteral("TDTQ"),
       [](Sesion& g, const Fila& f) { g.TipoDocCotizacion = f.valor.isValid() ? f.texto() : QStringLiteral("OS"); }},
      {QStringLiteral("GENERAR"),
       [](Sesion& g, const Fila& f) { g.GenerarEn = f.valor.isValid() ? f.texto().toUpper() : QStringLiteral("LOCAL"); }},
      {QStringLiteral("TIPOSERVIDOR"),
       [](Sesion& g, const Fila& f) {
         // The text is stored as written and only the comparison ignores case. An unknown type is
         // told but still kept.
         g.TipoServidorActivo = f.valor.isValid() ? f.texto() : QStringLiteral("MASTER");
         const QString v = g.TipoServidorActivo.toUpper();
         if (v != QLatin1String("MASTER") && v != QLatin1String("NODO"))
           zbt::ui::message(QStringLiteral("El Valor << ") + g.TipoServidorActivo +
                            QStringLiteral(" >> para la variable TipoServidor no es conocido"));
       }},
      {QStringLiteral("IPMASTER"), [](Sesion& g, const Fila& f) { g.IPMaestro = f.texto(); }},
      {QStringLiteral("PREFIJO"), [](Sesion& g, const Fila& f) { g.PrefijoDocumentos = f.texto(); }},
      {QStringLiteral("MESINICIAL"),
       [](Sesion& g, const Fila& f) {
         // For the year 2024 MesCero is "2400". It also serves as MesInicial when the row is
         // empty, and it is set even when the row names another month.
         g.MesCero = Programa().AnioSesion.right(2) + QStringLiteral("00");
         g.MesInicial = g.MesCero;
         if (!f.texto().isEmpty()) {
           g.MesInicial = f.texto();
           return;
         }
         zbt::ui::message(QStringLiteral("No se ha definido el Mes de Inicio. Se asume << Enero ") + Programa().AnioSesion +
                              QStringLiteral(" >>"),
                          zbt::ui::Buttons::Ok, zbt::ui::Icon::Information, QStringLiteral("Advertencia"));
       }},
      {QStringLiteral("BD_ORIGEN"), [](Sesion& g, const Fila& f) { g.BDOrigen = f.texto(); }},
      {QStringLiteral("METODO_CONTAB"),
       [](Sesion& g, const Fila& f) { g.MetodoContable = f.valor.isValid() ? f.texto() : QStringLiteral("INTERFACE"); }},
      {QStringLiteral("TIPOEMPRESA"),
       [](Sesion& g, const Fila& f) { setTipoEmpre(g, f.valor.isValid() ? f.texto() : QStringLiteral("COMERCIAL")); }},
      {QStringLiteral("REQUERIR_AP_CT"),
       [](Sesion& g, const Fila& f) { g.RequerirAprobacionCT = isFlagSet(f.valor); }},
  };
  return t;
}

// The parameters the program needs a row for, written when missing.
struct PorOmision {
  const char* variable;  // as written
  int modulo;
  // Spliced into the statement as it stands, so texts carry their own SQL quotes here, while
  // valorMemoria holds the same value without them.
  const char* valorSQL;
  const char* tipo;
  const char* tipoMemoria;
  const char* valorMemoria;
};
// TIPOEMPRESA has no value because EscribirPorOmision asks the user for it.
const PorOmision kPorOmision[] = {
    {"CALCULAR_UTILIDAD_SOBRE", 3, "'VENTA'", "Texto", "TEXTO", "VENTA"},
    {"TIPOEMPRESA", 1, "", "Texto", "TEXTO", ""},
    {"DISTINGUIR_NAL_IMP", 1, "-1", "Logico", "LOGICO", "-1"},
    {"LANZARPRECIOMINIMO", 1, "0", "Logico", "LOGICO", "0"},
    {"SolicitarVendedor", 3, "0", "Logico", "LOGICO", "0"},
    {"BD_ORIGEN", 0, "''", "Texto", "TEXTOSL", ""},
    {"TIPOSERVIDOR", 0, "'MASTER'", "Texto", "TEXTOSL", "MASTER"},
    {"TDTQ", 2, "'OS'", "Texto", "TEXTOSL", "OS"},
    {"METODO_CONTAB", 2, "'INTERFACE'", "Texto", "TEXTOSL", "INTERFACE"},
    {"REQUERIR_AP_CT", 3, "0", "Logico", "LOGICO", "0"},
};

// The TDTQ entry gives VALUES ('TDTQ', 2, 'OS' , 'Texto'). Nothing is escaped, so valorSQL must be
// a constant of the program, as it is in both calls, and not text that a user typed.
QString SentenciaPorOmision(const PorOmision& p, const QString& valorSQL) {
  return QStringLiteral("REPLACE INTO parametros (Variable, Modulo, Valor, Tipo) VALUES ('") +
         QLatin1String(p.variable) + QStringLiteral("', ") + QString::number(p.modulo) + QStringLiteral(", ") +
         valorSQL + QStringLiteral(" , '") + QLatin1String(p.tipo) + QStringLiteral("')");
}

// The company type, asked once per login while the row is missing; "" when
// the user cancels (asked again at the next login).
QString PreguntarTipoEmpresa() {
  // The order must match the button captions below, since the answer is used as the index: 2 gives
  // SIA. Numbers outside 0 to 3, Cancelar among them, give an empty text.
  static const char* kTipos[] = {"COMERCIAL", "CONSOLIDADORCARGA", "SIA", "MULTINIVEL"};
  const int r = MsgBoxPersonal(QStringLiteral("Configurando Parametro General"), QStringLiteral("¿Que tipo de empresa es?"),
                               QStringLiteral("Comercial; Consolidador de Carga; SIA; Multinivel; Cancelar"), 0, 4,
                               2000, 0, QString());
  return r >= 0 && r < 4 ? QLatin1String(kTipos[r]) : QString();
}

void EscribirPorOmision(Sesion& g, zbt::ado::ZbtADO& ed, const PorOmision& p) {
  const QString variable = QString::fromLatin1(p.variable).toUpper();
  if (variable == QLatin1String("TIPOEMPRESA")) {
    const QString tipo = PreguntarTipoEmpresa();
    if (!tipo.isEmpty()) ed.ExecuteSQL(SentenciaPorOmision(p, QLatin1Char('\'') + tipo + QLatin1Char('\'')));
    // After a cancel no row is written, but the session still gets an empty type in memory, so
    // later readers find the parameter.
    g.ParametrosPrg.AddParametro(variable, QStringLiteral("TEXTO"), QString(), tipo);
    setTipoEmpre(g, tipo);
    return;
  }
  const bool escrita = ed.ExecuteSQL(SentenciaPorOmision(p, QLatin1String(p.valorSQL)));
  const QString valor = QLatin1String(p.valorMemoria);
  // This variable goes to ParametrosApp, the set its treatment also changes when the row exists;
  // the others go to ParametrosPrg.
  if (variable == QLatin1String("CALCULAR_UTILIDAD_SOBRE")) {
    g.ParametrosApp.Add(variable, QLatin1String(p.tipoMemoria), QString(), valor, QString(), valor, false);
  } else if (escrita || variable != QLatin1String("SOLICITARVENDEDOR")) {
    g.ParametrosPrg.AddParametro(variable, QLatin1String(p.tipoMemoria), QString(), valor);
  }
}

// The rows of parametros, after the schema repair the login runs first (so
// an older database gets the columns it lacks before anything is read).
RecordsetPtr LeerParametros(zbt::ado::ZbtADO& ed) {
  RepararEsquema(ed);
  return ed.OpenRS(QStringLiteral("select * from parametros;"));
}

// Replaces only an invalid variant; a valid empty text is returned as empty, not as siNulo.
QString TextoONulo(const QVariant& v, const QString& siNulo) { return v.isValid() ? v.toString() : siNulo; }

bool Cargar(Sesion& g) {
  zbt::ado::ZbtADO* ed = g.fmED;
  RecordsetPtr rs = ed ? LeerParametros(*ed) : nullptr;
  if (!rs) {
    zbt::ui::message(QStringLiteral("No se han podido cargar Parametros Generales"));
    return false;
  }
  // An empty table fails the load without a message and before any default is written, unlike a
  // failed query, which is told above.
  if (rs->recordCount() == 0) return false;

  // Names are kept in capitals, so a row SolicitarVendedor or SOLICITARVENDEDOR counts equally as
  // present and its default is not written over it.
  QSet<QString> encontrados;
  for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
    const QString variable = rs->value(QStringLiteral("Variable")).toString();
    const QString tipo = TextoONulo(rs->value(QStringLiteral("Tipo")), QStringLiteral("TEXTO"));
    const QString formato = TextoONulo(rs->value(QStringLiteral("Formato")), QString());
    const QVariant valor = rs->value(QStringLiteral("Valor"));
    // Added before the treatment runs, because the treatment may change this very entry through
    // the pointer in Fila.
    auto& entrada = g.ParametrosApp.Add(variable, tipo, formato, QString(), QString(), TextoONulo(valor, QString()),
                                        false, TextoONulo(rs->value(QStringLiteral("Modulo")), QString()));
    const QString clave = variable.toUpper();
    encontrados.insert(clave);
    if (const auto it = Tratamientos().constFind(clave); it != Tratamientos().constEnd()) (*it)(g, {valor, &entrada});
    g.ParametrosPrg.AddParametro(variable, tipo, formato, TextoONulo(valor, QString()));
  }
  // Covers a login that left no date when no fixed date was taken from the table either: the
  // session starts on today's date.
  if (!g.FechaPrograma.isValid()) g.FechaPrograma = QDate::currentDate();
  // Runs after the loop because the query sets no row order: FECHAPROG may come before MESINICIAL,
  // and FechaPrg needs the initial month. When it accepts the date, it also replaces the FechaProg
  // and MesAbierto values held in memory.
  FechaPrg(g, QString(), g.FechaPrograma);

  // ed cannot be null here, as a null one gives no recordset and returns above.
  for (const PorOmision& p : kPorOmision)
    if (!encontrados.contains(QString::fromLatin1(p.variable).toUpper())) EscribirPorOmision(g, *ed, p);
  rs->close();
  // The result of the whole load is the result of this last step, so false can also mean that the
  // user or the companies did not load.
  return CargarUsuarioYEmpresas(*ed, g);
}

}  // namespace

bool CargarParametrosGenerales(Sesion& sesion) {
  try {
    return Cargar(sesion);
  } catch (const zbt::vb::VbError&) {
    // In debug mode the error is passed on unchanged; otherwise the user gets the general load
    // message and the caller sees false.
    if (Programa().EnDepuracion) throw;
    zbt::ui::message(MensajeErrorCarga());
    return false;
  }
}

bool CargarParametroTDTQ(Sesion& g) {
  zbt::ado::ZbtADO* ed = g.fmED;
  RecordsetPtr rs = ed ? ed->OpenRS(kSelectTDTQ) : nullptr;
  if (!rs) {
    zbt::ui::message(kMsgErrorTabla);
    return false;
  }
  // With no row the session's present value is kept and goes through the same check below.
  if (rs->recordCount() > 0) g.TipoDocCotizacion = rs->value(QStringLiteral("Valor")).toString();
  static const QStringList kValidos{QStringLiteral("AUTO"), QStringLiteral("OS"), QStringLiteral("FV"),
                                    QStringLiteral("TV")};
  const QString v = g.TipoDocCotizacion.toUpper();
  // "fv" becomes FV, while a word outside the list falls back to OS without telling the user.
  g.TipoDocCotizacion = kValidos.contains(v) ? v : QStringLiteral("OS");
  return true;
}

// Edits the TDTQ row by hand under permission 12_000. The row must already exist, since this
// command changes it and does not add one.
void mnuOpcion_Click(Sesion& g) {
  if (AutorizarProcedimiento(g, QStringLiteral("12_000"), 5, {}, {}, {}, QStringLiteral("BD")) == 0) return;
  zbt::ado::ZbtADO* ed = g.fmED;
  RecordsetPtr rs = ed ? ed->OpenRS(kSelectTDTQ, 2, 2) : nullptr;
  if (!rs) {
    zbt::ui::message(kMsgErrorTabla);
    return;
  }
  if (rs->recordCount() == 0) {
    zbt::ui::message(QStringLiteral("Inconsistencia, Consulte a Soporte Tecnico"));
    return;
  }
  // An empty answer is the input box's Cancel: the parameter stays as it was.
  const QString respuesta = zbt::ui::dialogs().inputBox(QStringLiteral("Digite el valor del parametro"), {}, {});
  if (respuesta.trimmed().isEmpty()) return;
  rs->setValue(QStringLiteral("Valor"), respuesta.trimmed());
  // The row is stored before the session's copy changes, so an error thrown by the update leaves
  // TipoDocCotizacion as it was.
  rs->update();
  g.TipoDocCotizacion = respuesta;
}

