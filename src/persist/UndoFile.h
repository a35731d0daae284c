#pragma once
// The undo file of a batch run: for every list row, the rows it may write
// as they stood before it wrote, and then the changes it made
// (UndoChanges.h).
//
// The file names the store and the database the run wrote. It is UTF-8
// text, one item a line, tab-separated, values escaped (\\ \t \n \r), in
// blocks, each closed by its own check line:
//
//   PRELVANTO-DESFAZER 3
//   LOJA <store>   BANCO <database>   DATA <yyyy-mm-dd hh:mm:ss.mmm>
//   SOMA <checksum>                            the header block ends
//   ANTES <list row number> <code>             before the row writes:
//   ESTAVA <table> <key> <col=value> ...       a row it may write, as it stood
//   SEM <table> <key>                          a key it may write, with no row
//   SOMA <checksum>
//   LINHA <list row number> <code>             after the row: its changes
//   MUDA <table> <key> <col=before> <col=after> ...   changed columns, in pairs
//   NOVA <table> <key> <col=value> ...        a row the run made
//   APAGADA <table> <key> <col=value> ...     a row the run deleted
//   SOMA <checksum>
//   ...
//   FIM <list rows> <checksum>                 the run ended
//
// A value is "COLUMN=" + type letter + ":" + value, or + "N" for null;
// doubles in hexadecimal, so that they come back exactly. A checksum is the
// 64-bit FNV-1a of every line before it but the SOMA lines, so each block
// checks itself and its place after the blocks before it. It finds a
// damaged or cut file; it is not a seal against a deliberate edit (anyone
// can compute it), which the undo checks against what a run can write, with
// the rights of the user who undoes (UndoRun.h).
//
// The file is made in place, under its final name, before the first row
// runs, and each ANTES block is on disk before that row writes anything: at
// every moment of a run, every committed write is undoable. A file cut
// anywhere (a killed process, a full disk, a power cut) gives back every
// whole block, and so does one whose writer was killed with zeros laid out
// past its data (GrowingFile.h); a list row with ANTES and no LINHA is a row
// that did not end.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "persist/UndoChanges.h"

namespace platform {
class GrowingFile;
}

namespace persist {

// Writes an undo file as the run goes. The constructor creates the file
// "<stem>.txt" (or "<stem>-2.txt", "-3" ... when the name is taken) with
// platform::GrowingFile and puts the header on disk; begin() writes a
// row's ANTES block and flushes it to disk; add() writes its LINHA block;
// finish() writes the end. The file stays whatever happens (an exception,
// an unfinished run). Every failure throws platform::FileWriteError with
// the file and the reason; after one, nothing more is written.
class UndoFileWriter : public UndoSink {
 public:
  UndoFileWriter(const std::string& stem, const UndoHeader& header);
  ~UndoFileWriter();
  UndoFileWriter(const UndoFileWriter&) = delete;
  UndoFileWriter& operator=(const UndoFileWriter&) = delete;

  void begin(const RowBlock& stood) override;
  void add(const RowBlock& block) override;
  void finish();
  const std::string& file() const;
  // The list rows whose LINHA block is written, and those of them that
  // changed anything.
  std::size_t rowsEnded() const { return rowsEnded_; }
  std::size_t rowsChanged() const { return rowsChanged_; }

 private:
  void line(const std::string& text);
  void closeBlock();

  std::unique_ptr<platform::GrowingFile> out_;
  std::string pending_;
  std::uint64_t checksum_;
  std::size_t rowsEnded_ = 0, rowsChanged_ = 0;
};

// Reads an undo file. The constructor reads it through once, checking
// every block, and refuses with UndoError, naming the file and the line, a
// file that is not an undo file of this version, or whose blocks were
// changed (a block that fails its check with whole blocks after it). A
// file cut short is read up to its last whole block: ended() is false and
// cutAtLine() tells where the whole part ends. It keeps only where each
// list row's blocks begin, so a long file is not held in memory; block(i)
// reads list row i again (unfinished, with what stood before, when its
// LINHA block is missing).
class UndoFileReader : public UndoSource {
 public:
  explicit UndoFileReader(const std::filesystem::path& file);
  const UndoHeader& header() const override { return header_; }
  std::size_t blockCount() const override { return rows_.size(); }
  RowBlock block(std::size_t i) override;
  const std::string& name() const override { return name_; }
  bool ended() const override { return ended_; }
  // The last line of the whole part of a cut file (0 when it ended).
  int cutAtLine() const { return cutAt_; }

 private:
  struct RowBlocks {
    std::streamoff stood = -1, changes = -1;
    long long code = 0;
  };
  std::vector<std::string> blockLines(std::streamoff at);

  std::string name_;
  std::ifstream in_;
  UndoHeader header_;
  std::vector<RowBlocks> rows_;
  bool ended_ = false;
  int cutAt_ = 0;
};

}  // namespace persist
