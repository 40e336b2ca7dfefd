#pragma once
// The record toolbar as the window the filter dialog narrows: the dialog reads
// the toolbar's form definition and hands each new data set back to it, which
// takes it as its own (moving to the last record) and shows the record.
#include <memory>

#include "ZerbatSQL/controls/dlgFiltro.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"

class AnfitrionFiltroBotones : public AnfitrionFiltro {
 public:
  explicit AnfitrionFiltroBotones(BotonesStandard& botones) : botones_(botones) {}

  std::shared_ptr<zbt::app::cFormulario> FrmCfg() override { return botones_.FrmCfg; }
  void MostrarConjuntoDatos(const zbt::recordset::RecordsetPtr& datos) override {
    botones_.setConjuntoDatos(datos);
    botones_.Mostrar();
  }

 private:
  BotonesStandard& botones_;
};
