// A sale made from a 300-line quotation over a catalogue of 100,000
// products: the cashier's F11 on the quotation number, timed to the
// committed sale (the quotation re-read, its checks, each line weighed
// against the stock, header, mark and lines saved as one batch), against
// the same statements, taken from the server's log, replayed by the mariadb
// client in one session. Each figure is the median of kVeces sales, the
// sale taken away again between them with the bench's own statements.
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cstdio>

#include "ZerbatSQL/RegistroAreas.h"
#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/sesion/ParametrosGenerales.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "bench/support/Arranque.h"
#include "bench/support/EmpresaBench.h"
#include "bench/support/SesionBench.h"
#include "bench/support/RegistroServidor.h"
#include "libs/ZbtApp/LectorDefinicion.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "platform/text/Resources.h"

using zbt::ado::ZbtADO;
namespace bench = zbt::bench;

namespace {

constexpr int kVeces = 5;
// The whole division 100000 / 300 = 333 is the step between the products quoted, so the last line
// asks for product 99900, still inside the catalogue. Keep kProductos at least as large as
// kLineas, or the step becomes 0 and every line names a product that does not exist.
constexpr int kProductos = 100000, kLineas = 300;
const QString kBase = QStringLiteral("zbt_bench_venta_cotizacion");
// Month of the stock rows, of the quotation and of the session; the date main sets, 14 March 2026,
// has to fall in it.
const QString kMes = QStringLiteral("2603");
// Id of the quotation. A sale made from it is found by this value in DocumentoOrigen, which is how
// Deshacer and Lineas tell the sale from the quotation itself.
const QString kCT = QStringLiteral("01-CT1");

QStringList Empresa() {
  // Kept as text because the arg call that fills two places at once takes strings only.
  const QString productos = QString::number(kProductos);
  return {
      QStringLiteral("INSERT INTO productos (IdProd, NomProd, IVA, Activo) SELECT CONCAT('P', LPAD(seq, 6, '0')), "
                     "CONCAT('PRODUCTO ', seq), 1, -1 FROM seq_1_to_%1")
          .arg(productos),
      QStringLiteral("REPLACE INTO tarifas (IdTar, Descripcion, PorIVA) VALUES (1, 'General', 19)"),
      QStringLiteral("INSERT INTO existencias (Puesto, Mes, CodProducto, EntPAP, SalPAP) SELECT p, '%1', "
                     "CONCAT('P', LPAD(seq, 6, '0')), 1000, 0 FROM seq_1_to_%2 JOIN (SELECT 0 p UNION ALL SELECT 1) b")
          .arg(kMes, productos),
      QStringLiteral("INSERT INTO usuarios (IdUsuario, Nombre, GrupoUser, Nivel, Caja) VALUES ('CAJA1', 'CAJERA', 'CAJEROS', 2, 1)"),
      QStringLiteral("REPLACE INTO cajas (IdCaja, Puesto, Descripcion) VALUES (1, 0, 'Caja 1')"),
      QStringLiteral("REPLACE INTO puestos (IdPuesto, Nombre, Sucursal, CentroCostos, PerExNe) VALUES (0, 'PRINCIPAL', 1, 10, 0)"),
      QStringLiteral("INSERT INTO terceros (IdTercero, Nombre) VALUES ('900100', 'CLIENTE')"),
      QStringLiteral("INSERT INTO clientes (IdCliente, Plazo) VALUES ('900100', 0)"),
      QStringLiteral("INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, CodTercero, FormaPago, Aprobado, Mes, "
                     "Puesto) VALUES ('%1', 'CT', '777', '900100', 1, -1, '%2', 0)")
          .arg(kCT, kMes),
      // The quotation's lines spread over the catalogue.
      QStringLiteral("INSERT INTO itemssalidas (IdSalida, DocRelacionado, Orden, CodProducto, Cant, ValorUnit, DtoDir) "
                     "SELECT CONCAT('%1-', seq), '%1', seq, CONCAT('P', LPAD(seq * %2, 6, '0')), 1 + seq MOD 3, 1000 + seq, 0 "
                     "FROM seq_1_to_%3")
          .arg(kCT)
          .arg(kProductos / kLineas)
          .arg(kLineas),
  };
}

// The sale taken away and the quotation unmarked, with the bench's own statements.
bool Deshacer(ZbtADO& ed) {
  // The order matters: the first two deletes find the sale's ids through its header, so the header
  // goes after them. The quotation has no DocumentoOrigen of its own and stays; the last statement
  // clears its mark so it can be sold again. With no sale present the deletes touch no rows and
  // the result is still true, so it can run before the first sale.
  return bench::Ejecutar(ed, {QStringLiteral("DELETE FROM documentos WHERE IdDocumento IN (SELECT IdDocSal FROM "
                                             "documentossalida WHERE DocumentoOrigen = '%1')")
                                  .arg(kCT),
                              QStringLiteral("DELETE FROM itemssalidas WHERE DocRelacionado IN (SELECT IdDocSal FROM "
                                             "documentossalida WHERE DocumentoOrigen = '%1')")
                                  .arg(kCT),
                              QStringLiteral("DELETE FROM documentossalida WHERE DocumentoOrigen = '%1'").arg(kCT),
                              QStringLiteral("UPDATE documentossalida SET Sincronizado = 0, IdDocOS = '' WHERE IdDocSal = '%1'")
                                  .arg(kCT)});
}

// Counts the lines of every document made from the quotation, not the quotation's own. One whole
// sale gives 300; a sale left behind under another id would give 600, so comparing with kLineas
// also shows a failed clean-up.
long Lineas(ZbtADO& ed) {
  return ed.ObtenerDato(QStringLiteral("documentossalida s JOIN itemssalidas i ON i.DocRelacionado = s.IdDocSal"),
                        QStringLiteral("s.DocumentoOrigen"), kCT, QStringLiteral("COUNT(*)"), QStringLiteral("'"),
                        QStringLiteral("0"))
      .toLongLong();
}

// sendEvent returns only when the field has handled the key. That lets the event live on the stack
// and lets Vender time the whole sale around this call.
void Tecla(QLineEdit* campo, int tecla) {
  QKeyEvent e(QEvent::KeyPress, tecla, Qt::NoModifier);
  QApplication::sendEvent(campo, &e);
}

// One F11 on the quotation's number, timed.
double Vender(frmDocumentosES& v) {
  // Only the time comes back, with no sign of whether the sale was made; callers check that with
  // Lineas.
  QElapsedTimer t;
  t.start();
  Tecla(v.txtNumeroCT, Qt::Key_F11);
  return bench::Ms(t);
}

}  // namespace

