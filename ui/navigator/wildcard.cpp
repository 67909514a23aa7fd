/*
 * Matches file names against masks. splitMask() cuts a mask into patterns and matchesAny() tries
 * them until one fits. matchesWildcard() settles the endings that concern dots, then leaves the
 * character-by-character work to matchPlain().
 */
#include "ui/navigator/wildcard.h"

namespace vantor::ui {

namespace {

bool sameLetter(QChar a, QChar b) {
    if (a == b)
        return true;
    // Setting bit 0x20 makes "K" (0x4B) into "k" (0x6B). It also joins "@" and "`", hence the
    // check for a letter.
    if (a.unicode() < 0x80 && b.unicode() < 0x80)  // most names: no look-up in Unicode's tables
        return (a.unicode() | 0x20) == (b.unicode() | 0x20) && (a.unicode() | 0x20) >= u'a' &&
               (a.unicode() | 0x20) <= u'z';
    return a.toCaseFolded() == b.toCaseFolded();
}

// Greedy match with one backtrack point: the last "*" seen takes one more character whenever
// the rest fails, which is linear enough for file names.
bool matchPlain(QStringView pattern, QStringView name) {
    qsizetype p = 0, n = 0;
    qsizetype starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == u'?' || sameLetter(pattern[p], name[n]))) {
            ++p;
            ++n;
        } else if (starP >= 0) {
            // "a*bc" on "abbc": "c" fails on the second "b", so the star takes the first "b" and
            // matching resumes at the second.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Stars left over match nothing, so "a*" fits "a".
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

}  // namespace

bool hasWildcard(QStringView text) {
    return text.contains(u'*') || text.contains(u'?');
}

bool matchesWildcard(QStringView pattern, QStringView name) {
    if (pattern.isEmpty())
        return false;
    const bool dotless = !name.contains(u'.');
    // "*.*" on "README" is tried as "*". A bare ".*" is too short for this and needs the dot.
    if (pattern.size() > 2 && pattern.endsWith(u".*") && dotless)
        return matchPlain(pattern.chopped(2), name);
    if (pattern.size() > 1 && pattern.endsWith(u'.'))
        return dotless && matchPlain(pattern.chopped(1), name);
    return matchPlain(pattern, name);
}

// " *.h ; ;*.cpp" gives "*.h" and "*.cpp"; an empty mask gives no pattern, and so matches no name.
QList<QString> splitMask(const QString& mask) {
    QList<QString> patterns;
    for (QStringView part : QStringView(mask).split(u';')) {
        part = part.trimmed();
        if (!part.isEmpty())
            patterns.append(part.toString());
    }
    return patterns;
}

bool matchesAny(const QList<QString>& patterns, QStringView name) {
    for (const QString& pattern : patterns) {
        if (matchesWildcard(pattern, name))
            return true;
    }
    return false;
}

}  // namespace vantor::ui
