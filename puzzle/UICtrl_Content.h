// The view of a tube's liquid: the liquid image with its own copy of the theme's content
// material, the pouring stream with its own copy of the flow material, and the splash. The
// material parameters written here are what the liquid drawer reads. While the tube's glass
// fades in, the liquid fades in with it: it tints its own subtree.
#pragma once

#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/SubtreeTint.h"
#include "engine/tween/SequenceHandle.h"
#include "framework/Base_View_GameElement.h"
#include "puzzle/FlowImage.h"
#include "puzzle/LiquidImage.h"
#include "puzzle/Model_Content.h"

class UICtrl_Content : public Base_View_GameElement, public SubtreeTint {
public:
    using LiquidType = Model_Content::LiquidType;

    // Wave, colours, then surface lines.
    static void SetContentMaterialData(Material& material, LiquidType type, const std::vector<Color>& colors,
                                       float angle, const std::vector<float>& heights);
    // Amplitude, angular velocity and frequency: still while idle or filling, rippling while
    // pouring out.
    static void SetMaterialWave(Material& material, LiquidType type);
    static void SetMaterialColors(Material& material, const std::vector<Color>& colors);
    // One colour mark per slot (a ColorMarks symbol, negative for none).
    static void SetMaterialMarks(Material& material, std::vector<float> marks);
    // One surface line per filled slot from the bottom: each leaves exactly the slots' summed
    // height of the unit square below it at the tilt `angle` (degrees).
    static void SetMaterialLine(Material& material, float angle, const std::vector<float>& heights);

    // Absent materials (a theme whose assets failed to load) become empty ones: the liquid then
    // still has colours and lines, only no look of its own.
    void InitLiquid(const Material* content, const Material* flow, float ratio);
    void InitContentMaterial(const Material* content);
    // A new theme's material that keeps the surface, waves and colours of the current one.
    void ChangeContentMaterial(const Material* content);
    void InitFlowMaterial(const Material* flow);
    void SetFlowHeight(float height);
    void SetFlowColor(Color color);
    void SetBloomState(bool isEnable);
    void SetBloomColor(Color color);
    void SetBloomLocalPosition(Vector3 localPosition);
    std::vector<ParticleSystem*> GetBloomParticleSystem() const;
    // Transparent now, then opaque over `fadeInTime` after `delayTime`, as the glass does.
    void SetContentFadeIn(float delayTime, float fadeInTime);
    float FadeAlpha() const { return fadeAlpha; }
    Color StateTint() const override { return Color::White().WithAlpha(fadeAlpha); }
    // A stopped fade leaves the liquid shown: it is never left invisible.
    void StopAllAnims() override;

    Material* ContentMaterial() const { return contentMaterial.get(); }
    Material* FlowMaterial() const { return flowMaterial.get(); }
    LiquidImage* ContentImage() const { return contentImage; }
    ::FlowImage* FlowImage() const { return flowImage; }
    float HeightRatio() const { return heightRatio; }

protected:
    void Awake() override;

private:
    void ScaleEffectTexture();

    GameObject* contentImageTrans = nullptr;
    LiquidImage* contentImage = nullptr;
    std::shared_ptr<Material> contentMaterial;
    GameObject* flowImageRectTrans = nullptr;
    ::FlowImage* flowImage = nullptr;
    std::shared_ptr<Material> flowMaterial;
    GameObject* bloomTrans = nullptr;
    ParticleSystem* bloomPS = nullptr;
    float heightRatio = 1;
    float fadeAlpha = 1;
    SequenceHandle contentFadeSequence;
};
