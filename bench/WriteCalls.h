#pragma once
// The write calls a process has made, from the kernel's I/O accounting
// (/proc/PID/io, "syscw"; readable until the process is reaped); 0 when the
// accounting cannot be read. The database engine writes one page a call, so
// where the engine's own counters are missing (the embedded engine keeps
// none for the database) the calls made during a run count its page writes.
#include <fstream>
#include <string>

namespace benchsupport {

inline long long writeCalls(const std::string& pid = "self") {
  std::ifstream in("/proc/" + pid + "/io");
  std::string key;
  long long value = 0;
  while (in >> key >> value)
    if (key == "syscw:") return value;
  return 0;
}

}  // namespace benchsupport
