// Form files: a good file makes every control with its properties and
// events; a bad one is refused with its line, and no input crashes.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "ui/Controls.h"
#include "ui/Form.h"
#include "ui/FormFile.h"
#include "support/CaseName.h"

namespace {

// Binds every handler the test window's file names, each logging its name.
struct TestWindow : ui::Form {
  // Handlers append here in the order they run. Plain control events add the sender's name after
  // their own; key, mouse and form events log the handler name alone.
  std::vector<std::string> log;

  // Binding happens in the constructor so that it precedes loadForm, which looks handler names up
  // while reading and refuses a file that names an unbound one. The lambdas keep this, so the
  // window must stay at the address where it was built.
  TestWindow() : ui::Form("TestDialog") {
    for (const char* name : {"Button1Click", "eNaoCalcularClick", "DBGrid1Enter", "DBGrid1DblClick", "eLojasClick",
                             "miTabelaClick"})
      bindHandler(name, [this, name](ui::Control& s) { log.push_back(std::string(name) + " " + s.name()); });
    // Key, mouse and form events have other signatures than plain ones, and each goes through its
    // own bind call. Setting k to 0 drops the character, so this handler lets the digits through
    // and nothing else: '7' stays, 'a' becomes 0.
    bindKeyPress("eCodigoKeyPress", [this](ui::Control&, char32_t& k) {
      log.push_back("eCodigoKeyPress");
      if (k < U'0' || k > U'9') k = 0;
    });
    bindKeyDown("eFlag1KeyDown", [this](ui::Control&, ui::Key&, ui::Shift) { log.push_back("eFlag1KeyDown"); });
    bindMouse("eFlag1MouseDown", [this](ui::Control&, ui::MouseButton, ui::Shift, int, int) {
      log.push_back("eFlag1MouseDown");
    });
    for (const char* name : {"FormActivate", "FormClose", "FormCreate"})
      bindFormHandler(name, [this, name](ui::Form&) { log.push_back(name); });
    bindFormKeyDown("FormKeyDown", [this](ui::Form&, ui::Key&, ui::Shift) { log.push_back("FormKeyDown"); });
  }
};

TEST(FormFile, TheTestWindowIsBuiltIn) {
  EXPECT_TRUE(ui::hasEmbeddedForm("TestDialog"));
  // The embedded form is the file's raw text, comments included, so it starts with a comment line.
  EXPECT_EQ(ui::embeddedForm("TestDialog").substr(0, 2), "//");
  EXPECT_FALSE(ui::hasEmbeddedForm("TFormNenhum"));
  // An unknown name throws instead of giving an empty text, so callers that are not sure of a name
  // ask hasEmbeddedForm first.
  EXPECT_THROW(ui::embeddedForm("TFormNenhum"), std::out_of_range);
}

TEST(FormFile, AGoodFileMakesEveryControlWithItsProperties) {
  TestWindow w;
  // The last argument is only the name shown in error messages; the text itself comes from the
  // second.
  ui::loadForm(w, ui::embeddedForm("TestDialog"), "TestDialog.form");
  EXPECT_EQ(w.caption(), "Calculo em Lote");
  EXPECT_EQ(w.geometry().width, 800);
  EXPECT_TRUE(w.keyPreview());
  EXPECT_TRUE(w.dialogBorder());
  EXPECT_TRUE(w.centered());
  EXPECT_EQ(w.color(), ui::colors::White);

  auto& top = w.get<ui::Container>("pnTopo");
  EXPECT_EQ(top.bevel(), ui::Container::Bevel::Lowered);
  EXPECT_EQ(top.children().size(), 4u);
  auto& import = w.get<ui::Button>("Button1");
  // Button1 lies inside the panel but is still found by name through the window. Comparing
  // addresses proves that the parent is that very panel and not one that looks the same.
  EXPECT_EQ(import.parent(), &top);
  EXPECT_EQ(import.caption(), "Importar Excel");
  EXPECT_EQ(import.geometry().left, 8);
  EXPECT_EQ(import.geometry().height, 25);
  // The file refers to the menu by name, and loading turns that name into a pointer to the
  // window's own menu.
  EXPECT_EQ(w.get<ui::Button>("btnPromo").popupMenu(), &w.get<ui::PopupMenu>("pmTabelas"));

  auto& notCalculate = w.check("eNaoCalcular");
  EXPECT_EQ(notCalculate.caption(), "Não calcular");
  EXPECT_EQ(notCalculate.fontColor(), ui::colors::Red);  // $000000FF: red in the low byte
  EXPECT_TRUE(notCalculate.bold());
  EXPECT_FALSE(notCalculate.enabled());
  EXPECT_TRUE(notCalculate.checked());
  EXPECT_EQ(w.get<ui::SpinEdit>("eValor").value(), -10);

  auto& grid = w.get<ui::DataGrid>("DBGrid1");
  // ASSERT stops the test here if a column is absent, since the lines below index all three.
  ASSERT_EQ(grid.columns().size(), 3u);
  EXPECT_EQ(grid.columns()[0].title, "Código");
  EXPECT_TRUE(grid.columns()[0].readOnly);
  EXPECT_EQ(grid.columns()[1].width, 45);
  EXPECT_EQ(grid.columns()[1].alignment, ui::Align::Center);
  EXPECT_FALSE(grid.columns()[2].visible);

  auto& box = w.get<ui::Container>("panInserir");
  EXPECT_FALSE(box.visible());
  EXPECT_EQ(box.color(), (ui::Color{0, 120, 215}));
  auto& code = w.edit("eCodigo");
  EXPECT_EQ(code.text(), "0");
  EXPECT_EQ(code.alignment(), ui::Align::Right);
  EXPECT_EQ(code.maxLength(), 7);
  EXPECT_FALSE(code.showing());
  // The three trailing spaces belong to the caption and must survive loading.
  EXPECT_EQ(w.label("lblDica").caption(), "Digite o código e tecle ENTER   ");
  EXPECT_EQ(w.label("lblDica").hint(), "it's a hint!");

  auto& stores = w.get<ui::ComboBox>("eLojas");
  EXPECT_EQ(stores.items(), (std::vector<std::string>{"BRAVON", "KELDANOR", "DUNAVERA"}));
  // The text of the box follows its chosen item: index 1 of the three stores.
  EXPECT_EQ(stores.text(), "KELDANOR");

  auto& price = w.num("ePreco");
  EXPECT_EQ(price.type(), ui::NumericEdit::Type::Money);
  EXPECT_EQ(price.decimals(), 3);
  // The text is the formatted value: a dot groups the thousands, a comma starts the decimals, and
  // there are as many of them as decimals() says, here three.
  EXPECT_EQ(price.text(), "1.234,568");
  EXPECT_TRUE(price.readOnly());
  EXPECT_FALSE(price.tabStop());
  EXPECT_EQ(price.color(), ui::colors::ReadOnlyGrey);
  EXPECT_EQ(price.tag(), 7);

  auto& flag = w.get<ui::LabeledEdit>("eFlag1");
  EXPECT_EQ(flag.labelCaption(), "Flag 1");
  EXPECT_EQ(flag.labelPosition(), ui::LabeledEdit::LabelPosition::Left);
  EXPECT_TRUE(flag.upperCase());
  // The date is compared as year, month and day, whatever its written form in the file.
  EXPECT_EQ(w.get<ui::DatePicker>("eData").date(), (platform::Date{2025, 12, 22}));
  EXPECT_EQ(w.get<ui::Button>("btOk").modalResult(), ui::modal::Ok);
  EXPECT_TRUE(w.control("Panel1").alignTop());
  EXPECT_FALSE(w.get<ui::RadioButton>("cBravon").checked());
  EXPECT_TRUE(w.get<ui::RadioButton>("cKeldanor").checked());

  auto& menu = w.get<ui::PopupMenu>("pmTabelas");
  ASSERT_EQ(menu.items().size(), 2u);
  EXPECT_EQ(menu.items()[1].caption, "90.000");
  EXPECT_FALSE(menu.items()[1].enabled);

  std::vector<std::string> order;
  // The walk starts from nullptr, which gives the first tab stop, and then asks for the stop after
  // each control. It ends on the count of four names and not on the end of the order.
  for (ui::Control* c = w.nextTabStop(nullptr); order.size() < 4; c = w.nextTabStop(c)) order.push_back(c->name());
  // Equal tab orders keep the file's order: eFlag1 (tab 0) comes before DBGrid1 (tab 1).
  EXPECT_EQ(order, (std::vector<std::string>{"btnPromo", "Button1", "eValor", "eFlag1"}));
}

TEST(FormFile, EventsAreBoundAndNoneRunsWhileLoadingButOnCreateAtTheEnd) {
  TestWindow w;
  ui::loadForm(w, ui::embeddedForm("TestDialog"), "TestDialog.form");
  // Loading sets texts, checks and list items, yet none of that runs a handler. FormCreate alone
  // is logged, once everything is in place.
  EXPECT_EQ(w.log, std::vector<std::string>{"FormCreate"});
  // Cleared so that the list compared at the end holds just what the steps below cause.
  w.log.clear();
  w.get<ui::Button>("Button1").click();
  // The file left KELDANOR chosen, so this is a real change of item, and a selection made by code
  // also runs OnClick.
  w.get<ui::ComboBox>("eLojas").select(0);
  w.get<ui::PopupMenu>("pmTabelas").pick("TODAS");
  // Picking a disabled item does nothing, so the expected log has a single miTabelaClick entry.
  w.get<ui::PopupMenu>("pmTabelas").pick("90.000");  // disabled
  w.control("DBGrid1").setFocus();
  // Calls the stored handler directly instead of imitating a mouse, which tests that the file's
  // event name was bound to the right slot.
  w.control("DBGrid1").onDblClick(w.control("DBGrid1"));
  w.control("eFlag1").onMouseDown(w.control("eFlag1"), ui::MouseButton::Left, {}, 1, 1);
  w.edit("eCodigo").setFocus();
  // The field held 0 from the file. The 1 takes its place instead of being added to it, and the a
  // is set to 0 by the key handler, which leaves the text 1. Both keys still log a form key-down
  // and a key-press entry.
  w.typeText("1a");
  w.activate();
  w.close();
  EXPECT_EQ(w.edit("eCodigo").text(), "1");
  // For a menu pick the sender is the popup menu and not the item, hence pmTabelas after the
  // handler name.
  EXPECT_EQ(w.log, (std::vector<std::string>{"Button1Click Button1", "eLojasClick eLojas", "miTabelaClick pmTabelas",
                                             "DBGrid1Enter DBGrid1", "DBGrid1DblClick DBGrid1", "eFlag1MouseDown",
                                             "FormKeyDown", "eCodigoKeyPress", "FormKeyDown", "eCodigoKeyPress",
                                             "FormActivate", "FormClose"}));
}

struct BadCase {
  const char* text;
  int line;
  const char* message;  // a part of the message
  // Test names must be unique within a suite, so cases that share a message, such as the two with
  // "no parameter {B}", need a name of their own.
  const char* name = nullptr;  // the case's name where its message does not tell it apart
};

class BadFile : public testing::TestWithParam<BadCase> {};

TEST_P(BadFile, IsRefusedWithItsLine) {
  const BadCase& c = GetParam();
  // A fresh form for each case, so that controls from one text cannot clash with names in another.
  ui::Form form("F");
  // Bound as a plain control event only. OnKeyPress = bound must therefore be refused although the
  // name exists, because a handler is looked up among those of its event's kind.
  form.bindHandler("bound", [](ui::Control&) {});
  try {
    ui::loadForm(form, c.text, "bad.form");
    FAIL() << "accepted: " << c.text;
  } catch (const ui::FormFileError& e) {
    EXPECT_EQ(e.line(), c.line) << e.what();
    EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    EXPECT_EQ(std::string(e.what()).rfind("bad.form:" + std::to_string(c.line) + ": ", 0), 0u) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadFile,
    testing::Values(
        BadCase{"", 1, "expected 'object'"}, BadCase{"object F: Form\n", 2, "'end' of object F missing"},
        BadCase{"object F: Form\n  object a: Gadget\n  end\nend\n", 2, "unknown kind 'Gadget'"},
        BadCase{"object F: Form\n  object a: Edit\n    Colour = clRed\n  end\nend\n", 3, "unknown property Colour"},
        BadCase{"object F: Form\n  object a: Edit\n    Left = 'x'\n  end\nend\n", 3, "Left needs a whole number"},
        BadCase{"object F: Form\n  object a: Edit\n    Visible = Yes\n  end\nend\n", 3, "True or False"},
        BadCase{"object F: Form\n  object a: Edit\n    OnExit = missing\n  end\nend\n", 3,
                "handler 'missing' of OnExit is not bound"},
        BadCase{"object F: Form\n  object a: Edit\n    OnKeyPress = bound\n  end\nend\n", 3,
                "handler 'bound' of OnKeyPress is not bound"},
        BadCase{"object F: Form\n  object a: Edit\n  end\n  object a: Label\n  end\nend\n", 4, "already has a control named a"},
        BadCase{"object F: Form\n  object a: Edit\n    Text = 'open\n  end\nend\n", 3, "unterminated string"},
        BadCase{"object F: Form\n  object a: Edit\n    object b: Edit\n    end\n  end\nend\n", 3, "cannot hold controls"},
        BadCase{"object F: Form\n  object c: ComboBox\n    Items = ('A')\n    ItemIndex = 1\n  end\nend\n", 4,
                "ItemIndex 1"},
        BadCase{"object F: Form\n  Color = clPurpleish\nend\n", 2, "unknown colour"},
        BadCase{"object F: Form\n  Color = (1 2)\nend\n", 2, "three numbers"},
        BadCase{"object F: Form\n  Color = (1 2 300)\nend\n", 2, "out of range"},
        BadCase{"object F: Form\n  Left = 12abc\nend\n", 2, "malformed number"},
        BadCase{"object F: Form\n  Left = 99999999999999999999\nend\n", 2, "Left"},
        BadCase{"object F: Form\nend\nend\n", 3, "text after the final 'end'"},
        BadCase{"object F: Form\n  Caption = 'a' +\nend\n", 3, "expected a string after '+'"},
        BadCase{"object F: Form\n  Caption = 'bad \xff byte'\nend\n", 2, "not UTF-8"},
        BadCase{"object F: Form\n  object m: MenuItem\n  end\nend\n", 2, "outside a popup menu"},
        BadCase{"object F: Form\n  object m: PopupMenu\n    object e: Edit\n    end\n  end\nend\n", 3,
                "only menu items"},
        BadCase{"object F: Form\n  object e: Edit\n    PopupMenu = nada\n  end\nend\n", 3, "no popup menu named 'nada'"},
        BadCase{"object F: Form\n  object e: Edit\n    Left = 1\n    Left = 2\n  end\nend\n", 4, "given twice"},
        BadCase{"object F: Form\n  object g: DataGrid\n    Columns = <\n      item\n        Width = 4\n      end>\n  end\nend\n",
                4, "needs a FieldName"},
        BadCase{"object F: Form\n  object e: NumericEdit\n    EditType = Currency\n  end\nend\n", 3, "unknown edit type"},
        BadCase{"object F: Form\n  object e: DatePicker\n    Date = '31/02/2025'\n  end\nend\n", 3, "Date"},
        BadCase{"object F: Form\n  OnPaint = bound\nend\n", 2, "unknown event OnPaint"},
        BadCase{"object F: Form\n  object e: Edit\n    Anchors = [akTop, akNorth]\n  end\nend\n", 3,
                "unknown anchor 'akNorth'"},
        BadCase{"object F: Form\n  object e: Edit\n    Anchors = [akTop]\n  end\nend\n", 3,
                "needs akLeft or akRight"},
        BadCase{"object F: Form\n  object e: Edit\n    Anchors = [akLeft]\n  end\nend\n", 3,
                "needs akTop or akBottom"},
        BadCase{"object F: Form\n  Caption = @\nend\n", 2, "unexpected character '@'"},
        BadCase{"object F: Form\n  Font.Style = [fsItalic]\nend\n", 2, "unknown property Font.Style of the form"},
        BadCase{"object F Form\nend\n", 1, "expected ':'"},
        // Templates.
        BadCase{"object F: Form\n  use T(A = 1)\nend\n", 2, "no template named T"},
        BadCase{"template T(A)\n  object x{A}: Label end\nend\nobject F: Form\n  use T()\nend\n", 5,
                "parameter A of template T is missing"},
        BadCase{"template T(A)\n  object x{A}: Label end\nend\nobject F: Form\n  use T(A = 1, B = 2)\nend\n", 5,
                "template T has no parameter B"},
        BadCase{"template T(A)\n  object x{A}: Label end\nend\nobject F: Form\n  use T(A = 1, A = 2)\nend\n", 5,
                "parameter A is given twice"},
        BadCase{"template T(A)\n  object x{B}: Label end\nend\nobject F: Form\nend\n", 2, "no parameter {B}",
                "NoParameterBInAName"},
        BadCase{"template T(A)\n  object x: Label Caption = 'a {B}' end\nend\nobject F: Form\nend\n", 2,
                "no parameter {B}", "NoParameterBInACaption"},
        BadCase{"object F: Form\n  object x{A}: Label\n  end\nend\n", 2, "parameter {A} outside a template",
                "ParameterAOutsideATemplateInAName"},
        BadCase{"object F: Form\n  Left = {A}\nend\n", 2, "parameter {A} outside a template",
                "ParameterAOutsideATemplateInAValue"},
        BadCase{"template T(A)\n  object x: Label {A} = 1 end\nend\nobject F: Form\nend\n", 2,
                "a property name cannot hold a parameter"},
        BadCase{"template T(A)\n  object x{A}: Label end\nend\nobject F: Form\n  use T(A = 'a b')\nend\n", 5,
                "'xa b' is not a name"},
        BadCase{"template T(A)\n  object x{A}: Label end\nend\nobject F: Form\n  use T(A = (1 2))\nend\n", 5,
                "stands in a text here, not a list"},
        BadCase{"template T(A)\n  object x{A}: Label\n  end\nend\nobject F: Form\n  use T(A = 1)\n  use T(A = 1)\nend\n",
                2, "already has a control named x1"},
        BadCase{"template T(A)\n  object x{A}: Label\n    Left = {A}\n  end\nend\nobject F: Form\n  use T(A = 'w')\nend\n",
                7, "Left needs a whole number", "LeftNeedsAWholeNumberFromATemplate"},
        BadCase{"template T()\nend\ntemplate T()\nend\nobject F: Form\nend\n", 3, "template T is declared twice"},
        BadCase{"template T(A, A)\nend\nobject F: Form\nend\n", 1, "parameter A of template T is declared twice"},
        BadCase{"template T(A)\n  object x{A: Label end\nend\nobject F: Form\nend\n", 2,
                "'{' must be followed by a parameter name and '}'"},
        BadCase{"template T(A)\n  object x: Label end\n", 3, "'end' of template T missing"}),
                         [](const auto& info) { return info.param.name ? std::string(info.param.name) : testsupport::caseName(info.param.message); });

// A window fitted to a smaller screen: what is anchored to the right or
// the bottom follows, a control anchored to both sides stretches, what is
// inside a stretched panel follows the panel; never below the minimum,
// never above the design size.
TEST(FormFile, AFittedWindowMovesAndStretchesItsAnchoredControls) {
  ui::Form form("F");
  ui::loadForm(form, R"(object F: Form
  Width = 1000  Height = 700
  Constraints.MinWidth = 600  Constraints.MinHeight = 400
  object grid: DataGrid
    Left = 8  Top = 50  Width = 984  Height = 590
    Anchors = [akLeft, akTop, akRight, akBottom]
    FixedFirstColumn = True
  end
  object close: Button
    Left = 896  Top = 650  Width = 96  Height = 25
    Anchors = [akRight, akBottom]
  end
  object still: Label
    Left = 8  Top = 654  Width = 100  Height = 17
  end
  object foot: Panel
    Left = 0  Top = 660  Width = 1000  Height = 40
    Anchors = [akLeft, akRight, akBottom]
    object last: Button
      Left = 900  Top = 8  Width = 90  Height = 25
      Anchors = [akRight, akTop]
    end
  end
end
)",
               "fit.form");
  // Checked before any fitting, as it depends on the file alone.
  EXPECT_TRUE(form.get<ui::DataGrid>("grid").firstColumnFixed());
  // Looks the control up and copies its geometry on each call, so every check sees the state after
  // the latest fitWithin.
  const auto at = [&](const char* name) { return form.control(name).geometry(); };
  // From 1000 by 700 the window loses 200 in width and 100 in height; the figures below all follow
  // from these two differences.
  form.fitWithin(800, 600);
  EXPECT_EQ(form.geometry().width, 800);
  EXPECT_EQ(form.geometry().height, 600);
  // Anchored on all four sides, the grid keeps its margins and shrinks with the window: 984 - 200
  // = 784 wide and 590 - 100 = 490 high.
  EXPECT_EQ(at("grid").width, 784);
  EXPECT_EQ(at("grid").height, 490);
  // Anchored right and bottom without the opposite sides, the button moves and keeps its size: 896
  // - 200 = 696 and 650 - 100 = 550.
  EXPECT_EQ(at("close").left, 696);
  EXPECT_EQ(at("close").top, 550);
  EXPECT_EQ(at("still").left, 8);
  // Without an Anchors line a control stays at its left and top, even where, as here, the window
  // now ends above it at 600.
  EXPECT_EQ(at("still").top, 654);
  // The panel stretches sideways, 1000 - 200 = 800, but has no akTop, so it moves up, 660 - 100 =
  // 560, instead of changing its height.
  EXPECT_EQ(at("foot").width, 800);
  EXPECT_EQ(at("foot").top, 560);
  // The button's position counts from its panel. It follows because the panel became 200 narrower:
  // 900 - 200 = 700.
  EXPECT_EQ(at("last").left, 700);
  // The screen is smaller than the minimum, so the window stops at 600 by 400 and the grid loses
  // 400 of its design width: 984 - 400 = 584.
  form.fitWithin(300, 200);
  EXPECT_EQ(form.geometry().width, 600);
  EXPECT_EQ(form.geometry().height, 400);
  EXPECT_EQ(at("grid").width, 584);
  // Growing back gives the exact design numbers after two shrinks, so repeated fitting must not
  // let rounding or clamping build up in the controls.
  form.fitWithin(2000, 2000);
  EXPECT_EQ(form.geometry().width, 1000);
  EXPECT_EQ(form.geometry().height, 700);
  EXPECT_EQ(at("grid").width, 984);
  EXPECT_EQ(at("close").left, 896);
  EXPECT_EQ(at("last").left, 900);
}

// A window without a minimum size keeps its design size on any screen (it
// scrolls instead).
TEST(FormFile, AWindowWithoutAMinimumSizeIsNotFitted) {
  ui::Form form("F");
  ui::loadForm(form, "object F: Form\n  Width = 1000  Height = 700\nend\n", "plain.form");
  form.fitWithin(800, 600);
  EXPECT_EQ(form.geometry().width, 1000);
  EXPECT_EQ(form.geometry().height, 700);
}

// Two stores' blocks from one template, a template placing another, and a
// parameter standing for a whole value of any type.
TEST(FormFile, ATemplatePlacesItsObjectsWithTheParametersReplaced) {
  ui::Form form("F");
  std::vector<std::string> clicked;
  // Bound before loading, since the template's OnClick is resolved while the file is read. The
  // sender's name tells the two stores' buttons apart although they share one handler.
  form.bindHandler("bound", [&clicked](ui::Control& s) { clicked.push_back(s.name()); });
  // Block passes its own parameters on to Cell, and they are replaced before Cell sees them: Store
  // = ARVEL and Top = 4 become Name = v_ARVEL and Row = 4. Object names must contain a parameter
  // here, or the second use would make the same names again.
  ui::loadForm(form,
               "template Cell(Name, Row)\n"
               "  object {Name}: NumericEdit\n"
               "    Top = {Row}  EditType = Float  Decimals = 2\n"
               "  end\n"
               "end\n"
               "template Block(Store, Top, Shade)\n"
               "  object gb_{Store}: GroupBox\n"
               "    Top = {Top}  Caption = 'Loja {Store}'  Color = {Shade}\n"
               "    object lb_{Store}: Label Caption = '{Store}: {Top}' end\n"
               "    object bt_{Store}: Button OnClick = bound end\n"
               "    use Cell(Name = v_{Store}, Row = {Top})\n"
               "  end\n"
               "end\n"
               "object F: Form\n"
               "  use Block(Store = ARVEL, Top = 4, Shade = $00DDDDDD)\n"
               "  use Block(Store = BRAVON, Top = 136, Shade = clWhite)\n"
               "end\n");
  EXPECT_EQ(form.control("gb_ARVEL").caption(), "Loja ARVEL");
  EXPECT_EQ(form.control("gb_BRAVON").caption(), "Loja BRAVON");
  EXPECT_EQ(form.control("gb_ARVEL").geometry().top, 4);
  EXPECT_EQ(form.control("gb_BRAVON").geometry().top, 136);
  // Shade stands for a whole value, so one use can give a hexadecimal number and the other a
  // colour name.
  EXPECT_EQ(form.control("gb_ARVEL").color(), (ui::Color{0xDD, 0xDD, 0xDD}));
  EXPECT_EQ(form.control("gb_BRAVON").color(), (ui::Color{0xFF, 0xFF, 0xFF}));
  // The same Top that serves as a number for the position is written out as digits when it stands
  // inside a string.
  EXPECT_EQ(form.control("lb_BRAVON").caption(), "BRAVON: 136");
  EXPECT_EQ(form.control("lb_BRAVON").parent(), &form.control("gb_BRAVON"));
  // The edit has no text in the file and shows zero with its two decimals.
  EXPECT_EQ(form.num("v_ARVEL").text(), "0,00");
  // The 136 has passed through two templates, from Block's Top to Cell's Row.
  EXPECT_EQ(form.num("v_BRAVON").geometry().top, 136);
  form.get<ui::Button>("bt_ARVEL").click();
  EXPECT_EQ(clicked, std::vector<std::string>{"bt_ARVEL"});
}

TEST(FormFile, TemplatesThatWouldMakeTooMuchOrNestTooDeepAreRefused) {
  // Each template places the one before it twice: 2^40 objects.
  std::string doubling = "template T0()\n  object x: Label end\nend\n";
  // The text grows by a few lines per step while the result doubles: T1 would place 2 labels, T2
  // 4, T3 8. Such a file has to be refused without building it in full.
  for (int i = 1; i <= 40; ++i)
    doubling += "template T" + std::to_string(i) + "()\n  use T" + std::to_string(i - 1) + "()\n  use T" +
                std::to_string(i - 1) + "()\nend\n";
  doubling += "object F: Form\n  use T40()\nend\n";
  ui::Form form("F");
  EXPECT_THROW(ui::loadForm(form, doubling), ui::FormFileError);

  // Each template wraps the one before it in 10 panels: 70 levels.
  std::string deep = "template D0()\n  object x: Label end\nend\n";
  // Seven steps of ten panels give the 70 levels. No single template nests more than ten panels in
  // its own text, so the depth has to be counted through the uses.
  for (int i = 1; i <= 7; ++i) {
    const std::string n = std::to_string(i);
    deep += "template D" + n + "()\n";
    // The step and the index make each panel name unique, so a name clash cannot be what refuses
    // the file.
    for (int p = 0; p < 10; ++p) deep += "object p" + n + "_" + std::to_string(p) + ": Panel\n";
    deep += "use D" + std::to_string(i - 1) + "()\n";
    for (int p = 0; p < 10; ++p) deep += "end\n";
    deep += "end\n";
  }
  deep += "object F: Form\n  use D7()\nend\n";
  ui::Form form2("F");
  try {
    ui::loadForm(form2, deep);
    FAIL() << "accepted nesting of 70 levels";
  } catch (const ui::FormFileError& e) {
    // The message is checked as well as the exception, since any other mistake in the generated
    // text would also throw FormFileError.
    EXPECT_NE(std::string(e.what()).find("nesting deeper than"), std::string::npos) << e.what();
  }
}

TEST(FormFile, NestingDeeperThanTheLimitIsRefused) {
  std::string text = "object F: Form\n";
  // The same limit without templates: 100 panels written one inside the other, each with its own
  // name and its own end.
  for (int i = 0; i < 100; ++i) text += "object p" + std::to_string(i) + ": Panel\n";
  for (int i = 0; i < 100; ++i) text += "end\n";
  text += "end\n";
  ui::Form form("F");
  EXPECT_THROW(ui::loadForm(form, text), ui::FormFileError);
  // Brackets nest too. A list inside a list 100 times over must be refused even though no object
  // is nested.
  std::string lists = "object F: Form\n  Caption = " + std::string(100, '(') + std::string(100, ')') + "\nend\n";
  ui::Form form2("F");
  EXPECT_THROW(ui::loadForm(form2, lists), ui::FormFileError);
}

TEST(FormFile, SeveralPropertiesMayShareALineAndCommentsAreSkipped) {
  ui::Form form("F");
  // Line breaks do not separate properties; each new name starts the next one. The last end has no
  // newline after it and must still be accepted.
  ui::loadForm(form,
               "object F: Form // the window\n"
               "  object e: NumericEdit Left = 1 Top = 2 Width = 3 Height = 4 EditType = Float Decimals = 4 end\n"
               "end");
  const ui::Geometry g = form.control("e").geometry();
  // One sum covers all four numbers: 1 + 2 + 3 + 4 = 10.
  EXPECT_EQ(g.left + g.top + g.width + g.height, 10);
  EXPECT_EQ(form.num("e").text(), "0,0000");
}

// Whatever the text, loading either succeeds or throws FormFileError.
void loadAnything(const std::string& text) {
  // A TestWindow has the handlers bound that the good file names, so an undamaged part of a text
  // loads on instead of stopping at its first event. Each text gets a new window.
  TestWindow w;
  // FormFileError is the one exception caught. Any other leaves this function and fails the
  // calling test.
  try {
    ui::loadForm(w, text, "fuzz.form");
  } catch (const ui::FormFileError&) {
  }
}

TEST(FormFile, EveryCutOfAGoodFileLoadsOrIsRefused) {
  const std::string good(ui::embeddedForm("TestDialog"));
  // Steps of 7 bytes keep the number of loads down on the larger file. Length 0 is included, so
  // the empty text is tried too.
  for (std::size_t n = 0; n <= good.size(); n += 7) loadAnything(good.substr(0, n));
}

TEST(FormFile, EveryCutOfATemplateFileLoadsOrIsRefused) {
  const std::string good =
      "template Row(Store, Top)\n"
      "  object gb_{Store}: GroupBox Top = {Top} Caption = '{Store}'\n"
      "    object e_{Store}: Edit Text = '{Top}' OnExit = Button1Click end\n"
      "  end\n"
      "end\n"
      "object F: Form\n"
      "  use Row(Store = A, Top = 1)\n"
      "  use Row(Store = B, Top = 2)\n"
      "end\n";
  // This text is short enough to try each length, from empty to complete.
  for (std::size_t n = 0; n <= good.size(); ++n) loadAnything(good.substr(0, n));
  // Puts each of six characters in place of each byte in turn, mostly ones that open or close
  // parameters and lists. At the last byte substr(at + 1) starts at the end of the text, which is
  // allowed and gives an empty rest.
  for (std::size_t at = 0; at < good.size(); ++at)
    for (const char c : {'{', '}', '(', ')', ' ', 'x'}) loadAnything(good.substr(0, at) + c + good.substr(at + 1));
}

TEST(FormFile, ScrambledFilesLoadOrAreRefused) {
  const std::string good(ui::embeddedForm("TestDialog"));
  // Mostly characters with a meaning in the format. The last three bytes are the two halves of a
  // UTF-8 letter and one byte that UTF-8 never uses; as they are picked one at a time, they
  // produce broken sequences.
  const std::string alphabet = "'#$()[]<>,+=:.-_ \n\t0123456789azAZ\xc3\xa7\xff";
  // A fixed seed makes each run try the same texts, so a failure can be repeated.
  std::mt19937 rng(20251222);
  for (int round = 0; round < 1500; ++round) {
    std::string text = good;
    // Between 1 and 6 edits, so some texts stay nearly good and get far into the loader.
    const int edits = 1 + static_cast<int>(rng() % 6);
    for (int i = 0; i < edits; ++i) {
      // Needs a text that is not empty, as the remainder by zero is undefined; the check at the
      // end of the loop keeps it so.
      const std::size_t at = rng() % text.size();
      switch (rng() % 3) {
        case 0: text[at] = alphabet[rng() % alphabet.size()]; break;
        case 1: text.erase(at, 1 + rng() % 20); break;
        // Repeats a piece of 1 to 30 bytes from elsewhere in the text, which can double names,
        // properties or ends. substr makes its own copy, so inserting into the same string is
        // fine.
        default: text.insert(at, text.substr(rng() % text.size(), 1 + rng() % 30)); break;
      }
      // An erase at the start of a very short text can remove all of it.
      if (text.empty()) text = "x";
    }
    loadAnything(text);
  }
}

}  // namespace
