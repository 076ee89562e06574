// Any bytes as a compiled help file: it opens or is refused, and when it opens every topic of
// its contents and every object it lists is read and decoded. chmlib reads from a path, so the
// bytes go to an anonymous in-memory file reached through /proc; nothing touches the disk.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "app/qt/chm_file.h"

namespace {

void ReadTopics(const ChmFile& file, const std::vector<HelpTopic>& topics, int depth) {
    if (depth > 64) return;
    for (const HelpTopic& t : topics) {
        QString page = t.local.left(t.local.indexOf(QLatin1Char('#')) >= 0 ? t.local.indexOf(QLatin1Char('#')) : t.local.size());
        if (!page.isEmpty())
            if (std::optional<QByteArray> bytes = file.Read(page)) (void)DecodePage(*bytes);
        ReadTopics(file, t.children, depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int fd = ::memfd_create("scalvane-fuzz-help", 0);
    static const QString path = QStringLiteral("/proc/self/fd/%1").arg(fd);
    if (fd < 0) std::abort();
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) std::abort();
    std::unique_ptr<ChmFile> file = ChmFile::Open(path);
    if (!file) return 0;
    (void)file->Title();
    if (std::optional<QByteArray> start = file->Read(file->DefaultTopic())) (void)DecodePage(*start);
    ReadTopics(*file, file->Contents(), 0);
    for (const QString& object : file->List())
        if (std::optional<QByteArray> bytes = file->Read(object)) (void)DecodePage(*bytes);
    return 0;
}
