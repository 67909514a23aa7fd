#include "ui/navigator/paths.h"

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
void readEntries(const QString& dir,
                 const std::function<void(QStringView name, bool directory)>& take) {
    const QFileInfoList entries =
        QDir(dir).entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& entry : entries)
        take(entry.fileName(), entry.isDir());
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

namespace {

// Most names are ASCII: widened in place, without the byte-by-byte look at UTF-8.
void fromRawInto(std::string_view bytes, QString& text) {
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; })) {
        text.resize(qsizetype(bytes.size()));
        std::copy(bytes.begin(), bytes.end(), reinterpret_cast<char16_t*>(text.data()));
    } else {
        text = fromRaw(bytes);
    }
}

}  // namespace

void readEntries(const QString& dir,
                 const std::function<void(QStringView name, bool directory)>& take) {
    std::string base = toRaw(dir);
    DIR* d = opendir(base.c_str());
    if (d == nullptr)
        return;
    QString text;
    if (base.empty() || base.back() != '/')
        base += '/';
    while (const dirent* e = readdir(d)) {
        const std::string_view name = e->d_name;
        if (name == "." || name == "..")
            continue;
        if (name.front() == '.')
            continue;  // hidden
        bool directory = e->d_type == DT_DIR;
        bool wanted = directory || e->d_type == DT_REG;  // no look-up for most records
        if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
            struct stat st;
            wanted = stat((base + e->d_name).c_str(), &st) == 0 &&
                     (S_ISDIR(st.st_mode) || S_ISREG(st.st_mode));
            directory = wanted && S_ISDIR(st.st_mode);
        }
        if (wanted) {
            fromRawInto(name, text);
            take(text, directory);
        }
    }
    closedir(d);
}

#endif

}  // namespace vantor::ui::paths
