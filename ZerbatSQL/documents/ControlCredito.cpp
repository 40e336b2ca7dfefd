/*
 * Decides whether a document paid on credit may go ahead, and how much may still be added to it.
 * AutorizarCredito weighs the client's plan in a fixed order (cash purchase, arrears, balance,
 * quota, general permission), and each permission works on one shared parameter set whose answers
 * TomarConcedido copies back. The outcome is written by Escribir and told by Avisar, or handed to
 * the caller to write later. plan_ is a reference shared with the owner, so the amount granted
 * there is what PuedeAdicionar and ActualizarPlan go by afterwards. ed_ must be set before
 * AutorizarCredito or Escribir uses it.
 */
#include "ZerbatSQL/documents/ControlCredito.h"

#include "ZerbatSQL/contexto/DialogoParametros.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/sesion/Autorizacion.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Format.h"

using zbt::ado::ValorSQL;
using zbt::basic::ZbtParametros;
using zbt::vb::Currency;

namespace {

// One currency unit, the tolerance of the balance checks: arrears of 0.80 or exactly 1.00 pass as
// none, 1.01 do not.
const Currency kUno = Currency::fromRaw(Currency::kScale);
const QString kCredito = QStringLiteral("CREDITO");
const QString kVistaMora = QStringLiteral("04SaldoMora");

QString Moneda(Currency c) { return zbt::vb::Format(QVariant::fromValue(c), QStringLiteral("Currency")); }
QVariant Valor(Currency c) { return QVariant::fromValue(c); }
Currency Leido(ZbtParametros& p, const char* nombre) { return Currency::fromVariant(p.Item(QString::fromLatin1(nombre)).Valor()); }

// A whole number typed in a header field; nothing for anything else.
std::optional<int> Entero(const QString& texto) {
  bool ok = false;
  // The whole text must be a number: " 30 " gives 30, while "30 d", "12.5" and an empty field give
  // nothing.
  const int n = texto.trimmed().toInt(&ok);
  return ok ? std::optional<int>(n) : std::nullopt;
}

// Without bloqueado the parameter keeps the lock it had, so a value can be changed without opening
// or closing the field to the user.
void Fijar(ZbtParametros& p, const char* nombre, const QVariant& valor, std::optional<bool> bloqueado = std::nullopt) {
  auto& prm = p.Item(QString::fromLatin1(nombre));
  prm.setValor(valor);
  if (bloqueado) prm.Locked = *bloqueado;
}

// The client's overdue balance and its longest arrears, through the view
// the installation may redefine; false when it gave no data.
struct Mora {
  Currency saldo;
  QString dias;
  // Tells a balance that could not be read from a true zero, since both leave saldo at 0.
  bool fallo = false;
};

// A view that cannot be opened is a failure in either case. One that opens without a recordset is
// a failure just when the plan demands zero arrears (exigida); otherwise it reads as no arrears,
// as does a view without rows. The first row alone is read, so the view has to give the client's
// figures in one row.
Mora LeerMora(zbt::ado::ZbtADO& ed, Sesion& sesion, const QString& tercero, bool exigida, QString& Mensaje) {
  Mora m;
  ZbtVistas& vistas = VistasApp(sesion);
  ZbtVistaPtr vista = vistas.IdSql(ed, kVistaMora, QStringLiteral("VISTA"));
  if (vista) vista->setParametro(QStringLiteral("CodigoClt = ") + tercero);
  if (!vista || !vistas.ABRIR(ed, vista)) {
    Mensaje = QStringLiteral("No se pudo abrir la vista ") + kVistaMora;
    MensajeEstado(Mensaje, 1);
    m.fallo = true;
    return m;
  }
  if (!vista->Rs1) {
    if (exigida) {
      Mensaje = QStringLiteral("No se pudo obtener el DataSet de la vista ") + kVistaMora;
      MensajeEstado(Mensaje, 1);
      m.fallo = true;
    }
    return m;
  }
  if (vista->Rs1->recordCount() > 0) {
    vista->Rs1->moveFirst();
    m.saldo = Currency::fromVariant(vista->Rs1->value(u"SaldoMora"));
    m.dias = vista->Rs1->value(u"MoraMax").toString();
  }
  return m;
}

// The client has at least one cash sale in the journal: a transaction with a
// debit and a credit on the cash (11) and income (41) accounts.
std::optional<bool> TieneVentaContado(zbt::ado::ZbtADO& ed, const QString& tercero) {
  // A transaction debiting 100 to an account starting with 11 and crediting 100 to one starting
  // with 41 has both sums at 100 and counts. If the debit goes to an account starting with 13, the
  // filter drops that line, TotalContado is 0 and HAVING discards the transaction. No value at all
  // means the query failed, which the caller must not read as "no cash sale".
  const auto rs = ed.OpenRS(
      QStringLiteral("SELECT CodTransaccion, SUM(Debito) TotalContado, SUM(Credito) TotalVenta FROM diario WHERE Tercero = ") +
      ValorSQL(tercero) +
      QStringLiteral(" AND LEFT(Cuenta, 2) IN ('11', '41') GROUP BY CodTransaccion HAVING TotalContado > 0 AND TotalVenta > 0"));
  if (!rs) return std::nullopt;
  return rs->recordCount() > 0;
}

}  // namespace

