/*
 * Links the third party on screen to a role, edits the customer's commercial options and shows a
 * points query. The options travel from the customer row into a parameter set, through a modal
 * dialog that changes that set, and back as the SET parts of one UPDATE. The permissions granted
 * beforehand are used twice, to decide which values are open to change and which columns are
 * written. The points query uses the same dialog for display only and writes nothing.
 */
#include "ZerbatSQL/panels/Terceros.h"

#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/contexto/DialogoParametros.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/data/SqlVistas.h"
#include "ZerbatSQL/forms/frmMaestro.h"
#include "ZerbatSQL/general/ChequeosProducto.h"
#include "ZerbatSQL/sesion/Autorizacion.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtAdoBasic/ZbtAdoBL.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Currency.h"

using zbt::ado::Literal;
using zbt::ado::ZbtADO;
using zbt::basic::ZbtParametros;

namespace {

// The three role buttons differ only in the role passed; the third party is the toolbar's current
// IdRS. AsignarRolTercero takes the environment and session by reference, so both are checked
// first.
void Vincular(frmMaestro& v, RolTercero rol) {
  ZbtADO* ed = v.Botones->EntornoDatos();
  const Sesion* s = v.Contexto().sesion.get();
  if (!ed || !s) return;
  AsignarRolTercero(*ed, *s, rol, v.Botones->IdRS.toString(), false);
}

// One option of the customer: its parameter, the column it is read from and
// the permission that lets it be changed.
struct Opcion {
  // This is the key PartesUpdate uses to fetch the edited value, and it can differ from the
  // column: ManejaCartera is read from Cartera, and Plan from CodPlan. Renaming one means changing
  // the lookup too.
  const char* nombre;
  const char* tipo;
  const char* formato;
  const char* columna;
  const char* lista;
  const char* permiso;
};
constexpr Opcion kOpciones[] = {
    {"TipoCliente", "Texto", "UCASE", "TipoCliente", "tiposcliente", "08_005"},
    {"Vendedor", "TEXTO", "UCASE", "Vendedor", "vendedores", "08_004"},
    {"ManejaCartera", "Logico", "", "Cartera", "", "08_006"},
    {"Plazo", "Numero", "###,##0", "Plazo", "", "08_006"},
    {"Plan", "TEXTO", "UCASE", "CodPlan", "planescartera", "08_006"},
    {"Cupo", "Numero", "Currency", "Cupo", "", "08_006"},
};
// Each permission named in kOpciones must appear here, or its options would stay locked for
// everyone. Four options share 08_006, yet it is asked for once.
constexpr const char* kPermisos[] = {"08_004", "08_005", "08_006"};

const QString kErrorConsulta = QStringLiteral("Ocurrió un error Consultando parametros de Clientes");

// The customer row; a table without the salesperson column gets it once.
zbt::recordset::RecordsetPtr FilaCliente(ZbtADO& ed, const QString& id, bool& reparada) {
  const QString sql = QStringLiteral("SELECT * FROM clientes WHERE IdCliente = ") + Literal(id);
  auto rs = ed.OpenRS(sql);
  // A failed read, a row that already has the column and a repair already tried all return here,
  // so the ALTER runs at most once for a given flag.
  if (!rs || zbt::ado::zbtAdoBL().ExisteCampoRS(rs, QStringLiteral("Vendedor")) || reparada) return rs;
  // Set before the ALTER is tried, so the caller can tell a failed repair from a failed read.
  reparada = true;
  if (!ed.ExecuteSQL(QStringLiteral("ALTER TABLE `clientes` ADD COLUMN  `Vendedor` varchar(15) NOT NULL default '';")))
    return nullptr;
  // The first recordset was opened without the new column, so the row has to be read again.
  return ed.OpenRS(sql);
}

// A null column becomes an empty string, so the dialog starts from a blank value.
QVariant ValorCampo(const zbt::recordset::RecordsetPtr& rs, const char* columna) {
  const QVariant v = rs->value(QString::fromLatin1(columna));
  return v.isNull() ? QVariant(QString()) : v;
}

// A whole number typed for the customer type or the term; none otherwise.
std::optional<qlonglong> Entero(const QVariant& valor) {
  bool ok = false;
  const qlonglong n = valor.toString().trimmed().toLongLong(&ok);
  if (ok) return n;
  // Reached by texts that are whole numbers in another notation: "12.0" fails as an integer, reads
  // as 12 and is accepted, while "12.5" differs from its truncated value and gives none.
  const double d = valor.toDouble(&ok);
  if (ok && d == double(qlonglong(d))) return qlonglong(d);
  return std::nullopt;
}

// The limit as money: the dialog gives a number, an untouched value is the
// column's own, a text is read with either decimal mark.
zbt::vb::Currency Monto(const QVariant& valor) {
  if (valor.typeId() == QMetaType::Double) return zbt::vb::Currency::fromDouble(valor.toDouble());
  if (valor.typeId() == qMetaTypeId<zbt::vb::Currency>()) return valor.value<zbt::vb::Currency>();
  return zbt::vb::Currency::fromDouble(ConvertirANumero(NormalizarNumero(valor.toString())));
}

// The SET parts the user may write, "" when a value does not fit its column.
QStringList PartesUpdate(ZbtParametros& p, const QStringList& concedidos, QString& error) {
  // An empty result has two meanings, told apart by error: a value was refused, or no permission
  // was granted. A refusal also drops the parts already gathered, so the valid ones are not saved
  // alone.
  QStringList partes;
  if (concedidos.contains(QLatin1String("08_005"))) {
    const auto tipo = Entero(p.Item(QStringLiteral("TipoCliente")).Valor());
    // Both ends are allowed: 0 and 255 pass, while -1, 256 and a blank are refused.
    if (!tipo || *tipo < 0 || *tipo > 255) {
      error = QStringLiteral("El tipo de cliente << ") + p.Item(QStringLiteral("TipoCliente")).Valor().toString() +
              QStringLiteral(" >> no es un número de lista de precios");
      return {};
    }
    partes << QStringLiteral("TipoCliente = ") + QString::number(*tipo);
  }
  if (concedidos.contains(QLatin1String("08_006"))) {
    const auto plazo = Entero(p.Item(QStringLiteral("Plazo")).Valor());
    if (!plazo) {
      error = QStringLiteral("El plazo << ") + p.Item(QStringLiteral("Plazo")).Valor().toString() +
              QStringLiteral(" >> no es un número de días");
      return {};
    }
    const zbt::vb::Currency monto = Monto(p.Item(QStringLiteral("Cupo")).Valor());
    // These four columns depend on one permission and are written together, including those the
    // user left as they were.
    partes << QStringLiteral("Cartera = ") + zbt::ado::LiteralLogico(p.Item(QStringLiteral("ManejaCartera")).Valor().toBool())
           << QStringLiteral("Cupo = ") + Literal(QVariant::fromValue(monto))
           << QStringLiteral("Plazo = ") + QString::number(*plazo)
           << QStringLiteral("CodPlan = ") + Literal(p.Item(QStringLiteral("Plan")).Valor().toString());
  }
  if (concedidos.contains(QLatin1String("08_004"))) {
    const QString vendedor = p.Item(QStringLiteral("Vendedor")).Valor().toString().trimmed();
    partes << QStringLiteral("Vendedor = ") + (vendedor.isEmpty() ? QStringLiteral("NULL") : Literal(vendedor));
  }
  return partes;
}

}  // namespace

