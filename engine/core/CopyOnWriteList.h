// A list held as an immutable value: every change makes a new list, so a walk over a snapshot
// sees the items as they were when it began, whatever the walk itself adds or removes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

template <class T>
class CopyOnWriteList {
public:
    using List = std::vector<T>;
    // Never null and never changed once handed out; holding it keeps its items alive.
    using Snapshot = std::shared_ptr<const List>;

    Snapshot Items() const { return items; }
    std::size_t Size() const { return items->size(); }
    bool Empty() const { return items->empty(); }

    void Add(T item) {
        auto next = std::make_shared<List>(*items);
        next->push_back(std::move(item));
        items = std::move(next);
    }
    // Takes away every item that matches; the list is copied only when one does.
    template <class Pred>
    std::size_t RemoveIf(Pred pred) {
        if (std::none_of(items->begin(), items->end(), pred)) {
            return 0;
        }
        auto next = std::make_shared<List>(*items);
        const std::size_t removed = std::erase_if(*next, pred);
        items = std::move(next);
        return removed;
    }
    // Takes away the last item that matches, so that of two equal additions the later goes first.
    template <class Pred>
    bool RemoveLastIf(Pred pred) {
        const auto it = std::find_if(items->rbegin(), items->rend(), pred);
        if (it == items->rend()) {
            return false;
        }
        const auto index = std::distance(it, items->rend()) - 1;
        auto next = std::make_shared<List>(*items);
        next->erase(next->begin() + index);
        items = std::move(next);
        return true;
    }
    void Clear() { items = EmptyList(); }

private:
    // One shared empty list per item type, so that an unused list costs no allocation.
    static const Snapshot& EmptyList() {
        static const Snapshot empty = std::make_shared<const List>();
        return empty;
    }

    Snapshot items = EmptyList();
};
