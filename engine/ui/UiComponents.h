#pragma once
// The user-interface components as object templates name them, with the fields each declares:
//   RectTransform  anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta (lists of 2 numbers;
//                  sizeDelta of a fixed-size element not negative)
//   Image          sprite (a sprite's name), color (3 or 4 numbers from 0 to 1), fillMethod (None,
//                  Horizontal, Radial360; by name or number), fillAmount (0 to 1), raycastTarget
//   Text           text, fontSize (above 0, at most 1000), color, alignment (Left, Center,
//                  Right), bold, shadow
//   Slider         minValue, maxValue, value (clamped into the range), backgroundColor, fillColor
//   Button         interactable
//   CanvasGroup    alpha (0 to 1), interactable, blocksRaycasts
//   RectMask       no fields: clips what lies under it to its rectangle
//   ScrollList     viewport, content (references to RectTransforms by path), margin, dragThreshold,
//                  scrollDuration (not negative), wheelStep, and the motion's decelerationRate
//                  (0 to 1), elasticity, resistance (0 to 1), stopSpeed

namespace engine {

class ComponentRegistry;

void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace engine