ControlCredito::ControlCredito(Sesion& sesion, VentanaCredito ventana, EstadoCredito& credito, PlanCliente& plan)
    : sesion_(sesion), ventana_(std::move(ventana)), credito_(credito), plan_(plan) {
  // Autorizar and Informar are held as replaceable functions, so the checks can run without their
  // dialogs. Both defaults capture this and are good just while the object stays where it was
  // built.
  Autorizar = [this](const QString& codigo, ZbtParametros& p, QString& usuario) {
    ResultadoAutorizacion r;
    // The dialog gets the address of the caller's parameters, so what the user enters there is
    // read from the same set by TomarConcedido.
    const bool ok = AutorizarProcedimiento(sesion_, codigo, 5, {}, {}, {}, QStringLiteral("BD"), &p, &r) != 0;
    usuario = r.UsuarioAutoriza;
    return ok;
  };
  Informar = [this](ZbtParametros& p) {
    PeticionParametros pet;
    pet.Parametros = &p;
    pet.SesionValores = &sesion_;
    MostrarDialogoParametros(pet);
  };
}

// A window that gives no loader counts as a failed load.
bool ControlCredito::CargarPlanCartera() { return ventana_.Cargar ? ventana_.Cargar() : false; }

// The term of the document: the typed one when it lies between 1 and the
// client's term, else the client's (a term that is no whole number too).
int ControlCredito::PlazoDelDocumento() const {
  const auto campo = ventana_.Campo(QStringLiteral("Plazo"));
  const std::optional<int> tecleado = campo ? Entero(campo->texto) : std::nullopt;
  // With a client's term of 30, a typed 15 stays 15, while 0, 45 or "abc" give 30.
  if (tecleado && *tecleado >= 1 && *tecleado <= credito_.PlazoCliente) return *tecleado;
  return credito_.PlazoCliente;
}

// With no Autorizar function set, the permission is refused.
bool ControlCredito::Conceder(const QString& Codigo, ZbtParametros& p, QString& usuario) {
  return Autorizar && Autorizar(Codigo, p, usuario);
}

// Call it after a granted permission, as it replaces the plan's authorised amount with the one in
// the dialog. The term granted is taken as entered, even above the client's own; text that is no
// whole number falls back to the client's term.
void ControlCredito::TomarConcedido(ZbtParametros& p, int& Plazo, QString& comentario) {
  plan_.ValorAutorizado = Leido(p, "Autorizar");
  Plazo = Entero(p.Item(QStringLiteral("Plazo")).Valor().toString()).value_or(credito_.PlazoCliente);
  // An empty comment is stored as empty text, not as no comment at all.
  comentario = QStringLiteral("") + p.Item(QStringLiteral("Comentario")).Valor().toString();
}

