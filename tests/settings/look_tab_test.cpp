// SPDX-License-Identifier: MIT
// The Appearance tab: what refresh shows, what each control stores, and the preview.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "model/store.h"
#include "placement/layout_switch.h"
#include "settings/look_tab.h"
#include "support/sim_fixture.h"

namespace mavelorn {
namespace {

using test::SimTest;

class LookTabTest : public SimTest {
protected:
    LookTabTest() {
        addPrimaryScreen();
        tab = std::make_unique<LookTab>();
        tab->setColourChooser([this](const Rgb& current, const QString&) {
            offered.push_back(current);
            return answer;
        });
        tab->refresh();
    }
    const OverlayStyle& look() { return store().layouts.overlay; }
    // The stored record, read back as the next start reads it.
    OverlayStyle storedLook() {
        Store::resetShared();
        return store().layouts.overlay;
    }

    std::unique_ptr<LookTab> tab;
    std::optional<Rgb> answer;
    std::vector<Rgb> offered;
};

TEST_F(LookTabTest, AChosenColourIsStoredAndShownAndTheDesktopsComesBack) {
    EXPECT_EQ(tab->zoneButton()->text(), "Desktop colour");
    EXPECT_FALSE(tab->accentButton()->isEnabled()) << "nothing to go back from";

    answer = Rgb{0x12, 0x34, 0x56};
    tab->zoneButton()->click();
    EXPECT_EQ(look().zone, answer);
    EXPECT_FALSE(look().highlight);
    EXPECT_EQ(tab->zoneButton()->text(), "#123456");
    EXPECT_TRUE(tab->accentButton()->isEnabled());

    answer.reset();  // the dialog cancelled: nothing changes
    tab->highlightButton()->click();
    EXPECT_FALSE(look().highlight);
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[0], offered[1]) << "both start at the desktop's colour";

    tab->accentButton()->click();
    EXPECT_FALSE(look().zone);
    EXPECT_EQ(tab->zoneButton()->text(), "Desktop colour");
    EXPECT_EQ(storedLook(), OverlayStyle{});
}

TEST_F(LookTabTest, OpacityNumbersAndEveryMonitorAreStored) {
    tab->opacitySlider()->setValue(40);
    EXPECT_DOUBLE_EQ(look().opacity, 0.4);
    EXPECT_EQ(tab->opacityLabel()->text(), "40 %");
    tab->numbersBox()->click();
    EXPECT_FALSE(look().numbers);
    tab->everyMonitorBox()->setEnabled(true);
    tab->everyMonitorBox()->click();
    EXPECT_TRUE(store().layouts.overlayOnEveryMonitor);

    const OverlayStyle stored = storedLook();
    EXPECT_DOUBLE_EQ(stored.opacity, 0.4);
    EXPECT_FALSE(stored.numbers);
    EXPECT_TRUE(store().layouts.overlayOnEveryMonitor);
    tab->refresh();
    EXPECT_EQ(tab->opacitySlider()->value(), 40);
    EXPECT_FALSE(tab->numbersBox()->isChecked());
}

TEST_F(LookTabTest, ThePreviewShowsThisMonitorsZonesInTheLookOneLitAndGoes) {
    answer = Rgb{200, 0, 0};
    tab->highlightButton()->click();
    tab->previewButton()->click();
    ASSERT_TRUE(desktop->overlay.visible());
    EXPECT_EQ(desktop->overlay.style.highlight, answer);
    const auto& items = desktop->overlay.items();
    ASSERT_FALSE(items.empty());
    EXPECT_TRUE(items.front().highlighted);
    EXPECT_EQ(items.front().label, "1");
    desktop->advance(LayoutSwitch::flashSeconds + 0.1);
    EXPECT_TRUE(desktop->overlay.visible()) << "longer than a layout's flash";
    desktop->advance(2);
    EXPECT_FALSE(desktop->overlay.visible());
}

}  // namespace
}  // namespace mavelorn
