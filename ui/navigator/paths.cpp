/*
 * Converts between the file system's bytes and the texts the navigator keeps. Elsewhere than on
 * Windows, a byte that is no UTF-8 becomes one lone low surrogate in fromRaw(), and toRaw() turns
 * it back into that byte. The result of shown() is for display only, since its replacement
 * characters no longer tell which byte they stood for.
 */
#include "ui/navigator/paths.h"

#include <algorithm>

#include "platform/file_checks.h"

#ifndef Q_OS_WIN
#include "platform/utf8.h"
#endif

namespace vantor::ui::paths {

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

#else

namespace {

bool keptByte(QChar c) {
    return c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF;
}

}  // namespace

QString fromRaw(std::string_view bytes) {
    QString text;
    text.reserve(qsizetype(bytes.size()));
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t n = platform::utf8::sequenceLength(bytes, i);
        if (n == 0) {
            // Byte 0xE9 becomes U+DCE9, within the range that keptByte() tests.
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
        // Pairs are taken whole first: U+1F480 is D83D DC80, and its second half alone would pass
        // for a kept byte.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            run += c;
            run += text[++i];
        } else if (keptByte(c)) {
            // The text gathered so far goes out before the byte, which keeps the order.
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

#endif

QString currentDirectory() {
    return fromRaw(platform::currentDirectory());
}

namespace {

// Most names are ASCII: widened in place, without the byte-by-byte look at UTF-8.
void fromRawInto(std::string_view bytes, QString& text) {
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; })) {
        text.resize(qsizetype(bytes.size()));
        // Each byte is below 0x80 here, so widening a signed char cannot give a negative value.
        std::copy(bytes.begin(), bytes.end(), reinterpret_cast<char16_t*>(text.data()));
    } else {
        text = fromRaw(bytes);
    }
}

}  // namespace

void readEntries(const QString& dir,
                 const std::function<void(QStringView name, bool directory)>& take) {
    // One text is overwritten for each entry, so a taker that keeps a name copies it, as
    // NameList::append() does.
    QString text;
    platform::listDirectory(toRaw(dir), [&](std::string_view name, bool directory) {
        fromRawInto(name, text);
        take(text, directory);
    });
}

}  // namespace vantor::ui::paths
