// Writing the liquid's material parameters, and the stream and splash.
#include "puzzle/UICtrl_Content.h"

#include <cmath>
#include <random>

#include "engine/core/GameObject.h"
#include "engine/math/Angles.h"
#include "engine/tween/TweenMgr.h"

namespace {

// Turns a tube's liquid state into parameters on its private material copies, and drives the
// stream image, the splash and the fade-in. The static writers work on any material and turn layer
// heights and tilt into one straight line per layer across a unit square. InitLiquid sets
// everything up for a theme, and ChangeContentMaterial later swaps the theme while carrying the
// current surface over. The fade only changes a number, which StateTint hands out as the tint.
constexpr float WAVE_AMPLITUDE = 0.05f;
constexpr float WAVE_ANGULAR_VELOCITY = 5;
constexpr float WAVE_FREQUENCY = 12;

// A fixed seed keeps headless runs repeatable; each content still draws its own phase.
float RandomPhase() {
    // One generator serves all contents, so each phase depends on how many were drawn before it.
    static std::mt19937 random(20261223u);
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(random);
}

}  // namespace

void UICtrl_Content::Awake() {
    Base_View_GameElement::Awake();
    contentImageTrans = GetViewObj("IMG_Content");
    if (contentImageTrans != nullptr) {
        contentImage = contentImageTrans->GetComponent<LiquidImage>();
        // The drawing component is added when the prefab object has none; the splash below is only
        // looked up.
        if (contentImage == nullptr) {
            contentImage = contentImageTrans->AddComponent<LiquidImage>();
        }
    }
    flowImageRectTrans = GetViewObj("IMG_Flow");
    if (flowImageRectTrans != nullptr) {
        // The leading :: is needed because this class has a method called FlowImage that hides the
        // type.
        flowImage = flowImageRectTrans->GetComponent<::FlowImage>();
        if (flowImage == nullptr) {
            flowImage = flowImageRectTrans->AddComponent<::FlowImage>();
        }
    }
    bloomTrans = GetViewObj("TubeBloom");
    if (bloomTrans != nullptr) {
        bloomPS = bloomTrans->GetComponent<ParticleSystem>();
    }
}

void UICtrl_Content::SetContentMaterialData(Material& material, LiquidType type,
                                            const std::vector<Color>& colors, float angle,
                                            const std::vector<float>& heights) {
    // Colour marks are not part of this; they need their own SetMaterialMarks call.
    SetMaterialWave(material, type);
    SetMaterialColors(material, colors);
    SetMaterialLine(material, angle, heights);
}

void UICtrl_Content::SetMaterialWave(Material& material, LiquidType type) {
    const bool pouringOut = type == LiquidType::POUR_OUT;
    material.SetFloat("waveAmplitude", pouringOut ? WAVE_AMPLITUDE : 0);
    material.SetFloat("waveAngularVelocity", pouringOut ? WAVE_ANGULAR_VELOCITY : 0);
    // ChangeContentMaterial copies this key under the same spelling, so the two must change
    // together.
    material.SetFloat("waveRequency", pouringOut ? WAVE_FREQUENCY : 0);
}

void UICtrl_Content::SetMaterialColors(Material& material, const std::vector<Color>& colors) {
    material.SetColorArray("waterColors", colors);
}

void UICtrl_Content::SetMaterialMarks(Material& material, std::vector<float> marks) {
    material.SetFloatArray("waterMarks", std::move(marks));
}

