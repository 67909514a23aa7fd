#pragma once

class QCoreApplication;

namespace vantor::ui {

// Loads Qt's own French texts (context menus, standard dialogs) into the application, whatever
// the user's locale, so that the toolkit speaks the window's language. False when the catalogue
// is not installed; the toolkit's texts then stay in English.
bool installQtFrench(QCoreApplication& app);

// Drops the one warning that Qt prints at each start outside a desktop session, about
// XDG_RUNTIME_DIR not being set; every other message goes where it went. Call it before the
// application object exists, which is when Qt prints it.
void silenceRuntimeDirWarning();

}  // namespace vantor::ui
