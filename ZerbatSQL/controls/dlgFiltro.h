#pragma once
// The filter dialog "Opciones": the user picks one of the form's master
// fields, an operator and a value; every "A&plicar" adds that condition to
// the form's filter, rebuilds the form's SELECT around its record source and
// hands the new data set to the host, which shows it. The dialog stays open
// so conditions add up; "Aceptar" closes it. Values enter the statement
// through the quoting helper (LIKE wildcards escaped), so a quote in a value
// never ends the form's own filter. A statement the server refuses keeps the
// host's data set and says why.
#include <QDialog>
#include <memory>
#include <optional>

#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "libs/ZbtAdoDB/ValoresCampo.h"
#include "platform/recordset/Recordset.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class ZbtButton;
namespace zbt::app {
class cFormulario;
}

// What the dialog needs of the window it narrows.
class AnfitrionFiltro {
 public:
  virtual ~AnfitrionFiltro() = default;
  // The window's form definition (its master section and its own filter).
  virtual std::shared_ptr<zbt::app::cFormulario> FrmCfg() = 0;
  // Shows the new data set (the record toolbar's ConjuntoDatos and Mostrar).
  virtual void MostrarConjuntoDatos(const zbt::recordset::RecordsetPtr& datos) = 0;
};

class dlgFiltro : public QDialog, public VentanaDeSesion {
  Q_OBJECT
 public:
  explicit dlgFiltro(QWidget* parent = nullptr);
  void RecibirContexto(const ContextoVentana& contexto) override;

  AnfitrionFiltro* frmOrigen = nullptr;  // set before exec()

  int exec() override;
  // The filter as built so far, and the last statement built ("" for none).
  QString Filtro() const { return filtro_; }
  QString Sentencia() const { return sentencia_; }

  QListWidget* ListaCampos() const { return campos_; }
  QComboBox* ListaOperadores() const { return operadores_; }
  QLineEdit* Valor() const { return valor_; }

  void CmdFiltrarEsp_Click();

 protected:
  // Enter, wherever the focus is but on a button, closes as "Aceptar" does.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void cargar();
  QString condicion(int operador, const QString& columna, zbt::ado::TipoValor tipo, const QString& valor) const;
  std::optional<QString> sentencia() const;

  ContextoVentana contexto_;
  std::shared_ptr<zbt::app::cFormulario> frm_;
  QListWidget* campos_;
  QComboBox* operadores_;
  QLineEdit* valor_;
  ZbtButton* aceptar_;
  QString filtro_;
  QString sentencia_;
};
