/*
 * Gives the main window one shared, stateless object whose Button5Click starts the batch run
 * through CalculateInBatch.
 */
#include "batch/MainWindowBatch.h"

#include "batch/BatchRun.h"

namespace batch {

namespace {

class MainWindowBatch final : public workspace::WindowBatch {
 public:
  void Button5Click(workspace::TFormPrincipal& w) const override { CalculateInBatch(w); }
};

}  // namespace

const workspace::WindowBatch& mainWindowBatch() {
  static const MainWindowBatch batch;
  return batch;
}

}  // namespace batch
