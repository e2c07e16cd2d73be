/*
 * Drives object lifetimes and the frame. Creation ends in Activate, which walks a subtree parents
 * first and switches component callbacks on; Deactivate reverses that. Enabled components other
 * than transforms sit in active_, which the update passes walk by index; leaving it only blanks a
 * slot, so indices hold until FlushDestroys compacts the list. Start is queued on enabling and run
 * later by RunStarts, ahead of Update. Deferred destroys wait in two queues of Ref handles until
 * FlushDestroys, and end in the same DestroyTree and DestroyComponentNow as the immediate forms.
 */
#include "platform/core/scene.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/memory.h"

namespace vt {

namespace {
// Marks an activation walk for IsBusy while it runs.
class WalkScope {
 public:
  // Nested walks push their own root, so walking_ works as a stack; popping in the destructor also
  // covers the early returns in the walks.
  WalkScope(std::vector<GameObject*>& walking, GameObject* root) : walking_(walking) { walking_.push_back(root); }
  ~WalkScope() { walking_.pop_back(); }
  WalkScope(const WalkScope&) = delete;
  WalkScope& operator=(const WalkScope&) = delete;

 private:
  std::vector<GameObject*>& walking_;
};
}  // namespace

// routines_ keeps a reference to time_, which is declared earlier and so outlives it. The low
// slots left unnamed here (3, 6, 7) are not handed out by LayerFromName, which starts at 8.
Scene::Scene(uint64_t seed) : random_(seed), routines_(time_) {
  layers_[0] = "Default";
  layers_[1] = "TransparentFX";
  layers_[2] = "Ignore Raycast";
  layers_[4] = "Water";
  layers_[5] = "UI";
}

Scene::~Scene() {
  // Objects first (their components unregister from systems), then the systems.
  while (!roots_.empty()) {
    walking_.clear();
    // DestroyTree takes the root off roots_, which is what ends this loop; a root created by an
    // OnDestroy callback is caught by a later round.
    DestroyTree(*roots_.back());
  }
  objects_.clear();
  // These are bare pointers to systems owned by systemsByType_, so they go before their owners.
  systems_.clear();
  systemsByType_.clear();
}

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
  return NewObject(std::move(name), parent, false);
}

GameObject& Scene::CreateObjectUnderConstruction(std::string name, Transform* parent) {
  return NewObject(std::move(name), parent, true);
}

// Registers the object and links it to its parent before any callback can run. sceneIndex_ records
// its slot in objects_, so FreeObject needs no search.
GameObject& Scene::NewObject(std::string name, Transform* parent, bool underConstruction) {
  // The constructor is private to keep every object owned by its scene.
  std::unique_ptr<GameObject> owned(new GameObject(*this));
  GameObject& go = *owned;
  go.SetName(std::move(name));
  go.sceneIndex_ = static_cast<int32_t>(objects_.size());
  objects_.push_back(std::move(owned));
  // A child added to a tree still being built waits with it for FinishConstruction.
  go.underConstruction_ = underConstruction || (parent != nullptr && parent->gameObject().underConstruction());
  if (parent != nullptr) {
    go.transform_->parent_ = parent;
    parent->children_.push_back(go.transform_);
    go.activeInHierarchy_ = parent->gameObject().activeInHierarchy();
  } else {
    roots_.push_back(&go);
    go.activeInHierarchy_ = true;
  }
  if (!go.underConstruction_ && go.activeInHierarchy_) {
    // Activate returns at once for an object already marked active, so the mark is taken off
    // first.
    go.activeInHierarchy_ = false;
    Activate(go);
  }
  return go;
}

// Clears both flags over the whole subtree before the first callback, because Activate skips
// objects that are under construction or already active. Nothing is activated if the root is
// switched off or its parent is inactive.
void Scene::FinishConstruction(GameObject& root) {
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->underConstruction_ = false;
    o->activeInHierarchy_ = false;
    for (Transform* c : o->transform_->children_) stack.push_back(&c->gameObject());
  }
  Transform* parent = root.transform_->parent_;
  bool parentActive = parent == nullptr || parent->gameObject().activeInHierarchy();
  if (root.activeSelf_ && parentActive) Activate(root);
}