// True lets the document go on; false refuses it with the reason in Mensaje. Forzar asks for
// permission again even when an amount is already authorised. Plazo is left untouched for
// documents outside documentossalida and for those not paid on credit, as both return before it is
// set.
bool ControlCredito::AutorizarCredito(const QString& IdDocOrigen, QString& Mensaje, int& Plazo, bool Forzar,
                                      EscriturasCredito* Diferidas) {
  if (ventana_.TablaPri().toLower() != QLatin1String("documentossalida")) return true;
  if (ventana_.FormEspecifico && !ventana_.FormEspecifico()) return true;
  if (!CargarPlanCartera())
    zbt::ui::message(QStringLiteral("No fué posible consultar parámatros de cartera"));
  const QString tipo = ventana_.Tipo();
  // For these types the amount to authorise is the whole document: it is proposed as the total and
  // locked. For the others it starts from the amount already authorised and can be edited.
  const bool autorizarTotal = tipo == QLatin1String("DP") || tipo == QLatin1String("DS") ||
                              (tipo == QLatin1String("CT") && !IdDocOrigen.isEmpty());
  if (credito_.VariableFP != kCredito) return true;
  const Currency total = ventana_.Total();
  Plazo = PlazoDelDocumento();
  const auto fp = ventana_.Campo(QStringLiteral("formapago"));
  idFormaPago_ = fp ? Entero(fp->texto).value_or(0) : 0;

  // This one set serves each dialog below, so a value changed at one step is still there at the
  // next. Fijar, Leido and TomarConcedido find the parameters by these names, which must stay in
  // step with them.
  ZbtParametros p;
  p.Add(QStringLiteral("Plan"), QStringLiteral("Texto"), QStringLiteral("UCASE"), {}, {}, plan_.CodPlan, true);
  p.Add(QStringLiteral("CupoAsignado"), QStringLiteral("Numero"), QStringLiteral("Currency"), {}, {}, Valor(plan_.CupoAsignado), true);
  p.Add(QStringLiteral("SaldoActual"), QStringLiteral("Numero"), QStringLiteral("Currency"), {}, {}, Valor(plan_.SaldoActual), true);
  p.Add(QStringLiteral("SaldoMora"), QStringLiteral("Numero"), QStringLiteral("Currency"), {}, {}, Valor(Currency()), true);
  p.Add(QStringLiteral("CupoDisponible"), QStringLiteral("Numero"), QStringLiteral("Currency"), {}, {}, Valor(plan_.CupoDisponible), true);
  p.Add(QStringLiteral("TotalDoc"), QStringLiteral("Numero"), QStringLiteral("Currency"), {}, {}, Valor(total), true);
  p.Add(QStringLiteral("Autorizar"), QStringLiteral("Numero"), QStringLiteral("Currency"), {}, {},
        Valor(autorizarTotal ? total : plan_.ValorAutorizado), autorizarTotal);
  p.Add(QStringLiteral("Plazo"), QStringLiteral("Numero"), {}, {}, {}, Plazo, false);
  p.Add(QStringLiteral("Comentario"), QStringLiteral("Texto"), {}, {}, {}, QString(), false);

  // A quotation with no source document leaves before any check of the client, with Plazo already
  // settled but nothing written.
  if (IdDocOrigen.isEmpty() && tipo == QLatin1String("CT")) {
    MensajeEstado(QStringLiteral("SE VALIDARA AL MOMENTO DE GENERAR LA VENTA..."), 1);
    return true;
  }
  const auto refusar = [&Mensaje](const QString& texto) {
    Mensaje = texto;
    return false;
  };
  if (!plan_.EnCartera) return refusar(QStringLiteral("Este cliente no ha sido dado de alta en cartera"));
  zbt::ado::ZbtADO& ed = *ed_;
  const QString tercero = ventana_.Campo(QStringLiteral("CodTercero")) ? ventana_.Campo(QStringLiteral("CodTercero"))->texto : QString();
  // A query that fails refuses the credit too: an unknown answer is not taken as a previous cash
  // purchase.
  if (plan_.PrimeroContado) {
    const auto contado = TieneVentaContado(ed, tercero);
    if (!contado) return refusar(QStringLiteral("No fué posible validar si el cliente tiene una venta de contado previa"));
    if (!*contado)
      return refusar(QStringLiteral("El plan de cartera de este cliente, exige que haga por lo menos una compra de contado "
                                    "antes de hacer el primer crédito"));
  }
  // Arrears are read whatever the plan says, but a failed reading stops the credit just when the
  // plan demands zero arrears.
  const Mora mora = LeerMora(ed, sesion_, tercero, plan_.ExigirMoraCero, Mensaje);
  QString usuario, comentario;
  bool registrar = false;
  bool porMora = false;
  if (plan_.ExigirMoraCero) {
    if (mora.fallo) return false;
    if (mora.saldo > kUno) {
      Fijar(p, "SaldoMora", Valor(mora.saldo));
      Fijar(p, "Autorizar", Valor(autorizarTotal ? total : p.Item(QStringLiteral("Autorizar")).Valor().value<Currency>()),
            autorizarTotal);
      // An amount authorised earlier is enough to pass over the arrears, unless Forzar asks again;
      // the checks after this one still run in that case.
      if (plan_.ValorAutorizado <= Currency() || Forzar) {
        Fijar(p, "Autorizar", Valor(autorizarTotal ? total : plan_.CupoDisponible), autorizarTotal);
        Fijar(p, "Comentario", QStringLiteral("Tiene ") + Moneda(mora.saldo) +
                                   QStringLiteral(" de saldo en mora. Y su Plan de Cartera exige Mora Cero (0)"));
        if (!Conceder(QStringLiteral("03_110"), p, usuario))
          return refusar(QStringLiteral("No se permite este crédito en este momento porque el Cliente tiene un saldo en mora de ") +
                         Moneda(mora.saldo) + QStringLiteral(" con ") + mora.dias + QStringLiteral(" dias de mora."));
        TomarConcedido(p, Plazo, comentario);
        // A grant given in spite of arrears stands for the whole credit: the balance, quota and
        // general permission checks below are skipped.
        porMora = true;
      }
    }
  }
  if (!porMora) {
    // The authorised amount must be above the total to avoid the question: with a total of 100, an
    // authorised 100 still asks and 101 does not.
    if (plan_.ExigirSaldoCero && plan_.SaldoActual > kUno && (Forzar || !(plan_.ValorAutorizado > total))) {
      // Opens the amount to the user even where autorizarTotal had locked it at the total.
      p.Item(QStringLiteral("Autorizar")).Locked = false;
      Fijar(p, "Comentario", QStringLiteral("Tiene ") + Moneda(plan_.SaldoActual) +
                                 QStringLiteral(" de saldo y su Plan de cartera exige Saldo Cero (0)"));
      if (!Conceder(QStringLiteral("03_105"), p, usuario))
        return refusar(QStringLiteral("No se permite esta venta a crédito porque el cliente tiene un saldo de ") +
                       Moneda(plan_.SaldoActual) + QStringLiteral(" actualmente"));
      TomarConcedido(p, Plazo, comentario);
    }
    if (plan_.ControlCupo) {
      if (plan_.CupoAsignado <= Currency()) return refusar(QStringLiteral("Este cliente no tiene cupo de crédito asignado"));
      // With 80 available and a total of 100, a document authorised as a whole is over the quota.
      // Other types are over it here when less than one unit is left; their growth is measured
      // item by item in PuedeAdicionar.
      const bool excedido = plan_.CupoDisponible < kUno || (autorizarTotal && plan_.CupoDisponible < total);
      // An amount already authorised, by the balance step above or earlier, takes the place of the
      // quota and no second permission is asked.
      if (excedido && plan_.ValorAutorizado <= Currency()) {
        if (!Conceder(QStringLiteral("03_115"), p, usuario))
          return refusar(QStringLiteral("El cupo de Crédito de este cliente es ") + Moneda(plan_.CupoAsignado) +
                         QStringLiteral(" y su Saldo actual es de ") + Moneda(plan_.SaldoActual) +
                         QStringLiteral("\r\nEl cupo disponible es: ") + Moneda(plan_.CupoDisponible) +
                         QStringLiteral(" Pero el valor de esta factura es ") + Moneda(total) +
                         QStringLiteral("\r\nPuede aumentarle el cupo de cartera a este cliente o pedirle al cliente que abone ") +
                         Moneda(total - plan_.CupoDisponible));
        TomarConcedido(p, Plazo, comentario);
        // The balance step may have unlocked the amount, so a grant of 90 for a total of 100 can
        // come back and is refused here.
        if (autorizarTotal && plan_.ValorAutorizado < total)
          return refusar(QStringLiteral("El Valor Autorizado es inferior al Total de Documento"));
      }
    }
    if (Forzar || plan_.RequiereAut) {
      if (!Conceder(QStringLiteral("03_100"), p, usuario)) return refusar(QStringLiteral("Falló Autorización"));
      TomarConcedido(p, Plazo, comentario);
      // This permission is the one that leaves a row in documentossal_aut; the earlier ones change
      // the plan and the term.
      registrar = true;
    } else {
      // No permission is needed, so the figures are just shown, with the amount locked. Nothing is
      // read back from this dialog, and Plazo stays as settled before.
      p.Item(QStringLiteral("Autorizar")).Locked = true;
      if (Informar) Informar(p);
    }
  }
  // Without quota control, the authorised amount becomes the limit that PuedeAdicionar measures
  // new items against.
  if (!plan_.ControlCupo) plan_.CupoDisponible = plan_.ValorAutorizado;
  EscriturasCredito e;
  e.Plazo = Plazo;
  e.Registrar = registrar;
  e.FormaPago = idFormaPago_;
  e.Valor = plan_.ValorAutorizado;
  e.Usuario = usuario;
  e.Comentario = comentario;
  // Nothing is written or announced in this case: the caller has to run Escribir with the
  // document's id, then Avisar with its result.
  if (Diferidas) {
    *Diferidas = e;
    return true;
  }
  // A failed write does not undo the approval: the result is still true and the failure reaches
  // the user through Avisar or Mensaje.
  Avisar(Escribir(ventana_.IdDoc(), e), e, Mensaje);
  return true;
}

