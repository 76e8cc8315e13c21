/*
 * Keeps ownership as a tree. A component joins its owner's list when it is built or inserted,
 * leaves it in its destructor, and frees whatever it still owns on the way. Children are freed
 * through Free, so BeforeDestruction runs while the object is still whole.
 */
#include "vcl/component.h"

#include <algorithm>

#include "vcl/exception.h"

namespace vcl {

TComponent::TComponent(TComponent* AOwner) : owner_(AOwner) {
  if (owner_) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
  DestroyComponents();
  // DestroyComponents in the owner loops until its list is empty, so it ends only because a freed
  // child removes itself here.
  if (owner_) std::erase(owner_->components_, this);
}

void TComponent::DestroyComponents() {
  // Newest first, so controls go before the panels they sit on.
  while (!components_.empty()) components_.back()->Free();
}

void TComponent::Free() {
  BeforeDestruction();
  delete this;
}

TComponent* TComponent::Components(int index) const {
  if (index < 0 || index >= ComponentCount())
    throw EInvalidOperation("Component index out of range (" + std::to_string(index) + ")");
  return components_[static_cast<size_t>(index)];
}

void TComponent::InsertComponent(TComponent* component) {
  if (!component || component == this || component->owner_ == this) return;
  if (component->owner_) std::erase(component->owner_->components_, component);
  component->owner_ = this;
  components_.push_back(component);
}

TComponent* TComponent::FindComponent(const std::string& name) const {
  for (TComponent* c : components_)
    if (c->Name == name) return c;
  return nullptr;
}

}  // namespace vcl
