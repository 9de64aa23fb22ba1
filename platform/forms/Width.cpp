#include "Width.h"

#include <QValidator>

#include "platform/dao/Text.h"

namespace forms {

namespace {

// The box's own maximum length cuts between the two halves of an emoji.
// This validator sees each change instead: the text inserted (what differs
// from the last text it let through) is cut on a whole character to the
// room left.
class Width final : public QValidator {
 public:
  Width(QObject* parent, int width) : QValidator(parent), width_(width) {}

  State validate(QString& input, int& pos) const override {
    if (input.size() > width_) {
      const qsizetype shorter = qMin(input.size(), last_.size());
      qsizetype head = 0;
      while (head < shorter && input[head] == last_[head]) ++head;
      qsizetype tail = 0;
      while (tail < shorter - head && input[input.size() - 1 - tail] == last_[last_.size() - 1 - tail]) ++tail;
      // never cut inside a pair that the unchanged part begins or ends
      if (head > 0 && input[head - 1].isHighSurrogate()) --head;
      if (tail > 0 && input[input.size() - tail].isLowSurrogate()) --tail;
      const QString inserted = input.mid(head, input.size() - head - tail);
      const qsizetype room = qMax<qsizetype>(0, width_ - head - tail);
      const QString kept = dao::CutToWidth(inserted, room);
      input = dao::CutToWidth(input.left(head) + kept + input.right(tail), width_);
      pos = int(qMin<qsizetype>(head + kept.size(), input.size()));
    }
    last_ = input;
    return Acceptable;
  }

 private:
  int width_;
  mutable QString last_;  // the text as last let through
};

}  // namespace

void LimitWidth(QLineEdit* box, int width) {
  box->setMaxLength(32767);  // the validator holds the width
  box->setValidator(new Width(box, width));
}

}  // namespace forms
