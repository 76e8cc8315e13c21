/*
 * Chooses the language of the program's texts and points libintl at a catalog for it. Starting
 * looks for catalogs in a few folders, takes the language from the options or the environment and
 * binds the catalog found; lookups of texts and of localized files then depend on that one shared
 * binding. LANGUAGE is changed while a catalog is bound and put back when translation stops. The
 * shared state has no lock and the environment is modified, so start and stop while no other
 * thread is using either.
 */
#include <kit/paths.h>
#include <kit/translation.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <libintl.h>
#include <optional>
#include <system_error>
#include <vector>

namespace kit {
namespace {

// shown is the original language until a catalog is bound, and then the catalog's. bound alone
// decides whether texts are looked up.
struct Binding {
  std::string domain;
  std::string shown;
  bool bound = false;
};

Binding& binding() {
  static Binding b;
  return b;
}

// LANGUAGE as the user set it, before a binding set it to the chosen language.
struct SetLanguage {
  bool set = false;
  // Empty when LANGUAGE was not set at all, which is restored by unsetting it, unlike a variable
  // set to an empty string.
  std::optional<std::string> before;
};
SetLanguage& setLanguage() {
  static SetLanguage s;
  return s;
}

void restoreUsersLanguage() {
  SetLanguage& s = setLanguage();
  // Without a pending change nothing is touched, so calling this twice does not overwrite a value
  // set in between.
  if (!s.set) return;
  if (s.before) setenv("LANGUAGE", s.before->c_str(), 1);
  else unsetenv("LANGUAGE");
  s.set = false;
}

void setLanguageTo(const std::string& language) {
  SetLanguage& s = setLanguage();
  const char* now = std::getenv("LANGUAGE");
  // The value is copied before setenv, which may invalidate the pointer from getenv. An earlier
  // change must have been restored by now, or this would save the program's own value as the
  // user's.
  s.before = now ? std::optional<std::string>(now) : std::nullopt;
  s.set = true;
  setenv("LANGUAGE", language.c_str(), 1);
}

// "ru" of "ru_RU.UTF-8@euro"; empty for the C locale and for anything but two or three
// lower-case letters (the language names a folder: "/tmp/x" or ".." must not).
std::string languageOf(std::string_view locale) {
  // Without a separator the whole string is taken. "C.UTF-8" leaves "C", which is too short, and
  // "POSIX" is too long.
  const std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
  if (language.size() < 2 || language.size() > 3) return {};
  for (char c : language)
    if (c < 'a' || c > 'z') return {};
  return std::string(language);
}

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// A null pointer is how setlocale reports failure.
bool isCLocale(const char* locale) {
  return !locale || std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0;
}

// libintl reads LANGUAGE only outside the C locale: the environment's locale for messages,
// or C.UTF-8 (present on every Debian system) when it is C or not generated.
bool enterMessagesLocale() {
  // Only the messages category is set, so number formats and the other categories keep their
  // locale.
  if (!isCLocale(std::setlocale(LC_MESSAGES, ""))) return true;
  return !isCLocale(std::setlocale(LC_MESSAGES, "C.UTF-8"));
}

// The data folder's catalogs, then those installed beside the program (share/locale).
std::vector<std::filesystem::path> localeDirsOf(const HarnessOptions& options) {
  std::error_code ec;
  std::filesystem::path base = options.dataDir.empty() ? std::filesystem::current_path(ec) : options.dataDir;
  // Made absolute so that a later change of the working directory does not lead libintl astray.
  std::vector<std::filesystem::path> dirs{std::filesystem::absolute(base, ec) / "locale"};
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // A program at /opt/x/bin/game gets /opt/x/share/locale. If the link cannot be read, this folder
  // is left out.
  if (!ec) dirs.push_back(exe.parent_path().parent_path() / "share" / "locale");
  return dirs;
}

// Points libintl at the catalog of `language` in localeDir, whatever the locale.
bool bindLibintl(const std::string& domain, const std::filesystem::path& localeDir, const std::string& language,
                 const char* codeset) {
  // Comes first because LANGUAGE has no effect in the C locale.
  if (!enterMessagesLocale()) {
    std::fprintf(stderr, "%s: neither the locale nor C.UTF-8 can be entered; the texts stay in the original language\n",
                 domain.c_str());
    return false;
  }
  setLanguageTo(language);
  // textdomain() also tells libintl that LANGUAGE changed, so nothing looked up before stays.
  if (!bindtextdomain(domain.c_str(), localeDir.c_str()) || !bind_textdomain_codeset(domain.c_str(), codeset) ||
      !textdomain(domain.c_str())) {
    std::fprintf(stderr, "%s: cannot bind the catalog in %s\n", domain.c_str(), localeDir.c_str());
    // The user's value goes back, since no catalog is in use after a failure.
    restoreUsersLanguage();
    return false;
  }
  return true;
}

} // namespace

std::string chooseLanguage(const std::function<std::string(const char*)>& env, std::string_view original,
                           const std::function<bool(std::string_view)>& hasCatalog) {
  auto usable = [&](const std::string& language) {
    // The original language needs no catalog, as the texts in the code are already in it.
    return !language.empty() && (language == original || hasCatalog(language));
  };
  const std::string list = env("LANGUAGE");
  // LANGUAGE is a list in order of preference: with "de:fr:en", a catalog for fr only and the
  // original en, the result is fr. Empty entries yield no language and are passed over.
  for (size_t begin = 0; begin <= list.size();) {
    size_t end = list.find(':', begin);
    if (end == std::string::npos) end = list.size();
    const std::string language = languageOf(std::string_view(list).substr(begin, end - begin));
    if (usable(language)) return language;
    begin = end + 1;
  }
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const std::string value = env(name);
    if (value.empty()) continue;
    const std::string language = languageOf(value);
    // The first of these variables that is not empty decides, even if its language cannot be used:
    // LC_ALL=C gives the original texts whatever LANG says.
    return usable(language) ? language : std::string();
  }
  return {};
}

