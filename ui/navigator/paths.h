#pragma once

#include <QDir>
#include <QString>

// Path texts as the navigator keeps them: absolute, cleaned, "/" separated.
namespace vantor::ui::paths {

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
