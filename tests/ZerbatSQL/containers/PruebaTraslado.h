#pragma once
// What the tests of both transfer roads share: the session values a transfer
// entry carries (workstation 0, cash box 1, month, period, working date,
// document prefix), the workstations BODEGA (1) and ALMACEN NORTE (2), a
// product and a container whose codes hold quotes, statement ends and the
// system's own markers, and the links and checksums read back by SQL.
#include "PruebaContenedores.h"

class PruebaTraslado : public PruebaContenedores {
 public:
  inline static const QString kConte = QStringLiteral("K'1;--");
  inline static const QString kRaro = QStringLiteral("P'{X}[X];--");

 protected:
  void SetUp() override {
    PruebaContenedores::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    auto& s = SesionActual();
    s.PuestoActivo = 0;
    s.CajaActiva = 1;
    s.SucursalActiva = 1;
    s.MesActivo = QStringLiteral("2403");
    s.PeriodoActivo = QStringLiteral("2024");
    s.FechaPrograma = QDate(2024, 3, 10);
    s.PrefijoDocumentos = QStringLiteral("1");
    Preparar({QStringLiteral("INSERT INTO puestos (IdPuesto, Nombre, Sucursal) VALUES (1, 'BODEGA', 1), (2, 'ALMACEN "
                             "NORTE', 1)"),
              QStringLiteral("INSERT INTO productos (IdProd, NomProd, Categoria) VALUES (%1, 'Raro', 'CT1')").arg(Q(kRaro)),
              QStringLiteral("INSERT INTO contenedores (Salida, Fecha, Tipo, TasaCambio, VrCmCub, PtoDestino) VALUES "
                             "(%1, '2024-03-01', 'COMPLETO', 3000, 0.0005, 1)")
                  .arg(Q(kConte))});
  }

  // A transfer entry document linked to the exit document, at a workstation.
  void EntradaEnlazada(const QString& id, const QString& sal, int puesto, int aprobado = 0,
                       const QString& conte = kConte, const QString& transaccion = {}) {
    Preparar({QStringLiteral("INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc, Fecha, CodTercero, "
                             "Contenedor, Puesto, DocumentoSal, Aprobado, Transaccion) VALUES (%1, 'TR', %2, '2024-03-01', "
                             "'C1', %3, %4, %5, %6, %7)")
                  .arg(Q(id), Q(id.right(3)), Q(conte))
                  .arg(puesto)
                  .arg(Q(sal))
                  .arg(aprobado)
                  .arg(transaccion.isEmpty() ? QStringLiteral("NULL") : Q(transaccion)),
              QStringLiteral("INSERT INTO traslados (IdDocEnt, IdDocSal, IdPuestoEnt, IdPuestoSal) VALUES (%1, %2, %3, 0)")
                  .arg(Q(id), Q(sal))
                  .arg(puesto)});
  }

  // Each link: exit document, the exit document its entry names, origin and
  // destination workstations.
  QStringList Enlaces() {
    return sql_->rows("SELECT CONCAT_WS('|', t.IdDocSal, IFNULL(d.DocumentoSal, '<sin entrada>'), t.IdPuestoSal, "
                      "t.IdPuestoEnt) FROM traslados t LEFT JOIN documentosentrada d ON d.IdDocEnt = t.IdDocEnt "
                      "ORDER BY t.IdDocSal");
  }
  QStringList Sumas() {
    return sql_->rows("CHECKSUM TABLE documentosentrada, itemsentradas, traslados, documentossalida, comprobantes_consec");
  }
};
