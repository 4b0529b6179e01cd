#include "platform/SceneIndex.hpp"

#include <algorithm>

#include "platform/SceneObject.hpp"

// Each object knows its place in its name's and its tag's bucket, so leaving one is a swap with
// the bucket's last entry: a scene of 8,000 objects all tagged "Untagged" tears down in linear
// time.
void SceneIndex::insert(Buckets& buckets, const std::string& key, SceneObject& object,
                        std::size_t& slot) {
    auto it = buckets.find(key);
    if (it == buckets.end()) it = buckets.emplace(key, std::vector<SceneObject*>{}).first;
    slot = it->second.size();
    it->second.push_back(&object);
}

void SceneIndex::erase(Buckets& buckets, const std::string& key, std::size_t slot,
                       std::size_t SceneObject::*slotOf) {
    const auto it = buckets.find(key);
    if (it == buckets.end()) return;
    std::vector<SceneObject*>& bucket = it->second;
    SceneObject* moved = bucket.back();
    bucket[slot] = moved;
    moved->*slotOf = slot;
    bucket.pop_back();
    if (bucket.empty()) buckets.erase(it);
}

void SceneIndex::add(SceneObject& object) {
    insert(byName_, object.name_, object, object.nameSlot_);
    insert(byTag_, object.tag_, object, object.tagSlot_);
}

void SceneIndex::remove(SceneObject& object) {
    erase(byName_, object.name_, object.nameSlot_, &SceneObject::nameSlot_);
    erase(byTag_, object.tag_, object.tagSlot_, &SceneObject::tagSlot_);
}

const std::vector<SceneObject*>& SceneIndex::lookUp(const Buckets& buckets, std::string_view key) {
    static const std::vector<SceneObject*> none;
    const auto it = buckets.find(key);
    return it == buckets.end() ? none : it->second;
}

const std::vector<SceneObject*>& SceneIndex::named(std::string_view name) const {
    return lookUp(byName_, name);
}

const std::vector<SceneObject*>& SceneIndex::tagged(std::string_view tag) const {
    return lookUp(byTag_, tag);
}

void SceneIndex::partChanged(const Part& part) {
    for (PartList& list : lists_)
        if (list.filter(part)) list.stale = true;
}

void SceneIndex::orderChanged() {
    for (PartList& list : lists_) list.stale = true;
}

const std::vector<Part*>& SceneIndex::parts(PartFilter filter,
                                            const std::vector<SceneObject*>& roots) {
    auto it = std::find_if(lists_.begin(), lists_.end(),
                           [&](const PartList& l) { return l.filter == filter; });
    if (it == lists_.end()) {
        lists_.push_back({filter, {}, true});
        it = std::prev(lists_.end());
    }
    const auto at = it - lists_.begin();
    if (lists_[at].stale) rebuildStale(roots);
    return lists_[at].parts;
}

// One walk refills every list that needs it: a spear that comes with a sprite, a body and a
// trail costs one pass over the scene, not one per module.
void SceneIndex::rebuildStale(const std::vector<SceneObject*>& roots) {
    for (PartList& list : lists_)
        if (list.stale) list.parts.clear();
    for (const SceneObject* r : roots) collect(*r);
    for (PartList& list : lists_) list.stale = false;
}

void SceneIndex::collect(const SceneObject& object) {
    for (const auto& p : object.parts_) {
        if (p->removalPending()) continue;
        for (PartList& list : lists_)
            if (list.stale && list.filter(*p)) list.parts.push_back(p.get());
    }
    for (const SceneObject* c : object.children_) collect(*c);
}
