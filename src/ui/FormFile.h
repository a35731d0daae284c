#pragma once
// Form files: a window's controls declared as data, one text file per
// window, the way a form designer saves a form.
//
//   // The flags dialog.
//   object TFormFlags: Form
//     Caption = 'Flags'
//     Width = 260  Height = 220
//     BorderStyle = bsDialog
//     Position = poOwnerFormCenter
//     KeyPreview = True
//     OnKeyDown = FormKeyDown
//     object eFlag1: LabeledEdit
//       Left = 80  Top = 8  Width = 40  Height = 21
//       LabelCaption = 'Flag 1'
//       LabelPosition = Left
//       MaxLength = 3
//       TabOrder = 0
//       OnKeyPress = eFlagKeyPress
//     end
//     object eFlagAbc: ComboBox
//       Items = ('' 'A' 'B' 'C')
//       ItemIndex = 0
//     end
//     object Panel1: Panel
//       Left = 0  Top = 150  Width = 260  Height = 40
//       BevelOuter = bvNone
//       object btOk: Button
//         Caption = 'Ok'
//         ModalResult = mrOk
//       end
//     end
//   end
//
// Grammar (whitespace and line breaks separate tokens; a line may hold
// several properties):
//   file     = { template } object
//   template = "template" Name "(" [Param { "," Param }] ")" { object | use } "end"
//   use      = "use" Name "(" { Param "=" value [","] } ")"
//   object   = "object" Name ":" Kind { property | object | use } "end"
//   property = PropName "=" value
//   value    = number | string | identifier | set | list | collection
//   number   = ["-"|"+"] digits ["." digits]  |  "$" hexdigits
//   string   = piece { ["+"] piece }, piece = 'text' (a quote doubled: '')
//              | #code (a character by its decimal code point); UTF-8 text
//   set      = "[" [identifier { "," identifier }] "]"
//   list     = "(" { value [","] } ")"
//   collection = "<" { "item" { property } "end" } ">"
// Names are letters, digits and "_" (not starting with a digit);
// property names may be dotted (Font.Color). Comments run from "//" to the
// end of the line. Keywords, kinds, property names and identifiers are
// compared without case; control names and handler names exactly.
//
// Templates: a group of objects written once and placed several times. A
// use places the template's objects where it stands, each "{Param}" replaced
// by its value: in a control name or an identifier the value's text
// (gbBloco_{Store} with Store = ARVEL is gbBloco_ARVEL), in a string the
// same ('{Store}'), and a value that is a parameter alone (Top = {Top})
// becomes the given value, of whatever type. Every parameter is given once;
// inside a template every "{Name}" must be one of its parameters, so a
// template's strings hold no other braces. A template may use templates
// declared before it. In error messages the objects made keep the
// template's lines, and a value that stands for a whole value its use's. What templates make in one file is limited (an error beyond).
//
//   template Block(Store, Top)
//     object gb_{Store}: GroupBox
//       Top = {Top}  Caption = '{Store}'
//     end
//   end
//   object F: Form
//     use Block(Store = ARVEL, Top = 4)
//     use Block(Store = BRAVON, Top = 136)
//   end
//
// Kinds: Edit, NumericEdit, LabeledEdit, DatePicker, ComboBox, CheckBox,
// RadioButton, Button, Label, Panel, GroupBox, ScrollBox, SpinEdit,
// DataGrid, PopupMenu; MenuItem inside a PopupMenu only. Objects nest in
// Panel, GroupBox and ScrollBox. The root's kind is Form or the window's
// class name; its name is not checked.
//
// Values:
//   booleans  True, False
//   colours   $00BBGGRR (the designer's number: blue, green, red bytes),
//             (r g b) with 0..255 each, or a name: White, Black, Silver,
//             Red, Blue, Green, Navy, Maroon, Gray, Yellow, ButtonFace,
//             ReadOnlyGrey, DarkGrey (also with a "cl" prefix: clWhite);
//             clWindow is white, clBtnFace the button face colour
//   alignment Left, Right, Center (taLeftJustify, taRightJustify, taCenter)
//   numbers   a dot as decimal separator (Value = 0.01)
//
// Properties of the form: Caption, Left, Top, Width, Height (ClientWidth,
// ClientHeight as the last two), Color, KeyPreview, BorderStyle (bsNone
// borderless, bsDialog/bsSingle/bsToolWindow a dialog frame, bsSizeable),
// Borderless, WindowState (wsMaximized, wsNormal), Maximized, Position
// (poScreenCenter, poOwnerFormCenter, poMainFormCenter, poDesktopCenter
// centre the window; poDesigned, poDefault do not), Centered,
// Constraints.MinWidth and Constraints.MinHeight (the least size the window
// shrinks to on a smaller screen, Form::fitWithin), and the events
// OnCreate, OnActivate, OnDeactivate, OnShow, OnClose (handlers bound with
// Form::bindFormHandler), OnKeyDown (bindFormKeyDown), OnKeyPress
// (bindFormKeyPress). OnCreate runs once the whole file is loaded.
//
// Properties of every control: Left, Top, Width, Height, Caption, Text,
// Hint, Tag, Visible, Enabled, ReadOnly, TabStop, TabOrder, Color,
// FontColor or Font.Color, Bold, Font.Style ([fsBold], []), Alignment,
// AlignTop (True) or Align (alTop, alNone), Anchors (a set of akLeft, akTop,
// akRight, akBottom with one edge of each direction at least; by default
// [akLeft, akTop]), PopupMenu (the name of a popup
// menu declared anywhere in the file), and the events OnEnter, OnExit,
// OnClick, OnChange, OnDblClick (Form::bindHandler), OnKeyPress
// (bindKeyPress), OnKeyDown (bindKeyDown), OnMouseDown, OnMouseUp
// (bindMouse). By kind:
//   Edit, LabeledEdit, NumericEdit, SpinEdit: MaxLength, CharCase
//     (ecUpperCase, ecNormal)
//   LabeledEdit: LabelCaption or EditLabel.Caption, LabelPosition (Above,
//     Left; lpAbove, lpLeft)
//   NumericEdit: EditType or Type (Money, Float, Numeric), Decimals or
//     Precision, Value (a number)
//   SpinEdit: Value, MinValue, MaxValue
//   DatePicker: Date ('dd/mm/yyyy' or Today)
//   ComboBox: Items or Items.Strings (a list of strings), ItemIndex
//   CheckBox, RadioButton: Checked
//   Button: ModalResult (mrNone, mrOk, mrCancel, mrAbort, mrRetry,
//     mrIgnore, mrYes, mrNo, without the "mr" too, or a number)
//   Panel, GroupBox, ScrollBox: BevelOuter (bvNone, bvRaised, bvLowered)
//   DataGrid: Columns, a collection of items with FieldName (or Field),
//     Title (or Title.Caption), Width, ReadOnly, Visible, Alignment;
//     FixedFirstColumn (True: the first column stays while the others
//     scroll sideways)
//   MenuItem: Caption, Enabled, Visible, OnClick (the sender is the menu)
// Properties are applied in the file's order, except that Items, EditType
// and Decimals come first and events last, so no handler runs while the
// file is loaded (Checked, ItemIndex and Text are set without events).
#include <stdexcept>
#include <string>
#include <string_view>

