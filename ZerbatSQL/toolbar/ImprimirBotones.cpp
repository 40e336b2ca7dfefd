// Preview and print of the form's data: the report base name of the form
// (one per company type where the definition says so), the print options,
// and the report generator with the master rows and, for a form with a
// detail section, the detail rows of the shown record.
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/reports/DlgImpresora.h"
#include "ZerbatSQL/reports/ZbtImpresora.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/PasoBotones.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/VbError.h"

void BotonesStandard::VerImprimir(long& Destino, zbt::recordset::RecordsetPtr r1, zbt::recordset::RecordsetPtr,
                                  const QString& TituloRpt) {
  const QString titulo = QStringLiteral("Error Inesperado DR");
  bool seguir = false;
  auto paso = [&](const std::function<void()>& f) { return seguir && PasoBotones(titulo, f); };
  seguir = true;
  if (!paso([&] {
        if (rs1_ && rs1_->recordCount() > 0) return;
        zbt::ui::message(QStringLiteral("No hay datos para Imprimir"));
        seguir = false;
      }))
    return;
  const Sesion* sesion = contexto_.sesion.get();
  QString base = TituloRpt;
  if (base.isEmpty())
    base = FrmCfg->NombreRpt + (FrmCfg->DistinguirTE && sesion ? QString::number(sesion->CodTipoEmpresa) : QString());
  qint32 destino = qint32(Destino);
  QString nombre, carpeta;
  quint8 tipo = 0;
  bool excel = false, enumerar = false;
  if (!paso([&] {
        seguir = DialogoImpresion(contexto_, destino, base, nombre, tipo, carpeta, FrmCfg->CodForm, excel, enumerar);
        Destino = destino;
        seguir = seguir && !nombre.isEmpty();
      }))
    return;
  if (tipo > 2) {
    zbt::ui::message(QStringLiteral("Este tipo de Reporte ya no se encuentra disponible, \r\nAhora puede Generar "
                                    "Informes en PDF imprimiendo directamente el la Impresora PDFCreator, \r\ndesde la "
                                    "vista Preliminar mediante la Opción Exportar"),
                     zbt::ui::Buttons::Ok, zbt::ui::Icon::Information, QStringLiteral("Generador de Reportes"));
    return;
  }
  paso([&] {
    if (!contexto_.sesion || !contexto_.anfitrion)
      throw zbt::vb::VbError(91, QStringLiteral("Variable de objeto o bloque With no establecido"));
    ZbtImpresora generador(*contexto_.sesion, *contexto_.anfitrion);
    const QString clave = QString(nombre).remove(QStringLiteral(".ini"));
    const bool propio = TituloRpt.isEmpty();
    const auto detalle = propio && FrmCfg->SeccionM().TieneSub ? cr2_ : nullptr;
    quint8 posIni = 0;
    generador.GenRpt(clave, propio ? rs1_ : r1, false, 0, &posIni, detalle, Destino, QString(), carpeta, excel,
                     enumerar);
  });
}
