#pragma once

#include <QDir>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <string>
#include <string_view>

// Path texts as the navigator keeps them: absolute, cleaned, "/" separated. On POSIX systems a
// name is bytes, not always UTF-8: each byte that is no UTF-8 is kept in the text as the lone
// surrogate U+DC80 + byte, so that the text gives the same bytes back for the file system
// (toRaw), while what is shown has U+FFFD in its place (shown).
namespace vantor::ui::paths {

// A path's bytes as a text, and back.
QString fromRaw(std::string_view bytes);
std::string toRaw(const QString& text);
// A text as it may be shown: each kept byte as U+FFFD.
QString shown(const QString& text);

// The process's current directory.
QString currentDirectory();
// platform::listDirectory with the names as texts: on a reading thread only, since it may block.
// The text `take` sees lasts until its next call.
void readEntries(const QString& dir,
                 const std::function<void(QStringView name, bool directory)>& take);

#ifdef Q_OS_WIN
inline constexpr Qt::CaseSensitivity kCase = Qt::CaseInsensitive;
#else
inline constexpr Qt::CaseSensitivity kCase = Qt::CaseSensitive;
#endif

// `text` (native or "/" separators) taken relative to the directory `base`.
inline QString resolve(const QString& base, const QString& text) {
    return QDir::cleanPath(QDir(base).absoluteFilePath(QDir::fromNativeSeparators(text)));
}

inline bool same(const QString& a, const QString& b) {
    return a.compare(b, kCase) == 0;
}

// True when `path` is `top` or lies below it.
inline bool isWithin(const QString& path, const QString& top) {
    if (same(path, top))
        return true;
    const QString prefix = top.endsWith(u'/') ? top : top + u'/';
    return path.startsWith(prefix, kCase);
}

}  // namespace vantor::ui::paths
