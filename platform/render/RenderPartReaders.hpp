#pragma once
// Level data readers for the presentation parts:
//   "sprite"   {sheet, frame, color, sortingOrder, enabled}
//   "shape"    {shapes: [{kind: "polygon", points: [[x,y]...]} | {kind: "ellipse"|"rect",
//               centre, size}, each with color], sortingOrder, enabled}
//   "terrain"  {size: [w, h], style, floating, sortingOrder, enabled}: ground or a ledge (see
//               TerrainRenderer); size and style are required, style one of kTerrainStyles;
//               floating defaults to true for pieces 1 unit tall or less. A piece of ground
//               drawn with "shape" rects converts to {"size": its collider's size, "style":
//               its level's look}, keeping its sortingOrder.
//   "trail"    {startColor, endColor, time, width, enabled, sortingOrder}
//   "text"     {text, color, size, sortingOrder, enabled}
//   "light"    {enabled, radius, color, intensity}
//   "animator" {controller, enabled}
//   "camera"   {size, background}
//   "follow"   {target, damping: [x,y], deadZone: [w,h], offset: [x,y]}
//   "ui"       one widget or a list: {type: "image"|"text"|"slider"|"button"|"joystick",
//               anchor, offset, size, sortingOrder, ...its own fields}
// Unknown keys, impossible numbers and paths leaving the content folder are faults.

/// Registers the readers above with PartReaders (call once at start-up).
void registerRenderPartReaders();
