#pragma once
// Conversions between the window model's values and Qt's.
#include <QColor>
#include <QLocale>
#include <QString>
#include <string>

#include "ui/Color.h"

namespace qtview {

inline QString toQString(const std::string& utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline std::string toUtf8(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

inline QColor toQColor(ui::Color c) { return QColor(c.r, c.g, c.b); }

// The language of every text a clerk reads, whatever the desktop's: the
// calendar's month and day names (its week from Sunday, as in Brazil), the
// file dialog's numbers with the decimal comma.
inline QLocale clerkLocale() { return QLocale(QLocale::Portuguese, QLocale::Brazil); }

}  // namespace qtview

namespace qtview {

// Caret and selection positions: the model counts characters (code
// points), Qt counts UTF-16 units.
inline int toQtPosition(const QString& text, int modelPosition) {
  int units = 0;
  for (int chars = 0; chars < modelPosition && units < text.size(); ++chars)
    units += (text[units].isHighSurrogate() && units + 1 < text.size()) ? 2 : 1;
  return units;
}

inline int toModelPosition(const QString& text, int qtPosition) {
  int chars = 0;
  for (int units = 0; units < qtPosition && units < text.size(); ++chars)
    units += (text[units].isHighSurrogate() && units + 1 < text.size()) ? 2 : 1;
  return chars;
}

}  // namespace qtview
