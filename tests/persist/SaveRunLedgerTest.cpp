// What a stopped save run tells: the report of its ledger, and the error
// that carries it keeps the type of the error it came from for the log.
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "persist/SaveRunError.h"
#include "persist/SaveRunLedger.h"
#include "plugin/ErrorReport.h"

namespace {

TEST(SaveRunLedger, TellsWhatWasWrittenProductByProduct) {
  persist::SaveRunLedger ledger;
  // 5234567 is planned twice but appears once in the expected report, so planning a code again
  // must not add a second entry.
  for (long long code : {1234567, 5234567, 6234567, 9234567, 5234567}) ledger.plan(code);
  ledger.productWritten(1234567);
  ledger.recordWritten(1234567);
  ledger.productWritten(5234567);
  ledger.recordWritten(5234567);
  // With no recordWritten call to follow, 6234567 belongs in the product-only group, while
  // 9234567, planned but never marked, ends up under "Não gravados".
  ledger.productWritten(6234567);
  // The out-of-state save keeps the product rows: only the record is written.
  ledger.plan(7234567);
  ledger.recordWritten(7234567);
  // The whole text is compared, so group order, separators and line breaks are fixed too. The
  // purge line reads "não feita" because purgeDone was not called.
  EXPECT_EQ(ledger.report("TABRELIO"),
            "Gravação interrompida na loja TABRELIO.\n"
            "Gravados (produto e cálculo): 1234567, 5234567\n"
            "Gravado só o produto, sem o registro de cálculo: 6234567\n"
            "Gravado só o registro de cálculo, sem o produto: 7234567\n"
            "Não gravados: 9234567\n"
            "Retirada das tabelas 90000: não feita\n"
            "Repita a gravação (F5) para completar.");
}

TEST(SaveRunLedger, AGroupWithoutProductsIsLeftOut) {
  persist::SaveRunLedger ledger;
  ledger.plan(1234567);
  ledger.productWritten(1234567);
  ledger.recordWritten(1234567);
  // Changes only the purge line to "feita"; the closing advice to repeat the save stays.
  ledger.purgeDone();
  EXPECT_EQ(ledger.report("BRAVON"),
            "Gravação interrompida na loja BRAVON.\n"
            "Gravados (produto e cálculo): 1234567\n"
            "Retirada das tabelas 90000: feita\n"
            "Repita a gravação (F5) para completar.");
}

TEST(SaveRunLedger, AWriteWhoseAnswerWasLostAndCouldNotBeReadBackMayHaveBeenWritten) {
  persist::SaveRunLedger ledger;
  for (long long code : {1234567, 5234567, 6234567}) ledger.plan(code);
  ledger.productWritten(1234567);
  // The product is already confirmed here, so 1234567 must leave the product-only group and appear
  // once, as uncertain, with a note that its product was written.
  ledger.recordUnknown(1234567);
  ledger.productUnknown(5234567);
  EXPECT_EQ(ledger.report("TABRELIO"),
            "Gravação interrompida na loja TABRELIO.\n"
            "Não gravados: 6234567\n"
            "Pode ter sido gravado (a resposta do servidor se perdeu): 1234567 (registro de cálculo; o produto foi "
            "gravado), 5234567 (produto)\n"
            "Retirada das tabelas 90000: não feita\n"
            "Repita a gravação (F5) para completar.");
}

TEST(SaveRunError, TheLogPrintsTheTypeOfTheErrorItCameFrom) {
  try {
    try {
      throw std::invalid_argument("'x' is not a number");
    } catch (const std::exception& e) {
      // std::current_exception() has to be called inside this handler; with no exception being
      // handled it returns a null pointer and the original type would be lost.
      throw persist::SaveRunError(std::string(e.what()) + "\n\nmais", std::current_exception());
    }
  } catch (const std::exception& e) {
    // The object caught is a SaveRunError, yet the expected name is the one reported for the
    // std::invalid_argument it carries.
    EXPECT_EQ(plugin::NameOfClass(e), "EConvertError");
    EXPECT_EQ(std::string(e.what()), "'x' is not a number\n\nmais");
  }
}

}  // namespace