void VincularCliente_Click(frmMaestro& v) { Vincular(v, kRolCliente); }
void VincularProveedor_Click(frmMaestro& v) { Vincular(v, kRolProveedor); }
void VincularVendedor_Click(frmMaestro& v) { Vincular(v, kRolVendedor); }

void OpcClientes_Click(frmMaestro& v) {
  ZbtADO* ed = v.Botones->EntornoDatos();
  Sesion* s = v.Contexto().sesion.get();
  if (!ed || !s) return;
  // This permission opens the command; the three in kPermisos then decide what can be changed
  // inside it.
  if (!AutorizarProcedimiento(*s, QStringLiteral("08_001"))) return;
  const QString id = v.Botones->IdRS.toString();
  bool reparada = false;
  const auto rs = FilaCliente(*ed, id, reparada);
  // Covers a refused ALTER, a failed second read and a column still absent. A first read that
  // failed has reparada false and gets the message below.
  if (reparada && (!rs || !zbt::ado::zbtAdoBL().ExisteCampoRS(rs, QStringLiteral("Vendedor")))) {
    zbt::ui::message(QStringLiteral("Ocurrió un error inesperado \r\nConsulte a Soporte Tecnico"));
    return;
  }
  if (!rs || rs->recordCount() == 0) {
    zbt::ui::message(kErrorConsulta);
    return;
  }
  rs->moveFirst();
  // Gathered before the dialog opens, and the same list later filters the UPDATE, so a value shown
  // without permission is never written.
  QStringList concedidos;
  for (const char* permiso : kPermisos)
    if (AutorizarProcedimiento(*s, QString::fromLatin1(permiso))) concedidos << QString::fromLatin1(permiso);
  ZbtParametros p;
  for (const Opcion& o : kOpciones)
    p.Add(QString::fromLatin1(o.nombre), QString::fromLatin1(o.tipo), QString::fromLatin1(o.formato),
          ValorCampo(rs, o.columna), QString::fromLatin1(o.lista), {}, !concedidos.contains(QString::fromLatin1(o.permiso)));
  PeticionParametros peticion;
  peticion.Parametros = &p;
  peticion.Dueno = &v;
  peticion.SesionValores = s;
  if (!MostrarDialogoParametros(peticion)) return;
  QString error;
  const QStringList partes = PartesUpdate(p, concedidos, error);
  // Must be tested before the empty list, because a refused value also returns no parts and would
  // otherwise end without a message.
  if (!error.isEmpty()) {
    zbt::ui::message(error);
    return;
  }
  if (partes.isEmpty()) return;
  if (!ed->ExecuteSQL(QStringLiteral("UPDATE clientes SET ") + partes.join(QStringLiteral(", ")) +
                      QStringLiteral(" WHERE IdCliente = ") + Literal(id))) {
    zbt::ui::message(QStringLiteral("Ocurrió un error Guardando parametros de Clientes"));
    return;
  }
  v.Botones->Refrescar();
}

