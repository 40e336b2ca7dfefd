#include "ZerbatSQL/documents/AvisosCosteo.h"

#include <map>

#include "ZerbatSQL/contexto/Mensajes.h"
#include "platform/ui/DialogService.h"

namespace {

const QString kNoPonderados = QStringLiteral("No se han ponderado costos");
const QString kEnPesos = QStringLiteral("Ponderando costo en pesos");

struct Aviso {
  QString texto;
  QString titulo;  // with a title the box carries the information icon
};

const std::map<AvisoCosteo, Aviso>& Avisos() {
  using A = AvisoCosteo;
  static const QString noFue = QStringLiteral("No fué posible ponderar costos porque ");
  static const QString item = QStringLiteral("el item No. %1");
  static const QString nombre = QStringLiteral("\r\n<< %2 >>");
  static const std::map<AvisoCosteo, Aviso> avisos{
      {A::SinFecha, {"Este documento no tiene [Fecha]. Hasta que no corrija esto no podrá ponderar costos", {}}},
      {A::OtroMes,
       {"Este documento no pertenece a este mes. Cambie la Fecha de Sesion a << %1 >> para poder ponderar costos", {}}},
      {A::YaCosteada,
       {"Esta compra ya << Ponderó Costos >>. Si desea valorizar estos productos por esta compra ignorando el las "
        "compras anteriores, haga Click en << Revertir Costeo >> y Repita ésta opción",
        {}}},
      {A::Variables, {"Ocurrió un error enviando variables al Servidor", kNoPonderados}},
      {A::Tarifas, {"Ocurrió un error actualizando las tarifas de IVA", kNoPonderados}},
      {A::Totales, {"Ocurrió un error totalizando el documento", kNoPonderados}},
      {A::Flete, {"Ocurrió un error actualizando la variable [CostoFL]", kNoPonderados}},
      {A::Preparar, {"Ocurrió un error preparando datos para Ponderar Costos", kNoPonderados}},
      {A::SinItems, {noFue + "no se pudo acceder a los << items >> de la compra", {}}},
      {A::SinTransaccion, {"No se pudo inciar una nueva transaccion en el Servidor", {}}},
      {A::Respaldo, {noFue + "no se pudieron salvar los costos actuales", {}}},
      {A::SinInformacionNombre, {noFue + "no se pudo obtener informacion sobre " + item + nombre, {}}},
      {A::SinInformacion, {noFue + "no se pudo obtener informacion sobre " + item, {}}},
      {A::SinCant, {noFue + item + " no tiene Cant" + nombre, {}}},
      {A::ErrorExtranjera,
       {"Ocurrió un error mientras intentaba ponderar costos para " + item + nombre,
        QStringLiteral("Ponderando costo en moneda extranjera")}},
      {A::ImportadoSinCosto, {noFue + item + " corresponde a un producto Importado y no tiene CostoUS" + nombre, {}}},
      {A::NacionalEnImportada,
       {"El item No. %1 corresponde a un producto NACIONAL y se está ingresando por una Compra Importada << %2 >>", {}}},
      {A::SinCostoPesos, {noFue + item + " es un producto Nacional y no tiene Costo en pesos" + nombre, {}}},
      {A::ErrorPesos, {"Ocurrió un error mientras intentaba ponderar costos para " + item + nombre, kEnPesos}},
      {A::ErrorEstadisticas,
       {"Ocurrió un error mientras actualizaba estadìsticas de costos para " + item + nombre, kEnPesos}},
      {A::ErrorMarca, {"No se pudo actualizar el campo [AfectoCosto] para " + item + nombre, kEnPesos}},
      {A::ConfirmacionRechazada,
       {"El servidor no confirmó el costeo de la compra y se deshizo: ningún costo cambió.\r\n%1", kNoPonderados}},
  };
  return avisos;
}

// %1 and %2 replaced at once, so a value holding "%2" stays as it is.
QString Llenar(const QString& plantilla, const QString& v1, const QString& v2) {
  QString salida;
  for (qsizetype i = 0; i < plantilla.size(); ++i) {
    if (plantilla[i] == u'%' && i + 1 < plantilla.size() && (plantilla[i + 1] == u'1' || plantilla[i + 1] == u'2')) {
      salida += plantilla[++i] == u'1' ? v1 : v2;
      continue;
    }
    salida += plantilla[i];
  }
  return salida;
}

}  // namespace

QString TextoAviso(AvisoCosteo aviso, const QString& valor1, const QString& valor2) {
  return Llenar(Avisos().at(aviso).texto, valor1, valor2);
}

void Avisar(AvisoCosteo aviso, const QString& valor1, const QString& valor2) {
  const Aviso& a = Avisos().at(aviso);
  const QString texto = Llenar(a.texto, valor1, valor2);
  if (aviso == AvisoCosteo::NacionalEnImportada) {
    MensajeEstado(texto, 1);
    return;
  }
  zbt::ui::message(texto, zbt::ui::Buttons::Ok, a.titulo.isEmpty() ? zbt::ui::Icon::None : zbt::ui::Icon::Information,
                   a.titulo);
}
