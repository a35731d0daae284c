#pragma once
// A file written whole or not at all, under a name no one else can take
// over: the text goes into a new temporary file beside the target, made
// with an exclusive create that never follows a symbolic link and readable
// by its owner only; commit() puts it in the target's place by a rename
// (the target itself, were it a symbolic link, is replaced, not followed).
// A write that fails, and a NewFile that ends without commit(), removes the
// temporary file.
//
//   platform::NewFile f("/home/ana/ListaCalculo/Desfazer.txt");
//   f.write("...");        // as often as needed, as the data comes
//   f.commit();            // now the file is there, whole
//
// Errors are FileWriteError, whose text names the file and the reason in
// the system's own words ("sem espaço no disco").
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

class FileWriteError : public std::runtime_error {
 public:
  explicit FileWriteError(const std::string& message) : std::runtime_error(message) {}
  static constexpr const char* className = "EInOutError";
};

// The reason of a failed file operation (an errno value) as the program
// tells it to its users: "sem espaço no disco", "permissão negada", ...;
// the system's own text for the rarer ones.
std::string fileErrorReason(int error);

class NewFile {
 public:
  // Creates the temporary file in the target's folder. Throws
  // FileWriteError (no folder, no right, disk full).
  explicit NewFile(std::string target);
  ~NewFile();  // removes the temporary file unless committed; never throws
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  // Throws FileWriteError; the temporary file is then removed and every
  // later call throws too.
  void write(std::string_view data);
  // Flushes to disk, renames into place. Throws FileWriteError (the
  // temporary file is removed and the target left as it was).
  void commit();

  const std::string& target() const { return target_; }
  // The temporary file's name while it exists (for tests and messages).
  const std::string& temporaryName() const { return temporary_; }

 private:
  [[noreturn]] void fail(int error);

  std::string target_;
  std::string temporary_;
  std::intptr_t handle_ = -1;
  std::string buffer_;
  bool committed_ = false;
};

// Writes `data` as a NewFile in one call.
void writeNewFile(const std::string& target, std::string_view data);

}  // namespace platform
