#pragma once
// The texts a program shows, in the player's language, through GNU gettext catalogs.
//
// The texts in the code are the message ids: with no catalog for the chosen language, the
// program shows them as they are. The language comes from --lang, else from the environment
// as Linux programs read it (LANGUAGE, a colon-separated list, first; then the first set of
// LC_ALL, LC_MESSAGES and LANG). A catalog is <locale dir>/<lang>/LC_MESSAGES/<domain>.mo,
// the locale dir being "locale" in the data folder.
//
// glibc's libintl ignores LANGUAGE under the "C" locale and cannot enter a locale that is not
// generated, so the catalog is chosen here and libintl is pointed at it: LANGUAGE names the
// chosen language and LC_MESSAGES is the environment's locale or, failing that, C.UTF-8.

#include <kit/harness_options.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace kit {

// The language the environment names, for a program whose own texts are in `original` and
// which has catalogs for the languages `hasCatalog` accepts: each candidate's language ("ru"
// of "ru_RU.UTF-8") is taken when it has a catalog or is the original; "C", "POSIX" and
// unknown languages are passed over in LANGUAGE. Empty when nothing names a usable language:
// the texts stay as written (a program may show two languages, each with its catalog).
// `env` gives a variable's value, empty when unset.
std::string chooseLanguage(const std::function<std::string(const char*)>& env, std::string_view original,
                           const std::function<bool(std::string_view)>& hasCatalog);

// The catalog file of `language` for `domain` under localeDir.
std::filesystem::path catalogFile(const std::filesystem::path& localeDir, std::string_view domain,
                                  std::string_view language);

// Chooses the language (options.lang first, then the environment) and binds the catalog of
// `domain` from the data folder (options.dataDir, else the working directory), its texts
// converted to `codeset` (the encoding the program's texts are in where they are looked up,
// "UTF-8" or "CP1251"). Returns the language shown.
std::string startTranslation(const HarnessOptions& options, std::string_view domain, std::string_view original,
                             const char* codeset);
// The same for a program that reads its command line later; bad options are left to it.
std::string startTranslation(int argc, const char* const* argv, std::string_view domain, std::string_view original,
                             const char* codeset);

// Unbinds the catalog and gives LANGUAGE back its value from before startTranslation; the
// texts are the original ones again. startTranslation stops the binding before it.
void stopTranslation();

// The language shown: the chosen one when its catalog is bound, else the program's own.
const std::string& shownLanguage();

// The text of msgid in the shown language (msgid itself when the catalog lacks it).
const char* translate(const char* msgid);

// A data file in the shown language: "stem.<lang>.ext" beside `path` when it exists (as
// kit::findFile finds it), else `path`, the original.
std::filesystem::path localizedFile(const std::filesystem::path& path);

} // namespace kit

// Marks a text for the catalogs and gives its translation.
#ifndef _
#define _(msgid) ::kit::translate(msgid)
#endif
// Marks a text for the catalogs where it cannot be translated yet (a table); translate it
// where it is shown.
#ifndef N_
#define N_(msgid) msgid
#endif
