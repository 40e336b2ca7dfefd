// Step 3507 of the 3.5 upgrade: the customs subheadings take the place of
// the customs codes of the product groups.
//
// The step is done when the products are tied to the subheadings by their
// foreign key, which is made last; until then every run makes what is
// missing (table, general subheading, one subheading per code, the record
// tables of shared codes, the products' column, the trigger) and gives the
// products their subheading again, so a run stopped anywhere is completed.
#include "ZerbatSQL/basedatos/ObjetosBaseDatos.h"
#include "ZerbatSQL/scripts/PasoActualizacion.h"
#include "ZerbatSQL/scripts/ZbtUpdateBD.h"
#include "ZerbatSQL/scripts/Tabla.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

namespace {

const QString kTrigger = QStringLiteral("tri_sinc_subpartidas_bu");

bool ExisteTrigger(PasoActualizacion& p) {
  return p.Numero(QStringLiteral("(SELECT COUNT(*) FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = DATABASE() AND "
                                 "TRIGGER_NAME = '%1')")
                      .arg(kTrigger)) > 0;
}

}  // namespace

bool Actualizacion3507Programa(ZbtUpdateBD& u) {
  PasoActualizacion p(u, 3507);
  const TablaPtr productos = p.Leer(QStringLiteral("productos"));
  if (!productos) return p.Fallar();
  const bool llave = TieneLlaveForanea(*productos, QStringLiteral("subpartidas_productos_fky"), QStringLiteral("subpartidas"),
                                       QStringLiteral("CASCADE"));
  if (llave && ExisteTrigger(p) && p.Leer(QStringLiteral("subpartidas_repetidas")) &&
      p.Leer(QStringLiteral("subpartidas_repetidas_gr")))
    return true;

  if (!p.Leer(QStringLiteral("subpartidas")) && !p.Ejecutar(SentenciaTablaEsquema(QStringLiteral("subpartidas"))))
    return p.Fallar();
  // One subheading per customs code; of the groups that share a code, the
  // first by its identifier gives the values, so every run picks the same.
  const bool filas = p.Unidad([&] {
    return p.Ejecutar(QStringLiteral("INSERT IGNORE INTO subpartidas (Codigo, Grupo, Arancel, Iva, Sinc) VALUES "
                                     "('0001', 'GENERAL!', 0, 0.16, 'N')")) &&
           p.Ejecutar(QStringLiteral(
               "INSERT INTO subpartidas (Codigo, Grupo, Arancel, Iva, EspMin, Ejemplo, Sinc, IdSinc) "
               "SELECT g.CodigoDian, g.IdGrupo, 0, 0, g.EspMin, g.Ejemplo, g.Sinc, g.IdSinc FROM grupos_em g "
               "JOIN (SELECT CodigoDian, MIN(IdGrupo) AS IdGrupo FROM grupos_em WHERE CodigoDian <> '' GROUP BY CodigoDian) m "
               "ON m.CodigoDian = g.CodigoDian AND m.IdGrupo = g.IdGrupo "
               "WHERE NOT EXISTS (SELECT 1 FROM subpartidas s WHERE s.Codigo = g.CodigoDian)"));
  });
  if (!filas) return p.Fallar();

  if (!p.Leer(QStringLiteral("subpartidas_repetidas_gr")) &&
      !p.Ejecutar(QStringLiteral("CREATE TABLE subpartidas_repetidas_gr SELECT CodigoDian AS Codigo, "
                                 "GROUP_CONCAT(IdGrupo ORDER BY IdGrupo SEPARATOR '\r') AS Grupos, "
                                 "GROUP_CONCAT(IdGrupo ORDER BY IdGrupo SEPARATOR '\u00AC') AS Grupos2, "
                                 "MIN(EspMin) AS EspMin, MIN(Ejemplo) AS Ejemplo, COUNT(CodigoDian) AS ITEMS "
                                 "FROM grupos_em GROUP BY CodigoDian HAVING COUNT(CodigoDian) > 1")))
    return p.Fallar(QStringLiteral("No fue posible crear la tabal [subpartidas_repetidas_gr]"));
  if (!p.Leer(QStringLiteral("subpartidas_repetidas")) &&
      !p.Ejecutar(QStringLiteral("CREATE TABLE subpartidas_repetidas SELECT g.* FROM grupos_em g JOIN "
                                 "subpartidas_repetidas_gr r ON r.Codigo = g.CodigoDian")))
    return p.Fallar(QStringLiteral("No fue posible crear la tabal [subpartidas_repetidas]"));

  if (!llave) {
    if (!TieneColumna(*productos, QStringLiteral("CodigoSP")) &&
        !p.Ejecutar(QStringLiteral("ALTER TABLE productos ADD COLUMN `CodigoSP` varchar(15) DEFAULT '0001'") +
                    Despues(*productos, QStringLiteral("ExistTmp"))))
      return p.Fallar();
    const bool codigos = p.Unidad([&] {
      return p.Ejecutar(QStringLiteral("UPDATE productos p JOIN subpartidas s ON s.Grupo = p.GrupoEM SET p.CodigoSP = s.Codigo")) &&
             p.Ejecutar(QStringLiteral("UPDATE productos SET CodigoSP = '0001' WHERE CodigoSP IS NULL OR CodigoSP = ''"));
    });
    if (!codigos) return p.Fallar();
  }
  if (!ExisteTrigger(p)) {
    auto objetos = SentenciasObjetos({kTrigger}, true);
    if (!u.ConPropietario(objetos)) return p.Fallar(p.ED.LastErrorDesc());
    for (const auto& s : objetos)
      if (!p.Ejecutar(s.texto)) return p.Fallar();
  }
  if (!llave && !p.Ejecutar(QStringLiteral("ALTER TABLE productos ADD CONSTRAINT `subpartidas_productos_fky` FOREIGN KEY "
                                           "(`CodigoSP`) REFERENCES `subpartidas` (`Codigo`) ON UPDATE CASCADE")))
    return p.Fallar();
  return true;
}
