// Text drawing: wrapping in the rect, explicit line breaks, and the render cache.
#include <gtest/gtest.h>

#include "engine/render/Canvas.h"
#include "engine/render/CanvasScaler.h"
#include "engine/ui/Text.h"
#include "tests/support/HeadlessEngine.h"

namespace {

// Lays out and draws one text on a scaled canvas, then reads the line count, width and render
// count the text reports about itself. Every change is followed by DrawnFrames before the next
// reading, because a step alone is not the drawing: the figures are checked only after DrawIfStale
// has had its turn.
class TextTest : public ::testing::Test {
protected:
    Text* MakeText(const std::string& content, float width) {
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>();
        GameObject* node = GameObject::Create("TEXT_Tip", canvas);
        node->Transform().SetSizeDelta({width, 400});
        auto* text = node->AddComponent<Text>();
        text->SetFont(std::make_shared<Font>(POURLUME_DEFAULT_DATA_DIR "/GUI/Fonts/LiberationSans SDF.ttf"));
        text->SetFontSize(48);
        text->SetText(content);
        return text;
    }
    // Frames that are drawn, as a windowed run draws every frame.
    void DrawnFrames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.Step();
            engine.DrawIfStale();
        }
    }
    Engine engine{HeadlessSettings(1080, 1920)};
};

TEST_F(TextTest, LongTextWrapsInsideItsRectAndLineBreaksAlwaysBreak) {
    Text* text = MakeText("No more moves! Use a hint or an extra tube to keep going.", 500);
    DrawnFrames(1);
    EXPECT_GT(text->RenderedLines(), 1);
    EXPECT_LE(text->RenderedWidth(), 500);
    // With wrapping off, the second line can come only from the "\n" in the text.
    text->SetWrap(false);
    text->SetText("First line\nSecond line");
    DrawnFrames(1);
    EXPECT_EQ(text->RenderedLines(), 2);
    text->SetText("One line");
    DrawnFrames(1);
    EXPECT_EQ(text->RenderedLines(), 1);
}

TEST_F(TextTest, UnchangedTextRendersOnceAndColourChangesNeverRerender) {
    Text* text = MakeText("Level 57", 600);
    DrawnFrames(10);
    EXPECT_EQ(text->RenderCount(), 1);
    text->SetColor({1, 0.8f, 0.3f, 0.5f});
    DrawnFrames(3);
    EXPECT_EQ(text->RenderCount(), 1);
    // The new text is as long as the old one, so the cache has to compare the content and not just
    // its length; the count goes from 1 to 2.
    text->SetText("Level 58");
    DrawnFrames(1);
    EXPECT_EQ(text->RenderCount(), 2);
}

}  // namespace
