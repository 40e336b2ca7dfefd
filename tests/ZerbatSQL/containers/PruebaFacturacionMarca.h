/*
 * Opens the import-invoicing window over container C-1, with its two dialogs answered by lambdas
 * that read the fixture's members. A test writes goods with Filas and then purchases or sales of
 * them with Movimiento, which looks the goods up, so Filas has to come first. Before acting on the
 * window it sets salida_, autoriza_ and valores_ to decide the answers. Afterwards it checks the
 * lists, the prompts shown, and what elecciones_ and pedidos_ recorded.
 */
#pragma once
// The import-invoicing window on a scratch company with one container in
// process: its rows in productos_facturacion written by the test's own SQL,
// purchases and sales of its rows, the container dialog and the
// authorisation dialog answered as the user would (the values typed into
// the parameters it carries).
#include <QTest>
#include <QTreeWidget>
#include <map>

#include "PruebaContenedores.h"
#include "ZerbatSQL/containers/EstadoFacturacion.h"
#include "ZerbatSQL/containers/frmFacturacionEsp.h"
#include "ZerbatSQL/contexto/DialogoParametros.h"
#include "ZerbatSQL/sesion/DialogoAutorizacion.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "tests/ZerbatSQL/ContextoLanzador.h"

using zbt::ui::Answer;

class PruebaFacturacionMarca : public PruebaContenedores {
 protected:
  void SetUp() override {
    PruebaContenedores::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    auto& s = SesionActual();
    s.SucursalActiva = 1;
    s.PuestoActivo = 1;
    s.CajaActiva = 1;
    s.MesActivo = QStringLiteral("2403");
    s.FechaPrograma = QDate(2024, 3, 10);
    // IM and XX may already exist, so the insert forces ManejaIVA to the wanted value and leaves
    // the rest of an existing row alone. The third party O'BR has a quote in its id and X[SALIDA]
    // holds a bracketed parameter name. The update of productos relies on the base SetUp having
    // inserted PA, PB and PC; it gives them rate 7, which is 0.19, or 190 on a price of 1000.
    Preparar({QStringLiteral("INSERT INTO contenedores (Salida, Fecha, Puerto, Estado, TasaCambio) VALUES "
                             "('C-1', '2024-03-01', 'Cartagena', 'PROCESO', 3000)"),
              QStringLiteral("INSERT INTO comprobantes (IdComprobante, Descripcion, ManejaIVA, ManejaKardex) VALUES "
                             "('IM', 'IMPORTACION', -1, -1), ('XX', 'SIN IVA', 0, -1) "
                             "ON DUPLICATE KEY UPDATE ManejaIVA = VALUES(ManejaIVA)"),
              QStringLiteral("INSERT IGNORE INTO comprobantes_consec (Comprobante, Sucursal, ValorInicial, ValorActual) VALUES "
                             "('IM', 1, 1, 0), ('XX', 1, 1, 0)"),
              QStringLiteral("INSERT INTO terceros (IdTercero, Nombre, Apellido) VALUES ('O''BR', 'Cliente', 'O''Brien'), "
                             "('X[SALIDA]', 'Marca', NULL)"),
              QStringLiteral("INSERT INTO proveedores (IdProveedor) VALUES ('PR')"),
              QStringLiteral("INSERT INTO tarifas (IdTar, Descripcion, PorIVA) VALUES (7, 'General', 0.19) "
                             "ON DUPLICATE KEY UPDATE PorIVA = 0.19"),
              QStringLiteral("UPDATE productos SET IVA = 7"),
              QStringLiteral("UPDATE sucursales SET Prefijo = '', Formato = ''")});
    InstalarDialogoParametros([this](const PeticionParametros& p) {
      // Counted before the answer is decided, so a cancelled choice is included.
      ++elecciones_;
      // An empty salida_ plays the user closing the dialog without choosing.
      if (salida_.isEmpty()) return false;
      p.Parametros->Item(QStringLiteral("SALIDA")).setValor(salida_);
      return true;
    });
    InstalarDialogoAutorizar([this](SolicitudAutorizacion& s) {
      // Notes how many parameters each request carried, refused requests included.
      pedidos_ << s.Parametros->Count();
      if (!autoriza_) {
        s.LoginSucceeded = 0;
        return;
      }
      // Values are written by parameter name before the request is marked as granted.
      // LoginSucceeded uses -1 for granted and 0 for refused.
      for (const auto& [nombre, valor] : valores_) s.Parametros->Item(nombre).setValor(valor);
      s.LoginSucceeded = -1;
    });
    // The window is created after both handlers are installed, so a dialog opened while it
    // receives its context or is shown already has an answer.
    ventana_ = std::make_unique<frmFacturacionEsp>();
    ventana_->RecibirContexto(zbt::test::ContextoLanzador(ed_));
    ventana_->show();
  }
  void TearDown() override {
    // The window goes first, while the handlers and the session it was given still exist.
    ventana_.reset();
    InstalarDialogoParametros({});
    InstalarDialogoAutorizar({});
    PruebaContenedores::TearDown();
  }

