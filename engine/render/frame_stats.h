#pragma once

#include "engine/render/backend.h"
#include "engine/render/draw_list.h"

namespace eng {

// The draw calls and triangles the GL backend issues for the scene part of
// `frame` (shadow pass, sky, meshes, billboards), worked out from the draw
// lists alone (one call per batch). Headless runs draw nothing and so count nothing: this is how
// they learn what a frame would cost a GPU. The UI canvas is not included.
RenderStats CountSceneDraws(const FrameData& frame);

}  // namespace eng
