// Base of everything that lives in a scene (objects and components): a name and a life token
// that weak handles watch, so a destroyed thing reads as empty instead of dangling.
#pragma once

#include <memory>
#include <string>

namespace vt {

struct LifeToken {
  bool alive = true;
};

class Object {
 public:
  Object() : life_(std::make_shared<LifeToken>()) {}
  virtual ~Object() { life_->alive = false; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // False once the object's destruction has taken effect.
  bool IsAlive() const { return life_->alive; }
  const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }

 protected:
  void MarkDead() { life_->alive = false; }

 private:
  std::string name_;
  std::shared_ptr<LifeToken> life_;
};

}  // namespace vt
