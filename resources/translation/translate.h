// The translation layer of both programs: every text shown to a person goes through Tr, which
// gives its translation in the desktop's language from the "scalvane" message catalogue, or the
// text itself when there is none (always so under C and POSIX). xgettext finds the texts by these
// names: Tr, TrN (singular, plural) and TrNoop (a text kept in a table, translated where shown).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kTextDomain = "scalvane";

// The translation of text; "" stays "" (the catalogue keeps its header under that key).
const char* Tr(const char* text);
// The translation of singular or plural, whichever the language uses for n.
const char* TrN(const char* singular, const char* plural, unsigned long n);
// The name of a category, heading, unit or constant of the built-in or the shipped catalogue in
// the desktop's language, or name itself where there is none. The names are kept under the message
// context "unit", apart from the window's texts (po/catalogue_names.py puts them in the template).
// A translation may list, after the shown name, other names the language has for it (its plural,
// a second spelling), each after a "|": "Meile|Meilen".
std::string TrName(std::string_view name);
// Those other names, in order; none where there is no translation or it lists none.
std::vector<std::string> TrNameOthers(std::string_view name);
// The words that stand for "to" between two unit names in a typed conversion ("5 Meilen in km")
// in the desktop's language; none under C and POSIX.
std::vector<std::string> TrToWords();
// Marks a text for the catalogue where it stands in a table; Tr translates it where it is shown.
constexpr const char* TrNoop(const char* text) { return text; }

// text with each "%s" replaced by the next of args, in order (a translation keeps the order of the
// English text's conversions); "%%" stands for "%".
std::string FillText(std::string_view text, std::initializer_list<std::string_view> args);

// The encoding of the translations: the locale's, for a terminal, or UTF-8, for a toolkit that
// takes UTF-8 whatever the locale.
enum class TextEncoding { Locale, Utf8 };

// Binds the text domain to localeFolder and takes LC_MESSAGES and LC_CTYPE from the environment
// (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, as the C library reads them). LC_NUMERIC is left alone:
// number text never follows the locale. The locale is loaded when the first text is translated
// (or ApplyTranslation is called), so that a run that shows no text, one expression's result on
// the command line, does not pay for it.
void StartTranslation(const std::string& localeFolder, TextEncoding encoding);
// Applies what StartTranslation asked for now, if it has not been; for code that depends on the
// locale's character type before it shows a text (the terminal's line editor).
void ApplyTranslation();

// <folder of the running program>/../share/locale, where the build tree and an installed tree keep
// the catalogues; empty when the program's path is unknown.
std::string LocaleFolderOfThisProcess();

// The languages the messages follow, most wanted first ("de_DE", "fr"): LANGUAGE's list, else the
// LC_MESSAGES locale's name without its encoding. Empty under C and POSIX, where nothing is
// translated.
std::vector<std::string> MessageLanguages();
