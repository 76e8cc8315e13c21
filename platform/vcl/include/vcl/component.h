#pragma once
// Components own the components created on them: an owner frees what it owns when it goes,
// so components are made with new and never deleted by hand while their owner lives (freeing
// one early is allowed; it leaves its owner's list). Free() runs BeforeDestruction while the
// whole object still stands, then deletes it.

#include <string>
#include <vector>

#include "vcl/types.h"

namespace vcl {

class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  std::string Name;
  int Tag = 0;

  TComponent* Owner() const { return owner_; }
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int index) const;  // raises EInvalidOperation when out of range
  TComponent* FindComponent(const std::string& name) const;

  // Moves component (and what it owns) to this owner.
  void InsertComponent(TComponent* component);

  // Called on every component of a form once the form is built, before its OnCreate.
  virtual void Loaded() {}

  // BeforeDestruction, then delete. The way to end a component whose last acts need the
  // fields of a derived class (a form's OnDestroy): a destructor runs after those are gone.
  void Free();
  virtual void BeforeDestruction() {}

 protected:
  // Frees the owned components, newest first; a derived destructor calls it while the
  // whole object is still alive.
  void DestroyComponents();

 private:
  TComponent* owner_;
  std::vector<TComponent*> components_;
};

}  // namespace vcl
