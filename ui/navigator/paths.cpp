#include "ui/navigator/paths.h"

#include <QCollator>
#include <QFileInfo>

#include <algorithm>

#ifndef Q_OS_WIN
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/entry_line.h"
#endif

namespace vantor::ui::paths {

namespace {

bool keptByte(QChar c) {
    return c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF;
}

void sortNames(QStringList& names) {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(), [&](const QString& a, const QString& b) {
        const int r = collator.compare(a, b);
        return r != 0 ? r < 0 : a < b;
    });
}

}  // namespace

#ifdef Q_OS_WIN

QString fromRaw(std::string_view bytes) {
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}
std::string toRaw(const QString& text) {
    return text.toStdString();
}
QString shown(const QString& text) {
    return text;
}
bool isDirectory(const QString& path) {
    return QFileInfo(path).isDir();
}
bool isFile(const QString& path) {
    return QFileInfo(path).isFile();
}
QString currentDirectory() {
    return QDir::currentPath();
}
QStringList entries(const QString& dir, bool directories) {
    QStringList names =
        QDir(dir).entryList(directories ? QDir::Dirs | QDir::NoDotAndDotDot : QDir::Files);
    sortNames(names);
    return names;
}

#else

QString fromRaw(std::string_view bytes) {
    QString text;
    text.reserve(qsizetype(bytes.size()));
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t n = utf8Length(bytes, i);
        if (n == 0) {
            text += QChar(char16_t(0xDC00 + static_cast<unsigned char>(bytes[i])));
            ++i;
        } else {
            text += QString::fromUtf8(bytes.data() + i, qsizetype(n));
            i += n;
        }
    }
    return text;
}

std::string toRaw(const QString& text) {
    std::string out;
    QString run;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            run += c;
            run += text[++i];
        } else if (keptByte(c)) {
            out += run.toStdString();
            run.clear();
            out += static_cast<char>(c.unicode() - 0xDC00);
        } else {
            run += c;
        }
    }
    return out + run.toStdString();
}

QString shown(const QString& text) {
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (out[i].isHighSurrogate() && i + 1 < out.size() && out[i + 1].isLowSurrogate())
            ++i;
        else if (keptByte(out[i]))
            out[i] = QChar(0xFFFD);
    }
    return out;
}

bool isDirectory(const QString& path) {
    struct stat st;
    return !path.isEmpty() && stat(toRaw(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isFile(const QString& path) {
    struct stat st;
    return !path.isEmpty() && stat(toRaw(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

QString currentDirectory() {
    std::string buf(4096, '\0');
    while (getcwd(buf.data(), buf.size()) == nullptr) {
        if (errno != ERANGE)
            return QDir::currentPath();
        buf.resize(buf.size() * 2);
    }
    return fromRaw(buf.c_str());
}

QStringList entries(const QString& dir, bool directories) {
    QStringList names;
    std::string base = toRaw(dir);
    DIR* d = opendir(base.c_str());
    if (d == nullptr)
        return names;
    if (base.empty() || base.back() != '/')
        base += '/';
    while (const dirent* e = readdir(d)) {
        const std::string_view name = e->d_name;
        if (name == "." || name == "..")
            continue;
        if (name.front() == '.')
            continue;  // hidden
        bool wanted = false;
        if (e->d_type == DT_DIR || e->d_type == DT_REG) {
            wanted = (e->d_type == DT_DIR) == directories;  // no look-up for most records
        } else if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
            struct stat st;
            wanted = stat((base + e->d_name).c_str(), &st) == 0 &&
                     (directories ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode));
        }
        if (wanted)
            names.append(fromRaw(name));
    }
    closedir(d);
    sortNames(names);
    return names;
}

#endif

}  // namespace vantor::ui::paths
