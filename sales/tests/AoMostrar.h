#pragma once
// A box of the window's on the screen while the disk or another station
// does something: the test's step runs as the box is shown, before the
// boxes' script (the seam installed before this one) answers it.
#include <functional>
#include <utility>

#include "platform/forms/Dialogs.h"

namespace sales::test {

class AoMostrar final : public forms::DialogSeam {
 public:
  // While it lives, runs `acontece` once, as the box whose text holds
  // `texto` is shown.
  AoMostrar(const QString& texto, std::function<void()> acontece)
      : texto_(texto), acontece_(std::move(acontece)), anterior_(forms::SetDialogSeam(this)) {}
  ~AoMostrar() override { forms::SetDialogSeam(anterior_); }
  AoMostrar(const AoMostrar&) = delete;
  AoMostrar& operator=(const AoMostrar&) = delete;
  int MsgBox(const QString& prompt, int buttons, const QString& title) override {
    if (acontece_ && prompt.contains(texto_)) std::exchange(acontece_, nullptr)();
    return anterior_->MsgBox(prompt, buttons, title);
  }
  QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) override {
    return anterior_->InputBox(prompt, title, defaultText);
  }

 private:
  QString texto_;
  std::function<void()> acontece_;
  forms::DialogSeam* anterior_;
};

}  // namespace sales::test
