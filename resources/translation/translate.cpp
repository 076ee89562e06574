// Tr and the start of translation, on the C library's gettext.
#include "resources/translation/translate.h"

#include <libintl.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

// What StartTranslation was given, applied by the first text that needs it.
struct Pending {
    // Stays false until StartTranslation runs; until then ApplyTranslation leaves the process's
    // locale untouched.
    bool asked = false;
    bool applied = false;
    std::string folder;
    TextEncoding encoding = TextEncoding::Locale;
};
// The static is built on the first call, so the state is ready however early a text is asked for.
Pending& PendingStart() {
    static Pending pending;
    return pending;
}

}  // namespace

// Tr, TrN, NameTranslation and MessageLanguages each call this first; after the first application
// it returns at once.
void ApplyTranslation() {
    Pending& pending = PendingStart();
    if (!pending.asked || pending.applied) return;
    pending.applied = true;
    // LC_CTYPE also decides the encoding gettext converts translations to, unless a codeset is
    // bound below.
    std::setlocale(LC_CTYPE, "");
    std::setlocale(LC_MESSAGES, "");
    // With an empty folder the C library's default catalogue folder stays in force.
    if (!pending.folder.empty()) bindtextdomain(kTextDomain, pending.folder.c_str());
    if (pending.encoding == TextEncoding::Utf8) bind_textdomain_codeset(kTextDomain, "UTF-8");
}

const char* Tr(const char* text) {
    if (text == nullptr || *text == '\0') return text;
    ApplyTranslation();
    return dgettext(kTextDomain, text);
}

namespace {

// The whole translation of a catalogue name, or nothing.
const char* NameTranslation(std::string_view name) {
    if (name.empty()) return nullptr;
    ApplyTranslation();
    // gettext's form of a text under a context: the context, EOT, the text.
    std::string key;
    // Four letters of "unit" and the EOT byte.
    key.reserve(5 + name.size());
    key.append("unit\004").append(name);
    const char* translated = dgettext(kTextDomain, key.c_str());
    // dgettext hands back its own argument when it finds nothing. That pointer leads into key,
    // which dies on return, so it must become nullptr here; a found translation is not stored in
    // key.
    return translated == key.c_str() ? nullptr : translated;
}

// Empty parts are dropped: "a||b" split at '|' gives "a" and "b".
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    while (!text.empty()) {
        const std::string_view::size_type at = text.find(separator);
        const std::string_view part = text.substr(0, at);
        if (!part.empty()) parts.emplace_back(part);
        // npos + 1 wraps to 0, which would take the same text again without end, hence the
        // separate case.
        text = at == std::string_view::npos ? std::string_view() : text.substr(at + 1);
    }
    return parts;
}

}  // namespace

std::string TrName(std::string_view name) {
    const char* translated = NameTranslation(name);
    if (translated == nullptr) return std::string(name);
    const std::string_view whole(translated);
    // Without a bar find gives npos, and substr then keeps the whole translation.
    return std::string(whole.substr(0, whole.find('|')));
}

std::vector<std::string> TrNameOthers(std::string_view name) {
    const char* translated = NameTranslation(name);
    if (translated == nullptr) return {};
    const std::string_view whole(translated);
    const std::string_view::size_type bar = whole.find('|');
    // The text before the first bar is the shown name, which TrName returns, so it is left out
    // here.
    return bar == std::string_view::npos ? std::vector<std::string>() : Split(whole.substr(bar + 1), '|');
}

std::vector<std::string> TrToWords() {
    // Tr would hand back "to in" itself where nothing is translated, so that case is settled
    // first.
    if (MessageLanguages().empty()) return {};
    // TRANSLATORS: the words that stand for "to" between two unit names in a conversion a person
    // types ("5 miles to km"), separated by blanks; "to" and "in" are always read as well.
    const char* words = Tr("to in");
    return Split(words, ' ');
}

const char* TrN(const char* singular, const char* plural, unsigned long n) {
    ApplyTranslation();
    return dngettext(kTextDomain, singular, plural, n);
}

// A single pass over text, so a "%" inside an argument is never read as a conversion. "%s of
// 100%%" with "5" gives "5 of 100%". Once args run out a further "%s" stays as it is, and surplus
// args are ignored.
std::string FillText(std::string_view text, std::initializer_list<std::string_view> args) {
    std::string filled;
    const std::string_view* arg = args.begin();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%') {
            filled += '%';
            ++i;
        } else if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 's' && arg != args.end()) {
            filled += *arg++;
            ++i;
        } else {
            filled += text[i];
        }
    }
    return filled;
}

void StartTranslation(const std::string& localeFolder, TextEncoding encoding) {
    Pending& pending = PendingStart();
    pending.asked = true;
    // Makes the next text apply the new settings, even after an earlier start was applied.
    pending.applied = false;
    pending.folder = localeFolder;
    pending.encoding = encoding;
}

std::string LocaleFolderOfThisProcess() {
    char own[4096];
    // readlink writes no closing null, so the path is built from the returned length.
    const ssize_t length = ::readlink("/proc/self/exe", own, sizeof own - 1);
    if (length <= 0) return {};
    std::string path(own, static_cast<size_t>(length));
    // The first round removes the program's name, the second its folder: "/opt/x/bin/prog" becomes
    // "/opt/x".
    for (int up = 0; up < 2; ++up) {
        const std::string::size_type slash = path.find_last_of('/');
        if (slash == std::string::npos) return {};
        path.erase(slash);
    }
    return path + "/share/locale";
}

std::vector<std::string> MessageLanguages() {
    ApplyTranslation();
    // A null locale only queries the current name; before ApplyTranslation it could still be the
    // initial "C".
    const char* current = std::setlocale(LC_MESSAGES, nullptr);
    if (current == nullptr || std::strcmp(current, "C") == 0 || std::strcmp(current, "POSIX") == 0) return {};
    std::vector<std::string> languages;
    // As gettext reads it: LANGUAGE counts only where the messages' locale is not C.
    const char* list = std::getenv("LANGUAGE");
    std::string_view rest = list != nullptr ? list : "";
    while (!rest.empty()) {
        const std::string_view::size_type colon = rest.find(':');
        const std::string_view entry = rest.substr(0, colon);
        if (!entry.empty()) languages.emplace_back(entry);
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    if (languages.empty()) {
        std::string name(current);
        // "de_DE.UTF-8" becomes "de_DE"; a name with neither mark stays whole.
        name = name.substr(0, name.find_first_of(".@"));
        languages.push_back(name);
    }
    return languages;
}
