// Draws a bar chart of the window model: a bar per entry scaled to the
// largest, its label under it (a label "dez/25" in two lines, the month
// over the year), its value over it where the value fits the bar's width,
// the unit in the top corner; the tooltip of a bar tells its label, value
// and unit. It decides nothing about the figures.
#include "qtview/BarChartView.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <vector>

#include "qtview/ControlView.h"
#include "qtview/Convert.h"
#include "ui/BarChart.h"

namespace qtview {

namespace {

// "1.234", as the footer writes its quantities.
QString wholeNumber(double v) {
  QString digits = QString::number(std::llround(v));
  const bool negative = digits.startsWith(u'-');
  if (negative) digits.remove(0, 1);
  for (qsizetype i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, u'.');
  return negative ? QStringLiteral("-") + digits : digits;
}

class ChartWidget : public QWidget {
 public:
  explicit ChartWidget(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }

  void setChart(QString title, QString unit, std::vector<ui::BarChart::Bar> bars) {
    title_ = std::move(title);
    unit_ = std::move(unit);
    bars_ = std::move(bars);
    update();
  }

 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::ToolTip) {
      auto* help = static_cast<QHelpEvent*>(e);
      const int i = barAt(help->pos());
      if (i < 0) {
        QToolTip::hideText();
      } else {
        const auto& b = bars_[static_cast<size_t>(i)];
        QToolTip::showText(help->globalPos(),
                           toQString(b.label) + QStringLiteral(": ") + wholeNumber(b.value) + QLatin1Char(' ') + unit_,
                           this);
      }
      return true;
    }
    return QWidget::event(e);
  }

  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(QColor(160, 160, 160));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    const Layout l = layout();
    p.setFont(l.font);
    const QFontMetrics fm(l.font);

    p.setPen(QColor(0, 0, 128));
    p.drawText(QRect(4, 1, width() - 8, l.line), Qt::AlignLeft | Qt::AlignVCenter, title_);
    p.setPen(QColor(90, 90, 90));
    p.drawText(QRect(4, 1, width() - 8, l.line), Qt::AlignRight | Qt::AlignVCenter, unit_);
    if (bars_.empty() || l.bars.height() <= l.line) return;

    double largest = 0;
    for (const auto& b : bars_) largest = std::max(largest, b.value);
    p.setPen(QColor(200, 200, 200));
    p.drawLine(l.bars.left(), l.bars.bottom(), l.bars.right(), l.bars.bottom());
    // The value over each bar takes a line of the bars' height.
    const int tallest = l.bars.height() - l.line;
    for (size_t i = 0; i < bars_.size(); ++i) {
      const QRect slot = slotRect(l, static_cast<int>(i));
      const auto& b = bars_[i];
      int top = l.bars.bottom();
      if (largest > 0 && b.value > 0) {
        const int h = std::max(1, static_cast<int>(std::lround(tallest * b.value / largest)));
        top = l.bars.bottom() - h + 1;
        p.fillRect(QRect(slot.left() + 1, top, std::max(1, slot.width() - 2), h), QColor(46, 110, 180));
      }
      const QString value = wholeNumber(b.value);
      p.setPen(QColor(40, 40, 40));
      if (fm.horizontalAdvance(value) <= slot.width())
        p.drawText(QRect(slot.left(), top - l.line, slot.width(), l.line), Qt::AlignHCenter | Qt::AlignBottom, value);
      const QString label = toQString(b.label);
      const qsizetype slash = label.indexOf(u'/');
      p.setPen(QColor(70, 70, 70));
      p.drawText(QRect(slot.left() - 2, l.bars.bottom() + 1, slot.width() + 4, l.line), Qt::AlignHCenter | Qt::AlignTop,
                 slash < 0 ? label : label.left(slash));
      if (slash >= 0)
        p.drawText(QRect(slot.left() - 2, l.bars.bottom() + 1 + l.line, slot.width() + 4, l.line),
                   Qt::AlignHCenter | Qt::AlignTop, label.mid(slash + 1));
    }
  }

 private:
  struct Layout {
    QFont font;
    int line = 0;
    QRect bars;  // the bars' area, down to the base line
  };

  // The widget's font, smaller only where three letters would not fit a
  // bar's width; labels with a year take a second line.
  Layout layout() const {
    Layout l;
    l.font = font();
    const int n = std::max<int>(1, static_cast<int>(bars_.size()));
    const int slot = (width() - 8) / n;
    while (l.font.pointSizeF() > 7 && QFontMetrics(l.font).horizontalAdvance(QStringLiteral("mmm")) > slot + 2)
      l.font.setPointSizeF(l.font.pointSizeF() - 0.5);
    l.line = QFontMetrics(l.font).height();
    bool withYear = false;
    for (const auto& b : bars_) withYear = withYear || b.label.find('/') != std::string::npos;
    const int labels = (withYear ? 2 : 1) * l.line;
    l.bars = QRect(4, l.line + 2, width() - 8, height() - l.line - 2 - labels - 3);
    return l;
  }

  QRect slotRect(const Layout& l, int i) const {
    const double slot = static_cast<double>(l.bars.width()) / static_cast<double>(bars_.size());
    const int left = l.bars.left() + static_cast<int>(slot * i);
    const int right = l.bars.left() + static_cast<int>(slot * (i + 1));
    return QRect(left, l.bars.top(), right - left, l.bars.height());
  }

  int barAt(QPoint pos) const {
    if (bars_.empty()) return -1;
    const Layout l = layout();
    for (int i = 0; i < static_cast<int>(bars_.size()); ++i) {
      const QRect slot = slotRect(l, i);
      if (pos.x() >= slot.left() && pos.x() <= slot.right() && pos.y() >= l.bars.top() && pos.y() < height())
        return i;
    }
    return -1;
  }

  QString title_, unit_;
  std::vector<ui::BarChart::Bar> bars_;
};

class BarChartView : public ControlView {
 public:
  using ControlView::ControlView;

 protected:
  QWidget* createWidget(QWidget* parent) override { return new ChartWidget(parent); }
  bool paintsBackground() const override { return false; }

  void renderState() override {
    const auto& chart = static_cast<const ui::BarChart&>(control_);
    static_cast<ChartWidget*>(widget())->setChart(toQString(chart.caption()), toQString(chart.unit()), chart.bars());
  }
};

}  // namespace

std::unique_ptr<ControlView> makeBarChartView(FormView& form, ui::Control& control) {
  return std::make_unique<BarChartView>(form, control);
}

}  // namespace qtview
