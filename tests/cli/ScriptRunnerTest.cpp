// The script runner on windows of its own (no database): actions, dialogs,
// modal windows and the failures that make the exit code non-zero.
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/ScriptRunner.h"
#include "ui/ExceptionHandler.h"
#include "ui/HeadlessFrontEnd.h"

namespace {

// A main window with a question, a modal dialog, a list, a check box, a
// hidden and a disabled button and a button that fails.
class Windows {
 public:
  // The labels and the list are captured by reference in handlers that run long after this
  // constructor, so main.add must keep earlier controls in place while later ones are added.
  Windows() {
    // The front end is installed before any control exists, and the empty handler replaces
    // whatever handler an earlier test left behind.
    ui::setFrontEnd(&frontEnd);
    ui::setExceptionHandler({});
    main.add<ui::Edit>("eNome");
    main.add<ui::Edit>("eOutro");
    auto& answer = main.add<ui::Label>("lblResposta");
    auto& ask = main.add<ui::Button>("btPerguntar");
    ask.setCaption("Perguntar");
    ask.onClick = [&answer](ui::Control&) {
      answer.setCaption(ui::dialogs().confirm("Continuar?") ? "sim" : "não");
    };
    auto& nameDatum = main.add<ui::Label>("lblNomeDado");
    auto& askName = main.add<ui::Button>("btPedirNome");
    // inputQuery returns no value when the prompt is cancelled, and value_or turns that into
    // "(cancelado)", which cannot be confused with the default text "ninguém".
    askName.onClick = [&nameDatum](ui::Control&) {
      nameDatum.setCaption(ui::dialogs().inputQuery("Nome", "Seu nome:", "ninguém").value_or("(cancelado)"));
    };
    auto& result = main.add<ui::Label>("lblResultado");
    auto& open = main.add<ui::Button>("btAbrir");
    // showModal does not return until the dialog closes, so the runner has to execute the
    // following script lines while this handler is still on the stack. The text of eTexto is read
    // after the dialog has closed and must survive that.
    open.onClick = [this, &result](ui::Control&) {
      const int r = dialog.showModal();
      result.setCaption(r == ui::modal::Ok ? dialog.edit("eTexto").text() : "cancelado");
    };
    auto& list = main.add<ui::ComboBox>("cbLista");
    list.setItems({"um", "dois", "três"});
    auto& chosen = main.add<ui::Label>("lblEscolhido");
    // Copying the text from the click event shows that the select action fires the event as a
    // user's choice would, and does not merely change the list.
    list.onClick = [&list, &chosen](ui::Control&) { chosen.setCaption(list.text()); };
    main.add<ui::CheckBox>("chOpcao").setCaption("Opção \"A\"");
    main.add<ui::Button>("btOculto").setVisible(false);
    main.add<ui::Button>("btDesligado").setEnabled(false);
    main.add<ui::Button>("btErro").onClick = [](ui::Control&) { throw std::runtime_error("falhou"); };
    main.add<ui::Label>("lblSomente").setCaption("só leitura");

    // eNome gets 0 and eOutro 1, which is why the first case expects the focus on eOutro after
    // "set eNome". The loop must stay after the last main.add, or later controls would get no
    // number from it.
    int order = 0;
    for (ui::Control* c : main.controls()) c->setTabOrder(order++);  // in creation order

    dialog.add<ui::Edit>("eTexto");
    dialog.add<ui::Button>("btOk").setModalResult(ui::modal::Ok);
    dialog.add<ui::Button>("btCancelar").setModalResult(ui::modal::Cancel);

    frontEnd.show(main, nullptr);
  }
  // The body of a destructor runs before the members are destroyed, so the global pointer is
  // cleared while frontEnd still exists.
  ~Windows() { ui::setFrontEnd(nullptr); }

