// Reading compiled help with chmlib. Nothing in the file is trusted: every object must lie inside
// the file's real size before chmlib is asked for it (on a short file chmlib hands back buffers
// it never filled), objects larger than a help page could ever be are refused rather than
// allocated, and a page must decode.
#include "app/qt/chm_file.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <chm_lib.h>

#include <cstring>

namespace {

constexpr qint64 kMaxObjectSize = 64 * 1024 * 1024;

quint64 Little(const QByteArray& d, qsizetype at, int bytes) {
    quint64 v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(d[at + i]);
    return v;
}

// a + b <= limit, without overflowing.
bool FitsIn(quint64 a, quint64 b, quint64 limit) { return a <= limit && b <= limit - a; }

// The file header: where the directory and the uncompressed objects lie. Version 3 names the
// data's offset; in version 2 the data follows the directory.
bool ReadHeader(QFile& file, quint64 size, quint64& dataOffset) {
    QByteArray h = file.read(0x60);
    if (h.size() < 0x58 || !h.startsWith("ITSF")) return false;
    quint64 version = Little(h, 4, 4);
    quint64 dirOffset = Little(h, 0x48, 8), dirLength = Little(h, 0x50, 8);
    if (!FitsIn(dirOffset, dirLength, size)) return false;
    if (version >= 3) {
        if (h.size() < 0x60) return false;
        dataOffset = Little(h, 0x58, 8);
    } else {
        dataOffset = dirOffset + dirLength;
    }
    return dataOffset <= size;
}

const char kContentPath[] = "::DataSpace/Storage/MSCompressed/Content";
const char kResetTablePath[] =
    "::DataSpace/Storage/MSCompressed/Transform/{7FC28940-9D31-11D0-9B27-00A0C91E9C7C}/InstanceData/ResetTable";

QString DecodeEntities(QString s) {
    s.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    s.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    s.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    s.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    s.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return s;
}

QString Attribute(const QString& attributes, const QString& name) {
    static const QRegularExpression re(QStringLiteral("([A-Za-z_:-]+)\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))"));
    for (auto it = re.globalMatch(attributes); it.hasNext();) {
        QRegularExpressionMatch m = it.next();
        if (m.captured(1).compare(name, Qt::CaseInsensitive) != 0) continue;
        for (int i = 2; i <= 4; ++i)
            if (m.capturedStart(i) >= 0) return DecodeEntities(m.captured(i));
    }
    return {};
}

}  // namespace

std::vector<HelpTopic> ParseSitemap(const QByteArray& html) {
    const QString text = QString::fromUtf8(html);
    static const QRegularExpression tag(QStringLiteral("<\\s*(/?)\\s*([A-Za-z]+)([^>]*)>"));

    std::vector<HelpTopic> roots;
    // The lists being filled, outermost first; an <UL> opens the children of the last item.
    std::vector<std::vector<HelpTopic>*> lists{&roots};
    bool inItem = false, sawList = false;
    HelpTopic item;

    for (auto it = tag.globalMatch(text); it.hasNext();) {
        QRegularExpressionMatch m = it.next();
        bool closing = !m.captured(1).isEmpty();
        QString name = m.captured(2).toLower();
        QString attributes = m.captured(3);
        if (name == QLatin1String("ul")) {
            if (!closing) {
                // The first list is the top level itself; later ones nest under the last item.
                if (sawList && !lists.back()->empty()) lists.push_back(&lists.back()->back().children);
                sawList = true;
            } else if (lists.size() > 1) {
                lists.pop_back();
            }
        } else if (name == QLatin1String("object")) {
            if (!closing && Attribute(attributes, QStringLiteral("type")).compare(QLatin1String("text/sitemap"), Qt::CaseInsensitive) == 0) {
                inItem = true;
                item = HelpTopic{};
            } else if (closing && inItem) {
                inItem = false;
                if (!item.name.isEmpty() || !item.local.isEmpty()) lists.back()->push_back(item);
            }
        } else if (name == QLatin1String("param") && inItem && !closing) {
            QString key = Attribute(attributes, QStringLiteral("name"));
            QString value = Attribute(attributes, QStringLiteral("value"));
            if (key.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0) item.name = value;
            if (key.compare(QLatin1String("Local"), Qt::CaseInsensitive) == 0) item.local = value;
        }
    }
    return roots;
}

