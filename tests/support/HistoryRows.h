#pragma once
// The calculation rows of the history tests, written over the demo's for
// one code at one store database: its Calculo row replaced by one saved by
// MARIA on 10/03/2026 at 14:05:30 (purchase 1.520,40 / 1.480,00, IPI 10 %,
// freight 2,5 %, ICMS 12 %, factory value 1.665,50, cost 1.890,25, prices
// 2.350,10 2.450,50 2.500,75 2.550,00 2.695,55 2.744,56, margin 22,86 %) and
// its log_calculo lines replaced by three: MARIA 10/03/2026 14:05:31 (the
// line the ERP stamped for that save), JOAO 20/01/2026 09:00:00 and MARIA
// 02/11/2025 16:30:00. The code's rows of the plug-in's price history are
// removed: the store kept only what the ERP keeps.
#include <string>

#include "support/StoreFixture.h"

namespace testsupport {

void writeHistoryRows(const StoreFixture& stores, const std::string& database, long long codigo);

}  // namespace testsupport