// Shows no dialog and does not touch the window; failures come back in the result for Avisar. The
// two writes are independent, so a term that could not be saved does not stop the authorisation
// from being recorded.
AvisosCredito ControlCredito::Escribir(const QString& IdDoc, const EscriturasCredito& e) {
  AvisosCredito a;
  zbt::ado::ZbtADO& ed = *ed_;
  if (e.Plazo && !ed.ExecuteSQL(QStringLiteral("UPDATE documentossalida SET `Plazo` = ") + QString::number(*e.Plazo) +
                                QStringLiteral(" WHERE IdDocSal = ") + ValorSQL(IdDoc)))
    a.PlazoFallido = true;
  if (!e.Registrar) return a;
  // One statement whether or not the document has a row: two workstations
  // authorising the same document at once both succeed, the later one's
  // values staying.
  const QString sql = QStringLiteral(
      "INSERT INTO documentossal_aut (`IdDoc`, `FormaPago`, `ValorAut`, `Usuario`, `Comentario`) VALUES (%1, %2, %3, %4, %5) "
      "ON DUPLICATE KEY UPDATE `FormaPago` = VALUES(`FormaPago`), `ValorAut` = VALUES(`ValorAut`), "
      "`Usuario` = VALUES(`Usuario`), `Comentario` = VALUES(`Comentario`)");
  // All five values go in a single arg call, which replaces the markers in one pass. Chained calls
  // would take a "%4" inside the user's comment for a marker and break the statement.
  if (!ed.ExecuteSQL(sql.arg(ValorSQL(IdDoc), QString::number(e.FormaPago), e.Valor.toString(), ValorSQL(e.Usuario),
                             ValorSQL(e.Comentario))))
    a.Mensaje = QStringLiteral("No fué posible registrar la Autorización");
  return a;
}

