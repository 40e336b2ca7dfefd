#pragma once
// What the master window's tests share: a definition written from a short
// description of its fields, the user's launcher row it is opened from, and
// the window created by class name as the launcher creates it.
#include <QStringList>
#include <memory>

#include "tests/ZerbatSQL/ContextoLanzador.h"
#include "ZerbatSQL/RegistroAreas.h"
#include "SesionEmpresa.h"
#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/data/SqlVistas.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "ZerbatSQL/forms/frmMaestro.h"
#include "libs/ZbtApp/FilaDatos.h"
#include "libs/ZbtApp/LectorDefinicion.h"
#include "libs/ZbtApp/cAplicacion.h"

namespace zbt::test {

// One field of a fixture definition.
struct CampoDef {
  CampoDef(QString n, QString t, QString ta, QString c, QString o = QStringLiteral("Index"), QString p = {},
           QString f = {}, QString a = {}, QString ay = {}, QString fo = {})
      : nombre(n), tipo(t), tabla(ta), campo(c), origen(o), pred(p), forma(f), accion(a), ayuda(ay), formOrigen(fo) {}
  QString nombre, tipo, tabla, campo, origen, pred, forma, accion, ayuda, formOrigen;
};

// A master definition: its code, the object its save hooks recognise, the
// table it saves to with its key, the statement it shows and its fields.
inline QString DefinicionMaestro(const QString& codForm, const QString& objeto, const QString& tabla, const QString& llave,
                                 const QString& sql, const std::vector<CampoDef>& campos) {
  QString t = QStringLiteral("[GENERAL]\nIdForm = %1\nTitulo = Maestro %1\nFormPrg = frmMaestro\n[FINSECCION]\n\n"
                             "[SECCION1]\nObjetoSQL = %2\nTipo_Obj_SQL = SQL\nTitulo = %1\nTabla = %3\nLlave = %4\n"
                             "VerFormPred = -1\nNomCampoPri = %4\nSQL = %5\n"
                             "DefCmp= IndexC ¬ NomCampo ¬ Titulo ¬ Posicion ¬ AnchoCmp ¬ Alto ¬ Tipo ¬ Tabla ¬ Campo ¬ "
                             "Origen ¬ ValorPred ¬ FormaGenerar ¬ AccionENTER ¬ MensajeBE ¬ FormOrigen\n")
                  .arg(codForm, objeto, tabla, llave, sql);
  for (size_t i = 0; i < campos.size(); ++i) {
    const CampoDef& c = campos[i];
    // A multi-line field is given room for its lines.
    t += QStringLiteral("Cmp%1 = %1 ¬ %2 ¬ %2 ¬ N:%3:1-20 ¬ 1500 ¬ %4 ¬ ")
             .arg(i)
             .arg(c.nombre)
             .arg(i + 1)
             .arg(c.tipo == QLatin1String("TextoML") ? 720 : 0) +
         QStringList{c.tipo, c.tabla, c.campo, c.origen, c.pred, c.forma, c.accion, c.ayuda, c.formOrigen}.join(QStringLiteral(" ¬ ")) +
         QStringLiteral("\n");
  }
  t += QStringLiteral("[FINSECCION]\n");
  return t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}

// The user's launcher row the definition is opened from, with its rights.
class FilaLanzador : public zbt::app::FilasMenu {
 public:
  explicit FilaLanzador(bool derechos, const QString& codForm = QStringLiteral("MAE01"))
      : fila_({{"IdItem", "99.2.01"}, {"CodForm", codForm}, {"PermitirAdd", derechos ? -1 : 0},
               {"PermitirEdit", derechos ? -1 : 0}, {"PermitirDelete", derechos ? -1 : 0}}) {}
  bool buscarItem(const QString&) override { return true; }
  const zbt::app::FilaDatos* actual() const override { return &fila_; }

 private:
  zbt::app::FilaLista fila_;
};

// The session values a login leaves and the window factory's entries.
inline void PrepararSesionMaestro(zbt::ado::ZbtADO& ed) {
  Sesion& s = SesionActual();
  s.UsuarioActivo = QStringLiteral("GERENTE");
  s.MesActivo = QStringLiteral("2403");
  s.PuestoActivo = 2;
  s.SucursalActiva = 1;
  // The working date is the server's: no command asks for a permission.
  s.FechaPrograma = ed.FechaServer();
  RegistrarAreas();
  Programa().Aplicacion = std::make_shared<zbt::app::cAplicacion>();
  Programa().Aplicacion->setFormsRS(std::make_shared<FilaLanzador>(true));
}

// The window as the launcher creates it, over the definition it loaded.
inline std::unique_ptr<frmMaestro> AbrirMaestro(const QString& texto, const QString& codForm, zbt::ado::ZbtADO& ed) {
  auto f = zbt::app::LeerDefinicionTexto(texto, codForm);
  EXPECT_TRUE(f);
  Programa().Aplicacion->setFormLoad(f);
  QWidget* w = CrearVentana(QStringLiteral("frmMaestro"), zbt::test::ContextoLanzador(ed));
  auto* v = qobject_cast<frmMaestro*>(w);
  EXPECT_TRUE(v) << "the master window replaces its stand-in";
  if (!v) delete w;
  return std::unique_ptr<frmMaestro>(v);
}

// The record whose criteria holds ("IdProd = 'A''1'") shown, as a move of
// the toolbar shows it.
inline void IrARegistro(frmMaestro& v, const QString& criterio) {
  auto rs = v.Botones->ConjuntoDatos();
  ASSERT_TRUE(rs);
  rs->moveFirst();
  ASSERT_TRUE(rs->find(criterio)) << criterio.toStdString();
  v.Botones->Mostrar();
  emit v.Botones->SeMovio();
}

// The named views come from the asking session's catalogue, as the
// program's start-up installs them.
inline void InstalarVistasDeSesion() {
  InstalarGeneradorVistas([](zbt::ado::ZbtADO& ed, const PeticionVista& p) -> std::optional<QString> {
    if (!p.sesion) return std::nullopt;
    return SqlDeVistaDelCatalogo(ed, *p.sesion, p);
  });
}

// The suites of the master window: a session as the login leaves it, and
// one value read back with the test's own connection.
class SesionMaestro : public SesionEmpresa {
 protected:
  void SetUp() override {
    SesionEmpresa::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    PrepararSesionMaestro(ed_);
  }
  std::string Uno(const QString& sql) { return sql_->scalar(sql).value_or(QStringLiteral("<ninguna>")).toStdString(); }
};

}  // namespace zbt::test
