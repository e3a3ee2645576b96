#pragma once
// Marks an object as the block at the bottom of the field; it has no behaviour.
#include "engine/core/Component.h"

class DownBlock : public eng::Component {};
