// SPDX-License-Identifier: MIT
// Cost of drag to snap: one processed drag event with nine zones, and one overlay repaint.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <string>

#include "bench/nine_zones.h"
#include "bench/sim_drag.h"
#include "dragsnap/drag_snap.h"
#include "dragsnap/overlay_view.h"
#include "model/store.h"
#include "support/sim/sim_desktop.h"

namespace mavelorn {
namespace {

// The drag tracker's view of an overlay that keeps nothing, so the figure is the tracker's own.
class DiscardingOverlay : public Overlay {
public:
    void show(const std::vector<OverlayScreen>& screens) override { benchmark::DoNotOptimize(screens.data()); }
    void hide() override {}
};

void dragEventWithNineZones(benchmark::State& state) {
    bench::SimDrag drag;
    Store::resetShared();
    Store::shared().settings.zones = bench::nineZones();
    Store::shared().settings.gap = 10;
    DiscardingOverlay overlay;
    if (!drag.begin(&overlay)) state.SkipWithError("the drag was not recognised");
    for (auto _ : state) drag.next();
    // A copy of its own: newer Google Benchmark deprecates the const-reference overload.
    auto tracking = drag.tracker.tracking();
    benchmark::DoNotOptimize(tracking);
    Store::resetShared();
}
BENCHMARK(dragEventWithNineZones);

void overlayRepaintAt1440x900(benchmark::State& state) {
    sim::SimDesktop desktop;  // a store to read
    OverlayView view;
    view.resize(1440, 900);
    std::vector<OverlayItem> items;
    for (int i = 0; i < 9; ++i) {
        const Rect r{(i % 3) * 480.0, 25 + (i / 3) * 292.0, 480, 291};
        items.push_back({r, i == 4, std::to_string(i + 1)});
    }
    view.setItems(items);
    QImage image(1440, 900, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // What a repaint of the translucent window does: clear, then draw every item.
        image.fill(Qt::transparent);
        QPainter p(&image);
        view.paintItems(p);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(overlayRepaintAt1440x900)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mavelorn

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
