/*
 * Loads Qt's own texts in Brazilian Portuguese into the running application and takes them out
 * again; the pointer that installing returns goes back to the removal.
 */
#include "qtview/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace qtview {

QTranslator* installQtTranslations() {
  if (!qApp) return nullptr;
  // A text of the file dialog tells whether Qt already speaks Portuguese.
  if (QCoreApplication::translate("QFileDialog", "Look in:") != QLatin1String("Look in:")) return nullptr;
  auto* translator = new QTranslator;
  if (!translator->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(translator)) {
    // Nothing refers to the translator after a failed load or install, so it is freed here.
    delete translator;
    return nullptr;
  }
  return translator;
}

void removeQtTranslations(QTranslator* translator) {
  if (!translator) return;
  if (qApp) QCoreApplication::removeTranslator(translator);
  delete translator;
}

}  // namespace qtview
