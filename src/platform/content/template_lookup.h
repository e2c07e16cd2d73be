// Finding the objects of an instantiated template by the ids its file gave them: tools and the
// game name objects of a level ("#hookA") in data that lives beside the template.
#pragma once

#include <string_view>

namespace vt {

class GameObject;
struct Template;

// The object that the file's `id` (with or without its leading '#') names in the instance of
// `tmpl` rooted at `root`, found by its place in the tree as instantiated; null when the file
// has no such id or the instance's tree has changed shape there since.
GameObject* FindTemplateObject(const Template& tmpl, GameObject& root, std::string_view id);

}  // namespace vt
