#pragma once
// The dialog service of the benchmarks: nobody at the keyboard. Every message
// box gets the same answer (OK, or Yes where a benchmark lets a command go
// ahead), a save dialog the path a benchmark set, every other prompt is
// cancelled; the prompts are counted and the
// last message kept, so a benchmark can tell that something asked.
#include <QColor>
#include <QFont>

#include "platform/ui/DialogService.h"

namespace zbt::bench {

class DialogosBench : public ui::DialogService {
 public:
  explicit DialogosBench(ui::Answer respuesta = ui::Answer::Ok) : respuesta_(respuesta) {}
  int avisos = 0;
  QString ultimo;
  // The path every save dialog answers with; empty: the save is cancelled.
  QString guardarEn;
  ui::Answer message(const ui::MessageRequest& r) override {
    ++avisos;
    ultimo = r.text;
    return respuesta_;
  }
  int personal(const ui::PersonalRequest& r) override { return ++avisos, r.cancelIndex; }
  void showText(const QString&, const QString&) override { ++avisos; }
  QString inputBox(const QString&, const QString&, const QString&) override { return ++avisos, QString(); }
  ui::FileResult openFile(const ui::FileRequest&) override { return {}; }
  ui::FileResult saveFile(const ui::FileRequest&) override {
    return guardarEn.isEmpty() ? ui::FileResult{QString(), ui::kCancelError} : ui::FileResult{guardarEn, 0};
  }
  QString pickFolder(const QString&, const QString&) override { return {}; }
  std::optional<QColor> pickColour(const QColor&) override { return std::nullopt; }
  std::optional<QFont> pickFont(const QFont&) override { return std::nullopt; }
  int pickFromList(const ui::PickListRequest&) override { return -1; }
  bool openWithProgram(const QString&) override { return false; }

 private:
  ui::Answer respuesta_;
};

}  // namespace zbt::bench