std::optional<QString> DecodePage(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError()) return std::nullopt;
    return text;
}

std::unique_ptr<CChmFile> CChmFile::Open(const QString& path) {
    // Only a regular file: a FIFO would block the window until something wrote to it, and a
    // device or folder is no help file.
    QFileInfo info(path);
    if (path.isEmpty() || !info.isFile()) return nullptr;
    QFile raw(path);
    if (!raw.open(QIODevice::ReadOnly)) return nullptr;
    quint64 size = static_cast<quint64>(raw.size());
    quint64 dataOffset = 0;
    if (!ReadHeader(raw, size, dataOffset)) return nullptr;
    raw.close();
    chmFile* handle = chm_open(QFile::encodeName(path).constData());
    if (handle == nullptr) return nullptr;
    std::unique_ptr<CChmFile> file(new CChmFile(handle));
    file->m_nFileSize = size;
    file->m_nDataOffset = dataOffset;
    file->CheckCompressedSection();
    file->ReadSystemFile();
    // The contents file named by the header, else any .hhc at the top.
    QString contents = file->m_strContentsFile;
    if (contents.isEmpty() || !file->Read(contents)) {
        contents.clear();
        for (const QString& p : file->List())
            if (p.endsWith(QLatin1String(".hhc"), Qt::CaseInsensitive)) {
                contents = p;
                break;
            }
    }
    if (!contents.isEmpty())
        if (std::optional<QByteArray> hhc = file->Read(contents)) file->m_aContents = ParseSitemap(*hhc);
    if (file->m_strDefaultTopic.isEmpty() && !file->m_aContents.empty()) {
        // The first topic with a page.
        std::vector<const HelpTopic*> stack;
        for (auto it = file->m_aContents.rbegin(); it != file->m_aContents.rend(); ++it) stack.push_back(&*it);
        while (!stack.empty() && file->m_strDefaultTopic.isEmpty()) {
            const HelpTopic* t = stack.back();
            stack.pop_back();
            if (!t->local.isEmpty()) file->m_strDefaultTopic = t->local;
            for (auto it = t->children.rbegin(); it != t->children.rend(); ++it) stack.push_back(&*it);
        }
    }
    // A file without a start page that can be read (none, or a damaged file) is not shown.
    QString start = file->m_strDefaultTopic.left(file->m_strDefaultTopic.indexOf(QLatin1Char('#')) >= 0
                                                     ? file->m_strDefaultTopic.indexOf(QLatin1Char('#'))
                                                     : file->m_strDefaultTopic.size());
    if (start.isEmpty()) return nullptr;
    std::optional<QByteArray> page = file->Read(start);
    if (!page || !DecodePage(*page)) return nullptr;
    return file;
}

bool CChmFile::InFile(const chmUnitInfo& ui) const {
    if (ui.space == CHM_UNCOMPRESSED) return FitsIn(m_nDataOffset, ui.start, m_nFileSize) &&
                                             FitsIn(m_nDataOffset + ui.start, ui.length, m_nFileSize);
    if (ui.space == CHM_COMPRESSED) return FitsIn(ui.start, ui.length, m_nUncompressedLength);
    return false;
}

