// The help's search index: each page's text folded once when the file is opened, so that every
// key typed into the search field only compares folded texts.
#include "app/qt/help_search.h"

#include <QRegularExpression>

#include <QSet>
#include <QTextDocument>

#include "app/qt/chm_file.h"

#include <algorithm>
#include <optional>

namespace {

// The letters whose plain form is more than one letter, or that decomposition leaves alone.
QString SpecialFold(QChar c) {
    switch (c.unicode()) {
    case 0x00DF: return QStringLiteral("ss");  // ß
    case 0x1E9E: return QStringLiteral("ss");  // ẞ
    case 0x00E6: case 0x00C6: return QStringLiteral("ae");
    case 0x0153: case 0x0152: return QStringLiteral("oe");
    case 0x00F8: case 0x00D8: return QStringLiteral("o");
    case 0x0142: case 0x0141: return QStringLiteral("l");
    case 0x2019: case 0x2018: return QStringLiteral("'");  // typographic apostrophes as typed ones
    default: return {};
    }
}

void AddTopicPaths(const std::vector<HelpTopic>& topics, QStringList& paths, QSet<QString>& seen) {
    for (const HelpTopic& topic : topics) {
        QString path = topic.local.section(QLatin1Char('#'), 0, 0);
        while (path.startsWith(QLatin1Char('/'))) path.remove(0, 1);
        if (!path.isEmpty() && !seen.contains(path)) {
            seen.insert(path);
            paths.push_back(path);
        }
        AddTopicPaths(topic.children, paths, seen);
    }
}

}  // namespace

QString FoldForSearch(const QString& text, std::vector<int>* origin) {
    QString folded;
    folded.reserve(text.size());
    if (origin != nullptr) {
        origin->clear();
        origin->reserve(static_cast<size_t>(text.size()));
    }
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        QString plain = SpecialFold(c);
        if (plain.isEmpty()) {
            if (c.unicode() < 0x80) {
                plain = c.toLower();
            } else {
                // The base letters of the decomposition, without the combining marks.
                for (const QChar d : c.decomposition().isEmpty() ? QString(c) : c.decomposition())
                    if (d.category() != QChar::Mark_NonSpacing) plain += d.toLower();
                if (plain.isEmpty()) continue;
            }
        }
        folded += plain;
        if (origin != nullptr) origin->insert(origin->end(), static_cast<size_t>(plain.size()), i);
    }
    return folded;
}

QStringList SearchWords(const QString& query) {
    QStringList words;
    for (const QString& word : query.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        QString folded = FoldForSearch(word);
        if (!folded.isEmpty()) words.push_back(folded);
    }
    return words;
}

void HelpIndex::Build(const ChmFile& file) {
    m_pages.clear();
    QStringList paths;
    QSet<QString> seen;
    AddTopicPaths(file.Contents(), paths, seen);
    // Pages that the contents do not list are searched too, after those it does.
    for (QString path : file.List()) {
        while (path.startsWith(QLatin1Char('/'))) path.remove(0, 1);
        if (path.endsWith(QStringLiteral(".html"), Qt::CaseInsensitive) && !seen.contains(path)) {
            seen.insert(path);
            paths.push_back(path);
        }
    }
    static const QRegularExpression titleTag(QStringLiteral("<title>([^<]*)</title>"),
                                             QRegularExpression::CaseInsensitiveOption);
    for (const QString& path : paths) {
        std::optional<QByteArray> bytes = file.Read(path);
        if (!bytes) continue;
        std::optional<QString> html = DecodePage(*bytes);
        if (!html) continue;
        QTextDocument document;
        document.setHtml(*html);
        HelpPage page;
        page.path = path;
        QRegularExpressionMatch title = titleTag.match(*html);
        page.title = title.hasMatch() ? title.captured(1).trimmed() : path;
        if (page.title.isEmpty()) page.title = path;
        page.folded = FoldForSearch(document.toPlainText());
        m_pages.push_back(std::move(page));
    }
}

std::vector<const HelpPage*> HelpIndex::Find(const QStringList& words) const {
    std::vector<const HelpPage*> found;
    if (words.isEmpty()) return found;
    for (const HelpPage& page : m_pages) {
        bool all = true;
        for (const QString& word : words) all = all && page.folded.contains(word);
        if (all) found.push_back(&page);
    }
    return found;
}

std::vector<std::pair<int, int>> FindWordsIn(const QString& text, const QStringList& words) {
    std::vector<int> origin;
    const QString folded = FoldForSearch(text, &origin);
    std::vector<std::pair<int, int>> spans;
    auto mark = [&](int at, int length) {
        const int start = origin[static_cast<size_t>(at)];
        const int end = origin[static_cast<size_t>(at + length - 1)] + 1;
        spans.emplace_back(start, end - start);
    };
    auto startsWord = [&](int at) { return at == 0 || !folded.at(at - 1).isLetterOrNumber(); };
    // The words as a phrase where they stand together ("fichier de donnees"), so that a short
    // word is not marked inside every longer one.
    if (words.size() > 1) {
        const QString phrase = words.join(QLatin1Char(' '));
        for (int at = folded.indexOf(phrase); at >= 0; at = folded.indexOf(phrase, at + phrase.size()))
            mark(at, static_cast<int>(phrase.size()));
        if (!spans.empty()) return spans;
    }
    // Otherwise each word where it begins a word, or anywhere when it never does.
    for (const QString& word : words) {
        std::vector<int> found, beginning;
        for (int at = folded.indexOf(word); at >= 0; at = folded.indexOf(word, at + word.size())) {
            found.push_back(at);
            if (startsWord(at)) beginning.push_back(at);
        }
        for (int at : beginning.empty() ? found : beginning) mark(at, static_cast<int>(word.size()));
    }
    std::sort(spans.begin(), spans.end());
    return spans;
}
