// Views of buttons, labels and the containers.
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

#include "qtview/ControlViews.h"
#include "qtview/Convert.h"
#include "qtview/FormView.h"

namespace qtview {

namespace {

Qt::Alignment horizontal(ui::Align a) {
  switch (a) {
    case ui::Align::Left: return Qt::AlignLeft;
    case ui::Align::Right: return Qt::AlignRight;
    case ui::Align::Center: return Qt::AlignHCenter;
  }
  return Qt::AlignLeft;
}

}  // namespace

QWidget* ButtonView::createWidget(QWidget* parent) {
  auto* b = new QPushButton(parent);
  // Enter is the model's key; no button of the window is a default button.
  b->setAutoDefault(false);
  b->setDefault(false);
  // The button is also the connection's context object, so the connection ends with the widget and
  // the captured view is not called through it afterwards.
  QObject::connect(b, &QPushButton::clicked, b, [this] {
    // A click signalled while the form is being rendered is dropped, so drawing the model cannot
    // trigger the model's own click.
    if (form_.rendering()) return;
    form_.act([this] { static_cast<ui::Button&>(control_).click(); });
  });
  return b;
}

void ButtonView::renderState() {
  static_cast<QPushButton*>(widget())->setText(toQString(control_.caption()));
}

QWidget* LabelView::createWidget(QWidget* parent) {
  auto* l = new QLabel(parent);
  // Plain text keeps a caption that contains markup characters from being interpreted as HTML.
  l->setTextFormat(Qt::PlainText);
  return l;
}

// Labels are drawn on their container unless the form gives them a colour.
bool LabelView::paintsBackground() const { return control_.color() != ui::colors::White; }

void LabelView::renderState() {
  auto* l = static_cast<QLabel*>(widget());
  const auto& label = static_cast<const ui::Label&>(control_);
  // Stays negative when the caption has no mnemonic; otherwise it is the index in the shown text
  // of the character to underline.
  int underlined = -1;
  const QString shown = toQString(label.shownCaption(&underlined));
  if (underlined < 0) {
    l->setTextFormat(Qt::PlainText);
    l->setText(shown);
  } else {
    // The mnemonic's letter underlined, as the system draws it.
    l->setTextFormat(Qt::RichText);
    // The index counts whole code points, while QString counts UTF-16 units, so a character
    // outside the basic plane before the mnemonic would shift the underline.
    const QList<uint> chars = shown.toUcs4();
    // Each piece is escaped on its own, so the only live tags are the ones added below: "A&B" with
    // index 2 becomes "A&amp;<u>B</u>", with an empty last piece.
    auto part = [&](qsizetype from, qsizetype n) {
      return QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.data()) + from, n).toHtmlEscaped();
    };
    l->setText(part(0, underlined) + QStringLiteral("<u>") + part(underlined, 1) + QStringLiteral("</u>") +
               part(underlined + 1, chars.size() - underlined - 1));
  }
  l->setAlignment(horizontal(control_.alignment()) | Qt::AlignTop);
}

QWidget* PanelView::createWidget(QWidget* parent) {
  // A QLabel is also a QFrame, so one widget draws both the bevel and the caption.
  auto* p = new QLabel(parent);
  p->setTextFormat(Qt::PlainText);
  return p;
}

void PanelView::renderState() {
  auto* p = static_cast<QLabel*>(widget());
  switch (static_cast<const ui::Container&>(control_).bevel()) {
    case ui::Container::Bevel::None: p->setFrameStyle(QFrame::NoFrame); break;
    case ui::Container::Bevel::Raised: p->setFrameStyle(QFrame::Panel | QFrame::Raised); break;
    case ui::Container::Bevel::Lowered: p->setFrameStyle(QFrame::Panel | QFrame::Sunken); break;
  }
  p->setLineWidth(1);
  p->setText(toQString(control_.caption()));
  p->setAlignment(horizontal(control_.alignment()) | Qt::AlignVCenter);
}

QWidget* GroupBoxView::createWidget(QWidget* parent) { return new QGroupBox(parent); }

void GroupBoxView::renderState() {
  static_cast<QGroupBox*>(widget())->setTitle(toQString(control_.caption()));
}

QWidget* ScrollBoxView::createWidget(QWidget* parent) {
  auto* area = new QScrollArea(parent);
  area->setFrameShape(QFrame::StyledPanel);
  // The scroll area must not resize the inner widget itself, or it would override the size
  // computed in fitContents.
  area->setWidgetResizable(false);
  inner_ = new QWidget;
  inner_->setAutoFillBackground(false);
  // The scroll area takes ownership of the inner widget here.
  area->setWidget(inner_);
  return area;
}

QWidget* ScrollBoxView::childArea() const { return inner_; }

// Sizes the inner widget from the model's geometry, taking the furthest right and bottom edges of
// the children, hidden ones included.
void ScrollBoxView::fitContents() {
  if (!inner_) return;
  int width = 0, height = 0;
  for (const ui::Control* c : control_.children()) {
    const ui::Geometry& g = c->geometry();
    width = std::max(width, g.left + g.width);
    height = std::max(height, g.top + g.height);
  }
  auto* area = static_cast<QScrollArea*>(widget());
  const QSize viewport = area->viewport()->size();
  // Never smaller than the viewport, so the background fills it: children reaching 300 by 500 in a
  // 400 by 200 viewport give 400 by 500.
  inner_->resize(std::max(width, viewport.width()), std::max(height, viewport.height()));
}

void ScrollBoxView::renderState() {
  if (inner_) {
    QPalette p = inner_->palette();
    p.setColor(QPalette::Window, toQColor(control_.color()));
    inner_->setPalette(p);
    inner_->setAutoFillBackground(true);
  }
  fitContents();
}

}  // namespace qtview
