#pragma once
// Texts drawn into pictures come from the game's catalogs, as the program's own texts do: a
// generator binds a language's catalog, draws the picture with _() texts, and writes it as
// "name.<lang>.ext" beside the original.

#include <filesystem>
#include <string_view>

namespace assets {

// Binds the catalog of `domain` in `language` compiled into outDir/locale (the build compiles
// the catalogs before the data); throws when there is none, so a picture is never written
// untranslated under a language's name. kit::stopTranslation() ends it.
void bindCatalog(const std::filesystem::path& outDir, std::string_view domain, std::string_view language);

}  // namespace assets
