/*
 * Opens an OLE2 container held in memory and extracts streams by name. The constructor works in a
 * fixed order, as each stage needs the one before: sector size and count, then the allocation
 * table, then the directory, then the mini stream found through the root entry. read() looks a
 * name up in the directory and follows its sectors through either the mini table or the main
 * table, depending on its size. Damage found on the way ends in a SheetError thrown by damaged().
 */
#include "sheet/CompoundFile.h"

#include <algorithm>
#include <cstring>

#include "sheet/SheetError.h"

namespace sheet {

namespace {

constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFree = 0xFFFFFFFF;
constexpr std::uint32_t kMaxRegular = 0xFFFFFFFA;  // larger values are markers
constexpr std::uint32_t kMiniSector = 64;

// Little-endian, with no bounds check of its own: the caller must know that the bytes are there.
std::uint32_t u16At(std::string_view b, std::size_t at) {
  return static_cast<unsigned char>(b[at]) | static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8;
}
std::uint32_t u32At(std::string_view b, std::size_t at) { return u16At(b, at) | u16At(b, at + 2) << 16; }

char16_t fold(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c; }

bool sameName(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

}  // namespace

void CompoundFile::damaged(const std::string& why) const {
  throw SheetError("O arquivo \"" + displayName_ + "\" está danificado: " + why + ".");
}

// Returns a view into file_, shorter than sectorSize_ when the file ends inside the sector. With
// 512-byte sectors, sector 2 starts at byte 1536; the 64-bit product cannot overflow for large
// indexes.
std::string_view CompoundFile::sector(std::uint32_t index) const {
  // Sector i starts after the header sector; the last one may be short.
  const std::uint64_t at = (static_cast<std::uint64_t>(index) + 1) * sectorSize_;
  if (index >= sectorCount_ || at >= file_.size()) damaged("setor " + std::to_string(index) + " fora do arquivo");
  return file_.substr(static_cast<std::size_t>(at), sectorSize_);
}

// The result grows by whole sectors, so it can run past maxBytes, and it is shorter when the chain
// ends early. Callers that need an exact size check and trim it themselves.
std::string CompoundFile::chain(std::uint32_t start, std::uint64_t maxBytes, const char* what, bool exact) const {
  // Reads until the chain ends or `maxBytes` are in; a chain that loops
  // or leaves the table is damage. The file's last sector may be short
  // (some writers do not pad it): for the directory and the tables the
  // missing bytes read as zeros; for a stream (`exact`) every byte up to
  // its size must be in the file.
  std::string out;
  std::uint32_t current = start;
  std::uint64_t steps = 0;
  while (current != kEndOfChain && out.size() < maxBytes) {
    // A chain without a loop cannot have more steps than the file has sectors, so the step count
    // ends a looping one.
    if (current > kMaxRegular || current >= fat_.size() || ++steps > sectorCount_)
      damaged(std::string("cadeia de setores inválida em ") + what);
    std::string_view s = sector(current);
    // The last sector needs to hold just what is left: for a 700-byte stream in 512-byte sectors,
    // the second must have 188 bytes.
    if (exact && s.size() < std::min<std::uint64_t>(sectorSize_, maxBytes - out.size()))
      damaged(std::string("o arquivo termina antes do fim d") + what);
    out.append(s);
    out.append(sectorSize_ - s.size(), '\0');
    current = fat_[current];
  }
  return out;
}

CompoundFile::CompoundFile(std::string_view file, std::string displayName)
    : file_(file), displayName_(std::move(displayName)) {
  // The fixed header fields read below end at byte 512: the last of the 109 table entries is at 76
  // + 4 * 108 = 508.
  if (file_.size() < 512) damaged("o cabeçalho OLE está incompleto");
  if (u16At(file_, 28) != 0xFFFE) damaged("o cabeçalho OLE é inválido");
  const std::uint32_t shift = u16At(file_, 30);
  if (shift != 9 && shift != 12) damaged("tamanho de setor inválido");
  // The exponent 6 means 64 bytes, the value kMiniSector assumes.
  if (u16At(file_, 32) != 6) damaged("tamanho de minissetor inválido");
  sectorSize_ = 1u << shift;
  // With 4096-byte sectors the header takes 4096 bytes; a shorter file would make the subtraction
  // below wrap around.
  if (file_.size() < sectorSize_) damaged("o cabeçalho OLE está incompleto");
  // Rounds up to count a short last sector: 1300 bytes with 512-byte sectors give 2, the second
  // holding 276 bytes.
  sectorCount_ = static_cast<std::uint32_t>(
      std::min<std::uint64_t>((file_.size() - sectorSize_ + sectorSize_ - 1) / sectorSize_, kMaxRegular));

  // The allocation table's sectors: 109 in the header, the rest in a chain
  // of DIFAT sectors whose last entry points to the next.
  const std::uint32_t fatSectors = u32At(file_, 44);
  // Bounds the lists and the reserve below by the real file size, whatever the header claims.
  if (fatSectors > sectorCount_) damaged("tabela de alocação maior do que o arquivo");
  std::vector<std::uint32_t> fatList;
  for (std::size_t i = 0; i < 109 && fatList.size() < fatSectors; ++i) fatList.push_back(u32At(file_, 76 + 4 * i));
  std::uint32_t difat = u32At(file_, 68);
  std::uint32_t difatSteps = 0;
  const std::size_t perDifat = sectorSize_ / 4 - 1;
  while (fatList.size() < fatSectors) {
    if (difat > kMaxRegular || ++difatSteps > sectorCount_) damaged("tabela de alocação incompleta");
    std::string_view s = sector(difat);
    for (std::size_t i = 0; i < perDifat && fatList.size() < fatSectors; ++i)
      fatList.push_back(4 * i + 4 <= s.size() ? u32At(s, 4 * i) : kFree);
    // A chain that ends here with entries still due is refused by the marker check on the next
    // pass.
    difat = s.size() >= sectorSize_ ? u32At(s, sectorSize_ - 4) : kEndOfChain;
  }
  fat_.reserve(static_cast<std::size_t>(fatSectors) * (sectorSize_ / 4));
  for (std::uint32_t index : fatList) {
    if (index > kMaxRegular) damaged("tabela de alocação inválida");
    std::string_view s = sector(index);
    // A short sector is filled up with kFree so that it still adds sectorSize_ / 4 entries;
    // otherwise the entries of later table sectors would move and no longer match their sector
    // numbers.
    for (std::size_t i = 0; i + 4 <= sectorSize_; i += 4) fat_.push_back(i + 4 <= s.size() ? u32At(s, i) : kFree);
  }

  // The directory: 128-byte entries.
  const std::string directory = chain(u32At(file_, 48), std::uint64_t{sectorCount_} * sectorSize_, "o diretório", false);
  for (std::size_t at = 0; at + 128 <= directory.size(); at += 128) {
    std::string_view e(directory.data() + at, 128);
    Entry entry;
    entry.type = static_cast<std::uint8_t>(e[66]);
    // Unused entries are skipped, so positions in entries_ are not directory entry numbers.
    if (entry.type == 0) continue;
    // The name field has 64 bytes; a larger stated length would run into the fields after it.
    const std::uint32_t nameBytes = std::min<std::uint32_t>(u16At(e, 64), 64);
    for (std::uint32_t i = 0; i + 2 <= nameBytes; i += 2) {
      char16_t c = static_cast<char16_t>(u16At(e, i));
      if (c == 0) break;
      entry.name += c;
    }
    entry.start = u32At(e, 116);
    // With 512-byte sectors the upper half of the size is ignored.
    entry.size = shift == 9 ? u32At(e, 120) : (u32At(e, 120) | std::uint64_t{u32At(e, 124)} << 32);
    entries_.push_back(std::move(entry));
  }
  if (entries_.empty() || entries_[0].type != 5) damaged("o diretório OLE não tem raiz");

  // The mini stream (streams under the cutoff) lives in the root entry's
  // stream, its sectors chained by the mini allocation table.
  const std::uint32_t miniFatStart = u32At(file_, 60);
  // Without a mini table miniFat_ stays empty, and read() then refuses any non-empty stream under
  // the cutoff.
  if (miniFatStart != kEndOfChain && miniFatStart <= kMaxRegular) {
    const std::string table =
        chain(miniFatStart, std::uint64_t{sectorCount_} * sectorSize_, "a tabela de minissetores", false);
    for (std::size_t i = 0; i + 4 <= table.size(); i += 4) miniFat_.push_back(u32At(table, i));
    const Entry& root = entries_[0];
    if (root.size > 0) {
      miniStream_ = chain(root.start, root.size, "o minifluxo", true);
      if (miniStream_.size() < root.size) damaged("o minifluxo está incompleto");
      // Cuts the padding of the last sector, so the range check in read() works against the root's
      // stated size.
      miniStream_.resize(static_cast<std::size_t>(root.size));
    }
  }
}

// Matches streams (type 2) and not storages, wherever they are in the directory; the first match
// wins. The pointer refers into entries_.
const CompoundFile::Entry* CompoundFile::find(std::u16string_view name) const {
  for (const Entry& e : entries_)
    if (e.type == 2 && sameName(e.name, name)) return &e;
  return nullptr;
}

bool CompoundFile::contains(std::u16string_view name) const { return find(name) != nullptr; }

std::optional<std::string> CompoundFile::read(std::u16string_view name, std::uint64_t maxBytes) const {
  const Entry* e = find(name);
  if (!e) return std::nullopt;
  // Checked before any sector is copied, so an oversized stream costs no memory.
  if (e->size > maxBytes)
    throw SheetError("O arquivo \"" + displayName_ + "\" é grande demais para ser lido: o fluxo de dados passa do limite.");
  const std::uint32_t cutoff = u32At(file_, 56);
  std::string out;
  if (e->size < cutoff) {
    std::uint32_t current = e->start;
    std::uint64_t steps = 0;
    while (out.size() < e->size) {
      // As in chain(), the step count stops loops; the end marker is refused too, since the loop
      // runs only while bytes are missing.
      if (current > kMaxRegular || current >= miniFat_.size() || ++steps > miniFat_.size())
        damaged("cadeia de minissetores inválida");
      const std::uint64_t at = std::uint64_t{current} * kMiniSector;
      if (at + kMiniSector > miniStream_.size()) damaged("minissetor fora do minifluxo");
      // Whole mini sectors are copied and the excess is cut at the end: a 100-byte stream takes
      // two, 128 bytes, then shrinks to 100.
      out.append(miniStream_, static_cast<std::size_t>(at), kMiniSector);
      current = miniFat_[current];
    }
  } else {
    out = chain(e->start, e->size, "um fluxo de dados", true);
  }
  // Catches a main chain that reached its end marker before the stated size.
  if (out.size() < e->size) damaged("um fluxo de dados está incompleto");
  out.resize(static_cast<std::size_t>(e->size));
  return out;
}

}  // namespace sheet
