#pragma once

#include <vector>

namespace vaxo::detail {

// The group of `key`, appended the first time the key is met, so that the groups keep the
// order in which their keys first appear. A group is an aggregate whose first member is `key`.
// The reference stays valid until the next group is appended.
template <class Group, class Key> Group &groupOf(std::vector<Group> &groups, const Key &key) {
  for (Group &group : groups) {
    if (group.key == key) {
      return group;
    }
  }
  return groups.emplace_back(Group{key, {}});
}

} // namespace vaxo::detail
