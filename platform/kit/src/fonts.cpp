#include <kit/fonts.h>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <utility>

namespace kit {
namespace {

constexpr const char* kWineFontDir = "/usr/share/wine/fonts";

std::mutex gFontMutex;

bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool installed(const std::string& family) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* set = FcFontList(nullptr, pattern, objects);
  const bool found = set && set->nfont > 0;
  if (set) FcFontSetDestroy(set);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  return found;
}

std::string substituteFamily(std::string_view family) {
  // fonts-wine ships MS Sans Serif as bitmap strikes only, which fontconfig hides and SDL_ttf
  // cannot scale; Tahoma is the outline face Windows itself put in its place.
  for (std::string_view bitmapOnly : {"MS Sans Serif", "Microsoft Sans Serif", "MS Shell Dlg", "MS Shell Dlg 2"})
    if (sameName(family, bitmapOnly)) return "Tahoma";
  // Faces the games were laid out with that are seldom installed: fontconfig's own fallback
  // for them (DejaVu Sans) is much wider, and texts would run off their screens. The face
  // closest in width that still keeps the lines inside their room takes the place.
  static const std::pair<std::string_view, std::string_view> kNarrower[] = {{"Comic Sans MS", "Liberation Sans"}};
  for (const auto& [face, stand_in] : kNarrower)
    if (sameName(family, face) && !installed(std::string(family))) return std::string(stand_in);
  return std::string(family);
}

void registerWineFonts() {
  static bool done = false;
  if (done) return;
  done = true;
  std::error_code ec;
  if (std::filesystem::is_directory(kWineFontDir, ec))
    FcConfigAppFontAddDir(nullptr, reinterpret_cast<const FcChar8*>(kWineFontDir));
}

bool covers(FcPattern* font, std::u32string_view chars) {
  if (chars.empty()) return true;
  FcCharSet* set = nullptr;
  if (FcPatternGetCharSet(font, FC_CHARSET, 0, &set) != FcResultMatch) return false;
  for (char32_t ch : chars)
    if (ch > U' ' && !FcCharSetHasChar(set, ch)) return false;
  return true;
}

// Scalable outline faces only: the bitmap .fon files of Windows cannot be scaled by SDL_ttf.
bool usable(FcPattern* font) {
  FcBool scalable = FcFalse;
  FcPatternGetBool(font, FC_SCALABLE, 0, &scalable);
  FcChar8* file = nullptr;
  return scalable && FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch;
}

std::string fileOf(FcPattern* font) {
  FcChar8* file = nullptr;
  FcPatternGetString(font, FC_FILE, 0, &file);
  return reinterpret_cast<const char*>(file);
}

std::string search(const std::string& family, int weight, bool italic, std::u32string_view mustCover) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);

  std::string found;
  FcResult result;
  if (FcFontSet* set = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result)) {
    for (int i = 0; i < set->nfont && found.empty(); ++i)
      if (usable(set->fonts[i]) && covers(set->fonts[i], mustCover)) found = fileOf(set->fonts[i]);
    FcFontSetDestroy(set);
  }
  FcPatternDestroy(pattern);
  return found;
}

} // namespace

std::string findFontFile(std::string_view family, int weight, bool italic, std::u32string_view mustCover) {
  std::lock_guard lock(gFontMutex);
  if (!FcInit()) return {};
  registerWineFonts();

  // A game asks for the same few faces over and over.
  using Key = std::tuple<std::string, int, bool, std::u32string>;
  static std::map<Key, std::string> cache;
  Key key{std::string(family), weight, italic, std::u32string(mustCover)};
  if (auto it = cache.find(key); it != cache.end()) return it->second;

  std::string file = search(substituteFamily(family), weight, italic, mustCover);
  if (file.empty()) file = search("DejaVu Sans", weight, italic, mustCover);
  if (file.empty()) file = search("DejaVu Sans", weight, italic, {});
  cache.emplace(std::move(key), file);
  return file;
}

} // namespace kit