void ConsultarPuntos_Click(frmMaestro& v) {
  ZbtADO* ed = v.Botones->EntornoDatos();
  Sesion* s = v.Contexto().sesion.get();
  const auto datos = v.Botones->ConjuntoDatos();
  // A position below 1 means there is no current row, even when the recordset has rows.
  if (!ed || !s || !datos || datos->recordCount() == 0 || datos->absolutePosition() < 1) return;
  const QString tercero = v.Botones->Field(QStringLiteral("IdTercero"), QString()).toString();
  const auto sql = SqlDeVista(*ed, {QStringLiteral("07ConsultaPuntos"), {QStringLiteral("NitClt = ") + tercero}, {}, s});
  // No SQL for the view, a failed query and an empty result all end the command without opening
  // the dialog.
  if (!sql) return;
  const auto rs = ed->OpenRS(*sql);
  if (!rs || rs->recordCount() == 0) return;
  rs->moveFirst();
  ZbtParametros p;
  for (int i = 0; i < rs->fieldCount(); ++i) {
    // The type goes by position, so the view must return its three text columns first (indexes 0
    // to 2) and numbers from index 3 on. The captions are the view's own column names.
    const bool texto = i < 3;
    p.Add(rs->field(i).name(), texto ? QStringLiteral("TEXTO") : QStringLiteral("NUMERO"),
          texto ? QStringLiteral("TCASE") : QStringLiteral("###,##"), rs->value(i), {}, {}, true);
  }
  PeticionParametros peticion;
  peticion.Parametros = &p;
  peticion.Dueno = &v;
  peticion.SesionValores = s;
  // The result is ignored because there is nothing to save, however the dialog is closed.
  MostrarDialogoParametros(peticion);
}
