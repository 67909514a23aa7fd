#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace vantor::ui {

// True when `text` holds "*" or "?", which makes a path's last part a mask.
bool hasWildcard(QStringView text);

// File-mask matching as the Windows file dialogs do it: "*" any run of characters, "?" exactly
// one, letter case ignored. A pattern ending in ".*" also matches a name without a dot (so "*.*"
// matches every file), and one ending in "." matches only names without a dot.
bool matchesWildcard(QStringView pattern, QStringView name);

// The patterns of a ";"-separated mask, trimmed, empty ones dropped.
QList<QString> splitMask(const QString& mask);

bool matchesAny(const QList<QString>& patterns, QStringView name);

}  // namespace vantor::ui