void UICtrl_Content::SetMaterialLine(Material& material, float angle, const std::vector<float>& heights) {
    // The surface is y = k * x + b over the unit square, and the loop solves b for each layer. A
    // positive angle gives a negative k, a line falling to the right; c is the steepness without
    // its direction.
    const float k = std::tan(DegreesToRadians(-angle));
    const float c = std::fabs(k);
    std::vector<float> intercepts(heights.size(), 0.0f);
    int maxIndex = 0;
    float s = 0;
    for (std::size_t slot = 0; slot < heights.size(); ++slot) {
        // Layers are stacked from the bottom, so the first empty slot ends the liquid. Slots after
        // it keep intercept 0, even if they hold a height.
        if (heights[slot] <= 0) {
            break;
        }
        // Each line bounds the sum of all layers up to its own, not that layer alone.
        s += heights[slot];
        float b = 0;
        // Here a line through the middle would dip below the bottom edge. With s = 0.25 and k =
        // -1, c = 1 exceeds 0.5 but not 2, so b = sqrt(0.5), about 0.707, and the triangle holds
        // 0.707 * 0.707 / 2 = 0.25.
        if (s < 0.5f && c > 2 * s) {
            // The liquid is a triangle in a lower corner, or a band between the bottom and top
            // edges once the line is steep.
            b = c > 1 / (2 * s) ? c * s + 0.5f : std::sqrt(2 * c * s);
            // The formulas give the height at the wall where the liquid gathers. For a rising line
            // that is the right wall, so going back to x = 0 takes off one full slope.
            if (k >= 0) {
                b -= c;
            }
        } else if (s >= 0.5f && 2 * (1 - s) < c) {
            // Twice the empty area. With s = 0.75 and k = 1, e = 0.5 and b = 1 - sqrt(0.5), about
            // 0.293, which leaves an empty corner of 0.25.
            const float e = 2 * (1 - s);
            if (c > 1 / e) {
                // Steep: the line crosses the bottom and top edges, and the area left of it
                // (right of it for k >= 0) is s.
                b = c * s + 0.5f;
                if (k >= 0) {
                    b -= c;
                }
            } else {
                // The empty part is a triangle in an upper corner.
                b = 1 - std::sqrt(c * e);
                // For a falling line the empty corner is at the right wall, so the height found
                // there is carried back to x = 0; k is negative, so b grows.
                if (k < 0) {
                    b -= k;
                }
            }
        } else {
            // The line meets both side walls, so passing through (0.5, s) is enough: what it gains
            // on one side it loses on the other. With s = 0.5 and k = -1, b is 1.
            b = s - k / 2;
        }
        intercepts[slot] = b;
        maxIndex = static_cast<int>(slot);
    }
    material.SetFloatArray("waterLineBs", std::move(intercepts));
    material.SetInt("waterLineMaxIndex", maxIndex);
    material.SetFloat("waterLineK", k);
}

void UICtrl_Content::InitLiquid(const Material* content, const Material* flow, float ratio) {
    // Must be stored before the content material is made, because ScaleEffectTexture reads it.
    heightRatio = ratio;
    InitContentMaterial(content);
    InitFlowMaterial(flow);
    SetFlowHeight(0);
    SetBloomState(false);
}

void UICtrl_Content::InitContentMaterial(const Material* content) {
    // Works on a copy, so the parameters of one tube never reach the theme's material or another
    // tube.
    contentMaterial = std::make_shared<Material>(content != nullptr ? *content : Material("Liquid"));
    ScaleEffectTexture();
    contentMaterial->SetFloat("initAnimTime", RandomPhase());
    if (contentImage != nullptr) {
        contentImage->SetMaterial(contentMaterial);
    }
}

void UICtrl_Content::ChangeContentMaterial(const Material* content) {
    // Holds the old material alive while its values are read, since the member is replaced on the
    // next line.
    const std::shared_ptr<Material> previous = contentMaterial;
    contentMaterial = std::make_shared<Material>(content != nullptr ? *content : Material("Liquid"));
    if (previous != nullptr) {
        // A parameter added to the writers above has to be copied here as well, or it is lost when
        // the theme changes. The texture scale is left out on purpose: it belongs to the new
        // theme.
        contentMaterial->SetFloat("initAnimTime", previous->GetFloat("initAnimTime"));
        contentMaterial->SetFloat("waterLineK", previous->GetFloat("waterLineK"));
        contentMaterial->SetFloat("waveAmplitude", previous->GetFloat("waveAmplitude"));
        contentMaterial->SetFloat("waveAngularVelocity", previous->GetFloat("waveAngularVelocity"));
        contentMaterial->SetFloat("waveRequency", previous->GetFloat("waveRequency"));
        contentMaterial->SetInt("waterLineMaxIndex", previous->GetInt("waterLineMaxIndex"));
        contentMaterial->SetFloatArray("waterLineBs", previous->GetFloatArray("waterLineBs"));
        contentMaterial->SetColorArray("waterColors", previous->GetColorArray("waterColors"));
        contentMaterial->SetFloatArray("waterMarks", previous->GetFloatArray("waterMarks"));
    }
    ScaleEffectTexture();
    if (contentImage != nullptr) {
        contentImage->SetMaterial(contentMaterial);
    }
}

