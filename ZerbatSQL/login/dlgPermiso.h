#pragma once
// "Asignar permiso...": the rights of one user on one form (whether the
// launcher offers it, add, change and delete in its main and secondary
// sections) and, for forms that take one, the codes of document types or
// accounts the user is narrowed to. It writes nothing itself: its opener sets
// FrmPadre (whose RsPriv stands on the form's row), fills the boxes, shows
// it, reads Ok and runs GenerarSQL.
#include <QDialog>
#include <QString>
#include <array>

#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "platform/recordset/Recordset.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

// The opener of the dialog: the form rows of the privileges being edited,
// positioned on the form's row.
class PadrePermiso {
 public:
  virtual ~PadrePermiso() = default;
  virtual zbt::recordset::RecordsetPtr RsPriv() const = 0;
};

class dlgPermiso : public QDialog, public VentanaDeSesion {
  Q_OBJECT
 public:
  explicit dlgPermiso(QWidget* parent = nullptr);
  // The pick lists of the filter run on the context's data environment.
  void RecibirContexto(const ContextoVentana& contexto) override;

  // Set first: the dialog reads the opener's row here.
  void setFrmPadre(PadrePermiso* padre);
  bool Ok = false;

  // The filter as stored: each code in apostrophes, ", " between them.
  QString Filtro() const;
  void setFiltro(const QString& valor);
  // The UPDATE of the user's row of privilegios for this form.
  QString GenerarSQL(const QString& CodUser) const;

  // The controls, as the opener and the tests reach them.
  QLineEdit* txtCampo(int i) const { return txtCampo_[static_cast<size_t>(i)]; }
  QCheckBox* ChkP(int i) const { return ChkP_[static_cast<size_t>(i)]; }
  QListWidget* ListaF() const { return ListaF_; }
  QPushButton* CmdMas() const { return CmdMas_; }
  QPushButton* CmdMenos() const { return CmdMenos_; }
  QPushButton* cmdAceptar() const { return cmdAceptar_; }
  QPushButton* CmdCancelar() const { return CmdCancelar_; }
  // The filter kind, the entry box's tag.
  void setTipoFiltro(const QString& tipo) { tipoFiltro_ = tipo; }

  // The pick list of a filter kind (empty SQL for an unknown kind).
  struct ListaFiltro {
    QString sql;
    QString anchos;
  };
  static ListaFiltro ListaDeFiltro(const QString& tipo);

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  void Construir();
  void Mas();
  void Menos();
  void BuscarCodigo();

  ContextoVentana contexto_;
  PadrePermiso* padre_ = nullptr;
  QString tipoFiltro_;
  std::array<QLineEdit*, 3> txtCampo_{};
  std::array<QCheckBox*, 7> ChkP_{};
  QGroupBox* fraFiltro_ = nullptr;
  QListWidget* ListaF_ = nullptr;
  QPushButton* CmdMas_ = nullptr;
  QPushButton* CmdMenos_ = nullptr;
  QPushButton* cmdAceptar_ = nullptr;
  QPushButton* CmdCancelar_ = nullptr;
};
