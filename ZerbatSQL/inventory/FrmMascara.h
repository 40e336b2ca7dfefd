#pragma once
// "Especificaciones mínimas": composes the description an imported article
// must carry under its customs subheading. The subheading's specification
// text (subpartidas.EspMin) gives the elements after the four fixed ones
// (name, brand, reference, material); one field per element, the composed
// description shown live, every element's minimum length checked on
// "Aceptar". Set publics, exec, read NombreFiscal and NombreEM, delete; an
// opener that only knows the class name does the same through the
// properties of the same names.
// A field the user leaves (Tab, a click elsewhere, Enter) is checked by its
// own Validar; while it refuses, the focus stays in it and a click on a
// button does not take effect. Esc, and Enter in the last field, move no
// focus and are not held up.
#include <QDialog>
#include <QPointer>
#include <QVector>

#include "ZerbatSQL/contexto/ContextoVentana.h"

class QLabel;
class QTextEdit;
class ZbtCampo;

// One element of a specification: its title and minimum number of characters.
struct ElementoEspMin {
  QString titulo;
  int minimo = 1;
};

// The four fixed elements and those of the subheading's EspMin text: elements
// separated by ";", ":" or ","; a title ending in a digit takes that digit as
// its minimum and loses its last two characters; any other has minimum 1.
// At most 21 elements: the rest are not read.
QVector<ElementoEspMin> ElementosEspMin(const QString& EspMin);

class FrmMascara : public QDialog, public VentanaDeSesion {
  Q_OBJECT
  Q_PROPERTY(QString GrupoEM MEMBER GrupoEM)
  Q_PROPERTY(QString NombreEM MEMBER NombreEM)
  Q_PROPERTY(QString Nombre MEMBER Nombre)
  Q_PROPERTY(QString Marca MEMBER Marca)
  Q_PROPERTY(QString Referencia MEMBER Referencia)
  Q_PROPERTY(QString NombreFiscal MEMBER NombreFiscal)
 public:
  explicit FrmMascara(QWidget* parent = nullptr);
  void RecibirContexto(const ContextoVentana& contexto) override;

  QString GrupoEM;       // the subheading's code
  QString NombreEM;      // in: the values of an earlier composition joined by "|"; out: this one's
  QString Nombre, Marca, Referencia;
  QString NombreFiscal;  // out: the composed description; "" when cancelled
  QString EspMin;        // the subheading's specification text

  int exec() override;
  const QVector<ZbtCampo*>& Campos() const { return campos_; }
  QLabel* lblNombre() const { return descripcion_; }
  QTextEdit* rtbExplicacion() const { return explicacion_; }

  void OKButton_Click();
  void CancelButton_Click();

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  // The explanation keeps to the right, the description and the buttons to
  // the bottom, and the fields widen with the window.
  void resizeEvent(QResizeEvent* evento) override;

 private:
  // The field last left, asked again before a button's click takes effect.
  bool validarUltimo();
  void construir();
  void componer();
  QString valores() const;
  void distribuir();

  ContextoVentana contexto_;
  QVector<ZbtCampo*> campos_;
  QPointer<ZbtCampo> ultimo_;
  QVector<ElementoEspMin> elementos_;
  QWidget* area_;
  QWidget* pie_;
  QWidget* botones_;
  QLabel* descripcion_;
  QTextEdit* explicacion_;
};
