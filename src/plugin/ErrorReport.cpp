#include "plugin/ErrorReport.h"

#include <new>
#include <optional>
#include <stdexcept>
#include <vector>

#include "dataset/DatasetError.h"
#include "dataset/ListFile.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "persist/SaveRunError.h"
#include "platform/Date.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "sheet/SheetError.h"
#include "ui/ExceptionHandler.h"
#include "ui/FrontEnd.h"
#include "workspace/MainWindowLink.h"
#include "workspace/TFormPrincipal.h"

namespace plugin {

namespace {

constexpr const char* kAdministrador = "Para mais informações fale com o Administrador do Sistema";

std::uint64_t relatados = 0;
std::string ultimoRelatado;
bool falhaDeConexaoMostrada = false;

struct Relato {
  std::string mensagem;
  std::string classe;
};

void mostrar(const std::string& mensagem) {
  // Two carriage returns between the message and the administrator line.
  ui::dialogs().information(mensagem + "\r\r" + kAdministrador);
}

void relatar(workspace::TFormPrincipal* janela, const std::exception& e) {
  const std::string foco = janela && janela->focused() ? janela->focused()->name() : std::string();
  const std::string legenda = janela ? janela->caption() : std::string();
  const Relato erro{e.what(), NomeDaClasse(e)};
  ++relatados;
  ultimoRelatado = erro.mensagem;
  falhaDeConexaoMostrada = isConnectionFailure(e);

  // The connection of a deadlocked transaction is of no more use: work that
  // was not committed goes with it, and the person can repeat the action.
  std::optional<Relato> falhaAoReconectar;
  if (janela && erro.mensagem.find("deadlock") != std::string::npos) {
    try {
      janela->AIBVOQ.reconnectFresh();
    } catch (const std::exception& r) {
      falhaAoReconectar = Relato{std::string("Não foi possível reconectar ao banco de dados: ") + r.what(),
                                 NomeDaClasse(r)};
    }
  }

  GravarLogErro(erro.mensagem, erro.classe, foco, legenda);
  if (falhaAoReconectar) GravarLogErro(falhaAoReconectar->mensagem, falhaAoReconectar->classe, foco, legenda);
  mostrar(erro.mensagem);
  if (falhaAoReconectar) mostrar(falhaAoReconectar->mensagem);
}

}  // namespace

std::string NomeDaClasse(const std::exception& e) {
  // Most derived first.
  if (const auto* run = dynamic_cast<const persist::SaveRunError*>(&e)) {
    try {
      std::rethrow_exception(run->original());
    } catch (const std::exception& original) {
      return NomeDaClasse(original);
    } catch (...) {
    }
  }
  if (dynamic_cast<const db::DbError*>(&e)) return db::DbError::className;
  if (dynamic_cast<const db::ConversionError*>(&e)) return db::ConversionError::className;
  if (dynamic_cast<const dataset::ListFileError*>(&e)) return dataset::ListFileError::className;
  if (dynamic_cast<const dataset::DatasetError*>(&e)) return dataset::DatasetError::className;
  if (dynamic_cast<const sheet::SheetError*>(&e)) return sheet::SheetError::className;
  if (dynamic_cast<const platform::IniFileError*>(&e)) return platform::IniFileError::className;
  if (dynamic_cast<const std::bad_alloc*>(&e)) return "EOutOfMemory";
  if (dynamic_cast<const std::out_of_range*>(&e)) return "ERangeError";
  if (dynamic_cast<const std::invalid_argument*>(&e)) return "EConvertError";
  return "Exception";
}

void GravarLogErro(const std::string& mensagem, const std::string& classe, const std::string& foco,
                   const std::string& legenda) {
  try {
    const std::string arquivo = platform::executableFolder() + "VOQError.log";
    std::vector<std::string> linhas;
    if (platform::fileExists(arquivo))
      linhas = {"", std::string(62, '-'), ""};
    else
      linhas = {std::string(62, '='), ""};
    linhas.push_back("DATA/HORA............: " + platform::DateTime::now().toString());
    linhas.push_back("Tipo de Erro.........: " + classe);
    linhas.push_back("Descrição............: " + mensagem);
    linhas.push_back("Objeto com foco......: " + foco);
    linhas.push_back("Módulo...............: " + legenda);
    linhas.push_back("");
    platform::appendCp1252Lines(arquivo, linhas);
  } catch (...) {
    // A log that cannot be written never stops the report.
  }
}

void TratarErro(workspace::TFormPrincipal& janela, const std::exception& e) { relatar(&janela, e); }

bool isConnectionFailure(const std::exception& e) {
  const auto* db = dynamic_cast<const db::DbError*>(&e);
  return db && db->connectionFailure();
}

bool connectionFailureShown() { return falhaDeConexaoMostrada; }
void noteActivationSucceeded() { falhaDeConexaoMostrada = false; }

void logOnly(workspace::TFormPrincipal* janela, const std::exception& e) {
  try {
    const std::string foco = janela && janela->focused() ? janela->focused()->name() : std::string();
    GravarLogErro(e.what(), NomeDaClasse(e), foco, janela ? janela->caption() : std::string());
  } catch (...) {
  }
}

std::uint64_t ErrosRelatados() { return relatados; }
const std::string& UltimoErroRelatado() { return ultimoRelatado; }

void InstalarTratarErro() {
  ui::setExceptionHandler([](const std::exception& e) { relatar(workspace::currentMainWindow(), e); });
}

}  // namespace plugin