int main(int argc, char** argv) {
  bench::Arranque arranque(argc, argv, zbt::ui::Answer::No);
  ZbtADO ed;
  zbt::ado::ConexionPtr cn;
  // The first connection goes to the mysql database, which the server already has, because the
  // company's own is created by the next call.
  if (!bench::Preparar(ed, cn, QStringLiteral("mysql"), {}) ||
      !bench::EmpresaNueva(ed, kBase, OpcionesEmpresa{2026, false}, Empresa()))
    return 1;
  // The company's parameters as a login reads them, then the user at work.
  Sesion* sesion = bench::SesionConParametros(ed);
  if (!sesion) return 1;
  Sesion& s = *sesion;
  // Set after SesionConParametros, which leaves root as the user. The month, puesto, branch and
  // group match the rows Empresa inserts, so change them together.
  s.UsuarioActivo = QStringLiteral("CAJA1");
  s.GrupoUsuario = QStringLiteral("CAJEROS");
  s.NivelUsuario = 2;
  s.MesActivo = kMes;
  s.FechaPrograma = QDate(2026, 3, 14);
  s.PuestoActivo = 0;
  s.SucursalActiva = 1;
  s.PrefijoDocumentos = QStringLiteral("01");
  s.GenerarEn = QStringLiteral("LOCAL");
  RegistrarAreas();
  auto aplicacion = std::make_shared<zbt::app::cAplicacion>();
  auto f = zbt::app::LeerDefinicionTexto(zbt::text::readResourceText(QStringLiteral("FORMS03"), QStringLiteral("P0305")),
                                         QStringLiteral("P0305"));
  aplicacion->setFormLoad(f);
  ContextoVentana contexto{SesionCompartida(), &ed, nullptr, aplicacion, f};
  auto* v = qobject_cast<frmDocumentosES*>(CrearVentana(QStringLiteral("frmDocumentosES"), contexto));
  // The window is not shown yet, so isVisible would be false here; isVisibleTo tells whether the
  // frame would appear once its window does.
  if (!v || !v->fraGenerarOS->isVisibleTo(v)) {
    std::fprintf(stderr, "the quotation frame is not offered\n");
    return 1;
  }
  v->show();
  // 777 is the quotation's NumeroDoc. It is typed and entered once, outside the timing; Vender
  // sends only F11 and relies on what the field holds.
  v->txtNumeroCT->setText(QStringLiteral("777"));
  Tecla(v->txtNumeroCT, Qt::Key_Return);

  // The program's statements of one sale, for the client to replay.
  ZbtADO registro;
  zbt::ado::ConexionPtr cnRegistro;
  QTemporaryDir carpeta;
  const QString archivo = carpeta.filePath(QStringLiteral("venta.sql"));
  // A second connection serves the log, so the sale's own connection runs nothing but the sale.
  // Deshacer goes first so that the recorded sale starts from the same state as the timed ones.
  if (!bench::Preparar(registro, cnRegistro, kBase, {}) || !Deshacer(ed)) return 1;
  const long sentencias = bench::RegistrarSentencias(registro, archivo, [&] { Vender(*v); });
  // Checked before any timing: a script taken from an incomplete sale would give the client less
  // work than the program.
  if (Lineas(ed) != kLineas) {
    std::fprintf(stderr, "the logged sale has %ld lines\n", Lineas(ed));
    return 1;
  }

  std::vector<double> programa, cliente;
  // Both sides start from an unsold quotation, and the clean-up stays outside both clocks. The
  // second Deshacer is needed because the script repeats the recorded sale, which must not meet
  // the one the program has just saved. A wrong count is reported on stderr and the rounds go on.
  for (int i = 0; i < kVeces; ++i) {
    Deshacer(ed);
    programa.push_back(Vender(*v));
    if (Lineas(ed) != kLineas) std::fprintf(stderr, "sale %d has %ld lines\n", i, Lineas(ed));
    Deshacer(ed);
    cliente.push_back(bench::ClienteArchivo(kBase, archivo));
    if (Lineas(ed) != kLineas) std::fprintf(stderr, "the replayed sale %d has %ld lines\n", i, Lineas(ed));
  }
  // The window was given a pointer to ed, so it is deleted while ed and its database still exist.
  delete v;
  const double p = bench::Mediana(programa), c = bench::Mediana(cliente);
  std::printf("venta_cotizacion_sentencias: %ld statements\n", sentencias);
  std::printf("venta_cotizacion_programa: %.1f ms\n", p);
  std::printf("venta_cotizacion_cliente: %.1f ms\n", c);
  // Below 1 the program was the faster: 80 ms against 100 ms prints 0.80.
  std::printf("venta_cotizacion_programa_sobre_cliente: %.2f x\n", p / c);
  ed.ExecuteSQL(QStringLiteral("DROP DATABASE `%1`").arg(kBase));
  return 0;
}
