/*
 * Starts kit's translation from a given data folder and turns any result but the requested
 * language into an exception.
 */
#include "assets/catalog.h"

#include <kit/translation.h>

#include <stdexcept>
#include <string>

namespace assets {

void bindCatalog(const std::filesystem::path& outDir, std::string_view domain, std::string_view language) {
  kit::HarnessOptions options;
  options.dataDir = outDir;
  options.lang = std::string(language);
  // The comparison is exact, so a returned "de" fails a request for "de_DE".
  if (kit::startTranslation(options, domain, "", "UTF-8") != language)
    throw std::runtime_error("no " + std::string(language) + " catalog of " + std::string(domain) + " in " +
                             (outDir / "locale").string());
}

}  // namespace assets
