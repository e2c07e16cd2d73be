// A press of the pointer on 2D colliders, delivered as OnMouseDown: the frame the left button
// (or the single touch) goes down, every collider (triggers included) under the pointer's world
// point tells the components of its object and, when different, of its rigid body's object —
// what a finger pressed on a body would touch. Presses that land on a UI element are the UI's
// and reach no collider.
#pragma once

namespace vt {

class Scene;

// Called by the 2D world at the start of each frame, after the input of that frame is applied.
// Does nothing without an input system, a main camera or a press in this frame.
void DeliverMouseDown2D(Scene& scene);

}  // namespace vt
