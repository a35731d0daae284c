#include "db/Database.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>

#include "db/AnswerLimit.h"
#include "db/Attachment.h"
#include "db/CallRecord.h"
#include "db/Client.h"
#include "db/Deadline.h"
#include "db/Handles.h"
#include "db/Limits.h"
#include "db/Transaction.h"

namespace db {

namespace {

// Attachments kept open while no connection uses them. The pool lives until
// the process ends; an exit handler detaches what it still holds, before the
// client library shuts down (it was registered after the client started).
struct Pool {
  std::mutex mutex;
  std::multimap<std::string, std::shared_ptr<Attachment>> idle;
};

Pool& pool() {
  // The initialiser runs once even when several threads arrive together. The pointer is never
  // deleted, so a Database destroyed late in the process's exit still finds a usable mutex and
  // map.
  static Pool* const instance = [] {
    client::master();
    auto* p = new Pool;
    std::atexit([] { Database::closeAllKept(); });
    return p;
  }();
  return *instance;
}

// Name "h:/a", one line "user_name=X" and 2048 pages give "h:/a\nuser_name=X\n#page buffers 2048".
// The lines go in unchanged and in order, so the same lines in another order make another key.
// dropDatabase() relies on the name coming first and ending at a line feed or at the key's end.
std::string poolKey(const std::string& name, const std::vector<std::string>& params, int pageBuffers) {
  std::string key = name;
  for (const std::string& line : params) key += '\n' + line;
  // Not a parameter line's form ("name=value" with a known name).
  if (pageBuffers > 0) key += "\n#page buffers " + std::to_string(pageBuffers);
  return key;
}

std::string trimmed(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  const size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// A new parameter-block builder of the given kind.
XpbHandle newXpb(unsigned kind) {
  client::Status st;
  return XpbHandle(client::util()->getXpbBuilder(&st, kind, nullptr, 0));
}

void addParams(Firebird::IXpbBuilder* dpb, const std::vector<std::string>& params) {
  client::Status st;
  for (const std::string& raw : params) {
    // Only line ends are cut from the copy; blanks stay, since they may belong to the value.
    std::string line = raw;
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    if (trimmed(line).empty()) continue;
    // " ISC_DPB_User_Name = X" gives the name "user_name" and the value " X": the name is trimmed
    // and lowered, the value is not. Without '=' the whole line is the name and the value is
    // empty.
    const size_t eq = line.find('=');
    std::string name = trimmed(line.substr(0, eq));
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (name.rfind("isc_dpb_", 0) == 0) name.erase(0, 8);
    const std::string value = eq == std::string::npos ? std::string() : line.substr(eq + 1);
    if (name == "user_name")
      dpb->insertString(&st, isc_dpb_user_name, value.c_str());
    else if (name == "password")
      dpb->insertString(&st, isc_dpb_password, value.c_str());
    else if (name == "sql_role_name")
      dpb->insertString(&st, isc_dpb_sql_role_name, value.c_str());
    else
      throw DbError("Unknown connection parameter '" + name + "'");
  }
}

// The user name among the parameter lines, for the call record.
std::string userOf(const std::vector<std::string>& params) {
  for (const std::string& line : params) {
    const size_t eq = line.find('=');
    std::string name = trimmed(line.substr(0, eq));
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (eq != std::string::npos && (name == "user_name" || name == "isc_dpb_user_name"))
      return trimmed(line.substr(eq + 1));
  }
  return {};
}

std::shared_ptr<Attachment> attachNew(const std::string& name,
                                      const std::vector<std::string>& params,
                                      const std::string& key, int pageBuffers = 0) {
  if (!client::isEmbeddedName(name)) refuseWhileRecentlySilent(name);
  XpbHandle dpb = newXpb(Firebird::IXpbBuilder::DPB);
  client::Status st;
  dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
  dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
  // A server that does not answer fails the attach after the limit instead
  // of the client's own three minutes.
  dpb->insertInt(&st, isc_dpb_connect_timeout, limits().connectSeconds);
  // Our names are UTF-8; without this tag the Windows client takes them in
  // the ANSI code page and a folder "São João" reaches the server as
  // "SÃ£o JoÃ£o".
  dpb->insertTag(&st, isc_dpb_utf8_filename);
  if (pageBuffers > 0 && client::isEmbeddedName(name)) dpb->insertInt(&st, isc_dpb_num_buffers, pageBuffers);
  addParams(dpb.get(), params);
  const client::EngineConfiguration configuration(name);
  const client::FileNameEncoding encoding;
  Firebird::IAttachment* handle = client::provider()->attachDatabase(
      &st, name.c_str(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
  if (record::on()) record::attach(handle, name, userOf(params));
  return std::make_shared<Attachment>(handle, name, key);
}

// A kept attachment for the key that still answers, or nullptr. Lost ones
// are dropped on the way. A server that does not answer the round trip
// within the connect limit (it froze, or the network went without a word)
// has the attachment cut and is reported: attaching anew would wait as long
// again.
std::shared_ptr<Attachment> takeKept(const std::string& name, const std::string& key) {
  Pool& p = pool();
  for (;;) {
    std::shared_ptr<Attachment> candidate;
    {
      std::lock_guard lock(p.mutex);
      auto [it, last] = p.idle.equal_range(key);
      while (it != last && !it->second->usableOn(std::this_thread::get_id())) ++it;
      if (it == last) return nullptr;
      candidate = std::move(it->second);
      p.idle.erase(it);
    }
    if (client::isEmbeddedName(name)) {
      if (candidate->alive()) return candidate;
      continue;
    }
    const int seconds = limits().connectSeconds;
    bool answered = false;
    {
      const Deadline limit(std::chrono::seconds(seconds), [candidate] { candidate->cut(); });
      answered = candidate->alive();
      if (limit.expired()) throw noAnswerError(name, seconds);
    }
    if (answered) return candidate;
  }
}

void dropKept(const std::string& key) {
  std::vector<std::shared_ptr<Attachment>> dropped;
  Pool& p = pool();
  {
    std::lock_guard lock(p.mutex);
    const auto [first, last] = p.idle.equal_range(key);
    for (auto it = first; it != last; ++it) dropped.push_back(std::move(it->second));
    p.idle.erase(first, last);
  }
}  // detached here, outside the lock

}  // namespace

struct Database::GivingUp {
  std::mutex mutex;
  bool givenUp = false;
  std::shared_ptr<Attachment> attachment;
};

Database::Database() = default;

Database::~Database() {
  disconnect();
  // Transactions may outlive this object; the flag tells those still registered that it is gone.
  for (Transaction* t : transactions_) t->databaseAlive_ = false;
}

void Database::setDatabaseName(const std::string& name) {
  if (name == name_) return;
  if (connected()) throw DbError("Cannot change the database name while connected");
  name_ = name;
}

void Database::setPageBuffers(int pages) {
  if (pages < 0) pages = 0;
  if (pages == pageBuffers_) return;
  if (connected()) throw DbError("Cannot change the page cache while connected");
  pageBuffers_ = pages;
}

void Database::connect() {
  if (attachment_) return;
  const std::string key = poolKey(name_, params_, pageBuffers_);
  // Until disconnect(): a failed connect is tried again by the next
  // transaction start, which then reports the client's own message.
  wanted_ = true;
  refuseWhenGivenUp();
  std::shared_ptr<Attachment> kept = takeKept(name_, key);
  use(kept ? std::move(kept) : attachNew(name_, params_, key, pageBuffers_));
}

void Database::use(std::shared_ptr<Attachment> attachment) {
  if (givingUp_) {
    std::lock_guard lock(givingUp_->mutex);
    if (givingUp_->givenUp) {
      if (attachment) attachment->cut();
      attachment_.reset();
      throw givenUpError();
    }
    givingUp_->attachment = attachment;
  }
  attachment_ = std::move(attachment);
}

DbError Database::givenUpError() const { return DbError("A conexão com " + name_ + " foi abandonada."); }

void Database::refuseWhenGivenUp() const {
  if (!givingUp_) return;
  std::lock_guard lock(givingUp_->mutex);
  if (givingUp_->givenUp) throw givenUpError();
}

void Database::connectBeside(const Database& other) {
  if (attachment_) return;
  if (!other.attachment_) {
    setDatabaseName(other.name_);
    params_ = other.params_;
    pageBuffers_ = other.pageBuffers_;
    connect();
    return;
  }
  name_ = other.name_;
  params_ = other.params_;
  pageBuffers_ = other.pageBuffers_;
  wanted_ = true;
  refuseWhenGivenUp();
  use(other.attachment_);
  attachment_->useBeside();
  beside_ = true;
}

void Database::disconnect() {
  wanted_ = false;
  for (Transaction* t : std::vector<Transaction*>(transactions_)) t->abandon();
  if (!attachment_) return;
  if (beside_) {
    leaveBeside();
  } else {
    try {
      Pool& p = pool();
      std::lock_guard lock(p.mutex);
      const std::string key = attachment_->poolKey();
      // One embedded database is kept on one attachment of the process at
      // the most: a second one left idle keeps pages in its cache that
      // another process may wait for, while this process's other attachment
      // waits behind that process, and the engine sees no cycle in it.
      const bool another = !attachment_->remote() && Attachment::embeddedCount(attachment_->databaseName()) > 1;
      if (!attachment_->wasCut() && !another) p.idle.emplace(key, std::move(attachment_));
    } catch (...) {
    }
  }
  attachment_.reset();
  if (givingUp_) {
    std::lock_guard lock(givingUp_->mutex);
    givingUp_->attachment.reset();
  }
}

void Database::leaveBeside() noexcept {
  if (!beside_) return;
  if (attachment_) attachment_->endBeside();
  beside_ = false;
}

void Database::reconnectFresh() {
  for (Transaction* t : std::vector<Transaction*>(transactions_)) t->abandon();
  leaveBeside();
  use(nullptr);
  dropKept(poolKey(name_, params_, pageBuffers_));
  connect();
}

namespace {
std::atomic<std::uint64_t> reattaches{0};
}

bool Database::reattachAfterLoss() {
  if (!attachment_) return false;
  for (const Transaction* t : transactions_)
    if (t->active() && t->holdsWrites()) return false;
  for (Transaction* t : std::vector<Transaction*>(transactions_)) t->abandon();
  const std::string key = attachment_->poolKey();
  leaveBeside();
  use(nullptr);
  dropKept(key);
  refuseWhenGivenUp();
  use(attachNew(name_, params_, poolKey(name_, params_, pageBuffers_), pageBuffers_));
  ++reattaches;
  return true;
}

Attachment& Database::attachmentToStartOn() {
  if (!attachment_ && wanted_) connect();
  return attachment();
}

std::function<void()> Database::cutter() {
  if (!givingUp_) {
    givingUp_ = std::make_shared<GivingUp>();
    givingUp_->attachment = attachment_;
  }
  return [state = givingUp_] {
    std::shared_ptr<Attachment> cut;
    {
      std::lock_guard lock(state->mutex);
      state->givenUp = true;
      cut = state->attachment;
    }
    if (cut) cut->cut();
  };
}

std::uint64_t Database::reattachCount() { return reattaches; }

std::uint64_t Database::attachmentId() const { return attachment_ ? attachment_->serial() : 0; }

Attachment& Database::attachment() const {
  if (!attachment_) throw DbError("Database not connected");
  return *attachment_;
}

// The pointers are not owned; a transaction has to be unregistered before it is destroyed.
void Database::registerTransaction(Transaction* t) { transactions_.push_back(t); }

void Database::unregisterTransaction(Transaction* t) {
  transactions_.erase(std::remove(transactions_.begin(), transactions_.end(), t),
                      transactions_.end());
}

void Database::createDatabase(const std::string& name, const std::vector<std::string>& params,
                              const std::string& charset) {
  XpbHandle dpb = newXpb(Firebird::IXpbBuilder::DPB);
  client::Status st;
  dpb->insertInt(&st, isc_dpb_page_size, 8192);
  dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
  dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
  dpb->insertString(&st, isc_dpb_set_db_charset, charset.c_str());
  dpb->insertInt(&st, isc_dpb_connect_timeout, limits().connectSeconds);
  dpb->insertTag(&st, isc_dpb_utf8_filename);  // as in attachNew()
  addParams(dpb.get(), params);
  const client::EngineConfiguration configuration(name);
  const client::FileNameEncoding encoding;
  Firebird::IAttachment* handle = client::provider()->createDatabase(
      &st, name.c_str(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
  Attachment created(handle, name, {});  // detached when it goes out of scope
}

void Database::dropDatabase(const std::string& name, const std::vector<std::string>& params) {
  {
    // Declared before the lock, so it is destroyed after it: the attachments detach once the mutex
    // is free.
    std::vector<std::shared_ptr<Attachment>> dropped;
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    for (auto it = p.idle.begin(); it != p.idle.end();) {
      const std::string& key = it->first;
      // Finds the name with any parameters and cache size: "a.fdb" matches "a.fdb" and
      // "a.fdb\nuser_name=X", but not "a.fdb2". The index is in range, because a key that starts
      // with the name and differs in size is longer.
      if (key.compare(0, name.size(), name) == 0 &&
          (key.size() == name.size() || key[name.size()] == '\n')) {
        dropped.push_back(std::move(it->second));
        // `key` refers into the erased element and must not be used after this.
        it = p.idle.erase(it);
      } else {
        ++it;
      }
    }
  }
  std::shared_ptr<Attachment> att = attachNew(name, params, {});
  client::Status st;
  att->handle()->dropDatabase(&st);
  att->forget();  // the drop released the client's interface
}

void Database::closeAllKept() {
  try {
    std::multimap<std::string, std::shared_ptr<Attachment>> dropped;
    Pool& p = pool();
    {
      std::lock_guard lock(p.mutex);
      // The swap keeps the lock short; the attachments end with `dropped`, after the inner block
      // has released it.
      dropped.swap(p.idle);
    }
  } catch (...) {
  }
}

void Database::shutdownClient() noexcept {
  // Kept attachments go first, while the client can still detach them in the normal way.
  closeAllKept();
  try {
    client::QuietStatus st;
    client::provider()->shutdown(&st, 0, fb_shutrsn_app_stopped);
  } catch (...) {
  }
}

std::size_t Database::keptCount() {
  Pool& p = pool();
  std::lock_guard lock(p.mutex);
  return p.idle.size();
}

}  // namespace db