void Scene::Activate(GameObject& o) {
  if (o.activeInHierarchy_ || o.underConstruction_ || o.pendingDestroy_) return;
  WalkScope scope(walking_, &o);
  // Set before the callbacks, so they see the object as active and a nested Activate on it returns
  // at once.
  o.activeInHierarchy_ = true;
  // Callbacks may add components, so the loop goes by index and reads the size again each round.
  for (size_t i = 0; i < o.components_.size(); ++i) {
    if (!o.activeInHierarchy_) return;  // a callback deactivated it again
    Component& c = *o.components_[i];
    if (c.pendingDestroy_) continue;
    o.RunAwakeAndEnable(c);
  }
  for (size_t i = 0; i < o.transform_->children_.size(); ++i) {
    if (!o.activeInHierarchy_) return;
    GameObject& child = o.transform_->children_[i]->gameObject();
    // A child switched off by itself stays inactive, and its whole subtree with it.
    if (child.activeSelf_) Activate(child);
  }
}

void Scene::Deactivate(GameObject& o) {
  if (!o.activeInHierarchy_) return;
  WalkScope scope(walking_, &o);
  o.activeInHierarchy_ = false;
  for (size_t i = 0; i < o.components_.size(); ++i) {
    if (o.activeInHierarchy_) return;  // a callback activated it again
    Component& c = *o.components_[i];
    // Routines stop even for a component whose callbacks are already off.
    routines_.StopAll(c);
    if (c.callbacksOn_) DisableCallbacks(c);
  }
  for (size_t i = 0; i < o.transform_->children_.size(); ++i) {
    if (o.activeInHierarchy_) return;
    Deactivate(o.transform_->children_[i]->gameObject());
  }
}

// The component is registered before OnEnable runs, so one that disables itself there is found and
// removed properly.
void Scene::EnableCallbacks(Component& c) {
  c.callbacksOn_ = true;
  if (&c != c.gameObject_->transform_) {
    c.activeIndex_ = static_cast<int32_t>(active_.size());
    active_.push_back(&c);
  }
  c.OnEnable();
  // Checked after OnEnable, which may have disabled the component again. startQueued_ keeps an
  // on-off-on sequence before RunStarts down to one queue entry.
  if (!c.started_ && !c.startQueued_ && c.callbacksOn_) {
    c.startQueued_ = true;
    pendingStarts_.emplace_back(&c);
  }
}

void Scene::DisableCallbacks(Component& c) {
  c.callbacksOn_ = false;
  RemoveFromActive(c);
  c.OnDisable();
}

// Blanks the slot instead of erasing it, so a pass in progress keeps its positions. An index of -1
// means not listed, which makes a second call harmless.
void Scene::RemoveFromActive(Component& c) {
  if (c.activeIndex_ < 0) return;
  active_[static_cast<size_t>(c.activeIndex_)] = nullptr;
  c.activeIndex_ = -1;
  ++activeNulls_;
}

// Components that have not had Start are passed over. With 5 entries, if entry 1 disables entry 3,
// that slot reads null and is skipped, while one enabled meanwhile lands at index 5, outside this
// pass.
template <typename Fn>
void Scene::ForEachActive(Fn fn) {
  size_t n = active_.size();  // components enabled during the pass wait for the next one
  for (size_t i = 0; i < n; ++i) {
    Component* c = active_[i];
    if (c != nullptr && c->started_) fn(*c);
  }
}

