#include "db/Query.h"

#include <algorithm>
#include <cctype>

#include "db/AnswerLimit.h"
#include "db/Attachment.h"
#include "db/CallRecord.h"
#include "db/Client.h"
#include "db/Message.h"
#include "db/Statement.h"
#include "db/StatementCache.h"
#include "db/ValueText.h"

namespace db {

namespace {

Firebird::ITransaction* handleOf(Transaction& tra) {
  return static_cast<Firebird::ITransaction*>(tra.handle());
}

BlobPlace blobsOf(Transaction& tra) {
  return BlobPlace{tra.database().attachment().handle(), handleOf(tra)};
}

// `name` equals `upperKey` (already upper case) without regard to case.
bool sameName(const std::string& name, const std::string& upperKey) {
  if (name.size() != upperKey.size()) return false;
  for (size_t i = 0; i < name.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(name[i])) != static_cast<unsigned char>(upperKey[i]))
      return false;
  return true;
}

}  // namespace

struct Query::Impl {
  std::shared_ptr<const ParamLayout> layout = paramLayout({});
  std::vector<Param> params;  // by index in layout->names
  // The statement for the text while the query executes or reads, and after
  // an execute until the query is closed; taken from the cache of the
  // attachment it was prepared on (`home`) and given back when done.
  std::unique_ptr<Statement> statement;
  std::shared_ptr<StatementCache> home;

  CursorHandle cursor;
  bool active = false;
  bool eof = true;
  std::vector<Field> fields;
  // Rows changed by the last execute(), asked of its statement (a round trip
  // through a server) only when rowsAffected() wants them: -1 until then.
  long long rows = 0;
  bool transactionGone = false;

  // The statement for the current text on the transaction's attachment:
  // the one kept there, else prepared now.
  Statement& prepare(Transaction& tra);
  // The statement back to its attachment's cache. Never throws.
  void giveBack() noexcept {
    if (statement && !statement->isDdl() && home) home->giveBack(std::move(statement));
    statement.reset();
    home.reset();
  }
  // Binds the parameters into the statement's input message.
  void bind(Statement& s, Transaction& tra);
  template <class Send>
  void run(Transaction& tra, Send send);
  void readRow(Statement& s, Transaction& tra) {
    RowReader::read(s.outputs(), s.outputBuffer(), fields, blobsOf(tra));
  }
};

Query::Query(Transaction& tra) : tra_(tra), impl_(std::make_unique<Impl>()) {
  tra_.registerQuery(this);
}

Query::~Query() {
  close();
  if (!impl_->transactionGone) tra_.unregisterQuery(this);
}

void Query::transactionEnded() noexcept {
  close();
  impl_->transactionGone = true;
}

void Query::setSql(const std::string& sql) {
  close();
  sql_ = sql;
  Impl& m = *impl_;
  m.layout = paramLayout(sql);
  m.params.assign(m.layout->names.size(), Param{});
}

Param& Query::param(const std::string& name) {
  const std::string key = text::upper(name);
  const std::vector<std::string>& names = impl_->layout->names;
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == key) return impl_->params[i];
  throw DbError("Parameter '" + name + "' not found");
}

bool Query::hasParam(const std::string& name) const {
  const std::string key = text::upper(name);
  const std::vector<std::string>& names = impl_->layout->names;
  return std::find(names.begin(), names.end(), key) != names.end();
}

std::vector<std::string> Query::paramNames() const { return impl_->layout->names; }

Statement& Query::Impl::prepare(Transaction& tra) {
  Attachment& att = tra.database().attachment();
  if (statement && (home != att.statements() || statement->sql() != layout->sql)) giveBack();
  if (!statement) {
    statement = att.statements()->take(layout->sql);
    if (!statement) statement = std::make_unique<Statement>(att, handleOf(tra), layout->sql);
    home = att.statements();
  }
  // Kept statements would hold the objects a metadata change alters in use.
  if (statement->isDdl()) StatementCache::forgetKeptEverywhere();
  const size_t count = statement->inputs().size();
  if (count != layout->positions.size())
    throw DbError("The statement has " + std::to_string(count) + " parameters, but its text names " +
                  std::to_string(layout->positions.size()) + " (write every parameter as :name)");
  return *statement;
}

void Query::Impl::bind(Statement& s, Transaction& tra) {
  std::vector<const Param*> values;
  values.reserve(layout->positions.size());
  for (size_t position : layout->positions) values.push_back(&params[position]);
  s.input().bind(values, s.inputs(), s.inputMetadata(), blobsOf(tra));
}

namespace {

// Gives the query's statement back when the scope ends, unless kept.
template <typename Impl>
class GiveBackAtEnd {
 public:
  explicit GiveBackAtEnd(Impl& m) : m_(m) {}
  ~GiveBackAtEnd() {
    if (!keep_) {
      m_.cursor.reset();
      m_.giveBack();
    }
  }
  GiveBackAtEnd(const GiveBackAtEnd&) = delete;
  GiveBackAtEnd& operator=(const GiveBackAtEnd&) = delete;
  void keep() { keep_ = true; }

 private:
  Impl& m_;
  bool keep_ = false;
};

// Runs a statement that only reads: when it fails because the attachment in
// use was lost, and neither the transaction start nor anything else attached
// again meanwhile, the connection attaches again once and the statement
// runs once more on the new attachment, in the same kind of transaction.
template <class Run>
void readingOnce(Transaction& tra, Run run) {
  Database& db = tra.database();
  const std::uint64_t before = db.attachmentId();
  const bool reading = tra.reading();
  try {
    run();
  } catch (const DbError& e) {
    if (!e.connectionFailure() || db.attachmentId() != before || tra.holdsWrites() || !db.reattachAfterLoss())
      throw;
    if (reading) tra.startReading();
    run();
  }
}

}  // namespace