// The compressed space is one object of the uncompressed one; its reset table says how long it
// is before and after decompression. All of it must be inside the file, or none of it is read.
bool CChmFile::CheckCompressedSection() {
    m_nUncompressedLength = 0;
    chmUnitInfo content{}, reset{};
    if (chm_resolve_object(m_pHandle, kContentPath, &content) != CHM_RESOLVE_SUCCESS) return false;
    if (chm_resolve_object(m_pHandle, kResetTablePath, &reset) != CHM_RESOLVE_SUCCESS) return false;
    if (content.space != CHM_UNCOMPRESSED || reset.space != CHM_UNCOMPRESSED || !InFile(content) || !InFile(reset))
        return false;
    if (reset.length < 0x28 || reset.length > static_cast<LONGUINT64>(kMaxObjectSize)) return false;
    QByteArray table(static_cast<qsizetype>(reset.length), '\0');
    if (chm_retrieve_object(m_pHandle, &reset, reinterpret_cast<unsigned char*>(table.data()), 0,
                            static_cast<LONGINT64>(reset.length)) != static_cast<LONGINT64>(reset.length))
        return false;
    quint64 uncompressed = Little(table, 0x10, 8), compressed = Little(table, 0x18, 8);
    if (compressed > content.length) return false;
    m_nUncompressedLength = uncompressed;
    return true;
}

CChmFile::~CChmFile() { chm_close(m_pHandle); }

std::optional<QByteArray> CChmFile::Read(const QString& path) const {
    QByteArray name = path.toUtf8();
    if (!name.startsWith('/')) name.prepend('/');
    if (name.size() > CHM_MAX_PATHLEN) return std::nullopt;
    chmUnitInfo ui{};
    if (chm_resolve_object(m_pHandle, name.constData(), &ui) != CHM_RESOLVE_SUCCESS) return std::nullopt;
    if (ui.length > static_cast<LONGUINT64>(kMaxObjectSize) || !InFile(ui)) return std::nullopt;
    QByteArray data(static_cast<qsizetype>(ui.length), '\0');
    if (ui.length == 0) return data;
    LONGINT64 got = chm_retrieve_object(m_pHandle, &ui, reinterpret_cast<unsigned char*>(data.data()), 0,
                                        static_cast<LONGINT64>(ui.length));
    if (got != static_cast<LONGINT64>(ui.length)) return std::nullopt;  // a short read is a damaged file
    return data;
}

std::vector<QString> CChmFile::List() const {
    std::vector<QString> paths;
    auto collect = [](chmFile*, chmUnitInfo* ui, void* context) -> int {
        static_cast<std::vector<QString>*>(context)->push_back(QString::fromUtf8(ui->path));
        return CHM_ENUMERATOR_CONTINUE;
    };
    chm_enumerate(m_pHandle, CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_FILES, collect, &paths);
    return paths;
}

// #SYSTEM: a version word, then records of (code, length, data). Code 0 names the contents
// file, 2 the default topic, 3 the title.
void CChmFile::ReadSystemFile() {
    std::optional<QByteArray> system = Read(QStringLiteral("/#SYSTEM"));
    if (!system || system->size() < 4) return;
    const QByteArray& d = *system;
    qsizetype pos = 4;
    while (pos + 4 <= d.size()) {
        auto word = [&](qsizetype at) {
            return static_cast<unsigned>(static_cast<unsigned char>(d[at])) |
                   (static_cast<unsigned>(static_cast<unsigned char>(d[at + 1])) << 8);
        };
        unsigned code = word(pos), length = word(pos + 2);
        pos += 4;
        if (pos + static_cast<qsizetype>(length) > d.size()) break;
        QByteArray value = d.mid(pos, length);
        int nul = value.indexOf('\0');
        if (nul >= 0) value.truncate(nul);
        QString text = QString::fromUtf8(value);
        if (code == 0) m_strContentsFile = text;
        if (code == 2) m_strDefaultTopic = text;
        if (code == 3) m_strTitle = text;
        pos += length;
    }
    while (m_strDefaultTopic.startsWith(QLatin1Char('/'))) m_strDefaultTopic.remove(0, 1);
}
