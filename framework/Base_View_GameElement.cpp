// The view's child map and canvas sorting helpers.
#include "framework/Base_View_GameElement.h"

#include "engine/render/Canvas.h"

// Indexes the descendants of an element by slash-separated path when the view is created, and
// answers lookups from that map alone, so objects added later are unknown until they are loaded
// too. The sorting helpers build on each other: the member version targets the element's own
// object, the next one makes sure a canvas exists, and the last one writes the layer and order to
// it.
GameObject* Base_View_GameElement::GetViewObj(const std::string& path) const {
    const auto it = viewDict.find(path);
    return it == viewDict.end() ? nullptr : it->second.Get();
}

void Base_View_GameElement::LoadAllObject(GameObject* root, const std::string& path) {
    if (root == nullptr) {
        return;
    }
    for (GameObject* child : root->GetChildren()) {
        if (!child->IsAlive()) {
            continue;
        }
        const std::string key = path + child->GetName();
        // A known key also ends the descent, so loading the same root again picks up new direct
        // children but nothing new below the known ones.
        if (viewDict.count(key) != 0) {
            continue;
        }
        viewDict.emplace(key, child);
        // With an empty path, child IMG_Panel is stored as "IMG_Panel"; its children are then
        // visited with "IMG_Panel/", which gives "IMG_Panel/BUT_Exit".
        LoadAllObject(child, key + "/");
    }
}

void Base_View_GameElement::SetCanvasSorting(const std::string& sortingLayerName, int sortingOrder) {
    SetTransformCanvasSorting(GetGameObject(), sortingLayerName, sortingOrder);
}

void Base_View_GameElement::SetChildCanvasSorting(GameObject* node, const std::string& sortingLayerName,
                                                  int sortingOrder) {
    if (node == nullptr) {
        return;
    }
    if (Canvas* canvas = node->GetComponent<Canvas>()) {
        canvas->SetOverrideSorting(true);
        canvas->SetSortingLayerName(sortingLayerName);
        canvas->SetSortingOrder(sortingOrder);
    }
}

void Base_View_GameElement::SetTransformCanvasSorting(GameObject* node, const std::string& sortingLayerName,
                                                      int sortingOrder) {
    if (node == nullptr) {
        return;
    }
    if (node->GetComponent<Canvas>() == nullptr) {
        node->AddComponent<Canvas>();
    }
    SetChildCanvasSorting(node, sortingLayerName, sortingOrder);
}
