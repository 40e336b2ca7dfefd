// Steps 3501 to 3504 of the 3.5 upgrade: the start month of each company,
// the month catalogue and the working months, the category and tax mode of
// the document types, and the type and number of each registered document.
#include "ZerbatSQL/basedatos/ObjetosBaseDatos.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/scripts/PasoActualizacion.h"
#include "ZerbatSQL/scripts/Tabla.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

namespace {

// The month catalogue: 00 opens the year and 13 closes it.
const QString kFilasDefMeses = QStringLiteral(
    "INSERT IGNORE INTO def_meses (CodMes, NombreMes, AbrevMes) VALUES "
    "('00', 'INICIO', 'INI'), ('01', 'Enero', 'Ene'), ('02', 'Febrero', 'Feb'), ('03', 'Marzo', 'Mar'), "
    "('04', 'Abril', 'Abr'), ('05', 'Mayo', 'May'), ('06', 'Junio', 'Jun'), ('07', 'Julio', 'Jul'), "
    "('08', 'Agosto', 'Ago'), ('09', 'Septiembre', 'Sep'), ('10', 'Octubre', 'Oct'), ('11', 'Noviembre', 'Nov'), "
    "('12', 'Diciembre', 'Dic'), ('13', 'CIERRE', 'CIE')");

constexpr int kPrimerAnioMeses = 2010;

}  // namespace

// The companies' start month: the column, then every company without one
// takes the general parameter "MesInicial" (NULL when it is missing). The
// fill runs at every run, so a run stopped after the column is completed.
bool Actualizacion3501Programa(ZbtUpdateBD& u) {
  PasoActualizacion p(u, 3501, false);
  const TablaPtr t = p.Leer(QStringLiteral("empresas"));
  if (!t) return p.Fallar();
  if (!TieneColumna(*t, QStringLiteral("MesIni")) &&
      !p.Ejecutar(QStringLiteral("ALTER TABLE empresas ADD COLUMN `MesIni` varchar(4) DEFAULT ''") +
                  Despues(*t, QStringLiteral("LogoFact"))))
    return p.Fallar();
  if (!p.Ejecutar(QStringLiteral("UPDATE empresas SET MesIni = (SELECT Valor FROM parametros WHERE Variable = 'MesInicial' "
                                 "LIMIT 1) WHERE MesIni = ''")))
    return p.Fallar();
  return true;
}

// The month catalogue and the working months. A `meses` that exists keeps
// its rows and their states (closed months stay closed); only the months
// of the years 2010 to the session's year that are missing are added, open.
bool Actualizacion3502Programa(ZbtUpdateBD& u) {
  PasoActualizacion p(u, 3502);
  if (!p.Leer(QStringLiteral("def_meses")) && !p.Ejecutar(SentenciaTablaEsquema(QStringLiteral("def_meses"))))
    return p.Fallar();
  if (!p.Ejecutar(kFilasDefMeses)) return p.Fallar();
  const TablaPtr meses = p.Leer(QStringLiteral("meses"));
  if (!meses) {
    if (!p.Ejecutar(SentenciaTablaEsquema(QStringLiteral("meses")))) return p.Fallar();
  } else if (!TieneLlaveForanea(*meses, QStringLiteral("Meses_Def_Meses_fky"), QStringLiteral("def_meses")) &&
             !p.Ejecutar(QStringLiteral("ALTER TABLE meses ADD CONSTRAINT `Meses_Def_Meses_fky` FOREIGN KEY (`CodMes`) "
                                        "REFERENCES `def_meses` (`CodMes`)"))) {
    return p.Fallar();
  }
  const int ultimo = Programa().AnioBD.toInt();
  const bool ok = p.Unidad([&] {
    for (int anio = kPrimerAnioMeses; anio <= ultimo; ++anio) {
      const QString yy = QString::number(anio % 100).rightJustified(2, QLatin1Char('0'));
      if (!p.Ejecutar(QStringLiteral("INSERT INTO meses (IdMes, CodMes, Mes, Estado) SELECT CONCAT('%1', d.CodMes), d.CodMes, "
                                     "d.NombreMes, 'A' FROM def_meses d WHERE NOT EXISTS (SELECT 1 FROM meses m WHERE "
                                     "m.IdMes = CONCAT('%1', d.CodMes)) ORDER BY d.CodMes")
                          .arg(yy)))
        return false;
    }
    return true;
  });
  return ok || p.Fallar();
}

