// The screens this build has, made known to the UI manager by type, and the template component
// types that the screens' templates name. The app registers them once, before the first frame.
#pragma once

class ScreenCatalog {
public:
    // Safe to call more than once.
    static void Register();
};
