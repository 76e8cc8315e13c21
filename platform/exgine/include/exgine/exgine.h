#pragma once
// The engine of the strategy game: exInit makes the one engine object, whose parts the game
// takes once and keeps for the whole run.
//
//   exgine::Engine* eX = exgine::exInit("log.txt", 0, argc, argv);
//   eX->wnd()->SetCaption("Title");
//   eX->SetProc(exgine::PROC_UPDATE, update);   // 0: a fixed number of times a second
//   eX->SetProc(exgine::PROC_RENDER, render);   // 1: once a frame
//   eX->SetProc(exgine::PROC_INIT, init);       // 4: once, before the first update
//   return eX->MainLoop(50);

#include <exgine/camera.h>
#include <exgine/engine.h>
#include <exgine/input.h>
#include <exgine/log.h>
#include <exgine/ogl.h>
#include <exgine/render.h>
#include <exgine/sound.h>
#include <exgine/texture.h>
#include <exgine/timer.h>
#include <exgine/vector.h>
#include <exgine/window.h>
