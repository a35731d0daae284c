/*
 * Loads Qt's own Brazilian Portuguese texts into a translator that lives as the application's
 * child, or deletes it at once when loading or installing fails.
 */
#include "host/QtTranslations.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace host {

bool loadQtTranslations(QApplication& app) {
  auto* translator = new QTranslator(&app);
  if (translator->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
      QApplication::installTranslator(translator))
    return true;
  delete translator;
  return false;
}

}  // namespace host
