#pragma once
// The dialog seam of a counter driven without a person, on a process of its
// own (a station of the multi-station test, a benchmark station): it answers
// No to the receipt question and keeps any other box, which the caller
// reports as a failure.
#include <QStringList>

#include "platform/forms/Dialogs.h"

namespace sales::test {

class SemRecibo : public forms::DialogSeam {
 public:
  QStringList outras;
  int MsgBox(const QString& prompt, int, const QString&) override {
    if (prompt == QStringLiteral("Deseja imprimir recibo?")) return forms::vbNo;
    outras << prompt;
    return forms::vbOK;
  }
  QString InputBox(const QString& prompt, const QString&, const QString&) override {
    outras << prompt;
    return {};
  }
};

}  // namespace sales::test
