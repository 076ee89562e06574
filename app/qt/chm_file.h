// A compiled HTML help file, read with chmlib: its pages by path, its table of contents and the
// topic it opens at. Nothing here shows anything; a file that is missing, not a regular file,
// not a help file, cut short or without a readable start page simply does not open.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

struct chmFile;

struct HelpTopic {
    QString name;
    QString local;  // path inside the file, e.g. "expressions.html#loop"; empty for a heading
    std::vector<HelpTopic> children;
};

// The items of a sitemap (.hhc): <OBJECT type="text/sitemap"> with <param name="Name"> and
// <param name="Local">, nested by <UL>. Tolerant of case, quoting and missing end tags.
std::vector<HelpTopic> ParseSitemap(const QByteArray& html);

// A help page's bytes as text; nothing when they are not UTF-8 (a damaged or foreign page).
std::optional<QString> DecodePage(const QByteArray& bytes);

class ChmFile {
public:
    // nullptr when the file cannot be opened or holds no compiled help.
    static std::unique_ptr<ChmFile> Open(const QString& path);
    ~ChmFile();
    ChmFile(const ChmFile&) = delete;
    ChmFile& operator=(const ChmFile&) = delete;

    // An object by its path inside the file ("/index.html" or "index.html").
    std::optional<QByteArray> Read(const QString& path) const;
    std::vector<QString> List() const;  // paths of all normal files

    QString Title() const { return m_title; }
    QString DefaultTopic() const { return m_defaultTopic; }     // without leading "/"
    const std::vector<HelpTopic>& Contents() const { return m_contents; }

private:
    explicit ChmFile(chmFile* handle) : m_handle(handle) {}
    void ReadSystemFile();
    bool CheckCompressedSection();
    // Whether the object lies wholly inside the file as it is on disk.
    bool InFile(const struct chmUnitInfo& ui) const;

    chmFile* m_handle;
    quint64 m_fileSize = 0;
    quint64 m_dataOffset = 0;            // where the objects of the uncompressed space begin
    quint64 m_uncompressedLength = 0;    // of the compressed space; 0 when it cannot be read
    QString m_title;
    QString m_defaultTopic;
    QString m_contentsFile;
    std::vector<HelpTopic> m_contents;
};
