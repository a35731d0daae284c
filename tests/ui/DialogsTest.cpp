// Scripted dialogs: answers from the queue, boxes acknowledged by
// themselves, and dialogs nobody expected.
#include <gtest/gtest.h>

#include "ui/ScriptedDialogs.h"
#include "support/CaseName.h"

namespace {

using ui::MsgButton;

// Builds the Yes/No question used below, with No as the default button. Its caption and icon are
// the same ones the first test finds on a box opened through confirm().
ui::MessageBoxRequest yesNo(const std::string& text) {
  return {text, "Confirmação", ui::MsgIcon::Confirmation, {MsgButton::Yes, MsgButton::No}, MsgButton::No};
}

TEST(ScriptedDialogs, AnswersFromTheQueueAndRecordsEveryBox) {
  ui::ScriptedDialogs d;
  d.queue(MsgButton::Yes);
  d.queue(MsgButton::No);
  // Replies are taken in the order they were queued: Yes goes to confirm(), which returns it as
  // true, and No is left for the message box.
  EXPECT_TRUE(d.confirm("Confirma limpar lista ativa?"));
  EXPECT_EQ(d.messageBox(yesNo("Deseja calcular todos os 3 itens?")), MsgButton::No);
  // ASSERT rather than EXPECT, because the lines below index the list and would read past its end
  // if a box had not been recorded.
  ASSERT_EQ(d.shown().size(), 2u);
  const ui::ShownDialog& first = d.shown()[0];
  EXPECT_EQ(first.kind, ui::DialogKind::MessageBox);
  EXPECT_EQ(first.caption, "Confirmação");
  EXPECT_EQ(first.text, "Confirma limpar lista ativa?");
  EXPECT_EQ(first.icon, ui::MsgIcon::Confirmation);
  EXPECT_EQ(first.buttons, (ui::MsgButtons{MsgButton::Yes, MsgButton::No}));
  EXPECT_EQ(first.answer, "yes");
  EXPECT_EQ(d.shown()[1].defaultButton, MsgButton::No);
  EXPECT_TRUE(d.failures().empty());
  EXPECT_TRUE(d.pending().empty());
}

TEST(ScriptedDialogs, ABoxWithOnlyOkIsAcknowledgedByItself) {
  ui::ScriptedDialogs d;
  d.information("Lista Salva");
  // The error box below has no Yes button, so it must acknowledge itself and leave this reply at
  // the front of the queue for confirm().
  d.queue(MsgButton::Yes);
  d.error("Código não encontrado");  // the reply waits for a box that needs it
  EXPECT_EQ(d.pending().size(), 1u);
  EXPECT_TRUE(d.confirm("Confirma?"));
  d.queue(MsgButton::Ok);
  d.warning("Atenção");  // a queued ok is taken
  EXPECT_TRUE(d.pending().empty());
  // The boxes that acknowledged themselves are recorded as well: information, error, confirm and
  // warning make four.
  EXPECT_EQ(d.shown().size(), 4u);
  EXPECT_EQ(d.shown()[1].icon, ui::MsgIcon::Error);
  EXPECT_TRUE(d.failures().empty());
}

TEST(ScriptedDialogs, ABoxNobodyExpectedFailsTheTest) {
  ui::ScriptedDialogs d;
  try {
    // Nothing is queued and the box offers a real choice, so the call must throw. The FAIL below
    // is reached only if it returns an answer.
    d.confirm("Deseja remover estes produtos da tabela 90.000 na empresa BRAVON?");
    FAIL() << "no exception";
  } catch (const ui::UnexpectedDialog& e) {
    EXPECT_NE(std::string(e.what()).find("Deseja remover"), std::string::npos);
    EXPECT_EQ(e.dialog().caption, "Confirmação");
  }
  // The dialog is noted in failures() as well as thrown, so it still shows after the exception has
  // been caught.
  EXPECT_EQ(d.failures().size(), 1u);
}

TEST(ScriptedDialogs, AReplyOfTheWrongKindIsAFailureAndIsDropped) {
  ui::ScriptedDialogs d;
  // A text cannot answer a button box. The reply is taken off the queue even though it does not
  // fit; otherwise it would also meet the next dialog.
  d.queue(ui::Reply::ofText("lista1"));
  EXPECT_THROW(d.confirm("Confirma?"), ui::UnexpectedDialog);
  EXPECT_TRUE(d.pending().empty());
  d.queue(MsgButton::Retry);  // not one of the box's buttons
  EXPECT_THROW(d.confirm("Confirma?"), ui::UnexpectedDialog);
}

TEST(ScriptedDialogs, LenientModeRecordsTheFailureAndAnswersAsClosed) {
  ui::ScriptedDialogs d;
  d.setLenient(true);
  EXPECT_EQ(d.messageBox(yesNo("Confirma?")), MsgButton::No);
  // This box names no default button, so the Cancel it returns comes from its button list and not
  // from a default.
  EXPECT_EQ(d.messageBox({"Erro", "", ui::MsgIcon::Error, {MsgButton::Ok, MsgButton::Cancel}, std::nullopt}),
            MsgButton::Cancel);
  EXPECT_EQ(d.inputQuery("Salvar Arquivo", "Digite o nome do arquivo a ser salvo", ""), std::nullopt);
  EXPECT_EQ(d.openFile({}), std::nullopt);
  // Two boxes, one prompt and one file dialog went unanswered, and each left its own failure.
  EXPECT_EQ(d.failures().size(), 4u);
  EXPECT_TRUE(d.failures()[0].failed);
}

TEST(ScriptedDialogs, CancelClosesABoxWithTheBoxsOwnCloseAnswer) {
  ui::ScriptedDialogs d;
  // Cancel is not among the Yes/No buttons, yet it is accepted where Retry is refused: it means
  // closing the box, which here gives No.
  d.queue(MsgButton::Cancel);
  EXPECT_EQ(d.messageBox(yesNo("Confirma?")), MsgButton::No);
  EXPECT_TRUE(d.failures().empty());
}

TEST(ScriptedDialogs, PromptsTakeATextOkOrCancel) {
  ui::ScriptedDialogs d;
  d.queue(ui::Reply::ofText("lista1"));
  d.queue(MsgButton::Ok);
  d.queue(MsgButton::Cancel);
  EXPECT_EQ(d.inputQuery("Salvar Arquivo", "Digite o nome do arquivo a ser salvo", ""), "lista1");
  // Ok accepts the prompt as it stands, so the initial text comes back. Cancel on the next call
  // gives nullopt instead, which keeps it distinct from an empty text.
  EXPECT_EQ(d.inputQuery("Salvar Arquivo", "Nome", "padrao"), "padrao");
  EXPECT_EQ(d.inputQuery("Salvar Arquivo", "Nome", "padrao"), std::nullopt);
  EXPECT_EQ(d.shown()[0].kind, ui::DialogKind::InputQuery);
  EXPECT_EQ(d.shown()[0].text, "Digite o nome do arquivo a ser salvo");
  EXPECT_EQ(d.shown()[2].answer, "cancel");
  // The three replies are used up, so a fourth prompt fails just as an unexpected box does.
  EXPECT_THROW(d.inputQuery("Salvar Arquivo", "Nome", ""), ui::UnexpectedDialog);
}

TEST(ScriptedDialogs, FileDialogsTakeAPathOrCancel) {
  ui::ScriptedDialogs d;
  d.queue(ui::Reply::ofText("/tmp/precos.xlsx"));
  d.queue(MsgButton::Cancel);
  ui::FileDialogRequest request{"Abrir", "*.xlsx||*.xls", "C:\\LISTACALCULO", ".xlsx", ""};
  EXPECT_EQ(d.openFile(request), "/tmp/precos.xlsx");
  EXPECT_EQ(d.saveFile(request), std::nullopt);
  EXPECT_EQ(d.shown()[0].kind, ui::DialogKind::OpenFile);
  // A file dialog has no message of its own, so its filter is recorded as the text.
  EXPECT_EQ(d.shown()[0].text, "*.xlsx||*.xls");
  EXPECT_EQ(d.shown()[1].kind, ui::DialogKind::SaveFile);
  EXPECT_THROW(d.openFile(request), ui::UnexpectedDialog);
}

TEST(ScriptedDialogs, OnShownSeesEachDialogWithItsAnswer) {
  ui::ScriptedDialogs d;
  d.setLenient(true);
  std::vector<std::string> seen;
  // The hook runs once the answer is settled, since it can read both the answer and the failed
  // mark. In lenient mode that includes dialogs without a reply.
  d.onShown = [&](const ui::ShownDialog& s) { seen.push_back(s.text + " -> " + s.answer + (s.failed ? " (failed)" : "")); };
  d.information("Lista Salva");
  d.confirm("Confirma?");
  EXPECT_EQ(seen, (std::vector<std::string>{"Lista Salva -> ok", "Confirma? -> no (failed)"}));
}

TEST(ScriptedDialogs, BeepsWaitCursorAndRepaintsAreCounted) {
  ui::ScriptedDialogs d;
  d.beep();
  d.setWaitCursor(true);
  d.processMessages();
  d.processMessages();
  EXPECT_EQ(d.beeps(), 1);
  EXPECT_TRUE(d.waitCursor());
  EXPECT_EQ(d.messagesProcessed(), 2);
}

struct ReplyCase {
  const char* word;
  ui::Reply::Kind kind;
  // For the text cases this is only a filler; the test compares the button just when the parsed
  // kind is Button.
  MsgButton button;
};

class ReplyWords : public testing::TestWithParam<ReplyCase> {};

TEST_P(ReplyWords, AScriptWordIsAButtonOrAText) {
  // Button words match in any mix of case, as No and OK show. Other words are kept unchanged as
  // the text.
  const ui::Reply r = ui::Reply::parse(GetParam().word);
  EXPECT_EQ(r.kind, GetParam().kind);
  if (r.kind == ui::Reply::Kind::Button)
    EXPECT_EQ(r.button, GetParam().button);
  else
    EXPECT_EQ(r.text, GetParam().word);
}

// The words become test names through caseName, because GoogleTest does not accept characters such
// as the slashes in /tmp/a.xlsx there.
INSTANTIATE_TEST_SUITE_P(Cases, ReplyWords,
                         testing::Values(ReplyCase{"yes", ui::Reply::Kind::Button, MsgButton::Yes},
                                         ReplyCase{"No", ui::Reply::Kind::Button, MsgButton::No},
                                         ReplyCase{"OK", ui::Reply::Kind::Button, MsgButton::Ok},
                                         ReplyCase{"cancel", ui::Reply::Kind::Button, MsgButton::Cancel},
                                         ReplyCase{"retry", ui::Reply::Kind::Button, MsgButton::Retry},
                                         ReplyCase{"lista1", ui::Reply::Kind::Text, MsgButton::Ok},
                                         ReplyCase{"/tmp/a.xlsx", ui::Reply::Kind::Text, MsgButton::Ok}),
                         [](const auto& info) { return testsupport::caseName(info.param.word); });

}  // namespace
