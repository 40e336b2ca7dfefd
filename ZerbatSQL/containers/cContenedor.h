#pragma once
// cContenedor: one import container (a row of contenedores keyed by its code
// Salida) with what belongs to it: the shipment documents (exit documents SB),
// the goods entries (EM) and transfer entries (TR, CO) whose Contenedor names
// it, and the expenses posted against it (journal lines on 620550 of GC
// vouchers whose Conte names it).
//
// A caller makes one per use: sets TipoEmpresa, ED and then IdConte, which
// loads the row with its totals and derives the distribution factor from the
// container's type: value per cubic centimetre (VrCmCub) for "CONSOLIDADO" and
// "COMPLETO", expense fraction (PorcentajeGastos) for "SIN CUBICAJE". Setting
// IdConte again reloads the object for another container.
//
// Costear and GenerarEntrada report through ErrorNumber (four characters,
// empty when the operation finished or the user stopped it) and ErrorDesc;
// AvisarResultado tells the user what the commands tell after them.
//
// Every statement runs on ED and its one connection; every outside value
// (codes, keys) enters the statements through the quoting helper, every
// number through NumeroSQL with ".".
#include <QString>
#include <cstdint>

#include "libs/ZbtBasic/ProcessLog.h"
#include "platform/recordset/Recordset.h"
#include "platform/vb/Currency.h"
#include "platform/vb/Numbers.h"

class Sesion;
namespace zbt::ado {
class ZbtADO;
}
class Sesion;

class cContenedor {
 public:
  cContenedor() = default;
  cContenedor(const cContenedor&) = delete;
  cContenedor& operator=(const cContenedor&) = delete;

  // --- the loaded container -------------------------------------------
  bool AfectoCostos() const { return costeado_; }
  bool Aprobado() const { return aprobado_; }
  // The model keeps no state for these; nothing reads them as true.
  bool Cerrado() const { return false; }
  bool Trasladado() const { return false; }
  bool Facturado() const { return facturado_; }
  // The row's Tipo in upper case ("" when null).
  QString Tipo() const { return tipo_; }

  QString IdConte() const { return codigo_; }
  // Stores the code and loads the container (see the load in cContenedor.cpp).
  void setIdConte(const QString& codigo);
  // The session's company type: 0 commercial, 1 cargo consolidator, 2 SIA, 3 multilevel.
  void setTipoEmpresa(std::uint8_t tipo) { tipoEmpresa_ = tipo; }
  // The user the process logs name (the session's user name).
  void setUsuario(const QString& nombre) { usuario_ = nombre; }
  // The session the container works for: its user is the one the special
  // permissions (recosting, reverting) are asked for, and its workstation,
  // month, period, working date and document prefix are what the transfer
  // entries carry. Without one those operations are refused.
  void setSesion(Sesion* sesion) { sesion_ = sesion; }

  // Totals and factors of the last load (0 until a load finds the row).
  zbt::vb::Currency VrCmCub() const { return vrCmCub_; }
  double PorcentajeGastos() const { return porcentajeGastos_; }
  double TotalCMs() const { return totalCMs_; }
  zbt::vb::Currency GastoTotal() const { return gastoTotal_; }
  double TotalUS() const { return totalUS_; }
  double TotalML() const { return totalML_; }
  // The loaded row (PtoDestino, TasaCambio and the stored VrCmCub among its columns).
  zbt::recordset::RecordsetPtr RsContenedor() const { return rsContenedor_; }

  // True for a container distributed by value ("SIN CUBICAJE"); any other
  // type is distributed by volume.
  bool PorValor() const;

  // --- process log ------------------------------------------------------
  // LOGs/SALIDA_<code>_d_m_yyyy_h_n_s.txt under the program folder, opening
  // with an empty line and the header with "SALIDA: <code>". Call after IdConte.
  void IniciarLog();
  void RegistrarLog(const QString& strBuffer);
  void FinalizarLog(bool MostrarLog);
  bool LogOk() const { return log_.Ok(); }
  QString RutaLog() const { return log_.Ruta(); }

  // --- documents --------------------------------------------------------
  // The container's documents of one type ("SB", "TR" or "CO", any case),
  // one row per document; nothing for another type (the user is told) or
  // when the statement fails.
  zbt::recordset::RecordsetPtr DocumentosC(const QString& TipoDoc);

