#pragma once
// The small modal window from which the user picks one value of a fixed list
// of texts separated by commas (the lookup of a field whose source is a list).
// Set publics, exec, read ValorRetornado, delete.
#include <QDialog>

class QListWidget;

class FrmListaValores : public QDialog {
  Q_OBJECT
 public:
  explicit FrmListaValores(QWidget* parent = nullptr);

  QString ListaValores;    // the values, separated by ","
  QString ParteIni;        // the field's text when the list opens; preselects a row
  QString ValorRetornado;  // the choice; empty when cancelled or no row chosen

  int exec() override;
  QListWidget* Lista() const { return lista_; }

 private:
  void cargar();
  QListWidget* lista_;
};

// The row to preselect for an initial text: the first value (trimmed) that
// matches the trimmed initial text followed by "*" as a case-sensitive Like
// pattern; row 0 for a blank initial text; -1 when none matches.
int FilaInicial(const QStringList& valores, const QString& parteIni);