void ControlCredito::Avisar(const AvisosCredito& avisos, const EscriturasCredito& e, QString& Mensaje) {
  if (avisos.PlazoFallido) zbt::ui::message(QStringLiteral("No fué posible actualziar el campo Plazo en el Documento"));
  // The term granted may differ from the typed one, so the header field is brought in line with
  // it. A window without EnMano, or without a Plazo field, is left alone.
  if (e.Plazo && ventana_.EnMano && ventana_.EnMano())
    if (const auto campo = ventana_.Campo(QStringLiteral("Plazo")))
      ventana_.EscribirCampo(campo->indice, QString::number(*e.Plazo));
  if (!e.Registrar) return;
  if (!avisos.Mensaje.isEmpty()) {
    Mensaje = avisos.Mensaje;
    return;
  }
  MensajeEstado(QStringLiteral("Credito Aprobado por: ") + e.Usuario + QStringLiteral("    ----  Monto Aprobado: ") +
                    Moneda(e.Valor),
                1);
}

// Asked before an item of NuevoValor is added: false refuses it, after telling the user why.
// Documents not paid on credit have no limit here.
bool ControlCredito::PuedeAdicionar(Currency NuevoValor) {
  const Currency total = ventana_.Total();
  if (credito_.VariableFP != kCredito) return true;
  // A plan with neither quota control nor required permission has no limit until some amount is
  // authorised; from then on that amount is the limit.
  if (!plan_.ControlCupo && !plan_.RequiereAut) {
    if (plan_.ValorAutorizado <= Currency()) return true;
    plan_.CupoDisponible = plan_.ValorAutorizado;
  }
  // With 500 available and a total of 450, adding 50 fits exactly and is allowed, while adding 60
  // is not.
  if (!(plan_.CupoDisponible - total < NuevoValor)) return true;
  // A quotation over the limit gets a notice in the status bar and goes on.
  if (ventana_.Tipo() == QLatin1String("CT")) {
    MensajeEstado(QStringLiteral("Ha excedido el límite de cupo"), 1);
    return true;
  }
  const QString texto = (plan_.ControlCupo ? QStringLiteral("Su cupo disponible es: ") : QStringLiteral("El valor Autorizado es: ")) +
                            Moneda(plan_.CupoDisponible) +
                            QStringLiteral(" No se permite esta modificación porque el documento ascendería a : ") +
                            Moneda(total + NuevoValor);
  zbt::ui::message(texto);
  return false;
}

// An authorised amount takes precedence over the quota: 300 authorised with 100 available gives
// 300, and 0 authorised gives 100. With nothing authorised and no control in the plan, it gives 0.
void ControlCredito::ActualizarPlan(QString& Codigo, Currency& Disponible) const {
  Codigo = plan_.CodPlan;
  if (plan_.ValorAutorizado == Currency() && !plan_.ControlCupo && !plan_.RequiereAut)
    Disponible = Currency();
  else
    Disponible = plan_.ValorAutorizado > Currency() ? plan_.ValorAutorizado : plan_.CupoDisponible;
}

void ControlCredito::CmdAutorizar() {
  QString mensaje;
  int plazo = 0;
  // The button forces the permission even if one was given before. With no Diferidas, the term and
  // the authorisation are written at once, so the returned plazo is not needed. The result can be
  // ignored because refusals arrive in mensaje, as does a failure to record the authorisation.
  AutorizarCredito(QString(), mensaje, plazo, true);
  if (!mensaje.isEmpty()) zbt::ui::message(mensaje);
}
