#pragma once
// Typing text as key events, one press and release per character, the way
// a keyboard delivers them (QTest::keyClicks takes ASCII only).
#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace qtview_test {

inline void typeKeys(QWidget* widget, const QString& text) {
  for (QChar ch : text) {
    const int key = ch.unicode() < 0x80 ? static_cast<int>(QChar(ch).toUpper().unicode()) : static_cast<int>(Qt::Key_unknown);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(widget, &release);
  }
}

}  // namespace qtview_test