void UICtrl_Content::ScaleEffectTexture() {
    const Vector2 scale = contentMaterial->GetTextureScale("_EffectTex");
    // Multiplies what is already there, so it may run only once per fresh copy. With a y scale of
    // 2 and a ratio of 1.5 the first call gives 3, a second would give 4.5.
    contentMaterial->SetTextureScale("_EffectTex", {scale.x, scale.y * heightRatio});
}

void UICtrl_Content::InitFlowMaterial(const Material* flow) {
    // The stream's colour outlives a change of material; before the first one it is COLOR_NULL.
    const Color previous = flowMaterial != nullptr
                               ? flowMaterial->GetColor("_Color", Model_Content::COLOR_NULL)
                               : Model_Content::COLOR_NULL;
    flowMaterial = std::make_shared<Material>(flow != nullptr ? *flow : Material("LiquidFlow"));
    flowMaterial->SetColor("_Color", previous);
    if (flowImage != nullptr) {
        flowImage->SetColor(previous);
        flowImage->SetMaterial(flowMaterial);
    }
}

void UICtrl_Content::SetFlowHeight(float height) {
    if (flowImageRectTrans != nullptr) {
        RectTransform& rect = flowImageRectTrans->Transform();
        // Only the height changes; the width stays as laid out.
        rect.SetSizeDelta({rect.SizeDelta().x, height});
    }
}

void UICtrl_Content::SetFlowColor(Color color) {
    if (flowMaterial != nullptr) {
        // The colour is kept in both places, and InitFlowMaterial later reads it back from the
        // material.
        flowMaterial->SetColor("_Color", color);
    }
    if (flowImage != nullptr) {
        flowImage->SetColor(color);
    }
}

void UICtrl_Content::SetBloomState(bool isEnable) {
    if (bloomPS == nullptr) {
        return;
    }
    if (isEnable) {
        bloomPS->Play();
    } else {
        bloomPS->Stop();
    }
}

void UICtrl_Content::SetBloomColor(Color color) {
    if (bloomPS != nullptr) {
        bloomPS->Main().startColor = color;
    }
}

void UICtrl_Content::SetBloomLocalPosition(Vector3 localPosition) {
    if (bloomTrans != nullptr) {
        bloomTrans->Transform().SetLocalPosition(localPosition);
    }
}

std::vector<ParticleSystem*> UICtrl_Content::GetBloomParticleSystem() const {
    if (bloomPS == nullptr) {
        return {};
    }
    return {bloomPS};
}

void UICtrl_Content::SetContentFadeIn(float delayTime, float fadeInTime) {
    contentFadeSequence.Kill();
    // Set at once, so the liquid is already invisible during the delay and not only when the tween
    // starts.
    fadeAlpha = 0;
    contentFadeSequence = TweenMgr::NewSequence()
                              .AppendInterval(delayTime)
                              .Append(TweenMgr::To(
                                          GetGameObject(), [this] { return fadeAlpha; },
                                          [this](float alpha) { fadeAlpha = alpha; }, 1.0f, fadeInTime)
                                          .SetEase(Ease::Linear))
                              .SetTarget(GetGameObject());
}

void UICtrl_Content::StopAllAnims() {
    // The tween is stopped before the alpha is set, so no later update can overwrite the 1.
    contentFadeSequence.Kill();
    fadeAlpha = 1;
}
