// The headless game for the small popups: the share sheet and the store page are fakes, taps go
// through the real raycast by scene path, and a popup's state is read by its UI type.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/ScriptRunner.h"
#include "engine/ui/EventSystem.h"
#include "framework/Model_LocalizationText.h"
#include "framework/Model_UI.h"
#include "framework/UIMgr.h"
#include "platform/share/FakeShareService.h"
#include "platform/share/ShareService.h"
#include "platform/storepage/FakeStorePageService.h"
#include "platform/storepage/StorePageService.h"
#include "tests/screens/ScreenFixture.h"

class PopupTest : public ScreenTest {
protected:
    using UIType = Model_UI::UIType;
    using ContentType = LocalizationData::ContentType;

    void SetUp() override {
        ScreenTest::SetUp();
        ShareService::SetDefaultInstance(share);
        StorePageService::SetDefaultInstance(store);
    }
    void TearDown() override {
        ShareService::SetDefaultInstance(nullptr);
        StorePageService::SetDefaultInstance(nullptr);
        ScreenTest::TearDown();
    }

    // A click at the centre of the node at `path` ("PopupRate/IMG_Panel/BUT_Later").
    void Tap(const std::string& path) {
        GameObject* node = ScriptRunner::FindByScenePath(path);
        ASSERT_NE(node, nullptr) << path;
        engine.Events().Click(EventSystem::ScreenCenterOf(*node, engine.Width(), engine.Height()));
    }
    // Made and shown (a hidden popup stays made).
    static bool Shown(UIType type) {
        const auto& open = Model_UI::Instance()->existUIObjDict;
        const auto it = open.find(type);
        return it != open.end() && it->second && it->second->ActiveInHierarchy();
    }
    static GameObject* Screen(UIType type) {
        const auto& open = Model_UI::Instance()->existUIObjDict;
        const auto it = open.find(type);
        return it != open.end() ? it->second.Get() : nullptr;
    }
    // The text a view shows for `type` in the current language.
    static std::string Localized(ContentType type, const std::vector<std::string>& args = {}) {
        std::string format;
        std::shared_ptr<Font> font;
        if (!Model_LocalizationText::Instance()->TryGetLocalizationTextFormat(type, format, font)) {
            return "(missing)";
        }
        return Model_LocalizationText::FormatContent(format, args);
    }

    std::shared_ptr<FakeShareService> share = std::make_shared<FakeShareService>();
    std::shared_ptr<FakeStorePageService> store = std::make_shared<FakeStorePageService>();
};
