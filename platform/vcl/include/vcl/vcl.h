#pragma once
// The form library: forms, panels, labels, picture buttons, track bars, check boxes,
// bitmaps with canvases, and the application with its standard error box.

#include "vcl/application.h"
#include "vcl/bit_btn.h"
#include "vcl/bitmap.h"
#include "vcl/canvas.h"
#include "vcl/check_box.h"
#include "vcl/color.h"
#include "vcl/component.h"
#include "vcl/control.h"
#include "vcl/exception.h"
#include "vcl/font.h"
#include "vcl/form.h"
#include "vcl/label.h"
#include "vcl/panel.h"
#include "vcl/timer.h"
#include "vcl/track_bar.h"
#include "vcl/types.h"
