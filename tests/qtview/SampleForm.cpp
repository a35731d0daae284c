/*
 * Builds the form entirely in its constructor: the initializer list creates and places each
 * control while binding the reference members, and the body then sets tab order, captions,
 * starting values and handlers. Handlers append to the shared log, so a test can drive the form
 * and read back which of them ran and in what order. Two of them also change other controls:
 * leaving eValor recomputes eTotal, and a click on btGravar rewrites lblStatus.
 */
#include "SampleForm.h"

namespace qtview_test {

namespace {

// Hands back the control it was given, with its concrete type, so that a reference member can be
// bound in the initializer list to a control already placed.
template <class T>
T& place(T& control, int left, int top, int width, int height) {
  control.setGeometry({left, top, width, height});
  return control;
}

}  // namespace

SampleForm::SampleForm()
    : ui::Form("FormAmostra"),
      eNome(place(add<ui::Edit>("eNome"), 100, 12, 180, 22)),
      eValor(place(add<ui::NumericEdit>("eValor"), 100, 40, 100, 22)),
      eTotal(place(add<ui::NumericEdit>("eTotal"), 100, 68, 100, 22)),
      eData(place(add<ui::DatePicker>("eData"), 100, 96, 110, 22)),
      eLojas(place(add<ui::ComboBox>("eLojas"), 100, 124, 140, 22)),
      chAtivo(place(add<ui::CheckBox>("chAtivo"), 100, 152, 120, 20)),
      rbUm(place(add<ui::RadioButton>("rbUm"), 230, 152, 60, 20)),
      rbDois(place(add<ui::RadioButton>("rbDois"), 290, 152, 60, 20)),
      btGravar(place(add<ui::Button>("btGravar"), 100, 184, 100, 26)),
      btFechar(place(add<ui::Button>("btFechar"), 210, 184, 100, 26)),
      lblStatus(place(add<ui::Label>("lblStatus"), 12, 220, 380, 17)),
      pnRodape(place(add<ui::Container>("pnRodape", ui::ControlKind::Panel), 0, 244, 420, 28)),
      lblRodape(place(add<ui::Label>("lblRodape"), 8, 6, 300, 17)) {
  setCaption("Formulário de amostra");
  setGeometry({40, 40, 420, 272});
  setKeyPreview(true);
  // Until here the label belongs to the form like the rest; its bounds of 8, 6, 300, 17 fit inside
  // the panel's 420 x 28.
  lblRodape.setParent(&pnRodape);

  int order = 0;
  // The list's order is the tab order, eNome 0 to btFechar 9. eTotal holds 2 although its tab stop
  // is switched off below.
  for (ui::Control* c : std::vector<ui::Control*>{&eNome, &eValor, &eTotal, &eData, &eLojas, &chAtivo, &rbUm,
                                                  &rbDois, &btGravar, &btFechar})
    c->setTabOrder(order++);

  for (auto [name, caption] : std::vector<std::pair<const char*, const char*>>{
           {"txNome", "Nome"}, {"txValor", "Valor"}, {"txTotal", "Total"}, {"txData", "Data"}, {"txLoja", "Loja"}}) {
    auto& l = add<ui::Label>(name);
    l.setCaption(caption);
  }
  // These labels have no members, so they are looked up by name. Each sits 3 below the top of its
  // field, as 43 beside eValor's 40.
  place(control("txNome"), 12, 15, 80, 17);
  place(control("txValor"), 12, 43, 80, 17);
  place(control("txTotal"), 12, 71, 80, 17);
  place(control("txData"), 12, 99, 80, 17);
  place(control("txLoja"), 12, 127, 80, 17);

  eValor.setDecimals(2);
  eTotal.setDecimals(2);
  eTotal.setReadOnly(true);
  eTotal.setTabStop(false);
  eTotal.setColor(ui::colors::ReadOnlyGrey);
  eData.setDate(platform::Date{2024, 3, 15});
  eLojas.setItems({"BRAVON", "KELDANOR", "ESTROVAL"});
  eLojas.setItemIndex(0);
  chAtivo.setCaption("Ativo");
  rbUm.setCaption("Um");
  rbDois.setCaption("Dois");
  rbUm.setCheckedSilently(true);
  btGravar.setCaption("Gravar (F5)");
  btFechar.setCaption("Fechar");
  btFechar.setModalResult(ui::modal::Ok);
  lblStatus.setCaption("Pronto");
  pnRodape.setColor(ui::colors::Silver);
  lblRodape.setCaption("Rodapé");

  // The text is captured by value because the handler outlives this call; note("enter") on eNome
  // logs "enter eNome".
  auto note = [this](const std::string& what) { return [this, what](ui::Control& c) { log.push_back(what + " " + c.name()); }; };
  for (ui::Control* c : std::vector<ui::Control*>{&eNome, &eValor, &eData, &eLojas}) {
    c->onEnter = note("enter");
    c->onExit = note("exit");
  }
  // The window's shared key handler: a typed dot is a decimal comma, Enter
  // walks to the next field.
  eValor.onKeyPress = [this](ui::Control& c, char32_t& key) {
    if (key == '.') key = ',';
    if (key == ui::kEnterChar) {
      key = 0;
      selectNext(&c);
    }
  };
  // Replaces the exit handler the loop above gave eValor, so it must stay after that loop. It logs
  // the same text and then doubles the value: 12,50 puts 25,00 in eTotal.
  eValor.onExit = [this](ui::Control& c) {
    log.push_back("exit " + c.name());
    eTotal.setValue(eValor.value() * 2);
  };
  onKeyDown = [this](ui::Form&, ui::Key& key, ui::Shift) {
    if (key == ui::Key::F5) log.push_back("F5");
  };
  eLojas.onChange = note("change");
  chAtivo.onClick = note("click");
  btGravar.onClick = [this](ui::Control& c) {
    log.push_back("click " + c.name());
    lblStatus.setCaption("Gravado");
  };
  lblStatus.onClick = note("click");
}

}  // namespace qtview_test
