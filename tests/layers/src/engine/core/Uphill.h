// An include against the layers, kept to prove the guard sees it.
#include "game/level/GameHandler.h"
