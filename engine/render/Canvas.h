// Sets the sorting layer and order of its node's subtree. A canvas on a root object (or with
// overrideSorting) starts a new sorting; a nested canvas without it inherits its parent's.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/render/SortingLayer.h"

class Canvas : public Component {
public:
    const std::string& SortingLayerName() const { return sortingLayerName; }
    int SortingLayerIndex() const { return sortingLayerIndex; }
    int SortingOrder() const { return sortingOrder; }
    bool OverrideSorting() const { return overrideSorting; }
    void SetSortingLayerName(const std::string& name) {
        sortingLayerName = name;
        sortingLayerIndex = SortingLayer::IndexOf(name);
    }
    void SetSortingOrder(int order) { sortingOrder = order; }
    void SetOverrideSorting(bool value) { overrideSorting = value; }

private:
    std::string sortingLayerName = "Default";
    int sortingLayerIndex = 0;
    int sortingOrder = 0;
    bool overrideSorting = true;
};
