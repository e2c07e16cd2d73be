// RopeRenderer: draws the Rope on its own object as the flat strip the rope builds every frame
// (RopeMesh), in one colour. The colour is this renderer's material colour: that is the one
// place to set it (game code writes OwnMaterial().color). Every frame the renderer copies it
// into the rope (Rope::SetColor), so Rope::color() always tells what is drawn; a colour set
// on the rope directly is overwritten while a RopeRenderer is on it.
#pragma once

#include "platform/render/renderer.h"

namespace vt {

class Rope;

class RopeRenderer : public Renderer {
 public:
  // The colour the rope is drawn in: the material colour (white without a material).
  Color DrawColor() const;

  float SortDepth() const override;
  void Render(DrawContext& ctx, const CameraView& view) override;
  void LateUpdate() override;

 private:
  Rope* rope() const;
};

}  // namespace vt