  // Declared first and therefore destroyed last, after both forms.
  ui::HeadlessFrontEnd frontEnd;
  ui::Form main{"TestePrincipal"};
  ui::Form dialog{"TesteDialogo"};
};

struct ScriptRun {
  std::string out, err;
  int exit = 0;
};

// Builds fresh windows for the script, so no text, focus or queued answer carries over between
// cases. The inner block destroys the runner before the streams are read, so anything it writes
// while closing down is part of the result.
ScriptRun runScript(const std::string& script) {
  Windows windows;
  std::ostringstream out, err;
  int code;
  {
    cli::ScriptRunner runner(windows.frontEnd, out, err);
    std::istringstream in(script);
    runner.run(in);
    code = runner.exitCode();
  }
  return {out.str(), err.str(), code};
}

struct Case {
  // Also the suffix of the test's name, so it must be unique and made of letters, digits or
  // underscores, as GoogleTest demands.
  const char* what;
  const char* script;
  int exit;
  std::vector<const char*> out;  // each in the output, in this order
  const char* err;               // in the error output ("" for none at all)
};

// Raw strings hold the JSON as printed, so the backslashes in "Opção \"A\"" are part of the
// expected output. An error text does not imply exit code 1: a script that ends in an open modal
// window, or leaves answers unused, is reported but still exits with 0. An unanswered question
// gets "no", the script goes on to its dump, and the exit code is 1. In TypeSendsEachCharacter the
// text grows to "abc", Backspace leaves "ab", and x makes "abx".
const Case kCases[] = {
    {"SetReplacesAndTabs", "set eNome Ana Maria\ndump eNome",
     0, {R"j("focused":"eOutro")j", R"j("eNome":{"kind":"Edit","text":"Ana Maria")j"}, ""},
    {"TypeSendsEachCharacter", "type eNome ab\nkey c\nkey Backspace\nkey x\ndump eNome",
     0, {R"j("eNome":{"kind":"Edit","text":"abx")j"}, ""},
    {"AnsweredQuestion", "answer no\nclick btPerguntar\ndump lblResposta",
     0, {R"j({"dialog":"message box","caption":"Confirmação","text":"Continuar?","icon":"confirmation","buttons":["yes","no"],"answer":"no"})j",
         R"j("lblResposta":{"kind":"Label","caption":"não")j"}, ""},
    {"UnansweredQuestionFails", "click btPerguntar\ndump lblResposta",
     1, {R"j("answer":"no")j", R"j("caption":"não")j"}, "line 1: no reply was queued for this message box"},
    {"PromptTakesATextReply", "answer Zé\nclick btPedirNome\ndump lblNomeDado",
     0, {R"j("dialog":"prompt","caption":"Nome","text":"Seu nome:")j", R"j("caption":"Zé")j"}, ""},
    {"ModalWindowDrivenByTheFollowingLines",
     "click btAbrir\ndump\nset eTexto olá\nclick btOk\ndump lblResultado",
     0, {R"j({"window":"TesteDialogo")j", R"j("lblResultado":{"kind":"Label","caption":"olá")j"}, ""},
    {"ScriptEndingInAModalWindowClosesIt", "click btAbrir\nset eTexto x",
     0, {}, "the script ended with the window TesteDialogo open"},
    {"SelectPicksAListItem", "select cbLista três\ndump cbLista lblEscolhido",
     0, {R"j("selected":"três")j", R"j("lblEscolhido":{"kind":"Label","caption":"três")j"}, ""},
    {"SetChecksACheckBox", "set chOpcao 1\ndump chOpcao",
     0, {R"j("chOpcao":{"kind":"CheckBox","caption":"Opção \"A\"","checked":true)j"}, ""},
    {"UnknownControlFails", "click btNada", 1, {}, "line 1: unknown control 'btNada' in window TestePrincipal"},
    {"UnknownControlInADumpFails", "dump eNome eNada", 1, {R"j("eNada":null)j"}, "unknown control 'eNada'"},
    {"UnknownActionFails", "pular eNome", 1, {}, "line 1: unknown action 'pular'"},
    {"UnknownKeyFails", "key Ctrl+Q", 1, {}, "unknown key 'Ctrl+Q'"},
    {"HiddenButtonCannotBeClicked", "click btOculto", 1, {}, "btOculto is not visible"},
    {"DisabledButtonCannotBeClicked", "click btDesligado", 1, {}, "btDesligado is disabled"},
    {"LabelTakesNoText", "set lblSomente x", 1, {}, "lblSomente (Label) has no text to set"},
    {"MissingItemFails", "select cbLista quatro", 1, {}, "cbLista has no item 'quatro'"},
    {"AnErrorOfAnEventFails", "click btErro\ndump eNome",
     1, {R"j("text":"falhou","icon":"error","buttons":["ok"],"answer":"ok")j", R"j("window":"TestePrincipal")j"},
     "line 1: an error reached the error handler: falhou"},
    {"CommentsAndEmptyLinesAreSkipped", "# nada\n\n   \ndump eNome", 0, {R"j("window":"TestePrincipal")j"}, ""},
    {"UnusedAnswersAreTold", "answer yes\ndump eNome", 0, {}, "1 queued answer(s) were not used"},
};

class ScriptRunnerCases : public ::testing::TestWithParam<Case> {};

TEST_P(ScriptRunnerCases, Runs) {
  const Case& c = GetParam();
  const ScriptRun r = runScript(c.script);
  EXPECT_EQ(r.exit, c.exit) << r.err;
  size_t at = 0;
  for (const char* piece : c.out) {
    const size_t found = r.out.find(piece, at);
    EXPECT_NE(found, std::string::npos) << "missing " << piece << "\nin\n" << r.out;
    // The next search starts where this piece began, which enforces the order. After a missing
    // piece the position stays put, so the remaining pieces are still checked.
    if (found != std::string::npos) at = found;
  }
  if (*c.err)
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
  else
    EXPECT_EQ(r.err, "");
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptRunnerCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.what); });

// Expects three lines: the record of the answered message box and the two dumps; answer, click and
// set print nothing themselves. The text typed into eNome is a"b\c, so its quote and its backslash
// must both come out escaped.
TEST(ScriptRunner, EveryOutputLineIsOneJsonObject) {
  const ScriptRun r = runScript("answer yes\nclick btPerguntar\ndump\nset eNome a\"b\\c\ndump eNome");
  std::istringstream lines(r.out);
  std::string line;
  int n = 0;
  while (std::getline(lines, line)) {
    ++n;
    // Must stop the test here, because front() and back() are undefined on an empty string.
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.front(), '{') << line;
    EXPECT_EQ(line.back(), '}') << line;
  }
  EXPECT_EQ(n, 3);
  EXPECT_NE(r.out.find(R"j("text":"a\"b\\c")j"), std::string::npos) << r.out;
}

}  // namespace
