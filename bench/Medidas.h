#pragma once
// What the window benchmarks share: a message-box seam that answers for the
// user and counts, and one printed line of figures per step.
#include <QElapsedTimer>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/forms/Dialogs.h"

namespace bench {

// Yes to every question, OK to every message, counting the messages (a
// search that finds nothing shows one).
class Caixas : public forms::DialogSeam {
 public:
  int mostradas = 0;
  int MsgBox(const QString&, int buttons, const QString&) override {
    if (forms::MsgBoxButtons(buttons) == forms::vbYesNo) return forms::vbYes;
    ++mostradas;
    return forms::vbOK;
  }
  QString InputBox(const QString&, const QString&, const QString&) override { return {}; }
};

inline double ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

inline double mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// "what   mediana x ms   máximo y ms   (n medidas)"
inline void linha(const char* oque, const std::vector<double>& v) {
  std::printf("%-50s mediana %8.2f ms   máximo %8.2f ms   (%zu medidas)\n", oque, mediana(v),
              *std::max_element(v.begin(), v.end()), v.size());
}

}  // namespace bench
