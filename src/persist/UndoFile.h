#pragma once
// The undo file of a batch run: for every list row, the changes the run
// made while it processed that row (UndoChanges.h).
//
// The file names the store and the database the run wrote. It is UTF-8
// text, one item a line, tab-separated, values escaped (\\ \t \n \r):
//
//   PRELVANTO-DESFAZER 2
//   LOJA <store>   BANCO <database>   DATA <yyyy-mm-dd hh:mm:ss.mmm>
//   LINHA <list row number> <code>            a list row; its changes follow
//   MUDA <table> <key> <col=before> <col=after> ...   changed columns, in pairs
//   NOVA <table> <key> <col=value> ...        a row the run made
//   APAGADA <table> <key> <col=value> ...     a row the run deleted
//   FIM <line count> <checksum>
//
// A value is "COLUMN=" + type letter + ":" + value, or + "N" for null;
// doubles in hexadecimal, so that they come back exactly. The checksum
// (64-bit FNV-1a of every byte before the FIM line) finds a damaged or cut
// file; it is not a seal against a deliberate edit, which the undo checks
// against what a run can write (UndoRun.h).
//
// The file is written as the run goes (UndoFileWriter) under a temporary
// name, and renamed into place when it is whole.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "persist/UndoChanges.h"

namespace platform {
class NewFile;
}

namespace persist {

// Writes an undo file as the run goes. The constructor creates the
// temporary file beside `file` (platform::NewFile); add() writes one block;
// finish() ends the file and renames it into place. Ended without
// finish() (an exception), the temporary file is removed. Every failure
// throws platform::FileWriteError with the file and the reason.
class UndoFileWriter : public UndoSink {
 public:
  UndoFileWriter(const std::string& file, const UndoHeader& header);
  ~UndoFileWriter();
  UndoFileWriter(const UndoFileWriter&) = delete;
  UndoFileWriter& operator=(const UndoFileWriter&) = delete;

  void add(const RowBlock& block) override;
  void finish();
  const std::string& file() const { return file_; }
  std::size_t blocks() const { return blocks_; }

 private:
  void line(const std::string& text);

  std::string file_;
  std::unique_ptr<platform::NewFile> out_;
  std::uint64_t checksum_;
  std::size_t lines_ = 0, blocks_ = 0;
};

// Reads an undo file. The constructor reads it through once and refuses,
// with UndoError naming the file and the line, a file that is not a
// whole undo file (foreign, cut, damaged: wrong checksum, unknown table);
// it keeps only where each block begins, so a long file is not held in
// memory. block(i) reads block i again.
class UndoFileReader : public UndoSource {
 public:
  explicit UndoFileReader(const std::filesystem::path& file);
  const UndoHeader& header() const override { return header_; }
  std::size_t blockCount() const override { return offsets_.size(); }
  RowBlock block(std::size_t i) override;
  const std::string& name() const override { return name_; }

 private:
  std::string name_;
  std::ifstream in_;
  UndoHeader header_;
  std::vector<std::pair<std::streamoff, int>> offsets_;  // start of each block, its line number
};


}  // namespace persist
