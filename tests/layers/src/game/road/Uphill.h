// An include against the layers, kept to prove the guard sees it.
#include "content/world/World.h"
#include <SDL.h>
#include "engine/core/GameObject.h"
