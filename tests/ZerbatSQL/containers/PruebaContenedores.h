/*
 * Gives container tests a ready session and small writers that each add one kind of row. SetUp
 * points process-wide settings at the scratch company and seeds users, customers and products, and
 * TearDown puts the settings back. In between, a test writes a container and the documents that
 * name its code, asks Cargar for a cContenedor over those rows, and reads the outcome with Estado
 * or Uno. Documents and items are tied together only by the id strings the test passes, so the
 * same code and id must be used throughout.
 */
#pragma once
// Container tests: the shared session on a scratch company (user root, level
// 5, program folder in the scratch folder), with the rows a container is made
// of written by the test's own SQL: the container, its EM entries and items,
// its SB shipments, the GC expense vouchers, third parties and products.
#include <QDir>

#include "SesionEmpresa.h"
#include "ZerbatSQL/containers/cContenedor.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtBasic/ZbtSistemaArchivos.h"
#include "platform/ui/DebugMode.h"
#include "platform/ui/StatusBar.h"

class PruebaContenedores : public zbt::test::SesionEmpresa {
 protected:
  QString etiqueta() const override { return QStringLiteral("conte"); }

  void SetUp() override {
    SesionEmpresa::SetUp();
    // A skip or fatal assertion in the base SetUp ends only that function, so it has to be checked
    // here before the session is used.
    if (IsSkipped() || HasFatalFailure()) return;
    auto& s = SesionActual();
    s.UsuarioActivo = QStringLiteral("root");
    s.NombreUsuarioActivo = QStringLiteral("Administrador del Servidor");
    s.NivelUsuario = 5;
    Programa().NombrePC = QStringLiteral("PUESTO1");
    // The application path is shared by the whole process. It is saved before being replaced so
    // that TearDown can restore it for the next test.
    rutaAnterior_ = zbt::basic::sistemaArchivos().RutaApp();
    zbt::basic::sistemaArchivos().setRutaApp(carpeta_.filePath(QStringLiteral("app")));
    QDir().mkpath(carpeta_.filePath(QStringLiteral("app")));
    // The lambda keeps a pointer to this fixture, so TearDown must remove it before the object is
    // destroyed.
    zbt::ui::setStatusSink([this](const QString& t, int) { estado_ << t; });
    // PB starts with a packing unit and measures of 5, while PA and PC start at zero. Estado reads
    // these columns, so it shows both a blank product being filled in and an existing value being
    // changed.
    Preparar({QStringLiteral("UPDATE usuarios SET Password = PASSWORD('clave') WHERE IdUsuario = 'root'"),
              QStringLiteral("INSERT INTO categorias (IdCategoria, Descripcion, Precio1, Precio2, Precio3) VALUES "
                             "('CT1', 'Importados', 0.0011, 0.0022, 0.0033)"),
              QStringLiteral("INSERT INTO terceros (IdTercero, Nombre, Codigo) VALUES ('C1', 'Cliente Uno', 'CU1'), "
                             "('C2', 'Cliente Dos', 'CD2'), ('PR', 'Proveedor Asia', 'PRA')"),
              QStringLiteral("INSERT INTO clientes (IdCliente, TipoCliente) VALUES ('C1', 3), ('C2', 9)"),
              QStringLiteral("INSERT INTO productos (IdProd, NomProd, Categoria, UndEmpaque, Med1, Med2, Med3) VALUES "
                             "('PA', 'Producto A', 'CT1', 0, 0, 0, 0), ('PB', 'Producto B', 'CT1', 5, 5, 5, 5), "
                             "('PC', 'Producto C', 'CT1', 0, 0, 0, 0)")});
  }
  void TearDown() override {
    zbt::ui::setStatusSink({});
    // SetUp never turns debug mode on; clearing it here keeps a test that does from affecting the
    // next one.
    zbt::ui::setDebugMode(false);
    zbt::basic::sistemaArchivos().setRutaApp(rutaAnterior_);
    SesionEmpresa::TearDown();
  }

  // Public: tables of cases fill their data through a lambda on the fixture.
 public:
  // Supplies the quotes as well as the text: the statements below leave their text markers bare,
  // so a string passed without Q would break the SQL.
  static QString Q(const QString& texto) { return zbt::ado::ValorSQL(texto); }

