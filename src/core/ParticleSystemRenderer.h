#pragma once
// The renderer that draws a particle system. Headless it is only its sorting
// layer and order, which the effect helpers pin and re-layer.
#include "engine/render/Renderer.h"

class ParticleSystemRenderer : public engine::Renderer {};
