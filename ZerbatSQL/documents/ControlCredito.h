#pragma once
// The credit control of a sale on credit, one unit the documents window
// owns: the client's plan and balance, the authorisation of the document
// step by step (a first cash sale, zero arrears, zero balance, the credit
// limit, an explicit authorisation), what an item dialog may add to the
// document, and the plan and available credit it shows.
//
// A supervisor overrides a rule through the special-permission check with
// the credit parameters on show. What an authorisation writes (the capped
// term of the document and its authorisation row) is handed back to the
// save, which writes it inside its own transaction after the document's
// statements: a new document is already there to take its term, and a save
// that fails leaves no authorisation behind. The "Autorizar Crédito" button
// writes at once.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "ZerbatSQL/documents/CreditoCliente.h"
#include "ZerbatSQL/documents/PlanCartera.h"
#include "platform/vb/Currency.h"

class Sesion;
namespace zbt::ado {
class ZbtADO;
}
namespace zbt::basic {
class ZbtParametros;
}

// What the control reads of its window at each call.
struct VentanaCredito {
  std::function<bool()> Cargar;                     // the window's plan load (CargarPlanCartera)
  std::function<QString()> TablaPri, Tipo, IdDoc;   // main table, type in upper case, record key
  std::function<zbt::vb::Currency()> Total;         // the subtotal box "TOTAL"
  CampoPorNombre Campo;                             // a header field by column name
  std::function<void(int indice, const QString& texto)> EscribirCampo;
  std::function<bool()> EnMano;                     // a new or edited record
  std::function<bool()> FormEspecifico;             // the document type's flag
};

// A special-permission check with the credit parameters shown (and edited);
// true when granted, with the id of the user who authorised.
using AutorizadorCredito = std::function<bool(const QString& Codigo, zbt::basic::ZbtParametros& p, QString& Usuario)>;
// The parameters shown for information only.
using InformeCredito = std::function<void(zbt::basic::ZbtParametros& p)>;

// What a granted credit writes for the document.
struct EscriturasCredito {
  std::optional<int> Plazo;  // the term to store
  bool Registrar = false;    // the authorisation row
  int FormaPago = 0;
  zbt::vb::Currency Valor;
  QString Usuario, Comentario;
};

// What the writes left to tell: the term box and the row's failure.
struct AvisosCredito {
  bool PlazoFallido = false;
  QString Mensaje;
};

class ControlCredito {
 public:
  ControlCredito(Sesion& sesion, VentanaCredito ventana, EstadoCredito& credito, PlanCliente& plan);

  // The data environment the control reads and writes on (the window's).
  void UsarEntorno(zbt::ado::ZbtADO* ed) { ed_ = ed; }
  // The check and the information list; by default the program's own.
  AutorizadorCredito Autorizar;
  InformeCredito Informar;

  // Reloads the plan, balance and authorised value of the document on screen.
  bool CargarPlanCartera();
  // The plan's rules applied to the document: false refuses, with the reason
  // in Mensaje. Diferidas given: the writes are handed back instead of made.
  bool AutorizarCredito(const QString& IdDocOrigen, QString& Mensaje, int& Plazo, bool Forzar,
                        EscriturasCredito* Diferidas = nullptr);
  // Writes what a granted credit left for the document IdDoc, on the
  // control's environment (inside the caller's transaction when it has one).
  AvisosCredito Escribir(const QString& IdDoc, const EscriturasCredito& e);
  // The writes' outcome told, as the button and the save show it.
  void Avisar(const AvisosCredito& avisos, const EscriturasCredito& e, QString& Mensaje);
  // Whether a change raising the total by NuevoValor may be made.
  bool PuedeAdicionar(zbt::vb::Currency NuevoValor);
  void ActualizarPlan(QString& Codigo, zbt::vb::Currency& Disponible) const;
  // "Autorizar Crédito": the authorisation asked whatever the plan says.
  void CmdAutorizar();
  // A sale made from a quotation takes the quotation's payment form.
  void TomarFormaPago(int IdFormaPago) { idFormaPago_ = IdFormaPago; }
  int FormaPagoTomada() const { return idFormaPago_; }

 private:
  struct Paso;
  int PlazoDelDocumento() const;
  bool Conceder(const QString& Codigo, zbt::basic::ZbtParametros& p, QString& usuario);
  void TomarConcedido(zbt::basic::ZbtParametros& p, int& Plazo, QString& comentario);

  zbt::ado::ZbtADO* ed_ = nullptr;
  Sesion& sesion_;
  VentanaCredito ventana_;
  EstadoCredito& credito_;
  PlanCliente& plan_;
  int idFormaPago_ = 0;
};
