// Faces are opened by the first label of their language that is drawn, not by the labels that
// exist: a scene with every language in it but one shown opens one face.
#include <memory>

#include <gtest/gtest.h>

#include "platform/render/SoftwareDevice.h"
#include "platform/ui/UiFixture.h"

namespace vel::test {
namespace {

class FaceLoadingTest : public UiTest {
protected:
    FaceLoadingTest() { RenderSystem::Of(engine()).SetDevice(std::make_unique<SoftwareDevice>(720, 1280)); }

    GameObject& Caption(const char* language, const char* text, float y) {
        GameObject& o = Box(language, nullptr, {360, y}, {600, 80});
        Label& label = o.AddComponent<Label>();
        label.language = language;
        label.text = text;
        return o;
    }
};

TEST_F(FaceLoadingTest, AFaceOpensWhenALabelOfItsLanguageIsFirstDrawn) {
    Caption("en", "Tap to start", 1100);
    GameObject& ja = Caption("ja", "タップしてスタート", 900);
    GameObject& th = Caption("th", "แตะเพื่อเริ่มเกม", 700);
    ja.SetActive(false);
    th.SetActive(false);
    engine().RunFrames(3);
    EXPECT_EQ(Logged("font: opened"), 1u);
    EXPECT_EQ(Logged("font: opened NotoSans-Regular.ttf#0 for en"), 1u);

    ja.SetActive(true);
    engine().RunFrames(1);
    EXPECT_EQ(Logged("for ja"), 1u) << "the Japanese face opens with the first drawn Japanese label";
    EXPECT_EQ(Logged("for th"), 0u);

    th.SetActive(true);
    engine().RunFrames(3);
    EXPECT_EQ(Logged("for th"), 1u);
    EXPECT_EQ(Logged("font: opened"), 3u) << "each face is opened once";
}

}  // namespace
}  // namespace vel::test
