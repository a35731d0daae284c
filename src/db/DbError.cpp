/*
 * Builds the client error and tells from its codes whether the connection itself failed.
 */
#include "db/DbError.h"

#include <algorithm>

#include <firebird/Interface.h>

namespace db {

DbError::DbError(const std::string& message, std::vector<long> gdsCodes, int sqlCode)
    : std::runtime_error(message), gdsCodes_(std::move(gdsCodes)), sqlCode_(sqlCode) {}

bool DbError::connectionFailure() const {
  static constexpr long kCodes[] = {isc_network_error, isc_net_connect_err, isc_net_read_err,
                                    isc_net_write_err,  isc_net_lookup_err,  isc_conn_lost,
                                    isc_lost_db_connection, isc_att_shutdown, isc_shutdown,
                                    isc_connect_reject};
  // Every code counts, not just the first, because the network error may stand behind a more
  // general one. An error without codes gives false.
  return std::any_of(gdsCodes_.begin(), gdsCodes_.end(),
                     [](long c) { return std::find(std::begin(kCodes), std::end(kCodes), c) != std::end(kCodes); });
}

}  // namespace db