void Scene::RunStarts() {
  std::vector<Ref<Component>> starts;
  // Swapped out first: a Start that enables another component queues it in the fresh list, for the
  // next frame.
  starts.swap(pendingStarts_);
  for (auto& ref : starts) {
    Component* c = ref.Get();
    if (c == nullptr) continue;
    // Cleared even when Start is not run, so a component disabled in the meantime can queue again
    // when next enabled.
    c->startQueued_ = false;
    if (c->callbacksOn_ && !c->started_ && !c->pendingDestroy_) {
      c->started_ = true;
      c->Start();
    }
  }
}

void Scene::Frame(float dt) {
  // Negative time becomes 0, and with the default maximum a 0.4 s stall counts as 0.25 s.
  dt = std::clamp(dt, 0.0f, time_.maximumDeltaTime);
  ++time_.frameCount;
  time_.unscaledDeltaTime = dt;
  time_.unscaledTime += dt;
  time_.deltaTime = dt * time_.timeScale;
  time_.time += time_.deltaTime;

  for (SceneSystem* s : SystemsSnapshot()) s->OnInput();

  fixedAccumulator_ += time_.deltaTime;
  const double step = time_.fixedDeltaTime;
  int steps = 0;
  // The small tolerance lets a sum that rounding left just short of a step still count. With a
  // 0.02 s step, an empty accumulator and 0.05 s of scaled time, two steps run and about 0.01 s
  // carries over.
  while (fixedAccumulator_ >= step - 1e-7 && steps < time_.maxStepsPerFrame) {
    fixedAccumulator_ -= step;
    time_.fixedTime += step;
    time_.inFixedStep = true;
    ForEachActive([](Component& c) { c.FixedUpdate(); });
    for (SceneSystem* s : SystemsSnapshot()) s->OnPhysicsStep(time_.fixedDeltaTime);
    for (SceneSystem* s : SystemsSnapshot()) s->OnDeliverContacts();
    time_.inFixedStep = false;
    ++steps;
  }
  // At the cap, the backlog is cut to one step: 0.25 s runs 8 steps of 0.02 s, and the 0.09 s left
  // becomes 0.02 s.
  if (steps == time_.maxStepsPerFrame) fixedAccumulator_ = std::min(fixedAccumulator_, step);

  // Comes after the fixed steps, so a component still waiting for Start gets no FixedUpdate this
  // frame.
  RunStarts();
  ForEachActive([](Component& c) { c.Update(); });
  routines_.Tick();
  for (SceneSystem* s : SystemsSnapshot()) s->OnTweens(time_.deltaTime);
  ForEachActive([](Component& c) { c.LateUpdate(); });
  for (SceneSystem* s : SystemsSnapshot()) s->OnRender();
  // An object passed to Destroy during Update therefore still gets LateUpdate and is freed only
  // after rendering.
  FlushDestroys();
  if (returnFreeMemory_) {
    returnFreeMemory_ = false;
    ReturnFreeMemory();
  }
  for (SceneSystem* s : SystemsSnapshot()) s->OnEndFrame();
}

// Each round takes the queues by swap, so callbacks can add to them freely. Anything left after 64
// rounds stays queued for the next call. A Ref reads empty when its target was already freed, such
// as a child queued along with its parent.
void Scene::FlushDestroys() {
  // Destroying may queue more destroys (OnDestroy callbacks); run until none are left.
  for (int round = 0; round < 64 && (!destroyObjects_.empty() || !destroyComponents_.empty()); ++round) {
    std::vector<Ref<Component>> comps;
    comps.swap(destroyComponents_);
    for (auto& r : comps) {
      if (Component* c = r.Get()) DestroyComponentNow(*c);
    }
    std::vector<Ref<GameObject>> objs;
    objs.swap(destroyObjects_);
    for (auto& r : objs) {
      if (GameObject* o = r.Get()) DestroyTree(*o);
    }
  }
  // Closes the gaps in order and renumbers: A, null, B becomes A at 0 and B at 1.
  if (activeNulls_ > 0) {
    size_t out = 0;
    for (Component* c : active_) {
      if (c == nullptr) continue;
      c->activeIndex_ = static_cast<int32_t>(out);
      active_[out++] = c;
    }
    active_.resize(out);
    activeNulls_ = 0;
  }
}