namespace ui {

class Form;

// A form file that cannot be loaded: the message names the line.
class FormFileError : public std::runtime_error {
 public:
  FormFileError(std::string source, int line, const std::string& message);
  const std::string& source() const { return source_; }
  int line() const { return line_; }

 private:
  std::string source_;
  int line_;
};

// Creates the controls the text declares on `form` and binds their events
// to the handlers bound on the form beforehand (by name). `source` names
// the text in error messages ("TFormFlags.form:12: ..."). Throws
// FormFileError for any text that does not follow the grammar, an unknown
// kind, property or value, a duplicate control name or an unbound handler;
// the form then keeps the controls made before the error and should be
// discarded. Never reads outside the text, whatever it holds; nesting
// deeper than 64 levels is an error.
void loadForm(Form& form, std::string_view text, const std::string& source = "form");

// The text of a form file built into the program (cmake/EmbedForms.cmake),
// by the file's name without folder and extension ("TFormPrincipal").
// Throws std::out_of_range for a name that was not built in.
std::string_view embeddedForm(const std::string& name);
// Whether such a form was built in.
bool hasEmbeddedForm(const std::string& name);
// Used by the generated sources; the text must outlive the program.
void registerEmbeddedForm(const std::string& name, std::string_view text);

}  // namespace ui