std::filesystem::path catalogFile(const std::filesystem::path& localeDir, std::string_view domain,
                                  std::string_view language) {
  // This is the layout libintl itself searches below a bound folder, so a file found here is the
  // one it will open.
  return localeDir / std::string(language) / "LC_MESSAGES" / (std::string(domain) + ".mo");
}

std::string startTranslation(const HarnessOptions& options, std::string_view domain, std::string_view original,
                             const char* codeset) {
  Binding& b = binding();
  // Must come before the new binding is stored, which it would clear, and before the environment
  // is read, so that the choice sees the user's LANGUAGE.
  stopTranslation();
  b = Binding{std::string(domain), std::string(original), false};
  const std::vector<std::filesystem::path> localeDirs = localeDirsOf(options);
  // The folder holding the language's catalog; empty when none does.
  auto catalogDir = [&](std::string_view language) {
    std::error_code ec;
    for (const std::filesystem::path& dir : localeDirs)
      if (std::filesystem::is_regular_file(catalogFile(dir, domain, language), ec)) return dir;
    return std::filesystem::path();
  };
  auto hasCatalog = [&](std::string_view language) { return !catalogDir(language).empty(); };
  // A language given in the options wins over the environment. It may lack a catalog, which is
  // dealt with below.
  const std::string language = options.lang.empty() ? chooseLanguage(environment, original, hasCatalog) : options.lang;
  if (language.empty()) return b.shown;
  const std::filesystem::path localeDir = catalogDir(language);
  if (localeDir.empty()) {
    // A missing catalog for the original language is normal and gets no message.
    if (language != original)
      std::fprintf(stderr, "%s: no catalog %s; the texts stay in the original language\n", b.domain.c_str(),
                   catalogFile(localeDirs.front(), domain, language).c_str());
    return b.shown;
  }
  // On failure the binding stays unbound and the original language is still reported as shown.
  if (bindLibintl(b.domain, localeDir, language, codeset)) {
    b.shown = language;
    b.bound = true;
  }
  return b.shown;
}

// Arguments that do not parse leave the options at their defaults, so the environment then decides
// the language.
std::string startTranslation(int argc, const char* const* argv, std::string_view domain, std::string_view original,
                             const char* codeset) {
  HarnessOptions options;
  try {
    options = parseHarnessOptions(argc, argv);
  } catch (const HarnessError&) {
  }
  return startTranslation(options, domain, original, codeset);
}

void stopTranslation() {
  restoreUsersLanguage();
  // The shown language becomes empty too, until the next start.
  binding() = Binding{};
}

const std::string& shownLanguage() { return binding().shown; }

const char* translate(const char* msgid) {
  const Binding& b = binding();
  // The empty id is the catalog's header, never a text.
  if (!b.bound || !msgid || !*msgid) return msgid;
  // Without a translation dgettext returns msgid itself. The result may belong to libintl, so the
  // caller must not free it.
  return dgettext(b.domain.c_str(), msgid);
}

std::filesystem::path localizedFile(const std::filesystem::path& path) {
  const Binding& b = binding();
  if (!b.bound) return path;
  std::filesystem::path candidate = path;
  // With "de" shown, "intro.txt" becomes "intro.de.txt". If no such file is found, the path comes
  // back unchanged.
  candidate.replace_filename(path.stem().string() + "." + b.shown + path.extension().string());
  std::error_code ec;
  const std::filesystem::path found = findFile(candidate);
  return std::filesystem::exists(found, ec) ? found : path;
}

} // namespace kit
