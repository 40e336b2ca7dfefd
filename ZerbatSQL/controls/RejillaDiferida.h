#pragma once
// A grid most openings of its window never show (the master-detail window's
// master grid, shown only in the grid view of a definition without detail),
// made the first time something reaches it. Until then the values the record
// toolbar sets on it are kept, the last of each, and set on the grid when it
// is made: they only fill its variables and captions, which nobody can read
// before it exists. Anything else (showing, loading, moving, edit mode,
// totals, saving) makes the grid first and goes to it.
//
// The window reaches it as it reached the plain pointer: `->`, `*`, and as a
// `RejillaEsp*`; it hands the toolbar the object itself (`&rejilla`), which
// is a RejillaBarra and makes nothing by being handed.
#include <array>
#include <functional>

#include "ZerbatSQL/controls/RejillaBarra.h"

class RejillaEsp;

class RejillaDiferida : public RejillaBarra {
 public:
  // Makes the grid, in its place and state of a grid made with the window.
  using Hacer = std::function<RejillaEsp*()>;
  explicit RejillaDiferida(Hacer hacer) : hacer_(std::move(hacer)) {}

  // The grid, made now when never reached before.
  RejillaEsp* get() const;
  RejillaEsp* operator->() const { return get(); }
  RejillaEsp& operator*() const { return *get(); }
  operator RejillaEsp*() const { return get(); }
  // The grid when it was made, else null: for what needs to know without making it.
  RejillaEsp* Hecha() const { return rejilla_; }

  void setFrmCfg(zbt::app::cFormularioPtr frm) override;
  void setSecCfg(zbt::app::cSeccionPtr seccion) override;
  void setCmps(zbt::app::cCamposPtr campos) override;
  void setNombreTabla(const QString& tabla) override;
  void setNombreLlave(const QString& llave) override;
  void setSePuedeInsertar(bool si) override;
  void setSePuedeActualizar(bool si) override;
  void setSePuedeEliminar(bool si) override;
  void setEsPrincipal(bool si) override;
  void setComandosPrincipal(ComandosPrincipal comandos) override;
  void setEntornoDatos(zbt::ado::ZbtADO& ed) override;
  void setCN(zbt::ado::ConexionPtr cn) override;
  void setFormulario(const QString& codigo) override;
  void setClavePadre(const QString& campo) override;
  void setClaveHija(const QString& campo) override;
  void setSep(const QString& comilla) override;
  void setTD(const QString& td) override;
  void setConcepto(const QString& concepto) override;
  void setTercero(const QString& tercero) override;
  void setTituloSup(const QString& texto) override;
  void setTituloInf(const QString& texto) override;
  void setPrincipalModEdit(bool si) override;

  void setVisible(bool visible) override;
  void Cargar(zbt::recordset::RecordsetPtr& rsSecun, const QVariant& Matriz, const QVector<int16_t>& AnchoCols,
              const QVariant& Relacion) override;
  void ModoBt(bool ModEdicion) override;
  void MoverA(int32_t Posicion) override;
  zbt::vb::Currency SubTotal(int32_t Operacion, int IdxCampo) const override;
  bool Guardar(int Fila = -1) override;
  bool TerminarEdicionCelda() override;

 private:
  using Valor = std::function<void(RejillaBarra&)>;
  // One place per kind of value kept, so a value set again replaces the one before.
  enum Guardado { kFrmCfg, kSecCfg, kCmps, kNombreTabla, kNombreLlave, kInsertar, kActualizar, kEliminar,
                  kEsPrincipal, kComandosPrincipal, kEntornoDatos, kCN, kFormulario, kClavePadre, kClaveHija, kSep, kTD, kConcepto,
                  kTercero, kTituloSup, kTituloInf, kPrincipalModEdit, kGuardados };
  void Poner(Guardado cual, Valor valor);
  RejillaBarra& barra() const;

  Hacer hacer_;
  mutable RejillaEsp* rejilla_ = nullptr;
  mutable std::array<Valor, kGuardados> pendientes_;
};
