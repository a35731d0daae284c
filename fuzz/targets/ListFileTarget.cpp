// A list file from outside (the user opens any file as a list): the reader
// takes it or refuses it with ListFileError; what it takes, the writer
// writes, and reading that back gives the same packet.
#include "Check.h"
#include "dataset/ListFile.h"

namespace fuzz {

void listFile(std::string_view bytes) {
  dataset::Table table({});
  try {
    table = dataset::decodeListFile(bytes, "fuzz");
  } catch (const dataset::ListFileError&) {
    return;
  }
  // Walk every value as the list window shows it.
  for (int r = 0; r < table.recordCount(); ++r)
    for (int f = 0; f < table.fieldCount(); ++f) (void)dataset::valueToString(table.valueAt(r, f));

  std::string packet;
  try {
    packet = dataset::encodeListFile(table);
  } catch (const dataset::ListFileError& e) {
    throw Finding(std::string("a list that was read cannot be written: ") + e.what());
  }
  const dataset::Table again = dataset::decodeListFile(packet, "fuzz");
  check(again.fields() == table.fields(), "the fields change on a round trip");
  check(again.recordCount() == table.recordCount(), "the row count changes on a round trip");
  check(dataset::encodeListFile(again) == packet, "the packet changes on a second round trip");
}

}  // namespace fuzz
