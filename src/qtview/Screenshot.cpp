/*
 * Grabs a widget as a picture and saves it as PNG, making the folder first because saving does not
 * create it.
 */
#include "qtview/Screenshot.h"

#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QWidget>

#include "qtview/Convert.h"

namespace qtview {

bool saveScreenshot(QWidget& widget, const std::string& path) {
  const QString file = toQString(path);
  QDir().mkpath(QFileInfo(file).absolutePath());
  const QPixmap picture = widget.grab();
  return !picture.isNull() && picture.save(file, "PNG");
}

}  // namespace qtview