  void Contenedor(const QString& codigo, const QString& tipo, int afecto = 0) {
    // The two texts fill %1 and %2 in one call, and the number then takes the lowest marker left,
    // %3. The rate of 3000 and destination port 2 are the same for each container written here.
    Preparar({QStringLiteral("INSERT INTO contenedores (Salida, Fecha, Tipo, AfectoCosto, TasaCambio, PtoDestino) "
                             "VALUES (%1, '2024-03-01', %2, %3, 3000, 2)")
                  .arg(Q(codigo), Q(tipo))
                  .arg(afecto)});
  }
  void Entrada(const QString& id, const QString& tipo, const QString& conte, double tasa, const QString& origen = {}) {
    // The document number is the last four characters of the id, so E-0012 gets 0012 and two ids
    // with the same ending share a number. The chained arg calls must keep this order: tasa takes
    // %5 and origen %6.
    Preparar({QStringLiteral("INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc, Fecha, CodTercero, "
                             "Tercero2, Contenedor, TasaCambio, DocumentoOrigen) VALUES (%1, %2, %3, '2024-03-05', 'C1', "
                             "'PR', %4, %5, %6)")
                  .arg(Q(id), Q(tipo), Q(id.right(4)), Q(conte))
                  .arg(tasa)
                  .arg(Q(origen))});
  }
  // Filled by position in braces, for example {"I1", "PA", 10, 12, 1.5, 50, 40, 30}; the last two
  // fields may be left out and are then zero.
  struct Item {
    QString id;
    QString producto;
    double cajas, und, costoUS, m1, m2, m3;
    int afecto = 0;
    double costoFL = 0;
  };
  void Items(const QString& doc, std::initializer_list<Item> items) {
    // Marker %4 appears twice, so cajas goes into both Cant and CantCajas: 10 boxes with und 12
    // store a Cant of 10. Each later marker is therefore one behind its column.
    for (const Item& i : items)
      Preparar({QStringLiteral("INSERT INTO itemsentradas (IdEntrada, DocRelacionado, CodProducto, Cant, CantCajas, "
                               "UndEmp, CostoUS, M1, M2, M3, AfectoCosto, CostoFL) VALUES (%1, %2, %3, %4, %4, %5, %6, %7, "
                               "%8, %9, %10, %11)")
                    .arg(Q(i.id), Q(doc), Q(i.producto))
                    .arg(i.cajas)
                    .arg(i.und)
                    .arg(i.costoUS)
                    .arg(i.m1)
                    .arg(i.m2)
                    .arg(i.m3)
                    .arg(i.afecto)
                    .arg(i.costoFL)});
  }
  void Salida(const QString& id, const QString& conte, const QString& cliente, double cant, double lado,
              const QString& producto = QStringLiteral("PA")) {
    // Writes the document and its single item, whose id is the document's plus "-1". lado fills
    // all three measures, so 50 describes a 50 by 50 by 50 cube.
    Preparar({QStringLiteral("INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, Fecha, CodTercero, "
                             "Tercero2, Contenedor) VALUES (%1, 'SB', %2, '2024-02-20', %3, 'PR', %4)")
                  .arg(Q(id), Q(id.right(4)), Q(cliente), Q(conte)),
              QStringLiteral("INSERT INTO itemssalidas (IdSalida, DocRelacionado, CodProducto, Cant, M1, M2, M3) "
                             "VALUES (%1, %2, %3, %4, %5, %5, %5)")
                  .arg(Q(id + QStringLiteral("-1")), Q(id), Q(producto))
                  .arg(cant)
                  .arg(lado)});
  }
  // One voucher with one journal line; its id is the container's code and n.
  void Gasto(const QString& n, const QString& tipo, const QString& cuenta, const QString& conte, double debito,
             double cambio = 1) {
    const QString id = conte + QLatin1Char('/') + n;
    // The id doubles as the voucher number and links the journal line through CodTransaccion. The
    // container's code is stored on both the voucher and the line. Reusing n for one container
    // would repeat the id, while another container may use the same n.
    Preparar({QStringLiteral("INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Fecha, Conte) "
                             "VALUES (%1, %2, %1, '2024-03-02', %3)")
                  .arg(Q(id), Q(tipo), Q(conte)),
              QStringLiteral("INSERT INTO diario (CodTransaccion, Asiento, Cuenta, Debito, Cambio, Conte) VALUES "
                             "(%1, %2, %3, %4, %5, %6)")
                  .arg(Q(id), Q(id + QStringLiteral("-1")), Q(cuenta))
                  .arg(debito)
                  .arg(cambio)
                  .arg(Q(conte))});
  }
  // A container object loaded on the session's environment.
  std::unique_ptr<cContenedor> Cargar(const QString& codigo, std::uint8_t tipoEmpresa = 0) {
    auto c = std::make_unique<cContenedor>();
    c->setTipoEmpresa(tipoEmpresa);
    c->setUsuario(SesionActual().NombreUsuarioActivo);
    c->setSesion(&SesionActual());
    c->ED = &ed_;
    // The code is set last, once the company type, user, session and environment are in place, and
    // no separate load call follows. The object works on the fixture's own ed_, so it must not
    // outlive the test.
    c->setIdConte(codigo);
    return c;
  }
  // Every row of the tables costing may touch, to compare before and after.
  QString Estado() {
    // Ordering by the first column makes the text depend on the content and not on the order the
    // server returns rows. Only the columns listed count: a changed M1 on an item, for instance,
    // would not show.
    return (sql_->rows(QStringLiteral("SELECT IdEntrada, CostoFL, Cant, ValorUnit, AfectoCosto FROM itemsentradas ORDER BY 1")) +
           sql_->rows(QStringLiteral("SELECT IdProd, UndEmpaque, Med1, Med2, Med3 FROM productos ORDER BY 1")) +
           sql_->rows(QStringLiteral("SELECT Salida, AfectoCosto, VrCmCub FROM contenedores ORDER BY 1")) +
           sql_->rows(QStringLiteral("SELECT IdDocEnt, CodTercero, TasaCambio FROM documentosentrada ORDER BY 1")))
        .join(QLatin1Char('\n'));
  }
  // A query without a value gives "<null>", which a comparison can tell apart from an empty
  // string.
  QString Uno(const QString& sql) { return sql_->scalar(sql).value_or(QStringLiteral("<null>")); }

  // Status bar texts in the order they were shown; the number that comes with each is dropped.
  QStringList estado_;
  QString rutaAnterior_;
};
