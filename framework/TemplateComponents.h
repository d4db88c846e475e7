// Registers the component types that object templates name, with the readers of their fields.
// Asset references in templates (sprites, fonts) are asset keys resolved through ResMgr.
//   Image:          sprite (key), color, raycastTarget, preserveAspect, nativeSize (bool)
//   Text:           text, font ("DEFAULT", "ARIAL_ROUNDED_MT_PRO" or a key), fontSize, color,
//                   alignment ("UpperLeft" ... "LowerRight"), wrap, raycastTarget (default false)
//   Button:         interactable
//   Canvas:         sortingLayer, sortingOrder, overrideSorting
//   CanvasScaler:   mode ("Expand" or "MatchWidth")
//   EventTrigger:   (no fields; entries are added by code)
//   ScrollRect:     content (path of the content node below the scroll view)
//   ParticleSystem, ParticleSystemRenderer: their own fields
//   LiquidImage:    material (key; the object gets its own copy), sprite (key, the empty inside),
//                   color, bottomRadius (0..0.5 widths, 0.5), raycastTarget (default false)
//   FlowImage:      material (key, own copy), color, raycastTarget (default false)
// Colours are "#RRGGBB", "#RRGGBBAA" or [r, g, b] / [r, g, b, a] in 0..1.
#pragma once


class TemplateComponents {
public:
    // Safe to call more than once.
    static void Register();
};
