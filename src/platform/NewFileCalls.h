#pragma once
// The system calls under NewFile and GrowingFile (one small set per system). Each returns
// false or -1 and sets `error` to the errno value on failure; none throws.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::newfile {

// Creates a new file "<folder>/.<name>.XXXXXX" beside `target`, exclusively
// (an existing name, a symbolic link included, is never opened), readable
// and writable by its owner only; its name goes to `temporary`. The handle,
// or -1.
std::intptr_t createTemporaryBeside(const std::string& target, std::string& temporary, int& error);
// Creates `path` itself, exclusively (an existing name, a symbolic link
// included, is never opened; error EEXIST), readable and writable by its
// owner only. The handle, or -1.
std::intptr_t createExclusive(const std::string& path, int& error);
// Waits until what was written is on the disk; the handle stays open.
bool syncFile(std::intptr_t handle, int& error);
bool writeAll(std::intptr_t handle, std::string_view data, int& error);
// Writes all of `data` at byte `offset`, whatever the handle's position.
bool writeAllAt(std::intptr_t handle, long long offset, std::string_view data, int& error);
// Makes the file `size` bytes long (cut, or grown with zeros).
bool setSize(std::intptr_t handle, long long size, int& error);
// Flushes the data to disk and closes (the handle is closed in every case).
bool syncAndClose(std::intptr_t handle, int& error);
void closeFile(std::intptr_t handle) noexcept;
// Renames `from` over `to` (a symbolic link at `to` is replaced) and
// flushes the folder entry.
bool renameOver(const std::string& from, const std::string& to, int& error);
void removeFile(const std::string& path) noexcept;

}  // namespace platform::newfile
