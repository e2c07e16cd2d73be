// Registers the UI components (canvas, scaler, groups, rect transforms, images, text, buttons,
// masks, list views) and their values (handler bindings of UI events, enums) with the template
// registry, fields named as in code.
#pragma once

namespace vt {
class TypeRegistry;
void RegisterUITypes(TypeRegistry& registry);
}  // namespace vt