// The mark makes a repeated call do nothing and also stops Activate from waking the object.
void Scene::Destroy(GameObject& object) {
  if (object.pendingDestroy_) return;
  object.pendingDestroy_ = true;
  destroyObjects_.emplace_back(&object);
}

void Scene::Destroy(Component& component) {
  if (&component == component.gameObject_->transform_) {
    Log::Error("Destroy refused: the Transform of '" + component.gameObject_->name() +
               "' goes only with its object; destroy the object instead");
    return;
  }
  if (component.pendingDestroy_) return;
  component.pendingDestroy_ = true;
  destroyComponents_.emplace_back(&component);
}

void Scene::DestroyImmediate(GameObject& object) {
  // The walks hold references to the object and its components across callbacks, so freeing it now
  // would leave them dangling.
  if (IsBusy(object)) {
    Log::Error("DestroyImmediate refused: '" + object.name() +
               "' is being activated or deactivated; use Destroy (deferred) instead");
    return;
  }
  DestroyTree(object);
}

void Scene::DestroyImmediate(Component& component) {
  if (&component == component.gameObject_->transform_) {
    Log::Error("DestroyImmediate refused: the Transform of '" + component.gameObject_->name() +
               "' goes only with its object; destroy the object instead");
    return;
  }
  DestroyComponentNow(component);
}

// OnDisable comes before OnDestroy, and OnDestroy is skipped for a component that was never
// awoken. The list is searched only afterwards, since the callbacks may have changed it.
void Scene::DestroyComponentNow(Component& c) {
  GameObject& o = *c.gameObject_;
  routines_.StopAll(c);
  if (c.callbacksOn_) DisableCallbacks(c);
  if (c.awoken_) c.OnDestroy();
  auto it = std::find_if(o.components_.begin(), o.components_.end(),
                         [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
  if (it != o.components_.end()) o.components_.erase(it);  // frees c; its handles read empty
}

void Scene::DestroyTree(GameObject& root) {
  // Runs OnDisable over the subtree while all its links are still in place.
  if (root.activeInHierarchy_ && !root.underConstruction_) Deactivate(root);
  root.pendingDestroy_ = true;
  // Collect the subtree, then tell every awoken component, then free from the leaves up.
  std::vector<GameObject*> order;
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    // Parents enter before their children, so the reverse order frees leaves first: root A with
    // children B and C gives A, C, B and is freed as B, C, A.
    order.push_back(o);
    for (Transform* c : o->transform_->children_) stack.push_back(&c->gameObject());
  }
  for (GameObject* o : order) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      routines_.StopAll(c);
      if (c.callbacksOn_) DisableCallbacks(c);
      if (c.awoken_ && !c.pendingDestroy_) {
        // Set before the callback, so a Destroy on this component from inside it returns at once.
        c.pendingDestroy_ = true;
        c.OnDestroy();
      }
      c.pendingDestroy_ = true;
    }
  }
  // Detach the root.
  Transform* parent = root.transform_->parent_;
  // Only the root is unlinked; the other links join objects that are freed together.
  if (parent != nullptr) {
    auto& siblings = parent->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), root.transform_), siblings.end());
    root.transform_->parent_ = nullptr;
    ++parentLinksVersion_;
  } else {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), &root), roots_.end());
  }
  for (auto it = order.rbegin(); it != order.rend(); ++it) FreeObject(**it);
}

