// Registers the tube's liquid drawers with the template reader, on top of the engine's components.
//   LiquidImage:    material (key; the object gets its own copy), sprite (key, the empty inside),
//                   color, bottomRadius (0..0.5 widths, 0.5), raycastTarget (default false)
//   FlowImage:      material (key, own copy), color, raycastTarget (default false)
#pragma once

class LiquidTemplateComponents {
public:
    // Registers the engine's components too; safe to call more than once.
    static void Register();
};
