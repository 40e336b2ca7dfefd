// The definitions the demo company's forms are built from, read from the
// program's resources as the launcher finds them: each reads without a
// prompt, its master source opens on the demo company with one column per
// field in the field's place (as the toolbar binds them), and every field
// that is saved names a column of its table.
#include <map>

#include "SesionEmpresa.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtApp/BuscarDefinicion.h"
#include "libs/ZbtApp/LectorDefinicion.h"
#include "platform/recordset/Recordset.h"

namespace {

class DefinicionesDemo : public zbt::test::SesionEmpresa {
 protected:
  QString etiqueta() const override { return QStringLiteral("ddf"); }
  zbt::test::CompanyDatabase::Contenido contenido() const override {
    return zbt::test::CompanyDatabase::Contenido::EmpresaDemo;
  }
};

}  // namespace

TEST_F(DefinicionesDemo, CadaFormularioSeLeeYSusCamposSonColumnasDeSuFuenteYDeSuTabla) {
  SesionActual().UsuarioActivo = QStringLiteral("GERENTE");
  // The form options of the launcher and the forms other windows open
  // (offered to the launcher without an option of their own).
  const QStringList codigos = sql_->rows(QStringLiteral(
      "SELECT p.CodForm FROM menup p WHERE p.CodForm IN (SELECT CodForm FROM menu WHERE Tipo = 'FRM') "
      "OR p.CodForm NOT IN (SELECT IFNULL(CodForm, '') FROM menu) ORDER BY p.CodForm"));
  ASSERT_TRUE(codigos.contains("C0705"));
  for (const QString& codigo : codigos) {
    SCOPED_TRACE(codigo.toStdString());
    const auto f = zbt::app::LeerDefinicionRecurso(QStringLiteral("FORMS") + zbt::app::moduloDefinicion(codigo), codigo, codigo);
    ASSERT_TRUE(f) << "the program carries its definition";
    // A window of its own (the posting screen) takes only its title from
    // its definition: it has no source to open.
    static const QStringList kVentanasDeDatos = {"", "FRMNR", "FRMMAESTRO", "FRMMAESTRODETALLES"};
    if (!kVentanasDeDatos.contains(f->FormPrg.trimmed().toUpper())) continue;
    const zbt::app::cSeccion& m = f->SeccionM();
    QString sql = m.SQL;
    if (m.TipoSQL.toUpper() == QLatin1String("VISTA")) {
      ZbtVistas vistas(SesionActual());
      auto v = vistas.IdSql(ed_, m.ObjetoSQL, QStringLiteral("VISTA"));
      ASSERT_TRUE(v) << m.ObjetoSQL.toStdString();
      // A view that shows the rows of one record of another: the demo's.
      static const std::map<QString, QString> kParametros{{"CONTENEDOR", "IMP-2402"}};
      for (const auto& [nombre, valor] : kParametros)
        if (auto* p = v->ObtenerParametro(nombre)) {
          p->setValor(valor);
          p->Ok = true;
        }
      ASSERT_TRUE(vistas.GenerarSQL(ed_, v));
      sql = v->StrSQL;
    } else if (m.TipoSQL.toUpper() == QLatin1String("VIEW")) {
      sql = QStringLiteral("SELECT * FROM ") + zbt::ado::NombreSQL(m.ObjetoSQL);
    } else if (m.TipoSQL.toUpper() == QLatin1String("SQLPAR")) {
      // A window opened for one record of another: the demo's first one.
      static const std::map<QString, QString> kValores{
          {"{IdDoc}", "(SELECT MIN(IdDocEnt) FROM documentosentrada WHERE TipoDocumento = 'FC')"}};
      for (const auto& [marca, valor] : kValores) sql.replace(marca, valor, Qt::CaseInsensitive);
    }
    const auto rs = ed_.OpenRS(sql, 1, 3, false, true);
    ASSERT_TRUE(rs) << ed_.LastErrorDesc().toStdString();
    EXPECT_GT(rs->recordCount(), 0) << "the demo company has rows to show";
    bool llave = false;
    for (const auto& c : m.Campos().Items()) {
      SCOPED_TRACE(c->Nombre.toStdString());
      ASSERT_LT(c->Index, rs->fieldCount());
      EXPECT_EQ(rs->fields()[c->Index].name.toUpper(), c->Nombre.toUpper());
      llave = llave || c->Nombre.compare(m.LlaveUnica, Qt::CaseInsensitive) == 0;
      if (c->TablaAct.isEmpty()) continue;
      EXPECT_EQ(*sql_->scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                                             "AND TABLE_NAME = %1 AND COLUMN_NAME = %2")
                                  .arg(zbt::ado::ValorSQL(c->TablaAct.toLower()), zbt::ado::ValorSQL(c->CampoAct))),
                "1");
    }
    EXPECT_TRUE(llave) << "the key " << m.LlaveUnica.toStdString() << " is one of the fields";
  }
}
