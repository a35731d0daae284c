#include "batch/MainWindowBatch.h"

#include "batch/BatchRun.h"

namespace batch {

namespace {

// Each operation calls the free function of the same name
// (TFormPrincipalDelegates.h).
class MainWindowBatch final : public workspace::WindowBatch {
 public:
  PRELVANTO_WINDOW_BATCH(PRELVANTO_IMPLEMENT_DELEGATE)
};

}  // namespace

const workspace::WindowBatch& mainWindowBatch() {
  static const MainWindowBatch batch;
  return batch;
}

}  // namespace batch
