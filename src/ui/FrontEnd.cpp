/*
 * Keeps one process-wide pointer, null at first, and falls back to the headless front end while it
 * is null.
 */
#include "ui/FrontEnd.h"

#include "ui/HeadlessFrontEnd.h"

namespace ui {

namespace {

FrontEnd* installed = nullptr;

}  // namespace

FrontEnd& frontEnd() { return installed ? *installed : defaultHeadlessFrontEnd(); }

void setFrontEnd(FrontEnd* fe) { installed = fe; }

Dialogs& dialogs() { return frontEnd().dialogs(); }

}  // namespace ui
