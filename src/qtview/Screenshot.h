#pragma once
// Pictures of windows, for people to look at what the front end shows.
#include <string>

class QWidget;

namespace qtview {

// Renders the widget (a whole window, with everything inside it) into a PNG
// file, creating the file's folder when missing. Returns false when the
// picture could not be written.
bool saveScreenshot(QWidget& widget, const std::string& path);

}  // namespace qtview
