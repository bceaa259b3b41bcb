// Frame cost of levels 4 to 6 at their busiest moments, with the software renderer at 720x1280:
// the pipes while a line is drawn (one pipe already made), the towel held over the scene, and the
// barking dog held over the man. One whole engine frame each, drawing included. Prints the worst
// case's ms per frame last.
#include "LevelFrameBench.h"

namespace {

using LevelFrameBench::Drag;
using LevelFrameBench::Play;
using LevelFrameBench::ScreenOf;

void BM_Level4DrawingAPipe(benchmark::State& state) {
    LevelFrameBench::Frame(state, 4, [](vel::Engine& engine) {
        Play(engine, Drag(ScreenOf("GameScreen/mainPlay/red2"), ScreenOf("GameScreen/mainPlay/red1"), 20, true));
        Play(engine, Drag(ScreenOf("GameScreen/mainPlay/blue1"), {360, 560}, 20, false));
    });
}
void BM_Level5HoldingTheTowel(benchmark::State& state) {
    LevelFrameBench::Frame(state, 5, [](vel::Engine& engine) {
        Play(engine, Drag(ScreenOf("GameScreen/correctOldDress"), {300, 700}, 20, false));
    });
}
void BM_Level6HoldingTheDog(benchmark::State& state) {
    LevelFrameBench::Frame(state, 6, [](vel::Engine& engine) {
        vel::Transform* man = LevelManager::Instance().currentLevel->transform().Find("GameScreen/NPC/Man");
        vel::Vector3 at = vel::Camera::main().WorldToScreenPoint(man->position() + vel::Vector3{0, 2.4f, 0});
        Play(engine, Drag(ScreenOf("GameScreen/Dog"), {at.x, at.y}, 20, false));
    });
}
BENCHMARK(BM_Level4DrawingAPipe)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Level5HoldingTheTowel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Level6HoldingTheDog)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return LevelFrameBench::RunAndPrintWorst(argc, argv, "levels4_6_frame"); }
