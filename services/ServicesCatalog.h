// The managers of the outside services, given their places in the start-up order and the start
// of the services at the beginning of a run. The app registers them once, before the starting
// scene is built.
#pragma once

class ServicesCatalog {
public:
    // Safe to call more than once.
    static void Register();
};
