// Profiles from anywhere: the input's first line is a player's name as typed (Windows-1251),
// the rest the Player.ini found in its folder. A name is taken only as a folder inside the
// profiles' folder; what is read from the file stays within its ranges; a value written reads
// back. The name is also put there as a folder of its own, as another program might leave one,
// and the listing takes only what could be a profile.
#include <kit/codepage.h>

#include <cstdint>
#include <string>

#include "Profiles.h"
#include "scratch_dir.h"

namespace fs = std::filesystem;

namespace {

bool inside(const fs::path& folder, const fs::path& parent) {
  return folder.parent_path() == parent && folder.filename() != "." && folder.filename() != "..";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const size_t newline = text.find('\n');
  const std::string name = text.substr(0, newline);
  const std::string ini = newline == std::string::npos ? std::string() : text.substr(newline + 1);

  static const fs::path root = vsk::fuzz::scratchDir();
  defense::SetProfilesRoot(root);
  const fs::path players = defense::PlayersDir();
  fs::create_directories(players);

  const std::optional<std::string> clean = defense::CleanProfileName(name);
  const defense::TCreateResult created = defense::CreateProfile(name, size > 0 ? data[0] % 4 : 0);
  VSK_FUZZ_CHECK((created.Result == defense::TCreate::BadName) == !clean);
  if (created.Result == defense::TCreate::Created) {
    const std::optional<fs::path> folder = defense::FindProfile(*clean);
    VSK_FUZZ_CHECK(folder && inside(*folder, players));
    vsk::fuzz::writeFile(*folder / "Player.ini", ini);
    const defense::TProfile p = defense::ReadProfile(*clean);
    VSK_FUZZ_CHECK(p.Difficulty >= 0 && p.Difficulty <= 2 && p.Level >= 1 && p.Level <= defense::kLastLevel + 1);
    VSK_FUZZ_CHECK(p.Kills >= 0 && p.Progress >= 0 && p.Progress <= 100);
    VSK_FUZZ_CHECK(defense::WriteProfileValue(*clean, "kills", 1234));
    VSK_FUZZ_CHECK(defense::ReadProfile(*clean).Kills == 1234);
  }

  // The name's bytes as a folder someone else made.
  std::error_code error;
  const std::string raw = kit::toUtf8(name, kit::codepage::Cyrillic);
  if (!raw.empty() && raw.find('/') == std::string::npos && raw.find('\0') == std::string::npos)
    fs::create_directory(players / raw, error);
  for (const defense::TLoadPlayer& p : defense::ListPlayers()) {
    const std::optional<std::string> again = defense::CleanProfileName(p.Name);
    VSK_FUZZ_CHECK(again && *again == p.Name);
    VSK_FUZZ_CHECK(p.Progress >= 0 && p.Progress <= 100 && p.Kills >= 0);
  }
  fs::remove_all(players, error);
  return 0;
}
