#pragma once
// The container-goods sale item dialog "Insertar Items de Entradas": each
// line of the sale names one line of a container's goods by its ID (the
// code box "ID:"). The lookup shows the product, its list price and what is
// left of that line after the other sales naming it; the quantity sold is
// capped by it, checked again under a lock of the container line as the
// line is written, so two workstations cannot sell the same units. Its
// field area is the shared AreaCampos, bound from the items section.
//
// Built through CrearVentana with the documents window's context, handed
// its variables by the opener (DialogoItems.h) and loaded as it is first
// shown. Every line is written on the documents window's data environment.
// Lookup, code box and search list: BusquedaItemsFVC.cpp; commands and
// delete: ComandosItemsFVC.cpp; the save and the price review:
// GuardarItemFVC.cpp.
#include <QString>
#include <QVariant>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/items/DialogoItemsComun.h"
#include "platform/recordset/Recordset.h"
#include "platform/vb/Currency.h"
#include "platform/vb/Decimal.h"

class AreaCampos;
class Campo;
struct ArgsCaracter;
struct ArgsTecla;
class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class ZbtVistas;
namespace zbt::ado {
class ZbtADO;
}

class FrmItemsFVC : public DialogoItemsComun {
  Q_OBJECT
 public:
  explicit FrmItemsFVC(QWidget* parent = nullptr);
  ~FrmItemsFVC() override;
  void RecibirContexto(const ContextoVentana& contexto) override;

  void Mostrar(bool Limpiar) override;
  void PosRS() override;
  bool EstaEnLista(const QString& Codigo, const QString& QueryTEXT) override;
  void EstadoBotones(const QString& Modo) override;
  bool GuardarItem();
  bool EliminarItem(zbt::recordset::RecordsetPtr& rs);
  void MostrarTotalDocumento(const QString& texto = {});
  // The search list over the typed words (F11; PorCodigo with Shift, Ctrl or Alt).
  void Buscar(bool PorCodigo) override;
  // The search view's parameters for the code box's text as it stands.
  std::vector<std::pair<QString, QVariant>> ParametrosBusqueda(bool PorCodigo) const;
  // The search and lookup views: the section's, or the defaults.
  QString VistaBusqueda() const;
  QString VistaLinea() const;

  // What the last lookup found.
  QString CodigoArt;
  zbt::vb::Currency PrecioLis;
  zbt::vb::Decimal ExisGlo;
  zbt::vb::Currency IVA;  // a fraction: 0.19
  bool EnNuevo = false, EnEdicion = false;
  bool PermiteNegativos = false;

  QCheckBox* ChkSoloConteACT = nullptr;
  QCheckBox* ChkSoloCltACT = nullptr;
  AreaCampos* Area = nullptr;
  const std::vector<Campo*>& Campos() const;

 protected:
  // What the entry dialogs built on this window change: the lines' table,
  // key and counter, the section field that takes the code box's text, the
  // default lookup and search views (and the search's code column). An
  // entry line's code box shows its product when it names no source line,
  // its quantity is capped only when the lookup gives SALDO, and no
  // container line is locked or filtered by.
  struct VarianteFVC {
    QString tabla = QStringLiteral("itemssalidas");
    QString llave = QStringLiteral("IdSalida");
    QString vinculo = QStringLiteral("IdEnt");
    QString vistaLinea = QStringLiteral("01ExistenciasPtoVentasCodigo");
    QString vistaBusqueda = QStringLiteral("03ExistenciasGlbVentas");
    QString columnaCodigo = QStringLiteral("IdProd");
    bool entrada = false;
  };
  VarianteFVC variante_;
  // Whether the last lookup gave what is left to cap the quantity by.
  bool ConTope = true;
  // The code the row shows in the code box.
  QString CodigoFila(const zbt::recordset::RecordsetPtr& rs) const;

  void Cargar() override;
  bool LineaEnMano() const override { return Edicion(); }
  bool Comando(int Index) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void Construir();
  void ConstruirBusqueda();
  void ConstruirBotones();
  bool EnFila() const;
  bool Edicion() const { return EnNuevo || EnEdicion; }
  // Commands (ComandosItemsFVC.cpp).
  void MostrarLinea(int Index) override;
  void SoltarLinea() override { EnNuevo = EnEdicion = false; }
  void Nuevo();
  bool Editar();
  void TrasGuardar(bool nuevo, const QVariant& marca);
  bool Eliminar();
  bool AfectoCosto(const QString& mensaje);
  // The save (GuardarItemFVC.cpp).
  enum class Escritura { Escrita, Excede, Fallo, Rechazada };
  bool RevisarTope(const zbt::vb::Decimal& saldo, std::optional<zbt::vb::Decimal>& aceptado);
  bool PrepararLinea();
  bool IvaDeLineaEditada();
  Escritura EscribirLinea(const QString& sentencia, const std::optional<zbt::vb::Decimal>& aceptado, zbt::vb::Decimal& saldo);
  void RevisarPrecios();
  std::optional<zbt::vb::Decimal> Cantidad() const;
  // A quantity as the field shows it: Currency when it fits ("36", not "36.0000").
  static QVariant ComoCantidad(const zbt::vb::Decimal& d);
  // The code box and the field controls (BusquedaItemsFVC.cpp).
  void EnterCodigo() override;
  bool ValidarCodigo() override;
  void CampoConFoco(int k);
  void TeclaCampo(int k, ArgsTecla& a);
  void CaracterCampo(int k, ArgsCaracter& a);
  void PasarDe(int k);

  // The key of the line being saved (IdSalida).
  QString llaveLinea_;
};
