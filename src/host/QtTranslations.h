#pragma once
// The host speaks Brazilian Portuguese in Qt's own texts too (the file
// dialog, the standard buttons): the Qt translations the system installs
// (Debian's qt6-translations-l10n), loaded once for the whole application.
// The plug-ins see them loaded and do not load their own.

class QApplication;

namespace host {

// Installs the translation on the application (which owns it). Returns
// false when the translation files are not there; Qt then speaks English.
bool loadQtTranslations(QApplication& app);

}  // namespace host
