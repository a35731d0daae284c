#pragma once
// Qt's own texts (the file dialog's "Examinar", "Nome do arquivo", the
// standard buttons) in Brazilian Portuguese, from the Qt translations the
// system installs (Debian's qt6-translations-l10n).

class QTranslator;

namespace qtview {

// Installs the translation of Qt's own texts unless the application has
// one already (a host that loaded it). Returns the translator installed,
// owned by the caller (who removes it with removeQtTranslations), or
// nullptr when none was needed or the translation files are missing.
QTranslator* installQtTranslations();
void removeQtTranslations(QTranslator* translator);

}  // namespace qtview