  // --- operations -------------------------------------------------------
  // Spreads the container's expenses over the units of its EM items, copies
  // the box measures into the products and marks the container costed; all
  // in one transaction, after every question. Recosting asks 07_350.
  void Costear(QString& ErrorNumber, QString& ErrorDesc);
  // Stamps VrCM on the items of the container's SB documents: TarifaCm when
  // above 0, else the price column of each customer's list in the product's
  // category. Conte is not used.
  void ActualizarCub(const QString& Conte, float TarifaCm);
  // Brings the EM items back in line with their boxes, units per box, dollar
  // costs and box measures, after costing the container when it was not.
  void GenerarEntrada(QString& ErrorNumber, QString& ErrorDesc, bool REVERTIR);
  // Whether the entry document IdDocEnt of a transfer of type TipoDoc may be
  // reprocessed; the reasons against, joined by CR LF, in Dependencias.
  bool RevisarDependencias(const QString& TipoDoc, const QString& IdDocEnt, QString& Dependencias);
  // Makes sure every SB document of the container has its transfer entry at
  // the container's destination, linked in traslados, with items mirroring
  // the SB items; repairs what differs (TrasladoContenedor.cpp). TipoDoc "TR"
  // or "CO" (upper-cased in place); Cancelar stops the run before the next
  // document; rstrh receives the container's TR entries no link names.
  // Needs the container loaded, the session set and the log open.
  void Trasladar(QString& TipoDoc, bool& Cancelar, zbt::recordset::RecordsetPtr& rstrh);
  // Writes the TR header of the SB document of RsDS's current row under the
  // id IdDocEnt (drawn beforehand: the id counter refuses to run inside a
  // transaction) and its link. Runs inside the caller's transaction; False
  // when the number or a statement failed (the caller rolls back).
  bool fCrearEncTR(const zbt::recordset::Recordset& RsDS, const QString& IdDocEnt);

  // The data environment every statement of the object runs on.
  zbt::ado::ZbtADO* ED = nullptr;
  // True after a load that found the container's row.
  bool Ok = false;

 private:
  // A flag as stored (-1/0, or Null read as false).
  bool Cargar();
  bool AbrirContenedor();
  bool AgregarColumnasFaltantes();
  QString SentenciaCarga() const;
  // Asks the question of the current factor; false when declined (code set).
  bool ConfirmarCosteo(QString& ErrorNumber, QString& ErrorDesc) const;
  bool ConfirmarFactorCero(QString& ErrorNumber, QString& ErrorDesc) const;
  bool AsegurarUndEmpaque(QString& ErrorNumber, QString& ErrorDesc);
  // The special permission of a container operation (level 5, the rule
  // stored for the code), asked for the object's session.
  bool Autorizado(const QString& codigo) const;
  struct Traslado;
  struct PlanDocumento;
  // One SB document of the run: reads and questions, then its writes in one transaction.
  void TrasladarSB(const zbt::recordset::Recordset& RsDS, Traslado& t);
  bool PlanearDocumento(const zbt::recordset::Recordset& RsDS, Traslado& t, PlanDocumento& plan);
  bool PlanearItems(Traslado& t, PlanDocumento& plan);
  bool EscribirDocumento(const zbt::recordset::Recordset& RsDS, Traslado& t, PlanDocumento& plan);

  QString codigo_;
  std::uint8_t tipoEmpresa_ = 0;
  QString usuario_;
  Sesion* sesion_ = nullptr;
  bool aprobado_ = false;
  bool costeado_ = false;
  bool facturado_ = false;
  zbt::vb::Currency vrCmCub_;
  double porcentajeGastos_ = 0;
  double totalCMs_ = 0;
  zbt::vb::Currency gastoTotal_;
  double totalUS_ = 0;
  double totalML_ = 0;
  QString tipo_;
  zbt::recordset::RecordsetPtr rsContenedor_;
  zbt::recordset::RecordsetPtr rsDocumentos_;
  zbt::basic::ProcessLog log_;
};

// What the container commands tell after Costear or GenerarEntrada: nothing
// when the connection was lost (the data environment has said so), else
// "Proceso terminado" for an empty code, else the code and its description.
void AvisarResultadoContenedor(const zbt::ado::ZbtADO& ed, const QString& ErrorNumber, const QString& ErrorDesc);
