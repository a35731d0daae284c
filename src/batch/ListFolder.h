#pragma once
// The folder of the batch list files ("Salvar", "Abrir", the autosave
// "CalcTemp.xml" and the undo files of the runs).
//
// The folder is a setting: the environment variable PRELVANTO_LISTAS when it
// is set and not empty, else "c:\ListaCalculo\" on Windows and
// "~/ListaCalculo/" (under $HOME) elsewhere. On Windows "c:\ListaCalculo\"
// is made when asked for, and when it cannot be (a standard user on a locked
// machine, a file of that name), "ListaCalculo\" in the user's fallback
// folder (platform::userFallbackFolder: Documents\Prelvanto\) takes its
// place. The folder is made, with its missing parents, when a file is
// written there.
#include <stdexcept>
#include <string>

namespace batch {

// A list name that would put the file outside the list folder, or a folder
// that cannot be made. what() is the message the user sees.
class ListFolderError : public std::runtime_error {
 public:
  explicit ListFolderError(const std::string& message) : std::runtime_error(message) {}
  static constexpr const char* className = "EInOutError";
};

// The list folder, ending in the path separator. Never throws.
std::string folderLists();

// Creates the list folder with its missing parents; returns it. Throws
// ListFolderError naming the folder and the system's reason when it cannot
// be made.
std::string createFolderLists();

// The path of the list file a person names for "Salvar": folder + name +
// ".xml". An empty name gives ".xml" (not refused). Throws
// ListFolderError when the name holds '/', '\' or "..", which would write
// outside the folder; nothing is checked on disk.
std::string fileOfList(const std::string& nome);

// "CalcTemp.xml" in the list folder: the list saved at every close of the
// list window and after a run.
std::string fileCalcTemp();

// The name, without its ending, of the undo file of a run at `store` that
// starts now, in the list folder: "Desfazer-LOJA-aaaammdd-hhmmss" (the
// writer adds ".txt", or "-2.txt", "-3.txt" ... when the name is taken).
std::string undoFileStem(const std::string& store);

}  // namespace batch
