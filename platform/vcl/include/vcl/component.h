#pragma once
// Components own the components created on them: an owner deletes what it owns when it
// goes, so components are made with new and never deleted by hand while their owner lives
// (deleting one early is allowed; it leaves its owner's list).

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

 protected:
  // Deletes the owned components, newest first; a derived destructor calls it while the
  // whole object is still alive.
  void DestroyComponents();

 private:
  TComponent* owner_;
  std::vector<TComponent*> components_;
};

}  // namespace vcl
