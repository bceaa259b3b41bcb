// Cost of drawing a paragraph in each language, drawn afresh versus served from the text cache.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/text/TextRenderer.h"

namespace {

// Plain pointer, so an entry must outlive its use; the table below fills it with string literals,
// which last for the whole run.
struct Paragraph {
    vel::TextLanguage language;
    const char* text;
};

// The table's order gives the benchmark argument its meaning: 0 is English, 11 is Thai. Both
// DenseRange(0, 11) registrations depend on there being twelve entries, so change them along with
// the table.
const std::vector<Paragraph>& Paragraphs() {
    static const std::vector<Paragraph> paragraphs = {
        {vel::TextLanguage::English, "The old lighthouse keeper climbed the stairs every night. Tonight the lamp would not light, and the ships were coming home."},
        {vel::TextLanguage::French, "Le vieux gardien du phare montait l'escalier chaque soir. Ce soir, la lampe refusait de s'allumer, et les navires rentraient."},
        {vel::TextLanguage::Japanese, "年老いた灯台守は毎晩階段を上った。今夜はランプが灯らず、船が港へ帰ってくるところだった。"},
        {vel::TextLanguage::Korean, "늙은 등대지기는 매일 밤 계단을 올랐다. 오늘 밤에는 등불이 켜지지 않았고, 배들이 돌아오고 있었다."},
        {vel::TextLanguage::SimplifiedChinese, "老灯塔看守人每天晚上都爬上楼梯。今晚灯怎么也点不亮，而船只正在归航。"},
        {vel::TextLanguage::TraditionalChinese, "老燈塔看守人每天晚上都爬上樓梯。今晚燈怎麼也點不亮，而船隻正在歸航。"},
        {vel::TextLanguage::Russian, "Старый смотритель маяка каждый вечер поднимался по лестнице. Сегодня лампа не зажглась, а корабли возвращались домой."},
        {vel::TextLanguage::Portuguese, "O velho faroleiro subia as escadas todas as noites. Esta noite a lâmpada não acendia, e os navios estavam voltando."},
        {vel::TextLanguage::Indonesian, "Penjaga mercusuar tua itu menaiki tangga setiap malam. Malam ini lampunya tidak mau menyala, dan kapal-kapal sedang pulang."},
        {vel::TextLanguage::Spanish, "El viejo farero subía las escaleras cada noche. Esta noche la lámpara no se encendía, y los barcos volvían a casa."},
        {vel::TextLanguage::Vietnamese, "Người gác hải đăng già leo cầu thang mỗi đêm. Đêm nay đèn không chịu sáng, và những con tàu đang trở về."},
        {vel::TextLanguage::Thai, "ผู้เฝ้าประภาคารชราปีนบันไดทุกคืน คืนนี้ตะเกียงไม่ยอมติด และเรือกำลังกลับบ้าน 12 ลำ"},
    };
    return paragraphs;
}

// Size, box, wrapping and alignment are the same for each paragraph, so the rows differ only in
// language and text.
vel::TextStyle StyleFor(vel::TextLanguage language) {
    vel::TextStyle style;
    style.language = language;
    style.pixelSize = 28;
    style.boxWidth = 600;
    style.wrap = true;
    style.align = vel::TextAlign::Center;
    return style;
}

// Built on the first call and shared by the renderers here, so that a new renderer does not bring
// a new font library with it.
vel::FontLibrary& Fonts() {
    static vel::FontLibrary fonts;
    return fonts;
}

void BM_Uncached(benchmark::State& state) {
    vel::TextRenderer renderer(Fonts());
    // The index is not checked: an argument beyond the table would read past its end.
    const auto& p = Paragraphs()[static_cast<std::size_t>(state.range(0))];
    auto style = StyleFor(p.language);
    // DoNotOptimize keeps the compiler from dropping a drawing whose result nobody reads.
    for (auto _ : state) benchmark::DoNotOptimize(renderer.Rasterize(p.text, style));
    state.SetLabel(std::string(vel::LanguageTag(p.language)));
}
// Both ends are included, so this registers twelve runs, one for each paragraph.
BENCHMARK(BM_Uncached)->DenseRange(0, 11)->Unit(benchmark::kMicrosecond);

void BM_Cached(benchmark::State& state) {
    vel::TextRenderer renderer(Fonts());
    const auto& p = Paragraphs()[static_cast<std::size_t>(state.range(0))];
    auto style = StyleFor(p.language);
    // Fills the cache outside the timed loop; without it the first iteration would include the
    // drawing itself.
    renderer.Render(p.text, style);
    for (auto _ : state) benchmark::DoNotOptimize(renderer.Render(p.text, style));
    state.SetLabel(std::string(vel::LanguageTag(p.language)));
}
BENCHMARK(BM_Cached)->DenseRange(0, 11)->Unit(benchmark::kMicrosecond);

// A frame's worth of labels in all twelve languages, all unchanged since the last frame.
double MicrosecondsPerCachedLabel() {
    vel::TextRenderer renderer(Fonts());
    // Warms the cache with each label first, so the clock below starts with no drawing left to do.
    for (const auto& p : Paragraphs()) renderer.Render(p.text, StyleFor(p.language));
    const int rounds = 20000;
    auto start = std::chrono::steady_clock::now();
    // StyleFor is called inside the timed loop, so building the style counts towards the figure,
    // unlike in BM_Cached.
    for (int i = 0; i < rounds; ++i)
        for (const auto& p : Paragraphs()) benchmark::DoNotOptimize(renderer.Render(p.text, StyleFor(p.language)));
    std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
    // With twelve paragraphs the divisor is 20000 * 12 = 240000 calls, so 480000 us elapsed would
    // give 2 us per label.
    return elapsed.count() / (rounds * static_cast<double>(Paragraphs().size()));
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Measured by its own loop, so the figure is printed last whichever benchmarks the command
    // line selected.
    std::printf("text_render: %.3f us per cached label\n", MicrosecondsPerCachedLabel());
    return 0;
}
