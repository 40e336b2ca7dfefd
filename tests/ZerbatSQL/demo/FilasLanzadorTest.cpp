// The launcher rows a fresh demo company carries, read with the test's own
// connection: every option sits under a tab of its module, is offered by a
// row of the forms the launcher knows, and the built-in administrators may
// open every form.
#include <gtest/gtest.h>

#include "CompanyDatabase.h"

TEST(FilasLanzadorDemo, CadaOpcionTieneSuModuloSuPestanaSuFormularioYLosAdministradores) {
  ZBT_REQUIRE_COMPANY(db, QStringLiteral("dfl"), zbt::test::CompanyDatabase::Contenido::EmpresaDemo);
  zbt::test::TestConnection sql(db_server, db.name());
  // Each query lists what breaks the rule; every list must come back empty.
  const struct {
    const char* regla;
    const char* consulta;
  } reglas[] = {
      {"module rows have two digits",
       "SELECT IdItem FROM menu WHERE Tipo = 'MOD' AND IdItem NOT REGEXP '^[0-9]{2}$'"},
      {"tab rows are module.digit under an existing module",
       "SELECT t.IdItem FROM menu t LEFT JOIN menu m ON m.IdItem = LEFT(t.IdItem, 2) AND m.Tipo = 'MOD' "
       "WHERE t.Tipo = 'TAB' AND (t.IdItem NOT REGEXP '^[0-9]{2}[.][0-9]$' OR m.IdItem IS NULL)"},
      {"options are module.tab.nn under an existing tab",
       "SELECT o.IdItem FROM menu o LEFT JOIN menu t ON t.IdItem = LEFT(o.IdItem, 4) AND t.Tipo = 'TAB' "
       "WHERE o.Tipo IN ('FRM', 'RPT') AND (o.IdItem NOT REGEXP '^[0-9]{2}[.][0-9][.][0-9]{2}$' OR t.IdItem IS NULL)"},
      {"module and tab rows carry a caption and no form",
       "SELECT IdItem FROM menu WHERE Tipo IN ('MOD', 'TAB') AND (CodForm IS NOT NULL OR IFNULL(Titulo, '') = '')"},
      {"every option names a form the launcher offers",
       "SELECT o.IdItem FROM menu o LEFT JOIN menup p ON p.CodForm = o.CodForm "
       "WHERE o.Tipo IN ('FRM', 'RPT') AND p.CodForm IS NULL"},
      {"every form of a module is offered for every company type",
       "SELECT p.CodForm FROM menup p JOIN menu o ON o.CodForm = p.CodForm WHERE p.Usos <> '0,1,2,3'"},
      {"root and Admin see every option",
       "SELECT CONCAT(u.IdUsuario, ' ', o.IdItem) FROM usuarios u JOIN menu o LEFT JOIN privilegios r "
       "ON r.CodUser = u.IdUsuario AND r.CodForm = o.CodForm WHERE u.IdUsuario IN ('root', 'Admin') AND "
       "o.Tipo IN ('FRM', 'RPT') AND IFNULL(r.Ver, 0) <> -1"},
      {"root and Admin may add, change and delete in every form",
       "SELECT CONCAT(r.CodUser, ' ', o.IdItem) FROM privilegios r JOIN menu o ON o.CodForm = r.CodForm "
       "WHERE r.CodUser IN ('root', 'Admin') AND o.Tipo = 'FRM' AND "
       "(r.PriInsertar <> -1 OR r.PriEditar <> -1 OR r.PriEliminar <> -1)"},
  };
  for (const auto& r : reglas) {
    SCOPED_TRACE(r.regla);
    EXPECT_EQ(sql.rows(QString::fromLatin1(r.consulta)), QStringList());
  }
}
