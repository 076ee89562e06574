// Searching the help: every page of the open help file as folded text, and the pages that hold
// every word of a query. Folding makes the search blind to case and accents: "fuss" finds "Fuß",
// "donnees" finds "données".
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class ChmFile;

// text in lower case without its accents, ß as ss, æ as ae, œ as oe. origin, when given, gets for
// each character of the result the position in text of the character it came from.
QString FoldForSearch(const QString& text, std::vector<int>* origin = nullptr);

// The words of a query, folded; empty words dropped.
QStringList SearchWords(const QString& query);

struct HelpPage {
    QString path;   // inside the help file, without the leading "/"
    QString title;  // its <title>, or the path
    QString folded; // its text as a reader sees it, folded
};

class HelpIndex {
public:
    // Reads every page of file; pages that cannot be read are left out.
    void Build(const ChmFile& file);
    void Clear() { m_pages.clear(); }
    // The pages holding every word, in the help file's order; none for no words.
    std::vector<const HelpPage*> Find(const QStringList& words) const;
    const std::vector<HelpPage>& Pages() const { return m_pages; }

private:
    std::vector<HelpPage> m_pages;
};

// Where the words occur in text, (start, length) in text's own positions, in order: the words as
// one phrase where they stand together, else each word where it begins a word (anywhere when it
// never does).
std::vector<std::pair<int, int>> FindWordsIn(const QString& text, const QStringList& words);
