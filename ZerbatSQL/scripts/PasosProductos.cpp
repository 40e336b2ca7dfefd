// Steps 3505 and 3506 of the 3.5 upgrade: unique barcodes, the promotion
// flag renamed, the longer category code, and the keys of the products with
// every foreign key that refers to them. Barcodes shared by several products
// are cleared in one statement, whatever their number.
#include "ZerbatSQL/scripts/PasoActualizacion.h"
#include "ZerbatSQL/scripts/Tabla.h"

namespace {

constexpr int kLargoCategoria = 5;

// A table that refers to the products: the column, the name of its foreign
// key and its rules; whether its orphan rows are deleted before the key is
// made; whether a failure to drop or make the key fails the step.
struct ReferenciaProducto {
  const char* tabla;
  const char* columna;
  const char* llave;
  const char* onDelete;
  bool borrarHuerfanas;
  bool obligatoria;
};

const ReferenciaProducto kReferencias[] = {
    {"costos", "CodProducto", "Productos_Costos_fky", "", true, true},
    {"preciob", "CodProducto", "Productos_Preciob_fky", "", true, true},
    {"baseconteo", "CodProducto", "Productos_BaseConteo_fky", "CASCADE", true, true},
    {"existencias", "CodProducto", "Productos_Exis_fky", "", false, true},
    {"estadisticas_inv", "CodProducto", "Productos_Est_fky", "CASCADE", false, true},
    {"itemsentradas", "CodProducto", "Productos_ItemsEnt_fky", "", false, true},
    {"itemssalidas", "CodProducto", "Productos_ItemsSal_fky", "", false, true},
    {"productos_facturacion", "CodProducto", "Productos_Prodfactu_fky", "", false, false},
    {"basepedidos", "CodProducto", "Productos_BasePed_fky", "CASCADE", false, true},
    {"medidas", "IdProducto", "Productos_Medidas_fky", "CASCADE", false, true},
};

bool LlaveCorrecta(const Tabla& t, const ReferenciaProducto& r) {
  return TieneLlaveForanea(t, QLatin1String(r.llave), QStringLiteral("productos"), QStringLiteral("CASCADE"),
                           QLatin1String(r.onDelete));
}

QString SentenciaLlave(const ReferenciaProducto& r) {
  QString reglas = QStringLiteral(" ON UPDATE CASCADE");
  if (*r.onDelete) reglas.prepend(QStringLiteral(" ON DELETE ") + QLatin1String(r.onDelete));
  return QStringLiteral("ALTER TABLE `%1` ADD CONSTRAINT `%2` FOREIGN KEY (`%3`) REFERENCES `productos` (`IdProd`)")
             .arg(QLatin1String(r.tabla), QLatin1String(r.llave), QLatin1String(r.columna)) +
         reglas;
}

// The barcodes: empty ones and the ones several products share become NULL,
// together, before the column becomes unique.
bool BarrasUnicas(PasoActualizacion& p) {
  return p.Unidad([&] {
    return p.Ejecutar(QStringLiteral("UPDATE productos SET CodBarras = NULL WHERE CodBarras = ''")) &&
           p.Ejecutar(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS zbt_barras_repetidas")) &&
           p.Ejecutar(QStringLiteral("CREATE TEMPORARY TABLE zbt_barras_repetidas (CodBarras varchar(255) PRIMARY KEY) "
                                     "SELECT CodBarras FROM productos WHERE CodBarras IS NOT NULL GROUP BY CodBarras "
                                     "HAVING COUNT(*) > 1")) &&
           p.Ejecutar(QStringLiteral("UPDATE productos p JOIN zbt_barras_repetidas r ON r.CodBarras = p.CodBarras "
                                     "SET p.CodBarras = NULL")) &&
           p.Ejecutar(QStringLiteral("DROP TEMPORARY TABLE zbt_barras_repetidas"));
  });
}

}  // namespace

// Barcodes, promotion flag, maker code and category code of the products.
bool Actualizacion3505Programa(ZbtUpdateBD& u) {
  PasoActualizacion p(u, 3505);
  const TablaPtr t = p.Leer(QStringLiteral("productos"));
  if (!t) return p.Fallar();
  const bool promocion = TieneColumna(*t, QStringLiteral("Promocion"));
  if (!BarrasUnicas(p)) return p.Fallar();
  if (promocion) p.Intentar(QStringLiteral("UPDATE productos SET Promocion = 0 WHERE Promocion IS NULL"));

  // One definition for the whole of it: the table is rebuilt once.
  const CampoBDPtr barras = t->CamposBD()->Item(QStringLiteral("CodBarras"));
  QStringList cambios;
  if (!barras || barras->Tipo().compare(QLatin1String("varchar(20)"), Qt::CaseInsensitive) != 0 || !barras->PermiteNulos() ||
      barras->ValorPred().isValid())
    cambios << QStringLiteral("MODIFY `CodBarras` varchar(20) DEFAULT NULL");
  if (!TieneIndice(*t, QStringLiteral("CodBarras"))) cambios << QStringLiteral("ADD UNIQUE KEY `CodBarras` (`CodBarras`)");
  if (promocion) cambios << QStringLiteral("CHANGE `Promocion` `Remate` tinyint(1) NOT NULL DEFAULT 0");
  if (TieneColumna(*t, QStringLiteral("CodFabricante"))) cambios << QStringLiteral("DROP COLUMN `CodFabricante`");
  if (!cambios.isEmpty() && !p.Ejecutar(QStringLiteral("ALTER TABLE productos ") + cambios.join(QStringLiteral(", "))))
    return p.Fallar();

  const CampoBDPtr categoria = t->CamposBD()->Item(QStringLiteral("Categoria"));
  if (!categoria) return p.Fallar();
  const TablaPtr categorias = p.Leer(QStringLiteral("categorias"));
  if (!categorias) return p.Fallar();
  const CampoBDPtr idCategoria = categorias->CamposBD()->Item(QStringLiteral("IdCategoria"));
  const bool llave = TieneLlaveForanea(*t, QStringLiteral("Productos_Catego_fky"), QStringLiteral("categorias"),
                                       QStringLiteral("CASCADE"));
  if (categoria->LargoMax >= kLargoCategoria && idCategoria && idCategoria->LargoMax >= kLargoCategoria && llave) return true;

  // The older key goes with its index, so the new one is made under its own name.
  QStringList previa;
  ConstrainPtr anterior;
  if (t->ExisteRelacionCon(QStringLiteral("categorias"), anterior)) {
    previa << QStringLiteral("DROP FOREIGN KEY `%1`").arg(anterior->Key);
    if (TieneIndice(*t, anterior->Key)) previa << QStringLiteral("DROP INDEX `%1`").arg(anterior->Key);
  }
  previa << QStringLiteral("MODIFY `Categoria` varchar(5) DEFAULT NULL");
  if (!p.Ejecutar(QStringLiteral("ALTER TABLE productos ") + previa.join(QStringLiteral(", "))) ||
      !p.Ejecutar(QStringLiteral("UPDATE productos SET Categoria = NULL WHERE Categoria = ''")) ||
      !p.Ejecutar(QStringLiteral("ALTER TABLE categorias MODIFY `IdCategoria` varchar(5) NOT NULL DEFAULT ''")) ||
      !p.Ejecutar(QStringLiteral("ALTER TABLE productos ADD CONSTRAINT `Productos_Catego_fky` FOREIGN KEY (`Categoria`) "
                                 "REFERENCES `categorias` (`IdCategoria`) ON UPDATE CASCADE")))
    return p.Fallar();
  return true;
}

// The keys of the products and every foreign key that refers to them. A
// table whose key already has its name and rules is left alone, so a rerun
// after a failure (an orphan stock row) does only what is missing.
bool Actualizacion3506Programa(ZbtUpdateBD& u) {
  PasoActualizacion p(u, 3506);
  const TablaPtr productos = p.Leer(QStringLiteral("productos"));
  if (!productos) return p.Fallar();

  std::vector<const ReferenciaProducto*> pendientes;
  for (const ReferenciaProducto& r : kReferencias) {
    const TablaPtr t = p.Leer(QLatin1String(r.tabla));
    if (!t) {
      if (r.obligatoria) return p.Fallar();
      continue;
    }
    if (LlaveCorrecta(*t, r)) continue;
    pendientes.push_back(&r);
    ConstrainPtr anterior;
    if (!t->ExisteRelacionCon(QStringLiteral("productos"), anterior)) continue;
    const QString drop = QStringLiteral("ALTER TABLE `%1` DROP FOREIGN KEY `%2`").arg(QLatin1String(r.tabla), anterior->Key);
    if (r.obligatoria && !p.Ejecutar(drop)) return p.Fallar();
    if (!r.obligatoria) p.Intentar(drop);
  }

  const bool primariaCorrecta = ColumnasPrimaria(*productos).compare(QLatin1String("IdProd"), Qt::CaseInsensitive) == 0;
  QStringList cambios;
  if (!primariaCorrecta && !ColumnasPrimaria(*productos).isEmpty()) cambios << QStringLiteral("DROP PRIMARY KEY");
  if (TieneIndice(*productos, QStringLiteral("IdProd"))) cambios << QStringLiteral("DROP INDEX `IdProd`");
  if (!primariaCorrecta) cambios << QStringLiteral("ADD PRIMARY KEY (`IdProd`)");
  if (!TieneIndice(*productos, QStringLiteral("Descripcion")))
    cambios << QStringLiteral("ADD UNIQUE KEY `Descripcion` (`NomProd`,`Marca`,`Referencia`)");
  if (!cambios.isEmpty() && !p.Ejecutar(QStringLiteral("ALTER TABLE productos ") + cambios.join(QStringLiteral(", "))))
    return p.Fallar();

  for (const ReferenciaProducto* r : pendientes) {
    if (r->borrarHuerfanas &&
        !p.Ejecutar(QStringLiteral("DELETE FROM `%1` WHERE `%2` IS NULL OR `%2` NOT IN (SELECT IdProd FROM productos)")
                        .arg(QLatin1String(r->tabla), QLatin1String(r->columna))))
      return p.Fallar();
    if (r->obligatoria && !p.Ejecutar(SentenciaLlave(*r))) return p.Fallar();
    if (!r->obligatoria) p.Intentar(SentenciaLlave(*r));
  }
  return true;
}