 public:
  static QString U(const char* t) { return QString::fromUtf8(t); }
  // One container row.
  struct Fila {
    const char* id;
    const char* marca;
    const char* producto;
    // This and the following fields are numbers held as text and placed in the SQL without quotes,
    // so "0.19" reaches the server exactly as written and "NULL" would be the keyword.
    const char* cant;
    const char* cajas = "0";
    const char* und = "1";
    const char* costoUS = "0";
    const char* costoBase = "0";
    const char* tasa = "3000";
    const char* iva = "0.19";
    const char* precio = "1000";
  };
  void Filas(std::initializer_list<Fila> filas, const char* salida = "C-1") {
    // The first arg call fills %1 to %9 and the second %10 to %12. Gasto has no field in Fila and
    // is 1.5 in each row.
    for (const Fila& f : filas)
      Preparar({QStringLiteral("INSERT INTO productos_facturacion (IDITEM, Salida, MarcaClt, CodProducto, NomProd, Marca, "
                               "Referencia, Cant, CantCajas, UndEmp, CostoUS, CostoBase, TasaCambio, IVA, Gasto, PrecioVenta) "
                               "VALUES (%1, %2, %3, %4, 'Nombre', 'M', 'R', %5, %6, %7, %8, %9, %10, %11, 1.5, %12)")
                    .arg(Q(U(f.id)), Q(U(salida)), Q(U(f.marca)), Q(U(f.producto)), U(f.cant), U(f.cajas), U(f.und),
                         U(f.costoUS), U(f.costoBase))
                    .arg(U(f.tasa), U(f.iva), U(f.precio))});
  }
  // A purchase (or sale) of the container's rows written by SQL: id, row, quantity.
  void Movimiento(bool entrada, const QString& doc, const QString& tipo, const QString& numero,
                  std::initializer_list<std::pair<const char*, const char*>> items, const QString& tercero = "PR") {
    // Table and column names are assembled from entrada: true gives documentosentrada, IdDocEnt
    // and itemsentradas, false gives documentossalida, IdDocSal and itemssalidas. The column
    // pointing back to the goods row differs too, IdItem for a purchase and IdEnt for a sale.
    const QString t = entrada ? QStringLiteral("entrada") : QStringLiteral("salida");
    Preparar({QStringLiteral("INSERT INTO documentos%1 (IdDoc%2, TipoDocumento, NumeroDoc, Fecha, CodTercero, Contenedor) "
                             "VALUES (%3, %4, %5, '2024-03-05', %6, 'C-1')")
                  .arg(t, U(entrada ? "Ent" : "Sal"), Q(doc), Q(tipo), Q(numero), Q(tercero))});
    int n = 0;
    // The product is copied from the goods row whose IDITEM matches; if none does, the statement
    // inserts nothing and raises no error. Items are numbered from 1, so document E1 gets E1-1,
    // E1-2 and so on.
    for (const auto& [item, cant] : items)
      Preparar({QStringLiteral("INSERT INTO items%1s (Id%2, DocRelacionado, CodProducto, Cant, %3) "
                               "SELECT %4, %5, CodProducto, %6, IDITEM FROM productos_facturacion WHERE IDITEM = %7")
                    .arg(U(entrada ? "entrada" : "salida"), U(entrada ? "Entrada" : "Salida"), U(entrada ? "IdItem" : "IdEnt"),
                         Q(doc + '-' + QString::number(++n)), Q(doc), U(cant), Q(U(item)))});
  }
  // The brand's entry in the list, clicked.
  void ClicMarca(const QString& marca) {
    const auto l = ventana_->LstMarcas()->findItems(marca, Qt::MatchExactly);
    // A failed assertion leaves only this helper; the calling test carries on unless it checks for
    // the failure.
    ASSERT_EQ(l.size(), 1) << marca.toStdString();
    ventana_->LstMarcas()->setCurrentItem(l[0]);
    const QRect r = ventana_->LstMarcas()->visualItemRect(l[0]);
    // visualItemRect is measured in the viewport's coordinates, so the click must be sent to the
    // viewport and not to the list itself.
    QTest::mouseClick(ventana_->LstMarcas()->viewport(), Qt::LeftButton, {}, r.center());
  }
  static QStringList Textos(QTreeWidget* l, int columna = 0) {
    QStringList r;
    // Reads top-level entries only; children of an entry are not listed.
    for (int i = 0; i < l->topLevelItemCount(); ++i) r << l->topLevelItem(i)->text(columna);
    return r;
  }
  QStringList Mensajes() {
    QStringList r;
    // Takes prompts of every kind, file dialogs as well as messages.
    for (const auto& p : dialogos().prompts()) r << p.text;
    return r;
  }

  std::unique_ptr<frmFacturacionEsp> ventana_;
  QString salida_ = QStringLiteral("C-1");
  bool autoriza_ = true;
  // Keyed by parameter name; while empty, a granted request keeps the values it arrived with.
  std::map<QString, QVariant> valores_;
  QList<int> pedidos_;
  int elecciones_ = 0;
};
