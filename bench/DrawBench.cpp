// Drawing a screen of 300 nodes (images and texts) at 1080 x 1920 with the software renderer:
// the time per frame, split into building the draw list and the renderer's own work.
#include <benchmark/benchmark.h>

#include "engine/core/AppPaths.h"
#include "engine/loop/Engine.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ResMgr.h"

namespace {

// Lays the nodes out in 10 columns and 30 rows: x runs from -450 to 450, y from 900 down to 900 -
// 29 * 60 = -840. Nodes of 96 x 56 on a 100 x 60 pitch leave gaps of 4, so their rectangles do not
// overlap.
void BuildScreen() {
    GameObject* canvas = GameObject::Create("CanvasExpand");
    canvas->AddComponent<Canvas>()->SetSortingLayerName("UI");
    canvas->AddComponent<CanvasScaler>();
    // One font object is shared by all the texts.
    auto font = std::make_shared<Font>(POURLUME_DEFAULT_DATA_DIR "/GUI/Fonts/Arial Rounded MT Pro SDF.ttf");
    const char* sprites[] = {"GUI/Sprite/Common/ButtonBlue.png", "GUI/Sprite/Common/CoinIcon.png",
                             "GUI/Sprite/Common/PanelFrame.png", "GUI/Sprite/Icon/StarOnIcon.png"};
    for (int i = 0; i < 300; ++i) {
        GameObject* node = GameObject::Create("Node" + std::to_string(i), canvas);
        const int column = i % 10;
        const int row = i / 10;
        node->Transform().SetLocalPosition({-450.0f + column * 100.0f, 900.0f - row * 60.0f, 0});
        node->Transform().SetSizeDelta({96, 56});
        // Every third node is a text, which makes 100 texts and 200 images.
        if (i % 3 == 2) {
            auto* text = node->AddComponent<Text>();
            text->SetFont(font);
            text->SetFontSize(32);
            text->SetText("Lv " + std::to_string(i));
        } else {
            auto* image = node->AddComponent<Image>();
            // The step of 4 shares no factor with the step of 3 above, so the images still use all
            // four sprites.
            image->SetSprite(ResMgr::Instance()->GetAssetCache<Sprite>(sprites[i % 4]));
        }
    }
}

void BM_DrawThreeHundredNodes(benchmark::State& state) {
    // Set before BuildScreen, which asks ResMgr for sprites by relative path.
    AppPaths::SetDataDir(POURLUME_DEFAULT_DATA_DIR);
    EngineSettings settings;
    settings.headless = true;
    settings.width = 1080;
    settings.height = 1920;
    Engine engine(settings);
    BuildScreen();
    engine.StepFrames(2);
    engine.DrawIfStale();  // rasterize sprites and texts once
    double build = 0;
    double render = 0;
    for (auto _ : state) {
        engine.Step();
        engine.DrawIfStale();
        // The drawer reports its latest draw only, so the figures are summed here and divided by
        // the iteration count below. The benchmark's own time also includes Step, so it can exceed
        // build_ms plus render_ms.
        build += engine.Drawer().LastBuildMilliseconds();
        render += engine.Drawer().LastRenderMilliseconds();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["build_ms"] = build / frames;
    state.counters["render_ms"] = render / frames;
}
BENCHMARK(BM_DrawThreeHundredNodes)->Unit(benchmark::kMillisecond);

}  // namespace
