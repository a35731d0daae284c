/*
 * Draws a small bar chart of quantities per month from the labels inside a panel. On each render
 * the view walks the panel's children, turns the labels that have a hint into name and quantity
 * pairs, and hands the whole series to the widget, which keeps it and schedules a repaint.
 * Painting works from that stored copy alone, so it does not touch the model. The bars share one
 * scale, set by the largest quantity.
 */
#include "qtview/SalesChart.h"

#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "qtview/ControlView.h"
#include "qtview/Convert.h"
#include "ui/Controls.h"

namespace qtview {

namespace {

constexpr std::string_view kPrefix = "grVendas";

struct Month {
  QString name;
  double quantity = 0;
};

// "1.234" (a pt-BR whole number) as a number; anything else reads 0.
double quantityOf(const std::string& text) {
  QString digits = toQString(text);
  digits.remove(QLatin1Char('.'));
  bool ok = false;
  const double v = digits.toDouble(&ok);
  return ok ? v : 0;
}

class ChartWidget : public QWidget {
 public:
  explicit ChartWidget(QWidget* parent) : QWidget(parent) {}

  void setSeries(QString title, std::vector<Month> months) {
    title_ = std::move(title);
    months_ = std::move(months);
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    p.fillRect(rect(), Qt::white);
    p.setPen(QColor(160, 160, 160));
    p.drawRect(frame);

    QFont small = font();
    // A font sized in pixels reports -1 points, so the lower limit of 6 also gives it a usable
    // size.
    small.setPointSizeF(std::max(6.0, small.pointSizeF() - 2));
    p.setFont(small);
    const QFontMetrics fm(small);
    const int line = fm.height();
    double largest = 0;
    for (const Month& m : months_) largest = std::max(largest, m.quantity);

    p.setPen(QColor(0, 0, 128));
    p.drawText(QRect(4, 1, width() - 8, line), Qt::AlignLeft | Qt::AlignVCenter, title_);
    p.setPen(QColor(90, 90, 90));
    p.drawText(QRect(4, 1, width() - 8, line), Qt::AlignRight | Qt::AlignVCenter,
               QString::number(largest, 'f', 0));

    // Leaves one text line above for the title and one below for the initials. With a height of 60
    // and a line of 12 the bars get 60 - 24 - 5 = 31 pixels, rows 14 to 44, and the initials start
    // at row 46.
    const QRect bars(4, line + 2, width() - 8, height() - 2 * line - 5);
    if (months_.empty() || bars.height() <= 0) return;
    // Kept fractional so that rounding does not add up: 12 months over 100 pixels give 8.33, and
    // the last bar starts at 4 + 91 + 1 = 96, where whole slots of 8 would put it at 93.
    const double slot = static_cast<double>(bars.width()) / static_cast<double>(months_.size());
    p.setPen(QColor(200, 200, 200));
    p.drawLine(bars.left(), bars.bottom(), bars.right(), bars.bottom());
    for (size_t i = 0; i < months_.size(); ++i) {
      const int left = bars.left() + static_cast<int>(slot * static_cast<double>(i)) + 1;
      const int w = std::max(1, static_cast<int>(slot) - 2);
      if (largest > 0 && months_[i].quantity > 0) {
        // A quantity above zero gets at least one pixel, so a very small month still differs from
        // an empty one. With 31 pixels and a largest of 200, a month of 50 gets 7.
        const int h = std::max(1, static_cast<int>(bars.height() * months_[i].quantity / largest));
        p.fillRect(QRect(left, bars.bottom() - h + 1, w, h), QColor(46, 110, 180));
      }
      p.setPen(QColor(90, 90, 90));
      p.drawText(QRect(left - 2, bars.bottom() + 2, w + 4, line), Qt::AlignHCenter | Qt::AlignTop,
                 months_[i].name.left(1));
    }
  }

 private:
  QString title_;
  std::vector<Month> months_;
};

class SalesChartView : public ControlView {
 public:
  using ControlView::ControlView;
  bool drawsChildren() const override { return true; }

 protected:
  QWidget* createWidget(QWidget* parent) override { return new ChartWidget(parent); }

  void renderState() override {
    std::vector<Month> months;
    QStringList tip;
    for (const ui::Control* c : control_.children()) {
      if (c->kind() != ui::ControlKind::Label || c->hint().empty()) continue;
      months.push_back({toQString(c->hint()), quantityOf(c->caption())});
      tip << toQString(c->hint()) + QStringLiteral(": ") + toQString(c->caption());
    }
    static_cast<ChartWidget*>(widget())->setSeries(toQString(control_.caption()), std::move(months));
    widget()->setToolTip(tip.join(QLatin1Char('\n')));
  }
};

}  // namespace

bool isSalesChart(const ui::Control& control) {
  return control.kind() == ui::ControlKind::Panel && std::string_view(control.name()).substr(0, kPrefix.size()) == kPrefix;
}

std::unique_ptr<ControlView> makeSalesChartView(FormView& form, ui::Control& control) {
  return std::make_unique<SalesChartView>(form, control);
}

}  // namespace qtview
