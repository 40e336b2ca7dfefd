/*
 * Shows a container's state history or adds a further state to it, as the user chooses. A change
 * runs in a fixed order: the statements of Posicion leave the container's place in session
 * variables, the query of Candidatos reads them, the user picks a state, QuienRegistra settles the
 * name to record, and one INSERT writes it. The statements and the query must therefore run on the
 * same connection. The position is not kept in a field: it is derived each time from the history
 * row with the highest Orden.
 */
#include "ZerbatSQL/containers/EstadosContenedor.h"

#include "ZerbatSQL/containers/SentenciasContenedor.h"
#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/forms/frmMaestroDetalles.h"
#include "ZerbatSQL/listas/ElegirDeLista.h"
#include "ZerbatSQL/sesion/Autorizacion.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Strings.h"

using zbt::ado::ValorSQL;

namespace {

QString S(const char* texto) { return QString::fromUtf8(texto); }

// The history, by order, not by date.
QString Historia(const QString& conte) {
  // conte is pasted in as it comes, so it must already be a quoted SQL literal.
  return SentenciasContenedor::Lineas({S("SELECT Orden, Estado, Fecha, Comentario, Usuario, IdConte "),
                                       S("FROM estados_conte ec JOIN estados e ON ec.IdEst = e.ID "),
                                       S("WHERE ec.IdConte = ") + conte + S(" AND e.USO = 'CONTENEDORES' ORDER BY Orden;")});
}

// The container's position (0 without history) and the order of the next
// mandatory state, left in session variables of the connection.
QStringList Posicion(const QString& conte) {
  // Each entry is executed separately and in this order, because the later ones read what the
  // earlier ones set. An empty subquery leaves NULL, and the IF turns it into 0; otherwise Orden >
  // NULL would match nothing and a container without history could not get its first state.
  return {S("SET @CONTE = ") + conte + S("; "),
          SentenciasContenedor::Lineas({S("SET @OrdenMax = ( "), S("SELECT Orden "),
                                        S("FROM estados_conte ec JOIN estados e ON ec.IdEst = e.ID "),
                                        S("WHERE ec.IdConte = @CONTE AND e.USO = 'CONTENEDORES' ORDER BY Orden DESC LIMIT 1 "),
                                        S(");")}),
          S("SET @OrdenMax = (IF(ISNULL(@OrdenMax), 0, @OrdenMax));"),
          SentenciasContenedor::Lineas({S("SET @PriObl = ( "), S("SELECT Orden FROM estados "),
                                        S("WHERE USO = 'CONTENEDORES' AND Orden > @OrdenMax AND NOT Opcional "),
                                        S("ORDER BY Orden LIMIT 1 "), S("); ")})};
}

// Offers the next mandatory state and the optional ones before it. With orders 1 mandatory, 2
// optional, 3 mandatory and 4 optional, a container at 1 has @OrdenMax 1 and @PriObl 3, so 2 and 3
// are offered and 4 is not. When no mandatory state is left, @PriObl is NULL and neither half
// gives rows.
QString Candidatos() {
  return SentenciasContenedor::Lineas(
      {S("SELECT * FROM "), S("(   /* PRIMER ESTADO OBLIGATORIO SIGUIENTE */ "),
       S("    SELECT Estado, Orden, IF(Opcional, 'Si', 'No')Opcional, Descripcion, Usuarios, ID FROM estados "),
       S("    WHERE USO = 'CONTENEDORES' AND Orden > @OrdenMax AND NOT Opcional "), S("    ORDER BY Orden LIMIT 1 "),
       S(")a "), S("UNION "), S("SELECT * FROM "),
       S("(   /* SIGUIENTES ESTADOS OPCIONALES ANTERIORES AL PRIMER OBLIGATORIO */ "),
       S("    SELECT Estado, Orden, IF(Opcional, 'Si', 'No') Opcional, Descripcion, Usuarios, ID FROM estados  "),
       S("    WHERE USO = 'CONTENEDORES' AND Orden > @OrdenMax AND Orden < @PriObl AND Opcional  "),
       S("    ORDER BY Orden  "), S(")b ORDER BY Orden;  ")});
}

void VerEstado(zbt::ado::ZbtADO& ed, const QString& conte) {
  OrigenLista origen;
  origen.SQLLista = Historia(conte);
  EleccionLista eleccion;
  ElegirDeLista(ed, QStringLiteral("600; 1500; 1200; 4000"), QString(), 0, origen, eleccion);
}

// Who records the state: the session's user, or for a state that names
// its users, who authorised it in the dialog (nobody: refused).
QString QuienRegistra(const Sesion& sesion, const zbt::recordset::Recordset& fila, const QString& salida) {
  const QString usuarios = fila.value(QStringLiteral("Usuarios")).toString();
  // A field of only blanks counts as naming nobody, so the state is recorded without a dialog.
  if (usuarios.trimmed().isEmpty()) return sesion.UsuarioActivo;
  zbt::basic::ZbtParametros parametros;
  const QString estado = fila.value(QStringLiteral("Estado")).toString();
  parametros.Add(QStringLiteral("Estado"), QStringLiteral("TEXTO"), QString(), estado, QString(), estado, true);
  ResultadoAutorizacion r;
  if (AutorizarProcedimiento(sesion, QStringLiteral("TMP7000"), 5, usuarios, QStringLiteral("ForzarAut"),
                             QStringLiteral("Solicitando Autorización para cambiar el estado del Contenedor ") +
                                 zbt::vb::kCrLf + QStringLiteral(" << ") + salida + QStringLiteral(" >>"),
                             QStringLiteral("BD"), &parametros, &r) == 0)
    return {};
  // The history then names the authoriser, not the user of the session; an empty name stops the
  // change in the caller just like a refusal.
  return r.UsuarioAutoriza;
}

// Takes the raw code, unlike VerEstado, because the authorisation text shows it unquoted; the
// quoted form for the SQL is made here.
void CambiarEstado(zbt::ado::ZbtADO& ed, const Sesion& sesion, const QString& salida) {
  const QString conte = ValorSQL(salida);
  // A variable left by another container must not decide this one's states.
  for (const QString& sql : Posicion(conte))
    if (!ed.ExecuteSQL(sql)) {
      zbt::ui::message(QStringLiteral("Ocurrio un error consultando Estados"));
      return;
    }
  const auto candidatos = ed.OpenRS(Candidatos(), 1, 3);
  if (!candidatos) {
    zbt::ui::message(QStringLiteral("Ocurrio un error consultando Estados"));
    return;
  }
  if (candidatos->recordCount() == 0) {
    zbt::ui::message(QStringLiteral("No hay mas estados disponibles"));
    return;
  }
  OrigenLista origen;
  origen.RsLista = candidatos;
  EleccionLista eleccion;
  if (!ElegirDeLista(ed, QStringLiteral("1500; 700; 1000; 5000"), QString(), 0, origen, eleccion) || !eleccion.RsFila ||
      eleccion.RsFila->recordCount() == 0)
    return;
  const QString usuario = QuienRegistra(sesion, *eleccion.RsFila, salida);
  if (usuario.isEmpty()) return;
  // The date is the session's program date, not the server's clock. Nothing else needs updating:
  // the next run of Posicion finds the new row and derives the position from it.
  const bool hecho = ed.ExecuteSQL(
      QStringLiteral("INSERT INTO `estados_conte` (IdEst, IdConte, Fecha, Usuario, Comentario) VALUES (") +
      zbt::ado::NumeroSQL(eleccion.RsFila->value(QStringLiteral("ID")).toString()) + QStringLiteral(", ") + conte +
      QStringLiteral(", ") + ValorSQL(FechaSQL(sesion.FechaPrograma)) + QStringLiteral(", ") + ValorSQL(usuario) +
      QStringLiteral(", '');"));
  zbt::ui::message(hecho ? QStringLiteral("El estado se ha cambiado correctamente")
                         : QStringLiteral("Ocurrió un error intentando cambiar el Estado del Contenedor"));
}

}  // namespace

void OpcionesContenedor(frmMaestroDetalles& v) {
  Sesion* sesion = v.Contexto().sesion.get();
  const QString salida = v.Botones->IdRS.toString();
  if (!sesion || salida.isEmpty()) return;
  const int respuesta = MsgBoxPersonal(QStringLiteral("Opcines - contenedores"), QStringLiteral("¿Qué desea hacer?"),
                                       QStringLiteral("Ver Estado; Cambiar Estado; Cancelar"), 0, 2, 2000);
  zbt::ado::ZbtADO& ed = *v.Botones->EntornoDatos();
  // The answer is the place of the button in the list, counted from 0; Cancelar is 2 and matches
  // neither line.
  if (respuesta == 0) VerEstado(ed, ValorSQL(salida));
  if (respuesta == 1) CambiarEstado(ed, *sesion, salida);
}
