#pragma once
// The application object: loads form definitions by code, keeps them until
// they are removed, and asks its host through three events where a definition
// is (BuscarConf), how to prepare it (FormPrev) and whether the connection is
// alive (VerificarConexion). The events carry a struct the handler may change;
// handlers are connected directly.
#include <QHash>
#include <QObject>
#include <QString>
#include <memory>

#include "libs/ZbtApp/FilaDatos.h"
#include "libs/ZbtApp/LectorTablas.h"
#include "libs/ZbtApp/cFormulario.h"
#include "libs/ZbtAdoDB/Conexion.h"
#include "libs/ZbtBasic/ZbtParametros.h"

namespace zbt::ado {
class ZbtADO;
}

namespace zbt::app {

struct BuscarConfArgs {
  QString CodForm;
  QString FileName;          // the answer: a definition text file, or "" for the tables
  bool DistinguirTipoEmp = false;
  QString UsosTE;
  bool Cancel = false;
};

struct FormPrevArgs {
  cFormularioPtr oFrm;
  bool Cancelar = false;
};

struct VerificarConexionArgs {
  bool Cancel = false;
};

// The user's launcher rows with their rights on each form.
class FilasMenu {
 public:
  virtual ~FilasMenu() = default;
  // Makes the row of the menu item current; false when there is none.
  virtual bool buscarItem(const QString& IdItem) = 0;
  virtual const FilaDatos* actual() const = 0;
};

class cAplicacion : public QObject {
  Q_OBJECT
 public:
  explicit cAplicacion(QObject* parent = nullptr);

  // Loads the definition of the menu item IdItem (or of CodigoForm when the
  // item is "-1") and makes it FormLoad; CodigoForm and FormPrg come back filled.
  bool AddForm(QString& IdItem, QString& FormPrg, QString& CodigoForm);
  cFormularioPtr FormLoad() const { return formLoad_; }
  void setFormLoad(cFormularioPtr f) { formLoad_ = std::move(f); }
  // Drops a loaded definition so that it is read anew next time.
  void RemoveForm(const QString& CodigoForm);
  // The definition CodigoForm read anew and not kept: a caller that fits it to
  // one window (title, parameters, statement) leaves nothing of it for the
  // next opening. FormPrg, when given, receives the definition's window class.
  cFormularioPtr DefinicionNueva(const QString& CodigoForm, QString* FormPrg = nullptr);

  // The rows of "formularios" and "campos" (the data environment, in the program).
  void setEntornoDatos(std::shared_ptr<FuenteTablas> fuente) { fuente_ = std::move(fuente); }
  std::shared_ptr<FuenteTablas> EntornoDatos() const { return fuente_; }
  // The session's data environment: the definition tables are read through it.
  void setEntornoDatos(ado::ZbtADO* ed);
  // The connection handed over again after an automatic reconnection.
  void setCN(ado::ConexionPtr cn) { cn_ = std::move(cn); }
  ado::ConexionPtr CN() const { return cn_; }
  void setFormsRS(std::shared_ptr<FilasMenu> filas) { formsRS_ = std::move(filas); }
  std::shared_ptr<FilasMenu> FormsRS() const { return formsRS_; }
  // The launcher rows as the login opened them (the view "12RsMenu").
  void setFormsRS(const recordset::RecordsetPtr& rs);

  QString AppPath;
  QString VersionPrg;
  basic::ZbtParametros& ParametrosAPP() { return parametrosApp_; }

 signals:
  void BuscarConf(zbt::app::BuscarConfArgs& args);
  void FormPrev(zbt::app::FormPrevArgs& args);
  void VerificarConexion(zbt::app::VerificarConexionArgs& args);

 private:
  cFormularioPtr cargar(const QString& CodigoForm, bool distinguirTE);
  void aplicarDerechos(cFormulario& f) const;

  QHash<QString, cFormularioPtr> cargados_;  // by code in upper case
  cFormularioPtr formLoad_;
  std::shared_ptr<FuenteTablas> fuente_;
  std::shared_ptr<FilasMenu> formsRS_;
  basic::ZbtParametros parametrosApp_;
  ado::ConexionPtr cn_;
};

}  // namespace zbt::app
