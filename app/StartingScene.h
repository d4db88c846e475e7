// The starting scene of every run: the start-up object with GameLaunch and the two UI canvases.
#pragma once

class StartingScene {
public:
    // The canvases exist before GameLaunch is attached, since the managers it attaches look
    // for them when they are created.
    static void Build();
};
