// Frame cost of levels 7 to 9 at their busiest moments, with the software renderer at 720x1280:
// the choice with both badges pulsing, the spider held over the rival, and the bush under the
// finger (a stamp and the count of what is left every frame). One whole engine frame each, drawing
// included. Prints the worst case's ms per frame last.
#include "LevelFrameBench.h"

namespace {

using LevelFrameBench::Drag;
using LevelFrameBench::Play;
using LevelFrameBench::ScreenOf;

void BM_Level7TheChoice(benchmark::State& state) {
    LevelFrameBench::Frame(state, 7, [](vel::Engine& engine) { engine.RunFrames(30); });
}
void BM_Level8HoldingTheSpider(benchmark::State& state) {
    LevelFrameBench::Frame(state, 8, [](vel::Engine& engine) {
        engine.RunFrames(60);  // the spider drops down its thread
        vel::Transform* rival = LevelManager::Instance().currentLevel->transform().Find("GameScreen/girlCharacter/Girl");
        vel::Vector3 at = vel::Camera::main().WorldToScreenPoint(rival->position() + vel::Vector3{0, 3.2f, 0});
        Play(engine, Drag(ScreenOf("GameScreen/spiderWeb/spider"), {at.x, at.y}, 20, false));
    });
}
void BM_Level9Rubbing(benchmark::State& state) {
    // The finger held on the bush's edge: a stamp and the count of what is left, every frame.
    LevelFrameBench::Frame(state, 9, [](vel::Engine& engine) {
        vel::Vector2 bush = ScreenOf("GameScreen/Bush");
        auto rub = std::make_shared<vel::ScriptedInput>();
        rub->Press({bush.x - 120, bush.y + 100});
        engine.input().Play(rub);
        engine.Tick();
        engine.Tick();
    });
}
BENCHMARK(BM_Level7TheChoice)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Level8HoldingTheSpider)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Level9Rubbing)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return LevelFrameBench::RunAndPrintWorst(argc, argv, "levels7_9_frame"); }
