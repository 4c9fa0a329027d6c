// The plane on which sprites and game objects draw; the scenes set it before they draw.
#pragma once

class CFastPlane;

extern CFastPlane* g_lpDrawTarget;
