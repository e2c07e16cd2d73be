// Builds a scene object tree from a parsed Template. Used only by TemplateLibrary.
#pragma once

#include <string>

#include "platform/content/template_data.h"

namespace vt {
class GameObject;
class Scene;
class TemplateLibrary;
class Transform;
}  // namespace vt

namespace vt::detail {

// Decodes every field into new, unattached components and resolves every reference first; only
// when all of it succeeded are the objects created (under construction), the components
// attached, the references written and the tree finished, so a failure touches nothing in the
// scene. On failure returns nullptr with the one error line in `error`.
GameObject* InstantiateTemplate(const Template& t, const TypeRegistry& registry, Scene& scene, Transform* parent,
                                const TemplateLibrary* library, std::string& error);

}  // namespace vt::detail