// The category of the document types (written again at every run, in the
// place a new company has it) and their tax mode. The tax mode column is added open to NULL and closed to
// NOT NULL once every type has its value, so a run stopped in between is
// seen and completed, and values users set later are left alone.
bool Actualizacion3503Programa(ZbtUpdateBD& u) {
  PasoActualizacion p(u, 3503);
  const TablaPtr t = p.Leer(QStringLiteral("comprobantes"));
  if (!t) return p.Fallar();
  if (!TieneColumna(*t, QStringLiteral("CategoriaDoc")) &&
      !p.Ejecutar(QStringLiteral("ALTER TABLE comprobantes ADD COLUMN `CategoriaDoc` varchar(50) DEFAULT ''") +
                  Despues(*t, QStringLiteral("GrupoContab"))))
    return p.Fallar();
  if (!p.Ejecutar(QStringLiteral("UPDATE comprobantes SET CategoriaDoc = CASE WHEN IdComprobante IN ('FV', 'TV', 'OS', 'RM', "
                                 "'TM') THEN 'VENTAS' WHEN IdComprobante IN ('DC', 'DE') THEN 'DEVCLT' ELSE 'DEVPROV' END "
                                 "WHERE IdComprobante IN ('FV', 'TV', 'OS', 'RM', 'TM', 'DC', 'DE', 'DP', 'DS')")))
    return p.Fallar();
  const QString enumIva = QStringLiteral("enum('N/A','Adicionar','Desglosar')");
  const CampoBDPtr iva = t->CamposBD()->Item(QStringLiteral("TipoIVA"));
  if (iva && !iva->PermiteNulos()) return true;
  if (!iva && !p.Ejecutar(QStringLiteral("ALTER TABLE comprobantes ADD COLUMN `TipoIVA` %1 NULL DEFAULT NULL").arg(enumIva) +
                          Despues(*t, QStringLiteral("TIMP"))))
    return p.Fallar();
  if (!p.Ejecutar(QStringLiteral("UPDATE comprobantes SET TipoIVA = CASE WHEN IdComprobante IN ('FC', 'DP') THEN 'Adicionar' "
                                 "WHEN IdComprobante IN ('FV', 'TV', 'DC') THEN 'Desglosar' ELSE 'N/A' END "
                                 "WHERE TipoIVA IS NULL")) ||
      !p.Ejecutar(QStringLiteral("ALTER TABLE comprobantes MODIFY `TipoIVA` %1 NOT NULL DEFAULT 'N/A'").arg(enumIva)))
    return p.Fallar();
  return true;
}

// Type and number of each registered document, copied again at every run
// from its source document (an exit document wins over an entry document);
// a source whose type is not a document type leaves the row as it was.
bool Actualizacion3504Programa(ZbtUpdateBD& u) {
  PasoActualizacion p(u, 3504);
  const TablaPtr t = p.Leer(QStringLiteral("documentos"));
  if (!t) return p.Fallar();
  QStringList cambios;
  if (!TieneColumna(*t, QStringLiteral("TipoComp")))
    cambios << QStringLiteral("ADD COLUMN `TipoComp` varchar(2) DEFAULT NULL AFTER `IdDocumento`");
  if (!TieneColumna(*t, QStringLiteral("Numero"))) cambios << QStringLiteral("ADD COLUMN `Numero` varchar(15) DEFAULT NULL AFTER `TipoComp`");
  if (!TieneLlaveForanea(*t, QStringLiteral("Doc_Comprob_fky"), QStringLiteral("comprobantes")))
    cambios << QStringLiteral("ADD CONSTRAINT `Doc_Comprob_fky` FOREIGN KEY (`TipoComp`) REFERENCES `comprobantes` (`IdComprobante`)");
  if (!cambios.isEmpty() && !p.Ejecutar(QStringLiteral("ALTER TABLE documentos ") + cambios.join(QStringLiteral(", "))))
    return p.Fallar();
  const bool ok = p.Unidad([&] {
    return p.Ejecutar(QStringLiteral("UPDATE documentos d JOIN documentosentrada e ON d.IdDocumento = e.IdDocEnt JOIN "
                                     "comprobantes c ON c.IdComprobante = e.TipoDocumento SET d.TipoComp = e.TipoDocumento, "
                                     "d.Numero = e.NumeroDoc")) &&
           p.Ejecutar(QStringLiteral("UPDATE documentos d JOIN documentossalida s ON d.IdDocumento = s.IdDocSal JOIN "
                                     "comprobantes c ON c.IdComprobante = s.TipoDocumento SET d.TipoComp = s.TipoDocumento, "
                                     "d.Numero = s.NumeroDoc")) &&
           p.Ejecutar(QStringLiteral("UPDATE documentos d JOIN transacciones t ON d.IdDocumento = t.Documento JOIN "
                                     "comprobantes c ON c.IdComprobante = t.TipoComprobante SET d.TipoComp = "
                                     "t.TipoComprobante, d.Numero = t.NumeroComp WHERE d.Tabla = 'transacciones'"));
  });
  return ok || p.Fallar();
}
