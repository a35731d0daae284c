// Draws a line chart of the window model: the title and a legend of the
// series' names on the top line, a vertical scale from 0 to a tenth above
// the highest value (amounts as "1.234,56"), the labels under the points,
// and each series as a line through its points in a colour of its own (a
// single point is a dot; a few points carry their amounts). The tooltip of
// a point tells its label and every series' value there. It decides nothing
// about the figures.
#include "qtview/LineChartView.h"

#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <vector>

#include "qtview/ControlView.h"
#include "qtview/Convert.h"
#include "ui/LineChart.h"

namespace qtview {

namespace {

// "1.234,56", as the window writes its amounts.
QString amount(double v) {
  const long long cents = std::llround(std::fabs(v) * 100);
  QString whole = QString::number(cents / 100);
  for (qsizetype i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, u'.');
  const QString text = whole + u',' + QStringLiteral("%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
  return v < 0 && cents != 0 ? QStringLiteral("-") + text : text;
}

const QColor kSeriesColors[] = {QColor(200, 60, 40), QColor(46, 110, 180), QColor(60, 150, 60),
                                QColor(150, 90, 170)};

// Up to this many points, each point's amount is written beside it.
constexpr int kLabelledPoints = 8;

QColor seriesColor(std::size_t i) { return kSeriesColors[i % std::size(kSeriesColors)]; }

class LineChartWidget : public QWidget {
 public:
  explicit LineChartWidget(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }

  void setChart(QString title, std::vector<std::string> labels, std::vector<ui::LineChart::Series> series) {
    title_ = std::move(title);
    labels_ = std::move(labels);
    series_ = std::move(series);
    update();
  }

 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::ToolTip) {
      auto* help = static_cast<QHelpEvent*>(e);
      const int i = pointAt(help->pos());
      if (i < 0) {
        QToolTip::hideText();
      } else {
        QString text = toQString(labels_[static_cast<std::size_t>(i)]);
        for (const auto& s : series_)
          text += u'\n' + toQString(s.name) + QStringLiteral(": ") + amount(s.values[static_cast<std::size_t>(i)]);
        QToolTip::showText(help->globalPos(), text, this);
      }
      return true;
    }
    return QWidget::event(e);
  }

  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    p.setPen(QColor(160, 160, 160));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    const Layout l = layout();
    const QFontMetrics fm(font());

    p.setPen(QColor(0, 0, 128));
    p.drawText(QRect(6, 2, width() - 12, l.line), Qt::AlignLeft | Qt::AlignVCenter, title_);
    // The legend, right-aligned on the title's line.
    int x = width() - 6;
    for (std::size_t i = series_.size(); i-- > 0;) {
      const QString name = toQString(series_[i].name);
      x -= fm.horizontalAdvance(name);
      p.setPen(QColor(40, 40, 40));
      p.drawText(QRect(x, 2, fm.horizontalAdvance(name), l.line), Qt::AlignVCenter, name);
      x -= 18;
      p.setPen(QPen(seriesColor(i), 2));
      p.drawLine(x, 2 + l.line / 2, x + 14, 2 + l.line / 2);
      x -= 12;
    }
    if (labels_.empty()) {
      p.setPen(QColor(110, 110, 110));
      p.drawText(l.plot, Qt::AlignCenter, QStringLiteral("Nenhum cálculo com valores"));
      return;
    }

    // The scale and its three lines: lowest, middle, highest.
    p.setPen(QColor(90, 90, 90));
    for (int k = 0; k <= 2; ++k) {
      const double v = l.low + (l.high - l.low) * k / 2;
      const int y = yOf(l, v);
      p.setPen(QColor(225, 225, 225));
      p.drawLine(l.plot.left(), y, l.plot.right(), y);
      p.setPen(QColor(90, 90, 90));
      p.drawText(QRect(2, y - l.line / 2, l.plot.left() - 6, l.line), Qt::AlignRight | Qt::AlignVCenter, amount(v));
    }
    // The labels under the points, as many as fit without overlapping.
    const int labelWidth = fm.horizontalAdvance(QStringLiteral("00/00/0000")) + 8;
    const int n = static_cast<int>(labels_.size());
    const int every = std::max(1, labelWidth * n / std::max(1, l.plot.width()) + 1);
    p.setPen(QColor(70, 70, 70));
    for (int i = 0; i < n; i += every)
      p.drawText(QRect(xOf(l, i) - labelWidth / 2, l.plot.bottom() + 3, labelWidth, l.line), Qt::AlignHCenter,
                 toQString(labels_[static_cast<std::size_t>(i)]));

