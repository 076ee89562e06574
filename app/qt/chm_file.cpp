// Reading compiled help with chmlib. Nothing in the file is trusted: every object must lie inside
// the file's real size before chmlib is asked for it (on a short file chmlib hands back buffers
// it never filled), objects larger than a help page could ever be are refused rather than
// allocated, and a page must decode. chmlib walks its directory without bounds (a chunk that
// names itself loops for ever, a long name overruns its buffers, a block longer than its room
// overruns the stack), so the whole directory and the compressed section's tables are checked
// here before chmlib sees the file.
#include "app/qt/chm_file.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <chm_lib.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <set>

namespace {

// chmlib is loaded when the first help file is opened, not with the program: a library linked
// in is mapped, relocated and searched past by every symbol lookup before the window's first
// paint, and the help is read later if at all. Nothing of it is used but these five functions.
struct ChmLibrary {
    decltype(&chm_open) open = nullptr;
    decltype(&chm_close) close = nullptr;
    decltype(&chm_resolve_object) resolve = nullptr;
    decltype(&chm_retrieve_object) retrieve = nullptr;
    decltype(&chm_enumerate) enumerate = nullptr;
};

template <typename Function>
bool Find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// The loaded library, or nullptr (said once on standard error) when it cannot be loaded.
const ChmLibrary* Chm() {
    static const ChmLibrary* const loaded = []() -> const ChmLibrary* {
        static ChmLibrary chm;
        void* library = dlopen(SCALVANE_CHMLIB_SONAME, RTLD_NOW | RTLD_LOCAL);
        if (library != nullptr && Find(library, "chm_open", chm.open) && Find(library, "chm_close", chm.close) &&
            Find(library, "chm_resolve_object", chm.resolve) && Find(library, "chm_retrieve_object", chm.retrieve) &&
            Find(library, "chm_enumerate", chm.enumerate))
            return &chm;
        const char* why = dlerror();
        qWarning("Help files cannot be read: %s", why != nullptr ? why : SCALVANE_CHMLIB_SONAME " lacks a function");
        return nullptr;
    }();
    return loaded;
}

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
bool ReadHeader(QFile& file, quint64 size, quint64& dataOffset, quint64& dirOffset, quint64& dirLength) {
    QByteArray h = file.read(0x60);
    if (h.size() < 0x58 || !h.startsWith("ITSF")) return false;
    quint64 version = Little(h, 4, 4);
    dirOffset = Little(h, 0x48, 8);
    dirLength = Little(h, 0x50, 8);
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
const char kControlDataPath[] = "::DataSpace/Storage/MSCompressed/ControlData";
const char kSpanInfoPath[] = "::DataSpace/Storage/MSCompressed/SpanInfo";

struct DirEntry {
    quint64 space = 0, start = 0, length = 0;
};

// A compressed integer of the directory: 7 bits a byte, high bit set on all but the last. False
// when it runs past `end` or beyond 64 bits.
bool ReadEncInt(const QByteArray& d, qsizetype& at, qsizetype end, quint64& value) {
    value = 0;
    for (int n = 0; at < end && n < 9; ++n) {
        unsigned char b = static_cast<unsigned char>(d[at++]);
        value = (value << 7) | (b & 0x7f);
        if (b < 0x80) return true;
    }
    return false;
}

// The directory as chmlib will walk it: every chunk inside the directory, every entry of every
// chunk inside its chunk with a name chmlib can hold, index chunks that point at chunks that
// exist without a cycle, and a chain of listing chunks that ends. Fills `entries` with the
// objects of the listing chunks.
bool DirectoryIsSound(const QByteArray& dir, std::map<QByteArray, DirEntry>& entries) {
    constexpr qsizetype kItsp = 0x54;
    if (dir.size() < kItsp || !dir.startsWith("ITSP") || Little(dir, 4, 4) != 1 || Little(dir, 8, 4) != kItsp)
        return false;
    const quint64 blockLen = Little(dir, 0x10, 4);
    const qint32 root = static_cast<qint32>(Little(dir, 0x1c, 4));
    const qint32 head = static_cast<qint32>(Little(dir, 0x20, 4));
    // chmlib keeps a chunk on its stack: a chunk is a few KiB in every real file.
    if (blockLen < 0x20 || blockLen > 0x10000) return false;
    const quint64 blocks = static_cast<quint64>(dir.size() - kItsp) / blockLen;
    auto chunk = [&](qint32 i) { return kItsp + static_cast<qsizetype>(i) * static_cast<qsizetype>(blockLen); };
    auto valid = [&](qint64 i) { return i >= 0 && static_cast<quint64>(i) < blocks; };
    if (!valid(head) || (root != -1 && !valid(root))) return false;

    // Every chunk either lists objects (PMGL) or indexes chunks (PMGI); others are never read.
    std::map<qint32, std::vector<qint32>> children;
    std::map<qint32, qint32> next;
    for (qint32 i = 0; static_cast<quint64>(i) < blocks; ++i) {
        const qsizetype base = chunk(i), limit = base + static_cast<qsizetype>(blockLen);
        const bool listing = dir.mid(base, 4) == "PMGL", index = dir.mid(base, 4) == "PMGI";
        if (!listing && !index) continue;
        const qsizetype header = listing ? 0x14 : 0x08;
        const quint64 free = Little(dir, base + 4, 4);
        if (free > blockLen - header) return false;
        const qsizetype end = limit - static_cast<qsizetype>(free);
        if (listing) next[i] = static_cast<qint32>(Little(dir, base + 0x10, 4));
        for (qsizetype at = base + header; at < end;) {
            quint64 nameLength = 0;
            if (!ReadEncInt(dir, at, limit, nameLength) || nameLength > CHM_MAX_PATHLEN ||
                nameLength > static_cast<quint64>(limit - at))
                return false;
            QByteArray name = dir.mid(at, static_cast<qsizetype>(nameLength));
            at += static_cast<qsizetype>(nameLength);
            for (char c : name)
                if (static_cast<unsigned char>(c) > 0x7f) return false;  // chmlib reads only ASCII names
            if (listing) {
                DirEntry e;
                if (!ReadEncInt(dir, at, limit, e.space) || !ReadEncInt(dir, at, limit, e.start) ||
                    !ReadEncInt(dir, at, limit, e.length))
                    return false;
                // chmlib finds a name by its index, which may lead to either of two alike.
                if (!entries.emplace(name.toLower(), e).second) return false;
            } else {
                quint64 child = 0;
                if (!ReadEncInt(dir, at, limit, child) || !valid(static_cast<qint32>(child))) return false;
                children[i].push_back(static_cast<qint32>(child));
            }
        }
    }
    // The listing chain from its head ends, and no index chunk leads back to itself.
    std::set<qint32> seen;
    for (qint32 i = head; i != -1; i = next.count(i) ? next[i] : -1) {
        if (!valid(i) || !seen.insert(i).second) return false;
        if (!next.count(i)) return false;  // the chain must be of listing chunks
    }
    std::set<qint32> done, path;
    std::function<bool(qint32)> acyclic = [&](qint32 i) {
        if (done.count(i)) return true;
        if (!path.insert(i).second) return false;
        for (qint32 c : children[i])
            if (!acyclic(c)) return false;
        path.erase(i);
        done.insert(i);
        return true;
    };
    return acyclic(root == -1 ? head : root);
}

// The decompressor's settings, as chmlib will take them: a window of 2^15 to 2^21 bytes (the
// only ones its decoder has), a reset interval that is a whole number of half windows, and a
// count of windows a reset spans. chmlib multiplies the half windows of an interval by that count
// in 32 bits and divides every block number by the product, so it must be neither 0 nor wrap.
bool ControlDataIsSound(const QByteArray& d) {
    if (d.size() < 0x18 || d.mid(4, 4) != "LZXC") return false;
    quint64 version = Little(d, 8, 4), reset = Little(d, 0xc, 4), window = Little(d, 0x10, 4);
    const quint64 windowsPerReset = Little(d, 0x14, 4);
    if (version == 2) {
        reset *= 0x8000;
        window *= 0x8000;
    }
    if (window < (1u << 15) || window > (1u << 21) || (window & (window - 1)) != 0) return false;
    if (reset == 0 || reset % (window / 2) != 0 || reset > 0xffffffffu) return false;
    const quint64 blocksPerReset = reset / (window / 2);
    return windowsPerReset != 0 && windowsPerReset <= 0xffffffffu / blocksPerReset;
}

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

std::unique_ptr<ChmFile> ChmFile::Open(const QString& path) {
    // Only a regular file: a FIFO would block the window until something wrote to it, and a
    // device or folder is no help file.
    QFileInfo info(path);
    if (path.isEmpty() || !info.isFile()) return nullptr;
    QFile raw(path);
    if (!raw.open(QIODevice::ReadOnly)) return nullptr;
    quint64 size = static_cast<quint64>(raw.size());
    quint64 dataOffset = 0;
    quint64 dirOffset = 0, dirLength = 0;
    if (!ReadHeader(raw, size, dataOffset, dirOffset, dirLength)) return nullptr;
    // A directory of many megabytes is no help file's.
    if (dirLength > static_cast<quint64>(kMaxObjectSize) || !raw.seek(static_cast<qint64>(dirOffset))) return nullptr;
    std::map<QByteArray, DirEntry> entries;
    if (!DirectoryIsSound(raw.read(static_cast<qint64>(dirLength)), entries)) return nullptr;
    // chmlib's opening reads these four objects as uncompressed ones, whatever their space says
    // (any other space is taken for compressed, before it knows how), and the control data into
    // a 256-byte buffer of its own.
    auto plain = [&](const char* path, quint64 least, quint64 most) -> const DirEntry* {
        auto it = entries.find(QByteArray(path).toLower());
        if (it == entries.end()) return nullptr;
        const DirEntry& e = it->second;
        if (e.space != CHM_UNCOMPRESSED || e.length < least || e.length > most || !FitsIn(dataOffset, e.start, size) ||
            !FitsIn(dataOffset + e.start, e.length, size))
            return nullptr;
        return &e;
    };
    const DirEntry* control = plain(kControlDataPath, 0x18, 256);
    if (plain(kSpanInfoPath, 8, kMaxObjectSize) == nullptr || plain(kResetTablePath, 0x28, kMaxObjectSize) == nullptr ||
        plain(kContentPath, 0, ~0ull) == nullptr || control == nullptr ||
        !raw.seek(static_cast<qint64>(dataOffset + control->start)) ||
        !ControlDataIsSound(raw.read(static_cast<qint64>(control->length))))
        return nullptr;
    raw.close();
    const ChmLibrary* chm = Chm();
    if (chm == nullptr) return nullptr;
    chmFile* handle = chm->open(QFile::encodeName(path).constData());
    if (handle == nullptr) return nullptr;
    std::unique_ptr<ChmFile> file(new ChmFile(handle));
    file->m_fileSize = size;
    file->m_dataOffset = dataOffset;
    file->CheckCompressedSection();
    file->ReadSystemFile();
    // The contents file named by the header, else any .hhc at the top.
    QString contents = file->m_contentsFile;
    if (contents.isEmpty() || !file->Read(contents)) {
        contents.clear();
        for (const QString& p : file->List())
            if (p.endsWith(QLatin1String(".hhc"), Qt::CaseInsensitive)) {
                contents = p;
                break;
            }
    }
    if (!contents.isEmpty())
        if (std::optional<QByteArray> hhc = file->Read(contents)) file->m_contents = ParseSitemap(*hhc);
    if (file->m_defaultTopic.isEmpty() && !file->m_contents.empty()) {
        // The first topic with a page.
        std::vector<const HelpTopic*> stack;
        for (auto it = file->m_contents.rbegin(); it != file->m_contents.rend(); ++it) stack.push_back(&*it);
        while (!stack.empty() && file->m_defaultTopic.isEmpty()) {
            const HelpTopic* t = stack.back();
            stack.pop_back();
            if (!t->local.isEmpty()) file->m_defaultTopic = t->local;
            for (auto it = t->children.rbegin(); it != t->children.rend(); ++it) stack.push_back(&*it);
        }
    }
    // A file without a start page that can be read (none, or a damaged file) is not shown.
    QString start = file->m_defaultTopic.left(file->m_defaultTopic.indexOf(QLatin1Char('#')) >= 0
                                                     ? file->m_defaultTopic.indexOf(QLatin1Char('#'))
                                                     : file->m_defaultTopic.size());
    if (start.isEmpty()) return nullptr;
    std::optional<QByteArray> page = file->Read(start);
    if (!page || !DecodePage(*page)) return nullptr;
    return file;
}

bool ChmFile::InFile(const chmUnitInfo& ui) const {
    if (ui.space == CHM_UNCOMPRESSED) return FitsIn(m_dataOffset, ui.start, m_fileSize) &&
                                             FitsIn(m_dataOffset + ui.start, ui.length, m_fileSize);
    if (ui.space == CHM_COMPRESSED) return FitsIn(ui.start, ui.length, m_uncompressedLength);
    return false;
}

// The compressed space is one object of the uncompressed one; its reset table says how long it
// is before and after decompression, and where each block of 32 KiB starts in it. All of it
// must be inside the file and every block no longer than chmlib's room for one (a block and 6 KiB),
// or none of it is read.
bool ChmFile::CheckCompressedSection() {
    m_uncompressedLength = 0;
    chmUnitInfo content{}, reset{};
    if (Chm()->resolve(m_handle, kContentPath, &content) != CHM_RESOLVE_SUCCESS) return false;
    if (Chm()->resolve(m_handle, kResetTablePath, &reset) != CHM_RESOLVE_SUCCESS) return false;
    if (content.space != CHM_UNCOMPRESSED || reset.space != CHM_UNCOMPRESSED || !InFile(content) || !InFile(reset))
        return false;
    if (reset.length < 0x28 || reset.length > static_cast<LONGUINT64>(kMaxObjectSize)) return false;
    QByteArray table(static_cast<qsizetype>(reset.length), '\0');
    if (Chm()->retrieve(m_handle, &reset, reinterpret_cast<unsigned char*>(table.data()), 0,
                        static_cast<LONGINT64>(reset.length)) != static_cast<LONGINT64>(reset.length))
        return false;
    quint64 count = Little(table, 4, 4), at = Little(table, 0xc, 4);
    quint64 uncompressed = Little(table, 0x10, 8), compressed = Little(table, 0x18, 8), block = Little(table, 0x20, 8);
    if (Little(table, 0, 4) != 2 || block != 0x8000 || compressed > content.length) return false;
    if (count < (uncompressed + block - 1) / block || count > (reset.length - std::min<quint64>(at, reset.length)) / 8)
        return false;
    constexpr quint64 kRoom = 0x8000 + 6144;
    quint64 previous = 0;
    for (quint64 i = 0; i < count; ++i) {
        quint64 start = Little(table, static_cast<qsizetype>(at + 8 * i), 8);
        if (start < previous || start > compressed || (i > 0 && start - previous > kRoom)) return false;
        previous = start;
    }
    if (count > 0 && compressed - previous > kRoom) return false;
    m_uncompressedLength = uncompressed;
    return true;
}

// A file is open only once the library is loaded.
ChmFile::~ChmFile() { Chm()->close(m_handle); }

std::optional<QByteArray> ChmFile::Read(const QString& path) const {
    QByteArray name = path.toUtf8();
    if (!name.startsWith('/')) name.prepend('/');
    if (name.size() > CHM_MAX_PATHLEN) return std::nullopt;
    chmUnitInfo ui{};
    if (Chm()->resolve(m_handle, name.constData(), &ui) != CHM_RESOLVE_SUCCESS) return std::nullopt;
    if (ui.length > static_cast<LONGUINT64>(kMaxObjectSize) || !InFile(ui)) return std::nullopt;
    QByteArray data(static_cast<qsizetype>(ui.length), '\0');
    if (ui.length == 0) return data;
    LONGINT64 got = Chm()->retrieve(m_handle, &ui, reinterpret_cast<unsigned char*>(data.data()), 0,
                                    static_cast<LONGINT64>(ui.length));
    if (got != static_cast<LONGINT64>(ui.length)) return std::nullopt;  // a short read is a damaged file
    return data;
}

std::vector<QString> ChmFile::List() const {
    std::vector<QString> paths;
    auto collect = [](chmFile*, chmUnitInfo* ui, void* context) -> int {
        static_cast<std::vector<QString>*>(context)->push_back(QString::fromUtf8(ui->path));
        return CHM_ENUMERATOR_CONTINUE;
    };
    Chm()->enumerate(m_handle, CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_FILES, collect, &paths);
    return paths;
}

// #SYSTEM: a version word, then records of (code, length, data). Code 0 names the contents
// file, 2 the default topic, 3 the title.
void ChmFile::ReadSystemFile() {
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
        if (code == 0) m_contentsFile = text;
        if (code == 2) m_defaultTopic = text;
        if (code == 3) m_title = text;
        pos += length;
    }
    while (m_defaultTopic.startsWith(QLatin1Char('/'))) m_defaultTopic.remove(0, 1);
}