// Fills the hole with the last object and corrects its index: freeing slot 2 of 6 moves slot 5 to
// 2. objects_ thus keeps no order, unlike roots_.
void Scene::FreeObject(GameObject& object) {
  // Must precede the freeing, or active_ would keep pointers to dead components.
  for (auto& c : object.components_) RemoveFromActive(*c);
  size_t index = static_cast<size_t>(object.sceneIndex_);
  std::unique_ptr<GameObject> owned = std::move(objects_[index]);
  if (index + 1 != objects_.size()) {
    objects_[index] = std::move(objects_.back());
    objects_[index]->sceneIndex_ = static_cast<int32_t>(index);
  }
  objects_.pop_back();
  // `owned` goes out of scope here: components first (declaration order), then the object.
  owned->components_.clear();
}

// Called by SetParent once the links are moved, with the active state from before. Callbacks run
// only if that state changes, as when an active object goes under an inactive parent.
void Scene::ParentChanged(GameObject& go, bool wasActive) {
  ++hierarchyVersion_;
  ++parentLinksVersion_;
  bool isRoot = go.transform_->parent_ == nullptr;
  auto it = std::find(roots_.begin(), roots_.end(), &go);
  if (isRoot && it == roots_.end()) roots_.push_back(&go);
  if (!isRoot && it != roots_.end()) roots_.erase(it);
  // FinishConstruction will work out the active state instead.
  if (go.underConstruction_) return;
  Transform* parent = go.transform_->parent_;
  bool nowActive = go.activeSelf_ && (parent == nullptr || parent->gameObject().activeInHierarchy());
  if (nowActive == wasActive) return;
  if (nowActive) {
    Activate(go);
  } else {
    Deactivate(go);
  }
}

// Looks both ways along the hierarchy: a walk on Canvas/Menu covers its children and Canvas
// itself, but not a sibling of Menu.
bool Scene::IsBusy(const GameObject& object) const {
  for (const GameObject* w : walking_) {
    if (object.transform().IsChildOf(w->transform()) || w->transform().IsChildOf(object.transform())) return true;
  }
  return false;
}

// Roots may share a name, so each match is tried until the rest of the path resolves.
GameObject* Scene::Find(std::string_view path) const {
  if (path.empty()) return nullptr;
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (GameObject* root : roots_) {
    if (root->name() != first || root->pendingDestroy_) continue;
    if (slash == std::string_view::npos) return root;
    if (Transform* t = root->transform().Find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

int Scene::NameToLayer(std::string_view name) const {
  for (size_t i = 0; i < layers_.size(); ++i) {
    // Unnamed slots are skipped, so an empty name gives -1 and not the first free slot.
    if (!layers_[i].empty() && layers_[i] == name) return static_cast<int>(i);
  }
  return -1;
}

int Scene::LayerFromName(std::string_view name) {
  int existing = NameToLayer(name);
  if (existing >= 0) return existing;
  for (size_t i = 8; i < layers_.size(); ++i) {  // user layers start at 8
    if (layers_[i].empty()) {
      layers_[i] = std::string(name);
      return static_cast<int>(i);
    }
  }
  Log::Error("no free layer for '" + std::string(name) + "' (32 in use)");
  // With slots 8 to 31 all taken, the caller gets layer 0, "Default".
  return 0;
}

std::string_view Scene::LayerToName(int layer) const {
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
  return layers_[static_cast<size_t>(layer)];
}

// For "Default" and "UI", bits 0 and 5 give 1 + 32 = 33.
uint32_t Scene::LayerMask(std::initializer_list<std::string_view> names) const {
  uint32_t mask = 0;
  for (auto n : names) {
    int l = NameToLayer(n);
    if (l >= 0) mask |= 1u << l;
  }
  return mask;
}

std::vector<SceneSystem*> Scene::SystemsSnapshot() const {
  // A copy: a system created during a phase (first use from a callback) joins from the next
  // phase on, and the list being walked never changes under the loop.
  return systems_;
}

// The sort is stable and new systems are appended, so those of equal order run in creation order.
void Scene::SortSystems() {
  std::stable_sort(systems_.begin(), systems_.end(),
                   [](const SceneSystem* a, const SceneSystem* b) { return a->order() < b->order(); });
}

}  // namespace vt
