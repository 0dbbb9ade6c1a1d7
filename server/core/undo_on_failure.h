// UndoOnFailure: puts state back when a step leaves by a raised error.
//
//   UndoOnFailure undo([&] { nRecNo = savedRecNo; });
//   ... work that may raise ...
//   undo.dismiss();  // reached only when the work completed
//
// The undo runs while the error unwinds, before the recovery frame reports
// it, so whoever hears the report sees the restored state.
#pragma once

#include <utility>

namespace qv {

template <class Undo>
class UndoOnFailure {
 public:
  explicit UndoOnFailure(Undo undo) : undo_(std::move(undo)) {}
  ~UndoOnFailure() {
    if (armed_) undo_();
  }
  UndoOnFailure(const UndoOnFailure&) = delete;
  UndoOnFailure& operator=(const UndoOnFailure&) = delete;

  void dismiss() noexcept { armed_ = false; }

 private:
  Undo undo_;
  bool armed_ = true;
};

}  // namespace qv