    for (std::size_t s = 0; s < series_.size(); ++s) {
      const auto& values = series_[s].values;
      QPainterPath path;
      for (int i = 0; i < n; ++i) {
        const QPointF pt(xOf(l, i), yOf(l, values[static_cast<std::size_t>(i)]));
        if (i == 0)
          path.moveTo(pt);
        else
          path.lineTo(pt);
      }
      p.setPen(QPen(seriesColor(s), 2));
      p.setBrush(Qt::NoBrush);
      p.drawPath(path);
      p.setBrush(seriesColor(s));
      for (int i = 0; i < n; ++i)
        p.drawEllipse(QPointF(xOf(l, i), yOf(l, values[static_cast<std::size_t>(i)])), 3, 3);
      // With few points each one's amount is written over it.
      if (n <= kLabelledPoints)
        for (int i = 0; i < n; ++i) {
          const QString text = amount(values[static_cast<std::size_t>(i)]);
          const int w = fm.horizontalAdvance(text) + 4;
          const int y = yOf(l, values[static_cast<std::size_t>(i)]);
          p.setPen(seriesColor(s).darker(130));
          p.drawText(QRect(xOf(l, i) + 5, y - l.line - 2, w, l.line), Qt::AlignLeft | Qt::AlignBottom, text);
        }
    }
  }

 private:
  struct Layout {
    int line = 0;
    QRect plot;  // the area the points lie in
    double low = 0, high = 1;
  };

  Layout layout() const {
    Layout l;
    const QFontMetrics fm(font());
    l.line = fm.height();
    const int scaleWidth = fm.horizontalAdvance(amount(highestValue())) + 12;
    l.plot = QRect(scaleWidth, l.line + 12, std::max(1, width() - scaleWidth - 16),
                   std::max(1, height() - 2 * l.line - 22));
    // From 0 (or the lowest value below it) to a tenth above the highest,
    // so that a change shows in proportion to the amounts.
    l.low = 0;
    l.high = 0;
    for (const auto& s : series_)
      for (double v : s.values) {
        l.low = std::min(l.low, v);
        l.high = std::max(l.high, v);
      }
    l.high = l.high > 0 ? l.high * 1.1 : l.high;
    if (l.high - l.low < 0.01) l.high = l.low + 1;
    return l;
  }

  double highestValue() const {
    double h = 0;
    for (const auto& s : series_)
      for (double v : s.values) h = std::max(h, std::fabs(v));
    return h;
  }

  int xOf(const Layout& l, int i) const {
    const int n = static_cast<int>(labels_.size());
    if (n <= 1) return l.plot.center().x();
    return l.plot.left() + static_cast<int>(std::lround(static_cast<double>(l.plot.width()) * i / (n - 1)));
  }

  int yOf(const Layout& l, double v) const {
    return l.plot.bottom() - static_cast<int>(std::lround((v - l.low) / (l.high - l.low) * l.plot.height()));
  }

  int pointAt(QPoint pos) const {
    if (labels_.empty()) return -1;
    const Layout l = layout();
    int best = -1, bestDistance = 0;
    for (int i = 0; i < static_cast<int>(labels_.size()); ++i) {
      const int d = std::abs(pos.x() - xOf(l, i));
      if (best < 0 || d < bestDistance) {
        best = i;
        bestDistance = d;
      }
    }
    return bestDistance <= 12 ? best : -1;
  }

  QString title_;
  std::vector<std::string> labels_;
  std::vector<ui::LineChart::Series> series_;
};

class LineChartView : public ControlView {
 public:
  using ControlView::ControlView;

 protected:
  QWidget* createWidget(QWidget* parent) override { return new LineChartWidget(parent); }
  bool paintsBackground() const override { return false; }

  void renderState() override {
    const auto& chart = static_cast<const ui::LineChart&>(control_);
    static_cast<LineChartWidget*>(widget())->setChart(toQString(chart.caption()), chart.labels(), chart.series());
  }
};

}  // namespace

std::unique_ptr<ControlView> makeLineChartView(FormView& form, ui::Control& control) {
  return std::make_unique<LineChartView>(form, control);
}

}  // namespace qtview
