#pragma once
// The drawing kit of the ball game: the device on a form, textures with patterns, effects.

#include "powerd3d/agf_image.h"
#include "powerd3d/effects.h"
#include "powerd3d/pixel_format.h"
#include "powerd3d/power_graph.h"
#include "powerd3d/scene.h"
