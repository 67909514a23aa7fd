// Kept free of the rest of the window, so that the minimal window that the start-up is measured
// against can load the same translation.
#include "ui/desktop_session.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace vantor::ui {

bool installQtFrench(QCoreApplication& app) {
    auto* translator = new QTranslator(&app);
    // A program with Qt linked in (the Windows build) carries the catalogue itself.
    if (!translator->load(QStringLiteral("qtbase_fr"), QStringLiteral(":/qt/translations")) &&
        !translator->load(QStringLiteral("qtbase_fr"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

namespace {

QtMessageHandler previousHandler = nullptr;

void dropRuntimeDirWarning(QtMsgType type, const QMessageLogContext& context,
                           const QString& message) {
    if (type == QtWarningMsg &&
        message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) {
        return;
    }
    previousHandler(type, context, message);
}

}  // namespace

void silenceRuntimeDirWarning() {
    if (previousHandler == nullptr)
        previousHandler = qInstallMessageHandler(dropRuntimeDirWarning);
}

}  // namespace vantor::ui
