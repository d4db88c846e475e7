// Base of every view: it knows its element's child objects by path ("IMG_Panel/BUT_Exit"), its
// canvases and its animations. Animations stop whenever the element is hidden.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class Base_View_GameElement : public Component {
public:
    // Every descendant by path; the first of two same-named siblings wins, and the second one's
    // subtree is not reachable at all.
    const std::unordered_map<std::string, Ref<GameObject>>& ViewDict() const { return viewDict; }
    // The descendant at that path, or nothing.
    GameObject* GetViewObj(const std::string& path) const;

    virtual void StopAllAnims() {}

    void SetCanvasSorting(const std::string& sortingLayerName, int sortingOrder);
    // Only when `node` has a canvas.
    static void SetChildCanvasSorting(GameObject* node, const std::string& sortingLayerName, int sortingOrder);
    // Adds a canvas to `node` when it has none.
    static void SetTransformCanvasSorting(GameObject* node, const std::string& sortingLayerName, int sortingOrder);

    void LoadAllObject(GameObject* root, const std::string& path);

protected:
    void Awake() override { LoadAllObject(GetGameObject(), ""); }
    void OnDisable() override { StopAllAnims(); }

private:
    std::unordered_map<std::string, Ref<GameObject>> viewDict;
};
