#pragma once
// The sprite pack: screen control and surfaces, sprite engine and sprite classes, timer,
// image lists and their file.

#include "dxpack/draw.h"
#include "dxpack/dxg.h"
#include "dxpack/image_list.h"
#include "dxpack/sprite.h"
#include "dxpack/surface.h"
#include "dxpack/timer.h"