// Starts the transaction and runs `send` with the statement for the text,
// its parameters bound and its fields emptied; the statement goes back to its
// cache when `send` ends, unless `send` keeps it for an open cursor.
template <class Send>
void Query::Impl::run(Transaction& tra, Send send) {
  tra.start();
  const AnswerLimit limit(tra.database().attachment());
  try {
    GiveBackAtEnd done(*this);
    Statement& s = prepare(tra);
    bind(s, tra);
    fields = RowReader::emptyFields(s.outputs());
    client::Status st;
    send(s, st, s.input(), done);
  } catch (const DbError&) {
    if (limit.expired()) throw limit.noAnswer();
    throw;
  }
}

void Query::execute() {
  // Only a select is run again after a lost attachment: every other
  // statement marks the transaction (noteWrite) before it is sent, so its
  // failure is reported and never repeated.
  readingOnce(tra_, [this] {
    close();
    Impl& m = *impl_;
    m.rows = 0;
    m.run(tra_, [&](Statement& s, client::Status& st, InputMessage& in, auto& done) {
      if (s.hasCursor()) {
        // A select run as a statement: its first row becomes the fields.
        m.cursor.reset(s.handle()->openCursor(&st, handleOf(tra_), in.metadata(), in.data(),
                                              s.outputMetadata(), 0));
        record::open(m.cursor.get(), s.handle(), tra_.handle(), in.metadata(), in.data());
        record::fetch(m.cursor.get());
        if (m.cursor->fetchNext(&st, s.outputBuffer()) == Firebird::IStatus::RESULT_OK) m.readRow(s, tra_);
        m.cursor.reset();
      } else {
        tra_.noteWrite();
        const bool output = !s.outputs().empty();
        record::execute(s.handle(), tra_.handle(), in.metadata(), in.data(), output);
        s.handle()->execute(&st, handleOf(tra_), in.metadata(), in.data(),
                            output ? s.outputMetadata() : nullptr, output ? s.outputBuffer() : nullptr);
        if (output) m.readRow(s, tra_);
      }
      // Kept until the query is closed, for rowsAffected().
      m.rows = -1;
      done.keep();
    });
  });
}

void Query::open() {
  readingOnce(tra_, [this] {
    close();
    Impl& m = *impl_;
    m.run(tra_, [&](Statement& s, client::Status& st, InputMessage& in, auto& done) {
      if (!s.hasCursor()) {
        if (s.outputs().empty()) throw DbError("The statement does not return a result set");
        // An execute procedure (or "returning") gives its one row; it may
        // change data, so it is sent once.
        tra_.noteWrite();
        record::execute(s.handle(), tra_.handle(), in.metadata(), in.data(), true);
        s.handle()->execute(&st, handleOf(tra_), in.metadata(), in.data(), s.outputMetadata(),
                            s.outputBuffer());
        m.readRow(s, tra_);
        m.active = true;
        m.eof = false;
        return;
      }
      m.cursor.reset(s.handle()->openCursor(&st, handleOf(tra_), in.metadata(), in.data(),
                                            s.outputMetadata(), 0));
      record::open(m.cursor.get(), s.handle(), tra_.handle(), in.metadata(), in.data());
      done.keep();  // until the last row is read, or the query is closed
      m.active = true;
      m.eof = true;
      next();
    });
  });
}

void Query::next() {
  Impl& m = *impl_;
  if (!m.active) return;
  if (!m.cursor) {
    m.eof = true;
    return;
  }
  withinAnswerLimit(tra_.database().attachment(), [&] {
    client::Status st;
    Statement& s = *m.statement;
    record::fetch(m.cursor.get());
    if (m.cursor->fetchNext(&st, s.outputBuffer()) == Firebird::IStatus::RESULT_OK) {
      m.readRow(s, tra_);
      m.eof = false;
    } else {
      // The last row's values stay readable after the end.
      m.eof = true;
      m.cursor.reset();
      m.giveBack();
    }
  });
}

void Query::close() {
  Impl& m = *impl_;
  m.cursor.reset();
  m.giveBack();
  if (m.rows < 0) m.rows = 0;
  m.active = false;
  m.eof = true;
  m.fields.clear();
}

bool Query::active() const { return impl_->active; }
bool Query::eof() const { return impl_->eof; }
int Query::fieldCount() const { return static_cast<int>(impl_->fields.size()); }

int Query::fieldIndex(const std::string& name) const {
  const std::string key = text::upper(name);
  const std::vector<Field>& fields = impl_->fields;
  for (size_t i = 0; i < fields.size(); ++i)
    if (sameName(fields[i].name(), key)) return static_cast<int>(i);
  return -1;
}

const Field* Query::findField(const std::string& name) const {
  const int i = fieldIndex(name);
  return i < 0 ? nullptr : &impl_->fields[static_cast<size_t>(i)];
}

const Field& Query::field(const std::string& name) const {
  if (const Field* f = findField(name)) return *f;
  throw DbError("Field '" + name + "' not found");
}

const Field& Query::field(int index) const {
  if (index < 0 || index >= fieldCount())
    throw DbError("Field index " + std::to_string(index) + " out of range");
  return impl_->fields[static_cast<size_t>(index)];
}

long long Query::rowsAffected() const {
  Impl& m = *impl_;
  if (m.rows < 0) {
    if (!m.statement) return 0;
    client::Status st;
    record::note('G', m.statement->handle());
    m.rows = withinAnswerLimit(tra_.database().attachment(), [&] {
      return static_cast<long long>(m.statement->handle()->getAffectedRecords(&st));
    });
  }
  return m.rows;
}

}  // namespace db
