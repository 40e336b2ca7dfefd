#pragma once
// The page collection of a document: it numbers the pages, keeps the current
// one, writes the recorded objects into the display lists with the current
// page number, and tells its listeners when a page ends and a new one begins.
#include <QObject>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

#include "ZbtReportes/salida/ListaObjetos.h"

namespace zbt::report {

// One page; its geometry belongs to the callers.
struct cPagina {
  double Ancho = 0, Alto = 0, MSup = 0, MInf = 0, MIzq = 0, MDer = 0, X = 0, Y = 0;
  QString Key;
};

class Paginas : public QObject {
  Q_OBJECT
 public:
  explicit Paginas(QObject* parent = nullptr);
  ~Paginas() override;

  ListaPtr RsPaginas;  // kept for the interface; nothing reads it
  ListaPtr RsObjetos;  // the body list the rows go to by default

  cPagina* PaginaActual() const { return actual_; }
  void setPaginaActual(cPagina* pagina) { actual_ = pagina; }

  cPagina* Add(const QString& sKey = {});
  // By 1-based position (an integer variant) or by key (a text variant).
  cPagina* Item(const QVariant& indiceOClave) const;
  int Count() const { return static_cast<int>(paginas_.size()); }
  void Remove(const QVariant& indiceOClave);
  const std::vector<std::unique_ptr<cPagina>>& items() const { return paginas_; }

  // The recording operations. A null or empty target means the body list;
  // when the caller passes a variable for the target it is set to that list.
  void AddDato(const QVariant& dato, double x, double y, const QString& font, double size,
               const QString& sKey = {}, ListaPtr* rsObj = nullptr, const QString& variable = {}, int angulo = 0);
  void AddLinea(double x1, double y1, double x2, double y2, int drawWidth = 1, int drawStyle = 0, int color = 0,
                int fillStyle = 1, int fillColor = 0, ListaPtr* rsObj = nullptr);
  void AddImagen(double x1, double y1, double alto, double ancho, const QString& sKey = {},
                 ListaPtr* rsObj = nullptr);
  void AddCirculo(double x1, double y1, double radio, double ini, double fin, int drawWidth = 1,
                  int drawStyle = 0, int color = 0, int fillStyle = 1, int fillColor = 0,
                  ListaPtr* rsObj = nullptr);

 signals:
  void AntesDeNuevaPagina(zbt::report::cPagina* cPag);
  void DespuesDeNuevaPagina(zbt::report::cPagina* cPag);

 private:
  int posicionDe(const QVariant& indiceOClave) const;
  ListaObjetos& destino(ListaPtr* rsObj);
  FilaObjeto filaNueva(const char* tipo) const;

  std::vector<std::unique_ptr<cPagina>> paginas_;
  cPagina* actual_ = nullptr;
};

}  // namespace zbt::report
