// Tarkelm: binds the engine and hands it the game's procedures.
#include <kit/program.h>

#include <optional>

#include <exgine/exgine.h>
#include <kit/translation.h>

#include "uGame.h"
#include "uVar.h"

int main(int argc, char** argv) {
  // The data folder is found before anything reads it: from --data, the working folder or the
  // install, and handed on as --data.
  kit::ProgramArgs args(argc, argv);
  if (std::optional<int> status = kit::startProgram({"game", "tarkelm", "Tarkelm", "Data/Textures"}, args)) return *status;
  argc = args.argc();
  argv = args.argv();
  kit::startTranslation(argc, argv, "vessik-game", "ru", "UTF-8");
  exgine::Engine* eX = exgine::exInit("log.txt", 0, argc, argv);
  game::BindEngine(eX);
  eX->wnd()->SetCaption("Tarkelm");
  eX->SetProc(exgine::PROC_UPDATE, game::Update);
  eX->SetProc(exgine::PROC_RENDER, game::Render);
  eX->SetProc(exgine::PROC_INIT, game::Init);
  eX->SetProc(exgine::PROC_FREE, [] {});
  const int status = eX->MainLoop(50);
  exgine::exFree();
  return status;
}
