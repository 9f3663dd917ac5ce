#pragma once
#include "engine/render/ParticleSystem.h"
